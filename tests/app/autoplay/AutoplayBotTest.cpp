// The autoplay bot's skills in the real gameplay scene on the virtual clock, on a wide test level
// whose AI characters stand still: both know only what the screen shows, the expert at once and
// the novice a reaction time late.

#include <algorithm>
#include <cmath>
#include <limits>

#include "../gameplay/GameplayFixture.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/ScreenSight.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/UserData.h"

using app::autoplay::AutoplayBot;
using app::autoplay::ScreenSight;

namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Degrees between two stick values.
float Turn(glm::vec2 a, glm::vec2 b) {
    const float c = (a.x * b.x + a.y * b.y) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

class BotSkill : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::GameObject::Create("Audio")->AddComponent<AudioManager>()->isDontDestroyOnLoad = true;
        engine::SceneManager::RegisterBuilder("HomeScene", [](engine::Scene&) { engine::GameObject::Create("Home"); });
        // A wide floor: the seeker (nearest the origin) far to the right of the player's hider,
        // an AI hider between them, both well off the screen that follows the player.
        level.sizeX = 80.0f;
        level.sizeZ = 30.0f;
        level.characters = {{-24, 0, 0}, {1, 0, 0}, {-12, 0, 0}};
    }
    // Starts a hide (or seek) game with the bot at the stick; returns once the play state is on.
    void StartHide(AutoplayBot::Skill skill, bool hide = true) {
        _hide = hide;
        UserData::SetCurrentPlayMode(hide ? "Hide" : "Seek");
        bot.SetSkill(skill);
        bot.Reset(7);
        LoadGameplay();
        for (int i = 0; i < 600 && !Play(); ++i) Frames(1);
        ASSERT_NE(Play(), nullptr);
    }
    // One frame with the bot playing, as the autoplay driver runs it.
    void BotFrame() {
        if (Play() && !Play()->GameEnded())
            bot.PlayFrame(*View(), *Level(), *Bootstrap()->GameManager, _hide, Play()->StartTime() > 1e30);
        Frames(1);
    }
    void BotSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) BotFrame();
    }
    bool Hunting() const { return Play() && Play()->StartTime() > 1e30; }
    Game::States::BaseGamePlayState* Play() const {
        return dynamic_cast<Game::States::BaseGamePlayState*>(Machine()->Current());
    }
    GameView* View() const { return Bootstrap()->Context()->Get<GameView>(); }
    Game::LevelView* Level() const { return Bootstrap()->Context()->Get<Game::LevelView>(); }
    Game::UnitView* Unit(int i) const { return Level()->Units.at(static_cast<std::size_t>(i)); }
    glm::vec3 At(int i) const { return Unit(i)->transform()->position(); }
    engine::Joystick& Stick() const { return *View()->GameHud->Joystick; }
    bool InView(const glm::vec3& p) const { return ScreenSight::OnScreen(*engine::Camera::main(), p); }

    AutoplayBot bot;
    bool _hide = true;
};

TEST_F(BotSkill, NeitherSkillGoesToFreeAHiderCagedOffScreen) {
    for (const AutoplayBot::Skill skill : {AutoplayBot::Skill::Expert, AutoplayBot::Skill::Novice}) {
        SCOPED_TRACE(skill == AutoplayBot::Skill::Expert ? "expert" : "novice");
        StartHide(skill);
        for (int i = 0; i < 600 && !Hunting(); ++i) BotFrame();
        ASSERT_TRUE(Hunting());
        Bootstrap()->GameManager->Kill(Unit(2));
        const glm::vec3 cage = At(2);
        ASSERT_TRUE(Unit(2)->IsCaught());
        ASSERT_FALSE(InView(cage)) << "the cage starts off the screen";
        ASSERT_FALSE(InView(At(0))) << "so does the seeker";
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i < 8 * 60 && !Play()->GameEnded(); ++i) {
            BotFrame();
            nearest = std::min(nearest, Flat(At(1), cage));
            if (!InView(cage)) {
                EXPECT_FALSE(bot.Sight().Sees(2)) << "frame " << i;
            }
        }
        EXPECT_GT(nearest, 6.0f) << "it never saw the cage, so it did not go there";
    }
}

