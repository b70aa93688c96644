#pragma once
// Component that owns a level's navigation-mesh source: the mesh is built when the component
// wakes and dropped again when it is destroyed (the level scene unloads).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

class NavMeshSurface final : public Component {
public:
    NavMeshSource source;
    NavMeshBuildSettings settings = NavMeshBuildSettings::FromSettings();

    // Builds now; true when the mesh is in use. Errors are logged and kept in lastError().
    bool BuildNavMesh();
    // Uses a mesh built beforehand (a level checked before it loads) instead of building.
    void Adopt(std::unique_ptr<NavMeshData> mesh);
    int meshId() const { return _meshId; }
    const std::string& lastError() const { return _lastError; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NavMeshData> _adopted;
    int _meshId = 0;
    std::string _lastError;
};

}  // namespace engine
