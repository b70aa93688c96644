#pragma once
// The daily reminder: on every start the kit hands over the notification that opened the app
// (once per id), then, unless the player switched notifications off ("notifications" =
// "false"), plans one reminder for 10:30 local time today, or tomorrow when that has passed.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class NotificationHandler {
public:
    using Clock = std::chrono::system_clock;

    static inline std::vector<int> Handled_Ids;
    static constexpr const char* kChannelId = "notify_daily_reminder";
    static constexpr const char* kSmallIcon = "notify_icon_small";
    static constexpr const char* kLargeIcon = "notify_icon_large";
    static constexpr const char* kChannelTitle = "Daily Reminders";
    static constexpr const char* kChannelDescription = "Get daily updates to see anything you missed.";
    static constexpr int kReminderHour = 10;
    static constexpr int kReminderMinute = 30;
    static inline std::string m_Title = "We Miss You!";
    static inline std::string m_Desc = "Come Back! Come Back! Come Back!";

    // The wall clock the reminder is planned on (tests fix it).
    static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    // The whole start: Initialize, then (unless switched off) Setup_Notifications.
    static void NotificationInitialize();
    // Texts from the kit settings, displayed notifications cleared, the opening one handled.
    static void Initialize();
    // Registers the reminder channel and plans the reminder.
    static void Setup_Notifications();
    // Cancels every scheduled notification and schedules the next daily reminder.
    static void Schedule_Daily_Reminder();

    // 10:30:00 local time on the day of `now`, or on the next day when that is not later than
    // `now`; days are calendar days of the local zone, so a change to or from summer time
    // in between keeps the reminder at 10:30 on the clock.
    static Clock::time_point NextReminderTime(Clock::time_point now);
};
