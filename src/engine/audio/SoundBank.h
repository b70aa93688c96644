#pragma once
// The game's sound effects, synthesised in code when the bank is made: no sound files.
// The numbering of SoundEffect is the one the game's effect list uses.

#include <array>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class SoundEffect : int {
    ClickSound = 0,
    CoinSound = 1,
    Ka_ching = 2,
    Capture = 3,
    Cheering = 4,
    Win = 5,
    Lose = 6,
    CountdownBeep = 7,
    CountdownBeepFinal = 8,
    DryFootStep = 9,
    WetFootStep = 10,
    ButtonClick = 11,
    Firework = 12,
};

class SoundBank {
public:
    static constexpr int kEffectCount = 13;

    // Synthesises every effect (a few hundred milliseconds of work, once).
    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // nullptr for a value outside the list.
    const AudioClip* Get(SoundEffect effect) const;
    const AudioClip* Get(int effect) const;
    // A short wooden tick, for a spinning prize wheel.
    const AudioClip& Tick() const { return _tick; }

    static const char* Name(SoundEffect effect);
    // One effect, made on its own (same result every time).
    static AudioClip Synthesize(SoundEffect effect);
    static AudioClip SynthesizeTick();

private:
    std::array<AudioClip, kEffectCount> _clips;
    AudioClip _tick;
};

}  // namespace engine
