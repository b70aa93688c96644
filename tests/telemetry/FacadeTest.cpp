// The logging facade, the pre-start cache and the counters, without a server: what is
// queued, what is refused, and what is logged.

#include <atomic>
#include <thread>

#include "KitFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/analytics/DwhLogCache.h"
#include "telemetry/analytics/DwhMessage.h"
#include "telemetry/analytics/PlayTimeCounter.h"
#include "telemetry/analytics/ResourceCounter.h"
#include "telemetry/analytics/RetentionCounter.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"

using namespace std::chrono_literals;
using Prefs = OrvanePlayerPrefUtils;

// Calls made through DWHLog, DwhLogCache and the counters are checked by what they leave in the
// static queues, in the preference store and in the log, with no server behind them. With
// OrvaneMain::InitComplete set, a valid call made on the main thread turns into an envelope in a
// queue, while calls made on the cache before that are held and replayed later. Queued() turns the
// envelopes back into JSON so that tests can check single fields. Jobs, routines and hand-offs to
// the main thread advance only while frames run, so tests step the engine with RunUntil and the
// RunPast helpers. The counter tests at the end share the same set-up through a derived fixture.
class Facade : public KitTest {
protected:
    // The order matters: StartDispatcher makes this thread the main thread and creates the kit's
    // scene object, and only then is there an object to carry the preference component.
    void SetUp() override {
        StartDispatcher();
        OrvaneSceneObjectUtils::SceneObject()->AddComponent<OrvanePlayerPrefUtils>();
    }
    // Parses the Data text of each envelope in queue order. It works on a list taken from the
    // queue and leaves the queue as it was, so a test may still count or save the envelopes
    // afterwards.
    static std::vector<OrderedJson> Queued(LimitQueue<DataWrapper>& q) {
        std::vector<OrderedJson> out;
        for (auto& e : q.ToListInstance()) out.push_back(OrderedJson::parse(e.Data));
        return out;
    }
};

TEST_F(Facade, ReadingTheLoggerBeforeStartUpLogsAnErrorEachTimeButWorks) {
    const std::string line =
        "<color=#35adcf> Orvane SDK initialization incomplete, please check the value of OrvaneMain.InitComplete "
        "before calling!!! </color>";
    // Both reads happen before the flag is set, so each logs the error once and the count is 2.
    // The third read comes after the flag and must leave it at 2, which ties the error to the flag
    // and not to the first use.
    ILog* first = DWHLog::Log();
    ILog* second = DWHLog::Log();
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountLogged(line, engine::LogLevel::Error), 2);
    OrvaneMain::InitComplete = true;
    DWHLog::Log();
    EXPECT_EQ(CountLogged(line, engine::LogLevel::Error), 2);
}

TEST_F(Facade, ValidationFailuresAreWarningsAndQueueNothing) {
    OrvaneMain::InitComplete = true;
    // The pass has to come first: it is the accepted call that makes the later one for level 3 in
    // the same mode invalid. The count staying at 1 shows that the refused call added no envelope.
    DWHLog::Log()->LevelLog(3, 30, 0, std::string("Hide"), LevelStatus::Pass);
    ASSERT_EQ(DWHLog::WaitingQueue.Count(), 1);
    DWHLog::Log()->LevelLog(3, 30, 0, std::string("Hide"), LevelStatus::Fail);
    EXPECT_EQ(DWHLog::WaitingQueue.Count(), 1);
    EXPECT_EQ(CountLogged("<color=#35adcf> Orvane Log detect error : Already passed the level before </color>",
                          engine::LogLevel::Warning),
              1);
}

