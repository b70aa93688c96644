#include "app/autoplay/GameDriver.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "app/lab/BalanceReport.h"
#include "app/lab/GameDigest.h"
#include "app/lab/Simulation.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "gameplay/core/MathUtil.h"
#include "gameplay/ui/GameHud.h"
#include "platform/os/OsServices.h"
#include "gameplay/core/Context.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/ui/UnitsHolderHud.h"
#include "meta/UserData.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/analytics/ResourceCounter.h"
#include "telemetry/core/OrvaneMain.h"

namespace app::autoplay {

namespace {

constexpr double kHomePause = 0.8;  // seconds the home screen is shown before the bot presses
constexpr int kTelemetryWaitSeconds = 10;  // real seconds at most, at start and before quitting

// The active button named `name` in the scene, or nullptr.
engine::Button* FindButton(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

int LevelNumber() {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const std::string name = engine::SceneManager::GetSceneAt(i)->name();
        if (name.rfind(SceneNames::LevelPrefix, 0) == 0) return std::atoi(name.c_str() + 5);
    }
    return 0;
}

}  // namespace

std::string GameResult::Line(int index) const {
    char line[160];
    std::snprintf(line, sizeof line, "game %d: mode %s, level %d, %s, %d s, coins %d, caught %d", index,
                  mode.c_str(), level, win ? "win" : "loss", length, coins, caught);
    return line;
}

GameDriver* GameDriver::Create(const Options& options) {
    if (options.mode == "hide") UserData::SetCurrentPlayMode("Hide");
    if (options.mode == "seek") UserData::SetCurrentPlayMode("Seek");
    if (options.level) UserData::SetCurrentLevel(*options.level - 1);
    engine::GameObject* go = engine::GameObject::Create("GameDriver");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto* driver = go->AddComponent<GameDriver>();
    driver->_options = options;
    return driver;
}

bool GameDriver::TelemetryIdle() {
    return ResourceCounter::Instance()->PendingKeys() == 0 && DWHLog::WaitingQueue.IsEmpty() &&
           DWHLog::NoWaitingQueue.IsEmpty();
}

bool GameDriver::WaitReal(std::chrono::steady_clock::time_point since, bool done) {
    if (done || std::chrono::steady_clock::now() - since > std::chrono::seconds(kTelemetryWaitSeconds)) return false;
    // The virtual clock runs unpaced; while waiting for the kit's threads, give them the core.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

void GameDriver::Update() {
    if (_quitting) {
        // Idle for a moment, not just now: a queue is empty while its last message is still
        // on its way to the warehouse.
        const auto now = std::chrono::steady_clock::now();
        if (!TelemetryIdle()) _idleSince = now;
        if (!_options.waitForKit || !WaitReal(_quitSince, now - _idleSince > std::chrono::milliseconds(1500)))
            engine::Application::Quit();
        return;
    }
    // A full-screen ad is closed as soon as it lets the player close it.
    if (_options.autoplay || _options.replay)
        if (engine::GameObject* ad = engine::GameObject::Find("AdOverlay"))
            for (engine::Button* b : ad->GetComponentsInChildren<engine::Button>())
                if (b->gameObject()->activeInHierarchy() && b->IsInteractable()) b->Press();
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name == SceneNames::Home) {
        OnHome();
        return;
    }
    _homeSince = -1.0;
    OnGameplay();
}

void GameDriver::OnHome() {
    // A won game ends when its coins are credited and the home scene is back.
    if (_inGame && _ended) Finish(UserData::TotalMoney() - _moneyBefore);
    if (_options.games > 0 && _finished >= _options.games) return;
    // Games start once the telemetry kit is up, so that they are logged.
    if (!_kitWaitStarted) _kitWaitStarted = true, _kitSince = std::chrono::steady_clock::now();
    if (_options.waitForKit && WaitReal(_kitSince, OrvaneMain::InitComplete.load())) return;
    const double now = engine::Time::time();
    if (_homeSince < 0.0) _homeSince = now;
    const bool press = _options.autoplay || _options.replay || (!_options.mode.empty() && !_firstPressDone);
    if (!press || now - _homeSince < kHomePause) return;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string buttonName = UserData::CurrentPlayMode() == "Seek" ? "BtnSeek" : "BtnHide";
    if (engine::Button* button = FindButton(*scene, buttonName)) {
        _firstPressDone = true;
        _homeSince = std::numeric_limits<double>::max();
        StartSeeds();
        button->Press();
    }
}

void GameDriver::OnGameplay() {
    Game::GameStartBehaviour* bootstrap = Game::GameStartBehaviour::Instance();
    if (_bootstrap.get() != bootstrap) {
        // A new gameplay scene (or none): what was followed went with the old one.
        _listening = nullptr;
        _watch.Forget();
        _bootstrap.Reset(bootstrap);
    }
    if (!bootstrap || !bootstrap->Context()) return;
    Injection::Context* context = bootstrap->Context();
    auto* state = dynamic_cast<Game::States::BaseGamePlayState*>(
        context->Get<Game::States::GameStateManager>()->Current());
    GameView* view = context->Get<GameView>();

    if (state && !state->GameEnded()) {
        if (!_inGame) {
            _inGame = true;
            _ended = _endPressed = false;
            _moneyBefore = UserData::TotalMoney();
            _result = GameResult{};
            _result.mode = UserData::CurrentPlayMode() == "Seek" ? "seek" : "hide";
            _result.level = LevelNumber();
            _result.seed = _gameSeed;
            _bot.Reset(_gameSeed ^ 0xb07b07b07ULL);
            _gameFrame = 0;
            _watch.Begin(*bootstrap->GameManager, *context->Get<Game::LevelView>());
            _listening = bootstrap->GameManager.get();
            _listening->UNIT_SOUND += engine::Delegate<void(glm::vec3)>(this, &GameDriver::OnSound);
        }
        const bool hunting = state->StartTime() > 1e30;
        if (_options.replay) {
            ReplayFrame(*view);
        } else {
            if (_options.autoplay && !_options.standStill)
                _bot.PlayFrame(*view, *context->Get<Game::LevelView>(), *bootstrap->GameManager,
                               _result.mode == "hide", hunting);
            if (!_options.record.empty() && !_recorded) RecordFrame(*view);
        }
        _watch.Frame(*context->Get<Game::LevelView>(), hunting, engine::Time::time());
        ++_gameFrame;
        return;
    }
    if (!_inGame) return;
    if (state && state->GameEnded() && !_ended) {
        _ended = true;
        Unsubscribe();
        _result.win = state->PlayerWon();
        _result.length = state->GameLength();
        _result.caught = view->UnitsHolderHud ? view->UnitsHolderHud->Count() : 0;
        EndOfGame(*context->Get<Game::LevelView>());
        if (_options.replay) {
            // A replay is over with its digest; what follows the end screen is not recorded.
            Finish(0);
            return;
        }
    }
    if (!_ended) return;
    if (!_result.win && view->restartButton && view->restartButton->IsInteractable() &&
        view->restartButton->gameObject()->activeInHierarchy()) {
        // A lost game ends when its lose panel offers the restart.
        Finish(0);
        if (_options.games > 0 && _finished >= _options.games) return;
    }
    if (_options.autoplay && !_endPressed && _bot.EndScreenFrame(*view)) _endPressed = true;
}

std::uint64_t GameDriver::GameSeed(std::uint64_t seed, int index) {
    return lab::SeedOf(seed, static_cast<std::uint64_t>(index));
}

void GameDriver::StartSeeds() {
    if (_options.replay) _gameSeed = _options.replay->seed;
    else if (_options.seed) _gameSeed = GameSeed(*_options.seed, _finished);
    else return;
    engine::Random::InitState(_gameSeed);
    Utilities::MathUtil::Seed(_gameSeed ^ 0xa1a1a1a1ULL);
}

void GameDriver::RecordFrame(GameView& view) {
    lab::ReplayFrame frame;
    if (view.GameHud && view.GameHud->Joystick && view.GameHud->Joystick->held()) {
        engine::Joystick& stick = *view.GameHud->Joystick;
        frame.held = true;
        frame.stick = stick.Direction() / stick.speedFactor;
        // The game goes on with exactly the value the replay will hold.
        stick.Hold(frame.stick);
    }
    frame.help = _bot.CalledForHelp();
    // Pointer and keys are fed a frame ahead on replay, so the first frame's cannot be.
    if (_gameFrame > 0) {
        const engine::Input& input = engine::Input::Current();
        frame.pointers = input.pointerEvents();
        for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
            const auto key = static_cast<engine::Key>(k);
            if (input.GetKeyDown(key)) frame.keys.emplace_back(key, true);
            if (input.GetKeyUp(key)) frame.keys.emplace_back(key, false);
        }
    }
    _recording.frames.push_back(std::move(frame));
}

