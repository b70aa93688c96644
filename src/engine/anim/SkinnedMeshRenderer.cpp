/*
 * Makes the separate renderers of a character act as one. Collect gathers the parts below this
 * object with their own surfaces, and the material, tint and visibility settings are then pushed
 * out to them. Sync compares the current settings with the last ones pushed, so a frame without
 * changes costs three comparisons.
 */
#include "engine/anim/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Detail parts carry this tag on their object.
const std::string kDetailTag = "RigDetail";
}  // namespace

void SkinnedMeshRenderer::MarkDetail(MeshRenderer* part) {
    if (part && part->gameObject()) part->gameObject()->SetTag(kDetailTag);
}

void SkinnedMeshRenderer::Awake() { Collect(); }

void SkinnedMeshRenderer::Collect() {
    _parts.clear();
    _surfaces.clear();
    _details.clear();
    _shadows.clear();
    // The search can return this renderer too, as it is itself a MeshRenderer. The three lists
    // filled here share one index per part.
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        if (r == this) continue;
        _parts.emplace_back(r);
        _surfaces.push_back(r->sharedMaterial());
        _details.push_back(r->gameObject()->CompareTag(kDetailTag));
    }
    for (BlobShadow* s : gameObject()->GetComponentsInChildren<BlobShadow>(true)) _shadows.emplace_back(s);
    // The list starts as the body's surface alone.
    std::vector<MaterialPtr> list = sharedMaterials();
    if (list.empty()) list.push_back(nullptr);
    if (!_surfaces.empty()) list.front() = _surfaces.front();
    // The base version stores the list without pushing it, so ApplyMaterials runs once, after the
    // surfaces are known.
    MeshRenderer::SetSharedMaterials(std::move(list));
    ApplyMaterials();
}

void SkinnedMeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    // A missing first entry means "keep the body's surface", so it is filled in before the list is
    // stored.
    if (materials.empty() || !materials.front()) {
        if (materials.empty()) materials.push_back(nullptr);
        materials.front() = _surfaces.empty() ? sharedMaterial() : _surfaces.front();
    }
    MeshRenderer::SetSharedMaterials(std::move(materials));
    ApplyMaterials();
}

void SkinnedMeshRenderer::ApplyMaterials() {
    const std::vector<MaterialPtr>& list = sharedMaterials();
    _applied = list;
    // The first entry replaces the surface of the first part alone; other parts keep theirs.
    if (!list.empty() && list.front() && !_surfaces.empty()) _surfaces.front() = list.front();
    for (std::size_t p = 0; p < _parts.size(); ++p) {
        MeshRenderer* r = _parts[p].get();
        // A part that is gone is skipped, not removed, so the indexes stay aligned.
        if (!r) continue;
        std::vector<MaterialPtr> own{_surfaces[p]};
        if (!_details[p])
            for (std::size_t i = 1; i < list.size(); ++i)
                if (list[i]) own.push_back(list[i]);
        r->SetSharedMaterials(std::move(own));
    }
}

void SkinnedMeshRenderer::ApplyTint() {
    _appliedTint = tint;
    for (auto& p : _parts)
        if (MeshRenderer* r = p.get()) r->tint = tint;
}

void SkinnedMeshRenderer::Sync() {
    if (enabled() != _shown) Show(enabled());
    if (sharedMaterials() != _applied) ApplyMaterials();
    if (tint != _appliedTint) ApplyTint();
}

void SkinnedMeshRenderer::OnEnable() { Show(true); }
void SkinnedMeshRenderer::OnDisable() { Show(false); }

void SkinnedMeshRenderer::Show(bool visible) {
    _shown = visible;
    for (auto& p : _parts)
        if (MeshRenderer* r = p.get()) r->SetEnabled(visible);
    for (auto& s : _shadows)
        if (BlobShadow* b = s.get()) b->SetEnabled(visible);
}

}  // namespace engine
