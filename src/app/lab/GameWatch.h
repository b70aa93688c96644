#pragma once
// Follows one game for the lab and for replays: when the first hider was caught, where hiders
// were caught and where they stood still hiding, rescues, coins, and at the end the time left
// and the game's digest.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Game {
class GameManager;
class LevelView;
class UnitView;
}  // namespace Game

namespace app::lab {

struct GameStats {
    double firstCatch = -1.0;  // seconds into the hunt; -1 when nobody was caught
    int rescues = 0;
    int coins = 0;             // picked up in the level
    std::vector<glm::vec2> catches;     // (x, z) of each catch
    std::vector<glm::vec2> stillSpots;  // (x, z) where a free hider stood still a while in the hunt
    double timeLeft = 0.0;
    std::uint64_t digest = 0;
};

class GameWatch {
public:
    static constexpr double kStillSeconds = 3.0;  // standing this long counts as hiding there

    GameWatch() = default;
    GameWatch(const GameWatch&) = delete;
    GameWatch& operator=(const GameWatch&) = delete;

    void Begin(Game::GameManager& manager, const Game::LevelView& level);
    // Once per frame of play; `hunting`: the hide phase is over.
    void Frame(const Game::LevelView& level, bool hunting, double now);
    // The game has ended: fixes the time left and the digest.
    void End(const Game::LevelView& level, double now);
    // Unsubscribes from the manager; call it while the manager lives.
    void Stop();
    // The manager went with its scene: nothing to unsubscribe from.
    void Forget() { _manager = nullptr; }
    const GameStats& Stats() const { return _stats; }

private:
    void OnKilled(Game::UnitView* unit);
    void OnRescued(Game::UnitView* unit);
    void OnCoins(Game::UnitView* unit, int value);

    Game::GameManager* _manager = nullptr;
    GameStats _stats;
    float _duration = 0.0f;
    double _now = 0.0;
    double _huntStart = -1.0;
    std::vector<glm::vec3> _anchor;     // where each unit began standing
    std::vector<double> _anchorSince;
    std::vector<bool> _anchorCounted;
};

}  // namespace app::lab
