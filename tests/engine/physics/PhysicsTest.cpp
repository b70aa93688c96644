// Queries and trigger contacts on the real Bullet collision world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Each test gets its own engine, because the fixture is built anew for every TEST_F. Queries go
// through the static Physics calls and read whatever colliders that engine holds, so a test sets
// up its scene with Box and Capsule and then either queries at once or steps the engine to get
// trigger callbacks.
class PhysicsTest : public ::testing::Test {
protected:
    // The eng member is already built when this body runs, so the log level is set after the
    // engine's construction.
    PhysicsTest() { Log::SetStderrLevel(LogLevel::Error); }

    // The position is the centre of the box and the size holds full edge lengths, not half
    // extents: a wall at x 4 with size 0.3 has its near face at 4 - 0.15 = 3.85.
    GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = LayerMask::Default,
                    bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return go;
    }
    // The position is the foot of the capsule. With height 2 and the centre raised by 1 it spans y
    // 0 to 2 above that point, and its side is 0.4 away, so one placed at x 3 is first met at x
    // 2.6.
    GameObject* Capsule(const std::string& name, glm::vec3 pos, int layer = LayerMask::Default) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(2.0f);
        c->SetCenter({0, 1, 0});
        return go;
    }
    // Steps are rendered frames, not fixed steps. Trigger callbacks come with the fixed steps, so
    // the number of calls a test expects is smaller than n.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }

    Engine eng{EngineOptions{}};
};

// Records every trigger callback its object receives, as "Enter:<other name>".
class TriggerLog : public Component {
public:
    // Filled in the order the callbacks arrive and emptied only by the tests, which clear it
    // before the part they want to look at.
    std::vector<std::string> calls;
    void OnTriggerEnter(Collider& c) override { calls.push_back("Enter:" + c.gameObject()->name()); }
    void OnTriggerStay(Collider& c) override { calls.push_back("Stay:" + c.gameObject()->name()); }
    void OnTriggerExit(Collider& c) override { calls.push_back("Exit:" + c.gameObject()->name()); }
};

// Keeps the order of the results, so comparing the names also checks the order in which a query
// returns its colliders.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
}

TEST(LayerMaskTest, NamesIndexesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    const int victim = LayerMask::NameToLayer("Victim");
    const int step = LayerMask::NameToLayer("Step");
    const int puddle = LayerMask::NameToLayer("Puddle");
    // The named layers must lie above index 7 and differ from each other, since two names on one
    // index would share a mask bit.
    EXPECT_GT(victim, 7);
    EXPECT_GT(step, 7);
    EXPECT_GT(puddle, 7);
    EXPECT_NE(victim, step);
    EXPECT_NE(step, puddle);
    // An unknown name gives -1, which is no valid shift count, so a caller that builds 1 << layer
    // itself has to check for it first.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(victim), "Victim");
    // Default is index 0 and gives bit value 1. If Victim were index 8, the mask would be 1 | 256
    // = 257.
    EXPECT_EQ(LayerMask::GetMask("Default", "Victim"), 1 | (1 << victim));
    // An unknown name adds no bit, so a mask made only of unknown names matches nothing.
    EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
    // The complement keeps all bits but the three named ones, so layer 0 still blocks sight.
    const int sightBlockers = ~LayerMask::GetMask("Victim", "Step", "Puddle");
    EXPECT_TRUE(LayerMask::Contains(sightBlockers, 0));
    EXPECT_FALSE(LayerMask::Contains(sightBlockers, victim));
    EXPECT_FALSE(LayerMask::Contains(sightBlockers, puddle));
}

