#pragma once
// One built navigation mesh (Recast build, Detour mesh and query). Built from a
// NavMeshSource; answers nearest-point, path and triangulation questions.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavMeshTriangulation {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<int> areas;    // one per triangle
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    float Length() const;
};

class NavMeshData {
public:
    // Null with `error` set when the source yields no mesh.
    static std::unique_ptr<NavMeshData> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                              std::string* error = nullptr);
    // A mesh of its own answering every question as this one does (the same Detour data), made
    // without a build: a level loaded again puts a copy of its first build in use.
    std::unique_ptr<NavMeshData> Clone() const;
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const { return _settings; }
    int polygonCount() const { return _polyCount; }
    double buildMilliseconds() const { return _buildMs; }
    glm::vec3 boundsMin() const { return _bmin; }
    glm::vec3 boundsMax() const { return _bmax; }

    NavMeshTriangulation CalculateTriangulation() const;
    // Nearest point of the mesh within `maxDistance` (horizontally) of `source`.
    bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) const;
    // Walks the mesh surface straight from the point nearest to `from` towards `to`: true when an
    // edge of the mesh stops it first, `hit` then saying where and how far from the start.
    bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const;
    // Path between the mesh points nearest to `from` and `to`.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;
    // Nearest polygon within a search box of the given half extents; 0 when none.
    std::uint64_t FindNearestPoly(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3* nearest) const;

    dtNavMesh* navMesh() const { return _mesh; }
    dtNavMeshQuery* query() const { return _query; }
    const dtQueryFilter& filter() const { return *_filter; }

private:
    NavMeshData() = default;
    // Makes the Detour mesh and query from a copy of `_tileData`; false when Detour refuses.
    bool Init(std::string* error);
    NavMeshBuildSettings _settings;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    int _polyCount = 0;
    double _buildMs = 0.0;
    std::vector<unsigned char> _tileData;  // the Detour tile as built, for copies
    glm::vec3 _bmin{0.0f}, _bmax{0.0f};
};

}  // namespace engine
