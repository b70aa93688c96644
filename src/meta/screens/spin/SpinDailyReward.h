#pragma once
// The daily prize wheel's timing and payouts: one free spin every eight hours (the first one
// five minutes after the first check of an install), spins for a rewarded ad in between (which
// also restart the wait), and the countdown on the home icon and the spin button. The wait is
// measured on the device's local clock.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "gameplay/core/framework/Singleton.h"
#include "meta/TimeData.h"

namespace engine {
struct ScreenSite;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class MoneyUIEffectCoordinator;
class PickerWheel;
class SkinRewardPopup;
class WheelPiece;

class SpinDailyReward : public Singleton<SpinDailyReward> {
public:
    enum class TimeType { Second = 0, Minute = 1, Hour = 2 };
    static constexpr const char* LAST_SPIN_REWARD_DATE = "LAST_SPIN_REWARD_DATE";
    static constexpr float kCoinFlyDuration = 0.75f;
    static constexpr float kCoinRewardSeconds = 1.8f;

    int minHoursRewardInterval = 8;
    PickerWheel* pickerWheel = nullptr;
    engine::Text* textCountdownIcon = nullptr;
    engine::Text* textCountdownSpinBtn = nullptr;
    engine::GameObject* btnSpin = nullptr;
    engine::GameObject* btnSpinWithAds = nullptr;
    // The coin fly effect from `m_moneySpawnRect` into the home balance; without one the coins
    // are paid when a flight would have landed.
    MoneyUIEffectCoordinator* moneyUIEffectCoordinator = nullptr;
    engine::RectTransform* m_moneySpawnRect = nullptr;
    // The coin prize's card over the wheel ("+250"), shown while the coins fly.
    engine::GameObject* _coinRewardPopup = nullptr;
    engine::Text* _coinRewardText = nullptr;
    SkinRewardPopup* _skinRewardPopup = nullptr;
    engine::RoutineHandle countdownSpinRoutine;

    // The spin button on the home screen, the wheel popup and the skin reward popup.
    static void Build(const engine::ScreenSite& site);

    void Start() override;

    void CheckSpinDaily();
    bool IsRewardSpinAvailable();
    // Time since the stored spin; 0 when the stored text cannot be read. A stored time ahead
    // of the clock (the clock was set back) starts the wait afresh from now.
    double GetTimeFromLastSpin(TimeType timeType);
    std::string GetLastSpinDate();
    void SetLastSpinDate(const std::string& text);
    void StartCountDownSpin(double timeFromLastSpin);
    void OnSpinAvailable(bool isAvailable);
    void DoSpin();
    void OnAdsSpinClick();
    void OnSuccessWatchAds() { DoSpin(); }
    void OnSpinEnd(WheelPiece& wheelPiece);
    void OnResetSkin();

    static std::string TimeDataToString(const TimeData& timeData, bool withSimbol);
    // The same into a buffer (no allocation): returns the length written.
    static int FormatTimeData(const TimeData& timeData, bool withSimbol, char* out, int size);

private:
    engine::Routine C_CountDown(double remaining);
    void ShowCoinReward(int amount);
    engine::RoutineHandle _coinRewardClose;
    void ShowCountdown(double remaining);
};
