#include "meta/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "meta/FxSoundTable.h"
#include "meta/UserData.h"

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    if (IsDuplicate()) return;
    if (!m_fxAudioSource) {
        m_fxAudioSource = GetComponent<engine::AudioPlayer>();
        if (!m_fxAudioSource) m_fxAudioSource = gameObject()->AddComponent<engine::AudioPlayer>();
    }
    if (fxSoundDictionary.empty())
        for (int i = 0; i < FxSoundTable::kCount; ++i)
            fxSoundDictionary[static_cast<FxSoundClip>(i)] = FxSoundTable::Shared().Named(i);
}

void AudioManager::PlayFxSound(FxSoundClip fxSound) {
    auto it = fxSoundDictionary.find(fxSound);
    if (it == fxSoundDictionary.end() || !it->second || !m_fxAudioSource) return;
    // An effect's sound is made on its first play, and never for a device that keeps no
    // samples (a headless run): that one still sees the play, under the effect's name.
    const engine::AudioClip* clip = it->second;
    if (m_fxAudioSource->device().needsSamples()) clip = FxSoundTable::Shared().Ready(clip);
    const float volume = static_cast<float>(UserData::SoundStatus());
    m_fxAudioSource->volume = volume;
    m_fxAudioSource->PlayOneShot(clip, volume);
}
