#pragma once
// Meshes built in code. Every mesh is centred on its origin unless noted; y is up, front faces
// are those whose triangle normal (b - a) x (c - a) points outwards.

#include <cstdint>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    static MeshPtr Box(glm::vec3 size = glm::vec3(1.0f));
    // Axis along y.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static MeshPtr Sphere(float radius = 0.5f, int rings = 12, int segments = 20);
    // Total height including both caps (at least 2 * radius), axis along y.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20, int capRings = 6);
    // Base disc at y = 0, apex at y = height.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 20);
    // Flat on the ground plane (xz), facing up; uv (0.5, 0.5) at the centre.
    static MeshPtr Disc(float radius = 0.5f, int segments = 32);
    // Flat ring on the ground plane, facing up.
    static MeshPtr Ring(float innerRadius, float outerRadius, int segments = 48);
    // In the xy plane, facing -z (towards a camera that looks along +z); for sprites and billboards.
    static MeshPtr Quad(float width = 1.0f, float height = 1.0f);
    // In the xz plane, facing up.
    static MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int tilesX = 1, int tilesZ = 1);

    // Shared unit primitives for scenes that place many copies (built once, never changed).
    static const MeshPtr& UnitBox();
    static const MeshPtr& UnitSphere();
    static const MeshPtr& UnitCylinder();
    static const MeshPtr& UnitQuad();
    static const MeshPtr& UnitDisc();
};

}  // namespace engine
