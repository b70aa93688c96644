/*
 * Builds a character from shared primitive meshes and a look that gives its colours and
 * accessories. Build() creates bare joint nodes, hangs scaled mesh parts on them, then lets the
 * skin renderer collect the parts and adds an animator, which finds the joints by their names.
 * That order matters: parts must exist before the collection, and joints must be at rest when the
 * animator first binds. Afterwards the component calls the skin's Sync() when it is enabled and in
 * late updates. The preset looks pick a row from fixed palettes by index.
 */
#include "engine/anim/CharacterRig.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Shared meshes, built once for every character.
struct RigMeshes {
    MeshPtr body = MeshBuilder::Capsule(0.3f, 0.82f, 20, 6);
    MeshPtr arm = MeshBuilder::Capsule(0.085f, 0.4f, 12, 4);
    MeshPtr leg = MeshBuilder::Capsule(0.105f, 0.42f, 12, 4);
    // Round shapes have radius 0.5, so a part's scale is its size across: the head's 0.56 gives
    // radius 0.28.
    MeshPtr sphere = MeshBuilder::Sphere(0.5f, 14, 22);
    MeshPtr smallSphere = MeshBuilder::Sphere(0.5f, 8, 12);
    MeshPtr cylinder = MeshBuilder::Cylinder(0.5f, 1.0f, 24);
    MeshPtr cone = MeshBuilder::Cone(0.5f, 1.0f, 16);
    MeshPtr earCapsule = MeshBuilder::Capsule(0.055f, 0.36f, 10, 4);
    MeshPtr glassRing = MeshBuilder::Ring(0.06f, 0.085f, 20);
};

const RigMeshes& Meshes() {
    // Built on the first call and kept to the end of the program, so further characters add no
    // meshes.
    static const RigMeshes meshes;
    return meshes;
}

MaterialPtr Surface(Color c, float rim = 0.35f) {
    auto m = Material::Lit(c, "CharacterPart");
    m->rim = rim;
    return m;
}

GameObject* Node(const char* name, Transform* parent, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

// The scale goes on a leaf object that holds the mesh, not on the joint, so stretching a part
// doesn't distort its neighbours.
MeshRenderer* Part(const char* name, Transform* parent, const MeshPtr& mesh, const MaterialPtr& material,
                   glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f), glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* go = Node(name, parent, pos, euler);
    go->transform()->SetLocalScale(scale);
    return MeshRenderer::Attach(go, mesh, material);
}

void Detail(MeshRenderer* r) { SkinnedMeshRenderer::MarkDetail(r); }

