/*
 * Builds a scene that shows the engine's UI over a small animated world. BuildWorld makes the
 * floor, props and characters, and BuildHud lays out the timer, pills, buttons, skin tiles and
 * joystick. Both store pointers to the parts that move or change in one UiDemoDriver, whose Update
 * then animates them from the time since Start. The driver therefore has to exist before either
 * build function runs. The help button goes the other way and calls the driver when clicked.
 */
#include "app/demo/UiDemo.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Portraits.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gameplay/core/framework/SceneNames.h"

namespace app {

using namespace engine;

namespace {

// The object is created without a parent, so the local position, scale and yaw given here are also
// its world values.
MeshRenderer* Solid(const char* name, const MeshPtr& mesh, Color c, glm::vec3 pos, glm::vec3 scale = glm::vec3(1),
                    float yaw = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    auto m = Material::Lit(c, name);
    m->rim = 0.15f;
    return MeshRenderer::Attach(go, mesh, m);
}

// The panel is placed by an anchor `at` on the parent, as a fraction of its size, and an offset
// `pos` from there. {1, 1} with {-60, -330} is 60 in from the right edge and 330 down from the
// top. Sliced drawing keeps the rounded corners in shape at any size. Callers that line up an
// edge, not the centre, change the pivot afterwards.
Image* Panel(RectTransform* parent, const char* name, glm::vec2 at, glm::vec2 pos, glm::vec2 size, Color c,
             const char* sprite = "rounded") {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->Place(at, pos, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(Sprites::Get(sprite));
    img->type = Image::Type::Sliced;
    img->SetColor(c);
    return img;
}

// The text fills its parent, so alignment works against the parent's whole area; callers narrow it
// with a second Stretch. It takes no pointer hits, which leaves them to the button underneath.
Text* Label(RectTransform* parent, const char* name, const std::string& s, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = size;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

// Icons let pointer hits through to what lies under them. A caller that wants the icon itself to
// be clickable has to turn raycastTarget back on, as the help button does.
Image* Icon(RectTransform* parent, const char* sprite, glm::vec2 at, glm::vec2 pos, float size, Color c) {
    RectTransform* rt = CreateUIObject(sprite, parent);
    rt->Place(at, pos, {size, size});
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(Sprites::Get(sprite));
    img->SetColor(c);
    img->raycastTarget = false;
    return img;
}

// Moves the walkers round their paths, counts the timer down and fills the bar.
class UiDemoDriver : public Component {
public:
    // A path round `centre`: `speed` is the distance covered per second, its sign gives the
    // direction, and `phase` is the starting angle in radians. `radius` must not be zero, because
    // Update divides by it.
    struct Walker {
        Transform* t;
        glm::vec3 centre;
        float radius, speed, phase;
    };
    std::vector<Walker> walkers;
    Image* bar = nullptr;
    Text* timer = nullptr;
    Text* coins = nullptr;
    RectTransform* coinPill = nullptr;
    Transform* coin = nullptr;
    Transform* cone = nullptr;
    int coinCount = 125;
    double start = 0;
    // The second last written to the timer; -1 matches no real value, so the first Update writes
    // the text.
    int shown = -1;

    void Start() override { start = Time::time(); }
    void Update() override {
        // The subtraction is done in double and only the small difference becomes a float, so
        // motion stays smooth when the clock's value is large.
        const float t = static_cast<float>(Time::time() - start);
        for (auto& w : walkers) {
            // Distance over radius gives the angle. A speed of 2.2 on a radius of 1.6 is 1.375
            // radians a second, a lap in about 4.6 seconds.
            const float a = w.phase + t * w.speed / w.radius;
            const glm::vec3 p = w.centre + glm::vec3(std::sin(a), 0, std::cos(a)) * w.radius;
            // The derivative of the position above, so the walker faces along its path. A negative
            // speed runs the angle backwards, and the facing has to flip with it.
            const glm::vec3 dir = glm::vec3(std::cos(a), 0, -std::sin(a)) * (w.speed > 0 ? 1.0f : -1.0f);
            w.t->SetPosition(p);
            w.t->SetForward(dir);
        }
        // 60-second round: the bar empties over time but starts three quarters full.
        const float left = std::max(0.0f, 45.0f - t);
        // At the start 45 / 60 fills 0.75 of the bar; after 15 seconds it is 0.5, and from 45
        // seconds on it stays at 0.
        if (bar) bar->SetFillAmount(left / 60.0f);
        // Rounding up shows 0:01 until the time is really gone, so 0:00 and an empty bar appear
        // together.
        const int secs = static_cast<int>(std::ceil(left));
        // Text and bar colour are touched only when the whole second changes, not on each frame.
        // The colour switches when the display reaches 10.
        if (timer && secs != shown) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "0:%02d", secs);
            timer->SetText(buf);
            shown = secs;
            if (bar) bar->SetColor(secs <= 10 ? ColorRGB(0xFF5C8A) : ColorRGB(UiDemoMarks::kBarFill));
        }
        // 120 degrees a second, one turn in three seconds.
        if (coin) coin->SetLocalEulerAngles({0, t * 120.0f, 0});
        if (cone) {
            // Swings the cone 35 degrees to either side of the unit's facing, there and back in
            // about 7.9 seconds. The angle is local, so it adds to the seeker's own yaw.
            const float sweep = std::sin(t * 0.8f) * 35.0f;
            cone->SetLocalEulerAngles({0, sweep, 0});
        }
    }
    void AddCoins(int n) {
        coinCount += n;
        if (coins) coins->SetText(std::to_string(coinCount));
    }
};

// The seeker's vision cone: a flat fan with a straight far edge, drawn translucent.
MeshPtr VisionCone(float halfWidth, float depth) {
    // Vertex 0 is the tip at the origin and vertices 1 to 9 lie along the far edge at z = depth.
    // With a half width of 2.5 they run from -2.5 to 2.5 in steps of 0.625. The three lists are
    // filled in step and must stay the same length, since an index addresses all of them.
    auto mesh = std::make_shared<Mesh>("VisionCone");
    std::vector<glm::vec3> v{{0, 0, 0}};
    std::vector<glm::vec2> uv{{0.5f, 0}};
    std::vector<Color> col{{1, 1, 1, 1}};
    for (int i = 0; i <= 8; ++i) {
        const float x = halfWidth * (-1.0f + 0.25f * static_cast<float>(i));
        v.push_back({x, 0, depth});
        uv.push_back({static_cast<float>(i) / 8.0f, 1});
        col.push_back({1, 1, 1, 0.35f});  // fades towards the far edge
    }
    std::vector<std::uint32_t> tri;
    // Eight triangles fan out from the tip; the last one uses vertices 8 and 9, so the far edge
    // needs one point more than there are triangles.
    for (std::uint32_t i = 1; i <= 8; ++i) tri.insert(tri.end(), {0, i, i + 1});
    mesh->MarkDynamic();
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetColors(col);
    mesh->SetTriangles(tri);
    // Normals are worked out from the vertices and triangles, so this comes after both are set.
    mesh->RecalculateNormals();
    return mesh;
}

void BuildWorld(UiDemoDriver& driver) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(52.0f);
    cam->backgroundColor = ColorRGB(0x8FD3F4);
    camGo->transform()->SetPosition({0.0f, 11.5f, -8.5f});
    // Aimed after the position is set, because the direction is worked out from where the camera
    // stands.
    camGo->transform()->LookAt({0.0f, 0.0f, 2.2f});

