/*
 * Keeps channels and notifications in one in-memory state, mirrored in a JSON file. Open loads the
 * file, moves what is due from scheduled to displayed and remembers the latest as the intent;
 * calls that change the lists afterwards rewrite the whole file. Only Open compares fire times
 * with the clock, so a notification that comes due later waits in the scheduled list for the next
 * Open. No lock guards the state, so calls from different threads must not overlap.
 */
#include "platform/notifications/LocalNotifications.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"

namespace platform {
namespace {

using nlohmann::json;
using Clock = LocalNotifications::Clock;

// Everything the static methods share. Close replaces it with a fresh one, so a field added here
// is reset without further code. While open is false, Write does nothing and changes stay in
// memory.
struct State {
    bool open = false;
    std::string dir;
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<LocalNotification> displayed;
    std::optional<NotificationIntent> intent;
};

State& S() {
    static State state;
    return state;
}

std::int64_t ToSeconds(Clock::time_point t) {
    // The cast drops fractions: a fire time of 12.9 seconds is stored as 12, so after a reload it
    // can come due up to a second early.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
Clock::time_point FromSeconds(std::int64_t s) { return Clock::time_point(std::chrono::seconds(s)); }

// The stored file holds a few channels and notifications; anything far larger is not ours.
constexpr engine::JsonLimits kFileLimits{1u << 20, 16};
// Fire times are seconds since 1970 up to 2100: later ones do not fit the clock's nanoseconds.
constexpr std::int64_t kLatestFireTime = 4'102'444'800;

int StoredInt(const json& j, const char* key, int lo, int hi) {
    const json& v = j.at(key);
    // The fit is checked before get<int>, which would convert a fraction or an oversized number
    // without complaint. A missing key throws from at, and Load catches both kinds of error.
    if (!engine::JsonFitsInt(v) || v.get<int>() < lo || v.get<int>() > hi)
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) +
                                 " to " + std::to_string(hi));
    return v.get<int>();
}

json ToJson(const LocalNotification& n) {
    // FromJson reads these same keys, so the two must change together.
    return {{"id", n.id},           {"channel", n.channelId},     {"title", n.title},
            {"text", n.text},       {"smallIcon", n.smallIcon},   {"largeIcon", n.largeIcon},
            {"fireTime", ToSeconds(n.fireTime)}};
}

LocalNotification FromJson(const json& j) {
    LocalNotification n;
    n.id = StoredInt(j, "id", 1, INT_MAX);
    n.channelId = j.at("channel").get<std::string>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    // The icons may be missing from the file; the other fields are required.
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    const json& fire = j.at("fireTime");
    // Checked before the conversion to the clock's finer unit, which could overflow. An unsigned
    // number above the int64 range turns negative in get and fails the lower bound.
    if (!fire.is_number_integer() || fire.get<std::int64_t>() < 0 || fire.get<std::int64_t>() > kLatestFireTime)
        throw std::runtime_error("\"fireTime\" is not a time from 1970 to 2100");
    n.fireTime = FromSeconds(fire.get<std::int64_t>());
    return n;
}

void Write() {
    State& s = S();
    // Lets callers change the lists and call this without asking whether a store is open.
    if (!s.open) return;
    json doc;
    doc["nextId"] = s.nextId;
    doc["channels"] = json::array();
    for (const auto& c : s.channels)
        doc["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", static_cast<int>(c.importance)}});
    doc["scheduled"] = json::array();
    for (const auto& n : s.scheduled) doc["scheduled"].push_back(ToJson(n));
    doc["displayed"] = json::array();
    for (const auto& n : s.displayed) doc["displayed"].push_back(ToJson(n));

    namespace fs = std::filesystem;
    std::error_code ec;
    // A failure here is not reported on its own: opening the temporary file then fails and logs
    // the warning.
    fs::create_directories(s.dir, ec);
    const fs::path target = LocalNotifications::StorePath();
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Pushes the buffered text out so that a full disk shows in the stream's state. In that
        // case the old file stays as it was.
        out.flush();
        if (!out) {
            engine::Log::Warning("Notifications: could not write " + temp.string());
            return;
        }
    }
    fs::rename(temp, target, ec);  // atomic on one file system: readers see the old or the new file
    if (ec) engine::Log::Warning("Notifications: could not replace " + target.string() + ": " + ec.message());
}

// Both lists count, because Cancel removes an id from both and a shared one would take two
// notifications away.
bool IdInUse(const State& s, int id) {
    const auto has = [id](const LocalNotification& n) { return n.id == id; };
    return std::any_of(s.scheduled.begin(), s.scheduled.end(), has) ||
           std::any_of(s.displayed.begin(), s.displayed.end(), has);
}

// Ids count up from 1; past the int range they start again at the lowest one not in use.
int TakeId(State& s) {
    // With nextId 5 and ids 5 and 6 in use, this gives out 7 and stores 8. The max covers a stored
    // value below 1.
    int id = std::max(1, s.nextId);
    while (IdInUse(s, id)) id = id == INT_MAX ? 1 : id + 1;
    s.nextId = id == INT_MAX ? 1 : id + 1;
    return id;
}

