#pragma once
// The engine's sound synthesiser: a small set of one-shot sounds made in code, so the game
// ships no sound files. Each sound is the same every time it is made. A game names its own
// effects and picks the sounds for them (the game's effect table sits with its sound player).

#include "engine/audio/AudioClip.h"

namespace engine {

enum class SynthSound : int {
    Click,      // a soft UI click
    Tap,        // a brighter button tap
    Coin,       // a coin picked up
    Register,   // a cash-register ring
    Capture,    // a net snapping shut
    Cheering,   // a crowd cheering
    Fanfare,    // a short win jingle
    Fail,       // a falling lose jingle
    Beep,       // a countdown beep (880 Hz)
    LongBeep,   // the final, longer and higher beep
    DryStep,    // a footstep on a dry floor
    WetStep,    // a squelching wet footstep
    Firework,   // a whistle and a burst
    WheelTick,  // a short wooden tick, for a spinning prize wheel
};

class SoundSynth {
public:
    static constexpr int kCount = 14;

    // A fresh clip named after the sound (a few milliseconds to some tens of work).
    static AudioClip Make(SynthSound sound);
    static const char* Name(SynthSound sound);
};

}  // namespace engine
