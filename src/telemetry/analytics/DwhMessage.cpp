/*
 * Builds, validates, numbers and serialises the analytics messages and wraps them for sending. A
 * constructor checks its arguments and, for session, level and funnel messages, also reads and
 * writes the key-value store, so constructing one can have lasting effects. Wrap() then draws the
 * running number and hands a copy to DataWrapper, which renders it to JSON text at once, adding
 * the common fields in force at that moment. OrvaneMessageInit has to fill those fields first, or
 * they go out as null and a retention day of 0. The common fields are shared behind a mutex; the
 * session number is a shared atomic.
 */
#include "telemetry/analytics/DwhMessage.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Engine.h"

#include "telemetry/abtesting/OrvaneConfig.h"
#include "telemetry/analytics/DwhConstants.h"
#include "telemetry/analytics/RetentionCounter.h"
#include "telemetry/core/OrvaneAppInfo.h"
#include "telemetry/core/OrvaneDeviceInfoUtils.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/OrvaneNetUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"

namespace {

constexpr const char* kPrefix = "Orvane Log detect error : ";

// Function-local statics are built on first use, so the lock and the store below work however
// early another static initialiser or thread reaches them.
std::mutex& CommonMutex() {
    static std::mutex m;
    return m;
}
// Hands out a bare reference: hold CommonMutex for as long as the reference is used. Other code
// goes through Common() and SetCommon(), which copy or move under the lock.
DwhMessage::CommonFields& CommonStore() {
    static DwhMessage::CommonFields c;
    return c;
}

// The common fields and the session number are the engine's run's: the next one starts unset.
HS_CLEAR_AT_STOP([] {
    {
        std::lock_guard lock(CommonMutex());
        CommonStore() = {};
    }
    // Back to -1, so the first session message of the next run draws a new number from
    // Session_Count. The atomic needs no lock, which is why it sits outside the block above.
    DwhSessionLog::SessionId = -1;
});

// Keeps the key in the message even when the text is absent, so a message type has the same set of
// keys whatever its arguments were.
OrderedJson Text(const OptText& t) { return t ? OrderedJson(*t) : OrderedJson(nullptr); }

// Works byte by byte. The unsigned char parameter matters: passing a negative char to std::tolower
// is undefined, and UTF-8 bytes above 127 are negative where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Both bounds are allowed. An absent text measures -1 and so fails for any min of 0 or more, which
// lets callers dereference the text after this returns. Length is in UTF-16 units: a single emoji
// outside the basic plane counts as 2 and satisfies a minimum of 2.
void CheckLength(const OptText& text, int min, int max, const std::string& message) {
    const int n = Utf16Length(text);
    if (n < min || n > max) throw DwhMessageException(kPrefix + message);
}

}  // namespace

// Returns a copy made under the lock, so a caller works on one consistent set even if SetCommon()
// runs meanwhile.
DwhMessage::CommonFields DwhMessage::Common() {
    std::lock_guard lock(CommonMutex());
    return CommonStore();
}

void DwhMessage::SetCommon(CommonFields fields) {
    std::lock_guard lock(CommonMutex());
    CommonStore() = std::move(fields);
}

void DwhMessage::OrvaneMessageInit::Init() {
    OrvaneSceneObjectUtils::TriggerSync([] {
        // Everything is gathered in a local and published by the single SetCommon() at the end; a
        // concurrent ToJson() sees either the old set or the full new one, not a half-filled mix.
        CommonFields c;
        c.GameId = Lower(OrvaneAppInfo::PackageId());
        c.GameName = Lower(OrvaneAppInfo::ProductName());
        c.Platform = Lower(OrvaneAppInfo::Platform());
        c.AppVersion = Lower(OrvaneAppInfo::Version());
        c.DeviceId = Lower(OrvaneDeviceInfoUtils::GetDeviceId());
        c.AbTestingVariable = OrvaneConfig::RunningAbTesting();
        std::string value;
        const auto testing = OrvaneConfig::TestingConfigs();
        // Joins the running tests as name:value pairs with "_" between them: a test "speed" whose
        // value prints as 2 and a test "color" printing as red give "speed:2_color:red". With no
        // tests the result is an empty text, not null.
        for (std::size_t i = 0; i < testing.size(); ++i) {
            if (i) value += "_";
            value += testing[i].Name + ":" + OrvaneConfig::InvariantText(testing[i].Value);
        }
        c.AbTestingValue = value;
        // Copies the already lower-cased device id, so this line must stay after the DeviceId
        // assignment.
        c.AccountId = c.DeviceId;
        c.RetentionDay = RetentionCounter::Retention;
        c.SDKVersion = SDKVersionValue;
        c.InstallDay = OrvaneTimeUtils::DateToString(RetentionCounter::FirstLoginDate());
        SetCommon(std::move(c));
    });
}

