// Whole play states in the real gameplay scene on the virtual clock: the HUD's countdown and
// clock, its goal line and the hide phase's call, the ends of a hide and a seek game with their
// poses and camera moves, the end screen's level rules and the win panel's payment.

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "GameplayFixture.h"
#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/LosePanelController.h"
#include "gameplay/ui/PauseHud.h"
#include "gameplay/ui/RadarHudMediator.h"
#include "gameplay/ui/UnitsHolderHud.h"
#include "gameplay/ui/WinPanelController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/FxSoundTable.h"
#include "meta/UserData.h"
#include "platform/sdk/EventJournal.h"

using Game::AnimationType;
using Game::UnitView;

// Drives whole games through the real scene. The accessors go through Bootstrap at each call, so
// they follow a scene reload, whereas a pointer a test has stored belongs to the scene it was read
// from. They need a loaded gameplay scene, as most of the links are followed without a null check.
class PlayGame : public GameplayFixture {
protected:
    void SetUp() override {
        // The base comes first because it installs the recording device and the scene list that
        // the lines below build on.
        GameplayFixture::SetUp();
        // The audio object is made before the gameplay scene loads and is marked to outlive scene
        // changes, so sounds can still be counted after a reload.
        engine::GameObject::Create("Audio")->AddComponent<AudioManager>()->isDontDestroyOnLoad = true;
        engine::SceneManager::RegisterBuilder("HomeScene", [](engine::Scene&) { engine::GameObject::Create("Home"); });
    }
    // Loads the scene and waits until the play state's hunt has begun.
    void StartHunt(const char* mode) {
        // The mode is stored before the load, so the scene finds it when it starts.
        UserData::SetCurrentPlayMode(mode);
        LoadGameplay();
        WaitForPlay();
        // A failed ASSERT returns from this helper alone; the calling test carries on with its
        // next line.
        ASSERT_NE(Play(), nullptr) << CurrentStateName();
        // Three seconds of hide phase plus one more bring the game past the whole-second tick that
        // opens the hunt. With the fixture's 60 s level, the clock then reads about 59 s.
        Seconds(4.0);
    }
    // Steps until the menu's intro has handed over to the play state.
    void WaitForPlay() {
        // The cap of 600 frames is ten seconds of virtual time. Running out is not reported here,
        // so callers check Play() afterwards.
        for (int i = 0; i < 600 && !Play(); ++i) Frames(1);
    }
    // The cast gives null while another state, such as the menu or the unloading one, is current.
    // The tests use that null to tell that a game has not begun or is being swapped out.
    Game::States::BaseGamePlayState* Play() const {
        return dynamic_cast<Game::States::BaseGamePlayState*>(Machine()->Current());
    }
    GameView* View() const { return Bootstrap()->Context()->Get<GameView>(); }
    Game::LevelView* Level() const { return Bootstrap()->Context()->Get<Game::LevelView>(); }
    // Index 0 is the seeker and the rest are hiders. The player is unit 1 in a hide game and unit
    // 0 in a seek game. at() throws on an index beyond the level's cast.
    UnitView* Unit(int i) const { return Level()->Units.at(static_cast<std::size_t>(i)); }
    Game::GameManager* Manager() const { return Bootstrap()->GameManager.get(); }
    Game::GameModel* Model() const { return Bootstrap()->Context()->Get<Game::GameModel>(); }
    engine::GameObject* CameraTarget() const { return View()->CameraFollower->player.get(); }
    void Kill(std::initializer_list<int> units) {
        // Catches the units directly, without chasing them and without stepping a frame. The game
        // judges the result on a later tick, which is why NextTick usually follows.
        for (int i : units) Manager()->Kill(Unit(i));
    }
    // Past the next whole-second tick.
    void NextTick() { Seconds(1.05); }
    bool PanelShown(int index) const {
        auto* panel = View()->EndGameHud->Panel(index);
        // activeInHierarchy also takes the parents into account, so a panel under a hidden end
        // screen counts as not shown, as does a missing one.
        return panel && panel->gameObject()->activeInHierarchy();
    }
    // Counts since the last audio->Clear(), so a test clears first when earlier beeps or clicks
    // would add to the number.
    int Plays(FxSoundClip clip) const { return audio->CountOf(FxSoundTable::Name(clip)); }
};

