/*
 * Factories that build on one another, from a lit base to unlit, transparent and outline variants,
 * plus a way to copy a material.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Lit(Color color, std::string name) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::Unlit(Color color, std::string name) {
    auto m = Lit(color, std::move(name));
    m->shading = Shading::Unlit;
    return m;
}

// Depth writes are off so that this surface does not hide things drawn after it but lying behind
// it.
std::shared_ptr<Material> Material::Transparent(Color color, bool lit, std::string name) {
    auto m = Lit(color, std::move(name));
    m->shading = lit ? Shading::Lit : Shading::Unlit;
    m->blend = BlendMode::Transparent;
    m->depthWrite = false;
    m->doubleSided = true;
    return m;
}

std::shared_ptr<Material> Material::Outline(Color color, float width, std::string name) {
    auto m = Unlit(color, std::move(name));
    m->outline = true;
    m->outlineWidth = width;
    return m;
}

// Only the name differs, and cloning a clone appends the suffix again.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->_name = _name + " (Instance)";
    return m;
}

}  // namespace engine
