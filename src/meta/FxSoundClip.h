#pragma once
// The game's one-shot sound effects: the engine's sound bank list, under the game's name.

#include "engine/audio/SoundBank.h"

using FxSoundClip = engine::SoundEffect;
