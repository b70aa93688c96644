// One-shot playback (recorded and through the mixer) and the synthesised sounds.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Every synthesised sound, made once.
class Sounds {
public:
    // Relies on the enum values running from 0 to kCount - 1 without gaps, since Get uses the enum
    // value as the array index.
    Sounds() {
        for (int i = 0; i < SoundSynth::kCount; ++i) _clips[i] = SoundSynth::Make(static_cast<SynthSound>(i));
    }
    // The body runs before the array member is destroyed, so the audio layer gives up each clip
    // while its samples still exist.
    ~Sounds() {
        for (const AudioClip& clip : _clips) AudioDevice::Release(clip);
    }
    // Points into the bank itself, so the result stays valid as long as the bank does. The index
    // is not range-checked.
    const AudioClip* Get(SynthSound sound) const { return &_clips[static_cast<int>(sound)]; }

private:
    std::array<AudioClip, SoundSynth::kCount> _clips;
};

// The static is built on the first call, so the synthesis is paid for once per process and the
// tests share the same clips. It lives until the program exits.
const Sounds& Bank() {
    static Sounds sounds;
    return sounds;
}

// Magnitude spectrum in coarse bands (a cheap fingerprint to tell sounds apart).
std::vector<double> Fingerprint(const AudioClip& clip) {
    constexpr int kBands = 24;
    std::vector<double> bands(kBands, 0.0);
    // Caps the work at 24 times 16384 steps per clip; a shorter clip is used whole.
    const std::size_t n = std::min<std::size_t>(clip.samples.size(), 16384);
    for (int b = 0; b < kBands; ++b) {
        // Geometric spacing puts about three probes in each octave: 100, 125, 156 Hz and so on.
        // Each band is measured at this one frequency, not summed over its width.
        const double f = 100.0 * std::pow(1.25, b);  // 100 Hz .. ~17 kHz
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 2.0 * M_PI * f * static_cast<double>(i) / clip.sampleRate;
            // Correlating with both a cosine and a sine, then taking the length of the pair, makes
            // the result independent of the tone's phase.
            re += clip.samples[i] * std::cos(w);
            im += clip.samples[i] * std::sin(w);
        }
        bands[b] = std::sqrt(re * re + im * im);
    }
    return bands;
}

// Cosine similarity, which ignores loudness: {1, 2} against {2, 4} gives 10 / sqrt(5 * 20) = 1.
// Magnitudes are never negative, so fingerprints score between 0 and 1. The second vector must be
// at least as long as the first, and neither may be all zeros.
double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