TEST_F(Facade, ForwardingFormsOfSessionAndLevel) {
    OrvaneMain::InitComplete = true;
    DWHLog::Log()->SessionLog(90, std::string("Hide"));
    // Fractions of a second are cut off, not rounded: 12.7 becomes 12 here, and 59.9 becomes 59 in
    // the level call below.
    DWHLog::Log()->SessionLog(OrvaneTimeSpan(12.7), std::string("Seek"));
    DWHLog::Log()->LevelLog(2, OrvaneTimeSpan(59.9), 0, std::string("Seek"), LevelStatus::Fail);
    // PropertyLog is called on the concrete DWHLog, hence the cast. Its first argument, 9, must
    // not show up as a "level" field in the message.
    static_cast<DWHLog*>(DWHLog::Log())->PropertyLog(9, std::string("colour"), std::string("red"));
    const auto q = Queued(DWHLog::WaitingQueue);
    ASSERT_EQ(q.size(), 4u);
    // The session form without a level still writes the field, with 0.
    EXPECT_EQ(q[0]["level"], 0);
    EXPECT_EQ(q[0]["sessionTime"], 90);
    EXPECT_EQ(q[0]["gameMode"], "Hide");
    EXPECT_EQ(q[1]["sessionTime"], 12);
    EXPECT_EQ(q[2]["duration"], 59);
    EXPECT_EQ(q[3]["name"], "colour");
    EXPECT_EQ(q[3]["type"], "red");
    EXPECT_FALSE(q[3].contains("level"));
}

TEST_F(Facade, AHandOffThatTimesOutIsRetriedOnTheMainThread) {
    OrvaneMain::InitComplete = true;
    DWHLog::Log();
    std::thread worker([] { DWHLog::Log()->AdsLog(1, AdType::Reward, std::string("bonus")); });
    worker.join();  // the main thread runs no frame meanwhile, so the hand-off times out
    EXPECT_EQ(CountLogged("not responding </color>", engine::LogLevel::Warning), 1);
    // Frames run again only from here on, which lets the dispatcher carry out the call the worker
    // could not hand over. The warning counted above shows that the first attempt did give up.
    EXPECT_TRUE(RunUntil([] { return DWHLog::WaitingQueue.Count() >= 1; }, 3s));
    const auto q = Queued(DWHLog::WaitingQueue);
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.back()["type"], "Reward");
    EXPECT_EQ(q.back()["adWhere"], "bonus");
}

TEST_F(Facade, ResourcesAreSummedByKeyAndSentAtTheNextFlush) {
    OrvaneMain::InitComplete = true;
    auto* log = DWHLog::Log();
    // The five arguments before the amount form the key. The first two calls share one and add up
    // to 100 + 150 = 250, while skin_8 differs in the item alone and keeps its own 70. Three calls
    // therefore leave two pending keys.
    log->ResourceLog(3, FlowType::Sink, std::string("BuySKin"), std::string("skin_7"), std::string("Gold"), 100);
    log->ResourceLog(3, FlowType::Sink, std::string("BuySKin"), std::string("skin_7"), std::string("Gold"), 150);
    log->ResourceLog(3, FlowType::Sink, std::string("BuySKin"), std::string("skin_8"), std::string("Gold"), 70);
    EXPECT_TRUE(DWHLog::NoWaitingQueue.IsEmpty());
    EXPECT_EQ(ResourceCounter::Instance()->PendingKeys(), 2u);
    // Called directly so that the test need not wait for the periodic flush. Each key becomes one
    // message in NoWaitingQueue, and the pending sums are cleared.
    ResourceCounter::Instance()->FlushCountMap();
    auto q = Queued(DWHLog::NoWaitingQueue);
    ASSERT_EQ(q.size(), 2u);
    // Amounts are looked up by item, so the test does not depend on the order in which the flush
    // walks the keys. The flowType check on q[0] holds for either order, since both sums are
    // sinks.
    std::map<std::string, int> amounts;
    for (auto& m : q) amounts[m["itemId"].get<std::string>()] = m["amount"].get<int>();
    EXPECT_EQ(amounts, (std::map<std::string, int>{{"skin_7", 250}, {"skin_8", 70}}));
    EXPECT_EQ(q[0]["flowType"], "Sink");
    EXPECT_EQ(ResourceCounter::Instance()->PendingKeys(), 0u);
}

