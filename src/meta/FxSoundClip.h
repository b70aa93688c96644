#pragma once
// The game's one-shot sound effects, in the game's own numbering.

enum class FxSoundClip : int {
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
