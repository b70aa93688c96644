#pragma once
// What a caged player's call for help needs of an AI hider's agent (the AI's AgentBaseAI
// implements it): whether its own unit is still free to move, and its answer to the call.

namespace Game {

class UnitView;

class IRescueAgent {
public:
    virtual bool IsUnitDead() const = 0;
    // True when the agent agrees to come and free `unit`.
    virtual bool AcceptRescue(UnitView* unit) = 0;

protected:
    ~IRescueAgent() = default;
};

}  // namespace Game
