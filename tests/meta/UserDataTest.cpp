/*
 * Checks the player's stored settings and progress through UserData, with PlayerPrefs as the store
 * underneath. Values are written through one side and read through the other, which pins down the
 * key names, the defaults and the moment a key first appears. The change events and the store are
 * shared by the whole process, so the fixture wipes the store around each test and a test that
 * subscribes a handler removes it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "meta/UserData.h"

using engine::PlayerPrefs;

// The engine member is built before SetUp and destroyed after TearDown, so both wipes run while it
// exists.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    engine::Engine eng{engine::EngineOptions{}};
};

TEST_F(UserDataTest, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(UserData::UserName(), "Player1");
    EXPECT_EQ(UserData::TotalMoney(), 0);
    EXPECT_EQ(UserData::CurrentLevel(), 0);
    EXPECT_EQ(UserData::CurrentPlayMode(), "Hide");
    EXPECT_EQ(UserData::CurrentHideSkin(), "Hide_Skin0");
    EXPECT_EQ(UserData::CurrentSeekSkin(), "Seek_Skin0");
    EXPECT_EQ(UserData::SoundStatus(), 1);
    EXPECT_EQ(UserData::VibrationStatus(), 1);
    // The default skin is the current one without being owned: the two are stored separately.
    EXPECT_FALSE(UserData::HasOwnSkin("Hide_Skin0"));
    EXPECT_EQ(UserData::GetAdsCountSkin("Seek_Skin1"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Username")) << "reading writes nothing";

    // This has to come before the call below, because reading FirstNameChange creates its key,
    // unlike the reads above.
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstNameChange"));
    EXPECT_FALSE(UserData::FirstNameChange());
    ASSERT_TRUE(PlayerPrefs::HasKey("FirstNameChange")) << "the first read leaves the key at 0";
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("FirstNameChange", -1), 0);
}

TEST_F(UserDataTest, WritesGoToTheStoreUnderTheirKeys) {
    UserData::SetCurrentLevel(7);
    UserData::SetCurrentPlayMode("Seek");
    // Per-skin values use a prefix plus the skin ID, here "OwnedSkin_" and "Hide_Skin2", so
    // changing an ID loses what was stored under it.
    UserData::SetOwnedSkin("Hide_Skin2");
    UserData::SetAdsCountSkin("Hide_Skin2", 2);
    UserData::SetFirstNameChange(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Current_level"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Current_play_mode"), "Seek");
    EXPECT_EQ(PlayerPrefs::GetInt("OwnedSkin_Hide_Skin2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AdsCount_Hide_Skin2"), 2);
    EXPECT_TRUE(UserData::FirstNameChange());

    // Written straight to the store, since SetOwnedSkin takes no number.
    PlayerPrefs::SetInt("OwnedSkin_Seek_Skin2", 2);
    EXPECT_FALSE(UserData::HasOwnSkin("Seek_Skin2")) << "only exactly 1 counts as owned";

    // CheckKey creates a missing Float key but not a missing String key, and it leaves an existing
    // value alone: the level stays 7.
    UserData::CheckKey("Spin_f", UserData::KeyType::Float);
    UserData::CheckKey("Spin_s", UserData::KeyType::String);
    UserData::CheckKey("Current_level", UserData::KeyType::Int);
    EXPECT_TRUE(PlayerPrefs::HasKey("Spin_f"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Spin_s"));
    EXPECT_EQ(UserData::CurrentLevel(), 7);
}

TEST_F(UserDataTest, ChangeEventsCarryTheStoredValues) {
    std::vector<std::string> seen;
    // The delegates are kept in named variables so that the same ones can be passed to -= below.
    engine::Delegate<void(int)> money = [&](int v) { seen.push_back("money " + std::to_string(v)); };
    engine::Delegate<void(int)> sound = [&](int v) { seen.push_back("sound " + std::to_string(v)); };
    engine::Delegate<void(const std::string&)> name = [&](const std::string& v) {
        seen.push_back("name " + v);
    };
    engine::Delegate<void(const std::string&)> hide = [&](const std::string& v) {
        seen.push_back("hide " + v);
    };
    engine::Delegate<void(const std::string&)> seek = [&](const std::string& v) {
        seen.push_back("seek " + v);
    };
    UserData::OnUserMoneyChange += money;
    UserData::OnSoundStatusChange += sound;
    UserData::OnUsernameChange += name;
    UserData::OnUserSkinHideChange += hide;
    UserData::OnUserSkinSeekChange += seek;

    UserData::SetTotalMoney(120);
    UserData::SetSoundStatus(0);
    UserData::SetUserName("Ana");
    UserData::SetCurrentHideSkin("Hide_Skin0");  // already current: still raised
    UserData::SetCurrentSeekSkin("Seek_Skin2");
    // These three writes must add nothing to the list, as none of the five subscribed events
    // belongs to them.
    UserData::SetCurrentLevel(3);
    UserData::SetVibrationStatus(0);
    UserData::SetOwnedSkin("Hide_Skin1");

    // The handlers capture the local list by reference, so they have to be gone before it is
    // destroyed.
    UserData::OnUserMoneyChange -= money;
    UserData::OnSoundStatusChange -= sound;
    UserData::OnUsernameChange -= name;
    UserData::OnUserSkinHideChange -= hide;
    UserData::OnUserSkinSeekChange -= seek;
    EXPECT_EQ(seen, (std::vector<std::string>{"money 120", "sound 0", "name Ana", "hide Hide_Skin0",
                                              "seek Seek_Skin2"}));
    EXPECT_EQ(UserData::TotalMoney(), 120);
    EXPECT_EQ(UserData::SoundStatus(), 0);
}

TEST_F(UserDataTest, AddingCoinsStaysInsideThe32BitRange) {
    std::vector<int> seen;
    auto handler = engine::Delegate<void(int)>([&](int v) { seen.push_back(v); });
    UserData::OnUserMoneyChange += handler;
    // The sum is clamped, not wrapped: 2147483600 + 100 would be 2147483700 and becomes
    // 2147483647. A balance may go below zero (10 - 15 = -5). The last row adds an amount that
    // does not fit an int by itself, which is why add has 64 bits. The lowest int is written as
    // -2147483647 - 1 because 2147483648 is not an int literal.
    struct Case {
        int start;
        std::int64_t add;
        int expect;
    } cases[] = {{10, 5, 15}, {10, -15, -5}, {2147483600, 100, 2147483647}, {2147483647, 1, 2147483647},
                 {-2147483600, -100, -2147483647 - 1}, {5, 4000000000LL, 2147483647}};
    for (const auto& c : cases) {
        UserData::SetTotalMoney(c.start);
        UserData::AddMoney(c.add);
        EXPECT_EQ(UserData::TotalMoney(), c.expect) << c.start << " + " << c.add;
        // SetTotalMoney raises the event as well, so only the last entry is compared. The event
        // has to carry the clamped total, not the raw sum.
        EXPECT_EQ(seen.back(), c.expect);
    }
    UserData::OnUserMoneyChange -= handler;
}

TEST_F(UserDataTest, TheLevelCounterStaysAtThe32BitEnd) {
    // AdvanceLevel returns the level it has just stored. At 2147483647 it returns the same number
    // again instead of overflowing to a negative level.
    struct Case {
        int start, expect;
    } cases[] = {{0, 1}, {41, 42}, {2147483646, 2147483647}, {2147483647, 2147483647}};
    for (const auto& c : cases) {
        UserData::SetCurrentLevel(c.start);
        EXPECT_EQ(UserData::AdvanceLevel(), c.expect) << c.start;
        EXPECT_EQ(UserData::CurrentLevel(), c.expect) << c.start;
    }
}