TEST_F(PlayGame, CountdownShowsEachSecondsPictureThenTheClockRuns) {
    UserData::SetCurrentPlayMode("Hide");
    LoadGameplay();
    WaitForPlay();
    ASSERT_NE(Play(), nullptr);
    Game::UI::GameHud* hud = View()->GameHud;
    EXPECT_EQ(hud->_txtTimeToHideLabel->text(), "Starting in") << "both play states use the plain label";
    EXPECT_FALSE(hud->_txtTimeLeft->gameObject()->activeSelf()) << "no clock during the countdown";
    // One pass lasts 0.25 + 0.35 + 0.4 = 1 s, in step with the countdown. The digit also indexes
    // its picture: at 3, countdowns[3] is active and the others are off.
    for (int second = 3; second >= 0; --second) {
        SCOPED_TRACE(second);
        EXPECT_EQ(hud->LastCountdown(), hud->countdowns[static_cast<std::size_t>(second)]);
        EXPECT_TRUE(hud->LastCountdown()->activeSelf());
        EXPECT_EQ(hud->_txtTimeToHide->text(), std::to_string(second));
        for (std::size_t i = 0; i < hud->countdowns.size(); ++i)
            if (static_cast<int>(i) != second) {
                EXPECT_FALSE(hud->countdowns[i]->activeSelf());
            }
        // The scale is sampled twice within the second: near its peak of 2 after 0.25 s and back
        // near 1 after 0.6 s.
        Seconds(0.25);
        EXPECT_GT(hud->_txtTimeToHide->transform()->localScale().x, 1.9f) << "popped to twice its size";
        Seconds(0.35);
        EXPECT_NEAR(hud->_txtTimeToHide->transform()->localScale().x, 1.0f, 0.05f) << "and back";
        Seconds(0.4);
    }
    Seconds(0.1);
    EXPECT_LT(hud->_txtTimeToHide->alpha(), 0.05f) << "the 0 fades out";
    EXPECT_LT(hud->_txtTimeToHideLabel->alpha(), 0.05f);
    // The digits 3, 2 and 1 give the plain beep and 0 gives the final one, which makes 3 and 1.
    EXPECT_EQ(Plays(FxSoundClip::CountdownBeep), 3);
    EXPECT_EQ(Plays(FxSoundClip::CountdownBeepFinal), 1);
    EXPECT_TRUE(hud->_txtTimeLeft->gameObject()->activeSelf());
    // By now 4.1 s have passed, so the clock has run for 1.1 s since the countdown ended and shows
    // 59 whole seconds.
    EXPECT_EQ(hud->_txtTimeLeft->text(), "0:59") << "the fixture's level lasts 60 s";
    // The streamed part is evaluated only when the check fails, that is when errors has an entry,
    // so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayGame, TimeRunsOutWithTheLastFiveSecondsBeepedOnce) {
    StartHunt("Hide");
    // Drops the opening countdown's beeps, which use the same two clips and would otherwise be
    // counted with the closing ones.
    audio->Clear();
    // The clock started when the three-second countdown ended, one second ago.
    Seconds(59.0 - 6.5);  // six and a half seconds left
    EXPECT_EQ(Plays(FxSoundClip::CountdownBeep), 0);
    EXPECT_FALSE(Model()->IsTimeOut);
    // From 6.5 s down to 4.5 s left, so just the five-second mark has been crossed.
    Seconds(2.0);
    EXPECT_EQ(Plays(FxSoundClip::CountdownBeep), 1) << "started once at five seconds left";
    // Takes the clock from 4.5 s left to 0.1 s past zero. The plain beep has then sounded at 5, 4,
    // 3, 2 and 1, and the final one at 0.
    Seconds(4.6);
    EXPECT_TRUE(Model()->IsTimeOut);
    EXPECT_EQ(Plays(FxSoundClip::CountdownBeep), 5);
    EXPECT_EQ(Plays(FxSoundClip::CountdownBeepFinal), 1);
    EXPECT_EQ(View()->GameHud->_txtTimeLeft->text(), "0:00");
    // Running out of time sets the flag on the model; the play state draws the result on its next
    // whole-second tick.
    NextTick();
    EXPECT_TRUE(Play()->GameEnded());
    EXPECT_TRUE(Play()->PlayerWon()) << "the player's hider was never caught";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayGame, HideGameEnds) {
    struct Case {
        const char* name;
        std::vector<int> caught;
        bool timeOut;
        bool win;
        AnimationType seeker;
        int camera;  // unit the camera follows at the end
        std::vector<int> cheering;
    };
    // Winning depends on the player's own hider, unit 1, being free when time runs out. The camera
    // goes to the player if free, else to a hider who is, else to the seeker. The second case
    // shows that catching all five ends the game without a timeout.
    const Case cases[] = {
        {"time out, player caged, one AI hider free", {1, 2, 3, 4}, true, false, AnimationType::Idle, 5, {5}},
        {"all five caged", {1, 2, 3, 4, 5}, false, false, AnimationType::WinHappy, 0, {0}},
        {"time out, player free", {2, 3}, true, true, AnimationType::Idle, 1, {1, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level and the journal are reset in each pass, before the hunt starts, so the
        // expected level is 1 every time and the journal holds this game's start and end alone.
        UserData::SetCurrentLevel(0);
        platform::EventJournal::Shared().Clear();
        StartHunt("Hide");
        ASSERT_NE(Manager()->Seeker, nullptr) << "the hunt has begun";
        for (int i : c.caught) Manager()->Kill(Unit(i));
        // The HUD's count is read before any frame runs: a catch fills a slot at once.
        EXPECT_EQ(View()->UnitsHolderHud->Count(), static_cast<int>(c.caught.size()));
        // Setting the flag stands in for playing out the remaining 59 s; the state reads it on the
        // next tick just as if the clock had set it.
        if (c.timeOut) Model()->IsTimeOut = true;
        NextTick();
        ASSERT_TRUE(Play()->GameEnded());
        EXPECT_EQ(Play()->PlayerWon(), c.win);
        EXPECT_TRUE(Manager()->isGameEnd);
        EXPECT_FALSE(View()->GameHud->gameObject()->activeSelf());
        EXPECT_EQ(Unit(0)->GetAnimationType(), c.seeker);
        for (int i : c.cheering) EXPECT_EQ(Unit(i)->GetAnimationType(), AnimationType::WinHappy) << "unit " << i;
        EXPECT_EQ(CameraTarget(), Unit(c.camera)->gameObject());
        EXPECT_TRUE(View()->EndGameHud->gameObject()->activeSelf());
        // Panel 0 is the win panel and panel 1 the lose panel, and exactly one of them may be up.
        EXPECT_EQ(PanelShown(0), c.win);
        EXPECT_EQ(PanelShown(1), !c.win);
        EXPECT_EQ(UserData::CurrentLevel(), 1) << "won or lost, the level moves on";
        EXPECT_EQ(platform::EventJournal::Shared().Names("attribution"),
                  (std::vector<std::string>{"HideModeStarted", c.win ? "HideModeWin" : "HideModeLose"}));
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

TEST_F(PlayGame, SeekGameEnds) {
    {
        SCOPED_TRACE("all caught before the time runs out");
        // The load inside StartHunt builds a fresh cast, so the catches of one block do not reach
        // the next.
        StartHunt("Seek");
        ASSERT_NE(Manager()->Player(), nullptr) << "the player's seeker moves once the hunt begins";
        EXPECT_TRUE(View()->GameHud->Joystick->gameObject()->activeSelf());
        // Unit 3 stands for the hiders here. The block below shows the reverse, with free hiders
        // visible again once the game is over.
        EXPECT_FALSE(Unit(3)->IsVissible()) << "hiders turn invisible for the hunt";
        Kill({1, 2, 3, 4, 5});
        EXPECT_EQ(View()->UnitsHolderHud->Count(), 5);
        NextTick();
        ASSERT_TRUE(Play()->GameEnded());
        EXPECT_TRUE(Play()->PlayerWon());
        EXPECT_EQ(Unit(0)->GetAnimationType(), AnimationType::WinHappy);
        EXPECT_TRUE(PanelShown(0));
    }
    {
        SCOPED_TRACE("time out with two hiders free");
        StartHunt("Seek");
        // Leaves units 2 and 4 free. One free hider would already cost the seeker the game on a
        // timeout, and two also show which of them the camera picks.
        Kill({1, 3, 5});
        Model()->IsTimeOut = true;
        NextTick();
        ASSERT_TRUE(Play()->GameEnded());
        EXPECT_FALSE(Play()->PlayerWon());
        EXPECT_EQ(Unit(0)->GetAnimationType(), AnimationType::Idle);
        for (int i : {2, 4}) {
            EXPECT_TRUE(Unit(i)->IsVissible());
            EXPECT_EQ(Unit(i)->GetAnimationType(), AnimationType::WinHappy);
        }
        EXPECT_EQ(CameraTarget(), Unit(2)->gameObject()) << "the first free hider";
        EXPECT_TRUE(PanelShown(1));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayGame, JoystickWaitsForTheSeekHunt) {
    UserData::SetCurrentPlayMode("Seek");
    LoadGameplay();
    WaitForPlay();
    ASSERT_NE(Play(), nullptr);
    EXPECT_EQ(View()->Joystick, View()->GameHud->Joystick) << "the player's unit reads the HUD's stick";
    EXPECT_FALSE(View()->GameHud->Joystick->gameObject()->activeSelf());
    EXPECT_EQ(Manager()->Player(), nullptr) << "the seeker has no controller in the hide phase";
    // The wait stops just short of the 3 s phase. The next one ends at 4.1 s, because the hunt
    // opens on a whole-second tick and not at the exact end of the phase.
    Seconds(2.9);
    EXPECT_FALSE(View()->GameHud->Joystick->gameObject()->activeSelf()) << "the hide phase lasts 3 s";
    Seconds(1.2);  // the first whole-second tick after it
    EXPECT_TRUE(View()->GameHud->Joystick->gameObject()->activeSelf());
    EXPECT_NE(Manager()->Player(), nullptr);
}

TEST_F(PlayGame, RestartMovesTheStoredLevelOn) {
    struct Case {
        const char* name;
        int storedLevel;
        bool timeOutWin;  // time out with the player free; otherwise all five caged
        int level;        // the model's level afterwards; 0 = no stored model
    };
    // The first win moves the stored level from 1 to 2. A win from 5 would reach 6, the number of
    // scenes in the fixture's build list, so the model is dropped instead; a loss drops it
    // whatever the level.
    const Case cases[] = {{"win", 1, true, 2}, {"loss", 1, false, 0}, {"win reaching the build's size", 5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GameModel stored;
        stored.Level = c.storedLevel;
        // Saved before the hunt so that the scene loads with a model already in the preferences.
        stored.Save();
        StartHunt("Hide");
        if (c.timeOutWin)
            Model()->IsTimeOut = true;
        else
            Kill({1, 2, 3, 4, 5});
        NextTick();
        ASSERT_TRUE(Play()->GameEnded());
        // Read before the button is used, which pins the change of the model to the restart and
        // not to the end of the game.
        EXPECT_EQ(Game::GameModel::Load().Level, c.storedLevel) << "the end of a game writes no model";
        engine::Button* restart = View()->EndGameHud->BtnRestart;
        if (c.timeOutWin) {
            // Invoke runs the click handler directly, so the win case needs neither the wait nor
            // the visible button of the loss case.
            restart->onClick.Invoke();  // the end screen's handler; the button sits on the lose panel
        } else {
            EXPECT_FALSE(restart->IsInteractable()) << "held back while the lose panel opens";
            Seconds(4.5);
            restart->Press();
        }
        if (c.level == 0) {
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(Game::GameModel::Key));
        } else {
            EXPECT_EQ(Game::GameModel::Load().Level, c.level);
        }
        // The handler changes state at once, with no frame in between; a second later the swap is
        // through and the menu state waits with the new level.
        EXPECT_EQ(CurrentStateName(), "Game::States::GameUnloadState");
        Seconds(1.0);
        EXPECT_EQ(CurrentStateName(), "Game::States::GameMenuState") << "the next level is loaded";
        EXPECT_FALSE(View()->EndGameHud->gameObject()->activeSelf());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayGame, WinPanelCreditsTheCoinsOnceAfterTheFlightThenGoesHome) {
    UserData::SetTotalMoney(100);
    // The key has to be absent at the start, or its absence at the end would say nothing about
    // what the win wrote.
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(Game::GameModel::Key));
    StartHunt("Seek");
    Kill({1, 2, 3, 4, 5});
    NextTick();
    ASSERT_TRUE(PanelShown(0));
    auto* panel = dynamic_cast<Game::UI::WinPanelController*>(View()->EndGameHud->Panel(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->m_btnClaimBonus->IsInteractable()) << "locked while the panel opens";
    // After 4.1 s the bonus button is open, and 3 s more bring the plain claim. Other tests that
    // use this panel wait the sum, 7.1 s.
    Seconds(4.1);
    EXPECT_EQ(panel->TotalCoin(), 200) << "the seek win bonus";
    EXPECT_TRUE(panel->m_btnClaimBonus->IsInteractable());
    EXPECT_FALSE(panel->m_btnClaimCoins->gameObject()->activeSelf()) << "the plain claim comes 3 s later";
    Seconds(3.0);
    ASSERT_TRUE(panel->m_btnClaimCoins->gameObject()->activeSelf());
    audio->Clear();
    panel->m_btnClaimCoins->Press();
    panel->m_btnClaimCoins->Press();  // a second press while paying does nothing
    // Checked right after the presses: claiming starts the flight and leaves the balance alone
    // until the coins land.
    EXPECT_EQ(UserData::TotalMoney(), 100);
    engine::Transform* flight = View()->EndGameHud->transform()->Find("CoinFlight");
    ASSERT_NE(flight, nullptr);
    // The waits add up to one second: all ten coins are in the holder at 0.5 s, still unpaid at
    // 0.9 s, and paid as 100 + 200 = 300 by 1.0 s.
    Seconds(0.5);
    EXPECT_EQ(flight->childCount(), 10u) << "after the burst, every coin flies in the holder";
    Seconds(0.4);
    EXPECT_EQ(UserData::TotalMoney(), 100) << "the coins are still flying";
    Seconds(0.1);
    EXPECT_EQ(UserData::TotalMoney(), 300);
    EXPECT_EQ(flight->childCount(), 0u) << "landed and gone";
    EXPECT_EQ(View()->EndGameHud->m_moneyText->text(), "300");
    EXPECT_EQ(Plays(FxSoundClip::Ka_ching), 1);
    // The way home unloads the gameplay scene, so panel and flight must not be touched after this
    // wait; the checks below go through static calls.
    Seconds(2.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_EQ(UserData::TotalMoney(), 300) << "credited once";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Game::GameModel::Key)) << "a win home writes no model";
}

TEST_F(PlayGame, KeysPressTheEndScreensButtonAndEscapeOpensThePausePanel) {
    // The key is held for one frame and up for the next, so the game sees a separate press for
    // every tap, even when the same key comes twice in a row.
    auto tap = [this](engine::Key key) {
        eng.input().InjectKey(key, true);
        Frames(1);
        eng.input().InjectKey(key, false);
        Frames(1);
    };
    StartHunt("Hide");
    Kill({1, 2, 3, 4, 5});
    NextTick();
    ASSERT_TRUE(PanelShown(1));
    // Enter arrives while the button is still locked, so the play state stays current. Space does
    // the same job once the 4.5 s have passed.
    tap(engine::Key::Enter);
    EXPECT_NE(Play(), nullptr) << "the restart is held back while the panel opens";
    Seconds(4.5);
    tap(engine::Key::Space);
    EXPECT_EQ(Play(), nullptr) << "Space pressed the restart: the level is being swapped";
    Seconds(1.0);
    // After the swap the menu state comes first, and its intro has to finish before there is a
    // play state again.
    WaitForPlay();
    ASSERT_NE(Play(), nullptr) << "the next game";
    Seconds(4.0);
    tap(engine::Key::Escape);
    EXPECT_TRUE(View()->PauseHud->IsShown());
    EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), "HomeScene") << "Escape no longer leaves";
    tap(engine::Key::Escape);
    EXPECT_FALSE(View()->PauseHud->IsShown()) << "a second Escape resumes";
    // Pauses again so that Home is pressed with the time scale at 0, which makes the last check
    // show that leaving restores it.
    tap(engine::Key::Escape);
    View()->PauseHud->BtnHome->Press();
    // One frame ends with the load of the scene and the next one starts it.
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "home with the clock running";
}

TEST_F(PlayGame, PausePanelStopsTheGameAndRestartsWithTheClockRunning) {
    StartHunt("Hide");
    // Two clocks are at work, the engine's time and the game's own timer, and each has its own
    // scale. A pause that stopped one of them would leave the other running, so both are checked.
    Game::Core::Timer* timer = Bootstrap()->GetTimer();
    Game::UI::PauseHud* panel = View()->PauseHud;
    engine::Joystick* stick = View()->GameHud->Joystick;
    UnitView* player = Manager()->Player()->View();
    // The text is copied, since the label itself goes on changing once the game resumes.
    const std::string clock = View()->GameHud->_txtTimeLeft->text();
    const double gameTime = engine::Time::time();

    View()->GameHud->BtnPause->Press();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(timer->TimeScale(), 0.0f);
    const glm::vec3 at = player->transform()->position();
    eng.input().InjectKey(engine::Key::Right, true);
    // Seconds counts engine steps and not game time, so 180 frames still run here while the time
    // scale is 0. The held key has every chance to move the player.
    Seconds(3.0);
    eng.input().InjectKey(engine::Key::Right, false);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "the stick takes no input behind the panel";
    EXPECT_FLOAT_EQ(timer->DeltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::time(), gameTime, 1e-6);
    EXPECT_EQ(View()->GameHud->_txtTimeLeft->text(), clock) << "the clock stands";
    EXPECT_NEAR(glm::distance(player->transform()->position(), at), 0.0f, 1e-4f);

    panel->BtnResume->Press();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(timer->TimeScale(), 1.0f);
    Seconds(0.5);
    // Half a second of frames has to add more than 0.4 s to the time read before the pause, which
    // shows that the 3 s behind the panel were not caught up.
    EXPECT_GT(engine::Time::time(), gameTime + 0.4);

    View()->GameHud->BtnPause->Press();
    // Kept for comparison only. The restart reloads the gameplay scene, so this object must not be
    // used afterwards.
    const Game::GameStartBehaviour* before = Bootstrap();
    panel->BtnRestart->Press();
    // Restart has to lift the pause first: a wait in game time would not end at a scale of 0.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the transition waits in game time";
    EXPECT_TRUE(Bootstrap()->transitionCanvasGroup->gameObject()->activeSelf()) << "Finding Player";
    Seconds(2.0);
    ASSERT_NE(Bootstrap(), nullptr);
    EXPECT_NE(Bootstrap(), before) << "the gameplay scene was loaded afresh";
    EXPECT_FALSE(Bootstrap()->IsPaused());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Escape pressed while a rewarded ad is up opens no panel: the ad gives the game its time back
// when it closes, and the game would run behind a panel that says it is paused.
TEST_F(PlayGame, NoPauseWhileAFullScreenAdIsUp) {
    engine::GameObject* adsObject = engine::GameObject::Create("AdsController");
    auto* ads = adsObject->AddComponent<AdsController>();
    // The controller is made before StartHunt loads the scene. Without this call the load would
    // destroy it and leave ads dangling.
    engine::SceneManager::DontDestroyOnLoad(adsObject);
    StartHunt("Seek");
    // The flag alone stands for a running ad, so no ad has to load. The same press is repeated
    // with the flag down to show that nothing else held the pause back.
    ads->isShowingNormalAd = true;
    View()->GameHud->BtnPause->Press();
    EXPECT_FALSE(Bootstrap()->IsPaused());
    EXPECT_FALSE(View()->PauseHud->IsShown());
    ads->isShowingNormalAd = false;
    View()->GameHud->BtnPause->Press();
    EXPECT_TRUE(Bootstrap()->IsPaused()) << "once the ad has gone";
    View()->PauseHud->BtnResume->Press();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayGame, NoPauseOnceTheGameHasEnded) {
    StartHunt("Hide");
    Kill({1, 2, 3, 4, 5});
    NextTick();
    ASSERT_TRUE(Manager()->isGameEnd);
    // Both ways in are tried: the direct call, which answers false when refused, and the Escape
    // key. The time scale must still be 1 afterwards.
    EXPECT_FALSE(Bootstrap()->Pause());
    eng.input().InjectKey(engine::Key::Escape, true);
    Frames(1);
    eng.input().InjectKey(engine::Key::Escape, false);
    Frames(1);
    EXPECT_FALSE(View()->PauseHud->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PlayGame, LosePanelSaysWhyAndItsHomeButtonMovesTheModelOnLikeTheRestart) {
    // The arguments are whether time ran out, the hiders caught and the hiders in all. With 3 of 5
    // caught, 5 - 3 = 2 are free; with 4 of 5 it is 1 and the word turns singular.
    EXPECT_EQ(Game::UI::LosePanelController::Reason(false, 5, 5), "Caught!");
    EXPECT_EQ(Game::UI::LosePanelController::Reason(true, 3, 5), "Time's up: 2 hiders still free");
    EXPECT_EQ(Game::UI::LosePanelController::Reason(true, 4, 5), "Time's up: 1 hider still free");

    Game::GameModel stored;
    stored.Level = 1;
    stored.Save();
    StartHunt("Seek");
    // Three of the five are caught, so the panel in the running game must show the same sentence
    // as the direct call with 3 and 5 above.
    Kill({1, 3, 5});
    Model()->IsTimeOut = true;
    NextTick();
    ASSERT_TRUE(PanelShown(1));
    auto* lose = dynamic_cast<Game::UI::LosePanelController*>(View()->EndGameHud->Panel(1));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->m_textReason->text(), "Time's up: 2 hiders still free");
    engine::Button* home = View()->EndGameHud->BtnHome;
    EXPECT_FALSE(home->IsInteractable()) << "held back while the panel opens, like the restart";
    Seconds(4.5);
    ASSERT_TRUE(home->IsInteractable());
    home->Press();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Game::GameModel::Key)) << "a loss drops the stored model, as the restart does";
    // The model is already gone before these frames; they are there for the scene change alone.
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayGame, EveryHelpPressSoundsAndShowsTheCall) {
    StartHunt("Hide");
    UnitView* player = Manager()->Player()->View();
    // Caging the player does not end a hide game while other hiders are free, so the HUD stays up
    // and offers the help button at once.
    Manager()->Kill(player);
    engine::Button* help = View()->GameHud->BtnCallForHelp;
    ASSERT_TRUE(help->gameObject()->activeInHierarchy());
    audio->Clear();
    for (int press = 1; press <= 3; ++press) {
        help->Press();
        Frames(1);
        // The count runs on over the loop, so press number two must read 2. A press swallowed by a
        // cooldown or by a bubble still showing would break the sequence.
        EXPECT_EQ(Plays(FxSoundClip::ButtonClick), press);
        EXPECT_TRUE(player->BubbleController->_rescueBubble->activeInHierarchy());
        Seconds(0.5);
    }
}

TEST_F(PlayGame, WinPanelBonusPaysTheMultipliedCoinsOnceAndMarksTheAdWatched) {
    engine::Settings::Set("ads.appKey", "a1b2c3d4e");  // the stand-in serves ads: a break ad loads
    engine::GameObject* adsObject = engine::GameObject::Create("AdsController");
    adsObject->AddComponent<AdsController>();
    adsObject->AddComponent<AdsManager>();  // the pacing the way home asks for the break ad
    // One controller serves both passes, so it has to survive the scene loads that StartHunt
    // makes.
    engine::SceneManager::DontDestroyOnLoad(adsObject);
    engine::PlayerPrefs::SetInt(AdsController::Key_QuickRewardAds, 1);  // the rewarded ad pays at once
    struct Case {
        const char* name;
        bool bonus;
        int paid;
    };
    for (const Case c : {Case{"bonus on the x5 part", true, 1000}, Case{"plain claim", false, 200}}) {
        SCOPED_TRACE(c.name);
        // Starting from zero makes the balance equal to the payout: 200 for the plain claim and
        // 200 x 5 = 1000 for the bonus.
        UserData::SetTotalMoney(0);
        StartHunt("Seek");
        Kill({1, 2, 3, 4, 5});
        NextTick();
        auto* panel = dynamic_cast<Game::UI::WinPanelController*>(View()->EndGameHud->Panel(0));
        ASSERT_NE(panel, nullptr);
        // The 4.1 s until the bonus opens plus the 3 s until the plain claim appears, so either
        // button can be pressed.
        Seconds(7.1);
        const float part = panel->m_bonusBarRect->width() / 5.0f;
        // On a bar 500 wide a part is 100, and the indicator is put at 250, the centre of the
        // third part from 200 to 300. No frame runs before the press, so it cannot move on in
        // between.
        panel->m_bonusIndicator->SetAnchoredPosition({2.5f * part, 0.0f});  // the middle part
        // Without a loaded ad the bonus case would find no break ad for the wrong reason, so
        // readiness is required first.
        ASSERT_TRUE(AdsController::Instance()->IsInterAdsReady()) << "a break ad could show";
        platform::EventJournal::Shared().Clear();
        if (c.bonus) {
            EXPECT_EQ(panel->GetBonusMultiply(), 5);
            panel->m_btnClaimBonus->Press();
            // The second press must neither start another ad payout nor add to the coins.
            panel->m_btnClaimBonus->Press();
        } else {
            panel->m_btnClaimCoins->Press();
        }
        Seconds(1.0);
        EXPECT_EQ(UserData::TotalMoney(), c.paid) << "paid once";
        EXPECT_EQ(panel->HasWatchAds(), c.bonus);
        // Goes on past the payment to catch a late second credit, and gives the break ad's event
        // time to reach the journal.
        Seconds(0.6);
        EXPECT_EQ(UserData::TotalMoney(), c.paid);
        // The way home shows the "EndLevel" break ad only when no rewarded ad was watched.
        const auto names = platform::EventJournal::Shared().Names("attribution");
        EXPECT_EQ(std::count(names.begin(), names.end(), "InterAdsEndLevel"), c.bonus ? 0 : 1);
    }
}

TEST_F(PlayGame, AGamepadSteersThroughTheJoystickAndPressesHelpAndTheEndScreen) {
    // Down for one frame and up for one, so the button is seen as a fresh press when it is used
    // again for the end screen.
    auto pad = [this](engine::Key button) {
        eng.input().InjectKey(button, true);
        Frames(1);
        eng.input().InjectKey(button, false);
        Frames(1);
    };
    StartHunt("Hide");
    engine::Joystick* stick = View()->GameHud->Joystick;
    // This push is about 0.14 long and must read as exactly zero, so that a worn stick at rest
    // does not move the player.
    eng.input().InjectPadStick({0.1f, 0.1f});
    Frames(2);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "inside the dead zone";
    // The value comes through as 0.8 and is neither rescaled for the dead zone nor rounded up to a
    // full push.
    eng.input().InjectPadStick({0.0f, 0.8f});
    Frames(2);
    EXPECT_NEAR(stick->Direction().y, 0.8f, 1e-4f) << "analogue, as far as the stick is pushed";
    eng.input().InjectPadStick({0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

    UnitView* player = Manager()->Player()->View();
    Manager()->Kill(player);
    audio->Clear();
    // The same button serves whichever screen is up: the help call while the game runs, the
    // restart once the lose panel has opened.
    pad(engine::Key::PadA);
    EXPECT_EQ(Plays(FxSoundClip::ButtonClick), 1) << "A pressed HELP";
    EXPECT_TRUE(player->BubbleController->_rescueBubble->activeInHierarchy());

    // With the player already caged, these four complete the five and end the game without a
    // timeout.
    Kill({2, 3, 4, 5});
    NextTick();
    ASSERT_TRUE(PanelShown(1));
    Seconds(4.5);
    pad(engine::Key::PadA);
    EXPECT_EQ(Play(), nullptr) << "A pressed TRY AGAIN";
}

// What the HUD asks of the player: in a hide game the "Run and hide!" call and its arrow away
// from the seeker during the hide phase only, and the goal under the slots; a seek game never
// shows the call, and its goal counts the level's hiders.
TEST_F(PlayGame, HudSaysWhatWinsAndTheHidePhaseCallsToRun) {
    struct Case {
        const char* mode;
        std::size_t characters;
        const char* goal;
    };
    // One character is the seeker, so the goal counts one less than the cast: 6 characters give 5
    // and 3 give 2.
    for (const Case& c : {Case{"Hide", 6, "Don't get caught!"}, Case{"Seek", 6, "Catch all 5!"},
                          Case{"Seek", 3, "Catch all 2!"}}) {
        SCOPED_TRACE(std::string(c.mode) + " with " + std::to_string(c.characters) + " characters");
        // Has to come before the load, because the level builder reads the list at that point. The
        // cases go from 6 to 3, so resize only cuts characters off.
        level.characters.resize(c.characters);
        UserData::SetCurrentPlayMode(c.mode);
        LoadGameplay();
        WaitForPlay();
        ASSERT_NE(Play(), nullptr);
        Game::UI::GameHud* hud = View()->GameHud;
        Game::UI::UnitsHolderHud* slots = View()->UnitsHolderHud;
        const bool hide = std::string(c.mode) == "Hide";
        // Half a second in is well inside the 3 s hide phase; the 2.7 s further down bring the
        // total to 3.2 s, just past it.
        Seconds(0.5);
        EXPECT_EQ(slots->_txtGoal->text(), c.goal);
        EXPECT_TRUE(slots->_txtGoal->gameObject()->activeInHierarchy());
        EXPECT_EQ(hud->RunAndHideCall->activeInHierarchy(), hide) << "the call belongs to hide games";
        EXPECT_EQ(hud->TrWayOutArrow->gameObject()->activeInHierarchy(), hide);
        if (hide) {
            // The arrow stands beside the player's character and points away from the seeker.
            auto* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            const glm::vec3 me = cam->WorldToScreenPoint(Unit(1)->transform()->position());
            const glm::vec3 seeker = cam->WorldToScreenPoint(Unit(0)->transform()->position());
            // The arrow's picture points up when unrotated, hence the extra 90 degrees: a rotation
            // of 0 gives cos 90 = 0 and sin 90 = 1, the direction (0, 1).
            const float turn = glm::radians(hud->TrWayOutArrow->transform()->localEulerAngles().z + 90.0f);
            const glm::vec2 points{std::cos(turn), std::sin(turn)};
            // A positive dot product means less than 90 degrees between the arrow and the line
            // from the seeker to the player, which is all that is asked here.
            EXPECT_GT(glm::dot(points, glm::vec2(me.x - seeker.x, me.y - seeker.y)), 0.0f);
        }
        Seconds(2.7);  // the hunt has begun
        EXPECT_FALSE(hud->RunAndHideCall->activeInHierarchy()) << "gone with the hide phase";
        EXPECT_FALSE(hud->TrWayOutArrow->gameObject()->activeInHierarchy());
        if (!hide) {
            // One hider short of all: "only one left" takes the goal's place.
            Kill({1});
            // With three characters there are two hiders, and one catch leaves a single one. With
            // six, four are still free and the notice is not tested.
            if (c.characters == 3) {
                EXPECT_TRUE(slots->_txtOnlyOneLeft->activeInHierarchy());
                EXPECT_FALSE(slots->_txtGoal->gameObject()->activeInHierarchy());
            }
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Seek mode's noise marker: a noise off the screen puts it at the screen's edge with its arrow
// towards the noise, one in view right on its spot without the arrow; it fades and is gone after
// the noise's seconds. A hide game never shows it.
TEST_F(PlayGame, NoiseMarkerPointsTowardsANoiseOffScreenInSeekGamesOnly) {
    using Game::UI::RadarHudMediator;
    for (const char* mode : {"Seek", "Hide"}) {
        SCOPED_TRACE(mode);
        StartHunt(mode);
        Game::UI::GameHud* hud = View()->GameHud;
        engine::RectTransform* marker = hud->TrNoiseMarker;
        auto* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const bool seek = std::string(mode) == "Seek";
        // The offsets are taken from the unit that the player controls, which depends on the mode.
        const glm::vec3 player = Unit(seek ? 0 : 1)->transform()->position();
        const glm::vec2 screen{static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
        struct Noise {
            const char* where;
            glm::vec3 offset;
            bool onScreen;
        };
        // The offsets are in world units around the player: three lie far enough out to leave the
        // view, in different directions, and one stays close by.
        for (const Noise n : {Noise{"far right", {30, 0, 0}, false}, Noise{"far up and left", {-25, 0, 20}, false},
                              Noise{"far down", {2, 0, -25}, false}, Noise{"beside the player", {1, 0, 1}, true}}) {
            SCOPED_TRACE(n.where);
            // The previous noise's marker has to be gone, or its remains could pass for the new
            // one.
            ASSERT_FALSE(marker->gameObject()->activeInHierarchy());
            const glm::vec3 at = player + n.offset;
            const glm::vec3 s = cam->WorldToScreenPoint(at);
            const bool inView = s.x >= 0 && s.y >= 0 && s.x <= screen.x && s.y <= screen.y;
            // Checks the test's own data: if the camera changed so that a far noise came into
            // view, the case would fail here and not in a confusing way further down.
            ASSERT_EQ(inView, n.onScreen);
            Manager()->FireSound(at);
            Frames(1);
            ASSERT_EQ(marker->gameObject()->activeInHierarchy(), seek) << "the marker belongs to seek games";
            // In a hide game nothing more is to be seen for this noise, and the next one follows
            // straight away.
            if (!seek) continue;
            const glm::vec3 m = marker->position();
            EXPECT_TRUE(m.x > 0 && m.y > 0 && m.x < screen.x && m.y < screen.y) << "on the screen";
            engine::RectTransform* arrow = hud->TrNoiseArrow;
            EXPECT_EQ(arrow->gameObject()->activeInHierarchy(), !n.onScreen);
            if (n.onScreen) {
                // The marker's position and the projected noise are both in screen pixels, so they
                // can be compared directly, with one pixel of tolerance.
                EXPECT_LT(glm::distance(glm::vec2(m), glm::vec2(s)), 1.0f) << "on the noise's spot";
            } else {
                const float turn = glm::radians(arrow->transform()->localEulerAngles().z + 90.0f);
                const glm::vec2 points{std::cos(turn), std::sin(turn)};
                // The direction runs from the marker to the noise's projected point outside the
                // screen. A dot product of unit vectors above 0.97 allows about 14 degrees of
                // error.
                EXPECT_GT(glm::dot(points, glm::normalize(glm::vec2(s) - glm::vec2(m))), 0.97f) << "towards the noise";
                // Besides its rotation the arrow's place is tested: its offset from the marker has
                // to point the same way as the arrow does.
                EXPECT_GT(glm::dot(glm::vec2(arrow->position()) - glm::vec2(m), points), 0.0f)
                    << "the arrow stands on the noise's side of the marker";
            }
            auto* fade = marker->gameObject()->GetComponent<engine::CanvasGroup>();
            ASSERT_NE(fade, nullptr);
            // Taken one frame after the noise, so the marker starts fully opaque and the later
            // value below 0.5 is a real fade.
            EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
            // The waits follow the constant: 0.6 s before the end the marker is still up but
            // faint, and 0.7 s later, 0.1 s past the end, it is gone.
            Seconds(RadarHudMediator::kNoiseSeconds - 0.6);
            ASSERT_TRUE(marker->gameObject()->activeInHierarchy());
            EXPECT_LT(fade->alpha(), 0.5f) << "fading with the noise";
            Seconds(0.7);
            EXPECT_FALSE(marker->gameObject()->activeInHierarchy()) << "gone after the noise's seconds";
        }
        EXPECT_FALSE(marker->gameObject()->activeInHierarchy());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}
