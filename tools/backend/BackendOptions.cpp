#include "BackendOptions.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "WireChecks.h"
#include "engine/json/JsonReader.h"

namespace backend {
namespace {

// Accepts the text only when all of it is one whole number within min and max, both included.
// from_chars skips no spaces and takes no plus sign, stops at the first foreign character and
// reports overflow through ec. For a port, "80" gives 80, while "80x" fails on ptr, "70000" on max
// and "" on the first test.
long long ParseInt(const std::string& flag, const std::string& text, long long min, long long max) {
    long long v = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < min || v > max) {
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", got \"" + text + "\"");
    }
    return v;
}

double ParseRate(const std::string& flag, const std::string& text) {
    std::istringstream in(text);
    // Fixes the decimal sign as a point, so "0.5" reads the same whatever global locale the
    // program runs in.
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    // A full read leaves the stream at its end, so "0.5x" is refused by the eof test. The range is
    // written as a negated "inside" test because a NaN fails both comparisons and is then refused
    // too.
    if (text.empty() || in.fail() || !in.eof() || !(v >= 0.0 && v <= 1.0)) {
        throw std::invalid_argument(flag + " needs a number from 0 to 1, got \"" + text + "\"");
    }
    return v;
}

// `found` tells a file that cannot be opened from an empty one: both give empty text, but only the
// first sets it to false.
std::string ReadFile(const std::string& file, bool* found) {
    std::ifstream in(file, std::ios::binary);
    *found = static_cast<bool>(in);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Follows the keys down through nested objects and returns null as soon as one is missing or its
// parent is no object. The result points into `root`, so it is valid only while that document
// lives unchanged. A key that holds JSON null still yields a pointer.
const nlohmann::json* Find(const nlohmann::json& root, std::initializer_list<const char*> keys) {
    const nlohmann::json* node = &root;
    for (const char* key : keys) {
        if (!node->is_object() || !node->contains(key)) return nullptr;
        node = &(*node)[key];
    }
    return node;
}

}  // namespace

nlohmann::ordered_json EmptyReceiveConfig() {
    nlohmann::ordered_json j;
    j["runningABTesting"] = "";
    j["configs"] = nlohmann::ordered_json::array();
    return j;
}

// An unreadable file, broken JSON and a wrong shape all throw, each with its own text. The ordered
// type keeps the keys in the order of the file, which is also the order in which they are later
// sent.
nlohmann::ordered_json LoadReceiveConfig(const std::string& file) {
    bool found = false;
    const std::string text = ReadFile(file, &found);
    if (!found) throw std::invalid_argument("cannot read configuration file " + file);
    nlohmann::ordered_json j;
    if (std::string fault; !engine::TryReadOrderedJson(text, j, fault))
        throw std::invalid_argument("configuration file " + file + " is not valid JSON: " + fault);
    const std::string reason = CheckReceiveConfig(j);
    if (!reason.empty()) throw std::invalid_argument("configuration file " + file + ": " + reason);
    return j;
}

SettingsDefaults ReadSettingsDefaults(const std::string& file) {
    SettingsDefaults d;
    if (file.empty()) return d;
    bool found = false;
    const std::string text = ReadFile(file, &found);
    // No settings file is a normal case and leaves the built-in values, unlike a missing --config
    // file, which is an error.
    if (!found) return d;
    nlohmann::json j;
    try {
        j = engine::ReadJson(text, file);
    } catch (const engine::JsonError& e) {
        throw std::invalid_argument("settings file " + file + " is not valid JSON: " + e.reason());
    }
    if (const auto* port = Find(j, {"backend", "port"})) {
        // The range is tested on the 64-bit value before it is narrowed to int, so 65536 is
        // refused and not cut down. Zero passes and means any free port.
        if (!port->is_number_integer() || port->get<long long>() < 0 || port->get<long long>() > 65535) {
            throw std::invalid_argument("settings file " + file + ": backend.port must be a port number");
        }
        d.port = port->get<int>();
    }
    // A version code that is no integer is passed over and the default kept, whereas a bad port
    // stops the program.
    if (const auto* code = Find(j, {"app", "versionCode"}); code && code->is_number_integer()) {
        d.versionCode = code->get<int>();
    }
    return d;
}

