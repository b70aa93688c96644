// The daily reminder on a fixed clock in a zone with summer time, and the notification that
// opened the app, handed over through the notification store across restarts.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ServicesKitFixture.h"

namespace {

using Clock = NotificationHandler::Clock;
using platform::LocalNotifications;

// Central European time: summer time from the last Sunday of March 02:00 to the last Sunday
// of October 03:00. A POSIX rule, so no zone database is needed.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

class ReminderTest : public ServicesKitTest {
protected:
    ReminderTest() {
        const char* tz = std::getenv("TZ");
        _oldZone = tz ? tz : "";
        _hadZone = tz != nullptr;
        ::setenv("TZ", kZone, 1);
        ::tzset();
    }
    ~ReminderTest() override {
        if (_hadZone) {
            ::setenv("TZ", _oldZone.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // A local wall-clock moment in the test zone.
    static Clock::time_point Local(int year, int month, int day, int hour, int minute) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return Clock::from_time_t(std::mktime(&t));
    }
    static std::tm LocalFields(Clock::time_point p) {
        const std::time_t t = Clock::to_time_t(p);
        std::tm out{};
        localtime_r(&t, &out);
        return out;
    }
    // Starts the app at `now`: the notification store is read, then the kit plans its reminder.
    void StartAppAt(Clock::time_point now) {
        LocalNotifications::Close();
        NotificationHandler::Now = [now] { return now; };
        NotificationHandler::NotificationInitialize();
    }

private:
    std::string _oldZone;
    bool _hadZone = false;
};

struct PlanCase {
    const char* name;
    int month, day, hour;  // local time in 2026 when the plan is made
    int planDay;           // day of the month of the reminder
    double hoursAhead;     // real time until it fires
};

class ReminderPlanTest : public ReminderTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(ReminderPlanTest, PlansHalfPastTenOnTheClock) {
    const PlanCase& c = GetParam();
    const Clock::time_point now = Local(2026, c.month, c.day, c.hour, 0);
    const Clock::time_point at = NotificationHandler::NextReminderTime(now);
    const std::tm fields = LocalFields(at);
    EXPECT_EQ(fields.tm_hour, 10);
    EXPECT_EQ(fields.tm_min, 30);
    EXPECT_EQ(fields.tm_sec, 0);
    EXPECT_EQ(fields.tm_mday, c.planDay);
    const double hours = std::chrono::duration<double>(at - now).count() / 3600.0;
    EXPECT_EQ(hours, c.hoursAhead);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, ReminderPlanTest,
    ::testing::Values(PlanCase{"At9SameDay", 6, 10, 9, 10, 1.5}, PlanCase{"At11NextDay", 6, 10, 11, 11, 23.5},
                      // The night of 28-29 March loses an hour, that of 24-25 October gains one.
                      PlanCase{"At11BeforeSummerTime", 3, 28, 11, 29, 22.5},
                      PlanCase{"At11BeforeWinterTime", 10, 24, 11, 25, 24.5},
                      PlanCase{"At9OnTheDaySummerTimeStarts", 3, 29, 9, 29, 1.5},
                      PlanCase{"At11OnNewYearsEve", 12, 31, 11, 1, 23.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderTest, AtHalfPastTenExactlyTheReminderIsTomorrows) {
    const Clock::time_point now = Local(2026, 6, 10, 10, 30);
    EXPECT_EQ(NotificationHandler::NextReminderTime(now) - now, std::chrono::hours(24));
}

TEST_F(ReminderTest, EveryStartLeavesOneReminderOnTheDailyChannel) {
    StartAppAt(Local(2026, 6, 10, 9, 0));
    StartAppAt(Local(2026, 6, 10, 9, 5));
    NotificationHandler::NotificationInitialize();
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    const platform::LocalNotification& n = LocalNotifications::scheduled()[0];
    EXPECT_EQ(n.channelId, "notify_daily_reminder");
    EXPECT_EQ(n.title, "We miss you!");  // from the kit's settings asset
    EXPECT_EQ(n.text, "Come back! Come back! Come back!");
    EXPECT_EQ(n.smallIcon, "notify_icon_small");
    EXPECT_EQ(n.largeIcon, "notify_icon_large");
    EXPECT_EQ(n.fireTime, Local(2026, 6, 10, 10, 30));
    ASSERT_EQ(LocalNotifications::channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::channels()[0].name, "Daily Reminders");
    EXPECT_EQ(LocalNotifications::channels()[0].description, "Get daily updates to see anything you missed.");

    // The store is one whole JSON file, with nothing half-written beside it.
    std::ifstream in(dataDir / "notifications.json");
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["scheduled"].size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "notifications.json.tmp"));
}

TEST_F(ReminderTest, SwitchedOffNotificationsPlanNothing) {
    engine::PlayerPrefs::SetString("notifications", "False");
    StartAppAt(Local(2026, 6, 10, 9, 0));
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    EXPECT_EQ(Logged("Notifications Disabled").size(), 1u);
}

TEST_F(ReminderTest, TheNotificationThatOpenedTheAppIsHandledOnce) {
    StartAppAt(Local(2026, 6, 10, 9, 0));
    const int id = LocalNotifications::scheduled().at(0).id;
    EXPECT_EQ(Logged("Opened by notification").size(), 0u);

    // The next start comes after the reminder fired: it opened the app.
    StartAppAt(Local(2026, 6, 10, 18, 0));
    const auto opened = Logged("Opened by notification");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("id " + std::to_string(id) + ", channel notify_daily_reminder: We miss you!"),
              std::string::npos)
        << opened[0];
    EXPECT_TRUE(LocalNotifications::displayed().empty());  // cleared from the tray at start

    // Asked again in the same run (the home scene starts again): already handled.
    NotificationHandler::NotificationInitialize();
    EXPECT_EQ(Logged("Opened by notification").size(), 1u);
    // A later start hands nothing over: the reminder is not new.
    StartAppAt(Local(2026, 6, 10, 19, 0));
    EXPECT_EQ(Logged("Opened by notification").size(), 1u);
    EXPECT_EQ(Logged("notification_intent_data is null or already handled").size(), 3u);
}

TEST_F(ReminderTest, AnUnreadableStoreStartsAfresh) {
    std::ofstream(dataDir / "notifications.json") << "{\"scheduled\": [";
    StartAppAt(Local(2026, 6, 10, 9, 0));
    EXPECT_EQ(Logged("is unreadable").size(), 1u);
    EXPECT_EQ(LocalNotifications::scheduled().size(), 1u);
}

// A store that is not one (too deep, too large, not a file, endless, numbers out of range)
// starts afresh with one warning instead of crashing or hanging every start.
struct HostileStoreCase {
    const char* name;
    std::string (*make)(const std::filesystem::path& file);  // writes the store; returns what to expect logged
};

class HostileStoreTest : public ReminderTest, public ::testing::WithParamInterface<HostileStoreCase> {};

TEST_P(HostileStoreTest, StartsAfreshWithOneWarning) {
    const std::string expected = GetParam().make(dataDir / "notifications.json");
    StartAppAt(Local(2026, 6, 10, 9, 0));
    const auto lines = Logged("is unreadable");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
    EXPECT_LT(lines[0].size(), 600u) << "the warning quotes the store";
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);  // the day's reminder, planned afresh
    EXPECT_GE(LocalNotifications::scheduled()[0].id, 1);
}

std::string Notification(long long id, long long fireTime) {
    return R"({"id":)" + std::to_string(id) + R"(,"channel":"daily","title":"t","text":"x","fireTime":)" +
           std::to_string(fireTime) + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, HostileStoreTest,
    ::testing::Values(
        HostileStoreCase{"Nested200kDeep",
                         [](const std::filesystem::path& f) {
                             std::ofstream(f) << R"({"scheduled":)" << std::string(200000, '[') << std::string(200000, ']')
                                              << "}";
                             return std::string("nested deeper than");
                         }},
        HostileStoreCase{"TwoMegabytes",
                         [](const std::filesystem::path& f) {
                             std::ofstream(f) << R"({"pad":")" << std::string(2u << 20, 'x') << R"("})";
                             return std::string("document too large");
                         }},
        HostileStoreCase{"ADirectory",
                         [](const std::filesystem::path& f) {
                             std::filesystem::create_directories(f);
                             return std::string("not a file");
                         }},
        HostileStoreCase{"EndlessDevice",
                         [](const std::filesystem::path& f) {
                             std::filesystem::create_symlink("/dev/zero", f);
                             return std::string("not a file");
                         }},
        HostileStoreCase{"IdPastTheIntRange",
                         [](const std::filesystem::path& f) {
                             std::ofstream(f) << R"({"scheduled":[)" << Notification(4294967297LL, 1781078400) << "]}";
                             return std::string("\"id\" is not a whole number");
                         }},
        HostileStoreCase{"FireTimePastTheClock",
                         [](const std::filesystem::path& f) {
                             std::ofstream(f) << R"({"scheduled":[)" << Notification(5, 1000000000000000LL) << "]}";
                             return std::string("\"fireTime\" is not a time");
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

// Ids at the top of the int range start again from the lowest free one rather than wrapping
// to negative numbers.
TEST_F(ReminderTest, IdsNearTheIntLimitStayPositiveAndUnique) {
    std::ofstream(dataDir / "notifications.json")
        << R"({"nextId":2147483647,"channels":[{"id":"c","name":"C"}],"scheduled":[)"
        << Notification(2147483647, 1781078400) << "," << Notification(1, 1781078400) << "]}";
    LocalNotifications::Open(dataDir.string(), Local(2026, 6, 10, 9, 0));
    EXPECT_TRUE(Logged("is unreadable").empty());
    ASSERT_EQ(LocalNotifications::scheduled().size(), 2u);
    platform::LocalNotification n;
    n.channelId = "c";
    n.fireTime = Local(2026, 6, 11, 9, 0);
    EXPECT_EQ(LocalNotifications::Schedule(n), 2);  // 1 and the top one are taken
    EXPECT_EQ(LocalNotifications::Schedule(n), 3);
    LocalNotifications::Open(dataDir.string(), Local(2026, 6, 10, 9, 0));
    EXPECT_EQ(LocalNotifications::scheduled().size(), 4u);  // the store was written and read back
    EXPECT_EQ(LocalNotifications::Schedule(n), 4);
}

TEST_F(ReminderTest, ScheduleNeedsARegisteredChannelAndCancelRemovesOne) {
    LocalNotifications::Open(dataDir.string(), Local(2026, 6, 10, 9, 0));
    platform::LocalNotification n;
    n.channelId = "nowhere";
    n.fireTime = Local(2026, 6, 10, 12, 0);
    EXPECT_EQ(LocalNotifications::Schedule(n), 0);
    LocalNotifications::RegisterChannel({"nowhere", "Somewhere", "", platform::NotificationImportance::Low});
    const int a = LocalNotifications::Schedule(n);
    const int b = LocalNotifications::Schedule(n);
    EXPECT_NE(a, b);
    LocalNotifications::Cancel(a);
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::scheduled()[0].id, b);
    // Ids keep counting across a restart.
    LocalNotifications::Open(dataDir.string(), Local(2026, 6, 10, 9, 0));
    EXPECT_GT(LocalNotifications::Schedule(n), b);
}

}  // namespace
