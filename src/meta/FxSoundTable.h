#pragma once
// The game's effect table: which synthesised sound each FxSoundClip plays. Every clip is made
// once, when the table is made, and carries the effect's name.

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

    // nullptr for a value outside the list.
    const engine::AudioClip* Get(FxSoundClip effect) const { return Get(static_cast<int>(effect)); }
    const engine::AudioClip* Get(int effect) const;

    static const char* Name(FxSoundClip effect);

    // The table of the running game, made on first use.
    static const FxSoundTable& Shared();

private:
    std::array<engine::AudioClip, kCount> _clips;
};