TEST_F(Facade, ASumThatFailsValidationIsDroppedAtFlush) {
    OrvaneMain::InitComplete = true;
    // The sum for this key is -5 when the flush builds its message. Validation then refuses it
    // with one warning, and nothing reaches the queue.
    DWHLog::Log()->ResourceLog(1, FlowType::Source, std::string("WinGold"), std::string("win_gold"),
                               std::string("Gold"), -5);
    ResourceCounter::Instance()->FlushCountMap();
    EXPECT_TRUE(DWHLog::NoWaitingQueue.IsEmpty());
    EXPECT_EQ(CountLogged("Amount must not be negative", engine::LogLevel::Warning), 1);
}

TEST_F(Facade, ResourceKeysCompareByValue) {
    // Sums are merged by this key, so equal values must give equal hashes, or calls for the same
    // item would land in separate sums.
    ResourceInfo a{1, FlowType::Sink, std::string("BuySKin"), std::string("s1"), std::string("Gold")};
    ResourceInfo b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Text is compared with case, so "s1" and "S1" are different items.
    b.ItemId = std::string("S1");
    EXPECT_NE(a, b);
    ResourceInfo absent{1, FlowType::Sink, std::nullopt, std::nullopt, std::nullopt};
    // With every text absent only the first step of the hash remains.
    const std::uint32_t h = (1u * 397u) ^ 1u;
    // The first step gives 397 ^ 1 = 396, and each absent text then only multiplies by 397. The
    // product 24778026108 does not fit in 32 bits and wraps to 3303189628, so the comparison is
    // made in unsigned arithmetic, where wrapping is well defined.
    EXPECT_EQ(static_cast<std::uint32_t>(absent.GetHashCode()), ((h * 397u) * 397u) * 397u);
}

TEST_F(Facade, CachedCallsAreLoggedAndReplayedOnceStartUpCompletes) {
    ShortenKitTimings();
    // The log line shows how arguments are written: texts in quotes, the status as its number
    // (Fail is 0), and in the next call a span of 90 seconds as "00:01:30".
    DwhLogCache::Instance()->LevelLog(1, 42, 0, std::string("Hide"), LevelStatus::Fail);
    DwhLogCache::Instance()->SessionLog(OrvaneTimeSpan(90), std::string("Seek"));
    DwhLogCache::Instance()->PropertyLog(1, std::string("n"), std::string("t"));
    EXPECT_TRUE(Logged("<color=#35adcf> DwhLogCache => LevelLog [1,42,0,\"Hide\",0] </color>"));
    EXPECT_TRUE(Logged("DwhLogCache => SessionLog [\"00:01:30\",\"Seek\"]"));
    EXPECT_EQ(DwhLogCache::LogRequests.Count(), 2);  // the property log is only logged
    // Gives the scheduled jobs two ticks in which a replay could have happened. Without this wait,
    // the empty queue checked next would prove nothing.
    ASSERT_TRUE(RunPastScheduledJobs());
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());  // not before start-up completes

    OrvaneMain::InitComplete = true;
    ASSERT_TRUE(RunUntil([] { return DWHLog::WaitingQueue.Count() == 2; }, 5s));
    const auto q = Queued(DWHLog::WaitingQueue);
    EXPECT_EQ(q[0]["duration"], 42);
    EXPECT_EQ(q[1]["sessionTime"], 90);
    EXPECT_TRUE(Logged("2 requests is waiting in the cache"));
}

