#pragma once
// The game's effect table: which synthesised sound each FxSoundClip plays. Every clip carries
// the effect's name from the start; its sound is made once, the first time it is needed.

#include <array>

#include "engine/audio/AudioClip.h"
#include "meta/FxSoundClip.h"

class FxSoundTable {
public:
    static constexpr int kCount = 13;

    FxSoundTable();
    ~FxSoundTable();
    FxSoundTable(const FxSoundTable&) = delete;
    FxSoundTable& operator=(const FxSoundTable&) = delete;

    // The effect's clip with its sound; nullptr for a value outside the list.
    const engine::AudioClip* Get(FxSoundClip effect) const { return Get(static_cast<int>(effect)); }
    const engine::AudioClip* Get(int effect) const;
    // The effect's clip, named, its sound not necessarily made yet (Ready makes it).
    const engine::AudioClip* Named(int effect) const;
    // Makes the sound of `clip` if it is one of this table's and has none yet; returns `clip`.
    const engine::AudioClip* Ready(const engine::AudioClip* clip) const;
    // Whether the effect's sound has been made.
    bool IsMade(int effect) const;

    static const char* Name(FxSoundClip effect);

    // The table of the running game, made on first use.
    static const FxSoundTable& Shared();

private:
    // Sounds are made on first need, each once: a run that plays few effects (or plays them
    // on a device that keeps no samples) makes few.
    mutable std::array<engine::AudioClip, kCount> _clips;
    mutable std::array<bool, kCount> _made{};
};