BackendOptions ParseOptions(const std::vector<std::string>& args, const std::string& settingsFile) {
    std::string settings = settingsFile;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--settings") settings = args[i + 1];
    }
    const SettingsDefaults defaults = ReadSettingsDefaults(settings);

    BackendOptions o;
    o.port = defaults.port;
    o.versionCode = defaults.versionCode;
    o.config = EmptyReceiveConfig();
    nlohmann::json faults = nlohmann::json::object();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--port") {
            o.port = static_cast<int>(ParseInt(flag, value(), 0, 65535));
        } else if (flag == "--db") {
            o.db = value();
        } else if (flag == "--config") {
            o.config = LoadReceiveConfig(value());
        } else if (flag == "--version-code") {
            o.versionCode = static_cast<int>(ParseInt(flag, value(), -2147483647LL - 1, 2147483647LL));
        } else if (flag == "--game-ads-code") {
            o.gameAdsCode = static_cast<int>(ParseInt(flag, value(), -2147483647LL - 1, 2147483647LL));
        } else if (flag == "--game-id") {
            o.gameId = value();
            if (o.gameId.empty()) throw std::invalid_argument("--game-id needs a non-empty value");
        } else if (flag == "--settings") {
            value();  // read above
        } else if (flag == "--fail-rate") {
            faults["failRate"] = ParseRate(flag, value());
        } else if (flag == "--fail-next") {
            faults["failNext"] = ParseInt(flag, value(), 0, 1000000);
        } else if (flag == "--status") {
            faults["status"] = ParseInt(flag, value(), 100, 599);
        } else if (flag == "--fail-body") {
            faults["failBody"] = value();
        } else if (flag == "--delay-ms") {
            faults["delayMs"] = ParseInt(flag, value(), 0, 600000);
        } else if (flag == "--drop-connections") {
            faults["dropConnections"] = true;
        } else if (flag == "--fault-path") {
            const std::string& p = value();
            if (!faults.contains("paths")) faults["paths"] = nlohmann::json::array();
            faults["paths"].push_back(p);
        } else if (flag == "--seed") {
            o.seed = static_cast<std::uint32_t>(ParseInt(flag, value(), 0, 4294967295LL));
        } else if (flag == "--quiet") {
            o.quiet = true;
        } else if (flag == "--watch-stdin") {
            o.watchStdin = true;
        } else if (flag == "--idle-timeout") {
            o.idleTimeoutSeconds = static_cast<int>(ParseInt(flag, value(), 1, 3600));
        } else {
            throw std::invalid_argument("unknown option " + flag + " (see --help)");
        }
    }
    o.faults = MergeFaults(FaultSettings{}, faults);
    return o;
}

std::string Usage() {
    return "usage: hideseek-backend [options]\n"
           "  Local stand-in for the data warehouse, the configuration gateway and the developer\n"
           "  server, on 127.0.0.1 only. Prints \"listening on 127.0.0.1:PORT\" first.\n"
           "  --port N            port (0 = any free port; default: backend.port of the settings, 8787)\n"
           "  --db FILE           SQLite file for what is received (default: in memory)\n"
           "  --config FILE       the gateway's answer, a ReceiveConfig JSON (default: no entries)\n"
           "  --version-code N    \"version_code\" answered on /game-ads (default: app.versionCode, 1)\n"
           "  --game-ads-code N   \"code\" answered on /game-ads (default 200)\n"
           "  --game-id ID        the gateway also requires Game-Id to equal ID\n"
           "  --settings FILE     settings file to take defaults from (default: assets/settings.json)\n"
           "  --status CODE       answer requests with CODE (a fault)\n"
           "  --drop-connections  close connections without an answer (a fault)\n"
           "  --fail-rate R       share 0..1 of requests that meet the fault (alone: status 500)\n"
           "  --fail-next N       only the next N requests meet the fault (alone: status 500)\n"
           "  --fail-body TEXT    body of a fault answer\n"
           "  --delay-ms N        delay every request by N ms\n"
           "  --fault-path P      faults only on path P (repeatable; default: every service path)\n"
           "  --seed N            seed of the fail-rate dice (default 1)\n"
           "  --quiet             no request log on stderr\n"
           "  --watch-stdin       stop when standard input closes (for test harnesses)\n"
           "  --idle-timeout S    close a connection idle S seconds between requests, or silent S\n"
           "                      seconds inside one (default 5)\n"
           "  Endpoints besides the services: GET /received?path=P&since=ID, GET /attempts?path=P,\n"
           "  GET /control, POST /control {fault keys, \"reset\", \"clear\", \"config\", \"versionCode\",\n"
           "  \"gameAdsCode\"}.\n";
}

}  // namespace backend