    // Floor with a checker of soft tiles and a border.
    Solid("Floor", MeshBuilder::Box({16, 0.4f, 26}), ColorRGB(0xA8D672), {0, -0.2f, 2});
    for (int x = -3; x <= 3; ++x)
        for (int z = -5; z <= 8; ++z)
            if ((x + z) % 2 == 0)
                Solid("Tile", MeshBuilder::UnitBox(), ColorRGB(0x9BCB66), {x * 2.0f, 0.005f, z * 2.0f}, {2.0f, 0.01f, 2.0f});
    const Color wall = ColorRGB(0xF2E3C6);
    Solid("WallL", MeshBuilder::UnitBox(), wall, {-8.2f, 0.6f, 2}, {0.4f, 1.2f, 26});
    Solid("WallR", MeshBuilder::UnitBox(), wall, {8.2f, 0.6f, 2}, {0.4f, 1.2f, 26});
    Solid("WallFar", MeshBuilder::UnitBox(), wall, {0, 0.6f, 15}, {16.8f, 1.2f, 0.4f});
    Solid("Crate", MeshBuilder::UnitBox(), ColorRGB(0xE7A55A), {-4.5f, 0.55f, 5.5f}, glm::vec3(1.1f), 20);
    Solid("Crate", MeshBuilder::UnitBox(), ColorRGB(0xD98E45), {-3.6f, 0.45f, 6.6f}, glm::vec3(0.9f), -10);
    Solid("Block", MeshBuilder::UnitBox(), ColorRGB(0x7FB3FF), {4.2f, 0.75f, 7.5f}, {3.0f, 1.5f, 1.0f});
    Solid("Pillar", MeshBuilder::UnitCylinder(), ColorRGB(0xFF9EB5), {5.0f, 0.6f, 2.0f}, {0.9f, 1.2f, 0.9f});
    Solid("Bush", MeshBuilder::UnitSphere(), ColorRGB(0x5DB85C), {-5.5f, 0.5f, 0.5f}, glm::vec3(1.3f));
    Solid("Bush", MeshBuilder::UnitSphere(), ColorRGB(0x4FA552), {-6.3f, 0.4f, 1.4f}, glm::vec3(1.0f));
    Solid("Tree", MeshBuilder::Cone(0.9f, 2.2f), ColorRGB(0x3E9B58), {6.0f, 0.6f, 11.0f});
    Solid("Trunk", MeshBuilder::UnitCylinder(), ColorRGB(0x9A6B45), {6.0f, 0.3f, 11.0f}, {0.3f, 0.6f, 0.3f});

