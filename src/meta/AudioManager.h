#pragma once
// The one app-wide player of sound effects; the effect volume follows the profile's sound
// switch.

#include "gameplay/core/Singleton.h"
#include "meta/FxSoundClip.h"

class AudioManager : public Singleton<AudioManager> {
public:
    void PlayFxSound(FxSoundClip fxSound);
};
