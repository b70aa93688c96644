#pragma once
// Holds the mesh a MeshRenderer on the same object draws.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const MeshPtr& mesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh) { _mesh = std::move(mesh); }

private:
    MeshPtr _mesh;
};

}  // namespace engine
