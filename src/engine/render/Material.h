#pragma once
// How a mesh is shaded. Materials are shared between renderers; MeshRenderer::material() makes
// a renderer's own copy when one object's tint must change alone.

#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class Shading { Lit, Unlit };
enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    explicit Material(std::string name = "Material") : _name(std::move(name)) {}

    static std::shared_ptr<Material> Lit(Color color, std::string name = "Lit");
    static std::shared_ptr<Material> Unlit(Color color, std::string name = "Unlit");
    static std::shared_ptr<Material> Transparent(Color color, bool lit = false, std::string name = "Transparent");
    // An outline material: drawn as the back faces of the mesh pushed out along the normals.
    static std::shared_ptr<Material> Outline(Color color, float width = 0.035f, std::string name = "Outline");

    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return _name; }

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool outline = false;
    float outlineWidth = 0.035f;  // world units
    bool doubleSided = false;
    // Transparent materials normally do not write depth; ground decals also skip the depth test
    // against each other by a small offset.
    bool depthWrite = true;
    float depthOffset = 0.0f;  // polygon offset units, negative pulls towards the camera
    TexturePtr texture;        // multiplied with the colour; uv from the mesh
    glm::vec2 textureScale{1, 1};
    // Rim brightening for the toy look of characters (0 = off).
    float rim = 0.0f;
    // Within a pass, lower queues draw first.
    int queue = 0;

    bool isTransparent() const { return blend != BlendMode::Opaque; }

private:
    std::string _name;
    Color _color{1, 1, 1, 1};
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