// The head's sphere is centred 0.17 above the head joint with radius 0.28.
void AddHat(Accessory hat, Transform* head, const CharacterLook& look) {
    const RigMeshes& m = Meshes();
    const MaterialPtr accent = Surface(look.accent);
    switch (hat) {
        // Eyewear shares the enum with hats; AddFace handles it.
        case Accessory::None:
        case Accessory::Glasses:
        case Accessory::Sunglasses:
            break;
        case Accessory::Cap:
            // The dome's top is at 0.29 + 0.19 = 0.48, just above the head's top at 0.45, so the
            // skin doesn't show through there.
            Part("CapDome", head, m.sphere, accent, {0.0f, 0.29f, -0.01f}, {0.6f, 0.38f, 0.6f});
            Part("CapBrim", head, m.cylinder, accent, {0.0f, 0.3f, 0.2f}, {0.36f, 0.025f, 0.3f},
                 {-8.0f, 0.0f, 0.0f});
            break;
        case Accessory::TopHat: {
            Part("HatCrown", head, m.cylinder, accent, {0.0f, 0.58f, 0.0f}, {0.34f, 0.32f, 0.34f});
            Part("HatBrim", head, m.cylinder, accent, {0.0f, 0.43f, 0.0f}, {0.58f, 0.03f, 0.58f});
            Part("HatBand", head, m.cylinder, Surface(look.body), {0.0f, 0.47f, 0.0f}, {0.35f, 0.06f, 0.35f});
            break;
        }
        case Accessory::Crown: {
            Part("CrownBand", head, m.cylinder, accent, {0.0f, 0.44f, 0.0f}, {0.32f, 0.1f, 0.32f});
            for (int i = 0; i < 5; ++i) {
                // Five points, 72 degrees apart, start at the front: i = 1 lands at x 0.133, z
                // 0.043.
                const float a = glm::radians(72.0f * i);
                Part("CrownPoint", head, m.cone, accent, {0.14f * std::sin(a), 0.49f, 0.14f * std::cos(a)},
                     {0.09f, 0.12f, 0.09f});
            }
            break;
        }
        case Accessory::BunnyEars:
            // side is -1 for the left and 1 for the right. The tilt of -12 * side leans both ears
            // outwards; the cat ears and horns work the same way.
            for (int side = -1; side <= 1; side += 2)
                Part("Ear", head, m.earCapsule, Surface(look.body), {0.1f * side, 0.56f, -0.03f},
                     glm::vec3(1.0f), {0.0f, 0.0f, -12.0f * side});
            break;
        case Accessory::CatEars:
            for (int side = -1; side <= 1; side += 2)
                Part("Ear", head, m.cone, Surface(look.body), {0.15f * side, 0.36f, 0.0f},
                     {0.17f, 0.17f, 0.12f}, {0.0f, 0.0f, -25.0f * side});
            break;
        case Accessory::Antenna:
            Part("AntennaStalk", head, m.cylinder, Surface(look.shoes), {0.0f, 0.52f, 0.0f},
                 {0.025f, 0.22f, 0.025f});
            Part("AntennaBall", head, m.smallSphere, accent, {0.0f, 0.65f, 0.0f}, glm::vec3(0.11f));
            break;
        case Accessory::Horns:
            for (int side = -1; side <= 1; side += 2)
                Part("Horn", head, m.cone, accent, {0.15f * side, 0.37f, 0.02f}, {0.11f, 0.2f, 0.11f},
                     {0.0f, 0.0f, -32.0f * side});
            break;
        case Accessory::Headband:
            Part("Headband", head, m.cylinder, accent, {0.0f, 0.27f, 0.0f}, {0.585f, 0.07f, 0.585f},
                 {-6.0f, 0.0f, 0.0f});
            break;
        case Accessory::Helmet:
            Part("Helmet", head, m.sphere, accent, {0.0f, 0.25f, -0.015f}, {0.62f, 0.52f, 0.62f});
            Part("HelmetRidge", head, m.cylinder, Surface(look.body), {0.0f, 0.44f, -0.02f},
                 {0.05f, 0.06f, 0.5f}, {90.0f, 0.0f, 0.0f});
            break;
        case Accessory::Bow:
            // The turn of 90 * side points both cone tips inwards, at the knot between them.
            for (int side = -1; side <= 1; side += 2)
                Part("BowLoop", head, m.cone, accent, {0.13f + 0.07f * side, 0.41f, 0.06f},
                     {0.12f, 0.12f, 0.08f}, {0.0f, 0.0f, 90.0f * side});
            Part("BowKnot", head, m.smallSphere, accent, {0.13f, 0.41f, 0.06f}, glm::vec3(0.07f));
            break;
    }
}

// Build() leaves the hair out under these hats: it is as wide as the cap's dome, 0.6, and would
// show through.
bool CoversHair(Accessory hat) {
    return hat == Accessory::Cap || hat == Accessory::TopHat || hat == Accessory::Helmet;
}

void AddHair(Transform* head, const CharacterLook& look) {
    const RigMeshes& m = Meshes();
    const MaterialPtr hair = Surface(look.hair, 0.25f);
    // A cap of hair over the crown and the back of the head, the face left clear.
    Part("Hair", head, m.sphere, hair, {0.0f, 0.23f, -0.035f}, {0.6f, 0.5f, 0.6f}, {-12.0f, 0.0f, 0.0f});
    Part("Fringe", head, m.sphere, hair, {0.0f, 0.36f, 0.13f}, {0.36f, 0.14f, 0.22f}, {20.0f, 0.0f, 0.0f});
}

