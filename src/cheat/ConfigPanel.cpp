/*
 * Ties the switches and the device field to the preference store. Initialising loads the stored
 * values into the controls without raising change events, passes the two console settings on, and
 * then subscribes the handlers once. From there a switch's handler stores its own key, and the two
 * console ones also tell a running console. Destroying the panel removes the same subscriptions.
 */
#include "cheat/ConfigPanel.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "platform/logconsole/LogConsole.h"

namespace {

using BoolHandler = engine::Delegate<void(bool)>;

}  // namespace

// A missing key reads as 0, so a switch that was never touched is off; a stored value other than 1
// also counts as off.
bool ConfigPanel::IsOn(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }

void ConfigPanel::Store(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void ConfigPanel::OnInitialize() {
    const std::pair<engine::Toggle*, const char*> toggles[] = {
        {_interToggle.get(), Key_NoInter},   {_rewardToggle.get(), Key_QuickReward},
        {_testAdsToggle.get(), Key_IsTestAds}, {_debugToggle.get(), Key_IsDebug},
        {_logcatToggle.get(), Key_LogcatEnable},
    };
    // On a repeated call the handlers are already attached, and a notification would write the
    // loaded value straight back.
    for (auto [toggle, key] : toggles)
        if (toggle) toggle->SetIsOnWithoutNotify(IsOn(key));
    if (_testDeviceIDInput) _testDeviceIDInput->SetTextWithoutNotify(engine::PlayerPrefs::GetString(Key_TestDeviceID, ""));

    if (platform::LogConsole* console = platform::LogConsole::Instance()) {
        // Without a debug switch the popup is turned off; the log capture follows the stored value
        // and needs no switch.
        console->SetPopupEnabled(_debugToggle && _debugToggle->isOn());
        console->SetSystemLogCapture(IsOn(Key_LogcatEnable));
    }

    // A second call still refreshes the controls above but stops here, since subscribing again
    // would run the handlers twice per change.
    if (_subscribed) return;
    if (_interToggle) _interToggle->onValueChanged += BoolHandler(this, &ConfigPanel::OnInterChanged);
    if (_rewardToggle) _rewardToggle->onValueChanged += BoolHandler(this, &ConfigPanel::OnRewardChanged);
    if (_testAdsToggle) _testAdsToggle->onValueChanged += BoolHandler(this, &ConfigPanel::OnTestAdsChanged);
    if (_debugToggle) _debugToggle->onValueChanged += BoolHandler(this, &ConfigPanel::OnDebugChanged);
    if (_logcatToggle) _logcatToggle->onValueChanged += BoolHandler(this, &ConfigPanel::OnLogcatChanged);
    if (_btnSaveIDInput) _btnSaveIDInput->onClick += engine::Delegate<void()>(this, &ConfigPanel::OnSaveID);
    _subscribed = true;
}

void ConfigPanel::OnDestroy() {
    if (!_subscribed) return;
    // Removal matches by object and method, so these newly built delegates must name the same
    // pairs as the ones added in OnInitialize.
    if (_interToggle) _interToggle->onValueChanged -= BoolHandler(this, &ConfigPanel::OnInterChanged);
    if (_rewardToggle) _rewardToggle->onValueChanged -= BoolHandler(this, &ConfigPanel::OnRewardChanged);
    if (_testAdsToggle) _testAdsToggle->onValueChanged -= BoolHandler(this, &ConfigPanel::OnTestAdsChanged);
    if (_debugToggle) _debugToggle->onValueChanged -= BoolHandler(this, &ConfigPanel::OnDebugChanged);
    if (_logcatToggle) _logcatToggle->onValueChanged -= BoolHandler(this, &ConfigPanel::OnLogcatChanged);
    if (_btnSaveIDInput) _btnSaveIDInput->onClick -= engine::Delegate<void()>(this, &ConfigPanel::OnSaveID);
    _subscribed = false;
}

void ConfigPanel::OnDebugChanged(bool on) {
    Store(Key_IsDebug, on);
    if (platform::LogConsole* console = platform::LogConsole::Instance()) console->SetPopupEnabled(on);
}

void ConfigPanel::OnLogcatChanged(bool on) {
    Store(Key_LogcatEnable, on);
    // The console reads the switch while it is enabled; it takes effect at once.
    if (platform::LogConsole* console = platform::LogConsole::Instance()) console->SetSystemLogCapture(on);
}

void ConfigPanel::OnSaveID() {
    if (!_testDeviceIDInput) return;
    engine::PlayerPrefs::SetString(Key_TestDeviceID, _testDeviceIDInput->text());
    engine::PlayerPrefs::Save();
    engine::Log::Info("Developer menu: test device ID saved");
}