    // A gold coin that spins, with a loop of sparkles.
    MeshRenderer* coin = Solid("Coin", MeshBuilder::Cylinder(0.35f, 0.08f, 28), ColorRGB(0xFFC83D), {2.5f, 0.6f, 4.0f});
    // Tips the disc up on its edge. The spin goes on a separate pivot at the same spot, because
    // the driver overwrites all three of the pivot's angles and would wipe out this tilt if it
    // turned the coin itself.
    coin->transform()->SetLocalEulerAngles({90, 0, 0});
    GameObject* coinPivot = GameObject::Create("CoinPivot");
    coinPivot->transform()->SetPosition({2.5f, 0.6f, 4.0f});
    coin->transform()->SetParent(coinPivot->transform(), true);
    coin->material()->rim = 0.5f;
    driver.coin = coinPivot->transform();
    GameObject* sparkle = GameObject::Create("Sparkles");
    sparkle->transform()->SetPosition({2.5f, 0.7f, 4.0f});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    // Starts from the sparks preset and changes only the values below; the result is handed over
    // before Play.
    ParticleSettings s = ParticleSettings::Sparks();
    s.looping = true;
    s.duration = 0.6f;
    s.burst = 6;
    s.rate = 10;
    s.speedMin = 0.6f, s.speedMax = 1.4f;
    s.gravity = -0.5f;
    s.lifetimeMin = 0.5f, s.lifetimeMax = 0.9f;
    ps->SetSettings(s);
    ps->Play();

