// The house generator: every seed of a table gives a level the checker accepts, with what the
// game and the balance notes need of it; a seed gives the same bytes every time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/level/HouseGenerator.h"
#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "app/level/LevelValidator.h"
#include "engine/nav/NavMeshData.h"

using namespace app::level;

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HouseSeeds : public testing::TestWithParam<std::uint64_t> {};

TEST_P(HouseSeeds, PassesTheCheckerWithTheHouseTheGameNeeds) {
    const std::uint64_t seed = GetParam();
    const HouseGenerator::Result r = HouseGenerator::Generate(seed);
    ASSERT_FALSE(r.text.empty()) << "seed " << seed;
    EXPECT_EQ(r.refused.size(), static_cast<std::size_t>(r.attempt));
    const CheckedLevel c = CheckLevel(ParseLevel(r.text, "house.json"), "house.json");
    ASSERT_TRUE(c.level) << (c.issues.empty() ? "" : FormatIssue("house.json", c.issues.front()));
    const LevelData& L = *c.level;

    // 5 to 9 rooms besides the hallway, doors and open doorways, puddles, coins over the rooms.
    EXPECT_GE(L.rooms.size(), 6u);
    EXPECT_LE(L.rooms.size(), 10u);
    EXPECT_EQ(L.rooms.front().name, "Hallway");
    EXPECT_FALSE(L.puddles.empty());
    EXPECT_GE(L.coins.size(), L.rooms.size());
    EXPECT_GE(L.duration, 60.0f);
    EXPECT_LE(L.duration, 90.0f);
    int speeds = 0, furniture = 0;
    for (const PickupDef& p : L.pickups) speeds += p.tag == "AdSpeed";
    for (const DecorDef& d : L.decorations) furniture += d.kind == DecorKind::Furniture;
    EXPECT_GE(speeds, 1);
    EXPECT_GE(furniture, static_cast<int>(L.rooms.size()));

    // Six characters: the seeker first, at the origin, and the player's hider 3.5 behind it.
    ASSERT_EQ(L.spawns.size(), 6u);
    ASSERT_EQ(SeekerSpawn(L), 0);
    const SpawnDef& seeker = L.spawns[0];
    const glm::vec2 facing(std::sin(glm::radians(seeker.yaw)), std::cos(glm::radians(seeker.yaw)));
    const glm::vec2 toHider = L.spawns[1].position - seeker.position;
    EXPECT_NEAR(glm::length(toHider), 3.5f, 0.01f);
    EXPECT_LT(glm::dot(glm::normalize(toHider), facing), -0.99f);
}

INSTANTIATE_TEST_SUITE_P(Table, HouseSeeds, testing::Values(1u, 2u, 3u, 7u, 12u, 28u, 99u, 1000u, 65537u, 4000000007u,
                                                            18446744073709551615u));

TEST(HouseGenerator, ASeedGivesTheSameFileByteForByteAndAnotherSeedAnotherHouse) {
    const auto dir = std::filesystem::temp_directory_path() / ("house-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::FILE* log = std::tmpfile();
    ASSERT_EQ(GenerateLevelFile(42, (dir / "a.json").string(), log), 0);
    ASSERT_EQ(GenerateLevelFile(42, (dir / "b.json").string(), log), 0);
    ASSERT_EQ(GenerateLevelFile(43, (dir / "c.json").string(), log), 0);
    std::fclose(log);
    const std::string a = Slurp(dir / "a.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, Slurp(dir / "b.json"));
    EXPECT_EQ(a, HouseGenerator::Generate(42).text);
    EXPECT_NE(a, Slurp(dir / "c.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.json.part"));

    // A file that cannot be written is reported, and leaves nothing behind.
    std::FILE* quiet = std::tmpfile();
    EXPECT_EQ(GenerateLevelFile(42, (dir / "missing" / "d.json").string(), quiet), 1);
    std::fclose(quiet);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    std::filesystem::remove_all(dir);
}

}  // namespace