// A noise off the screen is known by the HUD's marker alone: the seeker walks the way its arrow
// points, the expert at once and the novice a reaction time late, and the marker says which
// way, not how far.
TEST_F(BotSkill, TheSeekerWalksTheWayTheNoiseMarkerPointsTheNoviceAReactionTimeLate) {
    for (const AutoplayBot::Skill skill : {AutoplayBot::Skill::Expert, AutoplayBot::Skill::Novice}) {
        const bool expert = skill == AutoplayBot::Skill::Expert;
        SCOPED_TRACE(expert ? "expert" : "novice");
        StartHide(skill, false);
        for (int i = 0; i < 600 && !Hunting(); ++i) BotFrame();
        ASSERT_TRUE(Hunting());
        BotSeconds(0.5);
        // The player's seeker stands at the left; a noise far to its right, off the screen.
        const glm::vec3 noise = At(0) + glm::vec3(22.0f, 0.0f, 3.0f);
        ASSERT_FALSE(InView(noise));
        const glm::vec3 start = At(0);
        Bootstrap()->GameManager->FireSound(noise);
        Frames(1);  // the marker goes up with the frame's end
        ASSERT_TRUE(View()->GameHud->TrNoiseMarker->gameObject()->activeInHierarchy());
        BotFrame();
        EXPECT_EQ(bot.Sight().NoiseShown(), expert) << "the expert takes the marker in at once";
        if (!expert) {
            for (int i = 0; i < 16; ++i) {
                BotFrame();
                EXPECT_FALSE(bot.Sight().NoiseShown()) << "frame " << i;
            }
            BotSeconds(0.25);
            EXPECT_TRUE(bot.Sight().NoiseShown()) << "taken in within the reaction time";
        }
        ASSERT_TRUE(bot.Sight().NoiseShown());
        EXPECT_FALSE(bot.Sight().NoiseOnSpot());
        EXPECT_GT(Flat(bot.Sight().NoiseGuess(), noise), 3.0f) << "a way, not the place";
        BotSeconds(0.3);
        ASSERT_TRUE(Stick().held());
        EXPECT_LT(Turn(Stick().Direction(), {1.0f, 0.0f}), 40.0f) << "the way the arrow points";
        BotSeconds(3.0);
        EXPECT_LT(Flat(At(0), noise), Flat(start, noise) - 8.0f) << "well on its way to the noise";
    }
}

TEST_F(BotSkill, NoviceSeesASeekerOffScreenOnlyByTheArrowAndTurnsAReactionTimeAfterItComesIntoView) {
    StartHide(AutoplayBot::Skill::Novice);
    for (int i = 0; i < 600 && !Hunting(); ++i) BotFrame();
    ASSERT_TRUE(Hunting());
    // Off the screen, the seeker is known by the HUD's arrow alone: a direction and "past the
    // edge", not where it really stands.
    for (int i = 0; i < 30; ++i) {
        BotFrame();
        ASSERT_FALSE(InView(At(0)));
        EXPECT_FALSE(bot.Sight().Sees(0));
        ASSERT_TRUE(bot.Sight().ArrowShown());
        const glm::vec3 guess = bot.Sight().ArrowGuess();
        EXPECT_GT(guess.x, At(1).x + 3.0f) << "the arrow points right, towards the seeker";
        EXPECT_GT(Flat(guess, At(0)), 8.0f) << "but says nothing of how far it is";
    }
    ASSERT_TRUE(Stick().held()) << "the novice is on its way";
    // The seeker steps into view, a few units ahead of the running hider, facing away from it.
    const glm::vec2 heading = Stick().Direction();
    const glm::vec3 ahead = At(1) + 3.5f * glm::vec3(heading.x, 0.0f, heading.y) / std::hypot(heading.x, heading.y);
    Unit(0)->transform()->SetPosition(ahead);
    Unit(0)->transform()->SetForward(ahead - At(1));
    int frame = 0;
    for (; frame < 18; ++frame) {  // 0.3 s
        BotFrame();
        ASSERT_TRUE(InView(At(0)));
        EXPECT_FALSE(bot.Sight().Sees(0)) << "frame " << frame;
        ASSERT_TRUE(Stick().held());
        EXPECT_LT(Turn(Stick().Direction(), heading), 25.0f) << "no turn yet, frame " << frame;
    }
    float turned = 0.0f;
    bool seen = false;
    for (; frame < 60 && !Unit(1)->IsCaught(); ++frame) {  // up to 1 s after it came into view
        BotFrame();
        seen = seen || bot.Sight().Sees(0);
        if (Stick().held()) turned = std::max(turned, Turn(Stick().Direction(), heading));
    }
    EXPECT_TRUE(seen) << "taken in within the reaction time";
    EXPECT_GT(turned, 90.0f) << "and then it runs from the seeker";
}

TEST_F(BotSkill, TheNoviceSeesNoInvisibleHiderOnScreenUntilItIsCaged) {
    StartHide(AutoplayBot::Skill::Novice);
    for (int i = 0; i < 600 && !Hunting(); ++i) BotFrame();
    ASSERT_TRUE(Hunting());
    Unit(2)->transform()->SetPosition(At(1) + glm::vec3(2.0f, 0.0f, 1.0f));  // beside the player
    ASSERT_TRUE(InView(At(2)));
    struct Case {
        const char* name;
        bool visible, caught, seen;
    };
    ScreenSight sight;
    double now = 100.0;
    for (const Case c : {Case{"shown", true, false, true}, Case{"invisible", false, false, false},
                         Case{"invisible and caged", false, true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.caught) Bootstrap()->GameManager->Kill(Unit(2));
        Unit(2)->SetIsVissible(c.visible);
        sight.Look(*Level(), engine::Camera::main(), nullptr, 1, now += 1.0, 0.0);
        EXPECT_EQ(sight.Sees(2), c.seen);
    }
}
