/*
 * Generates primitive meshes by collecting vertices and indices in a temporary Builder and copying
 * them into a Mesh at the end. Round shapes come from Lathe, which spins a profile about y, and
 * Cap, which adds a flat fan; the boxy and flat ones place their corners directly. Vertices must
 * be added before the triangles that use them, because Tri reads their positions and normals to
 * choose the winding. The Unit functions each build their mesh once and hand out the same object
 * afterwards.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct Builder {
    std::vector<glm::vec3> pos;
    std::vector<glm::vec3> nrm;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(pos.size() - 1);
    }
    // Adds the triangle facing the side its vertex normals point to; drops degenerate ones.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        // The squared length of f is compared, so triangles are dropped when twice their area is
        // below 1e-7. Lathe relies on this where a profile touches the axis and one half of each
        // quad collapses.
        if (glm::dot(f, f) < 1e-14f) return;
        // Callers may list corners in either direction; swapping two of them turns the face
        // towards its vertex normals.
        if (glm::dot(f, nrm[a] + nrm[b] + nrm[c]) < 0.0f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners must run around the outline, as the split is along the a to c diagonal.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    // Surface of revolution about y. Profile points carry their radius, height and the normal
    // in the (radius, height) plane; v runs along the profile.
    struct ProfilePoint {
        float r, y, nr, ny, v;
    };
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        // Indices are offset by the vertices already present, so several parts can share one
        // Builder.
        const auto base = static_cast<std::uint32_t>(pos.size());
        // The first column is repeated at the end of each row: both lie at the same place, but u
        // is 0 on one and 1 on the other, so the texture does not run backwards across the seam.
        const int cols = segments + 1;
        for (const auto& p : profile) {
            for (int j = 0; j <= segments; ++j) {
                const float a = kTau * static_cast<float>(j) / static_cast<float>(segments);
                const float s = std::sin(a), c = std::cos(a);
                Vertex({p.r * s, p.y, p.r * c}, glm::normalize(glm::vec3(p.nr * s, p.ny, p.nr * c)),
                       {static_cast<float>(j) / static_cast<float>(segments), p.v});
            }
        }
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            for (int j = 0; j < segments; ++j) {
                // Rows are cols apart. With 20 segments, cols is 21, so for k = 1 and j = 0 the
                // lower row starts at base + 21 and the upper at base + 42.
                const auto r0 = base + static_cast<std::uint32_t>(k * cols + j);
                const auto r1 = base + static_cast<std::uint32_t>((k + 1) * cols + j);
                Quad(r0, r0 + 1, r1 + 1, r1);
            }
        }
    }
    // The cap has its own vertices instead of sharing the side's rim, because its normals are
    // vertical; sharing would shade the edge as if it were rounded. The uv maps the disc to a
    // circle of radius 0.5 around the texture's middle.
    void Cap(float radius, float y, float ny, int segments) {
        const auto centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const float a = kTau * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(a), c = std::cos(a);
            Vertex({radius * s, y, radius * c}, {0, ny, 0}, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
        }
        for (int j = 0; j < segments; ++j)
            Tri(centre, centre + 1 + static_cast<std::uint32_t>(j), centre + 2 + static_cast<std::uint32_t>(j));
    }

    MeshPtr Build(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(pos);
        m->SetNormals(nrm);
        m->SetUVs(uv);
        m->SetTriangles(idx);
        return m;
    }
};

}  // namespace

MeshPtr MeshBuilder::Box(glm::vec3 size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // The tangent must not be parallel to the normal or the cross product would be zero, so
        // the top and bottom faces use x and the others y. For n = (1, 0, 0), u is y and v comes
        // out as z.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        // Multiplying by the half size keeps only the normal's axis, which gives the face centre.
        // Four separate vertices per face, 24 in all, keep the edges hard.
        const glm::vec3 c = n * h;
        const glm::vec3 du = u * h, dv = v * h;
        const auto i0 = b.Vertex(c - du - dv, n, {0, 0});
        const auto i1 = b.Vertex(c + du - dv, n, {1, 0});
        const auto i2 = b.Vertex(c + du + dv, n, {1, 1});
        const auto i3 = b.Vertex(c - du + dv, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Build("Box");
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    // Two profile points with the same outward normal make the straight wall.
    b.Lathe({{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, segments);
    b.Cap(radius, h, 1, segments);
    b.Cap(radius, -h, -1, segments);
    return b.Build("Cylinder");
}

MeshPtr MeshBuilder::Sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 3);
    segments = std::max(segments, 3);
    Builder b;
    std::vector<Builder::ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rings);
        const float phi = std::numbers::pi_v<float> * (t - 0.5f);  // -90..90 degrees
        const float c = std::cos(phi), s = std::sin(phi);
        // On a sphere the unit normal is the position divided by the radius, so the cosine and
        // sine serve for both. With 12 rings, k = 6 gives phi = 0, the equator at full radius.
        profile.push_back({radius * c, radius * s, c, s, t});
    }
    b.Lathe(profile, segments);
    return b.Build("Sphere");
}

MeshPtr MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 2);
    // A height that is too small is raised until the two caps just meet, which makes a sphere.
    height = std::max(height, 2.0f * radius);
    const float half = height * 0.5f - radius;  // centre of each cap sphere
    Builder b;
    std::vector<Builder::ProfilePoint> profile;
    for (int k = 0; k <= capRings; ++k) {  // bottom cap, -90..0 degrees
        const float phi = std::numbers::pi_v<float> * 0.5f * (static_cast<float>(k) / static_cast<float>(capRings) - 1.0f);
        const float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, -half + radius * s, c, s, 0});
    }
    // The 0 degree ring is added again at the upper cap's height. The band between the two equal
    // rings is the straight wall; when half is 0 it has no area and Tri drops it.
    for (int k = 0; k <= capRings; ++k) {  // top cap, 0..90 degrees
        const float phi = std::numbers::pi_v<float> * 0.5f * static_cast<float>(k) / static_cast<float>(capRings);
        const float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, half + radius * s, c, s, 0});
    }
    // v follows the height rather than the ring number, so the texture is not squeezed into the
    // caps. With the defaults, the lower equator at y = -0.5 gets (-0.5 + 1) / 2 = 0.25.
    for (auto& p : profile) p.v = (p.y + height * 0.5f) / height;
    b.Lathe(profile, segments);
    return b.Build("Capsule");
}

MeshPtr MeshBuilder::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    // The slope runs along (-radius, height), so (height, radius) is perpendicular to it. Radius
    // 0.5 and height 1 give about (0.894, 0.447).
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    b.Lathe({{radius, 0, n.x, n.y, 0}, {0, height, n.x, n.y, 1}}, segments);
    b.Cap(radius, 0, -1, segments);
    return b.Build("Cone");
}

MeshPtr MeshBuilder::Disc(float radius, int segments) {
    Builder b;
    b.Cap(radius, 0, 1, std::max(segments, 3));
    return b.Build("Disc");
}

MeshPtr MeshBuilder::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    for (int j = 0; j <= segments; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(segments);
        const float a = kTau * t, s = std::sin(a), c = std::cos(a);
        // Inner and outer vertices alternate, so step j starts at index 2 * j; the first quad is
        // 0, 1, 3, 2, which walks around its outline.
        b.Vertex({innerRadius * s, 0, innerRadius * c}, {0, 1, 0}, {t, 0});
        b.Vertex({outerRadius * s, 0, outerRadius * c}, {0, 1, 0}, {t, 1});
    }
    for (int j = 0; j < segments; ++j) {
        const auto i = static_cast<std::uint32_t>(2 * j);
        b.Quad(i, i + 1, i + 3, i + 2);
    }
    return b.Build("Ring");
}

MeshPtr MeshBuilder::Quad(float width, float height) {
    Builder b;
    const float w = width * 0.5f, h = height * 0.5f;
    // The corners below are wound towards +z; Tri flips them to match this normal.
    const glm::vec3 n{0, 0, -1};
    const auto i0 = b.Vertex({-w, -h, 0}, n, {0, 0});
    const auto i1 = b.Vertex({w, -h, 0}, n, {1, 0});
    const auto i2 = b.Vertex({w, h, 0}, n, {1, 1});
    const auto i3 = b.Vertex({-w, h, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Build("Quad");
}

MeshPtr MeshBuilder::Plane(float width, float depth, int tilesX, int tilesZ) {
    Builder b;
    const float w = width * 0.5f, d = depth * 0.5f;
    const glm::vec3 n{0, 1, 0};
    // The plane stays a single quad and only its uv grows: tilesX = 4 makes u run from 0 to 4,
    // which shows a repeating texture four times.
    const float tx = static_cast<float>(std::max(tilesX, 1)), tz = static_cast<float>(std::max(tilesZ, 1));
    const auto i0 = b.Vertex({-w, 0, -d}, n, {0, 0});
    const auto i1 = b.Vertex({w, 0, -d}, n, {tx, 0});
    const auto i2 = b.Vertex({w, 0, d}, n, {tx, tz});
    const auto i3 = b.Vertex({-w, 0, d}, n, {0, tz});
    b.Quad(i0, i1, i2, i3);
    return b.Build("Plane");
}

// The pointer is const but the mesh is not, so a change made through it would show up in
// everything that uses the shared copy.
const MeshPtr& MeshBuilder::UnitBox() {
    static const MeshPtr m = Box();
    return m;
}
const MeshPtr& MeshBuilder::UnitSphere() {
    static const MeshPtr m = Sphere();
    return m;
}
const MeshPtr& MeshBuilder::UnitCylinder() {
    static const MeshPtr m = Cylinder();
    return m;
}
const MeshPtr& MeshBuilder::UnitQuad() {
    static const MeshPtr m = Quad();
    return m;
}
const MeshPtr& MeshBuilder::UnitDisc() {
    static const MeshPtr m = Disc();
    return m;
}

}  // namespace engine
