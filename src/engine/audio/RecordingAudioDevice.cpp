/*
 * Logs each started clip with its volume and frame instead of sounding it, and answers queries
 * from that log.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(std::size_t capacity) : _capacity(capacity ? capacity : 1) {
    _plays.reserve(std::min<std::size_t>(_capacity, 1024));
}

void RecordingAudioDevice::Play(const AudioClip& clip, float volume) {
    // Dropping half at once avoids shifting the log on each call: at capacity 4096, the next play
    // first discards the oldest 2048.
    if (_plays.size() >= _capacity)
        _plays.erase(_plays.begin(), _plays.begin() + static_cast<long>(_capacity / 2));
    _plays.push_back({&clip, volume, Time::frameCount()});
    ++_total;
}

void RecordingAudioDevice::Forget(const AudioClip& clip) {
    // Keep the record readable: the clip's memory is about to go.
    for (auto& p : _plays)
        if (p.clip == &clip) p.clip = nullptr;
}

// Forgotten clips have an empty name here, so they no longer count under their old one.
int RecordingAudioDevice::CountOf(std::string_view clipName) const {
    return static_cast<int>(std::count_if(_plays.begin(), _plays.end(),
                                          [&](const struct Play& p) { return p.clipName() == clipName; }));
}

void RecordingAudioDevice::Clear() {
    _plays.clear();
    _total = 0;
}

}  // namespace engine
