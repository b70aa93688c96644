#pragma once
// The renderer of a whole character model. The first child of the model carries it; it is a
// MeshRenderer without a mesh of its own that drives the renderers of every rigid part below
// it as one:
//   - disabling it hides the character and its ground shadow;
//   - its material list is the body's surface followed by extra passes (outlines) that every
//     large part draws as well, each part keeping its own surface first;
//   - its tint tints every part.
// Changes made through a plain MeshRenderer pointer reach the parts at the latest in the same
// frame's late update (the model's CharacterRig keeps them in step).

#include <vector>

#include "engine/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // First entry: the body's surface (nullptr keeps it); the rest: the extra passes.
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // Parts and shadows below this object, found again (after parts were added).
    void Collect();
    const std::vector<Ref<MeshRenderer>>& parts() const { return _parts; }

    // Brings the parts in line with this renderer's enabled flag, materials and tint.
    void Sync();

    // Marks a part that keeps only its surface (eyes and other small details).
    static void MarkDetail(MeshRenderer* part);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool visible);
    void ApplyMaterials();
    void ApplyTint();

    std::vector<Ref<MeshRenderer>> _parts;
    std::vector<MaterialPtr> _surfaces;  // each part's own surface, same order as _parts
    std::vector<bool> _details;
    std::vector<Ref<BlobShadow>> _shadows;
    std::vector<MaterialPtr> _applied;  // the list last handed to the parts
    Color _appliedTint{1, 1, 1, 1};
    bool _shown = true;
};

}  // namespace engine
