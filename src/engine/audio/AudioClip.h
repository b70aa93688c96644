#pragma once
// A sound held in memory: mono samples in -1..1 at a fixed rate. Clips are made in code at
// start-up (see SoundSynth) and live as long as whoever made them; devices keep their own
// converted copy.

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<float> samples;
    int sampleRate = kSampleRate;

    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
    bool empty() const { return samples.empty(); }
    float Peak() const;
};

}  // namespace engine
