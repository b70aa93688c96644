#pragma once
// Draws the MeshFilter's mesh of its object with a list of materials: the first is the
// surface, later ones add passes (an outline material draws the silhouette). Disabling the
// component hides the mesh; the object keeps running.

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Sets the mesh on the object's MeshFilter, adding one when missing.
    void SetMesh(MeshPtr mesh);
    const MeshPtr& mesh() const;

    MaterialPtr sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }
    void SetSharedMaterial(MaterialPtr m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials) { _materials = std::move(materials); }
    // This renderer's own copy of the first material (made on first use), for per-object colours.
    MaterialPtr material();

    // Multiplies every material's colour for this renderer only; cheap to animate. A tint alpha
    // below one moves the object into the transparent pass.
    Color tint{1, 1, 1, 1};

    // Convenience: a child-less object with a mesh and one material.
    static MeshRenderer* Attach(GameObject* go, MeshPtr mesh, MaterialPtr material);

    std::size_t _registrySlot = static_cast<std::size_t>(-1);

private:
    std::vector<MaterialPtr> _materials;
    bool _ownMaterial = false;
    mutable Ref<MeshFilter> _filter;
};

// A soft dark disc on the ground under an object (characters), drawn before transparent things.
class BlobShadow : public Component {
public:
    BlobShadow();
    ~BlobShadow() override;
    float radius = 0.45f;
    float opacity = 0.35f;
    float groundHeight = 0.02f;
    std::size_t _registrySlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