OrderedJson DwhMessage::ToJson() const {
    OrderedJson j = OrderedJson::object();
    WriteOwn(j);
    // One snapshot serves all the common keys. They are assigned after the type's own keys, so a
    // WriteOwn() key with the same name as a common one would be overwritten.
    const CommonFields c = Common();
    j["gameId"] = Text(c.GameId);
    j["gameName"] = Text(c.GameName);
    j["platform"] = Text(c.Platform);
    j["appVersion"] = Text(c.AppVersion);
    j["deviceId"] = Text(c.DeviceId);
    j["abTestingVariable"] = Text(c.AbTestingVariable);
    j["abTestingValue"] = Text(c.AbTestingValue);
    j["accountId"] = Text(c.AccountId);
    j["retentionDay"] = c.RetentionDay;
    j["sdkVersion"] = Text(c.SDKVersion);
    j["installDay"] = Text(c.InstallDay);
    j["apiId"] = ApiId;
    return j;
}

DataWrapper DwhMessage::Wrap() {
    // The counter is kept per message type under the class name plus "app_id", for example
    // "DwhLevelLogapp_id". Changing a ClassName() text therefore restarts that type's numbering at
    // 0.
    const std::string key = std::string(ClassName()) + "app_id";
    // The stored value is the next number to use: the first message takes 0 and stores 1, the
    // second takes 1 and stores 2. Wrapping the same object again takes a further number.
    ApiId = OrvanePlayerPrefUtils::GetOrSet<std::int32_t>(key, 0);
    OrvanePlayerPrefUtils::Save<std::int32_t>(key, ApiId + 1);
    // ApiId must be set before this, because the envelope renders the clone in its constructor.
    // The clone also gives the envelope its own object, so this message may be changed or
    // destroyed afterwards.
    return DataWrapper(Clone(), GetAPI());
}

// --- Session ---

DwhSessionLog::DwhSessionLog(int maxPassedLevel, int sessionTime, OptText gameMode) {
    // The range checks come before the store is touched, so a rejected message does not use up a
    // session number.
    if (sessionTime < 5) throw DwhMessageException(std::string(kPrefix) + "Session time must be greater than 5");
    if (sessionTime > 172800) throw DwhMessageException(std::string(kPrefix) + "Session time too large");
    Level = maxPassedLevel;
    SessionTime = sessionTime;
    GameMode = std::move(gameMode);
    // Only the first accepted session message of a run draws a number. With Session_Count at 4 it
    // takes and stores 5; later messages of that run reuse 5, and the next run gets 6.
    if (SessionId.load() == -1) {
        const int id = OrvanePlayerPrefUtils::GetOrSet<std::int32_t>("Session_Count", 0) + 1;
        SessionId = id;
        OrvanePlayerPrefUtils::Save<std::int32_t>("Session_Count", id);
    }
    // The message keeps its own copy, so the reset of SessionId at engine stop does not alter
    // messages already built.
    SessionIdValue = SessionId.load();
}

DwhSessionLog::DwhSessionLog(std::int64_t maxPassedLevel, std::int64_t sessionTime, OptText gameMode)
    : DwhSessionLog(static_cast<int>(maxPassedLevel), static_cast<int>(sessionTime), std::move(gameMode)) {}

std::string DwhSessionLog::GetAPI() const { return DwhConstants::SessionApi(); }

void DwhSessionLog::WriteOwn(OrderedJson& j) const {
    j["sessionTime"] = SessionTime;
    j["gameMode"] = Text(GameMode);
    j["level"] = Level;
    j["sessionId"] = SessionIdValue;
}