// Start-up never completes (a gateway that never answers): what is still cached at quit is
// stored, not lost.
TEST_F(Facade, CallsStillCachedAtQuitAreStored) {
    ShortenKitTimings();
    DwhLogCache::Instance()->SessionLog(120, std::string("Orvane_SDK_TotalTime"));
    // The span keeps its fraction in the record (41.5), because the call is stored as it was made.
    // An absent text becomes null, and the status Pass becomes 1.
    DwhLogCache::Instance()->LevelLog(2, OrvaneTimeSpan(41.5), 1, std::nullopt, LevelStatus::Pass);
    ASSERT_TRUE(RunPastScheduledJobs());
    // Quitting is what makes the cache write its remaining calls to the store. Start-up was never
    // marked complete, so both are still there.
    eng.Quit();
    const std::string stored = engine::PlayerPrefs::GetString("Orvane_SDK_Request_Cache");
    ASSERT_FALSE(stored.empty());
    // The stored value is a JSON string whose content is itself a JSON array. The outer parse
    // unwraps the string and the inner one reads the records.
    const auto records = OrderedJson::parse(OrderedJson::parse(stored).get<std::string>());
    ASSERT_EQ(records.size(), 2u);
    // The "call" name records which overload was used, so that a replay can turn the arguments
    // back into the right types: a plain number here, a span in the next record.
    EXPECT_EQ(records[0].dump(), R"({"call":"SessionLogShort","args":[120,"Orvane_SDK_TotalTime"]})");
    EXPECT_EQ(records[1].dump(), R"({"call":"LevelLogSpan","args":[2,41.5,1,null,1]})");
    EXPECT_TRUE(Logged("Unsent cached requests Save success : 2 requests"));
}

// ... and replayed after the next start-up, before what this run cached.
TEST_F(Facade, StoredCachedCallsAreReplayedFirstAfterStartUp) {
    const OrderedJson records = OrderedJson::array(
        {OrderedJson::parse(R"({"call":"SessionLogShort","args":[120,"Orvane_SDK_TotalTime"]})"),
         OrderedJson::parse(R"({"call":"LevelLogSpan","args":[2,41.5,1,"Hide",1]})")});
    // Saving the dump as a string produces the same doubly encoded form that the cache writes at
    // quit.
    Prefs::Save<std::string>(DwhLogCache::CachedListKey, records.dump());
    // Cached in this run, so it must come third, after the two stored calls. Its level of 3 tells
    // it apart from the stored level 2.
    DwhLogCache::Instance()->LevelLog(3, 30, 0, std::string("Seek"), LevelStatus::Fail);
    OrvaneMain::InitComplete = true;
    ASSERT_TRUE(RunUntil([] { return DWHLog::WaitingQueue.Count() == 3; }, 5s));
    const auto q = Queued(DWHLog::WaitingQueue);
    EXPECT_EQ(q[0]["sessionTime"], 120);
    EXPECT_EQ(q[1]["level"], 2);
    EXPECT_EQ(q[2]["level"], 3);
    // The stored calls leave the store once replayed (and kept in the queue's running copy).
    EXPECT_TRUE(RunUntil([] { return !Prefs::HasKey(DwhLogCache::CachedListKey); }, 5s)) << "replayed once";
    // All three replayed calls are in the running copy of the queue, so clearing the cache's own
    // key leaves none of them without a stored form.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_kept_size"), "3");
}

TEST_F(Facade, PersistingTheQueueStoresExactlyWhatWasWrittenAndRestoresItInOrder) {
    OrvaneMain::InitComplete = true;
    // Levels 1 to 5 and times 10 to 14 make every envelope different, so a swap or a repeat after
    // the restore would show. The times also lie above the minimum of 5 seconds that validation
    // asks for.
    for (int i = 0; i < 5; ++i) DWHLog::Log()->SessionLog(i + 1, 10 + i, std::string("Hide"));
    ASSERT_EQ(DWHLog::WaitingQueue.Count(), 5);
    const auto before = DWHLog::WaitingQueue.ToListInstance();

    // Losing focus moves the queue into the store: the envelopes go under the numbers 0 to 4, the
    // count goes under the size key, and the queue in memory ends up empty.
    eng.NotifyFocus(false);
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());
    // The engine's store is read with the full key, while Prefs adds the "Orvane_SDK_" prefix
    // itself. Both spellings in these tests name the same entries.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_size"), "5");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Prefs::HasKey("Request_Queue_" + std::to_string(i))) << i;
    EXPECT_FALSE(Prefs::HasKey("Request_Queue_5"));
    EXPECT_TRUE(Logged("Unsent requests Save success : 5 requests"));

    // Regaining focus loads the envelopes back in number order and removes the size key, so the
    // same save cannot be loaded a second time.
    eng.NotifyFocus(true);
    const auto after = DWHLog::WaitingQueue.ToListInstance();
    ASSERT_EQ(after.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(after[i].Data, before[i].Data);
        EXPECT_EQ(after[i].URL, before[i].URL);
    }
    EXPECT_FALSE(Prefs::HasKey("Request_Queue_size"));
    EXPECT_TRUE(Logged("Unsent requests load success : 5 requests"));
}

