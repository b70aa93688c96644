/*
 * Hooks into the games of a run through their buttons and the scene's context, and gives them a
 * seed, a digest and, if asked, a recording or a playback. A button press starts a game and seeds
 * the random streams. From then on the per-frame update records or feeds one frame of input, then
 * looks at the play state to notice the first frame of play and the end. The end fixes the digest,
 * writes the recording, compares a replay and tells the listeners.
 */
#include "app/lab/GameTracker.h"

#include <cstdlib>

#include "app/lab/GameDigest.h"
#include "app/lab/Simulation.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/UnitsHolderHud.h"
#include "meta/UserData.h"
#include "meta/screens/home/HomeController.h"
#include "platform/os/OsServices.h"

namespace app::lab {

namespace {

constexpr const char* kModeButtons[2] = {"BtnHide", "BtnSeek"};

// Reads the digits after the prefix of the first loaded scene that carries it: the prefix followed
// by 12 gives 12. No such scene, or no digits after the prefix, gives 0.
int LevelNumber() {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const std::string name = engine::SceneManager::GetSceneAt(i)->name();
        if (name.rfind(SceneNames::LevelPrefix, 0) == 0)
            return std::atoi(name.c_str() + std::char_traits<char>::length(SceneNames::LevelPrefix));
    }
    return 0;
}

// The running game's state of play, or nullptr outside one.
Game::States::BaseGamePlayState* PlayState(Injection::Context& context) {
    return dynamic_cast<Game::States::BaseGamePlayState*>(context.Get<Game::States::GameStateManager>()->Current());
}

}  // namespace

GameTracker* GameTracker::Create(const Options& options) {
    engine::GameObject* go = engine::GameObject::Create("GameTracker");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto* tracker = go->AddComponent<GameTracker>();
    // The replay, the recordFailed flag and the output stream are held by pointer, so they must
    // outlive the tracker.
    tracker->_options = options;
    return tracker;
}

std::uint64_t GameTracker::GameSeed(std::uint64_t seed, int index) {
    return SeedOf(seed, static_cast<std::uint64_t>(index));
}

// The order matters. A replay's press comes first, so that Play handles the start frame as frame
// 0, and Follow comes last, so that the final frame is already recorded when End writes the file.
void GameTracker::Update() {
    WatchHome();
    const Replay* replay = _options.replay;
    if (replay && !_replayPressed && engine::Time::frameCount() >= replay->start && _home) {
        // The recorded game was started on this frame; the profile already has its mode and level.
        const int which = UserData::CurrentPlayMode() == "Seek" ? 1 : 0;
        if (engine::Button* button = _buttons[which].get(); button && button->gameObject()->activeInHierarchy()) {
            _replayPressed = true;
            if (engine::Time::frameCount() > replay->start)
                engine::Log::Warning("replay: the home screen was ready late; the game will not be the same");
            if (engine::Screen::width() != replay->screen.x || engine::Screen::height() != replay->screen.y)
                engine::Log::Warning("replay: recorded on a " + std::to_string(replay->screen.x) + "x" +
                                     std::to_string(replay->screen.y) + " screen, this one is " +
                                     std::to_string(engine::Screen::width()) + "x" +
                                     std::to_string(engine::Screen::height()) + ": pointer input lands elsewhere");
            button->Press();
            // Press runs the click handlers at once, so OnModePressed has already set _started if
            // the game got under way.
            if (!_started) {
                // The home screen turned the press down (no network, a transition on its way).
                engine::Log::Error("replay: the recorded game did not start on its frame; nothing to compare");
                std::fprintf(_options.out, "replay differs from the recording (the game did not start)\n");
                std::fflush(_options.out);
                engine::Application::Quit();
            }
        }
    }

    GameView* view = nullptr;
    Game::GameStartBehaviour* bootstrap = Game::GameStartBehaviour::Instance();
    if (_bootstrap.get() != bootstrap) {
        // A new gameplay scene (or none): what was watched went with the old one.
        _watch.Forget();
        _bootstrap.Reset(bootstrap);
    }
    Injection::Context* context = bootstrap ? bootstrap->Context() : nullptr;
    if (context && context->Has<GameView>()) view = context->Get<GameView>();
    WatchRestart(view);
    // From the press on (the gameplay scene comes a second or so later).
    if (_started && replay) Play(view);
    else if (_started && !_options.record.empty() && !_recorded) Record(view);
    // Cleared after Record has read it, so a help call counts for one frame; the caller must
    // therefore update before the tracker does.
    _helpCalled = false;
    // The scene's context fills while the scene starts.
    if (context && context->Has<Game::States::GameStateManager>() && context->Has<Game::LevelView>() && view) Follow();
}

