#pragma once
// One character of a level: the single place where its role, caught, visible and shielded
// state, skin model, animation, vision areas and outline are changed. Controllers, the play
// states and the AI tasks drive it; cages, rescue, footsteps and the vision read it.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/ScratchVector.h"
#include "engine/render/Material.h"
#include "gameplay/level/VisionSizes.h"
#include "gameplay/units/AnimationUnitView.h"

class SkinItem;

namespace engine {
class Collider;
class Text;
class CapsuleCollider;
class MeshRenderer;
class NavMeshAgent;
class GameObject;
}  // namespace engine
namespace BehaviourTreeAI {
class BehaviourTreeRunner;
}

namespace Game {

class BubbleController;
class RadarView;
class CircleRadarView;

class UnitView : public AnimationUnitView {
public:
    // Radius of the call for help: AI hiders this near may come and free the unit.
    static constexpr float kHelpRadius = 8.0f;
    // The shield's sprite starts fading after this many seconds and is gone at kShieldTime.
    static constexpr float kShieldFadeStart = 11.0f;
    static constexpr float kShieldTime = 15.0f;

    // Set by the scene (missing ones are looked up on the object when it wakes).
    RadarView* _radar = nullptr;
    CircleRadarView* _circleRadar = nullptr;
    engine::MeshRenderer* _meshRenderer = nullptr;
    engine::CapsuleCollider* _capsuleCollider = nullptr;
    engine::NavMeshAgent* MeshAgent = nullptr;
    engine::GameObject* _shieldObj = nullptr;
    engine::Text* Username = nullptr;  // the name label above the character
    Game::BubbleController* BubbleController = nullptr;
    BehaviourTreeAI::BehaviourTreeRunner* BehaviourTreeRunner = nullptr;

    // While an AI hider has agreed to come and free this unit.
    bool isBeingRescue = false;
    // While the shield is up: the unit cannot be caught.
    bool isShielded = false;
    // Raised when the unit becomes caught.
    engine::Event<> OnGettingCaught;

    // Makes `character` a unit as every level, the hunt demo, tests and benchmarks do: the
    // view itself, the level's own "Body" model as the look until a skin is put on, the name
    // label above the head (hidden), both vision areas with `vision`'s sizes (hidden until the
    // role is set) and the shield bubble (hidden). What the character has already is kept.
    static UnitView* Build(engine::GameObject& character, const VisionSizes& vision = {});

    void Awake() override;

    bool IsVictim() const { return _isVictim; }
    // A hider goes to the physics layer "Victim" and its vision areas are hidden; a seeker goes
    // to "Default" and shows them.
    void SetIsVictim(bool value);
    bool IsVissible() const { return _isVissible; }
    // An invisible unit is not drawn at all.
    void SetIsVissible(bool value);
    // An AI unit: its behaviour-tree runner has a tree.
    bool IsAI() const;
    bool IsCaught() const { return _isCaught; }
    // OnGettingCaught is raised only when the flag turns true; the footstep view hears of
    // every write.
    void SetIsCaught(bool value);
    // How many times the unit has been caught so far: tells one capture from the next.
    int Captures() const { return _captures; }
    float Radius() const;

    // The caught pose: drawn again (whatever IsVissible says), no longer a hider, no vision.
    void Die() override;
    // The shield for 15 s; its sprite fades out over the last 4 s. A second shield runs its
    // own timers; the first pair still ends the shield 15 s after the first pick-up.
    void ReceiveShield();
    // The hider a seeker sees (cone first, then circle); nothing for a hider.
    engine::Collider* GetSeenVictim() const;
    // The renderer's materials become its shared material followed by `materials`.
    void SetOutline(const std::vector<engine::MaterialPtr>* materials);
    // Puts a fresh copy of the skin's model under the unit; the previous model is deactivated.
    // The animation request memory carries over to the new model.
    void SetSkin(const SkinItem& skinItem);
    engine::GameObject* SkinModel() const { return _skinModel.get(); }
    // Takes an object already under the unit as its current model (the look it was built
    // with), so that the first skin replaces it.
    void AdoptModel(engine::GameObject* model);
    // The caged player's call: the first AI hider within reach that agrees comes to help.
    void GettingHelp();

private:
    void ShowVision(bool show);
    void EndShield();

    bool _isVictim = false;
    bool _isVissible = true;
    bool _isCaught = false;
    int _captures = 0;
    engine::Ref<engine::GameObject> _skinModel;
    engine::ScratchVector<engine::Collider*, 8> _helpers;  // reused by GettingHelp
};

}  // namespace Game