// Every change of the waiting queue is mirrored in the store at once, so a game killed without
// a stop (no save of the queue) leaves its unsent envelopes for the next start; a saved queue,
// when there is one, is what loads, and loading keeps the mirror whole from the first frame.
TEST_F(Facade, AKilledGameLeavesItsUnsentEnvelopesForTheNextStart) {
    OrvaneMain::InitComplete = true;
    for (int i = 0; i < 3; ++i) DWHLog::Log()->SessionLog(i + 1, 10 + i, std::string("Hide"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_kept_size"), "3");
    const auto before = DWHLog::WaitingQueue.ToListInstance();

    // Killed: nothing saved the queue; the next start finds only the mirror.
    while (DWHLog::WaitingQueue.Dequeue()) {
    }
    // There is no saved size at this point, so the load falls back to the mirror, which still
    // holds the three envelopes.
    DWHLog::LoadRequests();
    auto loaded = DWHLog::WaitingQueue.ToListInstance();
    ASSERT_EQ(loaded.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(loaded[i].Data, before[i].Data) << i;
    EXPECT_FALSE(Prefs::HasKey("Request_Queue_size"));

    // A normal stop saves the queue; the start after it loads the saved queue, not both.
    DWHLog::SaveRequest();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_size"), "3");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_kept_size"), "0");
    DWHLog::LoadRequests();
    loaded = DWHLog::WaitingQueue.ToListInstance();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[2].Data, before[2].Data);
    EXPECT_FALSE(Prefs::HasKey("Request_Queue_size"));
    // ... and mirrors what it loaded before the saved size goes: a kill now loses nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_kept_size"), "3");
}

TEST_F(Facade, AStoredSizeLargerThanTheEnvelopesLoadsWhatIsThere) {
    DataWrapper a, b;
    a.Data = R"({"n":1})";
    a.URL = "http://127.0.0.1:9/level-log";
    b.Data = R"({"n":2})";
    b.URL = "http://127.0.0.1:9/level-log";
    b.FailCount = 1;
    // Numbers 0 and 2 are written but 1 is not, while the size says 3. Loading must pass over the
    // gap and go on, which gives two envelopes instead of stopping after the first.
    Prefs::Save<DataWrapper>("Request_Queue_0", a);
    Prefs::Save<DataWrapper>("Request_Queue_2", b);
    Prefs::Save<std::int32_t>("Request_Queue_size", 3);
    DWHLog::LoadRequests();
    const auto loaded = DWHLog::WaitingQueue.ToListInstance();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].Data, a.Data);
    // The failure count is stored with the envelope and survives the load.
    EXPECT_EQ(loaded[1].FailCount, 1);
    EXPECT_FALSE(Prefs::HasKey("Request_Queue_size"));
}

