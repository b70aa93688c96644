#pragma once
// The renderer of a whole character model: the first child of the model carries it and it
// drives the mesh renderers of every rigid part below it as one. Disabling it hides the
// character (and its ground shadow); its material list is the body's surface followed by
// extra passes (outlines) that every large part draws too.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer;
class BlobShadow;

class SkinnedMeshRenderer : public Component {
public:
    // The body's surface material.
    MaterialPtr sharedMaterial() const;
    const std::vector<MaterialPtr>& sharedMaterials() const { return _materials; }
    // First entry: the body's surface (nullptr keeps it); the rest: passes added to every
    // outlined part, each keeping its own surface first.
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // Parts and shadows below this object, found again (after parts were added).
    void Collect();
    const std::vector<Ref<MeshRenderer>>& parts() const { return _parts; }

    // Marks a part that keeps only its surface (eyes and other small details).
    static void MarkDetail(MeshRenderer* part);

    // Brings the parts in line with this component's enabled flag; the model's CharacterRig
    // calls it so that a flag changed while the model was inactive still takes effect.
    void SyncVisibility();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool visible);

    std::vector<Ref<MeshRenderer>> _parts;
    std::vector<MaterialPtr> _surfaces;  // each part's own surface, same order as _parts
    std::vector<bool> _details;
    std::vector<Ref<BlobShadow>> _shadows;
    std::vector<MaterialPtr> _materials;
    bool _shown = true;
};

}  // namespace engine
