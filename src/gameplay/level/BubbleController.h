#pragma once
// The speech bubbles above a character: sad while caught, a call for help, and the answer of
// a hider that comes to help.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace Game {

class BubbleController : public engine::Component {
public:
    // Set by the scene.
    engine::GameObject* _mainHolder = nullptr;
    engine::GameObject* _contentHolder = nullptr;
    engine::GameObject* _rescueBubble = nullptr;
    engine::GameObject* _sadBubble = nullptr;
    engine::GameObject* _acceptRescueBubble = nullptr;

    // Builds the bubbles, hidden, on a world canvas above `character`: the one builder of the
    // levels, tests and benchmarks.
    static BubbleController* Build(engine::GameObject& character);

    // The two timed bubble sequences, as delayed calls (pooled, so a call for help made every
    // few seconds allocates nothing); inactive when none runs.
    engine::Tween RoutineShowRescue;
    engine::Tween RoutineAcceptRescue;

    // The character has been caught: the sad bubble pops up.
    void InitializeBubble();
    // The player calls for help.
    void ShowRescue();
    // A hider answers a call for help.
    void AccepRescue();
    // The character has been freed: every bubble goes.
    void Close();

private:
    void C_ShowRescue();
    void C_AcceptRescue();
    static void PopIn(engine::GameObject* bubble);
};

}  // namespace Game
