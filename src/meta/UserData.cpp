/*
 * Keeps each profile value under its own PlayerPrefs key and supplies a default on reading while
 * the key is absent. Setters that have an event store first and raise it afterwards, so a handler
 * that reads the profile already finds the new value. They don't compare with the old value:
 * storing the same one again raises the event again.
 */
#include "meta/UserData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
// The profile's events are heard by the objects of a run: the next engine starts without them.
HS_CLEAR_AT_STOP([] {
    UserData::OnUserMoneyChange.Clear();
    UserData::OnSoundStatusChange.Clear();
    UserData::OnUsernameChange.Clear();
    UserData::OnUserSkinHideChange.Clear();
    UserData::OnUserSkinSeekChange.Clear();
});
}  // namespace

std::string UserData::UserName() { return PlayerPrefs::GetString(KEY_USERNAME, "Player1"); }
void UserData::SetUserName(const std::string& value) {
    PlayerPrefs::SetString(KEY_USERNAME, value);
    OnUsernameChange.Invoke(value);
}

bool UserData::FirstNameChange() { return GetBool(KEY_FIRST_NAME_CHANGE); }
void UserData::SetFirstNameChange(bool value) { SetBool(KEY_FIRST_NAME_CHANGE, value); }

int UserData::TotalMoney() { return PlayerPrefs::GetInt(KEY_TOTAL_MONEY, 0); }
// Takes the value as it is, negative ones included. The event carries the balance read back from
// the store.
void UserData::SetTotalMoney(int value) {
    PlayerPrefs::SetInt(KEY_TOTAL_MONEY, value);
    OnUserMoneyChange.Invoke(TotalMoney());
}

// The sum is made in 64 bits so that it can be compared with the int range before it is narrowed.
// With 2147483600 coins, adding 100 gives 2147483700, which is stored as 2147483647. There is no
// floor at zero: spending 80 of 50 coins stores -30, so callers must check the balance first.
void UserData::AddMoney(std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const std::int64_t sum = static_cast<std::int64_t>(TotalMoney()) + amount;
    if (sum < lo || sum > hi)
        engine::Log::Warning("UserData: a balance of " + std::to_string(sum) + " coins does not fit; kept at " +
                             std::to_string(std::clamp(sum, lo, hi)));
    SetTotalMoney(static_cast<int>(std::clamp(sum, lo, hi)));
}

int UserData::CurrentLevel() { return PlayerPrefs::GetInt(KEY_CURRENT_LEVEL, 0); }
void UserData::SetCurrentLevel(int value) { PlayerPrefs::SetInt(KEY_CURRENT_LEVEL, value); }
// A fresh profile goes from 0 to 1. At the largest int the same level is stored again, because
// adding 1 would overflow.
int UserData::AdvanceLevel() {
    const int level = CurrentLevel();
    SetCurrentLevel(level == std::numeric_limits<int>::max() ? level : level + 1);
    return CurrentLevel();
}

std::string UserData::CurrentPlayMode() { return PlayerPrefs::GetString(CURRENT_PLAY_MODE, "Hide"); }
void UserData::SetCurrentPlayMode(const std::string& value) {
    PlayerPrefs::SetString(CURRENT_PLAY_MODE, value);
}

// The default is only a name to wear: reading it stores nothing and does not mark the skin as
// owned, so HasOwnSkin stays false for it until SetOwnedSkin is called.
std::string UserData::CurrentHideSkin() {
    return PlayerPrefs::GetString(KEY_CURRENT_HIDE_SKIN, "Hide_Skin0");
}
void UserData::SetCurrentHideSkin(const std::string& value) {
    PlayerPrefs::SetString(KEY_CURRENT_HIDE_SKIN, value);
    OnUserSkinHideChange.Invoke(CurrentHideSkin());
}

std::string UserData::CurrentSeekSkin() {
    return PlayerPrefs::GetString(KEY_CURRENT_SEEK_SKIN, "Seek_Skin0");
}
void UserData::SetCurrentSeekSkin(const std::string& value) {
    PlayerPrefs::SetString(KEY_CURRENT_SEEK_SKIN, value);
    OnUserSkinSeekChange.Invoke(CurrentSeekSkin());
}

// Sound and vibration count as on (1) until the player changes them.
int UserData::SoundStatus() { return PlayerPrefs::GetInt(KEY_SOUND_STATUS, 1); }
void UserData::SetSoundStatus(int value) {
    PlayerPrefs::SetInt(KEY_SOUND_STATUS, value);
    OnSoundStatusChange.Invoke(value);
}

int UserData::VibrationStatus() { return PlayerPrefs::GetInt(KEY_VIBRATION_STATUS, 1); }
void UserData::SetVibrationStatus(int value) { PlayerPrefs::SetInt(KEY_VIBRATION_STATUS, value); }

void UserData::SetOwnedSkin(const std::string& skinID) { PlayerPrefs::SetInt(PREFIX_OWNED_SKIN + skinID, 1); }
bool UserData::HasOwnSkin(const std::string& skinID) {
    return PlayerPrefs::GetInt(PREFIX_OWNED_SKIN + skinID, 0) == 1;
}

int UserData::GetAdsCountSkin(const std::string& skinID) {
    return PlayerPrefs::GetInt(PREFIX_ADS_COUNT_SKIN + skinID, 0);
}
void UserData::SetAdsCountSkin(const std::string& skinID, int value) {
    PlayerPrefs::SetInt(PREFIX_ADS_COUNT_SKIN + skinID, value);
}

// Reading has a side effect: after the first call HasKey is true for this key. A stored integer
// other than 1 reads as false.
bool UserData::GetBool(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    return PlayerPrefs::GetInt(key, 0) == 1;
}
void UserData::SetBool(const std::string& key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// The zero written here overrides the defaults of the getters: run on the absent sound key as Int,
// it makes SoundStatus return 0 instead of 1.
void UserData::CheckKey(const std::string& key, KeyType type) {
    if (PlayerPrefs::HasKey(key)) return;
    switch (type) {
        case KeyType::Int:
        case KeyType::Bool:
            PlayerPrefs::SetInt(key, 0);
            break;
        case KeyType::Float:
            PlayerPrefs::SetFloat(key, 0.0f);
            break;
        // Nothing is written for strings, so the key stays absent and a getter's own default, such
        // as "Player1", still applies.
        case KeyType::String:
            break;
    }
}