TEST_F(Facade, SavingTheQueueWhileFlushersTakeFromItKeepsTheCountHonest) {
    OrvaneMain::InitComplete = true;
    for (int i = 0; i < 50; ++i) DWHLog::Log()->SessionLog(1, 10 + i, std::string("Hide"));
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    // The thief empties the same queue that SaveRequest is draining, so each envelope must go to
    // exactly one of them. Had the stored size been taken from a count made beforehand, it could
    // exceed the number of envelopes written.
    std::thread thief([&] {
        while (!stop)
            if (DWHLog::WaitingQueue.Dequeue()) ++taken;
    });
    DWHLog::SaveRequest();
    stop = true;
    // The join comes before the sum is checked, so that a last increment of taken cannot be
    // missed.
    thief.join();
    const int saved = std::stoi(engine::PlayerPrefs::GetString("Orvane_SDK_Request_Queue_size"));
    EXPECT_EQ(saved + taken, 50);
    // Numbers must run without a gap from 0 to saved - 1. If the thief took 12, for example, 38
    // are saved under 0 to 37 and number 38 must not exist.
    for (int i = 0; i < saved; ++i) EXPECT_TRUE(Prefs::HasKey("Request_Queue_" + std::to_string(i)));
    EXPECT_FALSE(Prefs::HasKey("Request_Queue_" + std::to_string(saved)));
}

// --- Counters ---

class Counters : public Facade {};

TEST_F(Counters, FirstRunSetsBothDatesToTodaysLocalMidnightAndSendsDayZero) {
    // The fixture has erased the store, so neither date exists and Init treats this as the first
    // run.
    RetentionCounter counter;
    counter.Init();
    const OrvaneDateTime today = OrvaneDateTime::Today();
    EXPECT_EQ(RetentionCounter::Retention, 0);
    EXPECT_TRUE(RetentionCounter::RetentionChanged);
    // Dates are stored as JSON strings, hence the quotes around the expected text.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_FIRST_DATE"), "\"" + today.ToRoundTripString() + "\"");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_LATEST_DATE"), "\"" + today.ToRoundTripString() + "\"");
    // The counter looks once a second whether start-up has completed.
    ASSERT_TRUE(RunPastKitRoutines(1.0));
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());  // waits for start-up
    OrvaneMain::InitComplete = true;
    ASSERT_TRUE(RunUntil([] { return DWHLog::WaitingQueue.Count() == 1; }, 3s));
    const auto m = OrderedJson::parse(DWHLog::WaitingQueue.ToListInstance()[0].Data);
    EXPECT_EQ(m["day"], 0);
    EXPECT_EQ(m["localDate"], OrvaneTimeUtils::DateToString(today));
}

TEST_F(Counters, ASecondRunTheSameDaySendsNothing) {
    Prefs::Save<OrvaneDateTime>("FIRST_DATE", OrvaneDateTime::Today());
    // The latest date carries a time of day here, yet it still counts as today. Only a change of
    // date makes Init report a new day.
    Prefs::Save<OrvaneDateTime>("LATEST_DATE", OrvaneDateTime::Now());
    RetentionCounter counter;
    counter.Init();
    EXPECT_FALSE(RetentionCounter::RetentionChanged);
    EXPECT_EQ(RetentionCounter::Retention, 0);
    OrvaneMain::InitComplete = true;
    ASSERT_TRUE(RunPastKitRoutines(1.0));  // past the moment a send would look at start-up
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());
}

TEST_F(Counters, ThreeCalendarDaysLaterTheFirstRunOfTheDaySendsDayThree) {
    const OrvaneDateTime first = OrvaneDateTime::Today().AddDays(-3);
    Prefs::Save<OrvaneDateTime>("FIRST_DATE", first);
    // The day before at 23:59: a run just after midnight still counts as a new day.
    Prefs::Save<OrvaneDateTime>("LATEST_DATE", OrvaneDateTime::Today().AddSeconds(-60));
    RetentionCounter counter;
    counter.Init();
    EXPECT_TRUE(RetentionCounter::RetentionChanged);
    // The day number is counted from the first date, 3 days back. The latest date, yesterday at
    // 23:59, only decides whether there is something to send.
    EXPECT_EQ(RetentionCounter::Retention, 3);
    EXPECT_EQ(RetentionCounter::FirstLoginDate(), first);
    OrvaneMain::InitComplete = true;
    ASSERT_TRUE(RunUntil([] { return DWHLog::WaitingQueue.Count() == 1; }, 3s));
    const auto m = OrderedJson::parse(DWHLog::WaitingQueue.ToListInstance()[0].Data);
    EXPECT_EQ(m["day"], 3);
    // The message carries the date of the first login and not today's. On day zero the two are the
    // same, so only a later day can show the difference.
    EXPECT_EQ(m["localDate"], OrvaneTimeUtils::DateToString(first));
}