void AddFace(Accessory face, Transform* head, const CharacterLook& look) {
    const RigMeshes& m = Meshes();
    if (face == Accessory::Glasses) {
        const MaterialPtr frame = Surface(look.shoes, 0.0f);
        // The rims sit on the eyes' x and y, 0.1 to the side and 0.2 up, and the turn about x
        // stands the rings upright.
        for (int side = -1; side <= 1; side += 2)
            Detail(Part("GlassRim", head, m.glassRing, frame, {0.1f * side, 0.2f, 0.272f}, glm::vec3(1.0f),
                        {90.0f, 0.0f, 0.0f}));
        // Turned to lie along x, the cylinder's height of 0.06 becomes its width, enough to bridge
        // the 0.03 gap between the rims.
        Detail(Part("GlassBridge", head, m.cylinder, frame, {0.0f, 0.205f, 0.275f}, {0.02f, 0.06f, 0.02f},
                    {0.0f, 0.0f, 90.0f}));
    } else if (face == Accessory::Sunglasses) {
        const MaterialPtr dark = Surface(ColorRGB(0x1B1D26), 0.15f);
        for (int side = -1; side <= 1; side += 2)
            Part("Shade", head, m.sphere, dark, {0.1f * side, 0.2f, 0.26f}, {0.17f, 0.11f, 0.05f});
        Detail(Part("ShadeBridge", head, m.cylinder, dark, {0.0f, 0.215f, 0.272f}, {0.02f, 0.07f, 0.02f},
                    {0.0f, 0.0f, 90.0f}));
    }
}

}  // namespace

CharacterLook CharacterLook::Hider(int index) {
    struct Row {
        std::uint32_t body, belly, legs, accent;
        Accessory hat;
    };
    // Both tables are read with the same i, so they need the same number of rows, and the 8 in the
    // wrap must match it.
    static const Row rows[] = {
        {0x4FA3FF, 0xCFE7FF, 0x2F5FA8, 0xFFC83D, Accessory::None},
        {0xFF7EB6, 0xFFD6E8, 0xC94F86, 0xFFFFFF, Accessory::BunnyEars},
        {0x6CD46C, 0xD6F5C8, 0x3E8E3E, 0xFFD23F, Accessory::Cap},
        {0xFF9F43, 0xFFE0BF, 0xB8661F, 0xFF9F43, Accessory::CatEars},
        {0xA67CFF, 0xE3D6FF, 0x6A47B8, 0xFFD23F, Accessory::Crown},
        {0x3ED6C8, 0xC9F5F0, 0x23877E, 0xFF5E7E, Accessory::Antenna},
        {0xFFD23F, 0xFFF3C4, 0xC79A1C, 0xFF6B6B, Accessory::Headband},
        {0xF4F4F4, 0xFFFFFF, 0x9AA3B5, 0xFF4F6D, Accessory::Bow},
    };
    static const std::uint32_t hairs[] = {0x5A3A24, 0xF2C46D, 0x2B1D14, 0xC8552B,
                                          0x8A5A35, 0x2B2B35, 0xE8A33D, 0x6B4226};
    // C++ remainders keep the sign of the dividend; adding 8 maps -1 to row 7, while 9 goes to row
    // 1.
    const int i = ((index % 8) + 8) % 8;
    const Row& r = rows[i];
    // Fields not set here, such as skin, shoes and scale, keep their defaults.
    CharacterLook look;
    look.body = ColorRGB(r.body);
    look.belly = ColorRGB(r.belly);
    look.legs = ColorRGB(r.legs);
    look.accent = ColorRGB(r.accent);
    look.hair = ColorRGB(hairs[i]);
    look.hat = r.hat;
    // The table has no face column; row 5, the one with the antenna, gets glasses here.
    if (i == 5) look.face = Accessory::Glasses;
    return look;
}

