#pragma once
// The level's participants, on the level scene's first root object. Its characters are
// ordered so that index 0 is the one nearest the world origin: the seeker's slot.

#include <vector>

#include "engine/core/Component.h"

namespace Game {

class UnitView;

class LevelView : public engine::Component {
public:
    std::vector<UnitView*> Units;
    // Seconds of play (set by the level's author).
    float Duration = 0.0f;

    // Collects the characters of the loaded scenes once the level has been built.
    void Start() override;
    // Fills Units from the loaded scenes (scene order) and moves the one nearest the origin to
    // index 0 (the first of equally near ones). Idempotent once it has found characters.
    void CollectUnits();
};

}  // namespace Game
