/*
 * Offers a free wheel spin once per interval, measured from a date text kept in PlayerPrefs.
 * CheckSpinDaily compares that date with the clock and either offers the spin or starts a
 * countdown coroutine that offers it at the end. When the wheel stops, OnSpinEnd gives the reward
 * by its type, stores the current time as the new start and restarts the countdown. The stored
 * date carries the wait across launches, while the running countdown needs only the seconds left.
 */
#include "meta/spin/SpinDailyReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/core/ActionHelper.h"
#include "meta/MetaAds.h"
#include "meta/SkinData.h"
#include "meta/TimeUltility.h"
#include "meta/UserData.h"
#include "meta/shop/ShopController.h"
#include "meta/shop/SkinRewardPopup.h"
#include "meta/spin/PickerWheel.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

void SpinDailyReward::Start() {
    Singleton<SpinDailyReward>::Start();
    // A duplicate leaves here, before it touches the wheel or the stored date.
    if (IsDuplicate()) return;
    if (pickerWheel) pickerWheel->InitializeWheelPieces();
    CheckSpinDaily();
}

std::string SpinDailyReward::GetLastSpinDate() {
    if (!engine::PlayerPrefs::HasKey(LAST_SPIN_REWARD_DATE)) {
        // A new install: the first free spin comes five minutes after this first check.
        const std::int64_t back = (static_cast<std::int64_t>(minHoursRewardInterval) * 60 - 5) * 60;
        // With an interval of 24 hours, back is (1440 - 5) * 60 = 86100 seconds, which leaves 300
        // of the 86400 to wait.
        SetLastSpinDate(TimeUltility::FormatLocal(TimeUltility::NowLocal() - back));
    }
    return engine::PlayerPrefs::GetString(LAST_SPIN_REWARD_DATE);
}

void SpinDailyReward::SetLastSpinDate(const std::string& text) {
    engine::PlayerPrefs::SetString(LAST_SPIN_REWARD_DATE, text);
}

double SpinDailyReward::GetTimeFromLastSpin(TimeType timeType) {
    const auto last = TimeUltility::ParseLocal(GetLastSpinDate());
    // A date that does not parse reads as no time passed, so the check says no and the countdown
    // runs a full interval.
    if (!last) return 0.0;
    const std::int64_t now = TimeUltility::NowLocal();
    double seconds = static_cast<double>(now - *last);
    if (seconds < 0.0) {
        // The clock went back past the last spin: wait one interval from now, not until the
        // clock catches up with a time that may lie days ahead.
        SetLastSpinDate(TimeUltility::FormatLocal(now));
        seconds = 0.0;
    }
    switch (timeType) {
        case TimeType::Second: return seconds;
        case TimeType::Minute: return seconds / 60.0;
        case TimeType::Hour: return seconds / 3600.0;
    }
    return seconds;
}

bool SpinDailyReward::IsRewardSpinAvailable() {
    // Compared in fractional hours: with an interval of 24, 23.99 is still too early and exactly
    // 24 is enough.
    return GetTimeFromLastSpin(TimeType::Hour) >= static_cast<double>(minHoursRewardInterval);
}

void SpinDailyReward::CheckSpinDaily() {
    if (IsRewardSpinAvailable()) {
        OnSpinAvailable(true);
        return;
    }
    StartCountDownSpin(GetTimeFromLastSpin(TimeType::Second));
    OnSpinAvailable(false);
}

void SpinDailyReward::StartCountDownSpin(double timeFromLastSpin) {
    // Two countdowns at once would both write the same texts.
    if (countdownSpinRoutine) StopCoroutine(countdownSpinRoutine);
    const double remaining = static_cast<double>(minHoursRewardInterval) * 3600.0 - timeFromLastSpin;
    countdownSpinRoutine = StartCoroutine(C_CountDown(remaining));
}

engine::Routine SpinDailyReward::C_CountDown(double remaining) {
    // Counted against a real-time deadline, so the shown time never drifts from the clock
    // however the frames fall: it shows one second less than is left, rounded up, and turns to
    // READY when nothing is left.
    const double deadline = engine::Time::realtimeSinceStartup() + remaining;
    while (true) {
        const double left = deadline - engine::Time::realtimeSinceStartup();
        if (left <= 0.0) {
            // Forget the handle before ending, so that a later start does not stop a routine that
            // is already over.
            countdownSpinRoutine = {};
            OnSpinAvailable(true);
            co_return;
        }
        // With 10.4 seconds left it shows 10 and sleeps 0.4, then at 10.0 it shows 9 and sleeps 1.
        // The sleep is above zero and at most one second, so the loop cannot spin without waiting.
        const double shown = std::ceil(left) - 1.0;
        ShowCountdown(shown);
        co_await engine::WaitForSecondsRealtime{left - shown};
    }
}