// --- Level ---

DwhLevelLog::DwhLevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) {
    CheckLength(difficulty, 2, 20, "Level difficulty length must be between 2 and 20");
    const std::string passedKey = "HasPassedLevel" + std::to_string(level);
    // A recorded pass closes the level for good, for failures as well as passes. Level 7 may log
    // Fail, Fail, Pass; after that "HasPassedLevel7" exists and any further message for level 7
    // throws.
    if (OrvanePlayerPrefUtils::HasKey(passedKey))
        throw DwhMessageException(std::string(kPrefix) + "Already passed the level before");
    // The pass is recorded on construction, not on sending, so building a Pass message merely to
    // inspect it would block the real one. It must follow the checks, or a rejected message would
    // close the level.
    if (status == LevelStatus::Pass)
        OrvanePlayerPrefUtils::Save<std::int64_t>(passedKey, OrvaneTimeUtils::CurrentTimeSec());
    Level = level;
    Duration = duration;
    Wave = wave;
    Difficulty = std::move(difficulty);
    Status = ToString(status);
}

DwhLevelLog::DwhLevelLog(std::int64_t level, std::int64_t duration, std::int64_t wave, OptText difficulty,
                         LevelStatus status)
    : DwhLevelLog(static_cast<int>(level), static_cast<int>(duration), static_cast<int>(wave), std::move(difficulty),
                  status) {}

std::string DwhLevelLog::GetAPI() const { return DwhConstants::LevelApi(); }

void DwhLevelLog::WriteOwn(OrderedJson& j) const {
    j["level"] = Level;
    j["duration"] = Duration;
    j["wave"] = Wave;
    j["difficulty"] = Text(Difficulty);
    j["status"] = Text(Status);
}

// --- Funnel ---

DwhFunnelLog::DwhFunnelLog(OptText funnelName, OptText action, int priority, int level) {
    CheckLength(funnelName, 2, 200, "Funnel Log funnelName length must be between 2 and 200");
    CheckLength(action, 2, 200, "Funnel Log action length must be between 2 and 200");
    if (priority < 0) throw DwhMessageException(std::string(kPrefix) + "Funnel priority must not be negative");
    // A separate copy, since funnelName is moved into the field below while the name is still
    // needed to build the step 0 key. The dereference relies on CheckLength having thrown for an
    // absent text.
    const std::string name = *funnelName;
    // Each step is stored under name plus priority. Step 2 of "shop" needs "shop1" and must not
    // find "shop2"; step 0 has no predecessor and skips this test.
    if (priority > 0 && !OrvanePlayerPrefUtils::HasKey(name + std::to_string(priority - 1)))
        throw DwhMessageException(std::string(kPrefix) + "Funnel not created in order in this device instance");
    if (OrvanePlayerPrefUtils::HasKey(name + std::to_string(priority)))
        throw DwhMessageException(std::string(kPrefix) + "This device already joined the funnel");
    // Marks the step as joined, after all checks so that a rejected call does not advance the
    // funnel. For priority 0 this also writes the key read below as the joining time.
    OrvanePlayerPrefUtils::Save<OrvaneDateTime>(name + std::to_string(priority), OrvaneDateTime::UtcNow());
    Action = std::move(action);
    FunnelName = std::move(funnelName);
    Priority = priority;
    Level = level;
    // Reads the time of step 0, so later steps report the day the funnel was joined rather than
    // their own day. Today's UTC date is only the fallback for a missing key.
    const OrvaneDateTime joined =
        OrvanePlayerPrefUtils::GetOrSet<OrvaneDateTime>(name + "0", OrvaneDateTime::UtcNow().Date());
    // Converts to local time before cutting to the date. A join at 23:30 UTC on the 1st, on a
    // device two hours ahead, is 01:30 on the 2nd and reports the 2nd.
    FunnelDay = OrvaneTimeUtils::DateToString(joined.ToLocalTime().Date());
}

DwhFunnelLog::DwhFunnelLog(OptText funnelName, OptText action, std::int64_t priority, std::int64_t level)
    : DwhFunnelLog(std::move(funnelName), std::move(action), static_cast<int>(priority), static_cast<int>(level)) {}