// Expects an empty state whose dir is already set, since StorePath reads it and the entries are
// appended.
void Load(State& s) {
    const std::string path = LocalNotifications::StorePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // nothing stored yet
    try {
        if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error("not a file");
        const json doc = engine::ReadJsonFile(path, kFileLimits);
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        s.nextId = doc.contains("nextId") ? StoredInt(doc, "nextId", INT_MIN, INT_MAX) : 1;
        // A missing list counts as empty, and a channel without an importance gets 3.
        for (const auto& c : doc.value("channels", json::array()))
            s.channels.push_back({c.at("id").get<std::string>(), c.value("name", ""), c.value("description", ""),
                                  static_cast<NotificationImportance>(
                                      c.contains("importance") ? StoredInt(c, "importance", 2, 4) : 3)});
        for (const auto& n : doc.value("scheduled", json::array())) s.scheduled.push_back(FromJson(n));
        for (const auto& n : doc.value("displayed", json::array())) s.displayed.push_back(FromJson(n));
        // One past the highest id in use, in 64 bits: an id at the top of the range starts the
        // count again from the bottom (TakeId skips the ids still in use).
        std::int64_t next = std::max(1, s.nextId);
        // A stored nextId of 4 beside a notification with id 9 becomes 10. An id of 2147483647
        // gives 2147483648, which is past the int range and becomes 1.
        for (const auto& n : s.scheduled) next = std::max<std::int64_t>(next, std::int64_t{n.id} + 1);
        for (const auto& n : s.displayed) next = std::max<std::int64_t>(next, std::int64_t{n.id} + 1);
        s.nextId = next > INT_MAX ? 1 : static_cast<int>(next);
    } catch (const std::exception& e) {
        engine::Log::Warning("Notifications: " + path + " is unreadable (" + e.what() + "); starting afresh");
        // The error may come halfway through, so the entries already read go too: one bad entry
        // discards the whole file's content. The file itself stays until the next Write.
        s.channels.clear();
        s.scheduled.clear();
        s.displayed.clear();
        s.nextId = 1;
    }
}

}  // namespace

void LocalNotifications::Open(const std::string& dir, Clock::time_point now) {
    Close();
    State& s = S();
    s.dir = dir;
    // Set after Close has wiped the state and before Load, which finds the file through dir.
    s.open = true;
    Load(s);
    // Deliver what came due while the app was away; the latest one opened the app.
    std::vector<LocalNotification> due;
    std::erase_if(s.scheduled, [&](const LocalNotification& n) {
        // A fire time equal to now is already due.
        if (n.fireTime > now) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return;
    // Stable, so of two notifications with the same fire time the one scheduled later comes last
    // and becomes the intent.
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
    const LocalNotification& latest = due.back();
    s.intent = NotificationIntent{latest.id, latest.channelId, latest};
    s.displayed.insert(s.displayed.end(), due.begin(), due.end());
    // Without this, the next Open would find the same notifications still scheduled and deliver
    // them again.
    Write();
}

bool LocalNotifications::isOpen() { return S().open; }

// Writes nothing, as each change was written when it was made.
void LocalNotifications::Close() { S() = State{}; }

std::string LocalNotifications::StorePath() {
    return (std::filesystem::path(S().dir) / "notifications.json").string();
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    State& s = S();
    auto it = std::find_if(s.channels.begin(), s.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    // A known id is replaced in place, so registering the same channel at every start adds no
    // duplicates.
    if (it != s.channels.end()) {
        *it = channel;
    } else {
        s.channels.push_back(channel);
    }
    Write();
}

const std::vector<NotificationChannel>& LocalNotifications::channels() { return S().channels; }

// Returns the new id, or 0 when the channel is not registered; real ids start at 1. An id set by
// the caller is overwritten.
int LocalNotifications::Schedule(LocalNotification n) {
    State& s = S();
    const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == n.channelId; });
    if (!known) {
        engine::Log::Warning("Notifications: no channel \"" + n.channelId + "\"; \"" + n.title + "\" not scheduled");
        return 0;
    }
    n.id = TakeId(s);
    s.scheduled.push_back(std::move(n));
    Write();
    // Read from the list, because n has been moved from.
    return s.scheduled.back().id;
}

void LocalNotifications::Cancel(int id) {
    State& s = S();
    // Erasing can only shrink the lists, so an equal total means the id was not found and the file
    // needs no rewrite.
    const auto before = s.scheduled.size() + s.displayed.size();
    std::erase_if(s.scheduled, [id](const LocalNotification& n) { return n.id == id; });
    std::erase_if(s.displayed, [id](const LocalNotification& n) { return n.id == id; });
    if (s.scheduled.size() + s.displayed.size() != before) Write();
}

void LocalNotifications::CancelAllScheduled() {
    if (S().scheduled.empty()) return;
    S().scheduled.clear();
    Write();
}

void LocalNotifications::CancelAllDisplayed() {
    if (S().displayed.empty()) return;
    S().displayed.clear();
    Write();
}

// This is the live list, not a copy: scheduling or cancelling while looping over it can invalidate
// the iterators.
const std::vector<LocalNotification>& LocalNotifications::scheduled() { return S().scheduled; }
const std::vector<LocalNotification>& LocalNotifications::displayed() { return S().displayed; }

// Reading does not clear the intent, and neither does cancelling its notification. It stays until
// the next Close or Open.
std::optional<NotificationIntent> LocalNotifications::GetLastNotificationIntent() { return S().intent; }

}  // namespace platform