void SpinDailyReward::ShowCountdown(double remaining) {
    const TimeData t = TimeUltility::SecondToTimeData(remaining);
    char buf[48];
    if (textCountdownIcon) {
        const int n = FormatTimeData(t, false, buf, sizeof buf);
        textCountdownIcon->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    if (textCountdownSpinBtn) {
        const int n = FormatTimeData(t, true, buf, sizeof buf);
        textCountdownSpinBtn->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
    }
}

void SpinDailyReward::OnSpinAvailable(bool isAvailable) {
    // Nothing is written when the spin is not available: the countdown fills the text.
    if (isAvailable && textCountdownIcon) textCountdownIcon->SetText("READY");
    if (btnSpin) btnSpin->SetActive(isAvailable);
    if (btnSpinWithAds) btnSpinWithAds->SetActive(!isAvailable);
}

void SpinDailyReward::DoSpin() {
    if (!pickerWheel) return;
    // The first callback hides both buttons. OnSpinEnd later brings the ad button back through
    // OnSpinAvailable(false).
    pickerWheel->Spin(
        [this] {
            if (btnSpin) btnSpin->SetActive(false);
            if (btnSpinWithAds) btnSpinWithAds->SetActive(false);
        },
        [this](WheelPiece& piece) { OnSpinEnd(piece); });
}

void SpinDailyReward::OnAdsSpinClick() {
    if (pickerWheel && pickerWheel->IsSpinning()) return;
    // The ad may finish after this component is gone, and then the callback does nothing.
    engine::Ref<SpinDailyReward> self(this);
    MetaAds::ShowRewardedAd(
        [self] {
            if (self) self->OnSuccessWatchAds();
        },
        nullptr, "SpinDaily");
}

void SpinDailyReward::OnSpinEnd(WheelPiece& piece) {
    switch (piece.rewardType) {
        case SpinRewardType::Skin: {
            // Taken before ResetWheelPeiceSkin moves the pieces on, so the shop and the popup both
            // get the skin that was won.
            const std::shared_ptr<SkinItem> skin = piece.CurrentRewardSkin();
            if (ShopController* shop = ShopController::Instance()) shop->SetOwnedSkin(skin);
            if (_skinRewardPopup && skin) _skinRewardPopup->ShowPopup(*skin);
            // Every skin piece moves on to the next skin not owned yet.
            if (pickerWheel) pickerWheel->ResetWheelPeiceSkin();
            break;
        }
        case SpinRewardType::Money: {
            // Copied out of the piece, because the payment runs only after the coins have flown.
            const int amount = piece.Amount;
            auto pay = [amount] {
                // The balance is read at payment time, so money earned or spent during the flight
                // is not overwritten.
                UserData::SetTotalMoney(UserData::TotalMoney() + amount);
                if (OrvaneMain::InitComplete)
                    DWHLog::Log()->ResourceLog(UserData::CurrentLevel(), FlowType::Source, "SpinGold", "spin_gold", "Gold",
                                               amount);
            };
            if (moneyUIEffectCoordinator)
                moneyUIEffectCoordinator(m_moneySpawnRect, kCoinFlyDuration, pay);
            else
                StartCoroutine(Game::Core::ActionHelper::StartAction(pay, kCoinFlyDuration));
            break;
        }
        // Gives nothing here, yet the spin still uses up the interval.
        case SpinRewardType::Like: break;
    }
    SetLastSpinDate(TimeUltility::FormatLocal(TimeUltility::NowLocal()));
    OnSpinAvailable(false);
    StartCountDownSpin(0.0);
}

void SpinDailyReward::OnResetSkin() {
    if (pickerWheel) pickerWheel->ResetWheelPeiceSkin();
}

// For 1 hour, 2 minutes and 3 seconds this writes 1h:2m:3s with withSimbol and 01:02:03 without.
// Returns the number of characters in out.
int SpinDailyReward::FormatTimeData(const TimeData& t, bool withSimbol, char* out, int size) {
    const int n = withSimbol ? std::snprintf(out, static_cast<std::size_t>(size), "%dh:%dm:%ds", t.hour, t.minute, t.second)
                             : std::snprintf(out, static_cast<std::size_t>(size), "%02d:%02d:%02d", t.hour, t.minute, t.second);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure. With a size of 48 the result stays within 0 to 47, leaving out the terminator.
    return std::clamp(n, 0, size - 1);
}

std::string SpinDailyReward::TimeDataToString(const TimeData& timeData, bool withSimbol) {
    char buf[48];
    const int n = FormatTimeData(timeData, withSimbol, buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(n));
}
