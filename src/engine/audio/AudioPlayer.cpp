/*
 * Passes one-shot requests to the audio device, with both volume factors limited to 0..1.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioPlayer::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    AudioDevice& out = device();
    if (clip->empty() && out.needsSamples()) return;
    // Muting still starts the clip, at volume 0. Otherwise 0.5 with a scale of 1.5 gives 0.5.
    const float v = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f);
    out.Play(*clip, v);
}

AudioDevice& AudioPlayer::device() const { return _device ? *_device : AudioDevice::Default(); }

}  // namespace engine
