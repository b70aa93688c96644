// Navigation on real Recast-built meshes and Detour's crowd.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

namespace {

// A 20 x 12 floor centred at the origin with four outer walls and, for some tests, an inner
// wall along x = 0 from z = -6 to z = 3 (a gap of 3 at the top).
NavMeshSource Room(bool innerWall) {
    NavMeshSource src;
    src.AddFloor({0, 0, 0}, 20, 12);
    src.AddObstacleBox({0, 1.25f, -6}, {10, 1.25f, 0.15f});
    src.AddObstacleBox({0, 1.25f, 6}, {10, 1.25f, 0.15f});
    src.AddObstacleBox({-10, 1.25f, 0}, {0.15f, 1.25f, 6});
    src.AddObstacleBox({10, 1.25f, 0}, {0.15f, 1.25f, 6});
    if (innerWall) src.AddObstacleBox({0, 1.25f, -1.5f}, {0.15f, 1.25f, 4.5f});
    return src;
}

class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() { Log::SetStderrLevel(LogLevel::Error); }
    ~NavigationTest() override { NavMesh::Clear(); }

    void Build(bool innerWall) {
        std::string error;
        ASSERT_NE(NavMesh::Build(Room(innerWall), NavMeshBuildSettings{}, &error), 0) << error;
    }
    NavMeshAgent* Agent(const std::string& name, glm::vec3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetSpeed(5.5f);
        a->SetAcceleration(10000.0f);
        a->SetAngularSpeed(300.0f);
        return a;
    }
    static bool Arrived(const NavMeshAgent* a) { return a->remainingDistance() <= 0.2f && !a->pathPending(); }

    Engine eng{EngineOptions{}};
};

TEST_F(NavigationTest, TriangulationCoversTheFloorInsideTheWalls) {
    Build(true);
    const NavMeshTriangulation tri = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(tri.vertices.empty());
    EXPECT_EQ(tri.indices.size() % 3, 0u);
    EXPECT_EQ(tri.areas.size() * 3, tri.indices.size());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& v : tri.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Walls 0.15 thick inside the floor edge plus the agent radius 0.4 of erosion.
    EXPECT_NEAR(lo.x, -9.45f, 0.2f);
    EXPECT_NEAR(hi.x, 9.45f, 0.2f);
    EXPECT_NEAR(lo.z, -5.45f, 0.2f);
    EXPECT_NEAR(hi.z, 5.45f, 0.2f);
    EXPECT_LT(hi.y, 0.3f);  // no mesh on top of the walls
    EXPECT_GT(NavMesh::active()->polygonCount(), 0);

    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -3}, hit, 0.1f));  // inside the inner wall
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -3}, hit, 1.0f));
    EXPECT_GT(std::abs(hit.position.x), 0.5f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -3}, {5, 0, -3}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Length(), 14.0f);  // around the wall's end at z = 3

    // Rays along the surface: the inner wall stops one at its eroded face, the gap above it and
    // the open floor let them through.
    EXPECT_TRUE(NavMesh::Raycast({-3, 0, -2}, {3, 0, -2}, hit));
    EXPECT_NEAR(hit.position.x, -0.55f, 0.15f);
    EXPECT_NEAR(hit.distance, 2.45f, 0.15f);
    EXPECT_FALSE(NavMesh::Raycast({-3, 0, 4.5f}, {3, 0, 4.5f}, hit));
    EXPECT_FALSE(NavMesh::Raycast({-5, 0, -2}, {-5, 0, 2}, hit));
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {-12, 0, 0}, hit)) << "the outer wall";
}

TEST_F(NavigationTest, BrokenInputIsRefusedAndKeepsThePreviousMesh) {
    Build(false);
    const int id = NavMesh::activeId();
    NavMeshSource empty;
    std::string error;
    EXPECT_EQ(NavMesh::Build(empty, NavMeshBuildSettings{}, &error), 0);
    EXPECT_FALSE(error.empty());
    NavMeshSource walls;  // obstacles only, nothing walkable
    walls.AddObstacleBox({0, 1, 0}, {3, 1, 3});
    EXPECT_EQ(NavMesh::Build(walls, NavMeshBuildSettings{}, &error), 0);
    EXPECT_EQ(NavMesh::activeId(), id);
}

