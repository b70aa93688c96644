#pragma once
// The character models of the skin catalogue: every skin is a character rig dressed in one of
// the rig's looks. "Hide_Skin<N>" wears the hider look N, "Seek_Skin<N>" the seeker look N.
// Register() makes them the prefabs "Skin/<SkinID>" that catalogue rows name as MeshObject.

#include <optional>
#include <string_view>

#include "engine/anim/CharacterRig.h"

class SkinModels {
public:
    // How many looks each family has (skin numbers 0 .. kLooks-1).
    static constexpr int kLooks = 8;

    // The look of a skin ID, or nothing for an ID outside both families.
    static std::optional<engine::CharacterLook> Look(std::string_view skinID);
    // Registers "Skin/Hide_Skin<N>" and "Skin/Seek_Skin<N>" for every look; each builds a
    // model named "Model_<SkinID>".
    static void Register();
};