CharacterLook CharacterLook::Seeker(int index) {
    struct Row {
        std::uint32_t body, belly, legs, accent;
        Accessory hat, face;
    };
    // Unlike the hiders' table, this one sets the eyewear per row. It too must keep eight rows,
    // matching hairs and the wrap.
    static const Row rows[] = {
        {0xE84545, 0xFFC2C2, 0x8E2323, 0x2B2B35, Accessory::Cap, Accessory::Sunglasses},
        {0x6C3FC4, 0xD2C2F2, 0x3F2378, 0xF2F2F2, Accessory::Horns, Accessory::None},
        {0x3A3F55, 0x9AA0B8, 0x23263A, 0x1E1F29, Accessory::TopHat, Accessory::None},
        {0xC0392B, 0xF2B8B0, 0x7B241B, 0xF1C40F, Accessory::Helmet, Accessory::None},
        {0x2C3E91, 0xB7C2F2, 0x1B275E, 0xE84545, Accessory::Headband, Accessory::Sunglasses},
        {0xFF5E3A, 0xFFD0C2, 0xA8361C, 0x2B2B35, Accessory::Horns, Accessory::Glasses},
        {0x1F8A70, 0xBDEBDD, 0x11543F, 0xFFD23F, Accessory::Crown, Accessory::Sunglasses},
        {0x8E44AD, 0xE2C5EE, 0x5B2A70, 0x2B2B35, Accessory::Cap, Accessory::Glasses},
    };
    static const std::uint32_t hairs[] = {0x2B1D14, 0x1E1F29, 0x3A2A20, 0x2B1D14,
                                          0x5A3A24, 0x1E1F29, 0x2B1D14, 0x3A2A20};
    const int i = ((index % 8) + 8) % 8;
    const Row& r = rows[i];
    CharacterLook look;
    look.body = ColorRGB(r.body);
    look.belly = ColorRGB(r.belly);
    look.legs = ColorRGB(r.legs);
    look.accent = ColorRGB(r.accent);
    look.hair = ColorRGB(hairs[i]);
    look.hat = r.hat;
    look.face = r.face;
    return look;
}

