#include "meta/AudioManager.h"

void AudioManager::PlayFxSound(FxSoundClip fxSound) { (void)fxSound; }
