// Versions and cached matrices of transforms: a move that re-marks nothing (its transform was
// not looked at since it last moved) must still show, to whoever looks next, anywhere below.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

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

// A moved transform's position is read without its whole world matrix: it must be that matrix's
// last column bit for bit (a zero's sign included), or games would drift from what they were.
TEST_F(TransformVersions, APositionReadAfterAMoveIsTheWorldMatrixColumnBitForBit) {
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    auto value = [&] {
        const float r = next();
        if (r < 0.1f) return -0.0f;
        if (r < 0.2f) return 0.0f;
        return (next() - 0.5f) * 40.0f;
    };
    auto bits = [](const glm::vec3& v) {
        std::uint32_t b[3];
        std::memcpy(b, &v, sizeof b);
        return std::vector<std::uint32_t>(b, b + 3);
    };
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        for (Transform* t : {R, mid->transform(), L}) {
            t->SetLocalPosition({value(), value(), value()});
            t->SetLocalRotation(glm::normalize(glm::quat(next() + 0.1f, next() - 0.5f, next() - 0.5f, next() - 0.5f)));
            if (next() < 0.3f) t->SetLocalScale({0.5f + next(), 0.5f + next(), 0.5f + next()});
        }
        // The root (no parent) and the leaf (under a parent's matrix) read while they are dirty.
        const glm::vec3 top = R->position();
        const glm::vec3 leaf = L->position();
        EXPECT_EQ(bits(leaf), bits(glm::vec3(L->localToWorldMatrix()[3])));
        EXPECT_EQ(bits(top), bits(glm::vec3(R->localToWorldMatrix()[3])));
        EXPECT_EQ(bits(L->position()), bits(glm::vec3(L->localToWorldMatrix()[3])));
    }
}