    // Characters: two hiders walking, one idling, and the seeker with its cone and outline.
    struct Actor {
        CharacterLook look;
        glm::vec3 pos;
        bool walk;
        float radius, speed, phase;
        const char* name;
    };
    const Actor actors[] = {
        {CharacterLook::Hider(1), {-2.0f, 0, 3.5f}, true, 1.6f, 2.2f, 0.0f, "Mia"},
        {CharacterLook::Hider(2), {1.5f, 0, 8.0f}, true, 2.0f, -2.0f, 1.5f, "Leo"},
        {CharacterLook::Hider(3), {-1.0f, 0, 9.5f}, false, 0, 0, 0, "Zoe"},
        {CharacterLook::Seeker(0), {0.5f, 0, 0.5f}, false, 0, 0, 0, "Player"},
    };
    auto outline = Material::Outline(ColorRGB(0x1B1D26), 0.035f, "Outline");
    for (const Actor& sp : actors) {
        GameObject* unit = GameObject::Create(sp.name);
        unit->transform()->SetPosition(sp.pos);
        GameObject* model = CharacterRig::Build(sp.look, unit->transform());
        auto* rig = model->GetComponent<CharacterRig>();
        rig->animator()->Play(sp.walk ? "Walk" : "Idle");
        if (sp.walk) driver.walkers.push_back({unit->transform(), sp.pos, sp.radius, sp.speed, sp.phase});
        // The name decides who gets the outline, the cone, the circle and the gold label, so
        // renaming this entry in the table would drop them all.
        const bool seeker = std::string(sp.name) == "Player";
        if (seeker) {
            // The outline is added to the skin's existing materials; setting it alone would
            // replace the character's own look.
            auto mats = rig->skin()->sharedMaterials();
            mats.push_back(outline);
            rig->skin()->SetSharedMaterials(mats);
            unit->transform()->SetEulerAngles({0, 10, 0});
            GameObject* cone = GameObject::Create("Cone", unit->transform());
            // The cone at 0.03 and the circle at 0.025 lie just above the tiles, whose tops are at
            // 0.01, and apart from each other, so the flat layers do not flicker through one
            // another.
            cone->transform()->SetLocalPosition({0, 0.03f, 0});
            auto cm = Material::Transparent(ColorRGB(0xFFE066, 0.55f));
            cm->depthOffset = -1.0f;
            MeshRenderer::Attach(cone, VisionCone(2.5f, 4.5f), cm);
            driver.cone = cone->transform();
            GameObject* circle = GameObject::Create("Circle", unit->transform());
            circle->transform()->SetLocalPosition({0, 0.025f, 0});
            auto ccm = Material::Transparent(ColorRGB(0xFFFFFF, 0.22f));
            MeshRenderer::Attach(circle, MeshBuilder::Disc(1.6f, 40), ccm);
        }
        // A name label that follows the character and faces the camera.
        RectTransform* label = CreateUIObject("NameCanvas", nullptr);
        label->transform()->SetParent(unit->transform(), false);
        label->transform()->SetLocalPosition({0, 2.15f, 0});
        auto* canvas = label->gameObject()->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->faceCamera = true;
        // Turns canvas units into world units: the 320 by 80 label becomes about 2.7 by 0.7.
        canvas->worldScale = 0.0085f;
        label->SetSizeDelta({320, 80});
        Image* bg = Panel(label, "Back", {0.5f, 0.5f}, {0, 0}, {220, 64}, {0.1f, 0.12f, 0.2f, 0.55f}, "pill");
        bg->raycastTarget = false;
        Text* t = Label(bg->rectTransform(), "Name", sp.name, 40);
        t->SetColor(seeker ? ColorRGB(0xFFD23F) : Colors::White);
        t->fontStyle = FontStyle::Bold;
    }
}

void BuildHud(UiDemoDriver& driver) {
    RectTransform* root = CreateUIObject("HudCanvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
    using M = UiDemoMarks;

    // Top: timer text over a rounded track with its fill.
    RectTransform* top = CreateUIObject("Top", root);
    top->Place({0.5f, 1.0f}, {0, -40}, {1000, 260});
    // Matches the 45 seconds the driver counts down from, so the first update does not make the
    // text jump.
    Text* timer = Label(top, "Timer", "0:45", 84, TextAnchor::UpperCenter);
    timer->fontStyle = FontStyle::Bold;
    timer->outlineWidth = 5;
    timer->outlineColor = {0.1f, 0.12f, 0.25f, 0.9f};
    timer->shadowOffset = {0, -6};
    driver.timer = timer;
    const float barW = M::kBarRight - M::kBarLeft;
    // The track hangs from the top left corner with its pivot in the middle, so half its width is
    // added to put its left end at kBarLeft. Subtracting 1920 turns a height measured from the
    // bottom of a layout 1920 tall into an offset from the top.
    Image* track = Panel(root, "BarTrack", {0.0f, 1.0f}, {M::kBarLeft + barW * 0.5f, M::kBarY - 1920.0f}, {barW, 54},
                         ColorRGB(M::kBarTrack), "pill");
    track->rectTransform()->SetPivot({0.5f, 0.5f});
    // 16 less than the track in both directions (54 - 38 = 16 in height), which leaves a rim of 8
    // all round.
    Image* fill = Panel(track->rectTransform(), "BarFill", {0.5f, 0.5f}, {0, 0}, {barW - 16, 38}, ColorRGB(M::kBarFill), "pill");
    fill->fillSliced = true;
    fill->SetFillAmount(M::kBarStartFill);
    driver.bar = fill;

    // Coins (left) and level (right) pills.
    Image* coinPill = Panel(root, "Coins", {0.0f, 1.0f}, {60, -330}, {300, 96}, {0.1f, 0.12f, 0.2f, 0.6f}, "pill");
    coinPill->rectTransform()->SetPivot({0.0f, 0.5f});
    Icon(coinPill->rectTransform(), "coin", {0.0f, 0.5f}, {52, 0}, 84, Colors::White);
    // Must agree with the driver's initial coinCount, because the driver rewrites this text only
    // when coins are added. The next line starts the text at 118, to the right of the coin icon.
    Text* coins = Label(coinPill->rectTransform(), "Count", "125", 56, TextAnchor::MiddleLeft);
    coins->rectTransform()->Stretch(118, 0, 10, 0);
    coins->fontStyle = FontStyle::Bold;
    driver.coins = coins;
    driver.coinPill = coinPill->rectTransform();

    Image* level = Panel(root, "Level", {1.0f, 1.0f}, {-60, -330}, {300, 96}, {0.1f, 0.12f, 0.2f, 0.6f}, "pill");
    level->rectTransform()->SetPivot({1.0f, 0.5f});
    Text* lt = Label(level->rectTransform(), "Text", "Level <color=#FFD23F><b>3</b></color>", 52);
    (void)lt;

    // Caught hiders: a row of slots.
    RectTransform* slots = CreateUIObject("Slots", root);
    slots->Place({0.5f, 1.0f}, {0, -450}, {520, 90});
    for (int i = 0; i < 5; ++i) {
        // Centres run from -208 to 208 in steps of 104, so slots 84 wide have gaps of 20 and the
        // row takes up 500 of its 520. The first two slots get a check mark.
        Image* slot = Icon(slots, "circle", {0.5f, 0.5f}, {(static_cast<float>(i) - 2.0f) * 104.0f, 0}, 84, {0.1f, 0.12f, 0.2f, 0.45f});
        if (i < 2) Icon(slot->rectTransform(), "check", {0.5f, 0.5f}, {0, 0}, 56, ColorRGB(0x5BD46A));
    }

    // Settings button (gear) and a sound toggle at the top right.
    Image* gearBtn = Panel(root, "Settings", {1.0f, 1.0f}, {-70, -560}, {120, 120}, {1, 1, 1, 0.92f}, "roundedSmall");
    gearBtn->rectTransform()->SetPivot({1.0f, 0.5f});
    gearBtn->gameObject()->AddComponent<Button>();
    Icon(gearBtn->rectTransform(), "gear", {0.5f, 0.5f}, {0, 0}, 80, ColorRGB(0x4A5270));

    Image* toggleBg = Panel(root, "Sound", {1.0f, 1.0f}, {-70, -700}, {120, 120}, {1, 1, 1, 0.92f}, "roundedSmall");
    toggleBg->rectTransform()->SetPivot({1.0f, 0.5f});
    auto* toggle = toggleBg->gameObject()->AddComponent<Toggle>();
    Image* note = Icon(toggleBg->rectTransform(), "heart", {0.5f, 0.5f}, {0, 0}, 70, ColorRGB(0xFF5C8A));
    // The toggle is given the heart as its graphic before its state is set, and that state is set
    // without telling listeners.
    toggle->graphic.Reset(note->gameObject());
    toggle->SetIsOnWithoutNotify(true);

    // Round "help" button at the bottom right with a label; a click adds coins.
    Image* help = Icon(root, "circle", {0.0f, 0.0f}, {M::kHelpX, M::kHelpY}, 200, ColorRGB(M::kHelpColor));
    help->rectTransform()->SetPivot({0.5f, 0.5f});
    // Icon turns pointer hits off, and without them the button on this circle would get no clicks.
    help->raycastTarget = true;
    auto* helpBtn = help->gameObject()->AddComponent<Button>();
    Icon(help->rectTransform(), "star", {0.5f, 0.5f}, {0, 22}, 84, Colors::White);
    Text* helpText = Label(help->rectTransform(), "Label", "HELP", 30);
    // Insets of 22 and 140 leave a strip 38 high in the 200-high circle, below the star.
    helpText->rectTransform()->Stretch(0, 22, 0, 140);
    helpText->fontStyle = FontStyle::Bold;
    UiDemoDriver* d = &driver;
    // The listener keeps a plain pointer to the driver, so the driver has to live as long as this
    // button can be clicked.
    helpBtn->onClick.AddListener([d] { d->AddCoins(10); });

    // Wide play button at the bottom centre.
    Image* play = Panel(root, "Play", {0.5f, 0.0f}, {0, 150}, {520, 150}, ColorRGB(0x3FB6FF));
    play->gameObject()->AddComponent<Button>();
    Icon(play->rectTransform(), "play", {0.0f, 0.5f}, {90, 0}, 80, Colors::White);
    Text* pt = Label(play->rectTransform(), "Label", "PLAY", 64);
    // Insetting the left side by 60 moves the centred word 30 to the right, making room for the
    // icon.
    pt->rectTransform()->Stretch(60, 0, 0, 0);
    pt->fontStyle = FontStyle::Bold;
    pt->shadowOffset = {0, -5};

    // Skin tiles with portraits of the character models, drawn once into textures.
    for (int i = 0; i < 3; ++i) {
        // Tile centres sit at 260, 70 and -120, so tiles 170 high have gaps of 20. The first tile
        // is tinted yellow, and the second gets a lock.
        Image* tile = Panel(root, "SkinTile", {0.0f, 0.5f}, {40, 260.0f - static_cast<float>(i) * 190.0f}, {170, 170},
                            i == 0 ? ColorRGB(0xFFE28A) : Color(1, 1, 1, 0.9f), "roundedSmall");
        tile->rectTransform()->SetPivot({0.0f, 0.5f});
        RectTransform* pic = CreateUIObject("Portrait", tile->rectTransform());
        pic->Stretch(8, 8, 8, 8);
        auto* img = pic->gameObject()->AddComponent<Image>();
        // The first two tiles show hider looks 4 and 5, the third seeker look 1.
        img->SetSprite(Portraits::Capture(CharacterRig::Build(i == 2 ? CharacterLook::Seeker(1) : CharacterLook::Hider(i + 4)), 192));
        img->raycastTarget = false;
        if (i == 1) Icon(tile->rectTransform(), "lock", {1.0f, 0.0f}, {-10, 10}, 54, ColorRGB(0x4A5270));
    }

    // A hint with a link.
    RectTransform* hintRt = CreateUIObject("Hint", root);
    hintRt->Place({0.5f, 0.0f}, {-90, 330}, {760, 80});
    auto* hint = hintRt->gameObject()->AddComponent<Text>();
    hint->SetText("Drag anywhere to move - <u><link=\"help\">How to play</link></u>");
    hint->fontSize = 36;
    hint->SetColor({1, 1, 1, 0.95f});
    hint->outlineWidth = 3;

    // The joystick takes the lower half of the screen, behind the buttons.
    Joystick* js = Joystick::Create(root, {0, 0}, {1, 0.45f}, 300);
    // Created last, the joystick would lie over the rest of the HUD and take presses meant for the
    // buttons; as first sibling it gets those that the others leave.
    js->transform()->SetAsFirstSibling();
    js->background->SetAnchoredPosition({-220, -80});
}

}  // namespace

void RegisterUiDemo() {
    SceneManager::RegisterBuilder(SceneNames::UiDemo, [](Scene&) {
        GameObject* root = GameObject::Create("UiDemo");
        // The driver is made first because both build functions write their pointers into it.
        auto* driver = root->AddComponent<UiDemoDriver>();
        BuildWorld(*driver);
        BuildHud(*driver);
    });
}

}  // namespace app
