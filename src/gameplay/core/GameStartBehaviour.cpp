/*
 * Start-up collects the long-lived objects and this object's components into one context, injects
 * them, wires the HUD buttons and then enters the first state. _contextReady turns true last, and
 * both pausing and the Escape key wait for it. Update and LateUpdate step the one timer that the
 * context also hands out. Pause saves two time scales and zeroes them, EndPause puts them back,
 * and _paused tells whether the saved values are in force. Restart and the countdown run as
 * coroutines on this object, while the next level goes through the state machine.
 */
#include "gameplay/core/GameStartBehaviour.h"

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Notice.h"
#include "engine/ui/Text.h"
#include "gameplay/core/BehaviourMain.h"
#include "gameplay/core/GameEnd.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/states/GameInitializeState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/states/GameUnloadState.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/PauseHud.h"
#include "meta/AudioManager.h"
#include "meta/GameHandler.h"
#include "meta/SkinData.h"

namespace Game {

GameStartBehaviour::GameStartBehaviour() = default;
GameStartBehaviour::~GameStartBehaviour() = default;

void GameStartBehaviour::Start() {
    try {
        StartGame();
    } catch (const std::exception& e) {
        // Shipped content the game cannot start without (the "config" resource, the skin
        // catalogue) stops start-up here: the error goes on to the log, and the reason is
        // shown on screen rather than an empty scene.
        engine::Notice::Show("The game cannot start", e.what());
        throw;
    }
}

void GameStartBehaviour::StartGame() {
    Singleton<GameStartBehaviour>::Start();
    // A duplicate leaves here with _timer and _context still null and _contextReady false, which
    // is why Update, LateUpdate and OnDestroy test them before use.
    if (IsDuplicate()) return;
    // The start-up scene's handler is absent when the gameplay scene is opened on its own
    // (tests, a direct level run).
    if (GameHandler* handler = GameHandler::Instance()) handler->isInGame = true;
    _timer = std::make_shared<Game::Core::Timer>();
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    _context = std::make_unique<Injection::Context>();
    std::shared_ptr<::SkinData> skinData = ::SkinData::Load(::SkinData::Name);
    auto behaviourMain = std::make_shared<BehaviourMain>();
    behaviourMain->hiderBehaviour = hiderBehaviour;
    behaviourMain->seekerBehaviour = seekerBehaviour;
    GameManager = std::make_shared<Game::GameManager>();
    _gameEnd = std::make_shared<GameEnd>();
    _gameEnd->NEXT_LEVEL += engine::Delegate<void()>(this, &GameStartBehaviour::OnNextLevel);

    std::vector<Injection::Context::Item> items;
    // The context keeps one item per type, so a later item of the same type replaces an earlier
    // one. The injector has to be in the list, because ApplyInstall fetches it from the context.
    items.emplace_back(GameManager);
    items.emplace_back(std::make_shared<States::GameStateManager>());
    items.emplace_back(std::make_shared<Injection::Injector>(_context.get()));
    for (const auto& component : gameObject()->components())
        if (!component->IsDestroying()) items.emplace_back(component.get());
    items.emplace_back(_timer);
    items.emplace_back(skinData);
    items.emplace_back(behaviourMain);
    items.emplace_back(_gameEnd);
    // Install only registers the items and ApplyInstall injects them. Keeping the two apart lets
    // an object receive one that stands later in the list.
    _context->Install(items);
    _context->ApplyInstall();

    BindPausePanel();
    // Until this call returns, Context() gives null and Pause refuses, so code run inside the
    // switch cannot reach the context through this object.
    _context->Get<States::GameStateManager>()->SwitchToState<States::GameInitializeState>();
    _contextReady = true;
}

// Each widget is optional and is tested before its handler is added. Handlers are appended, so a
// second call would make one click run its action twice; StartGame calls this once.
void GameStartBehaviour::BindPausePanel() {
    auto* view = gameObject()->GetComponent<GameView>();
    if (!view) return;
    if (view->GameHud && view->GameHud->BtnPause)
        view->GameHud->BtnPause->onClick += [this] { Pause(); };
    // The lose panel's home button; its mediator moves the game model on in the same click.
    if (view->EndGameHud && view->EndGameHud->BtnHome) view->EndGameHud->BtnHome->onClick += [this] { ReturnHome(); };
    if (UI::PauseHud* panel = view->PauseHud) {
        if (panel->BtnResume) panel->BtnResume->onClick += [this] { Resume(); };
        if (panel->BtnRestart)
            panel->BtnRestart->onClick += [this] {
                EndPause();
                Restart();
            };
        if (panel->BtnHome)
            panel->BtnHome->onClick += [this] {
                EndPause();
                ReturnHome();
            };
    }
}

// Returns true only if the game was paused by this call. All refusals come before the first
// change, so a refused call leaves nothing to undo.
bool GameStartBehaviour::Pause() {
    auto* view = gameObject()->GetComponent<GameView>();
    if (_paused || !_contextReady || !view || !view->PauseHud) return false;
    if (GameManager && GameManager->isGameEnd) return false;
    // A full-screen ad holds the game itself and gives its time scale back when it closes, which
    // would set the game running behind the panel.
    if (AdsController* ads = AdsController::Instance(); ads && ads->isShowingNormalAd) return false;
    // Only a running game pauses: the intro and the level swap are short and have no HUD.
    if (!view->GameHud || !view->GameHud->gameObject()->activeInHierarchy()) return false;
    _paused = true;
    // The scale in force is saved rather than taken to be 1, so a game running at 0.5 resumes at
    // 0.5. The _paused test above keeps a second call from saving the zero set here, which would
    // leave the game stopped after Resume.
    _savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    // The frame timer has a scale of its own, so it is saved and zeroed separately from the
    // engine's.
    if (_timer) {
        _savedTimerScale = _timer->TimeScale();
        _timer->SetTimeScale(0.0f);
    }
    // Disabling the stick lets go of it: the player's character stands still behind the panel.
    if (engine::Joystick* stick = view->GameHud->Joystick) stick->SetEnabled(false);
    view->PauseHud->SetShown(true);
    engine::Log::Info("Game paused");
    return true;
}

void GameStartBehaviour::Resume() { EndPause(); }

void GameStartBehaviour::EndPause() {
    // Without this test, a call while the game is running would overwrite the current scales with
    // old saved values, or with the initial 1.
    if (!_paused) return;
    _paused = false;
    engine::Log::Info("Game resumed");
    // The clocks are restored before the view is looked up, so a missing view cannot leave them
    // stopped.
    engine::Time::SetTimeScale(_savedTimeScale);
    if (_timer) _timer->SetTimeScale(_savedTimerScale);
    auto* view = gameObject()->GetComponent<GameView>();
    if (!view) return;
    if (view->GameHud && view->GameHud->Joystick) view->GameHud->Joystick->SetEnabled(true);
    if (view->PauseHud) view->PauseHud->SetShown(false);
}

void GameStartBehaviour::OnDestroy() {
    // A delegate built from the same object and method stands for the one added in StartGame.
    // _gameEnd is null if start-up ended before creating it.
    if (_gameEnd) _gameEnd->NEXT_LEVEL -= engine::Delegate<void()>(this, &GameStartBehaviour::OnNextLevel);
    // Leaving the scene in any way never leaves the app's clock stopped.
    if (_paused) engine::Time::SetTimeScale(_savedTimeScale);
    _paused = false;
    if (!_context) return;
    if (auto* machine = _context->Get<States::GameStateManager>()) machine->Dispose();
}

void GameStartBehaviour::OnNextLevel() {
    // _context needs no null test here: the event is subscribed after the context is created.
    _context->Get<States::GameStateManager>()->SwitchToState(std::make_shared<States::GameUnloadState>());
}

void GameStartBehaviour::Update() {
    // The timer is stepped during a pause too; its zero scale, not a skipped call, holds its
    // scaled time.
    if (_timer) _timer->FrameStep();
    // Escape (a game controller's Start) opens the pause panel, and closes it again.
    const engine::Input& input = engine::Input::Current();
    if (_contextReady && (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::PadStart))) {
        if (_paused)
            Resume();
        else
            Pause();
    }
}