TEST_F(PhysicsTest, EveryQueryKindHonoursTheLayerMask) {
    // The wall covers x -0.5 to 0.5 and the hider x 2.6 to 3.4, both across height 1, so one line
    // along x can meet either.
    Box("wall", {0, 1, 0}, {1, 2, 1}, LayerMask::Default);
    Capsule("hider", {3, 0, 0}, LayerMask::Victim);
    const int victim = LayerMask::GetMask("Victim");
    const int dflt = LayerMask::GetMask("Default");

    RaycastHit hit;
    // A line along x at height 1 meets the wall first, unless only victims count.
    ASSERT_TRUE(Physics::Linecast({-3, 1, 0}, {6, 1, 0}, hit, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    ASSERT_TRUE(Physics::Linecast({-3, 1, 0}, {6, 1, 0}, hit, victim));
    EXPECT_EQ(hit.collider->gameObject()->name(), "hider");
    // The near side of the hider is at 3 - 0.4 = 2.6, and the distance runs from the line's start:
    // 2.6 - (-3) = 5.6. The wall in between must neither stop the cast nor shorten the distance
    // when the mask leaves it out.
    EXPECT_NEAR(hit.point.x, 2.6f, 0.02f);
    EXPECT_NEAR(hit.distance, 5.6f, 0.02f);
    EXPECT_FALSE(Physics::Linecast({-3, 1, 0}, {6, 1, 0}, LayerMask::GetMask("Step")));

    const glm::vec3 mid{1.5f, 1, 0};
    // The sphere covers x -0.5 to 3.5 and so reaches both. The wall comes first because it was
    // created first.
    EXPECT_EQ(Names(Physics::OverlapSphere(mid, 2.0f)), (std::vector<std::string>{"wall", "hider"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(mid, 2.0f, victim)), (std::vector<std::string>{"hider"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(mid, 2.0f, dflt)), (std::vector<std::string>{"wall"}));
    // The box argument holds half extents, unlike SetSize: 2 around x 1.5 covers -0.5 to 3.5. Read
    // as a full size it would end at 2.5 and miss the hider, which begins at 2.6. The quaternion
    // is written w first, so (1, 0, 0, 0) is no rotation.
    EXPECT_EQ(Names(Physics::OverlapBox(mid, {2, 1, 1}, glm::quat(1, 0, 0, 0), victim)),
              (std::vector<std::string>{"hider"}));
    EXPECT_TRUE(Physics::CheckSphere(mid, 2.0f, victim));
    EXPECT_FALSE(Physics::CheckSphere(mid, 2.0f, LayerMask::GetMask("Puddle")));
    EXPECT_TRUE(Physics::CheckBox(mid, {2, 1, 1}, glm::quat(1, 0, 0, 0), dflt));
    EXPECT_FALSE(Physics::CheckBox(mid, {2, 1, 1}, glm::quat(1, 0, 0, 0), LayerMask::GetMask("Step")));
}

TEST_F(PhysicsTest, LinecastStopsAtWallsButPassesTriggersUnlessAsked) {
    // The puddle covers x 1.5 to 2.5 and y 0 to 1, so the line at height 0.5 runs through its
    // middle before it gets to the wall.
    Box("puddle", {2, 0.5f, 0}, {1, 1, 1}, LayerMask::Default, true);
    Box("wall", {4, 1, 0}, {0.3f, 2, 4});
    RaycastHit hit;
    // Without a trigger argument the cast ignores triggers, so the first hit is the wall's face at
    // 4 - 0.15 = 3.85.
    ASSERT_TRUE(Physics::Linecast({0, 0.5f, 0}, {8, 0.5f, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    EXPECT_NEAR(hit.point.x, 3.85f, 0.02f);
    // The normal points back towards the start of the line, against the direction of the cast.
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    // With triggers included the nearest hit wins, and the puddle's face at 1.5 comes before the
    // wall's at 3.85.
    ASSERT_TRUE(Physics::Linecast({0, 0.5f, 0}, {8, 0.5f, 0}, hit, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name(), "puddle");
    // Short of the wall: nothing; from inside the wall: the wall itself is not reported.
    EXPECT_FALSE(Physics::Linecast({0, 0.5f, 0}, {3.5f, 0.5f, 0}));
    EXPECT_FALSE(Physics::Linecast({4, 0.5f, 0}, {8, 0.5f, 0}));
    // Start and end are the same, so there is no direction to cast in. The answer must be a plain
    // no.
    EXPECT_FALSE(Physics::Linecast({1, 0.5f, 0}, {1, 0.5f, 0}));
}

// The quick tests before a fan of line casts: what contains the lines' start is left out (the
// casts pass through it), and a "no" of MayTouchLine is never contradicted by a cast.
TEST_F(PhysicsTest, QuickTestsAgreeWithTheLineCastsTheyStandFor) {
    // The seeker's capsule encloses the eye, which is the case the From variants exist for.
    Capsule("seeker", {0, 0, 0});
    const glm::vec3 eye{0, 1, 0};
    const glm::quat none(1, 0, 0, 0);
    EXPECT_TRUE(Physics::CheckSphere(eye, 2.0f)) << "the seeker's own capsule";
    EXPECT_FALSE(Physics::CheckSphereFrom(eye, eye, 2.0f));
    // The box is flat and covers z 0 to 2 at eye height. The seeker reaches z 0.4 and so touches
    // it, yet is left out because it contains the start.
    EXPECT_FALSE(Physics::CheckBoxFrom(eye, {0, 1, 1}, {1, 0, 1}, none));
    // The near face is at z 1.8 - 0.1 = 1.7, inside both the sphere's radius of 2 and the box's
    // far edge at z 2.
    Box("wall", {0, 1, 1.8f}, {3, 2, 0.2f});
    EXPECT_TRUE(Physics::CheckSphereFrom(eye, eye, 2.0f));
    EXPECT_TRUE(Physics::CheckBoxFrom(eye, {0, 1, 1}, {1, 0, 1}, none));
    EXPECT_FALSE(Physics::CheckBoxFrom(eye, {0, 1, -1}, {1, 0, 1}, none)) << "behind the seeker";

    // A door line along z at x = 5; a hider walks across it, a wall and a trigger stand by.
    const glm::vec3 a{5, 1, -1.2f}, b{5, 1, 1.2f};
    GameObject* hider = Capsule("hider", {2, 0, 0}, LayerMask::Victim);
    // The post stands on the line at z -0.1 to 0.1, nearer to its start than the hider, whose side
    // begins at z 0.9 - 0.4 = 0.5. It would hide the hider from a cast that also took the Default
    // layer.
    Box("post", {5, 1, 0}, {0.2f, 2, 0.2f});
    Box("puddle", {5, 0.5f, 0}, {2, 1, 2}, LayerMask::Victim, true);
    const int both = LayerMask::GetMask("Default") | LayerMask::GetMask("Victim");
    int near = 0, hits = 0;
    // About 120 positions. The hider's radius is 0.4, so it crosses the line at x 5 only between
    // 4.6 and 5.4, roughly 16 of them.
    for (float x = 2.0f; x <= 8.0f; x += 0.05f) {
        hider->transform()->SetPosition({x, 0, 0.9f});
        RaycastHit hit;
        // The cast takes the Victim layer alone so that the post cannot be hit first, while the
        // quick test below is given both layers and picks out capsules by their shape.
        const bool capsuleHit = (Physics::Linecast(a, b, hit, LayerMask::GetMask("Victim")) &&
                                 hit.collider->shape() == ColliderShape::Capsule);
        const bool may = Physics::MayTouchLine(a, b, ColliderShape::Capsule, both);
        // The check goes one way. A yes without a hit is allowed, as the quick test may be coarse,
        // but a no where the cast hits would make a caller skip a real hit.
        if (capsuleHit) {
            EXPECT_TRUE(may) << "at x " << x;
        }
        near += may;
        hits += capsuleHit;
    }
    // Without a single hit the check inside the loop would never have run and the test would pass
    // for nothing.
    EXPECT_GT(hits, 0);
    // A quick test that always said yes would pass the loop too, so at least half of the positions
    // must be turned down.
    EXPECT_LT(near, 60) << "far from the line, no capsule may touch it";
    // The hider is put right on the line, so only its layer can be the reason for a no. The seeker
    // is a Default capsule but stands 5 away.
    hider->transform()->SetPosition({5, 0, 0.9f});
    EXPECT_FALSE(Physics::MayTouchLine(a, b, ColliderShape::Capsule, LayerMask::GetMask("Default")))
        << "the hider is on another layer";
    EXPECT_TRUE(Physics::MayTouchLine(a, b, ColliderShape::Box, LayerMask::GetMask("Default")));
    EXPECT_FALSE(Physics::MayTouchLine(a, b, ColliderShape::Box, LayerMask::GetMask("Victim")))
        << "triggers are left out";

    // The ball's test: a capsule an overlap finds is always one that may touch it.
    std::vector<Collider*> found;
    // The hider still stands at z 0.9 and the ball passes at z -0.5. At the closest they are 1.4
    // apart, just the sum of the radii 1.0 and 0.4, so they meet only around x 5. Moving either
    // further off would leave the overlap nothing to find.
    int mayBall = 0, foundBall = 0;
    for (float x = 2.0f; x <= 8.0f; x += 0.05f) {
        const glm::vec3 coin{x, 0.6f, -0.5f};
        Physics::OverlapSphere(coin, 1.0f, found, LayerMask::GetMask("Victim"));
        const bool capsule = !found.empty() && found[0]->shape() == ColliderShape::Capsule;
        const bool may = Physics::MayTouchSphere(coin, 1.0f, ColliderShape::Capsule, both);
        if (capsule) {
            EXPECT_TRUE(may) << "at x " << x;
        }
        mayBall += may;
        foundBall += capsule;
    }
    EXPECT_GT(foundBall, 0);
    EXPECT_LT(mayBall, 100) << "far from the ball, no capsule may touch it";
}

TEST_F(PhysicsTest, AFanOfLinesAnswersEveryLineAsItsOwnLinecast) {
    // A cluttered floor: walls meeting at corners and sharing faces, turned crates, characters,
    // balls, a trigger, and the caster's own capsule around the fans' start.
    std::uint32_t seed = 12345;
    // A small generator with a fixed seed, so each run builds the same scene. The unsigned
    // multiplication wraps at 32 bits on purpose. The top 24 bits fit a float exactly, and divided
    // by 2^24 they give a fraction from 0 to just under 1. One call more or less shifts all later
    // numbers and so changes the whole scene.
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Seven walls of length 2 stand 2 apart, so the end faces of neighbours coincide: the one at 0
    // ends at 1, where the next begins. The two rows cross near x 4, z 4.
    for (int i = -3; i <= 3; ++i) {
        Box("wall", {static_cast<float>(i) * 2.0f, 1.0f, 4.0f}, {2.0f, 2.0f, 0.2f});
        Box("wall", {4.0f, 1.0f, static_cast<float>(i) * 2.0f}, {0.2f, 2.0f, 2.0f});
    }
    for (int i = 0; i < 14; ++i) {
        GameObject* crate = Box("crate", {next(-5, 5), next(0.2f, 1.0f), next(-5, 5)},
                                {next(0.2f, 1.5f), next(0.2f, 1.5f), next(0.2f, 1.5f)});
        // The axis has a fixed y of 1, so its length is never zero and normalizing it is always
        // defined.
        crate->transform()->SetRotation(glm::angleAxis(next(0, 6.28f), glm::normalize(glm::vec3(next(-1, 1), 1, next(-1, 1)))));
        Capsule("character", {next(-5, 5), 0, next(-5, 5)}, i % 3 == 0 ? LayerMask::Victim : LayerMask::Default);
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition({next(-5, 5), next(0, 1), next(-5, 5)});
        ball->AddComponent<SphereCollider>()->SetRadius(next(0.1f, 0.6f));
    }
    Box("puddle", {0, 0.2f, 0}, {3, 0.4f, 3}, LayerMask::Default, true);
    GameObject* caster = Capsule("caster", {0, 0, 0});

    // The mask changes with f % 3 and the trigger mode with f % 5. The 120 fans therefore go
    // through all 15 pairings, eight times each.
    const int masks[] = {Physics::DefaultRaycastLayers, LayerMask::GetMask("Default"), LayerMask::GetMask("Victim")};
    std::vector<glm::vec3> ends(14);
    // Sized once and reused by all fans, so a slot still holding a hit from the fan before shows
    // up as a mismatch when its line now misses.
    std::vector<RaycastHit> fan(ends.size());
    int lines = 0, hits = 0;
    for (int f = 0; f < 120; ++f) {
        caster->transform()->SetPosition({next(-4, 4), 0, next(-4, 4)});
        // The start lies on the caster's axis at height 0.2 to 1.8, inside its capsule of height
        // 2, so each fan begins within a collider.
        const glm::vec3 start = caster->transform()->position() + glm::vec3(0, next(0.2f, 1.8f), 0);
        const float turn = next(0, 6.28f), reach = next(1, 8);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            // Fourteen directions 0.45 rad apart reach 5.85 rad from the first, nearly a full turn
            // of 6.28.
            const float a = turn + 0.45f * static_cast<float>(i);
            ends[i] = start + glm::vec3(std::sin(a) * reach, i % 4 == 0 ? 0.0f : next(-0.3f, 0.3f), std::cos(a) * reach);
        }
        ends.back() = start;  // no line at all
        const int mask = masks[f % 3];
        const QueryTriggerInteraction triggers = f % 5 == 0 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
        const int count = Physics::LinecastFan(start, ends, fan, mask, triggers);
        int own = 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            // A fresh result for each line, so after a miss the fan's slot is compared with an
            // untouched one.
            RaycastHit one;
            const bool hit = Physics::Linecast(start, ends[i], one, mask, triggers);
            own += hit;
            // This one is an ASSERT because the numbers compared below mean little once the
            // colliders differ.
            ASSERT_EQ(fan[i].collider, one.collider) << "fan " << f << " line " << i;
            // The very same numbers, not nearly: games must not change with the way they are cast.
            EXPECT_EQ(fan[i].distance, one.distance) << "fan " << f << " line " << i;
            EXPECT_EQ(fan[i].point, one.point);
            EXPECT_EQ(fan[i].normal, one.normal);
            ++lines;
        }
        EXPECT_EQ(count, own);
        hits += own;
    }
    // Of 120 * 14 = 1680 lines more than 560 must hit. The line without length in each fan keeps
    // the total below the number of lines.
    EXPECT_GT(hits, lines / 3) << "the floor is cluttered enough to test anything";
    EXPECT_LT(hits, lines);
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsIncludingRotation) {
    // A door panel hinged at the origin, 2 long along its local x.
    GameObject* door = GameObject::Create("door");
    auto* box = door->AddComponent<BoxCollider>();
    // The centre offset puts the box at x 0 to 2, so the object's own position is the hinge and
    // not the middle of the panel.
    box->SetCenter({1, 1, 0});
    box->SetSize({2, 2, 0.1f});
    EXPECT_TRUE(Physics::CheckSphere({1.5f, 1, 0}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 1.5f}, 0.2f));
    door->transform()->SetEulerAngles({0, -90, 0});  // swings to lie along +z
    // No engine step lies between the turn and the query, so a query has to see moved transforms
    // by itself.
    EXPECT_FALSE(Physics::CheckSphere({1.5f, 1, 0}, 0.2f));
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 1.5f}, 0.2f));
    door->transform()->SetPosition({10, 0, 0});
    EXPECT_TRUE(Physics::CheckSphere({10, 1, 1.5f}, 0.2f));

    // A rotated query box: long along x, it misses a sphere off to the side until turned.
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 1, -20});
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    // The query box is centred 2 in front of the ball. Unturned it reaches only 0.2 along z and
    // misses the ball's near side at -19.7; turned by 90 degrees its half extent of 3 covers z -21
    // to -15.
    const glm::vec3 c{0, 1, -18};
    EXPECT_FALSE(Physics::CheckBox(c, {3, 0.5f, 0.2f}));
    EXPECT_TRUE(Physics::CheckBox(c, {3, 0.5f, 0.2f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapBox(c, {3, 0.5f, 0.2f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), found), 1);
    // A flat box (no height) still finds what it cuts through.
    EXPECT_TRUE(Physics::CheckBox({0, 1, -19}, {0.5f, 0, 1.0f}));
}

TEST_F(PhysicsTest, OverlapResultsComeInCreationOrderAndReuseStorage) {
    // The positions run against the creation order, b0 at x 4 down to b4 at x 0, so results sorted
    // by place would not pass.
    for (int i = 0; i < 5; ++i) Box("b" + std::to_string(i), {static_cast<float>(4 - i), 0, 0}, {0.5f, 0.5f, 0.5f});
    std::vector<Collider*> out;
    out.reserve(16);
    // Reserving 16 leaves room for five results, so an unchanged data pointer shows that the query
    // refilled the caller's vector instead of replacing it.
    const auto* storage = out.data();
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 0}, 10.0f, out), 5);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"b0", "b1", "b2", "b3", "b4"}));
    EXPECT_EQ(out.data(), storage);
    // A query that finds nothing must still empty the vector, or the caller would go on with the
    // five old results.
    EXPECT_EQ(Physics::OverlapSphere({100, 0, 0}, 1.0f, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(PhysicsTest, TriggerEnterStayExitOverFixedStepsOnBothObjects) {
    GameObject* puddle = Box("puddle", {0, 0.1f, 0}, {2, 0.2f, 2}, LayerMask::Puddle, true);
    puddle->SetTag("Puddle");
    auto* puddleLog = puddle->AddComponent<TriggerLog>();
    GameObject* hider = Capsule("hider", {5, 0, 0}, LayerMask::Victim);
    auto* hiderLog = hider->AddComponent<TriggerLog>();
    std::string seenTag;
    // Reads the other object's tag during the callback itself. The out pointer is followed without
    // a check, so it has to be set before the first contact.
    struct TagReader : Component {
        std::string* out = nullptr;
        void OnTriggerEnter(Collider& c) override { *out = c.gameObject()->tag(); }
    };
    hider->AddComponent<TagReader>()->out = &seenTag;

    eng.Step();  // 1/60 s: no fixed step has run yet or it found nothing
    EXPECT_TRUE(hiderLog->calls.empty());
    hider->transform()->SetPosition({0.5f, 0, 0});
    Steps(3);  // 50 ms: two fixed steps
    // The step that finds the contact sends Enter alone, and Stay begins with the next one: two
    // fixed steps give one of each.
    EXPECT_EQ(hiderLog->calls, (std::vector<std::string>{"Enter:puddle", "Stay:puddle"}));
    EXPECT_EQ(puddleLog->calls, (std::vector<std::string>{"Enter:hider", "Stay:hider"}));
    EXPECT_EQ(seenTag, "Puddle");
    // The pair counts as one contact although both objects are told of it.
    EXPECT_EQ(PhysicsWorld::Default().contactCount(), 1u);

    hider->transform()->SetPosition({5, 0, 0});
    hiderLog->calls.clear();
    Steps(2);
    EXPECT_EQ(hiderLog->calls, (std::vector<std::string>{"Exit:puddle"}));

    // Deactivating the solid inside the trigger raises the exit at once, on the trigger's side.
    hider->transform()->SetPosition({0, 0, 0});
    Steps(2);
    puddleLog->calls.clear();
    hider->SetActive(false);
    // No step has run since SetActive, so the exit must come from that call. The steps after it
    // check that it is not sent a second time.
    EXPECT_EQ(puddleLog->calls, (std::vector<std::string>{"Exit:hider"}));
    Steps(3);
    EXPECT_EQ(puddleLog->calls, (std::vector<std::string>{"Exit:hider"}));

    // Back on: a new enter. Destroying the trigger: exit on the hider.
    hider->SetActive(true);
    Steps(2);
    hiderLog->calls.clear();
    Object::Destroy(puddle);
    eng.Step();
    ASSERT_FALSE(hiderLog->calls.empty());
    // Looks at the last call only, since a Stay may still arrive before the destruction takes
    // effect during the step.
    EXPECT_EQ(hiderLog->calls.back(), "Exit:puddle");
    EXPECT_EQ(PhysicsWorld::Default().contactCount(), 0u);
}

TEST_F(PhysicsTest, TriggersIgnoreOtherTriggersAndTheirOwnObject) {
    GameObject* a = Box("a", {0, 0, 0}, {2, 2, 2}, LayerMask::Default, true);
    auto* log = a->AddComponent<TriggerLog>();
    // It spans x 0.8 to 2.8 and overlaps a's box, which ends at 1, but not a's sphere, which ends
    // at 0.5. So the pair under test is trigger against trigger.
    Box("b", {1.8f, 0, 0}, {2, 2, 2}, LayerMask::Step, true);   // another trigger, clear of a's sphere
    a->AddComponent<SphereCollider>()->SetRadius(0.5f);         // a's own solid part
    Steps(3);
    EXPECT_TRUE(log->calls.empty());

    // A query-only trigger (a footprint) over a solid: queries find it, nobody hears of it.
    GameObject* print = Box("print", {6, 0, 0}, {1, 1, 1}, LayerMask::Step, true);
    print->GetComponent<BoxCollider>()->SetQueryOnly(true);
    auto* printLog = print->AddComponent<TriggerLog>();
    auto* walkerLog = Capsule("walker", {6, -0.5f, 0})->AddComponent<TriggerLog>();
    Steps(3);
    EXPECT_TRUE(printLog->calls.empty());
    EXPECT_TRUE(walkerLog->calls.empty());
    // Triggers must be asked for by name here, and the Step mask keeps the walker out of the
    // count.
    EXPECT_EQ(Physics::OverlapSphere({6, 0, 0}, 0.2f, LayerMask::GetMask("Step"), QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(PhysicsTest, ExceptionInATriggerCallbackIsContained) {
    struct Thrower : Component {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, LayerMask::Default, true);
    zone->AddComponent<Thrower>();
    // The log sits on the same object as the thrower, so it shows whether the exception keeps the
    // other component from its callback.
    auto* log = zone->AddComponent<TriggerLog>();
    Capsule("hider", {0, -0.5f, 0});
    Steps(3);
    // The engine's first frame has no elapsed time, so these three steps hold just one fixed step:
    // an Enter and no Stay yet.
    EXPECT_EQ(log->calls.size(), 1u);
}

}  // namespace
