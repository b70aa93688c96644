/*
 * Builds the registered configuration objects and fills their fields from name-value entries,
 * first from the stored answer and then from the gateway's. Init drives this once per run, and
 * both sources pass through UpdateFromReceivedConfigObjList, which matches entries to fields and
 * relies on the Convert overloads to accept or refuse each value. Registrations, instances and A/B
 * test data sit in one shared ConfigState; the accessors hand out copies taken under its lock.
 * Classes have to be registered before Init, because it works from the list as it stands at that
 * moment.
 */
#include "telemetry/abtesting/OrvaneConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "engine/core/Engine.h"
#include "telemetry/abtesting/SendConfig.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"

namespace {

constexpr auto kConfigColor = OrvaneLogUtils::AnalyticsColor;

struct ConfigState {
    // Held for the whole of Init, so a second caller waits and then finds inited set. Where both
    // locks are needed, this one is taken first.
    std::mutex initMutex;  // the lock of Init
    std::mutex mutex;      // guards the values below
    std::vector<std::pair<std::string, OrvaneConfig::Factory>> classes;
    std::vector<std::shared_ptr<OrvaneConfig>> configs;
    std::vector<ConfigObject> testingConfigs;
    std::string runningAbTesting;
    bool updatedFromNet = false;
    // Init reads and writes this under initMutex alone, without holding mutex.
    bool inited = false;
};

// The state is created on first use and never deleted, so it stays usable while static objects are
// destroyed at exit.
ConfigState& C() {
    static ConfigState* c = new ConfigState();
    return *c;
}

// The configuration classes, their instances and what the gateway answered belong to the
// engine's run: the next one starts from the defaults again.
HS_CLEAR_AT_STOP([] {
    {
        // The same lock order as in Init avoids a deadlock. Waiting here also lets an Init in
        // progress finish before its results are wiped.
        std::lock_guard initLock(C().initMutex);
        std::lock_guard lock(C().mutex);
        // Registrations go too, so the classes must be registered again before the next Init can
        // create them.
        C().classes.clear();
        C().configs.clear();
        C().testingConfigs.clear();
        C().runningAbTesting.clear();
        C().updatedFromNet = false;
        C().inited = false;
    }
    SendConfig::NumberOfVideo = -1;
    SendConfig::Level = -1;
});

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Converts to an integer field and writes out only on success. For an int field, 3000000000 is
// refused instead of wrapping round.
template <class Int>
bool FromNumber(const OrderedJson& v, Int& out) {
    // Tested first because is_number_integer is also true for unsigned values, and the largest of
    // those would not fit the std::int64_t read below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = std::nearbyint(v.get<double>());  // halves to even
        if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<Int>::min()) ||
            d > static_cast<double>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(d);
        return true;
    }
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    if (v.is_string()) {
        const std::string s = Trim(v.get<std::string>());
        // std::from_chars does not accept a leading plus, so it is stepped over: "+5" reads as 5.
        const char* b = s.data() + (s.size() && s[0] == '+' ? 1 : 0);
        Int parsed{};
        auto [p, ec] = std::from_chars(b, s.data() + s.size(), parsed);
        // The whole text must be used up: "12" converts, "12px" and "1.5" do not, although the
        // JSON number 1.5 is rounded to 2 above.
        if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return false;
        out = parsed;
        return true;
    }
    return false;
}

// Accepts the same kinds of value as FromNumber but keeps fractions, so the string "1.5" converts
// here.
template <class Float>
bool FromFloating(const OrderedJson& v, Float& out) {
    if (v.is_number()) {
        out = static_cast<Float>(v.get<double>());
        return true;
    }
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    if (v.is_string()) {
        const std::string s = Trim(v.get<std::string>());
        const char* b = s.data() + (s.size() && s[0] == '+' ? 1 : 0);
        double parsed = 0;
        auto [p, ec] = std::from_chars(b, s.data() + s.size(), parsed);
        if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return false;
        out = static_cast<Float>(parsed);
        return true;
    }
    return false;
}

}  // namespace

bool OrvaneConfig::Convert(const OrderedJson& v, int& out) { return FromNumber(v, out); }
bool OrvaneConfig::Convert(const OrderedJson& v, std::int64_t& out) { return FromNumber(v, out); }
bool OrvaneConfig::Convert(const OrderedJson& v, double& out) { return FromFloating(v, out); }
bool OrvaneConfig::Convert(const OrderedJson& v, float& out) { return FromFloating(v, out); }

bool OrvaneConfig::Convert(const OrderedJson& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number()) {
        // Any non-zero number counts as true, 0.5 included; as a string, however, "1" is refused,
        // since only the two words are accepted.
        out = v.get<double>() != 0;
        return true;
    }
    if (v.is_string()) {
        std::string s = Trim(v.get<std::string>());
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true" || s == "false") {
            out = s == "true";
            return true;
        }
    }
    return false;
}

bool OrvaneConfig::Convert(const OrderedJson& v, std::string& out) {
    // Refusing these leaves the field at its present value instead of filling it with JSON text.
    if (v.is_null() || v.is_object() || v.is_array()) return false;
    out = InvariantText(v);
    return true;
}

