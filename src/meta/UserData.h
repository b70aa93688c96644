#pragma once
// The player's profile over the preference store. Nothing is cached: every read goes to the
// store and every write goes to it at once. A few changes are broadcast so that open screens
// can refresh themselves; handlers are detached by whoever attached them.

#include <cstdint>
#include <string>

#include "engine/core/Delegate.h"

class UserData {
public:
    static constexpr const char* KEY_USERNAME = "Username";
    static constexpr const char* KEY_FIRST_NAME_CHANGE = "FirstNameChange";
    static constexpr const char* KEY_TOTAL_MONEY = "Total_money";
    static constexpr const char* KEY_SOUND_STATUS = "Sound_status";
    static constexpr const char* KEY_VIBRATION_STATUS = "Vibration_status";
    static constexpr const char* KEY_CURRENT_LEVEL = "Current_level";
    static constexpr const char* KEY_CURRENT_HIDE_SKIN = "Current_hide_skin";
    static constexpr const char* KEY_CURRENT_SEEK_SKIN = "Current_seek_skin";
    static constexpr const char* CURRENT_PLAY_MODE = "Current_play_mode";
    static constexpr const char* PREFIX_OWNED_SKIN = "OwnedSkin_";
    static constexpr const char* PREFIX_ADS_COUNT_SKIN = "AdsCount_";

    enum class KeyType { Int, Bool, Float, String };

    UserData() = delete;

    static inline engine::Event<int> OnUserMoneyChange;
    static inline engine::Event<int> OnSoundStatusChange;
    static inline engine::Event<const std::string&> OnUsernameChange;
    static inline engine::Event<const std::string&> OnUserSkinHideChange;
    static inline engine::Event<const std::string&> OnUserSkinSeekChange;

    static std::string UserName();
    static void SetUserName(const std::string& value);
    static bool FirstNameChange();
    static void SetFirstNameChange(bool value);
    static int TotalMoney();
    static void SetTotalMoney(int value);
    // Adds (or with a negative amount spends) coins; a balance that would leave the 32-bit
    // range stays at its end, with a warning, instead of wrapping. Raises OnUserMoneyChange.
    static void AddMoney(std::int64_t amount);
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    // One more finished game: CurrentLevel + 1, kept at the 32-bit end instead of wrapping.
    // Returns the stored level.
    static int AdvanceLevel();
    static std::string CurrentPlayMode();
    static void SetCurrentPlayMode(const std::string& value);
    static std::string CurrentHideSkin();
    static void SetCurrentHideSkin(const std::string& value);
    static std::string CurrentSeekSkin();
    static void SetCurrentSeekSkin(const std::string& value);
    static int SoundStatus();
    static void SetSoundStatus(int value);
    static int VibrationStatus();
    static void SetVibrationStatus(int value);

    static void SetOwnedSkin(const std::string& skinID);
    static bool HasOwnSkin(const std::string& skinID);
    static int GetAdsCountSkin(const std::string& skinID);
    static void SetAdsCountSkin(const std::string& skinID, int value);

    // An absent key is first written as 0; then whether the stored integer is 1.
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    // Writes 0 (integer, bool) or 0.0 (float) under an absent key; anything else is left alone.
    static void CheckKey(const std::string& key, KeyType type);
};
