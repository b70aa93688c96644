#include "app/autoplay/GameDriver.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "app/lab/BalanceReport.h"
#include "app/lab/Simulation.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/WinPanelController.h"
#include "meta/UserData.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/analytics/ResourceCounter.h"
#include "telemetry/core/OrvaneMain.h"

namespace app::autoplay {

namespace {

constexpr double kHomePause = 0.8;  // seconds the home screen is shown before the bot presses
// The first game's mode button is pressed on this frame of the run (frames the clock held left
// out), at the earliest, and once the home screen has been up for kFirstHomePause. The game reads
// the clock's own reading (the gameplay timer's millisecond and whole-second ticks, the fixed
// step's phase, the vision's alternate frames), so a seeded game is the same only if it starts
// at the same reading: on the same frame, however long the splash and the home scene took to
// come up. Frame 95 (1.58 s) gives the splash about 1.3 s (it takes 1 s) and is the frame the
// balance tables' games were pressed on.
constexpr std::uint64_t kFirstPressFrame = 95;
constexpr double kFirstHomePause = 0.25;
constexpr int kTelemetryWaitSeconds = 10;  // real seconds at most, at start and before quitting
constexpr double kWinPanelWait = 15.0;     // game seconds a replay waits for a win panel's coins

// The active button named `name` in the scene, or nullptr.
engine::Button* FindButton(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

}  // namespace

GameResult GameResult::Of(const lab::GameEnd& end) {
    GameResult r;
    r.mode = end.mode;
    r.level = end.level;
    r.win = end.win;
    r.length = end.length;
    r.caught = end.caught;
    r.seed = end.seed;
    r.stats = end.stats;
    return r;
}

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
    driver->_bot.SetSkill(options.skill);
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
    // (Looked up by name only while one is open: a search of every object each frame is not free.)
    if ((_options.autoplay || _options.replaying) && platform::AdOverlay::openCount() > 0)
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
    // Games start once the telemetry kit is up, so that they are logged. The kit starts on its
    // threads and needs main-thread frames to finish, so frames go on while it does; on the
    // virtual clock no time passes in them, so a seeded run's games are the same however long
    // the kit took (and the same as a lab worker's, which does not wait).
    if (!_kitWaitStarted) _kitWaitStarted = true, _kitSince = std::chrono::steady_clock::now();
    const bool waiting = _options.waitForKit && WaitReal(_kitSince, OrvaneMain::InitComplete.load());
    if (waiting != _holdingClock) {
        _holdingClock = waiting;
        engine::Engine::Current().clock().Hold(waiting);
    }
    if (waiting) return;
    const double now = engine::Time::time();
    if (_homeSince < 0.0) _homeSince = now;
    // A replay's button is pressed by the tracker, on the recorded frame.
    const bool press = !_options.replaying && (_options.autoplay || (!_options.mode.empty() && !_firstPressDone));
    if (!press) return;
    const engine::Clock& clock = engine::Engine::Current().clock();
    const std::uint64_t runFrame = engine::Time::frameCount() - clock.heldFrames();
    if (_firstPressDone ? now - _homeSince < kHomePause : runFrame < kFirstPressFrame || now - _homeSince < kFirstHomePause)
        return;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string buttonName = UserData::CurrentPlayMode() == "Seek" ? "BtnSeek" : "BtnHide";
    if (engine::Button* button = FindButton(*scene, buttonName)) {
        if (!_firstPressDone && runFrame > kFirstPressFrame && clock.isVirtual())
            engine::Log::Warning("autoplay: the home screen was ready late, the first game starts on frame " +
                                 std::to_string(runFrame) + " instead of " + std::to_string(kFirstPressFrame) +
                                 ": its seed's game is not the one other runs play");
        _firstPressDone = true;
        _homeSince = std::numeric_limits<double>::max();
        button->Press();
    }
}

void GameDriver::OnGameplay() {
    Game::GameStartBehaviour* bootstrap = Game::GameStartBehaviour::Instance();
    if (_bootstrap.get() != bootstrap) {
        // A new gameplay scene (or none).
        _bootstrap.Reset(bootstrap);
    }
    if (!bootstrap || !bootstrap->Context() || !_tracker) return;
    Injection::Context* context = bootstrap->Context();
    GameView* view = context->Get<GameView>();

    // The bot takes the game on its first frame of play (the tracker, whose Update comes after
    // this one, starts following it on the same frame).
    auto* state = dynamic_cast<Game::States::BaseGamePlayState*>(context->Get<Game::States::GameStateManager>()->Current());
    if (_tracker->Started() && state && !state->GameEnded()) {
        if (!_inGame) {
            _inGame = true;
            _ended = _endPressed = false;
            _endsSeen = _tracker->GamesEnded();
            _hideMode = UserData::CurrentPlayMode() != "Seek";  // read once: a stored preference
            _moneyBefore = UserData::TotalMoney();
            _bot.Reset(_tracker->CurrentSeed() ^ 0xb07b07b07ULL);
        }
        if (_options.autoplay && !_options.standStill) {
            const bool hunting = state->StartTime() > 1e30;
            _bot.PlayFrame(*view, *context->Get<Game::LevelView>(), *bootstrap->GameManager,
                           _hideMode, hunting);
            if (_bot.CalledForHelp()) _tracker->NoteHelpCall();
        }
        return;
    }
    if (!_inGame) return;
    if (!_ended && _tracker->GamesEnded() > _endsSeen) {
        _ended = true;
        _result = GameResult::Of(_tracker->LastGame());
        _endedAt = engine::Time::time();
        if (_options.replaying && !_result.win) {
            // A replay is over with its digest; what follows the end screen is not recorded.
            Finish(0);
            return;
        }
    }
    if (!_ended) return;
    // A lab worker's last game is over once its win panel offers its coins (the bot takes the
    // plain claim, which pays exactly that): the end screens and the way home that would follow
    // change nothing the lab reports, and they cost a third of a short game's time.
    if (_options.labLines && _result.win && _options.games > 0 && _finished + 1 >= _options.games) {
        if (const int coins = OfferedCoins(*view); coins > 0) {
            Finish(coins);
            return;
        }
    }
    if (_options.replaying) {
        // A won game's coins are what its win panel offers: the recording's player claimed them
        // after the digest, so the replay waits for the panel to count them.
        if (const int coins = OfferedCoins(*view); coins > 0) Finish(coins);
        else if (engine::Time::time() - _endedAt > kWinPanelWait) Finish(0);
        return;
    }
    if (!_result.win && view->restartButton && view->restartButton->IsInteractable() &&
        view->restartButton->gameObject()->activeInHierarchy()) {
        // A lost game ends when its lose panel offers the restart.
        Finish(0);
        if (_options.games > 0 && _finished >= _options.games) return;
    }
    if (_options.autoplay && !_endPressed && _bot.EndScreenFrame(*view)) _endPressed = true;
}

int GameDriver::OfferedCoins(GameView& view) {
    auto* win = view.EndGameHud ? dynamic_cast<Game::UI::WinPanelController*>(view.EndGameHud->Panel(0)) : nullptr;
    return win && win->gameObject()->activeInHierarchy() ? win->TotalCoin() : 0;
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

}  // namespace app::autoplay
