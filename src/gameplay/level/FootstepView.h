#pragma once
// A character's feet: wet feet after a puddle (a fading trail of footprints, a wet step
// sound, a splash the seekers hear), and the power-up pickups the player's character walks
// into. Everything here acts for hiders only, except the pickups, which are the player's.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "gameplay/level/StepView.h"
#include "gameplay/units/IFootsteps.h"
#include "meta/FxSoundClip.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game {

class UnitView;
class GameManager;
class LevelView;

class FootstepView : public engine::Component, public IFootsteps {
public:
    static constexpr float kStepDistance = 1.5f;    // a print every time the feet moved this far
    static constexpr float kEternalWetTime = 30.0f;  // the see-all power's wet time

    // Set by the scene.
    UnitView* _unitView = nullptr;
    FxSoundClip dryFootStep = FxSoundClip::DryFootStep;
    FxSoundClip wetFootStep = FxSoundClip::WetFootStep;

    std::vector<StepView*> _lstStep;  // the trail, newest first
    engine::Color originColor{0.2539f, 0.2539f, 0.2539f, 1.0f};
    engine::Color currentColor{0.2539f, 0.2539f, 0.2539f, 1.0f};
    bool isWetFeet = false;
    bool inWettable = false;  // the silent-feet power: no prints, puddles ignored, for good
    bool isOnPuddle = false;
    float wetTimer = 0.0f;
    float wetDuration = 5.0f;
    glm::vec3 lastCreateStep{0.0f};

    UnitView* GetUnitView() const override { return _unitView; }
    bool IsOnPuddle() const override { return isOnPuddle; }
    // The character's ground point (x, 0, z).
    glm::vec3 CurrentPos() const;
    // The step sound the feet make now.
    FxSoundClip CurrentFootStep() const { return _currentFootStep; }

    // Where prints come from and go back to, and who hears the splashes; set when the play
    // state binds the level. Without a pool no prints are laid.
    void Bind(Game::UI::Pool::ComponentPoolFactory* stepPool, GameManager* gameManager, LevelView* levelView);
    void Unbind();

    // The caught flag was written (caught or freed): the trail is forgotten and the feet dry.
    void OnCaught() override;
    // The see-all power: 30 s of wet feet with red prints (hiders only, no splash).
    void OnEternalWet();
    // The silent-feet power.
    void RemoveFootStep();
    // Drops one print from the trail (it has faded).
    void RemoveStep(StepView* step);

    // The effect of a power-up the player has earned by watching an ad: "AdSpeed", "AdShield",
    // "AdBoots" or "AdSeeAll". The pickup goes for the rest of the game.
    void OnPowerRewarded(const std::string& tag, engine::GameObject* pickup);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsHider() const;
    void CreateStep();

    Game::UI::Pool::ComponentPoolFactory* _stepPool = nullptr;
    GameManager* _gameManager = nullptr;
    LevelView* _levelView = nullptr;
    FxSoundClip _currentFootStep = FxSoundClip::DryFootStep;
};

}  // namespace Game