TEST_F(Counters, RetentionDaysAreLocalCalendarDays) {
    const OrvaneDateTime lateEvening(2024, 5, 1, 23, 59, 0, DateTimeKind::Local);
    const OrvaneDateTime justAfterMidnight(2024, 5, 2, 0, 1, 0, DateTimeKind::Local);
    EXPECT_EQ(RetentionCounter::DaysBetween(lateEvening.Date(), justAfterMidnight), 1);
    // With the arguments the other way round the distance is minus two minutes, which gives 0 and
    // not -1.
    EXPECT_EQ(RetentionCounter::DaysBetween(justAfterMidnight, lateEvening), 0);
    // 2024 is a leap year, so 29 February is counted: from 27 February to 1 March is 3 days.
    EXPECT_EQ(RetentionCounter::DaysBetween(OrvaneDateTime(2024, 2, 27), OrvaneDateTime(2024, 3, 1)), 3);
}

TEST_F(Counters, PlayTimeCountsForegroundSecondsOnly) {
    // Whole seconds of the clock: a span of s seconds counts floor(s) or floor(s) + 1. The spans
    // are measured, since a loaded machine may stretch a sleep.
    const auto wholeSecondsAtMost = [](std::chrono::steady_clock::duration span) {
        return std::chrono::duration_cast<std::chrono::seconds>(span).count() + 1;
    };
    PlayTimeCounter counter;
    // Taken before Init, and the end is taken after the pause, so the measured span encloses the
    // time the counter saw. This keeps the upper bound valid: a span of 1.1 s allows at most 2.
    const auto foreground = std::chrono::steady_clock::now();
    counter.Init();
    std::this_thread::sleep_for(1100ms);
    eng.NotifyPause(true);
    const auto foregroundSpan = std::chrono::steady_clock::now() - foreground;
    const auto afterFirst = PlayTimeCounter::CurrentSessionTimeSec.load();
    EXPECT_GE(afterFirst, 1);
    EXPECT_LE(afterFirst, wholeSecondsAtMost(foregroundSpan));
    // The total is written at the pause, as a bare number without quotes.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_USER_TOTAL_TIME"), std::to_string(afterFirst));
    EXPECT_TRUE(Logged("Current session time : " + std::to_string(afterFirst)));
    std::this_thread::sleep_for(2100ms);  // in the background
    const auto again = std::chrono::steady_clock::now();
    // Resuming and pausing at once adds only the short span measured from "again", at most 1 if it
    // stays under a second. Had the 2.1 s in the background been counted, the total would grow by
    // at least 2.
    eng.NotifyPause(false);
    eng.NotifyPause(true);
    EXPECT_LE(PlayTimeCounter::CurrentSessionTimeSec.load(),
              afterFirst + wholeSecondsAtMost(std::chrono::steady_clock::now() - again));
}

TEST_F(Counters, TheLastRunsPlayTimeIsReportedThroughTheCacheAtStart) {
    // A total of 3 seconds from the last run is below the accepted minimum, so the report passes
    // through the cache and is refused on replay.
    Prefs::Save<std::int64_t>("USER_TOTAL_TIME", 3);
    PlayTimeCounter counter;
    counter.Init();
    EXPECT_TRUE(Logged("DwhLogCache => SessionLog [3,\"USER_TOTAL_TIME\"]"));
    OrvaneMain::InitComplete = true;
    // A refused call leaves nothing in the queue to wait for, so the warning itself marks the
    // moment the replay has happened.
    ASSERT_TRUE(RunUntil([&] { return Logged("Session time must be greater than 5"); }, 5s));
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());
    EXPECT_TRUE(Prefs::HasKey("USER_TOTAL_TIME"));  // not deleted
}
