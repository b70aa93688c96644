/*
 * Clears displayed notifications when the app starts, logs the one that opened it, then plans the
 * next reminder at a fixed local time. NotificationInitialize drives the rest: Initialize loads
 * the texts into m_Title and m_Desc, and Schedule_Daily_Reminder later copies them into the
 * notification, so that order matters. Handled_Ids is shared for the whole run and keeps the same
 * opening notification from being handled twice.
 */
#include "services_kit/NotificationHandler.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/notifications/LocalNotifications.h"
#include "services_kit/GameUtils.h"

namespace {

using platform::LocalNotifications;

// The notifications handed over so far belong to a run: the next engine starts without them.
HS_CLEAR_AT_STOP([] { NotificationHandler::Handled_Ids.clear(); });

// Called at the head of each step that uses the notification service, so those steps also work
// when called on their own.
void EnsureOpen() {
    if (!LocalNotifications::isOpen())
        LocalNotifications::Open(engine::Application::persistentDataPath(), NotificationHandler::Now());
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// At 09:00 the first pass already gives today 10:30; at exactly 10:30:00 the strict comparison
// fails, so the second pass gives tomorrow.
NotificationHandler::Clock::time_point NotificationHandler::NextReminderTime(Clock::time_point now) {
    const std::time_t t = Clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    for (int addDays = 0; addDays < 3; ++addDays) {
        std::tm at = local;
        at.tm_mday += addDays;  // mktime normalises the month and year
        at.tm_hour = kReminderHour;
        at.tm_min = kReminderMinute;
        at.tm_sec = 0;
        at.tm_isdst = -1;  // let the zone say whether summer time is in force on that day
        const Clock::time_point when = Clock::from_time_t(std::mktime(&at));
        if (when > now) return when;
    }
    return now + std::chrono::hours(24);  // unreachable for any real zone
}

void NotificationHandler::NotificationInitialize() {
    // Runs before the switch is read, so displayed notifications are cleared even for a player who
    // turned reminders off.
    Initialize();
    if (Lower(engine::PlayerPrefs::GetString("notifications", "")) == "false") {
        engine::Log::Info("Notifications Disabled");
        return;
    }
    Setup_Notifications();
}

void NotificationHandler::Initialize() {
    EnsureOpen();
    const NimbraGameConfig config = GameUtils::LoadSDKSettings();
    m_Title = config.notificationTitle;
    m_Desc = config.notificationDesc;
    LocalNotifications::CancelAllDisplayed();

    const auto intent = LocalNotifications::GetLastNotificationIntent();
    if (intent && std::find(Handled_Ids.begin(), Handled_Ids.end(), intent->id) == Handled_Ids.end()) {
        engine::Log::Info("Opened by notification id " + std::to_string(intent->id) + ", channel " + intent->channel +
                          ": " + intent->notification.title + " - " + intent->notification.text);
        Handled_Ids.push_back(intent->id);
    } else {
        engine::Log::Info("notification_intent_data is null or already handled");
    }
}

void NotificationHandler::Setup_Notifications() {
    EnsureOpen();
    LocalNotifications::RegisterChannel(
        {kChannelId, kChannelTitle, kChannelDescription, platform::NotificationImportance::Default});
    Schedule_Daily_Reminder();
}

void NotificationHandler::Schedule_Daily_Reminder() {
    EnsureOpen();
    // Without this, each start would add another reminder to those still waiting.
    LocalNotifications::CancelAllScheduled();
    platform::LocalNotification n;
    n.channelId = kChannelId;
    n.title = m_Title;
    n.text = m_Desc;
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.fireTime = NextReminderTime(Now());
    LocalNotifications::Schedule(std::move(n));
}
