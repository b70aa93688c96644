#pragma once
// One footprint of a wet hider's trail. It shows for a second, fades out over the next one
// and then goes back to the footprint pool. A trail links older prints to newer ones
// (NextStep), so a seeker can follow it print by print.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {
class SpriteRenderer;
}
namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game {

class FootstepView;
class StepView;

// A footprint as it was when the handle was taken: it reads as empty once that print has
// faded out, even when the pool has already laid the same object down again elsewhere.
class StepRef {
public:
    StepRef() = default;
    StepRef(StepView* step);
    StepView* get() const;
    explicit operator bool() const { return get() != nullptr; }
    StepView* operator->() const { return get(); }
    bool operator==(const StepRef& other) const { return get() == other.get(); }

private:
    engine::Ref<StepView> _step;
    std::uint32_t _serial = 0;
};

class StepView : public engine::Component {
public:
    static constexpr float kShowDuration = 1.0f;  // seconds at full colour
    static constexpr float kFadeDuration = 1.0f;  // seconds of fading out
    static constexpr float kHeight = 0.1f;        // above the floor

    // Set by the template.
    engine::SpriteRenderer* spriteRenderer = nullptr;

    // The next newer print of the same trail; empty for the newest.
    StepRef NextStep;

    // Ground point (x, 0, z) of the print.
    glm::vec3 CurrentPos() const;
    FootstepView* GetFootstepView() const { return footstepView.get(); }

    // Lays the print under the owner's feet, turned the way it faces, and starts its fade.
    // `pool` takes it back when it has faded (nullptr: it is destroyed instead).
    void InitializeStep(FootstepView* owner, Game::UI::Pool::ComponentPoolFactory* pool);
    void SetColor(const engine::Color& color);
    // Distance from this print to its owner now.
    float DistanceToEntity() const;
    // Both prints belong to the same character.
    bool CheckSameStep(const StepView& other) const;

    // Seconds since the print was laid.
    float Age() const { return _age; }
    std::uint32_t Serial() const { return _serial; }
    bool IsLaid() const { return _laid; }

    void Awake() override;
    void Update() override;
    // A print taken off the floor (faded, or the pool emptied) leaves its owner's trail.
    void OnDisable() override;

private:
    void Finish();

    engine::Ref<FootstepView> footstepView;
    Game::UI::Pool::ComponentPoolFactory* _pool = nullptr;
    engine::Color _color{1.0f};
    float _age = 0.0f;
    std::uint32_t _serial = 0;
    bool _laid = false;
};

}  // namespace Game
