/*
 * Connects an object's mesh and materials to drawing, and registers renderers and blob shadows for
 * as long as they exist. The mesh itself stays in the MeshFilter, and the renderer only caches a
 * reference to that component.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

namespace {
// Gives mesh() something to return by reference when there is no filter.
const MeshPtr kNoMesh;
}

MeshRenderer::MeshRenderer() { Registry<MeshRenderer>::Add(this, _registrySlot); }
MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this, _registrySlot); }

void MeshRenderer::SetMesh(MeshPtr mesh) {
    auto* f = gameObject()->GetComponent<MeshFilter>();
    if (!f) f = gameObject()->AddComponent<MeshFilter>();
    f->SetMesh(std::move(mesh));
    _filter.Reset(f);
}

const MeshPtr& MeshRenderer::mesh() const {
    if (!_filter && gameObject()) _filter.Reset(gameObject()->GetComponent<MeshFilter>());
    return _filter ? _filter->mesh() : kNoMesh;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    if (_materials.empty())
        _materials.push_back(std::move(m));
    else
        _materials.front() = std::move(m);
    // The new material may be shared, so the next material() call has to clone again.
    _ownMaterial = false;
}

MaterialPtr MeshRenderer::material() {
    if (_materials.empty()) _materials.push_back(std::make_shared<Material>());
    if (!_ownMaterial) {
        // Only the first slot is replaced; later passes stay shared, and so does the original for
        // other renderers.
        _materials.front() = _materials.front()->Clone();
        _ownMaterial = true;
    }
    return _materials.front();
}

MeshRenderer* MeshRenderer::Attach(GameObject* go, MeshPtr mesh, MaterialPtr material) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

BlobShadow::BlobShadow() { Registry<BlobShadow>::Add(this, _registrySlot); }
BlobShadow::~BlobShadow() { Registry<BlobShadow>::Remove(this, _registrySlot); }

}  // namespace engine