void GameDriver::ReplayFrame(GameView& view) {
    const auto& frames = _options.replay->frames;
    const lab::ReplayFrame* frame = _gameFrame < frames.size() ? &frames[_gameFrame] : nullptr;
    if (view.GameHud && view.GameHud->Joystick) {
        engine::Joystick& stick = *view.GameHud->Joystick;
        if (frame && frame->held) stick.Hold(frame->stick);
        else if (stick.held()) stick.LetGo();
    }
    if (frame && frame->help && view.GameHud && view.GameHud->BtnCallForHelp) view.GameHud->BtnCallForHelp->Press();
    if (_gameFrame + 1 < frames.size()) {
        engine::Input& input = engine::Input::Current();
        for (const engine::PointerEvent& p : frames[_gameFrame + 1].pointers)
            input.InjectPointer(p.phase, p.position, p.pointerId);
        for (const auto& [key, down] : frames[_gameFrame + 1].keys) input.InjectKey(key, down);
    }
}

void GameDriver::EndOfGame(Game::LevelView& level) {
    _watch.End(level, engine::Time::time());
    _result.stats = _watch.Stats();
    const std::string digest = lab::DigestHex(_result.stats.digest);
    std::fprintf(_options.out, "digest %s\n", digest.c_str());
    std::fflush(_options.out);
    engine::Log::Info("digest " + digest);
    if (!_options.record.empty() && !_recorded) {
        _recorded = true;
        _recording.version = platform::OsServices::Version();
        _recording.seed = _gameSeed;
        _recording.mode = _result.mode;
        _recording.level = _result.level;
        _recording.digest = digest;
        try {
            lab::WriteReplay(_recording, _options.record);
            engine::Log::Info("replay written to " + _options.record);
        } catch (const lab::ReplayError& e) {
            engine::Log::Error(e.what());
        }
        _recording.frames.clear();
    }
    if (_options.replay) {
        const bool same = digest == _options.replay->digest;
        std::fprintf(_options.out, "replay %s the recording (digest %s)\n", same ? "matches" : "differs from",
                     _options.replay->digest.c_str());
        std::fflush(_options.out);
    }
}

