#pragma once
// The headless device: plays nothing and writes down each (clip, volume) started, so tests
// and fast runs can tell what the player would have heard.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice final : public AudioDevice {
public:
    struct Play {
        const AudioClip* clip;
        float volume;
        std::uint64_t frame;  // Time::frameCount() when it was started
        std::string_view clipName() const { return clip ? std::string_view(clip->name) : std::string_view(); }
    };

    // Keeps at most `capacity` plays (the oldest go first), so a long run stays small.
    explicit RecordingAudioDevice(std::size_t capacity = 4096);

    void Prepare(const AudioClip&) override {}
    void Play(const AudioClip& clip, float volume) override;
    void Forget(const AudioClip& clip) override;
    int playingCount() const override { return 0; }
    bool needsSamples() const override { return false; }
    const char* name() const override { return "recording"; }

    const std::vector<struct Play>& plays() const { return _plays; }
    std::size_t totalPlays() const { return _total; }
    int CountOf(std::string_view clipName) const;
    void Clear();

private:
    std::vector<struct Play> _plays;
    std::size_t _capacity;
    std::size_t _total = 0;
};

}  // namespace engine
