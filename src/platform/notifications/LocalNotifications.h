#pragma once
// Local notifications, as a phone's notification service offers them, for a desktop build:
// channels, reminders scheduled for a moment, cancellation, and "the notification that opened
// the app". Everything lives in one file in the data folder (notifications.json), replaced
// atomically on every change, so a crash never leaves half a file.
//
// There is no tray on the desktop: when the app starts, every reminder whose time has come
// while it was away counts as delivered (it moves to the displayed list), and the latest of
// them is handed over as the notification that opened the app, as a phone does when the
// player taps one. It is handed over in that run only; the next start sees only what was
// delivered since. Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NotificationImportance : std::uint8_t { Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    int id = 0;  // given by Schedule
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime{};
};

// What the app receives when a notification opened it.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class LocalNotifications {
public:
    using Clock = std::chrono::system_clock;

    // Reads the store in `dir` (creating nothing until the first change) and delivers the
    // reminders due at `now`. A store that cannot be read is logged and started afresh.
    static void Open(const std::string& dir, Clock::time_point now);
    static bool isOpen();
    // Forgets the in-memory state (a restart, in tests); the file stays.
    static void Close();
    static std::string StorePath();

    static void RegisterChannel(const NotificationChannel& channel);
    static const std::vector<NotificationChannel>& channels();

    // Schedules `n` for its fire time on its channel and returns its id. A channel that was
    // never registered is refused (logged) and 0 is returned, as the phone's service does.
    static int Schedule(LocalNotification n);
    static void Cancel(int id);
    static void CancelAllScheduled();
    static void CancelAllDisplayed();
    static const std::vector<LocalNotification>& scheduled();
    static const std::vector<LocalNotification>& displayed();

    // The notification that opened the app in this run, if any (the same one on every call).
    static std::optional<NotificationIntent> GetLastNotificationIntent();
};

}  // namespace platform
