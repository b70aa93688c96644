// The prize wheel: weighted winners over a seeded generator, where the disc stops, the free
// spin's eight-hour rule on the local clock (clock set back included), the countdown, and the
// payouts (coins, skins, coins once every skin is owned).

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/MoneyUIEffectCoordinator.h"
#include "meta/UserData.h"
#include "meta/screens/ShopFixture.h"
#include "support/LogCapture.h"

namespace {

using Reward = SpinRewardType;

// Brings an angle into the range from 0 up to 360 so that angles can be compared. fmod keeps the
// sign of its input, hence the extra turn for negative ones: -45 gives 315, and 405 gives 45.
float Normalised(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

TEST_F(ShopTest, WinnersFollowTheWeights) {
    // The chances are weights, not percentages: they add up to 400, so the shares are 100/400,
    // 100/400 and 200/400.
    BuildWheel({Piece(Reward::Money, 10, 100), Piece(Reward::Money, 20, 100), Piece(Reward::Money, 30, 200)});
    eng.Step();
    int wins[3] = {0, 0, 0};
    const int spins = 20000;
    for (int i = 0; i < spins; ++i) ++wins[wheel->ChooseWinnerIndex()];
    // Over 20000 draws the standard deviation of a share is at most about 0.0035, so 0.015 leaves
    // more than four of them as room while still telling 0.25 from 0.50.
    EXPECT_NEAR(wins[0] / double(spins), 0.25, 0.015);
    EXPECT_NEAR(wins[1] / double(spins), 0.25, 0.015);
    EXPECT_NEAR(wins[2] / double(spins), 0.50, 0.015);
}

TEST_F(ShopTest, APieceOfChanceZeroNeverWins) {
    // The zero pieces stand at both ends, so a draw at either edge of the range would show if it
    // could pick one of them.
    BuildWheel({Piece(Reward::Money, 10, 0), Piece(Reward::Money, 20, 100), Piece(Reward::Like, 0, 0)});
    eng.Step();
    EXPECT_EQ(wheel->nonZeroChancesIndices, std::vector<int>{1});
    for (int i = 0; i < 500; ++i) ASSERT_EQ(wheel->ChooseWinnerIndex(), 1);
}

TEST_F(ShopTest, AllChancesZeroIsReportedAndLandsOnTheFirstPiece) {
    // Captures from before the build, so that an error logged while the wheel is made or started
    // is not missed.
    testsupport::LogCapture log;
    BuildWheel({Piece(Reward::Money, 10, 0), Piece(Reward::Money, 20, 0)});
    eng.Step();
    EXPECT_EQ(log.Of(engine::LogLevel::Error), std::vector<std::string>{"You can't set all pieces chance to zero"});
    EXPECT_EQ(wheel->ChooseWinnerIndex(), 0);
}

TEST_F(ShopTest, PiecesRunClockwiseAndTheDiscStopsWellInsideTheWinner) {
    std::vector<WheelPiece> pieces;
    for (int i = 0; i < 8; ++i) pieces.push_back(Piece(Reward::Money, 100 * (i + 1)));
    BuildWheel(std::move(pieces));
    eng.Step();
    // Eight pieces give 360 / 8 = 45 degrees each. Half a piece is 22.5, and a quarter of that,
    // 5.625, is kept free towards the edge, which leaves 16.875.
    EXPECT_EQ(wheel->pieceAngle, 45);
    EXPECT_FLOAT_EQ(wheel->halfPieceAngleWithPaddings, 16.875f);
    // Angles are negated because a positive z rotation turns counter-clockwise while the pieces
    // run clockwise. Piece k is centred at 45k and its separator half a piece further on: for k =
    // 2, the piece is at 90 and the line at 112.5.
    for (int k = 0; k < 8; ++k) {
        const float line = wheel->linesParent->transform()->GetChild(k)->localEulerAngles().z;
        EXPECT_NEAR(Normalised(-line), 22.5f + 45.0f * k, 0.01f) << "separator " << k;
        const float piece = wheel->wheelPieces[k].mainRect->transform()->localEulerAngles().z;
        EXPECT_NEAR(Normalised(-piece), Normalised(45.0f * k), 0.01f) << "piece " << k << " clockwise from the top";
    }
    // Normal look, then its amount text, reached by child index as the fixture's prefab lays them
    // out. Piece 3 pays 100 * (3 + 1) = 400.
    EXPECT_EQ(wheel->wheelPieces[3].mainRect->transform()->GetChild(0)->GetChild(0)->gameObject()
                  ->GetComponent<engine::Text>()->text(), "400");
    for (int i = 0; i < 8; ++i)
        for (int n = 0; n < 50; ++n) {
            const float disc = Normalised(-wheel->StopAngleFor(i));
            float off = disc - 45.0f * i;
            // Takes the short way round: for piece 0 a stop at 350 degrees is 10 before its
            // centre, not 350 past it.
            if (off > 180.0f) off -= 360.0f;
            // The bound is the padded half angle of 16.875, plus a little for float rounding.
            // Keeping off the separators means the piece under the pointer can't be in doubt.
            ASSERT_LE(std::fabs(off), 22.5f - 5.625f + 1e-3f) << "piece " << i;
            ASSERT_EQ(wheel->PieceUnderPointer(disc), i);
        }
    // 360 / 7 is about 51.43, and the wheel keeps the whole part, 51. This build replaces the
    // fixture's wheel pointer.
    std::vector<WheelPiece> seven(7, Piece(Reward::Like, 0));
    BuildWheel(std::move(seven));
    eng.Step();
    EXPECT_EQ(wheel->pieceAngle, 51) << "whole degrees";
}

TEST_F(ShopTest, ASpinTurnsOnRealTimeTicksOncePerPieceAndReportsTheWinner) {
    std::vector<WheelPiece> pieces;
    for (int i = 0; i < 8; ++i) pieces.push_back(Piece(Reward::Money, i));
    BuildWheel(std::move(pieces));
    eng.Step();
    // With game time stopped, the spin can finish only if it runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    int starts = 0;
    WheelPiece* won = nullptr;
    wheel->Spin([&] { ++starts; }, [&](WheelPiece& p) { won = &p; });
    // This call must be dropped entirely: its start callback would raise the count to 2, and its
    // end callback fails the test.
    wheel->Spin([&] { ++starts; }, [&](WheelPiece&) { FAIL() << "a second spin while one runs"; });
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(wheel->IsSpinning());
    // The checks at 7.9 and 8.1 seconds close in on a spin of about eight seconds.
    Seconds(7.9);
    EXPECT_EQ(won, nullptr);
    Seconds(0.2);
    // Restored before the assertion, which leaves the test at once on failure and would skip a
    // later reset.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_NE(won, nullptr);
    EXPECT_FALSE(wheel->IsSpinning());
    const float disc = wheel->wheelCircle->transform()->localEulerAngles().z;
    EXPECT_EQ(wheel->PieceUnderPointer(disc), won->Index);
    // 16 turns less the way back to the winner: one tick per 45 degrees turned.
    const float turned = 5760.0f - 45.0f * static_cast<float>(won->Index);
    // The disc may stop up to 16.875 degrees off the centre, hence the 17, with one more tick
    // allowed each way. For winner 3, turned is 5760 - 135 = 5625, so between 123 and 126 ticks
    // pass.
    EXPECT_GE(wheel->ticksPlayed(), static_cast<int>((turned - 17.0f) / 45.0f) - 1);
    EXPECT_LE(wheel->ticksPlayed(), static_cast<int>((turned + 17.0f) / 45.0f) + 1);
}

// Adds short ways to write and read local times to the shop fixture. The tests move the clock by
// assigning now, so hours pass without any waiting.
class SpinDailyTest : public ShopTest {
protected:
    std::int64_t At(int day, int hour, int minute = 0, int second = 0) const {
        return TimeUltility::MakeLocal(2026, 12, day, hour, minute, second);
    }
    // Reads the saved text itself, not the spin's view of it, so the tests also pin the stored
    // format.
    std::string Stored() const { return engine::PlayerPrefs::GetString(SpinDailyReward::LAST_SPIN_REWARD_DATE); }
};

TEST_F(SpinDailyTest, TheFirstFreeSpinComesFiveMinutesAfterTheFirstCheck) {
    now = At(23, 10);
    BuildSpin({Piece(Reward::Like, 0), Piece(Reward::Money, 50)});
    // With nothing stored, the first check writes a made-up last spin: 10:00 less eight hours plus
    // five minutes is 02:05, so the ordinary eight-hour rule comes due at 10:05.
    EXPECT_EQ(Stored(), "2026-12-23 02:05:00");
    EXPECT_FALSE(Active(spin->btnSpin));
    EXPECT_TRUE(Active(spin->btnSpinWithAds));
    // The build has already run a frame, and the part of a second left over is dropped, so just
    // under five minutes reads as 4:59.
    EXPECT_EQ(spin->textCountdownIcon->text(), "00:04:59");
    EXPECT_EQ(spin->textCountdownSpinBtn->text(), "0h:4m:59s");
    Seconds(1.0);
    EXPECT_EQ(spin->textCountdownIcon->text(), "00:04:58") << "one second per second of real time";
    // Together with the second above this makes 300 seconds, the whole five minutes.
    Seconds(299.0);
    EXPECT_EQ(spin->textCountdownIcon->text(), "READY");
    EXPECT_TRUE(Active(spin->btnSpin));
    EXPECT_FALSE(Active(spin->btnSpinWithAds));
}

TEST_F(SpinDailyTest, EachSpinRestartsTheEightHourWait) {
    now = At(23, 9);
    // Stored before the build, because the first frame already decides which button to show.
    engine::PlayerPrefs::SetString(SpinDailyReward::LAST_SPIN_REWARD_DATE, "2026-12-22 09:00:00");
    BuildSpin({Piece(Reward::Like, 0), Piece(Reward::Like, 0)});
    ASSERT_TRUE(Active(spin->btnSpin)) << "a day since the last spin";

    now = At(23, 10);  // a free spin ends at 10:00
    // Called directly, so the end of a spin is tested without turning the wheel.
    spin->OnSpinEnd(wheel->wheelPieces[0]);
    EXPECT_EQ(Stored(), "2026-12-23 10:00:00");
    EXPECT_TRUE(Active(spin->btnSpinWithAds));
    eng.Step();
    EXPECT_EQ(spin->textCountdownIcon->text(), "07:59:59");
    EXPECT_EQ(spin->textCountdownSpinBtn->text(), "7h:59m:59s");
    // 10:00 plus eight hours is 18:00. The limit is inclusive: one second before it the spin is
    // refused, on the second it is granted.
    now = At(23, 17, 59, 59);
    EXPECT_FALSE(spin->IsRewardSpinAvailable());
    now = At(23, 18);
    EXPECT_TRUE(spin->IsRewardSpinAvailable());

    now = At(23, 12);  // an ad spin at 12:00 moves the next free one to 20:00
    // The clock goes from 18:00 back to 12:00 here, but that is still later than the stored 10:00,
    // so it doesn't count as a clock set back.
    spin->OnSpinEnd(wheel->wheelPieces[0]);
    now = At(23, 19, 59, 59);
    EXPECT_FALSE(spin->IsRewardSpinAvailable());
    now = At(23, 20);
    EXPECT_TRUE(spin->IsRewardSpinAvailable());
}

TEST_F(SpinDailyTest, AClockSetBackRestartsTheWaitFromNow) {
    now = At(23, 12);
    // This last spin lies 54 hours ahead of now. Left as it is, it would hold back the free spin
    // for 62 hours.
    engine::PlayerPrefs::SetString(SpinDailyReward::LAST_SPIN_REWARD_DATE, "2026-12-25 18:00:00");
    BuildSpin({Piece(Reward::Like, 0), Piece(Reward::Like, 0)});
    EXPECT_FALSE(Active(spin->btnSpin));
    // A negative difference is reported as zero, and the stored time is moved to now, so the wait
    // runs from 12:00 and ends at 20:00.
    EXPECT_DOUBLE_EQ(spin->GetTimeFromLastSpin(SpinDailyReward::TimeType::Second), 0.0);
    EXPECT_EQ(Stored(), "2026-12-23 12:00:00");
    eng.Step();
    EXPECT_EQ(spin->textCountdownIcon->text(), "07:59:59") << "never longer than one interval";
    now = At(23, 20);
    EXPECT_TRUE(spin->IsRewardSpinAvailable());
}

TEST_F(SpinDailyTest, AnUnreadableStoredTimeWaitsAFullInterval) {
    // Text that can't be parsed is treated unlike an empty entry: it brings the full eight hours,
    // not the five minutes of a first check.
    engine::PlayerPrefs::SetString(SpinDailyReward::LAST_SPIN_REWARD_DATE, "yesterday-ish");
    BuildSpin({Piece(Reward::Like, 0), Piece(Reward::Like, 0)});
    EXPECT_FALSE(Active(spin->btnSpin));
    eng.Step();
    EXPECT_EQ(spin->textCountdownIcon->text(), "07:59:59");
}

// The prize shows at once; the coins are paid as they land, 0.95 s after the spin, with their
// log and, in the same frame, the spin's time: a game killed while the coins fly has neither, and
// the spin is still there to take.
TEST_F(SpinDailyTest, CoinsArePaidWhenTheCoinsHaveFlownWithTheirPopupLogAndTheSpinsTime) {
    now = At(23, 9);
    engine::PlayerPrefs::SetString(SpinDailyReward::LAST_SPIN_REWARD_DATE, "2026-12-22 09:00:00");
    BuildSpin({Piece(Reward::Money, 250), Piece(Reward::Like, 0)});
    engine::RectTransform* balance = engine::CreateUIObject("Balance", canvas);
    spin->moneyUIEffectCoordinator = MoneyUIEffectCoordinator::Build(canvas, balance);
    spin->m_moneySpawnRect = engine::CreateUIObject("Wheel", canvas);
    engine::RectTransform* popup = engine::CreateUIObject("CoinReward", canvas);
    spin->_coinRewardPopup = popup->gameObject();
    spin->_coinRewardText = engine::CreateUIObject("Amount", popup)->gameObject()->AddComponent<engine::Text>();
    popup->gameObject()->SetActive(false);
    eng.Step();
    // The balance and level are set before the kit starts, so the one log expected below is the
    // payout's.
    UserData::SetTotalMoney(100);
    UserData::SetCurrentLevel(4);
    StartKitForResourceLogs();

    now = At(23, 10);
    spin->OnSpinEnd(wheel->wheelPieces[0]);
    EXPECT_FALSE(Active(spin->btnSpin)) << "the spin is used up on the screen at once";
    EXPECT_EQ(Stored(), "2026-12-22 09:00:00") << "the spin's time is stored with its coins";
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the prize is shown at once";
    EXPECT_EQ(spin->_coinRewardText->text(), "+250");
    Seconds(0.5);
    // The flying coins are children of an object with this name on the canvas, so its child count
    // tells how many are in the air.
    engine::Transform* flight = canvas->transform()->Find("CoinFlight");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->childCount(), 10u) << "the coins are flying";
    // Now 0.9 seconds after the spin, just short of the landing at 0.95: neither the balance nor
    // the resource sums may have moved. The next step goes to 1.0 and past it.
    Seconds(0.4);
    EXPECT_EQ(UserData::TotalMoney(), 100);
    EXPECT_EQ(ResourceCounter::Instance()->PendingKeys(), 0u);
    Seconds(0.1);
    EXPECT_EQ(UserData::TotalMoney(), 350) << "paid as they land, 0.95 s after the spin";
    EXPECT_EQ(Stored(), "2026-12-23 10:00:00") << "the time of the spin, not of the landing";
    EXPECT_EQ(flight->childCount(), 0u);
    const auto logs = FlushedResourceLogs();
    ASSERT_EQ(logs.size(), 1u);
    const auto& log = logs[0];
    EXPECT_EQ(log["flowType"], "Source");
    EXPECT_EQ(log["itemType"], "SpinGold");
    EXPECT_EQ(log["itemId"], "spin_gold");
    EXPECT_EQ(log["currency"], "Gold");
    EXPECT_EQ(log["amount"], 250);
    EXPECT_EQ(log["level"], 4);
    // Runs well past the landing, so a second payout would show in the balance.
    Seconds(2.0);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "the popup closes itself";
    EXPECT_EQ(UserData::TotalMoney(), 350) << "paid once";
    StopKitForResourceLogs();
}

TEST_F(SpinDailyTest, CoinsNearThe32BitLimitStayAtIt) {
    BuildSpin({Piece(Reward::Money, 250), Piece(Reward::Like, 0)});
    // Only 47 coins fit below 2147483647, so a prize of 250 must stop at the limit; plain 32-bit
    // addition would go past it.
    UserData::SetTotalMoney(2147483600);
    spin->OnSpinEnd(wheel->wheelPieces[0]);
    Seconds(1.0);
    EXPECT_EQ(UserData::TotalMoney(), 2147483647);
}

TEST_F(SpinDailyTest, ASkinPieceOffersTheNextSkinAndBecomesCoinsWhenAllAreOwned) {
    // The shop comes first because the wheel asks it which skin to offer when the wheel starts.
    BuildShop();
    BuildSpin({Piece(Reward::Skin, 0), Piece(Reward::Money, 50)});
    // A reference into the wheel's own list, so the changes the wheel makes to this piece are seen
    // through it.
    WheelPiece& skin = wheel->wheelPieces[0];
    ASSERT_NE(skin.CurrentRewardSkin(), nullptr);
    EXPECT_EQ(skin.CurrentRewardSkin()->SkinID, "Hide_Skin1");
    EXPECT_TRUE(Active(skin.mainRect->transform()->GetChild(1)->gameObject())) << "the skin look";

    spin->OnSpinEnd(skin);
    EXPECT_TRUE(UserData::HasOwnSkin("Hide_Skin1"));
    EXPECT_EQ(UserData::CurrentHideSkin(), "Hide_Skin1") << "won and worn";
    EXPECT_TRUE(Active(Tile("Hide_Skin1")->m_imgSelected));
    EXPECT_EQ(skin.CurrentRewardSkin()->SkinID, "Hide_Skin2") << "the next offer";

    // All that is left to own; the two defaults came with the shop. Writing to the profile doesn't
    // tell the wheel, hence the explicit reset after it.
    for (const char* id : {"Hide_Skin2", "Hide_Skin3", "Hide_Skin4", "Seek_Skin1", "Seek_Skin2"}) UserData::SetOwnedSkin(id);
    wheel->ResetWheelPeiceSkin();
    // The piece itself is changed from a skin to coins, so its type, amount, look and text have to
    // change together, and the payout below follows the new type.
    EXPECT_EQ(skin.rewardType, Reward::Money);
    EXPECT_EQ(skin.Amount, 1000);
    EXPECT_FALSE(Active(skin.mainRect->transform()->GetChild(1)->gameObject()));
    EXPECT_EQ(skin.mainRect->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text(), "1000");
    UserData::SetTotalMoney(0);
    spin->OnSpinEnd(skin);
    Seconds(1.0);
    EXPECT_EQ(UserData::TotalMoney(), 1000);
}

TEST_F(SpinDailyTest, AnAdSpinSpinsOnlyWhenTheAdPays) {
    BuildSpin({Piece(Reward::Like, 0), Piece(Reward::Like, 0)});
    // Without a reward the wheel must stay still, though the request is recorded, which is why two
    // placements are expected at the end.
    ads.rewardedFill = false;
    spin->OnAdsSpinClick();
    EXPECT_FALSE(wheel->IsSpinning());
    ads.rewardedFill = true;
    spin->OnAdsSpinClick();
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_FALSE(Active(spin->btnSpin));
    EXPECT_FALSE(Active(spin->btnSpinWithAds)) << "both hidden while it turns";
    EXPECT_EQ(ads.rewardedPlacements, (std::vector<std::string>{"SpinDaily", "SpinDaily"}));
}

// The plain form pads to two digits and the symbol form doesn't. Fractions are dropped, not
// rounded (28798.4 ends in 58), and negative times count as zero.
TEST(TimeUltilityTest, SplitsAndFormatsCountdowns) {
    struct Case {
        double secs;
        TimeData t;
        const char* plain;
        const char* symbols;
    };
    const Case cases[] = {
        {28799.0, {7, 59, 59}, "07:59:59", "7h:59m:59s"},
        {28798.4, {7, 59, 58}, "07:59:58", "7h:59m:58s"},
        {3600.0, {1, 0, 0}, "01:00:00", "1h:0m:0s"},
        {599.0, {0, 9, 59}, "00:09:59", "0h:9m:59s"},
        {0.0, {0, 0, 0}, "00:00:00", "0h:0m:0s"},
        {-5.0, {0, 0, 0}, "00:00:00", "0h:0m:0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secs);
        const TimeData t = TimeUltility::SecondToTimeData(c.secs);
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(SpinDailyReward::TimeDataToString(t, false), c.plain);
        EXPECT_EQ(SpinDailyReward::TimeDataToString(t, true), c.symbols);
    }
    const std::int64_t t = TimeUltility::MakeLocal(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(TimeUltility::FormatLocal(t), "2024-02-29 23:59:58");
    EXPECT_EQ(TimeUltility::ParseLocal("2024-02-29 23:59:58"), t);
    // 2024 is a leap year, so two seconds after 23:59:58 on 29 February comes 1 March.
    EXPECT_EQ(TimeUltility::ParseLocal("2024-03-01 00:00:00"), t + 2);
    // Calendar functions such as mktime would roll month 13 over into the next January, so a bad
    // field has to be refused. Another layout or trailing text is refused as well.
    EXPECT_FALSE(TimeUltility::ParseLocal("2024-13-01 00:00:00"));
    EXPECT_FALSE(TimeUltility::ParseLocal("12/23/2026 10:00:00"));
    EXPECT_FALSE(TimeUltility::ParseLocal("2024-03-01 00:00:00 extra"));
}

}  // namespace
