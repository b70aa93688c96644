/*
 * Draws six different nicknames from a fixed table by picking random indexes and skipping those
 * already used.
 */
#include "meta/NameUltility.h"

#include "engine/core/Random.h"

// Keep kNameCount equal to the number of entries: a larger count leaves null pointers at the end,
// which cannot be turned into strings.
const std::array<const char*, NameUltility::kNameCount> NameUltility::Names = {
    "Shadow",    "Pixel99",  "Ninja_Kid", "Bubbles",  "Sneaky",   "Zoomer",   "Pickle",
    "Coco_7",    "Blaze",    "Whisper",   "Noodle",   "Turbo42",  "Mochi",    "Sparky",
    "Ghosty",    "Peanut",   "Rex_01",    "Dizzy",    "Marble",   "Sunny",    "Waffles",
    "Comet",     "Juno_3",   "Biscuit",   "Frost",    "Tinker",   "Hopper",   "Echo_88",
    "Muffin",
};

std::vector<std::string> NameUltility::Get6RandomNames() {
    constexpr std::size_t kWanted = 6;
    std::array<bool, kNameCount> taken{};
    std::vector<std::string> names;
    names.reserve(kWanted);
    // Repeats are simply redrawn, at worst with a chance of 5 in 29 for the sixth name. The loop
    // ends only if the table holds at least kWanted names.
    while (names.size() < kWanted) {
        const int index = engine::Random::Range(0, kNameCount);
        if (taken[static_cast<std::size_t>(index)]) continue;
        taken[static_cast<std::size_t>(index)] = true;
        names.emplace_back(Names[static_cast<std::size_t>(index)]);
    }
    return names;
}
