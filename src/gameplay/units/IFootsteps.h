#pragma once
// What a character's own scripts need of its footstep view (the level's FootstepView
// implements it): the unit view tells it of every write of the caught flag, and the walk
// animation's step events ask whose feet they are and whether they stand in a puddle.

namespace Game {

class UnitView;

class IFootsteps {
public:
    virtual void OnCaught() = 0;
    virtual UnitView* GetUnitView() const = 0;
    virtual bool IsOnPuddle() const = 0;

protected:
    ~IFootsteps() = default;
};

}  // namespace Game
