#pragma once
// The one app-wide player of sound effects. Effects are named by FxSoundClip and looked up in
// the effect table (FxSoundTable); the volume follows the profile's sound switch.

#include <map>

#include "gameplay/core/framework/Singleton.h"
#include "meta/FxSoundClip.h"

namespace engine {
class AudioPlayer;
struct AudioClip;
}  // namespace engine

class AudioManager : public Singleton<AudioManager> {
public:
    engine::AudioPlayer* m_fxAudioSource = nullptr;
    // An effect may be missing; a missing effect is not played.
    std::map<FxSoundClip, const engine::AudioClip*> fxSoundDictionary;

    // Without a table set by the scene, the table is the game's synthesised effects, and the
    // effects play through an audio source on this object.
    void Awake() override;
    void PlayFxSound(FxSoundClip fxSound);
};
