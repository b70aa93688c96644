#pragma once
// Named physics layers (0..31) and the bit masks that queries filter with. The built-in
// layers sit below 8; the game's own layers have fixed indexes above them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Victim = 8;
    static constexpr int Step = 9;
    static constexpr int Puddle = 10;

    // Index of a named layer, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Name of a layer index, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // Mask with the bit of every named layer set; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && (static_cast<std::uint32_t>(mask) >> layer) & 1u;
    }
};

}  // namespace engine