// Keeps _home and the mode buttons in step with the active home scene. A new home screen has the
// old buttons unhooked before its own are hooked; in other scenes nothing changes.
void GameTracker::WatchHome() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != SceneNames::Home) return;
    // The home screen already followed is still up: no search of the scene every frame.
    if (HomeController* known = _home.get(); known && known->gameObject()->scene() == scene) return;
    HomeController* home = nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if ((home = root->GetComponentInChildren<HomeController>())) break;
    if (home == _home.get()) return;
    ForgetHome();
    _home.Reset(home);
    if (!home) return;
    for (int i = 0; i < 2; ++i)
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
                if (b->gameObject()->name() == kModeButtons[i] && !_buttons[i]) {
                    _buttons[i].Reset(b);
                    b->onClick += engine::Delegate<void()>(this, &GameTracker::OnModePressed);
                }
}

void GameTracker::ForgetHome() {
    for (auto& button : _buttons) {
        if (engine::Button* b = button.get()) b->onClick -= engine::Delegate<void()>(this, &GameTracker::OnModePressed);
        button.Reset();
    }
    _home.Reset();
}

// Needs the home screen's own click handling to have run before this, since isTransitioning is
// what tells an accepted press from a refused one.
void GameTracker::OnModePressed() {
    // A press that starts no game (no network, already on its way) is not a game.
    if (_started || !_home || !_home->isTransitioning()) return;
    StartGame();
}

void GameTracker::OnRestartPressed() {
    // The lose panel's button plays the next level in the same gameplay scene: a new game
    // that never passes the home screen.
    if (!_started && !_playing) StartGame();
}

// Moves the handler from the last button to the current one, and does nothing while they are the
// same. A null view only takes the handler off, which OnDestroy uses.
void GameTracker::WatchRestart(GameView* view) {
    engine::Button* restart = view ? view->restartButton : nullptr;
    if (restart == _restart.get()) return;
    if (engine::Button* old = _restart.get()) old->onClick -= engine::Delegate<void()>(this, &GameTracker::OnRestartPressed);
    _restart.Reset(restart);
    if (restart) restart->onClick += engine::Delegate<void()>(this, &GameTracker::OnRestartPressed);
}

// A replay's seed is taken as stored, since it is already one game's seed; a run's seed is first
// combined with the game's index. With neither, the seed is 0 and the random streams are left as
// they are.
void GameTracker::StartGame() {
    _started = true;
    _startFrame = engine::Time::frameCount();
    const int index = _gamesStarted++;
    _gameSeed = 0;
    if (_options.replay) _gameSeed = _options.replay->seed;
    else if (_options.seed) _gameSeed = GameSeed(*_options.seed, index);
    if (_options.replay || _options.seed) {
        engine::Random::InitState(_gameSeed);
        Utilities::MathUtil::Seed(_gameSeed ^ 0xa1a1a1a1ULL);
    }
    if (!_options.record.empty() && !_recorded) {
        _recording = Replay{};
        _recording.start = _startFrame;
        _recording.screen = {engine::Screen::width(), engine::Screen::height()};
        _recording.frames.reserve(1 << 14);
    }
}

// Adds exactly one entry per call, even while the gameplay scene is not there yet, so that entry i
// belongs to frame _startFrame + i.
void GameTracker::Record(GameView* view) {
    ReplayFrame frame;
    if (view && view->GameHud && view->GameHud->Joystick && view->GameHud->Joystick->held()) {
        engine::Joystick& stick = *view->GameHud->Joystick;
        frame.held = true;
        // The speed factor is divided out because Hold takes the stick before it is applied: a
        // direction of 0.6 at factor 1.2 is stored as 0.5.
        frame.stick = stick.Direction() / stick.speedFactor;
        // The game goes on with exactly the value the replay will hold.
        stick.Hold(frame.stick);
    }
    frame.help = _helpCalled;
    // The press itself came with the start frame's pointer events; a replay presses the button.
    if (engine::Time::frameCount() > _startFrame) {
        const engine::Input& input = engine::Input::Current();
        frame.pointers = input.pointerEvents();
        frame.pad = input.padStick();
        for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
            const auto key = static_cast<engine::Key>(k);
            if (input.GetKeyDown(key)) frame.keys.emplace_back(key, true);
            if (input.GetKeyUp(key)) frame.keys.emplace_back(key, false);
        }
    }
    _recording.frames.push_back(std::move(frame));
}

// Holds the stick and presses help for the current frame, and queues pointer, key and pad input
// for the next one. Entry 0's events are never fed; Record leaves them empty, as the start button
// is pressed by code in a replay.
void GameTracker::Play(GameView* view) {
    const auto& frames = _options.replay->frames;
    const std::uint64_t now = engine::Time::frameCount();
    // Both numbers are unsigned, so an earlier frame would wrap round to a huge index below.
    if (now < _startFrame) return;
    // With the press on frame 500, frame 503 plays entry 3 and feeds the events of entry 4. Past
    // the last entry the stick is let go and the game runs on without input.
    const std::size_t i = static_cast<std::size_t>(now - _startFrame);
    const ReplayFrame* frame = i < frames.size() ? &frames[i] : nullptr;
    if (view && view->GameHud && view->GameHud->Joystick) {
        engine::Joystick& stick = *view->GameHud->Joystick;
        if (frame && frame->held) stick.Hold(frame->stick);
        else if (stick.held()) stick.LetGo();
    }
    if (frame && frame->help && view && view->GameHud && view->GameHud->BtnCallForHelp)
        view->GameHud->BtnCallForHelp->Press();
    // What the recording saw at the start of the next frame is fed now, to come in then.
    if (i + 1 < frames.size()) {
        engine::Input& input = engine::Input::Current();
        for (const engine::PointerEvent& p : frames[i + 1].pointers) input.InjectPointer(p.phase, p.position, p.pointerId);
        for (const auto& [key, down] : frames[i + 1].keys) input.InjectKey(key, down);
        input.InjectPadStick(frames[i + 1].pad);
    }
}

