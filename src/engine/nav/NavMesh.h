#pragma once
// The navigation mesh now in use (one level at a time) and questions about it. A level builds
// its mesh when it loads; agents attach to whichever mesh is in use.

#include <memory>
#include <string>

#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMesh {
public:
    // Builds a mesh from `source` and makes it the one in use. On failure the previous mesh
    // stays, `error` says why and 0 is returned; else a non-zero id of the new mesh.
    static int Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, std::string* error = nullptr);
    // Makes `data` the mesh in use (agents move over to it) and returns its id.
    static int SetActive(std::unique_ptr<NavMeshData> data);
    // Drops the mesh in use, if it is still the one with that id (0: whichever).
    static void Clear(int id = 0);
    static NavMeshData* active();
    static int activeId();

    // Vertices and triangles of the mesh in use (empty without one).
    static NavMeshTriangulation CalculateTriangulation();
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance);
    // See NavMeshData::Raycast; false without a mesh.
    static bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit);
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path);
};

}  // namespace engine