std::string OrvaneConfig::InvariantText(const OrderedJson& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        char buf[64];
        // Gives the shortest text that reads back as the same double, independent of the locale:
        // 0.5 gives "0.5" and 3.0 gives "3".
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
        return ec == std::errc{} ? std::string(buf, p) : v.dump();
    }
    if (v.is_null()) return {};
    return OrvaneDump(v);
}

void OrvaneConfig::RegisterClass(std::string name, Factory create) {
    std::lock_guard lock(C().mutex);
    // The first registration of a name wins; a later one is dropped together with its factory.
    for (auto& [n, f] : C().classes)
        if (n == name) return;
    C().classes.emplace_back(std::move(name), std::move(create));
}

bool OrvaneConfig::UpdatedFromNet() {
    std::lock_guard lock(C().mutex);
    return C().updatedFromNet;
}

std::vector<ConfigObject> OrvaneConfig::TestingConfigs() {
    std::lock_guard lock(C().mutex);
    return C().testingConfigs;
}

std::string OrvaneConfig::RunningAbTesting() {
    std::lock_guard lock(C().mutex);
    return C().runningAbTesting;
}

// The copied list lets callers loop without the lock, and its shared pointers keep the instances
// alive even if the state is cleared meanwhile.
std::vector<std::shared_ptr<OrvaneConfig>> OrvaneConfig::Configs() {
    std::lock_guard lock(C().mutex);
    return C().configs;
}

OrderedJson OrvaneConfig::ToJson() const {
    OrderedJson j = OrderedJson::object();
    for (auto& [name, field] : Fields()) j[name] = field.Get(*this);
    return j;
}

void OrvaneConfig::Init() {
    std::lock_guard initLock(C().initMutex);
    if (C().inited) return;
    std::vector<std::pair<std::string, Factory>> classes;
    {
        std::lock_guard lock(C().mutex);
        C().testingConfigs.clear();
        // Copied so that the factories run without mutex held; one that calls an accessor of this
        // class would otherwise deadlock.
        classes = C().classes;
    }
    for (auto& [name, create] : classes) {
        if (!create) {
            OrvaneLogUtils::Error("Cannot create an instance of the configuration class " + name, kConfigColor);
            continue;
        }
        try {
            auto instance = create();
            std::lock_guard lock(C().mutex);
            C().configs.push_back(std::move(instance));
        } catch (const std::exception& e) {
            // A factory that throws costs only its own class; the loop goes on with the next one.
            OrvaneLogUtils::Error(e, kConfigColor);
        }
    }
    // The stored answer goes in before the request, so its values remain in force when the gateway
    // cannot be reached.
    OrvanePlayerPrefUtils::Compute<ReceiveConfig>(
        Config,
        [](ReceiveConfig stored) {
            {
                std::lock_guard lock(C().mutex);
                C().runningAbTesting = stored.RunningAbTesting;
            }
            UpdateFromReceivedConfigObjList(stored.Configs);
        },
        [] {
            std::lock_guard lock(C().mutex);
            C().runningAbTesting.clear();
        });
    // Runs inside Init, so other callers of Init are held until the request has ended, either way.
    UpdateFromWeb();
    C().inited = true;
}

void OrvaneConfig::UpdateFromWeb() {
    try {
        SendConfig request;
        ReceiveConfig answer = request.Connect();
        {
            std::lock_guard lock(C().mutex);
            C().runningAbTesting = answer.RunningAbTesting;
            C().updatedFromNet = true;
        }
        UpdateFromReceivedConfigObjList(answer.Configs);
        // Saved only after a successful request, so a failed one leaves the stored answer for the
        // next start.
        OrvanePlayerPrefUtils::Save<ReceiveConfig>(Config, answer);
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kConfigColor);
        std::lock_guard lock(C().mutex);
        // Set after a failure as well: the flag says that the attempt is over, not that it
        // succeeded.
        C().updatedFromNet = true;
    }
}

// Offers each entry to each instance, so two classes with a field of the same name both receive
// it. Names must match exactly, including letter case. If a name occurs twice in the list, the
// later value that converts stays.
void OrvaneConfig::UpdateFromReceivedConfigObjList(const std::vector<ReceiveConfigObject>& configObjects) {
    std::vector<ConfigObject> testing;
    for (auto& instance : Configs()) {
        const FieldTable& fields = instance->Fields();
        for (auto& entry : configObjects) {
            for (auto& [name, field] : fields) {
                if (name != entry.Name) continue;
                field.Set(*instance, entry.Value);  // a value that does not convert is skipped
                break;
            }
        }
    }
    // Flagged entries are collected even when no class has a field of that name.
    for (auto& entry : configObjects)
        if (entry.AbTesting) testing.emplace_back(entry);
    std::lock_guard lock(C().mutex);
    // Replaces the whole list, so a gateway answer without flagged entries also removes those
    // taken from the stored one.
    C().testingConfigs = std::move(testing);
}
