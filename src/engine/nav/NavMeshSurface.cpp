/*
 * Turns the component's source geometry, or a mesh handed over beforehand, into the active
 * navigation mesh and keeps the id it gets, which OnDestroy needs to clear that mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() {
    _lastError.clear();
    const int id = NavMesh::Build(source, settings, &_lastError);
    if (!id) {
        Log::Error("Navigation mesh of " + gameObject()->name() + " not built: " + _lastError);
        return false;
    }
    _meshId = id;
    return true;
}

void NavMeshSurface::Adopt(std::unique_ptr<NavMeshData> mesh) {
    _adopted = std::move(mesh);
    // Before the component is active the mesh waits in _adopted, where Awake prefers it over
    // building from source.
    if (isActiveAndEnabled() && _adopted) _meshId = NavMesh::SetActive(std::move(_adopted));
}

void NavMeshSurface::Awake() {
    if (_adopted)
        _meshId = NavMesh::SetActive(std::move(_adopted));
    else if (source.triangleCount() > 0)
        BuildNavMesh();
}

void NavMeshSurface::OnDestroy() {
    if (_meshId) NavMesh::Clear(_meshId);
    _meshId = 0;
}

}  // namespace engine
