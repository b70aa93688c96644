/*
 * Maps layer indexes to names and back through one compile-time table, and folds names into a bit
 * mask.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, LayerMask::kLayerCount> kNames = [] {
    std::array<std::string_view, LayerMask::kLayerCount> names{};
    names[LayerMask::Default] = "Default";
    names[LayerMask::TransparentFX] = "TransparentFX";
    names[LayerMask::IgnoreRaycast] = "Ignore Raycast";
    names[LayerMask::Water] = "Water";
    names[LayerMask::UI] = "UI";
    names[LayerMask::Victim] = "Victim";
    names[LayerMask::Step] = "Step";
    names[LayerMask::Puddle] = "Puddle";
    return names;
}();

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so without this test an empty name would match the first of
    // them, index 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return std::string(kNames[static_cast<std::size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can be shifted into the top bit. Names "Water" and "Victim" give
    // 1<<4 | 1<<8 = 272.
    std::uint32_t mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

}  // namespace engine
