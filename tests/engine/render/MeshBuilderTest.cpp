/*
 * Checks the generated primitive shapes and the way a mesh takes in new vertex data. A table pairs
 * each shape with its expected bounds, and one loop puts every row through the same tests of
 * attribute counts, bounds, normal lengths and triangle winding. A separate test rewrites the
 * vertices of one mesh and tells an in-place update from a reallocation by the storage address and
 * two version counters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Flat shapes set closed to false, because their triangles lie in a plane through the centre of
// the bounds and so have no outward side to test.
struct Case {
    std::string name;
    std::function<MeshPtr()> build;
    glm::vec3 min, max;
    bool closed;  // every face should point away from the centre of the bounds
};

}  // namespace

TEST(MeshBuilder, PrimitivesHaveOutwardFacesUnitNormalsAndExpectedBounds) {
    const std::vector<Case> cases = {
        {"box", [] { return MeshBuilder::Box({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}, true},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 16); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"sphere", [] { return MeshBuilder::Sphere(1.0f, 10, 16); }, {-1, -1, -1}, {1, 1, 1}, true},
        {"capsule", [] { return MeshBuilder::Capsule(0.5f, 2.0f, 16, 4); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"cone", [] { return MeshBuilder::Cone(0.5f, 1.0f, 16); }, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"disc", [] { return MeshBuilder::Disc(2.0f, 24); }, {-2, 0, -2}, {2, 0, 2}, false},
        {"quad", [] { return MeshBuilder::Quad(2.0f, 1.0f); }, {-1, -0.5f, 0}, {1, 0.5f, 0}, false},
        {"plane", [] { return MeshBuilder::Plane(4.0f, 6.0f); }, {-2, 0, -3}, {2, 0, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshPtr m = c.build();
        ASSERT_GT(m->triangleCount(), 0u);
        // These checks are fatal because the winding loop uses vertex indices to read the normals;
        // with fewer normals than vertices it would read past the end.
        ASSERT_EQ(m->normals().size(), m->vertexCount());
        ASSERT_EQ(m->uvs().size(), m->vertexCount());
        const float e = 1e-3f;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->bounds().min[a], c.min[a], e);
            EXPECT_NEAR(m->bounds().max[a], c.max[a], e);
        }
        for (const auto& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
        const glm::vec3 centre = m->bounds().center();
        const auto& v = m->vertices();
        const auto& idx = m->triangles();
        int wrong = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            ASSERT_LT(idx[i + 2], v.size());
            // The cross product of two edges gives the facing that the index order implies:
            // corners at the origin, +x and +y, in that order, give +z. Only its sign against
            // other vectors is used, so it is not normalised.
            const glm::vec3 f = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            const glm::vec3 mid = (v[idx[i]] + v[idx[i + 1]] + v[idx[i + 2]]) / 3.0f;
            const glm::vec3 vn = m->normals()[idx[i]] + m->normals()[idx[i + 1]] + m->normals()[idx[i + 2]];
            // Winding agrees with the vertex normals, and (closed shapes) points outwards.
            if (glm::dot(f, vn) <= 0) ++wrong;
            if (c.closed && glm::dot(f, mid - centre) < -1e-6f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // Flat shapes face the side the game sees them from.
    EXPECT_GT(MeshBuilder::Disc(1.0f)->normals()[0].y, 0.99f);
    EXPECT_LT(MeshBuilder::Quad()->normals()[0].z, -0.99f);
}

TEST(Mesh, SameSizeUpdatesWriteInPlace) {
    Mesh m;
    std::vector<glm::vec3> v(10, glm::vec3(0));
    std::vector<std::uint32_t> tri{0, 1, 2};
    m.SetVertices(v);
    m.SetTriangles(tri);
    const auto layout = m.layoutVersion();
    const auto version = m.version();
    const glm::vec3* storage = m.vertices().data();
    v[3] = {1, 2, 3};
    m.SetVertices(v);
    EXPECT_EQ(m.vertices().data(), storage);
    EXPECT_EQ(m.layoutVersion(), layout);
    EXPECT_GT(m.version(), version);
    EXPECT_EQ(m.vertices()[3], glm::vec3(1, 2, 3));
    // The other nine vertices sit at the origin, so this maximum shows that the bounds follow the
    // new data.
    EXPECT_EQ(m.bounds().max, glm::vec3(1, 2, 3));
    v.push_back({0, 0, 0});
    m.SetVertices(v);
    EXPECT_GT(m.layoutVersion(), layout);  // a new size is a real reallocation
}
