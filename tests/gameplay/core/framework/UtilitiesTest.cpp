/*
 * Covers the small static helpers for line intersection, angles and random numbers, strings and
 * arrays, and physics layers. The helpers are independent of each other, so each test calls its
 * functions directly with fixed inputs. The line test is driven by a table whose rows name their
 * case in the failure message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/LayerMask.h"
#include "gameplay/core/framework/ArrayUtils.h"
#include "gameplay/core/framework/LayerUtils.h"
#include "gameplay/core/framework/LineIntersection.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/StringUtil.h"

TEST(LineIntersection, FindIntersectionTable) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2, x3, y3, x4, y4;
        // When true the crossing has to lie on both segments; when false the lines are treated as
        // endless.
        bool inside;
        bool found;
        glm::vec2 point;
    };
    // Two rows share the lines y = x and y = 3 - x, which meet at (1.5, 1.5), beyond the first
    // segment's end at (1, 1), so only the endless form finds them. In the screen row the slope is
    // 240 / 960 = 0.25, giving y = 960 + 540 * 0.25 = 1095 at x = 1080. The last row lies 0.005
    // past the end and is still accepted.
    const Case cases[] = {
        {"crossing diagonals", 0, 0, 4, 4, 0, 4, 4, 0, true, true, {2, 2}},
        {"first vertical", 1, -5, 1, 5, 0, 0, 4, 4, true, true, {1, 1}},
        {"second vertical", 0, 0, 4, 4, 3, -5, 3, 5, true, true, {3, 3}},
        {"same vertical line", 2, 0, 2, 5, 2, 1, 2, 9, false, false, {0, 0}},
        {"parallel verticals", 1, 0, 1, 5, 3, 0, 3, 5, false, false, {0, 0}},
        {"same horizontal line", 0, 1, 5, 1, 2, 1, 9, 1, false, false, {0, 0}},
        {"parallel horizontals", 0, 1, 5, 1, 0, 3, 5, 3, false, false, {0, 0}},
        {"lines meet outside the segments", 0, 0, 1, 1, 3, 0, 4, -1, true, false, {0, 0}},
        {"the same lines without the segment test", 0, 0, 1, 1, 3, 0, 4, -1, false, true, {1.5f, 1.5f}},
        {"screen centre to the right edge",
         540,
         960,
         1500,
         1200,
         1080,
         0,
         1080,
         1920,
         true,
         true,
         {1080, 1095}},
        {"a touch past an end, within tolerance",
         0,
         0,
         2,
         2,
         2.005f,
         0,
         2.005f,
         4,
         true,
         true,
         {2.005f, 2.005f}},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the (0, 0) expected in the rows without a hit proves that the
        // function writes its output even when it returns false.
        glm::vec2 p(-1.0f);
        EXPECT_EQ(
            LineIntersection::FindIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, c.inside, p),
            c.found)
            << c.what;
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y, c.point.y, 1e-3f) << c.what;
    }
}

TEST(MathUtil, SignsAnglesAndRandomRanges) {
    using Utilities::MathUtil;
    EXPECT_EQ(MathUtil::Sign(0.0), 1.0);
    EXPECT_EQ(MathUtil::Sign(-0.5), -1.0);
    // The height difference of 7 is ignored; the offset is (0, 1) in x and z, which is 90 degrees.
    EXPECT_NEAR(MathUtil::GetAngle(glm::vec3(0, 7, 1), glm::vec3(0, 0, 0)), 90.0f, 1e-4f)
        << "ground plane only";
    EXPECT_NEAR(MathUtil::GetAngle(glm::vec2(-1, 0), glm::vec2(0, 0)), 180.0f, 1e-4f);
    // A fixed seed makes the 200 draws the same on each run.
    MathUtil::Seed(42);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(MathUtil::RandomSystem(0, 0), 0);
        const float f = MathUtil::RandomSystem(2.0f, 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LT(f, 2.0001f);
        const int r = MathUtil::RandomSystem(1, 3);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 3);
    }
}

TEST(StringAndArrayUtils, SplitKeepsEmptyPiecesAndArraysEditInPlace) {
    // Three separators give four pieces, including the empty one after the trailing comma.
    EXPECT_EQ(Utilities::StringUtil::Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Utilities::StringUtil::Split("x<>y", "<>"), (std::vector<std::string>{"x", "y"}));

    using Game::Utilities::ArrayUtils;
    std::vector<int> a{1, 2};
    // The 2 is the number of elements to take from the source, so 9 is left out.
    ArrayUtils::AddRange(a, 2, std::vector<int>{7, 8, 9});
    EXPECT_EQ(a, (std::vector<int>{1, 2, 7, 8}));
    // RemoveAt goes by index and drops the 2, while Remove goes by value and drops the 7.
    ArrayUtils::RemoveAt(a, 1);
    ArrayUtils::Remove(a, 7);
    ArrayUtils::Add(a, 5);
    EXPECT_EQ(a, (std::vector<int>{1, 8, 5}));
}

TEST(LayerUtils, MasksOfTheGameplayQueries) {
    using Utils::LayerUtils;
    const int victim = engine::LayerMask::NameToLayer("Victim");
    // GetVictimLayer returns a layer index, with 0 for Default, whereas the mask functions return
    // bits such as 1 << victim; the two must not be mixed.
    EXPECT_EQ(LayerUtils::GetVictimLayer(true), victim);
    EXPECT_EQ(LayerUtils::GetVictimLayer(false), 0);
    EXPECT_EQ(LayerUtils::GetVictimLayerMask(), 1 << victim);
    // Bit 0 is the Default layer, so this mask covers Default and Victim together.
    EXPECT_EQ(LayerUtils::GetDoorsLayerMask(), 1 | (1 << victim));
    const int sight = LayerUtils::GetRadarAllLayerMask();
    for (const char* seeThrough : {"Victim", "Step", "Puddle"})
        EXPECT_FALSE(engine::LayerMask::Contains(sight, engine::LayerMask::NameToLayer(seeThrough)))
            << seeThrough;
    EXPECT_TRUE(engine::LayerMask::Contains(sight, 0)) << "walls on Default block sight";
}
