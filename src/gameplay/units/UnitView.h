#pragma once
// One character of a level: the single place where its role, caught, visible and shielded
// state, skin model and outline are changed. Controllers and the play states drive it.

#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "gameplay/units/AnimationUnitView.h"

class SkinItem;

namespace engine {
class Text;
class CapsuleCollider;
class MeshRenderer;
class NavMeshAgent;
class GameObject;
}  // namespace engine

namespace Game {

class BubbleController;

class UnitView : public AnimationUnitView {
public:
    // Set by the scene.
    engine::MeshRenderer* _meshRenderer = nullptr;
    engine::CapsuleCollider* _capsuleCollider = nullptr;
    engine::NavMeshAgent* MeshAgent = nullptr;
    engine::GameObject* _shieldObj = nullptr;
    engine::Text* Username = nullptr;  // the name label above the character
    Game::BubbleController* BubbleController = nullptr;

    // While an AI hider has agreed to come and free this unit.
    bool isBeingRescue = false;
    // While the shield is up: the unit cannot be caught.
    bool isShielded = false;
    // Raised when the unit becomes caught.
    engine::Event<> OnGettingCaught;

    void Awake() override;

    bool IsVictim() const { return _isVictim; }
    // A hider goes to the physics layer "Victim", a seeker to "Default".
    void SetIsVictim(bool value);
    bool IsVissible() const { return _isVissible; }
    // An invisible unit is not drawn at all.
    void SetIsVissible(bool value);
    bool IsCaught() const { return _isCaught; }
    void SetIsCaught(bool value);
    float Radius() const;

    // The caught pose: drawn again (whatever IsVissible says) and no longer a hider.
    void Die() override;
    // The renderer's materials become its shared material followed by `materials`.
    void SetOutline(const std::vector<engine::MaterialPtr>* materials);
    // Puts a fresh copy of the skin's model under the unit; the previous model is deactivated.
    void SetSkin(const SkinItem& skinItem);
    engine::GameObject* SkinModel() const { return _skinModel.get(); }
    // Takes an object already under the unit as its current model (the look it was built
    // with), so that the first skin replaces it.
    void AdoptModel(engine::GameObject* model);

private:
    bool _isVictim = false;
    bool _isVissible = true;
    bool _isCaught = false;
    engine::Ref<engine::GameObject> _skinModel;
};

}  // namespace Game