GameObject* CharacterRig::Build(const CharacterLook& look, Transform* parent, std::string name) {
    const RigMeshes& m = Meshes();
    GameObject* model = GameObject::Create(std::move(name), parent);
    // Set on the root, so joints, parts and offsets scale together.
    model->transform()->SetLocalScale(glm::vec3(look.scale));
    auto* rig = model->AddComponent<CharacterRig>();
    rig->_look = look;

    GameObject* skin = Node("Skin", model->transform(), glm::vec3(0.0f));
    auto* shadow = skin->AddComponent<BlobShadow>();
    shadow->radius = 0.48f;

    const MaterialPtr body = Surface(look.body);
    const MaterialPtr belly = Surface(look.belly);
    const MaterialPtr skinTone = Surface(look.skin);
    const MaterialPtr legs = Surface(look.legs);
    const MaterialPtr shoes = Surface(look.shoes, 0.2f);
    const MaterialPtr eyeWhite = Surface(ColorRGB(0xFFFFFF), 0.0f);
    const MaterialPtr pupil = Surface(ColorRGB(0x1B1D26), 0.0f);

    // The root of the moving joints: the legs hang from it directly, the head and arms through
    // Body, so leaning the body leaves the legs alone.
    Transform* hips = Node("Hips", skin->transform(), {0.0f, 0.5f, 0.0f})->transform();
    Transform* torso = Node("Body", hips, glm::vec3(0.0f))->transform();
    // The body is the first part found, so its material is the skin's surface.
    Part("BodyMesh", torso, m.body, body, {0.0f, 0.36f, 0.0f});
    Part("Belly", torso, m.sphere, belly, {0.0f, 0.3f, 0.155f}, {0.4f, 0.44f, 0.24f});

    // The pivot is at the neck, with the head's sphere 0.17 above it, so a nod swings the head
    // rather than spinning it in place.
    Transform* head = Node("Head", torso, {0.0f, 0.7f, 0.0f})->transform();
    Part("HeadMesh", head, m.sphere, skinTone, {0.0f, 0.17f, 0.0f}, glm::vec3(0.56f));
    // Big glossy eyes read best from the game's high camera.
    for (int side = -1; side <= 1; side += 2) {
        // The joint sits at the eye's centre, so a blink squashes pupil and glint together towards
        // it: 0.125 high becomes 0.0125 at its narrowest.
        Transform* eye = Node(side < 0 ? "EyeL" : "EyeR", head, {0.1f * side, 0.2f, 0.25f})->transform();
        Detail(Part("Eye", eye, m.smallSphere, pupil, glm::vec3(0.0f), {0.085f, 0.125f, 0.06f}));
        // The x offset isn't mirrored: both glints sit on the same side, as if from one light.
        Detail(Part("Glint", eye, m.smallSphere, eyeWhite, {0.016f, 0.028f, 0.026f}, glm::vec3(0.032f)));
    }
    // Rosy cheeks make the faces read as friendly from above.
    const MaterialPtr cheek = Surface(ColorRGB(0xFF9AA2), 0.0f);
    for (int side = -1; side <= 1; side += 2)
        Detail(Part("Cheek", head, m.smallSphere, cheek, {0.17f * side, 0.1f, 0.2f}, {0.08f, 0.05f, 0.04f}));
    if (!CoversHair(look.hat)) AddHair(head, look);
    AddHat(look.hat, head, look);
    AddFace(look.face, head, look);

    for (int side = -1; side <= 1; side += 2) {
        // The joint is the shoulder. The mesh hangs below it, so turning the joint swings the
        // whole arm; the leg is built alike around the hip.
        Transform* arm = Node(side < 0 ? "ArmL" : "ArmR", torso, {0.33f * side, 0.55f, 0.0f})->transform();
        Part("ArmMesh", arm, m.arm, body, {0.0f, -0.16f, 0.0f});
        Part("Hand", arm, m.smallSphere, skinTone, {0.0f, -0.36f, 0.0f}, glm::vec3(0.19f));
        Transform* leg = Node(side < 0 ? "LegL" : "LegR", hips, {0.14f * side, 0.02f, 0.0f})->transform();
        Part("LegMesh", leg, m.leg, legs, {0.0f, -0.2f, 0.0f});
        // Keeps the feet on the ground: 0.5 + 0.02 - 0.44 puts the shoe's centre at 0.08, and half
        // its height is 0.085.
        Part("Shoe", leg, m.sphere, shoes, {0.0f, -0.44f, 0.045f}, {0.26f, 0.17f, 0.36f});
    }

    auto* skinRenderer = skin->AddComponent<SkinnedMeshRenderer>();
    skinRenderer->Collect();
    rig->_skin.Reset(skinRenderer);
    auto* animator = model->AddComponent<Animator>();
    animator->UseCharacterController();
    // Binds the joints and applies Idle at time 0, so the arms already stand 7 degrees out when
    // the model is returned.
    animator->Update(0.0f);
    return model;
}

Animator* CharacterRig::animator() const { return gameObject()->GetComponent<Animator>(); }

SkinnedMeshRenderer* CharacterRig::skin() const { return _skin.get(); }

// _skin is empty until Build() has stored the renderer, so both callbacks check it.
void CharacterRig::OnEnable() {
    if (auto* s = _skin.get()) s->Sync();
}

void CharacterRig::LateUpdate() {
    if (auto* s = _skin.get()) s->Sync();
}

Transform* CharacterRig::joint(RigJoint j) const {
    // Joints are unique names below the model.
    struct Local {
        static Transform* Find(Transform* t, const char* name) {
            for (Transform* c : t->children()) {
                if (c->gameObject()->name() == name) return c;
                if (Transform* f = Find(c, name)) return f;
            }
            return nullptr;
        }
    };
    // Matches whole names, so the joint "Body" isn't confused with the part "BodyMesh". The tree
    // is searched again on each call, and a missing joint gives null.
    return Local::Find(gameObject()->transform(), RigJointName(j));
}

}  // namespace engine
