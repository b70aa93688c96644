// The HUD views and end panels built by their own factories on a screen canvas, driven
// directly: the clock's text and colours, the caged slots, the seeker arrow's placement and the
// win panel's multiplier bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "gameplay/core/GameView.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/RadarHudMediator.h"
#include "gameplay/ui/UnitsHolderHud.h"
#include "gameplay/ui/WinPanelController.h"
#include "meta/UserData.h"

using namespace Game::UI;

// Builds three HUDs on one canvas and reaches them through a shared GameView, setting values on
// them and reading back text, colours, scales and active flags. Tests of animated parts step the
// engine between the two; the arrow and noise tests call static functions of RadarHudMediator and
// need no frames. Preferences, tweens and the UI system are reached through static calls, so
// set-up and tear-down reset them around each test.
class HudViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        engine::UISystem::Install(eng);
        views = engine::GameObject::Create("Views");
        view = views->AddComponent<GameView>();
        engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("HUD", 0);
        // The site carries both the canvas root and the object holding the GameView, which is how
        // the built HUDs come to be found through `view`.
        const engine::ScreenSite site{engine::UIFactory::Root(canvas), views};
        GameHud::Build(site);
        UnitsHolderHud::Build(site);
        EndGameHud::Build(site);
        eng.Step();
    }
    // The UI system was installed on `eng`, so it is taken down here, before the fixture's members
    // are destroyed.
    void TearDown() override {
        engine::Tween::KillAll();
        engine::UISystem::Uninstall();
        engine::PlayerPrefs::DeleteAll();
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.1 s is 6 frames, 4.1 s is 246.
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) eng.Step();
    }
    engine::Engine eng{engine::EngineOptions{}};
    engine::GameObject* views = nullptr;
    GameView* view = nullptr;
};