// Dominant pitch of a steady tone from its zero crossings.
double ZeroCrossingPitch(const AudioClip& clip, float from, float to) {
    // The bounds are given in seconds and turned into sample indices; the end must not lie beyond
    // the clip.
    const auto a = static_cast<std::size_t>(from * clip.sampleRate),
               b = static_cast<std::size_t>(to * clip.sampleRate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
    // A tone crosses zero twice per period, so 176 crossings in 0.1 s give 880 Hz.
    return crossings / 2.0 / (to - from);
}

class AudioPlayback : public ::testing::Test {
protected:
    Engine eng{EngineOptions{}};
    RecordingAudioDevice device;
};

TEST_F(AudioPlayback, OneShotsAreRecordedWithTheirVolumeAndOverlap) {
    auto* player = GameObject::Create("Audio")->AddComponent<AudioPlayer>();
    player->SetDevice(&device);
    const AudioClip* coin = Bank().Get(SynthSound::Coin);
    const AudioClip* capture = Bank().Get(SynthSound::Capture);

    player->volume = 1.0f;
    player->PlayOneShot(coin, 1.0f);
    player->PlayOneShot(capture, 1.0f);  // same frame: both play
    player->volume = 0.0f;               // sound switched off: still started, silently
    player->PlayOneShot(coin, 0.0f);
    player->volume = 0.5f;
    player->PlayOneShot(coin, 0.5f);
    player->PlayOneShot(nullptr);  // a missing clip is ignored

    // Five calls leave four records, because the null clip adds none.
    ASSERT_EQ(device.plays().size(), 4u);
    EXPECT_EQ(device.plays()[0].clipName(), "Coin");
    EXPECT_EQ(device.plays()[0].volume, 1.0f);
    EXPECT_EQ(device.plays()[1].clipName(), "Capture");
    // No frame is stepped between the two calls, so equal frame numbers show that the second did
    // not replace or delay the first.
    EXPECT_EQ(device.plays()[1].frame, device.plays()[0].frame);
    EXPECT_EQ(device.plays()[2].volume, 0.0f);
    // The player's own volume multiplies the volume of the call: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(device.plays()[3].volume, 0.25f);
    EXPECT_EQ(device.CountOf("Coin"), 3);
}

TEST_F(AudioPlayback, HeadlessDefaultDeviceRecordsAndKeepsLongRunsSmall) {
    // Drops any default set earlier, so the next line sees the device chosen when none is given.
    AudioDevice::SetDefault(nullptr);
    EXPECT_STREQ(AudioDevice::Default().name(), "recording");

    RecordingAudioDevice small(8);
    for (int i = 0; i < 20; ++i) small.Play(*Bank().Get(SynthSound::DryStep), 1.0f);
    // The list is bounded by the capacity of 8, while the total below still counts all 20 plays.
    // An upper bound leaves open how many records a trim removes.
    EXPECT_LE(small.plays().size(), 8u);
    EXPECT_EQ(small.totalPlays(), 20u);
}

TEST(SynthSounds, EveryEffectIsShortCleanAndDistinct) {
    std::vector<std::vector<double>> prints;
    for (int i = 0; i < SoundSynth::kCount; ++i) {
        const auto effect = static_cast<SynthSound>(i);
        const AudioClip* clip = Bank().Get(effect);
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip->name, SoundSynth::Name(effect));
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 2.5f);
        const float peak = clip->Peak();
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.85f);  // headroom for overlapping effects
        // No click at either end.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
        for (float v : clip->samples) ASSERT_TRUE(std::isfinite(v));
        prints.push_back(Fingerprint(*clip));
    }
    // Compares each unordered pair once; starting at a + 1 also avoids matching a sound with
    // itself, which would score 1.
    for (std::size_t a = 0; a < prints.size(); ++a)
        for (std::size_t b = a + 1; b < prints.size(); ++b)
            EXPECT_LT(Similarity(prints[a], prints[b]), 0.93)
                << SoundSynth::Name(static_cast<SynthSound>(a)) << " vs "
                << SoundSynth::Name(static_cast<SynthSound>(b));
}

TEST(SynthSounds, BeepsHaveTheirPitchAndTheFinalOneStandsOut) {
    const AudioClip& beep = *Bank().Get(SynthSound::Beep);
    const AudioClip& last = *Bank().Get(SynthSound::LongBeep);
    // The window skips the start of the beep and spans 0.1 s, where one crossing more or less
    // moves the result by 5 Hz. The tolerance of 30 Hz therefore allows about six.
    EXPECT_NEAR(ZeroCrossingPitch(beep, 0.02f, 0.12f), 880.0, 30.0);
    EXPECT_GT(ZeroCrossingPitch(last, 0.05f, 0.35f), 1200.0);
    EXPECT_GT(last.length(), beep.length() * 2.0f);
    // Synthesis is deterministic.
    const AudioClip again = SoundSynth::Make(SynthSound::Cheering);
    // Samples are compared exactly, so any noise in the sound has to come from a repeatable
    // source.
    EXPECT_EQ(again.samples, Bank().Get(SynthSound::Cheering)->samples);
}

TEST(SdlMixerDevice, PlaysOverlappingOneShotsAndStealsTheOldestWhenFull) {
    // Must come before the device is opened, as SDL reads the variable when audio starts. The
    // final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = SdlAudioDevice::Open();
    if (!device) GTEST_SKIP() << "no SDL audio driver on this machine";
    const AudioClip& cheer = *Bank().Get(SynthSound::Cheering);
    const AudioClip& firework = *Bank().Get(SynthSound::Firework);
    device->Prepare(cheer);
    device->Play(cheer, 1.0f);
    device->Play(firework, 0.5f);
    EXPECT_EQ(device->playingCount(), 2);
    // Together with the two sounds above this asks for seven more channels than exist, so the
    // count can only stay at the limit if older sounds give way.
    for (int i = 0; i < SdlAudioDevice::kChannels + 5; ++i) device->Play(cheer, 0.2f);
    EXPECT_EQ(device->playingCount(), SdlAudioDevice::kChannels);
    device->Forget(cheer);
    // Forgetting the clip must stop each channel playing it. At most the firework remains, and it
    // may already have lost its channel.
    EXPECT_LE(device->playingCount(), 1);
}

}  // namespace