void GameStartBehaviour::LateUpdate() {
    if (_timer) _timer->LateStep();
}

void GameStartBehaviour::ReturnHome() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterAds("ReturnHome");
    engine::SceneManager::LoadScene(SceneNames::Home);
}

void GameStartBehaviour::Restart() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterAds("LevelRestart");
    StartCoroutine(C_Transiton());
}

void GameStartBehaviour::StartCountDown(int secs) { StartCoroutine(C_StartCountDown(secs)); }

// Both ends count: 3 plays at 3, 2, 1 and 0, four sounds a second apart, the last one different. A
// negative start plays nothing. The game's end is tested before each sound, so it silences the
// rest.
engine::Routine GameStartBehaviour::C_StartCountDown(int secs) {
    while (secs >= 0 && !(GameManager && GameManager->isGameEnd)) {
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlayFxSound(secs != 0 ? FxSoundClip::CountdownBeep : FxSoundClip::CountdownBeepFinal);
        --secs;
        co_await engine::WaitForSeconds{1.0};
    }
}

engine::Routine GameStartBehaviour::C_Transiton() {
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(SceneName, engine::LoadSceneMode::Single);
    // Activation is held so that a quick load cannot replace the scene while the fade and the
    // counter are still showing.
    if (load) load->SetAllowSceneActivation(false);
    if (playerNumText) playerNumText->SetText("Finding Player 0/6");
    if (engine::CanvasGroup* group = transitionCanvasGroup) {
        group->SetAlpha(0.0f);
        group->gameObject()->SetActive(true);
        engine::Tween::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                          0.4f)
            .SetTarget(group)
            .SetLink(group->gameObject());
    }
    // Matches the 0.4 second fade, so the counter starts once the panel is opaque. With six steps
    // of 0.2 seconds, the transition lasts at least 1.6 seconds.
    co_await engine::WaitForSeconds{0.4};
    for (int i = 0; i < 6; ++i) {
        if (playerNumText) playerNumText->SetText("Finding Player " + std::to_string(i + 1) + "/6");
        co_await engine::WaitForSeconds{0.2};
    }
    if (!load) co_return;
    while (!load->isDone()) {
        // At 0.85 the loop waits another frame; from 0.9 on it lifts the hold set above, so that
        // the load can finish and swap the scene.
        if (load->progress() >= 0.9f) load->SetAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}

}  // namespace Game