TEST_F(HudViewTest, TimeLeftReadsMinutesAndSecondsAndTurnsInTheLastTenSeconds) {
    GameHud* hud = view->GameHud;
    hud->gameObject()->SetActive(true);
    struct Case {
        float remaining;
        bool green;
        const char* text;
        int colour;  // 0 regular, 1 green, 2 pink
        bool out;
    };
    // Seconds round up in the text, so 59.5 reads 1:00 and 10.2 reads 0:11. The colour turns at
    // exactly 10, to green or pink by the flag, and only zero reports that time is out.
    const Case cases[] = {
        {75.0f, false, "1:15", 0, false}, {600.0f, false, "10:00", 0, false}, {59.5f, false, "1:00", 0, false},
        {10.2f, false, "0:11", 0, false}, {10.0f, false, "0:10", 2, false}, {10.0f, true, "0:10", 1, false},
        {4.3f, false, "0:05", 2, false},  {0.0f, false, "0:00", 2, true},
    };
    const float duration = 90.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Solves start + duration - now = remaining. With 75 s left of 90 the start lies 15 s
        // back; with 600 s left it lies 510 s ahead, and the fill is then capped at 1.
        const float start = static_cast<float>(engine::Time::time()) + c.remaining - duration;
        EXPECT_EQ(hud->SetTimeLeft(start, duration, c.green), c.out);
        EXPECT_EQ(hud->_txtTimeLeft->text(), c.text);
        const engine::Color expected =
            c.colour == 0 ? hud->_colors.regular : c.colour == 1 ? hud->_colors.green : hud->_colors.pink;
        EXPECT_EQ(hud->_txtTimeLeft->color(), expected);
        EXPECT_EQ(hud->_imgTimeLeft->color(), expected);
        EXPECT_NEAR(hud->_imgTimeLeft->fillAmount(), std::min(c.remaining / duration, 1.0f), 1e-3f);
        EXPECT_TRUE(hud->_txtTimeLeft->gameObject()->activeSelf());
    }
    // A zero duration also hides the clock: both its text and the parent of its image.
    EXPECT_FALSE(hud->SetTimeLeft(0.0f, 0.0f, false)) << "no duration: never out";
    EXPECT_FALSE(hud->_txtTimeLeft->gameObject()->activeSelf());
    EXPECT_FALSE(hud->_imgTimeLeft->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(HudViewTest, CoinsPopOnlyWhenAboveZeroAndEveryPopStartsAtRest) {
    GameHud* hud = view->GameHud;
    hud->gameObject()->SetActive(true);
    // The pop scales the parent of the text, so that is where it is measured.
    engine::Transform* pill = hud->_txtCoins->transform()->parent();
    hud->SetCoins(0);
    EXPECT_EQ(hud->_txtCoins->text(), "0");
    Seconds(0.1);
    EXPECT_FLOAT_EQ(pill->localScale().x, 1.0f) << "zero does not pop";
    hud->SetCoins(5);
    Seconds(0.2);
    EXPECT_GT(pill->localScale().x, 1.1f);
    hud->SetCoins(15);  // mid-pop
    // A new pop puts the scale back to 1 at once. Starting from the enlarged scale instead could
    // leave the pill too big after repeated coins.
    EXPECT_FLOAT_EQ(pill->localScale().x, 1.0f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(pill->localScale().x, 1.0f) << "back at rest after there and back";
    EXPECT_EQ(hud->Coins(), 15);
    EXPECT_EQ(hud->_txtCoins->text(), "15");
}

TEST_F(HudViewTest, SlotsFillTheSetInUseAndOnlyOneLeftShowsInSeekMode) {
    UnitsHolderHud* slots = view->UnitsHolderHud;
    // Reads each icon's own flag, so an icon counts even if its slot is hidden.
    auto active = [](const std::vector<engine::GameObject*>& icons) {
        int n = 0;
        for (auto* i : icons) n += i->activeSelf() ? 1 : 0;
        return n;
    };
    slots->SwitchToMode(true, 5);  // seek mode: green
    slots->SetCount(3);
    EXPECT_EQ(active(slots->_greenHolders), 3);
    EXPECT_EQ(active(slots->_yellowHolders), 0);
    EXPECT_FALSE(slots->_txtOnlyOneLeft->activeSelf());
    slots->SetCount(4);
    EXPECT_TRUE(slots->_txtOnlyOneLeft->activeSelf()) << "all but one caught";
    slots->SetCount(5);
    EXPECT_FALSE(slots->_txtOnlyOneLeft->activeSelf());

    slots->SwitchToMode(false, 3);  // hide mode with three slots in use
    // Switching also drops the count, here from 5 to 0, so the new mode starts empty.
    EXPECT_EQ(slots->Count(), 0);
    EXPECT_EQ(active(slots->_greenHolders), 0) << "switching clears both sets";
    int shownSlots = 0;
    // A slot is the parent of its icon: three slots show here although no icon is lit yet.
    for (auto* g : slots->_greenHolders) shownSlots += g->transform()->parent()->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownSlots, 3);
    slots->SetCount(2);
    EXPECT_EQ(active(slots->_yellowHolders), 2);
    EXPECT_EQ(active(slots->_greenHolders), 0);
    // Two of three is again all but one, the case that shows the label in seek mode.
    EXPECT_FALSE(slots->_txtOnlyOneLeft->activeSelf()) << "never in hide mode";
}

TEST_F(HudViewTest, SeekerArrowHidesOnScreenAndPointsFromTheEdgeOffScreen) {
    // The rectangle is the screen drawn in by 30 on each side: 540 - 30 = 510 and 960 - 30 = 930.
    const glm::vec2 screen{540, 960}, min{30, 30}, max{510, 930};
    struct Case {
        const char* name;
        glm::vec2 seeker;
        bool shown;
        glm::vec2 at;
        float angle;
    };
    // Angles count anticlockwise from straight up, so left is 90 and right is -90. The rectangle
    // decides, not the screen: x = 520 is still on screen but past 510, so the arrow shows, while
    // a point exactly on the edge counts as inside.
    const Case cases[] = {
        {"inside", {270, 480}, false, {}, 0},
        {"exactly on the rectangle's edge", {510, 930}, false, {}, 0},
        {"right", {900, 480}, true, {510, 480}, -90},
        {"left", {-300, 480}, true, {30, 480}, 90},
        {"above", {270, 2000}, true, {270, 930}, 0},
        {"below", {270, -500}, true, {270, 30}, 180},
        {"in the rectangle's margin on the right", {520, 480}, true, {510, 480}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec2 at{-1};
        float angle = 1234;
        ASSERT_EQ(RadarHudMediator::PlaceArrow(c.seeker, screen, min, max, at, angle), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(at.x, c.at.x, 0.05f);
        EXPECT_NEAR(at.y, c.at.y, 0.05f);
        // Wraps the difference into -180 to 180, so that -180 and 180 pass as the same direction.
        const float diff = std::remainder(angle - c.angle, 360.0f);
        EXPECT_NEAR(diff, 0.0f, 0.05f);
    }
}

// The noise marker keeps to its noise while it is up: another noise takes it over only when it is
// nearer the player or made at the same place; once it has faded, any noise does. It stays whole,
// then fades out by the end of its seconds.
TEST_F(HudViewTest, NoiseMarkerKeepsToItsNoiseUnlessANearerOneOrTheSameComesAndThenFades) {
    const glm::vec3 player{0, 0, 0}, shown{10, 0, 0};
    struct Case {
        const char* name;
        double age;
        glm::vec3 heard;
        bool takes;
    };
    // The marker's noise is 10 from the player. {-14, 0, 3} is about 14.3 away and must wait,
    // while {-3, 0, 4} is 5 away and takes over. {11.5, 0, 1} is farther from the player, about
    // 11.5, but only 1.8 from the shown noise, so it counts as the same place.
    const Case cases[] = {
        {"a farther noise while up", 1.0, {-14, 0, 3}, false},
        {"a nearer noise while up", 1.0, {-3, 0, 4}, true},
        {"the same place again, a little farther", 1.0, {11.5, 0, 1}, true},
        {"a farther noise once faded", RadarHudMediator::kNoiseSeconds + 0.1, {-14, 0, 3}, true},
        {"a farther noise while fading", RadarHudMediator::kNoiseSeconds - 0.5, {-14, 0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RadarHudMediator::TakesNoise(shown, c.age, c.heard, player), c.takes);
    }
    EXPECT_FLOAT_EQ(RadarHudMediator::NoiseAlpha(0.0), 1.0f);
    EXPECT_FLOAT_EQ(RadarHudMediator::NoiseAlpha(2.0), 1.0f);
    const float fading = RadarHudMediator::NoiseAlpha(RadarHudMediator::kNoiseSeconds - 0.5);
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 0.5f);
    EXPECT_FLOAT_EQ(RadarHudMediator::NoiseAlpha(RadarHudMediator::kNoiseSeconds), 0.0f);
}

TEST_F(HudViewTest, BonusBarPartsPayTwoThreeFiveThreeTwo) {
    // Mode and coins are set before the panel initialises because its total draws on both.
    UserData::SetCurrentPlayMode("Hide");
    view->GameHud->gameObject()->SetActive(true);
    view->GameHud->SetCoins(12);
    view->EndGameHud->gameObject()->SetActive(true);
    auto* win = view->EndGameHud->Panel(0);
    ASSERT_NE(win, nullptr);
    auto* panel = dynamic_cast<WinPanelController*>(win);
    ASSERT_NE(panel, nullptr);
    panel->InitializePanel(view);
    // The total is read only once the panel's 4 s wait is over.
    Seconds(4.1);
    EXPECT_EQ(panel->TotalCoin(), 62) << "12 coins of the game and the hide win bonus of 50";
    EXPECT_EQ(panel->m_textCoinClaim->text(), "62");
    // With the bar stopped, the positions set by hand below stay put.
    panel->OnBonusBtnClick();  // the marker stops where it is
    const float part = panel->PartLength();
    ASSERT_GT(part, 0.0f);
    // Each boundary belongs to the part on its right: just under `part` pays 2, `part` itself pays
    // 3. Positions off either end, such as -40, pay as the nearest end part does.
    const struct {
        float x;
        int multiply;
    } cases[] = {{-40, 2}, {0, 2}, {part - 0.01f, 2}, {part, 3}, {2 * part, 5}, {2.5f * part, 5},
                 {3 * part, 3}, {4 * part, 2}, {5 * part, 2}, {5 * part + 80, 2}};
    for (const auto& c : cases) {
        panel->m_bonusIndicator->SetAnchoredPosition({c.x, 0});
        EXPECT_EQ(panel->GetBonusMultiply(), c.multiply) << "marker at " << c.x;
    }
    panel->m_bonusIndicator->SetAnchoredPosition({2.5f * part, 0});
    const std::string shown = panel->m_textBonusCoinClaim->text();
    // Six frames are enough for a label still following the marker to change, unless the click had
    // already stopped it in a part paying 5.
    Seconds(0.1);
    EXPECT_EQ(panel->m_textBonusCoinClaim->text(), shown) << "the bonus text stops with the bar";
}