// Input whose build would take unbounded memory or time is refused before Recast allocates.
TEST_F(NavigationTest, OversizedOrNonFiniteInputIsRefusedBeforeTheBuild) {
    Build(false);
    const int id = NavMesh::activeId();
    struct Case {
        const char* name;
        float floorSize;
        float wallHalfHeight;
        float vertexY;
        float agentRadius;
        const char* words;  // expected in the error, nullptr when the build must succeed
    } cases[] = {
        {"floor 20 km wide", 2e4f, 1, 0, 0.4f, "cells"},
        {"floor 2000 km wide", 2e6f, 1, 0, 0.4f, "cells"},
        {"wall 10 km tall", 20, 1e4f, 0, 0.4f, "layers"},
        {"vertex at infinity", 20, 1, INFINITY, 0.4f, "not a finite number"},
        {"vertex not a number", 20, 1, NAN, 0.4f, "not a finite number"},
        {"agent as wide as a city", 20, 1, 0, 1e9f, "out of range"},
        {"floor 150 m wide", 150, 1, 0, 0.4f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshSource src;
        src.AddFloor({0, 0, 0}, c.floorSize, c.floorSize);
        src.AddObstacleBox({0, c.wallHalfHeight, 0}, {1, c.wallHalfHeight, 1});
        src.vertices[0].y = c.vertexY;
        NavMeshBuildSettings settings;
        settings.agentRadius = c.agentRadius;
        std::string error;
        const int built = NavMesh::Build(src, settings, &error);
        if (c.words) {
            EXPECT_EQ(built, 0);
            EXPECT_NE(error.find(c.words), std::string::npos) << error;
            EXPECT_EQ(NavMesh::activeId(), id) << "the previous mesh stays";
        } else {
            EXPECT_NE(built, 0) << error;
        }
    }
}

TEST_F(NavigationTest, AgentWalksAroundTheWallAndArrives) {
    Build(true);
    NavMeshAgent* a = Agent("walker", {-5, 0, -3});
    eng.Step();
    ASSERT_TRUE(a->isOnNavMesh());
    const glm::vec3 goal{5, 0, -3};
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(Arrived(a));
    EXPECT_NEAR(a->remainingDistance(), 10.0f, 0.1f);  // straight estimate while planning
    eng.Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_GT(a->remainingDistance(), 14.0f);  // the real path goes round the wall

    int frames = 0;
    float lastRemaining = a->remainingDistance();
    bool neverInsideWall = true;
    while (!Arrived(a) && frames < 600) {
        ASSERT_TRUE(a->SetDestination(goal));  // as tasks do every frame
        eng.Step();
        ++frames;
        const glm::vec3 p = a->transform()->position();
        if (std::abs(p.x) < 0.15f + 0.3f && p.z < 3.0f) neverInsideWall = false;
        EXPECT_LE(a->remainingDistance(), lastRemaining + 0.05f);
        lastRemaining = a->remainingDistance();
    }
    EXPECT_TRUE(Arrived(a));
    EXPECT_TRUE(neverInsideWall);
    // About 16 units at 5.5 per second, plus slowing into the goal.
    EXPECT_LT(frames, 260);
    EXPECT_NEAR(a->transform()->position().x, 5.0f, 0.25f);
    EXPECT_NEAR(a->transform()->position().z, -3.0f, 0.25f);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 0.0f);

    a->Stop();
    EXPECT_TRUE(a->isStopped());
    EXPECT_FALSE(a->pathPending());
}

TEST_F(NavigationTest, AgentTurnsTowardsItsVelocityAtItsAngularSpeed) {
    Build(false);
    NavMeshAgent* a = Agent("turner", {0, 0, 0});
    a->SetAngularSpeed(90.0f);
    eng.Step();
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));  // +x: a yaw of 90 degrees from +z
    for (int i = 0; i < 10; ++i) eng.Step();
    glm::vec3 f = a->transform()->forward();
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_GT(yaw, 5.0f);
    EXPECT_LT(yaw, 20.0f);  // at most 90 deg/s over 10 frames of 1/60 s
    for (int i = 0; i < 60; ++i) eng.Step();
    f = a->transform()->forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 90.0f, 2.0f);
}

