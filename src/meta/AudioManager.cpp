/*
 * Maps each effect to a clip and plays it once through a single audio source. Awake prepares the
 * source and the map, which holds plain pointers into the shared FxSoundTable and doesn't own the
 * clips.
 */
#include "meta/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "meta/FxSoundTable.h"
#include "meta/UserData.h"

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    // The base Awake has to run first to settle this; a duplicate gets neither source nor table.
    if (IsDuplicate()) return;
    if (!m_fxAudioSource) {
        m_fxAudioSource = GetComponent<engine::AudioPlayer>();
        if (!m_fxAudioSource) m_fxAudioSource = gameObject()->AddComponent<engine::AudioPlayer>();
    }
    if (fxSoundDictionary.empty())
        for (int i = 0; i < FxSoundTable::kCount; ++i)
            fxSoundDictionary[static_cast<FxSoundClip>(i)] = FxSoundTable::Shared().Get(i);
}

void AudioManager::PlayFxSound(FxSoundClip fxSound) {
    auto it = fxSoundDictionary.find(fxSound);
    if (it == fxSoundDictionary.end() || !it->second || it->second->empty() || !m_fxAudioSource) return;
    // The sound setting is used directly as the volume, read afresh for each effect.
    const float volume = static_cast<float>(UserData::SoundStatus());
    m_fxAudioSource->volume = volume;
    m_fxAudioSource->PlayOneShot(it->second, volume);
}
