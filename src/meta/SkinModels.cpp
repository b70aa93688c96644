/*
 * Translates skin IDs into character looks and registers a prefab for each valid ID. Look and
 * Register both rely on the same prefixes and the same limit, kLooks, so the IDs Register builds
 * are ones that Look accepts.
 */
#include "meta/SkinModels.h"

#include <charconv>
#include <string>

#include "engine/core/Prefabs.h"

namespace {

constexpr std::string_view kHidePrefix = "Hide_Skin";
constexpr std::string_view kSeekPrefix = "Seek_Skin";

// Accepts the prefix followed by a number below kLooks and nothing else: "Hide_Skin7" gives 7,
// while "Hide_Skin", "Hide_Skin8" and "Hide_Skin3b" give nothing.
std::optional<int> Number(std::string_view id, std::string_view prefix) {
    if (id.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = id.substr(prefix.size());
    int n = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Comparing end with the end of the text rejects trailing characters, and ec catches numbers
    // too large for an int.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (n < 0 || n >= SkinModels::kLooks) return std::nullopt;
    return n;
}

}  // namespace

std::optional<engine::CharacterLook> SkinModels::Look(std::string_view skinID) {
    if (auto n = Number(skinID, kHidePrefix)) return engine::CharacterLook::Hider(*n);
    if (auto n = Number(skinID, kSeekPrefix)) return engine::CharacterLook::Seeker(*n);
    return std::nullopt;
}

void SkinModels::Register() {
    for (std::string_view prefix : {kHidePrefix, kSeekPrefix}) {
        for (int n = 0; n < kLooks; ++n) {
            const std::string id = std::string(prefix) + std::to_string(n);
            // Dereferencing is valid because n stays below kLooks; tightening the check in Number
            // would break this.
            const engine::CharacterLook look = *Look(id);
            // The look and ID are captured by value because the builder is called after this loop
            // iteration has ended.
            engine::Prefabs::Register("Skin/" + id, [look, id](engine::Transform* parent) {
                return engine::CharacterRig::Build(look, parent, "Model_" + id);
            });
        }
    }
}
