#pragma once
// The developer switches: five on/off switches and the test device's identifier, each stored
// in the preference store (and written to disk) the moment it changes. The ad controller, the
// app-open ad set-up and the log console read them.

#include <string>

#include "cheat/CheatPanelElement.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class InputField;
class Toggle;
}  // namespace engine

class ConfigPanel : public CheatPanelElement {
public:
    static constexpr const char* Key_NoInter = "BL_NoInterAds";
    static constexpr const char* Key_QuickReward = "BL_QuickRewardAds";
    static constexpr const char* Key_IsTestAds = "BL_IsTestAds";
    static constexpr const char* Key_IsDebug = "BL_IsDebug";
    static constexpr const char* Key_LogcatEnable = "BL_LogcatEnable";
    static constexpr const char* Key_TestDeviceID = "BL_TestDeviceID";

    engine::Ref<engine::Toggle> _interToggle;
    engine::Ref<engine::Toggle> _rewardToggle;
    engine::Ref<engine::Toggle> _testAdsToggle;
    engine::Ref<engine::Toggle> _debugToggle;
    engine::Ref<engine::Toggle> _logcatToggle;
    engine::Ref<engine::InputField> _testDeviceIDInput;
    engine::Ref<engine::Button> _btnSaveIDInput;

    void OnInitialize() override;
    void OnDestroy() override;

    static bool IsOn(const char* key);

private:
    void OnInterChanged(bool on) { Store(Key_NoInter, on); }
    void OnRewardChanged(bool on) { Store(Key_QuickReward, on); }
    void OnTestAdsChanged(bool on) { Store(Key_IsTestAds, on); }
    void OnDebugChanged(bool on);
    void OnLogcatChanged(bool on);
    void OnSaveID();
    static void Store(const char* key, bool on);
    bool _subscribed = false;
};
