#pragma once
// The per-game record kept in the preference store under "model" as JSON: the level counter,
// whether the current game's time has run out, and the level's floor bounds.

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Delegate.h"

namespace Game {

class GameModel {
public:
    static constexpr const char* Key = "model";

    virtual ~GameModel() = default;

    engine::Event<> Changed;
    int Level = 1;
    bool IsTimeOut = false;
    // x = smallest x, y = smallest z, z = largest x, w = largest z.
    glm::vec4 LevelBounds{0.0f};

    // The model for a new game: the stored one, or a fresh one (Level 1) when there is none or
    // it cannot be read (logged). The time is never out at the start of a game.
    static GameModel Load();
    void Save() const;
    static void Remove();
    void SetChanged() { Changed.Invoke(); }

    std::string ToJson() const;
    // Throws on text that is not a model.
    static GameModel FromJson(const std::string& text);
};

}  // namespace Game