std::string DwhFunnelLog::GetAPI() const { return DwhConstants::FunnelApi(); }

void DwhFunnelLog::WriteOwn(OrderedJson& j) const {
    j["action"] = Text(Action);
    j["funnelName"] = Text(FunnelName);
    j["priority"] = Priority;
    j["funnelDay"] = Text(FunnelDay);
    j["level"] = Level;
}

// --- Resource ---

DwhResourceLog::DwhResourceLog(int maxPassedLevel, ::FlowType flowType, OptText itemType, OptText itemId,
                               OptText currency, int amount) {
    CheckLength(itemType, 2, 20, "InApp Log itemType length must be between 2 and 20");
    // The limit comes from ItemIdMaxLength but the text spells out 50, so change the two together.
    CheckLength(itemId, 2, ItemIdMaxLength, "InApp Log itemId length must be between 2 and 50");
    CheckLength(currency, 2, 20, "InApp Log currency length must be between 2 and 20");
    if (amount <= 0) throw DwhMessageException(std::string(kPrefix) + "Amount must not be negative");
    Level = maxPassedLevel;
    // Inside this class FlowType names the text field and hides the enumeration, which is why the
    // parameter type is written ::FlowType.
    FlowType = ToString(flowType);
    ItemType = std::move(itemType);
    ItemId = std::move(itemId);
    Currency = std::move(currency);
    Amount = amount;
}

DwhResourceLog::DwhResourceLog(std::int64_t maxPassedLevel, ::FlowType flowType, OptText itemType, OptText itemId,
                               OptText currency, std::int64_t amount)
    : DwhResourceLog(static_cast<int>(maxPassedLevel), flowType, std::move(itemType), std::move(itemId),
                     std::move(currency), static_cast<int>(amount)) {}

std::string DwhResourceLog::GetAPI() const { return DwhConstants::ResourceApi(); }

void DwhResourceLog::WriteOwn(OrderedJson& j) const {
    j["flowType"] = Text(FlowType);
    j["itemType"] = Text(ItemType);
    j["itemId"] = Text(ItemId);
    j["currency"] = Text(Currency);
    j["amount"] = Amount;
    j["level"] = Level;
}

// --- Ads ---

DwhAdsLog::DwhAdsLog(int maxPassedLevel, AdType type, OptText adWhere) {
    CheckLength(adWhere, 2, 50, "Ad Log where length must be between 2 and 50");
    Level = maxPassedLevel;
    Type = ToString(type);
    AdWhere = std::move(adWhere);
}

DwhAdsLog::DwhAdsLog(std::int64_t maxPassedLevel, AdType type, OptText adWhere)
    : DwhAdsLog(static_cast<int>(maxPassedLevel), type, std::move(adWhere)) {}

std::string DwhAdsLog::GetAPI() const { return DwhConstants::AdApi(); }

void DwhAdsLog::WriteOwn(OrderedJson& j) const {
    j["type"] = Text(Type);
    j["adWhere"] = Text(AdWhere);
    j["level"] = Level;
}

// --- In-app ---

DwhInAppLog::DwhInAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                         OptText transactionId, OptText purchaseToken, OptText where) {
    // Only where is checked. The product, currency, price and transaction texts are taken as given
    // and become null in the JSON when absent.
    CheckLength(where, 2, 200, "InApp Log where length must be between 2 and 200");
    Level = maxPassedLevel;
    ProductId = std::move(productId);
    CurrencyCode = std::move(currencyCode);
    Price = std::move(price);
    TransactionId = std::move(transactionId);
    // Unlike the other texts, an absent purchase token is sent as an empty string rather than
    // null.
    PurchaseToken = purchaseToken ? std::move(purchaseToken) : OptText(std::string());
    Where = std::move(where);
}

DwhInAppLog::DwhInAppLog(std::int64_t maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                         OptText transactionId, OptText purchaseToken, OptText where)
    : DwhInAppLog(static_cast<int>(maxPassedLevel), std::move(productId), std::move(currencyCode), std::move(price),
                  std::move(transactionId), std::move(purchaseToken), std::move(where)) {}

std::string DwhInAppLog::GetAPI() const { return DwhConstants::InAppApi(); }

