// Versions and cached matrices of transforms: a move that re-marks nothing (its transform was
// not looked at since it last moved) must still show, to whoever looks next, anywhere below.

#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"

using namespace engine;

class TransformVersions : public EngineTest {
public:
    // Root -> Mid -> Leaf, the way a rig's bones hang under a unit.
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    Transform* R = root->transform();
    Transform* L = leaf->transform();
};

TEST_F(TransformVersions, EveryMoveShowsBelowWhateverWasLookedAtInBetween) {
    struct Case {
        const char* name;
        std::function<void(TransformVersions&)> look;  // what is read between two moves
    };
    const std::vector<Case> cases = {
        {"nothing", [](TransformVersions&) {}},
        {"the leaf's version", [](TransformVersions& t) { (void)t.L->version(); }},
        {"the middle's version", [](TransformVersions& t) { (void)t.mid->transform()->version(); }},
        {"the leaf's position", [](TransformVersions& t) { (void)t.L->position(); }},
        {"the root's position", [](TransformVersions& t) { (void)t.R->position(); }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = L->version();
        R->SetLocalPosition({x += 1.0f, 0, 0});
        c.look(*this);
        R->SetLocalPosition({x += 1.0f, 0, 0});
        mid->transform()->SetLocalPosition({0, 0, 0});  // a move below, after one above
        EXPECT_NE(L->version(), before);
        EXPECT_FLOAT_EQ(L->position().x, x);
        // Seen now: one more move shows again.
        const std::uint64_t seen = L->version();
        R->SetLocalPosition({x += 1.0f, 0, 0});
        EXPECT_NE(L->version(), seen);
        EXPECT_FLOAT_EQ(L->position().x, x);
        EXPECT_GE(Transform::LatestVersion(), L->version());
    }
}

TEST_F(TransformVersions, AChildMovedUnderAnUnseenParentFollowsItsLaterMoves) {
    R->SetLocalPosition({1, 0, 0});  // root moved, nothing looked at since
    auto* other = GameObject::Create("Other");
    other->transform()->SetLocalPosition({0, 0, 5});
    (void)other->transform()->version();
    other->transform()->SetParent(R, false);
    const std::uint64_t attached = other->transform()->version();
    R->SetLocalPosition({2, 0, 0});
    EXPECT_NE(other->transform()->version(), attached);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 2.0f);
    EXPECT_FLOAT_EQ(other->transform()->position().z, 5.0f);
}