TEST_F(NavigationTest, MoveSlidesAlongWallsAndNeverLeavesTheMesh) {
    Build(true);
    NavMeshAgent* a = Agent("player", {-2, 0, -3});
    eng.Step();
    ASSERT_TRUE(a->isOnNavMesh());
    // Push diagonally into the inner wall (at x = 0) for two seconds.
    for (int i = 0; i < 120; ++i) {
        a->Move(glm::vec3(1, 0, 0.5f) * (5.5f / 60.0f));
        eng.Step();
        const glm::vec3 p = a->transform()->position();
        ASSERT_LT(p.x, -0.15f - 0.3f) << "frame " << i;
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.05f)) << "off the mesh at frame " << i;
    }
    const glm::vec3 p = a->transform()->position();
    EXPECT_GT(p.x, -0.8f);  // pressed against the wall ...
    EXPECT_GT(p.z, 1.0f);   // ... and slid along it towards the gap
    // Into the outer wall's corner: stays inside the floor.
    for (int i = 0; i < 200; ++i) {
        a->Move(glm::vec3(-1, 0, 1) * 0.2f);
        eng.Step();
    }
    EXPECT_GT(a->transform()->position().x, -9.7f);
    EXPECT_LT(a->transform()->position().z, 5.7f);
}

TEST_F(NavigationTest, AgentsCrossingInACorridorDoNotOverlap) {
    NavMeshSource src;
    src.AddFloor({0, 0, 0}, 20, 3);  // a corridor 3 wide
    src.AddObstacleBox({0, 1.25f, -1.5f}, {10, 1.25f, 0.15f});
    src.AddObstacleBox({0, 1.25f, 1.5f}, {10, 1.25f, 0.15f});
    ASSERT_NE(NavMesh::Build(src, NavMeshBuildSettings{}), 0);
    NavMeshAgent* a = Agent("a", {-7, 0, 0});
    NavMeshAgent* b = Agent("b", {7, 0, 0});
    eng.Step();
    ASSERT_TRUE(a->SetDestination({7, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-7, 0, 0}));
    float closest = 1e9f;
    for (int i = 0; i < 360; ++i) {
        eng.Step();
        const glm::vec3 d = a->transform()->position() - b->transform()->position();
        closest = std::min(closest, glm::length(glm::vec2(d.x, d.z)));
    }
    EXPECT_GT(closest, 2 * 0.4f * 0.9f);  // two radii, within Detour's collision tolerance
    EXPECT_TRUE(Arrived(a));
    EXPECT_TRUE(Arrived(b));
}

TEST_F(NavigationTest, WarpPlacesOnTheMeshAndCodeMovesAreFollowed) {
    Build(false);
    NavMeshAgent* a = Agent("warper", {0, 0, 0});
    eng.Step();
    EXPECT_FALSE(a->Warp({40, 0, 40}));  // nowhere near the mesh
    EXPECT_TRUE(a->Warp({3, 0, 2}));
    EXPECT_NEAR(a->transform()->position().x, 3.0f, 1e-3f);
    // A script moving the object puts the agent there too.
    a->transform()->SetPosition({-4, 0, 1});
    ASSERT_TRUE(a->SetDestination({-4, 0, 4}));
    for (int i = 0; i < 90; ++i) eng.Step();
    EXPECT_NEAR(a->transform()->position().x, -4.0f, 0.2f);
    EXPECT_NEAR(a->transform()->position().z, 4.0f, 0.2f);
}

