#pragma once
// Character models built in code: a rounded body with a head, eyes, arms and legs as rigid
// parts on named joints, and a hat or face accessory per skin. The model root carries the
// Animator (character state machine) and its first child, "Skin", the SkinnedMeshRenderer.
//
//   Model   [CharacterRig, Animator]
//     Skin  [SkinnedMeshRenderer, BlobShadow]
//       Hips > Body > Head > EyeL, EyeR, accessory ; Body > ArmL, ArmR ; Hips > LegL, LegR

#include <string>

#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class Animator;
class GameObject;
class SkinnedMeshRenderer;
class Transform;

enum class Accessory {
    None,
    Cap,
    TopHat,
    Crown,
    BunnyEars,
    CatEars,
    Antenna,
    Horns,
    Headband,
    Helmet,
    Bow,
    Glasses,
    Sunglasses
};

struct CharacterLook {
    Color body = ColorRGB(0x4FA3FF);
    Color belly = ColorRGB(0xBFE0FF);
    Color skin = ColorRGB(0xFFD9B8);  // head and hands
    Color legs = ColorRGB(0x2F5FA8);
    Color shoes = ColorRGB(0x2B2B35);
    Color accent = ColorRGB(0xFFC83D);  // the accessories
    Color hair = ColorRGB(0x5A3A24);    // shown unless a hat covers the head
    Accessory hat = Accessory::None;
    Accessory face = Accessory::None;  // Glasses or Sunglasses
    float scale = 1.0f;

    // A palette of looks for hiders and seekers; indexes wrap round.
    static CharacterLook Hider(int index);
    static CharacterLook Seeker(int index);
};

class CharacterRig : public Component {
public:
    // Standing height of the model at scale 1 (ground to top of the head).
    static constexpr float kHeight = 1.65f;
    // Radius of the body (for colliders and shadows).
    static constexpr float kRadius = 0.36f;

    // Builds a model under `parent` (or at the scene root) at its local origin.
    static GameObject* Build(const CharacterLook& look, Transform* parent = nullptr,
                             std::string name = "Model");

    const CharacterLook& look() const { return _look; }
    Animator* animator() const;
    SkinnedMeshRenderer* skin() const;
    Transform* joint(RigJoint joint) const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    CharacterLook _look;
    Ref<SkinnedMeshRenderer> _skin;
};

}  // namespace engine
