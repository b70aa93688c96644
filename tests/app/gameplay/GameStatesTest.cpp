/*
 * Runs the gameplay scene through its state machine on a stepped clock and checks what each state
 * leaves behind: loaded scenes, registered objects, units, HUD buttons, sounds and notices. A test
 * first stores the level, mode or resources that start-up will read, then calls LoadGameplay, and
 * then lets Seconds or Frames move the game on. The fixture's collected logs and errors show what
 * went wrong on the way, and Bootstrap and Machine give access to the running game. Two
 * parameterised suites feed in broken content, one stopping start-up and the other failing at the
 * level.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Notice.h"
#include "engine/ui/Text.h"
#include "gameplay/core/BehaviourMain.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameLoadState.h"
#include "gameplay/states/GameMenuState.h"
#include "gameplay/states/GamePlayHideState.h"
#include "gameplay/states/GamePlaySeekState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/states/GameUnloadState.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/FxSoundTable.h"
#include "meta/SkinData.h"
#include "meta/UserData.h"

using Game::States::GameLoadState;

namespace {
// A mediator over the game HUD that counts its timer ticks while it is shown.
class TickCounter : public Game::Core::UI::Mediator<Game::UI::GameHud> {
    HS_INJECTABLE;

public:
    // Belongs to the test, which must set it before the mediator is added, because Show and Hide
    // write to it unchecked.
    std::vector<std::string>* log = nullptr;
    int ticks = 0;

protected:
    // Notes whether the view was already set at this point, then subscribes. The timer must have
    // been injected by now, since it is used without a null check.
    void Show() override {
        log->push_back(_view ? "show" : "show without view");
        _timer->TICK += engine::Delegate<void()>(this, &TickCounter::OnTick);
    }
    // The delegate is built anew from the same object and method, so the removal relies on it
    // comparing equal to the one added in Show.
    void Hide() override {
        log->push_back("hide");
        _timer->TICK -= engine::Delegate<void()>(this, &TickCounter::OnTick);
    }

private:
    void OnTick() { ++ticks; }
    // Null until the injector fills it; the macro below names it as the field to fill.
    Game::Core::Timer* _timer = nullptr;
};
}  // namespace
HS_INJECT_FIELDS(TickCounter, void, _timer)

TEST(GameLoadState, LevelSceneNameCyclesThroughTheLevels) {
    struct Case {
        int currentLevel;
        float totalLevel;
        const char* scene;
    };
    // The scene number is the remainder plus one: 5 mod 3 is 2, giving Level3, and 6 mod 3 is 0,
    // which wraps to Level1. The total is a float, so the remainder can be fractional: 4 mod 2.5
    // is 1.5, giving Level2.5.
    for (const Case& c : {Case{0, 3, "Level1"}, Case{1, 3, "Level2"}, Case{5, 3, "Level3"},
                          Case{6, 3, "Level1"}, Case{7, 5, "Level3"}, Case{4, 2.5f, "Level2.5"}})
        EXPECT_EQ(GameLoadState::LevelSceneName(c.currentLevel, c.totalLevel), c.scene)
            << c.currentLevel << " mod " << c.totalLevel;
}

namespace {
// When each state became current, on the game clock.
struct StateTimes {
    // State name and game time in seconds, in the order the states were entered.
    std::vector<std::pair<std::string, double>> entries;
    // Gives the first time a state was entered, even if it was entered again later, and -1 if it
    // was never seen.
    double TimeOf(const std::string& name) const {
        for (const auto& [n, t] : entries)
            if (n == name) return t;
        return -1.0;
    }
};

class GameStatesFlow : public GameplayFixture {
protected:
    StateTimes times;
    // Records state changes from this call on. It is called after LoadGameplay, so the initialise
    // and load states that start-up has already entered are not in the list.
    void Watch() {
        Machine()->CHANGE_STATE += [this](Game::States::GameState* s) {
            times.entries.emplace_back(s->ToString(), engine::Time::time());
        };
    }
};

TEST_F(GameStatesFlow, HideGameWalksInitialiseLoadMenuPlayWithRegistrations) {
    // 5 mod 3 is 2, plus one makes Level3, so the stored value is seen to matter: the default
    // would not prove it.
    UserData::SetCurrentLevel(5);
    LoadGameplay();
    ASSERT_NE(Bootstrap(), nullptr);
    Injection::Context* context = Bootstrap()->Context();
    ASSERT_NE(context, nullptr);
    // Start-up ran the initialise and load states up to the level request.
    EXPECT_EQ(LinesStartingWith("Change state Game::States::"),
              (std::vector<std::string>{"Change state Game::States::GameInitializeState",
                                        "Change state Game::States::GameLoadState"}));
    EXPECT_TRUE(context->Has<Game::GameManager>());
    EXPECT_TRUE(context->Has<Game::States::GameStateManager>());
    EXPECT_TRUE(context->Has<Injection::Injector>());
    EXPECT_TRUE(context->Has<GameView>());
    EXPECT_TRUE(context->Has<Game::GameStartBehaviour>());
    EXPECT_TRUE(context->Has<Game::Core::Timer>());
    EXPECT_TRUE(context->Has<SkinData>());
    EXPECT_TRUE(context->Has<Game::BehaviourMain>());
    EXPECT_TRUE(context->Has<Game::Config::GameConfig>());
    EXPECT_TRUE(context->Has<Game::GameModel>());
    EXPECT_FALSE(context->Has<Game::LevelView>())
        << "the level view arrives 0.1 s after the level has loaded";
    // The context must hand out the bootstrap's own manager, not a second instance.
    EXPECT_EQ(context->Get<Game::GameManager>(), Bootstrap()->GameManager.get());

    Watch();
    // Long enough for the level to load and for its view to be registered 0.1 s later.
    Seconds(1.0);
    ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), "Level3") << "CurrentLevel 5 of 3 levels";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level3");
    ASSERT_TRUE(context->Has<Game::LevelView>());
    Game::LevelView* levelView = context->Get<Game::LevelView>();
    // The order of the units decides their roles: slot 0 is the seeker, slot 1 the player's hider
    // in a hide game, and the rest are AI hiders.
    ASSERT_EQ(levelView->Units.size(), 6u);
    EXPECT_EQ(levelView->Units[0]->gameObject()->name(), "Character2") << "the one nearest the origin";
    EXPECT_EQ(CurrentStateName(), "Game::States::GameMenuState");

    // The level's bounds come from its navigation mesh: the 20 x 16 floor less the agent radius.
    const glm::vec4 bounds = context->Get<Game::GameModel>()->LevelBounds;
    // x and y hold the low corner, z and w the high one. A 20 x 16 floor centred on the origin
    // gives -10, -8, 10 and 8, and the tolerance leaves room for the agent radius.
    EXPECT_NEAR(bounds.x, -10.0f, 0.75f);
    EXPECT_NEAR(bounds.y, -8.0f, 0.75f);
    EXPECT_NEAR(bounds.z, 10.0f, 0.75f);
    EXPECT_NEAR(bounds.w, 8.0f, 0.75f);
    EXPECT_LT(bounds.x, -9.0f);

    // The characters are dressed: the player's hider in the profile's skin.
    EXPECT_EQ(levelView->Units[1]->SkinModel()->name(), "Model_Hide_Skin0");
    // rfind with position 0 can only match at the start, so a result of 0 means the name begins
    // with this prefix; the skin number itself is left open.
    EXPECT_EQ(levelView->Units[0]->SkinModel()->name().rfind("Model_Seek_", 0), 0u);
    for (std::size_t i = 2; i < 6; ++i)
        EXPECT_EQ(levelView->Units[i]->SkinModel()->name().rfind("Model_Hide_", 0), 0u);

    Seconds(4.0);
    EXPECT_EQ(CurrentStateName(), "Game::States::GamePlayHideState");
    const double menu = times.TimeOf("Game::States::GameMenuState");
    const double play = times.TimeOf("Game::States::GamePlayHideState");
    // The tolerance is one and a half frames at 60 a second, 0.025 s, because a switch can only
    // fall on a frame.
    EXPECT_NEAR(play - menu, 3.1, 1.5 / 60.0);
    EXPECT_EQ(LinesStartingWith("Change state Game::States::").back(), "Change state Game::States::GamePlayHideState");
    // Exactly one such line shows that the hide game was set up once, not again on a later frame.
    EXPECT_EQ(LinesStartingWith("Hide load: ").size(), 1u);
    // The hide game: the player's controller and the four AI hiders, no seeker yet.
    auto* manager = Bootstrap()->GameManager.get();
    ASSERT_NE(manager->Player(), nullptr);
    EXPECT_EQ(manager->Player()->View(), levelView->Units[1]);
    EXPECT_EQ(levelView->PlayerUnit(), levelView->Units[1]);
    EXPECT_EQ(levelView->Seeker(), levelView->Units[0]);
    ASSERT_EQ(levelView->Hiders().size(), 5u);
    EXPECT_EQ(levelView->Hiders().front(), levelView->Units[1]);
    EXPECT_EQ(levelView->Units[1]->gameObject()->name(), "Player");
    // Six units less the seeker and the player leave four; the hiders list above has five because
    // it includes the player.
    EXPECT_EQ(manager->EnemiesCount(), 4);
    EXPECT_EQ(manager->Seeker, nullptr);
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameStatesFlow, SeekModeEntersPlay1Point9SecondsAfterTheMenu) {
    // Stored before LoadGameplay so that start-up already finds the seek mode.
    UserData::SetCurrentPlayMode("Seek");
    LoadGameplay();
    Watch();
    Seconds(4.0);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), "Level1");
    EXPECT_EQ(CurrentStateName(), "Game::States::GamePlaySeekState");
    const double menu = times.TimeOf("Game::States::GameMenuState");
    const double play = times.TimeOf("Game::States::GamePlaySeekState");
    // TimeOf returns -1 for a state that was never entered, which would make the difference below
    // meaningless.
    ASSERT_GT(menu, 0.0);
    EXPECT_NEAR(play - menu, 1.9, 1.5 / 60.0);
    Game::LevelView* levelView = Bootstrap()->Context()->Get<Game::LevelView>();
    EXPECT_EQ(levelView->Units[0]->SkinModel()->name(), "Model_Seek_Skin0");
    EXPECT_EQ(levelView->PlayerUnit(), levelView->Units[0]) << "the player seeks";
    EXPECT_EQ(Bootstrap()->GameManager->EnemiesCount(), 5) << "every unit after the first is an AI hider";
    EXPECT_EQ(Bootstrap()->GameManager->Player(), nullptr) << "the seeker is frozen during the hide phase";
    // The hunt begins on the first one-second tick after the three-second hide phase.
    Seconds(4.0);
    // By now about eight seconds have run: the menu's 1.9 s, the three-second hide phase and the
    // tick after it all fit in, so the seeker has been released.
    ASSERT_NE(Bootstrap()->GameManager->Player(), nullptr);
    // Unit 1 is an AI hider here, and the player who seeks must not see it once the hunt is on.
    EXPECT_FALSE(levelView->Units[1]->IsVissible());
}

// Leaving the gameplay scene while a state still listens to scene events (here the load state,
// before its level arrived) ends that state with the scene: nothing calls into it afterwards.
TEST_F(GameStatesFlow, LeavingTheSceneMidLoadDisposesTheCurrentState) {
    engine::SceneManager::RegisterBuilder("HomeScene", [](engine::Scene&) { engine::GameObject::Create("Home"); });
    LoadGameplay();
    // Makes sure the level has not arrived yet; in a later state this test would exercise a
    // different exit.
    ASSERT_EQ(CurrentStateName(), "Game::States::GameLoadState");
    engine::SceneManager::LoadScene("HomeScene");
    // Keeps stepping well past the moment when the load state's delayed work would have run, so a
    // late call into it would show up as an error.
    Seconds(1.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Broken shipped content stops start-up with a clear logged error, and the stop is on screen
// with its reason, staying there.
struct StartUpStopCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* resource;
    const char* text;
    const char* error;  // the start of the logged error and of the notice's detail
};

// One instance per broken resource; every case must stop start-up before a level is requested.
class StartUpStop : public GameplayFixture, public ::testing::WithParamInterface<StartUpStopCase> {};

TEST_P(StartUpStop, IsLoggedAndShown) {
    const StartUpStopCase& c = GetParam();
    // Must be written before LoadGameplay, as start-up is what reads it.
    WriteResource(c.resource, c.text);
    LoadGameplay();
    ASSERT_FALSE(errors.empty());
    bool named = false;
    // Searches all the errors, because the expected one need not be the first that was logged.
    for (const auto& e : errors) named |= e.find(c.error) != std::string::npos;
    EXPECT_TRUE(named) << errors.front();
    EXPECT_EQ(Bootstrap()->Context(), nullptr) << "start-up did not complete";
    Seconds(1.0);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1) << "no level was requested";
    // Eleven seconds in all. The notice for a failed level is gone after about six, so this one is
    // shown not to be on the same timer.
    Seconds(10.0);
    const std::string notice = engine::Notice::Current();
    EXPECT_EQ(notice.rfind(std::string("The game cannot start\n") + c.error, 0), 0u) << notice;
}

// The cases are a trailing comma, a number beyond the range of a double and a text cut off in the
// middle. Counted from one, byte 30 in the second case is the 1 that starts 1e400, so the message
// points at the number itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpStop,
    ::testing::Values(StartUpStopCase{"MalformedConfig", "config", "{\"ParamsMap\": {\"TotalLevel\": 5,}}",
                                      "Resource \"config\" is not valid JSON at byte"},
                      StartUpStopCase{"ConfigNumberOutOfRange", "config", "{\"ParamsMap\": {\"TotalLevel\": 1e400}}",
                                      "Resource \"config\" is not valid JSON at byte 30: number out of range (1e400)"},
                      StartUpStopCase{"MalformedSkinCatalogue", "SkinData", "{\"SkinItems\": [",
                                      "Skin catalogue \"SkinData\" is not valid JSON"}),
    [](const ::testing::TestParamInfo<StartUpStopCase>& info) { return std::string(info.param.name); });

// A level that cannot be played never leaves an empty screen: the player is told and goes back
// home; a stored level count below zero plays the first level with a warning.
struct LevelFailureCase {
    const char* name;
    // Written to the profile as the current level before start-up; the scene number comes from it
    // by remainder plus one.
    int storedLevel;
    const char* config;       // "config" resource, nullptr for none
    bool levelWithoutView;    // Level1 builds nothing (its file was refused)
    const char* playedLevel;  // the level that plays, nullptr when the player goes home
    const char* logged;       // part of the warning or error logged
};

class LevelFailure : public GameplayFixture, public ::testing::WithParamInterface<LevelFailureCase> {};

// Both outcomes share this body: a case with a playedLevel must end up in that level without a
// notice, the others must land in the home scene with one.
TEST_P(LevelFailure, NeverLeavesAnEmptyScreen) {
    const LevelFailureCase& c = GetParam();
    engine::SceneManager::RegisterBuilder("HomeScene", [](engine::Scene&) { engine::GameObject::Create("Home"); });
    // The scene itself still loads, but it has no LevelView, which is what the load state has to
    // notice.
    if (c.levelWithoutView) engine::SceneManager::RegisterBuilder("Level1", [](engine::Scene&) {});
    if (c.config) WriteResource("config", c.config);
    UserData::SetCurrentLevel(c.storedLevel);
    LoadGameplay();
    Seconds(1.0);
    // Looks through the whole log instead of the errors, because the level count below zero gives
    // only a warning.
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }));
    if (c.playedLevel) {
        ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
        EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), c.playedLevel);
        EXPECT_EQ(engine::Notice::Current(), "");
        // The rest concerns only the cases that send the player home.
        return;
    }
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
    // The notice is read after the home scene has become active, so it must survive the scene
    // change.
    EXPECT_EQ(engine::Notice::Current().rfind("This level could not be loaded", 0), 0u);
    Seconds(5.0);
    EXPECT_EQ(engine::Notice::Current(), "") << "the notice goes after a few seconds";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
}

// In the last case the config raises the total to 5, so a stored 3 gives 3 mod 5 + 1 = 4, a scene
// nobody registered. With the usual three levels it would wrap to Level1 and the failure would not
// occur.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFailure,
    ::testing::Values(
        LevelFailureCase{"StoredLevelBelowZero", -5, nullptr, false, "Level1", "stored level count -5 is below zero"},
        LevelFailureCase{"RefusedLevelFile", 0, nullptr, true, nullptr, "level \"Level1\" has no LevelView"},
        LevelFailureCase{"LevelThatDoesNotExist", 3, R"({"ParamsMap": {"TotalLevel": 5}})", false, nullptr,
                         "there is no level scene \"Level4\""}),
    [](const ::testing::TestParamInfo<LevelFailureCase>& info) { return std::string(info.param.name); });

TEST_F(GameStatesFlow, ConfigOverridesReachTheLoadState) {
    // With the default of three levels a stored 3 would give Level1, so Level2 below can only come
    // from this override.
    WriteResource("config", R"({"ParamsMap": {"TotalLevel": 2}})");
    UserData::SetCurrentLevel(3);  // 3 mod 2 + 1
    LoadGameplay();
    Seconds(0.5);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), "Level2");
}

TEST_F(GameStatesFlow, UnloadStateSwapsTheLevelAndLoadsTheNextOne) {
    LoadGameplay();
    Seconds(4.0);
    ASSERT_EQ(CurrentStateName(), "Game::States::GamePlayHideState");
    Game::LevelView* first = Bootstrap()->Context()->Get<Game::LevelView>();
    // Changed during play: the level now running stays, and the load that follows the unload picks
    // up 1 mod 3 + 1 = 2.
    UserData::SetCurrentLevel(1);
    Machine()->SwitchToState(std::make_shared<Game::States::GameUnloadState>());
    // Checked without a step in between, so the old state must be left within the SwitchToState
    // call.
    EXPECT_EQ(Bootstrap()->GameManager->Player(), nullptr) << "leaving the play state readies the manager";
    Seconds(1.0);
    // Still two scenes: the old level was taken out, not left beside the new one.
    ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), "Level2");
    EXPECT_EQ(CurrentStateName(), "Game::States::GameMenuState");
    // The old view went with its scene, so first may only be compared as an address, not
    // dereferenced.
    EXPECT_NE(Bootstrap()->Context()->Get<Game::LevelView>(), first)
        << "the new level's view replaced the old one";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameStatesFlow, CountdownBeepsOncePerSecondUntilZero) {
    // Created before the gameplay scene loads and marked to outlive scene changes, since the
    // countdown's sounds need an audio manager.
    engine::GameObject::Create("Audio")->AddComponent<AudioManager>()->isDontDestroyOnLoad = true;
    LoadGameplay();
    Seconds(7.5);  // past the intro and the game HUD's own start countdown
    // Drops the sounds of the intro so that the counts below belong to this countdown alone.
    audio->Clear();
    const std::string beep = FxSoundTable::Name(FxSoundClip::CountdownBeep);
    const std::string last = FxSoundTable::Name(FxSoundClip::CountdownBeepFinal);

    Bootstrap()->StartCountDown(3);
    EXPECT_EQ(audio->CountOf(beep), 1) << "the first beep at once";
    Seconds(1.0);
    EXPECT_EQ(audio->CountOf(beep), 2);
    // Now 3.5 s in: beeps fell at 0, 1 and 2 s, and the final sound replaced the beep at 3 s.
    Seconds(2.5);
    EXPECT_EQ(audio->CountOf(beep), 3);
    EXPECT_EQ(audio->CountOf(last), 1);

    audio->Clear();
    // Starting at zero skips the ordinary beeps and goes straight to the final sound.
    Bootstrap()->StartCountDown(0);
    Seconds(2.0);
    EXPECT_EQ(audio->CountOf(beep), 0);
    EXPECT_EQ(audio->CountOf(last), 1);

    audio->Clear();
    // Once the game has ended a countdown must stay silent, even for the beep that otherwise comes
    // at once.
    Bootstrap()->GameManager->isGameEnd = true;
    Bootstrap()->StartCountDown(3);
    Seconds(2.0);
    EXPECT_EQ(audio->totalPlays(), 0u);
}

TEST_F(GameStatesFlow, RestartShowsAllSixStepsBeforeTheNewSceneActivates) {
    LoadGameplay();
    Seconds(1.0);
    // Kept to tell the old bootstrap from the new one; after the restart it serves only as an
    // address to compare.
    Game::GameStartBehaviour* old = Bootstrap();
    engine::Text* text = old->playerNumText;
    old->Restart();
    EXPECT_EQ(text->text(), "Finding Player 0/6");
    std::vector<std::string> seen;
    // The condition is tested before each read, because the text belongs to the old scene and must
    // not be touched once a new bootstrap has taken over. The cap of 120 frames, two seconds, ends
    // the loop if the restart never happens.
    for (int i = 0; i < 120 && Bootstrap() == old; ++i) {
        // Stores a text only when it differs from the last one, so a step that stays up for many
        // frames counts once.
        if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
        eng.Step();
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Finding Player 0/6", "Finding Player 1/6", "Finding Player 2/6",
                                        "Finding Player 3/6", "Finding Player 4/6", "Finding Player 5/6",
                                        "Finding Player 6/6"}));
    // A few frames for the new bootstrap to finish start-up; a context that is not null is the
    // sign that it did.
    Frames(3);
    ASSERT_NE(Bootstrap(), nullptr);
    EXPECT_NE(Bootstrap(), old) << "a fresh bootstrap runs start-up again";
    EXPECT_NE(Bootstrap()->Context(), nullptr);
}

TEST_F(GameStatesFlow, TwoCharacterHideLevelHasNoAiHiders) {
    // Characters are named from zero, so the second is Character1. Its squared distance from the
    // origin is 0.5 against 32 for the first, which makes it the seeker although it is listed
    // last.
    level.characters = {{4, 0, 4}, {0.5f, 0, 0.5f}};  // the second one is nearer the origin
    LoadGameplay();
    Seconds(4.0);
    ASSERT_EQ(CurrentStateName(), "Game::States::GamePlayHideState");
    Game::LevelView* levelView = Bootstrap()->Context()->Get<Game::LevelView>();
    EXPECT_EQ(levelView->Units[0]->gameObject()->name(), "Character1") << "swapped into the seeker's slot";
    // Two units less the seeker and the player leave none, and play must still start.
    EXPECT_EQ(Bootstrap()->GameManager->EnemiesCount(), 0);
    EXPECT_EQ(Bootstrap()->GameManager->Player()->View(), levelView->Units[1]);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameStatesFlow, PlayStateBindsMediatorsUntilItIsLeft) {
    LoadGameplay();
    Seconds(4.0);
    // The cast gives null if another state is current, and the assertion then stops the test
    // before AddMediator is called.
    auto* play = dynamic_cast<Game::States::GamePlayHideState*>(Machine()->Current());
    ASSERT_NE(play, nullptr);
    std::vector<std::string> log;
    // The test shares ownership, so the tick count can still be read after the play state has let
    // go of the mediator.
    auto counter = std::make_shared<TickCounter>();
    counter->log = &log;
    play->AddMediator(counter, Bootstrap()->Context()->Get<GameView>()->GameHud);
    Frames(30);
    // The timer ticks once a frame, so 30 frames must give exactly 30; a double subscription would
    // give 60.
    EXPECT_EQ(counter->ticks, 30) << "injected with the scene's timer and subscribed while shown";
    Machine()->SwitchToState(std::make_shared<Game::States::GameUnloadState>());
    // Ten more frames would raise the count to 40 if the subscription had survived the switch.
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(counter->ticks, 30) << "unbound when the play state was left";
}

TEST_F(GameStatesFlow, CallForHelpWorksOnceInEveryHideGame) {
    LoadGameplay();
    // The second game follows from the first through the unload state in the same gameplay scene,
    // so listeners or button states left over from game one would show in game two.
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        Seconds(4.0);
        ASSERT_EQ(CurrentStateName(), "Game::States::GamePlayHideState");
        // Fetched again in each pass, because the level and its units are replaced between the
        // games.
        Game::GameManager* manager = Bootstrap()->GameManager.get();
        Game::UnitView* player = Bootstrap()->Context()->Get<Game::LevelView>()->Units[1];
        engine::Button* help = Bootstrap()->Context()->Get<GameView>()->GameHud->BtnCallForHelp;
        EXPECT_FALSE(help->gameObject()->activeSelf()) << "a new game starts without it, however the last one ended";

        // Kill means caught, not gone: Rescue further down brings the same unit back into play.
        manager->Kill(player);
        EXPECT_TRUE(help->gameObject()->activeSelf()) << "shown while the player is caught";
        EXPECT_TRUE(player->BubbleController->_sadBubble->activeInHierarchy());
        // If the hide state did not remove its listener on leaving, the second game would count
        // three here and one press would call twice.
        EXPECT_EQ(help->onClick.listenerCount(), 2u)
            << "the click sound and the state's one listener, also in a later game";
        help->Press();
        EXPECT_TRUE(player->BubbleController->_rescueBubble->activeInHierarchy())
            << "the call bubble pops up";
        EXPECT_FALSE(player->BubbleController->_sadBubble->activeSelf());
        // Two seconds cover the 1.6 s for which the call bubble stays up.
        Seconds(2.0);
        EXPECT_TRUE(player->BubbleController->_sadBubble->activeSelf())
            << "back to the sad bubble after 1.6 s";

        manager->Rescue(player);
        EXPECT_FALSE(help->gameObject()->activeSelf());
        EXPECT_FALSE(player->BubbleController->_mainHolder->activeSelf());
        // The hardest ending for the next pass, whose first check expects the button to be hidden
        // again.
        manager->Kill(player);  // this game ends with the player in the cage and the button up
        Machine()->SwitchToState(std::make_shared<Game::States::GameUnloadState>());
        // Read straight after the switch, so the listener has to go as the state is left, not on a
        // later frame.
        EXPECT_EQ(help->onClick.listenerCount(), 1u) << "only the click sound stays when the hide state is left";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
