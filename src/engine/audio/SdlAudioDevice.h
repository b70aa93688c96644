#pragma once
// The sound card through SDL2_mixer: each one-shot takes a free mixing channel, so effects
// overlap; when all channels are busy the oldest sound is cut for the new one.

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 24;

    // Opens the audio device; nullptr (with a logged warning) when there is none.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    void Prepare(const AudioClip& clip) override;
    void Play(const AudioClip& clip, float volume) override;
    void Forget(const AudioClip& clip) override;
    int playingCount() const override;
    const char* name() const override { return "sdl_mixer"; }

private:
    SdlAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    std::unordered_map<const AudioClip*, Mix_Chunk*> _chunks;
    int _deviceRate = 44100;
    int _deviceChannels = 2;
};

}  // namespace engine
