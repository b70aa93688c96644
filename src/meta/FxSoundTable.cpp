/*
 * Pairs each effect with a synthesised sound and hands out clips from a fixed array, so a clip's
 * address holds for the table's life. Named gives the clip without touching its sound, Ready fills
 * the sound in place on first need, and Get does both. The _made flags tell Ready and the
 * destructor which clips had a sound made.
 */
#include "meta/FxSoundTable.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSynth.h"

namespace {

// Rows match effects by position: too many fail to compile, too few leave null names at the end.
struct Row {
    const char* name;
    engine::SynthSound sound;
};

// In FxSoundClip order.
constexpr Row kRows[FxSoundTable::kCount] = {
    {"ClickSound", engine::SynthSound::Click},
    {"CoinSound", engine::SynthSound::Coin},
    {"Ka_ching", engine::SynthSound::Register},
    {"Capture", engine::SynthSound::Capture},
    {"Cheering", engine::SynthSound::Cheering},
    {"Win", engine::SynthSound::Fanfare},
    {"Lose", engine::SynthSound::Fail},
    {"CountdownBeep", engine::SynthSound::Beep},
    {"CountdownBeepFinal", engine::SynthSound::LongBeep},
    {"DryFootStep", engine::SynthSound::DryStep},
    {"WetFootStep", engine::SynthSound::WetStep},
    {"ButtonClick", engine::SynthSound::Tap},
    {"Firework", engine::SynthSound::Firework},
};

}  // namespace

FxSoundTable::FxSoundTable() {
    for (int i = 0; i < kCount; ++i) _clips[i].name = kRows[i].name;
}

FxSoundTable::~FxSoundTable() {
    for (int i = 0; i < kCount; ++i)
        if (_made[i]) engine::AudioDevice::Release(_clips[i]);
}

const engine::AudioClip* FxSoundTable::Get(int effect) const { return Ready(Named(effect)); }

const engine::AudioClip* FxSoundTable::Named(int effect) const {
    if (effect < 0 || effect >= kCount) return nullptr;
    return &_clips[effect];
}

const engine::AudioClip* FxSoundTable::Ready(const engine::AudioClip* clip) const {
    // The index comes from the pointer's place in the array. A foreign clip, or the null Named
    // gives for a bad index, comes back unchanged.
    if (clip < _clips.data() || clip >= _clips.data() + kCount) return clip;
    const auto i = static_cast<std::size_t>(clip - _clips.data());
    if (!_made[i]) {
        engine::AudioClip made = engine::SoundSynth::Make(kRows[i].sound);
        // The name stays, and pointers handed out earlier by Named now see the sound.
        _clips[i].samples = std::move(made.samples);
        _clips[i].sampleRate = made.sampleRate;
        _made[i] = true;
    }
    return clip;
}

bool FxSoundTable::IsMade(int effect) const { return effect >= 0 && effect < kCount && _made[effect]; }

const char* FxSoundTable::Name(FxSoundClip effect) {
    const int i = static_cast<int>(effect);
    return i >= 0 && i < kCount ? kRows[i].name : "?";
}

const FxSoundTable& FxSoundTable::Shared() {
    static const FxSoundTable table;  // synthesised once per run
    return table;
}
