#pragma once
// An audio source on a scene object: plays one-shot clips at its volume times a per-call
// scale. Each call starts the clip afresh, over whatever this or any other player is
// still playing.

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;
class AudioDevice;

class AudioPlayer : public Component {
public:
    float volume = 1.0f;  // 0..1
    bool mute = false;

    // Plays `clip` once at volume × volumeScale. A null clip does nothing, and so does an empty
    // one on a device that needs samples (one that writes plays down takes it). A player
    // that is disabled or on an inactive object still plays one-shots, as sources do.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

    // The device this player uses; the app's default unless set (tests).
    AudioDevice& device() const;
    void SetDevice(AudioDevice* device) { _device = device; }

private:
    AudioDevice* _device = nullptr;
};

}  // namespace engine