void GameDriver::Finish(int coins) {
    _result.coins = coins;
    ++_finished;
    std::fprintf(_options.out, "%s\n", _result.Line(_finished).c_str());
    if (_options.labLines) {
        lab::GameRecord record;
        record.seed = _options.seed ? *_options.seed : 0;
        record.mode = _result.mode;
        record.level = _result.level;
        record.win = _result.win;
        record.length = _result.length;
        record.coins = coins;
        record.stats = _result.stats;
        std::fprintf(_options.out, "lab %s\n", record.ToJson().dump().c_str());
    }
    std::fflush(_options.out);
    _inGame = _ended = false;
    // After the last game the kit gets a moment to deliver what it has queued.
    if (_options.games > 0 && _finished >= _options.games) {
        _quitting = true;
        _quitSince = _idleSince = std::chrono::steady_clock::now();
    }
}

void GameDriver::OnSound(glm::vec3 position) { _bot.Heard(position, engine::Time::time()); }

void GameDriver::Unsubscribe() {
    if (_listening && _bootstrap.get())
        _listening->UNIT_SOUND -= engine::Delegate<void(glm::vec3)>(this, &GameDriver::OnSound);
    _listening = nullptr;
}

void GameDriver::OnDestroy() {
    Unsubscribe();
    if (_bootstrap.get()) _watch.Stop();
    _watch.Forget();
}

}  // namespace app::autoplay