// Turns the play state into the game's start, frames and end. Update has checked that the context
// holds what is fetched here. A current state of another kind gives nullptr and changes nothing,
// so a game in play stays in play.
void GameTracker::Follow() {
    Injection::Context& context = *Game::GameStartBehaviour::Instance()->Context();
    Game::States::BaseGamePlayState* state = PlayState(context);
    auto& level = *context.Get<Game::LevelView>();
    if (state && !state->GameEnded()) {
        if (!_playing) {
            _playing = true;
            // The previous result is cleared here and not at the press, so LastGame() keeps it
            // until play begins.
            _last = GameEnd{};
            _last.mode = UserData::CurrentPlayMode() == "Seek" ? "seek" : "hide";
            _last.level = LevelNumber();
            _last.seed = _gameSeed;
            _watch.Begin(*Game::GameStartBehaviour::Instance()->GameManager, level);
            gameStarted.Invoke();
        }
        // A start time above 1e30, which no real clock reaches, is the sign that the hide phase is
        // over.
        _watch.Frame(level, state->StartTime() > 1e30, engine::Time::time());
        return;
    }
    if (_playing && state && state->GameEnded()) {
        _last.win = state->PlayerWon();
        _last.length = state->GameLength();
        End(*context.Get<GameView>());
    }
}

// The watch fixes the digest before its figures are copied, the recording takes the digest before
// it is written, and listeners are called last, when LastGame(), GamesEnded() and Started()
// already tell of the finished game.
void GameTracker::End(GameView& view) {
    _playing = _started = false;
    _last.caught = view.UnitsHolderHud ? view.UnitsHolderHud->Count() : 0;
    _watch.End(*Game::GameStartBehaviour::Instance()->Context()->Get<Game::LevelView>(), engine::Time::time());
    _last.stats = _watch.Stats();
    const std::string digest = DigestHex(_last.stats.digest);
    std::fprintf(_options.out, "digest %s\n", digest.c_str());
    engine::Log::Info("digest " + digest);
    if (!_options.record.empty() && !_recorded) {
        _recording.digest = digest;
        WriteRecording();
    }
    if (_options.replay) {
        const bool same = digest == _options.replay->digest;
        std::fprintf(_options.out, "replay %s the recording (digest %s)\n", same ? "matches" : "differs from",
                     _options.replay->digest.c_str());
    }
    std::fflush(_options.out);
    ++_ended;
    gameEnded.Invoke();
}

// Marks the recording as done before trying, so that a failed write is reported once and no later
// game takes its place.
void GameTracker::WriteRecording() {
    _recorded = true;
    _recording.version = platform::OsServices::Version();
    _recording.seed = _gameSeed;
    _recording.mode = _last.mode;
    _recording.level = _last.level;
    engine::Clock& clock = engine::Engine::Current().clock();
    // A stepped clock may take a different step each frame, so the whole list goes in; a virtual
    // clock needs just its one frame length. Other clocks give nothing a replay could repeat.
    if (auto* stepped = dynamic_cast<engine::SteppedClock*>(&clock)) {
        _recording.steps.assign(stepped->steps().begin(), stepped->steps().end());
    } else if (auto* fixed = dynamic_cast<engine::VirtualClock*>(&clock)) {
        _recording.frameSeconds = fixed->frameSeconds();
    } else {
        engine::Log::Error("--record: this run's clock cannot be played back; nothing was written");
        if (_options.recordFailed) *_options.recordFailed = true;
        return;
    }
    try {
        WriteReplay(_recording, _options.record);
        engine::Log::Info("replay written to " + _options.record);
    } catch (const ReplayError& e) {
        engine::Log::Error(std::string("--record: ") + e.what());
        if (_options.recordFailed) *_options.recordFailed = true;
    }
    _recording.frames.clear();
}

void GameTracker::OnApplicationQuit() {
    if (!_options.record.empty() && !_recorded)
        engine::Log::Warning("--record: no game ended, nothing was written to " + _options.record);
}

// Takes its handlers off the buttons, which may outlive it. The watch unsubscribes only while the
// gameplay scene's bootstrap is still there, since the manager goes with that scene.
void GameTracker::OnDestroy() {
    ForgetHome();
    WatchRestart(nullptr);
    if (_bootstrap.get()) _watch.Stop();
    _watch.Forget();
}

}  // namespace app::lab