TEST_F(NavigationTest, AgentsMoveToANewMeshAndLeaveWithTheirSurface) {
    GameObject* level = GameObject::Create("level");
    level->SetActive(false);
    auto* surface = level->AddComponent<NavMeshSurface>();
    surface->source = Room(false);
    level->SetActive(true);  // wakes: builds
    ASSERT_NE(surface->meshId(), 0);
    NavMeshAgent* a = Agent("walker", {2, 0, 2});
    eng.Step();
    EXPECT_TRUE(a->isOnNavMesh());
    // A new level's mesh: the agent re-attaches at once.
    NavMeshSource wide;
    wide.AddFloor({0, 0, 0}, 40, 40);
    ASSERT_NE(NavMesh::Build(wide, NavMeshBuildSettings{}), 0);
    EXPECT_TRUE(a->isOnNavMesh());
    // The old surface going away does not drop the newer mesh.
    Object::Destroy(level);
    eng.Step();
    EXPECT_NE(NavMesh::active(), nullptr);
    NavMesh::Clear();
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
}

TEST_F(NavigationTest, UnreachableDestinationEndsAtTheNearestPoint) {
    // Two separate rooms: the path is partial and ends where the agent can get closest.
    NavMeshSource src;
    src.AddFloor({0, 0, 0}, 20, 6);
    src.AddObstacleBox({0, 1.25f, 0}, {0.3f, 1.25f, 3.0f});
    ASSERT_NE(NavMesh::Build(src, NavMeshBuildSettings{}), 0);
    NavMeshAgent* a = Agent("walker", {-5, 0, 0});
    eng.Step();
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    int frames = 0;
    while (!Arrived(a) && frames < 300) {
        eng.Step();
        ++frames;
    }
    EXPECT_TRUE(Arrived(a));
    EXPECT_TRUE(a->isPathPartial());
    EXPECT_LT(a->transform()->position().x, -0.3f);
}

TEST_F(NavigationTest, LessImportantAgentsGiveWay) {
    // Two agents meet head-on in a corridor. At equal priority both step aside about as much;
    // otherwise the less important one (the larger number) does most of the giving way. A
    // standing agent of lower priority is walked round, not shoved along.
    NavMeshSource src;
    src.AddFloor({0, 0, 0}, 20, 4);
    src.AddObstacleBox({0, 1.25f, -2}, {10, 1.25f, 0.15f});
    src.AddObstacleBox({0, 1.25f, 2}, {10, 1.25f, 0.15f});
    ASSERT_NE(NavMesh::Build(src, NavMeshBuildSettings{}), 0);
    auto cross = [this](int priorityA, int priorityB) {
        NavMeshAgent* a = Agent("a", {-7, 0, 0});
        NavMeshAgent* b = Agent("b", {7, 0, 0.05f});
        a->SetAvoidancePriority(priorityA);
        b->SetAvoidancePriority(priorityB);
        eng.Step();
        a->SetDestination({7, 0, 0});
        b->SetDestination({-7, 0, 0.05f});
        float driftA = 0.0f, driftB = 0.0f;
        for (int i = 0; i < 300; ++i) {
            eng.Step();
            driftA = std::max(driftA, std::abs(a->transform()->position().z));
            driftB = std::max(driftB, std::abs(b->transform()->position().z - 0.05f));
        }
        EXPECT_TRUE(Arrived(a));
        EXPECT_TRUE(Arrived(b));
        Object::Destroy(a->gameObject());
        Object::Destroy(b->gameObject());
        eng.Step();
        return std::pair{driftA, driftB};
    };
    const auto [equalA, equalB] = cross(50, 50);
    EXPECT_LT(std::abs(equalA - equalB), 0.5f * std::max(equalA, equalB));
    const auto [liveA, caughtB] = cross(50, 60);
    EXPECT_GT(caughtB, 2.0f * liveA);

    NavMeshAgent* walker = Agent("walker", {-6, 0, 0});
    NavMeshAgent* stander = Agent("stander", {0, 0, 0});
    stander->SetAvoidancePriority(60);
    eng.Step();
    walker->SetDestination({6, 0, 0});
    float shoved = 0.0f;
    for (int i = 0; i < 300; ++i) {
        eng.Step();
        shoved = std::max(shoved, glm::length(stander->transform()->position()));
    }
    EXPECT_TRUE(Arrived(walker));
    EXPECT_LT(shoved, 0.5f);
}

}  // namespace