void DwhInAppLog::WriteOwn(OrderedJson& j) const {
    j["productId"] = Text(ProductId);
    j["currencyCode"] = Text(CurrencyCode);
    j["price"] = Text(Price);
    j["transactionId"] = Text(TransactionId);
    j["purchaseToken"] = Text(PurchaseToken);
    j["where"] = Text(Where);
    j["level"] = Level;
}

// --- Property ---

DwhPropertyLog::DwhPropertyLog(OptText name, OptText type) : Name(std::move(name)), Type(std::move(type)) {}

std::string DwhPropertyLog::GetAPI() const { return DwhConstants::PropertyApi(); }

void DwhPropertyLog::WriteOwn(OrderedJson& j) const {
    // The constructor does no validation, so either value may be null here.
    j["name"] = Text(Name);
    j["type"] = Text(Type);
}

// --- Retention ---

DwhRetentionLog::DwhRetentionLog(int day, const OrvaneDateTime& localDate)
    : Day(day), LocalDate(OrvaneTimeUtils::DateToString(localDate)) {}

DwhRetentionLog::DwhRetentionLog(std::int64_t day, const OrvaneDateTime& localDate)
    : DwhRetentionLog(static_cast<int>(day), localDate) {}

std::string DwhRetentionLog::GetAPI() const { return DwhConstants::RetentionApi(); }

void DwhRetentionLog::WriteOwn(OrderedJson& j) const {
    j["day"] = Day;
    j["localDate"] = Text(LocalDate);
}

// --- Envelope ---

DataWrapper::DataWrapper(std::shared_ptr<const DwhMessage> message, std::string url)
    : Message(std::move(message)), URL(std::move(url)) {
    // The text is fixed here: later changes to the message or the common fields do not reach it.
    // An empty pointer gives the JSON text null.
    Data = Message ? OrvaneDump(Message->ToJson()) : std::string("null");
    OrvaneLogUtils::Info("Message created : " + Data, OrvaneLogUtils::AnalyticsColor);
}

OrderedJson DataWrapper::ToJson() const {
    OrderedJson j = OrderedJson::object();
    // Data is already JSON text and goes in as a string, so the receiver finds escaped JSON inside
    // the envelope and has to parse twice. Message itself is not written.
    j["data"] = Data;
    j["URL"] = URL;
    j["FailCount"] = FailCount;
    return j;
}

DataWrapper DataWrapper::FromJson(const OrderedJson& j) {
    // Missing or null keys leave the member at its default. Message stays empty, as the envelope
    // carries only the rendered text.
    DataWrapper w;
    if (auto it = j.find("data"); it != j.end() && !it->is_null()) w.Data = it->get<std::string>();
    if (auto it = j.find("URL"); it != j.end() && !it->is_null()) w.URL = it->get<std::string>();
    if (auto it = j.find("FailCount"); it != j.end() && !it->is_null()) w.FailCount = it->get<int>();
    return w;
}

void DataWrapper::Send() const {
    // Runs on the calling thread, which may wait for the reply, whereas DwhException::Send() moves
    // its request to a worker.
    const std::string response =
        OrvaneNetUtils::DoRequest("POST", URL, OrvaneDump(ToJson()), std::chrono::seconds(5));
    OrvaneLogUtils::Info("Message is sent to " + URL + ":" + response, OrvaneLogUtils::AnalyticsColor);
}

bool DataWrapper::IsLegal() const {
    // Retention and session messages stay legal whatever their FailCount; the others are legal at
    // 0 or 1 and stop being so at 2. The casts give null for an empty Message, so an envelope made
    // by FromJson() is judged by FailCount alone.
    if (dynamic_cast<const DwhRetentionLog*>(Message.get()) || dynamic_cast<const DwhSessionLog*>(Message.get()))
        return true;
    return FailCount < 2;
}

void DwhException::Send() const {
    // The body is built before the hand-over and captured by value, so the job does not refer to
    // this object, which may be gone by the time the worker runs.
    const std::string body = OrvaneDump(OrderedJson{{"message", Message}});
    OrvaneThreadUtils::Execute([body] {
        OrvaneNetUtils::DoRequest("POST", DwhConstants::ExceptionApi(), body, std::chrono::seconds(5));
    });
}
