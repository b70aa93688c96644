#include "engine/anim/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// Detail parts carry this tag on their object.
const std::string kDetailTag = "RigDetail";
}  // namespace

void SkinnedMeshRenderer::MarkDetail(MeshRenderer* part) {
    if (part && part->gameObject()) part->gameObject()->SetTag(kDetailTag);
}

MaterialPtr SkinnedMeshRenderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void SkinnedMeshRenderer::Awake() { Collect(); }

void SkinnedMeshRenderer::Collect() {
    _parts.clear();
    _surfaces.clear();
    _details.clear();
    _shadows.clear();
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        _parts.emplace_back(r);
        _surfaces.push_back(r->sharedMaterial());
        _details.push_back(r->gameObject()->CompareTag(kDetailTag));
    }
    for (BlobShadow* s : gameObject()->GetComponentsInChildren<BlobShadow>(true)) _shadows.emplace_back(s);
    if (_materials.empty()) {
        if (!_surfaces.empty()) _materials.push_back(_surfaces.front());
    } else if (!_surfaces.empty()) {
        _materials.front() = _surfaces.front();
    }
}

void SkinnedMeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    if (_parts.empty()) Collect();
    if (!materials.empty() && materials.front() && !_surfaces.empty()) _surfaces.front() = materials.front();
    _materials.clear();
    _materials.push_back(_surfaces.empty() ? (materials.empty() ? nullptr : materials.front()) : _surfaces.front());
    for (std::size_t i = 1; i < materials.size(); ++i)
        if (materials[i]) _materials.push_back(materials[i]);
    for (std::size_t p = 0; p < _parts.size(); ++p) {
        MeshRenderer* r = _parts[p].get();
        if (!r) continue;
        std::vector<MaterialPtr> list{_surfaces[p]};
        if (!_details[p]) list.insert(list.end(), _materials.begin() + 1, _materials.end());
        r->SetSharedMaterials(std::move(list));
    }
}

void SkinnedMeshRenderer::OnEnable() { Show(true); }
void SkinnedMeshRenderer::OnDisable() { Show(false); }

void SkinnedMeshRenderer::SyncVisibility() {
    if (enabled() != _shown) Show(enabled());
}

void SkinnedMeshRenderer::Show(bool visible) {
    _shown = visible;
    for (auto& p : _parts)
        if (MeshRenderer* r = p.get()) r->SetEnabled(visible);
    for (auto& s : _shadows)
        if (BlobShadow* b = s.get()) b->SetEnabled(visible);
}

}  // namespace engine
