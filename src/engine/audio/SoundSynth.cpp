/*
 * Computes the sound effects from arithmetic alone. A recipe starts with a silent Buffer, adds
 * layers of tones, filtered noise and envelopes to it, and passes it to Finish, which sets the
 * level, fades the ends and moves the samples into a clip. SoundSynth::Make picks the recipe and
 * names the result. Layers are summed without limiting, so samples may pass 1 until Finish scales
 * them; it therefore comes last. Noise seeds are fixed numbers, which keeps the results
 * repeatable.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small deterministic noise source, so every build makes the same sounds.
class Noise {
public:
    // A zero state would stay zero through the shifts and exclusive-ors, so seed 0 is replaced by
    // 1.
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next() {  // -1..1
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Dividing by 2^31 maps the 32-bit state onto 0..2 before the shift down: a state of
        // 3221225472 gives 0.5.
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }
    // Next's -1..1 is first brought to 0..1, so a draw of 0 in the range 3..7 gives 5.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (0.5f * Next() + 0.5f); }

private:
    std::uint32_t _state;
};

// A sine of fixed frequency stepped one sample at a time: a rotating phasor instead of a sine
// call per sample. In double, so over a whole clip it stays far closer to the exact sine than
// a float sine of a float time is.
class Oscillator {
public:
    // sin(kTau * freq * t + phase) from time t0 on.
    Oscillator(float freq, float t0, float phase = 0.0f) {
        // The angle advanced per sample; its sine and cosine are all that Step needs later.
        const double w = static_cast<double>(kTau) * freq / kRate;
        const double a = static_cast<double>(kTau) * freq * t0 + phase;
        _s = std::sin(a);
        _c = std::cos(a);
        _ds = std::sin(w);
        _dc = std::cos(w);
    }
    float value() const { return static_cast<float>(_s); }
    void Step() {
        // Angle-addition formulas turn the phasor by one step. The new sine waits in a local
        // because the cosine line still needs the old one.
        const double s = _s * _dc + _c * _ds;
        _c = _c * _dc - _s * _ds;
        _s = s;
    }

private:
    double _s, _c, _ds, _dc;
};

// 2 sin(x) for 0 <= x <= 0.63 (a band-pass coefficient): the series to x^9 is exact to a float.
float TwiceSmallSin(float x) {
    const float x2 = x * x;
    return 2.0f * x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}

// Two-pole resonant band-pass (state variable filter).
class BandPass {
public:
    BandPass(float centre, float q) { Set(centre, q); }
    void Set(float centre, float q) {
        // The cap at a fifth of the sample rate, 8820 Hz, keeps the argument at about 0.628,
        // inside the range TwiceSmallSin is accurate for. Set leaves the filter's memory alone, so
        // the centre can be moved while sound is running through it.
        _f = TwiceSmallSin(std::numbers::pi_v<float> * std::min(centre, kRate * 0.2f) / kRate);
        _q = 1.0f / std::max(q, 0.5f);
    }
    float operator()(float x) {
        // The order matters: the low output uses the previous band value, and the high and band
        // outputs then use the values just updated.
        _low += _f * _band;
        const float high = x - _low - _q * _band;
        _band += _f * high;
        return _band;
    }
    float low() const { return _low; }

private:
    float _f = 0.1f, _q = 1.0f, _low = 0.0f, _band = 0.0f;
};

// A smoothing low-pass: the output moves a fixed fraction of the way to each input. At a 900 Hz
// cutoff that fraction is about 0.12. Set keeps the current output, so the cutoff can sweep
// without a jump.
class OnePoleLow {
public:
    explicit OnePoleLow(float cutoff) { Set(cutoff); }
    void Set(float cutoff) { _a = 1.0f - std::exp(-kTau * cutoff / kRate); }
    float operator()(float x) { return _y += _a * (x - _y); }

private:
    float _a = 0.1f, _y = 0.0f;
};

struct Buffer {
    explicit Buffer(float seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
    std::vector<float> s;
    std::size_t size() const { return s.size(); }
    static float T(std::size_t i) { return static_cast<float>(i) / kRate; }
    // Times past the end are clamped to the buffer size, so loops bounded by At cut a long layer
    // short instead of writing outside. Times must not be negative.
    std::size_t At(float seconds) const {
        return std::min(s.size(), static_cast<std::size_t>(seconds * kRate));
    }
};

// Percussive envelope: linear attack, exponential decay with time constant `decay`.
float Perc(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // With an attack of 0.002, time 0.001 gives 0.5. An attack of 0 never reaches this division.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1, release to 0 over `release`, for notes of a given length.
float Note(float t, float length, float attack, float release) {
    // The sound lasts length plus release, so callers run their loops that far. With length 0.1
    // and release 0.12, time 0.16 gives 0.5.
    if (t < 0.0f || t > length + release) return 0.0f;
    float a = t < attack ? t / attack : 1.0f;
    if (t > length) a *= 1.0f - (t - length) / release;
    return a;
}

// A bell-like tone of a few partials, each with its own decay (higher ones die faster).
void AddTone(Buffer& b, float start, float freq, float gain, float decay, const float* ratios,
             const float* amps, int partials, float attack = 0.002f) {
    constexpr int kMaxPartials = 4;
    partials = std::min(partials, kMaxPartials);
    const std::size_t first = b.At(start);
    // At rounds down to a whole sample, so the first sample may lie just before the start; the
    // oscillators begin at that small negative time to keep their phase exact.
    const float t0 = Buffer::T(first) - start;
    std::optional<Oscillator> osc[kMaxPartials];
    double env[kMaxPartials], fall[kMaxPartials];
    for (int p = 0; p < partials; ++p) {
        osc[p].emplace(freq * ratios[p], t0);
        // Partial 0 keeps the full decay, while partial 3 gets decay / 2.8.
        const double d = decay / (1.0f + 0.6f * p);
        fall[p] = std::exp(-1.0 / (kRate * d));
        env[p] = -1.0;  // set on the first sample past the attack
    }
    for (std::size_t i = first; i < b.size(); ++i) {
        const float t = Buffer::T(i) - start;
        float v = 0.0f;
        for (int p = 0; p < partials; ++p) {
            float e;
            if (t < attack) {
                e = t < 0.0f ? 0.0f : t / attack;
            } else {
                // The exponential is computed once, then multiplied by a constant factor per
                // sample. A real envelope is never negative, so -1 can mark "not started".
                env[p] = env[p] < 0.0 ? std::exp(-(t - attack) / (decay / (1.0f + 0.6f * p))) : env[p] * fall[p];
                e = static_cast<float>(env[p]);
            }
            v += amps[p] * osc[p]->value() * e;
            // Steps during the attack as well, otherwise the phase would lag behind the time.
            osc[p]->Step();
        }
        b.s[i] += gain * v;
        // After eight decay times the slowest partial is down to about 0.0003, so the rest of the
        // buffer is left as it is.
        if (t > decay * 8.0f) break;
    }
}

// Mostly whole-number ratios make the partials blend into one clear pitch, with the slightly
// stretched fourth adding some glitter.
void AddChime(Buffer& b, float start, float freq, float gain, float decay) {
    static const float ratios[] = {1.0f, 2.0f, 3.0f, 4.2f};
    static const float amps[] = {1.0f, 0.35f, 0.12f, 0.05f};
    AddTone(b, start, freq, gain, decay, ratios, amps, 4);
}

// The ratios are far from whole numbers, which gives a metallic ring, and the attack is half of
// AddTone's default for a harder strike.
void AddBell(Buffer& b, float start, float freq, float gain, float decay) {
    static const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    static const float amps[] = {1.0f, 0.5f, 0.25f, 0.12f};
    AddTone(b, start, freq, gain, decay, ratios, amps, 4, 0.001f);
}

void AddJingleNote(Buffer& b, float start, float length, float freq, float gain) {
    float phase = 0.0f;
    const std::size_t first = b.At(start);
    Oscillator vibrato(5.5f, Buffer::T(first) - start);
    const double fall = std::exp(-1.0 / (kRate * 0.08));
    double swell = -1.0;
    // The extra 0.12 matches the release passed to Note below; a shorter loop would cut the tail
    // off.
    for (std::size_t i = first; i < b.At(start + length + 0.12f); ++i) {
        const float t = Buffer::T(i) - start;
        // Phase is summed step by step because the vibrato changes the frequency by up to 0.3
        // percent; multiplying frequency by time would make the wave jump.
        phase += kTau * freq * (1.0f + 0.003f * vibrato.value()) / kRate;
        vibrato.Step();
        swell = swell < 0.0 ? std::exp(-t / 0.08) : swell * fall;
        // The swell falls from 1 towards 0, so the note starts at full level and settles at 0.75.
        const float env = Note(t, length, 0.006f, 0.12f) * (0.75f + 0.25f * static_cast<float>(swell));
        // A soft square-ish voice (odd harmonics rolled off, good for jingles) and the octave,
        // all from one sine and cosine.
        const float s1 = std::sin(phase), c1 = std::cos(phase);
        const float q = s1 * s1;
        // Triple- and quintuple-angle identities give sin(3x) and sin(5x) from s1 without further
        // sine calls.
        const float s3 = s1 * (3.0f - 4.0f * q);
        const float s5 = s1 * (5.0f + q * (-20.0f + 16.0f * q));
        const float square = s1 + s3 / 5.0f + s5 / 14.0f;
        // 2 * s1 * c1 is sin(2x), the octave above.
        b.s[i] += gain * env * (0.7f * square + 0.3f * (2.0f * s1 * c1));
    }
}

void AddNoiseBurst(Buffer& b, float start, float length, float centre, float q, float gain, float decay,
                   std::uint32_t seed) {
    // A generator and a filter of its own make the burst depend on its arguments alone, not on
    // what was added earlier.
    Noise n(seed);
    BandPass bp(centre, q);
    for (std::size_t i = b.At(start); i < b.At(start + length); ++i) {
        const float t = Buffer::T(i) - start;
        // The length should cover several decays or the cut is audible: 0.03 with decay 0.006 ends
        // below 1 percent.
        b.s[i] += gain * bp(n.Next()) * Perc(t, 0.001f, decay);
    }
}

// Peak-normalises to `peak` and softens the first and last milliseconds against clicks.
AudioClip Finish(Buffer&& b, float peak) {
    float maxAbs = 0.0f;
    for (float v : b.s) maxAbs = std::max(maxAbs, std::fabs(v));
    // An all-silent buffer gets gain 0, which avoids dividing by zero.
    const float g = maxAbs > 0.0f ? peak / maxAbs : 0.0f;
    const std::size_t fadeIn = std::min<std::size_t>(b.size(), static_cast<std::size_t>(0.0015f * kRate));
    const std::size_t fadeOut = std::min<std::size_t>(b.size(), static_cast<std::size_t>(0.012f * kRate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        float v = b.s[i] * g;
        if (i < fadeIn) v *= static_cast<float>(i) / fadeIn;
        // The last sample becomes exactly 0, and the fade covers 529 samples unless the clip is
        // shorter. Fading follows scaling, so a peak inside a fade ends up below the requested
        // level.
        if (i + fadeOut >= b.size()) v *= static_cast<float>(b.size() - 1 - i) / fadeOut;
        b.s[i] = v;
    }
    AudioClip clip;
    // The clip keeps its default sample rate, the same one kRate is taken from.
    clip.samples = std::move(b.s);
    return clip;
}

AudioClip MakeClick() {
    Buffer b(0.05f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        // Plain assignment is enough on a fresh buffer; the noise burst is added on top
        // afterwards.
        b.s[i] = std::sin(kTau * 2100.0f * t) * Perc(t, 0.0005f, 0.006f);
    }
    AddNoiseBurst(b, 0.0f, 0.02f, 4500.0f, 2.0f, 0.6f, 0.003f, 11);
    return Finish(std::move(b), 0.5f);
}

AudioClip MakeButtonClick() {
    // A rounded "pop": a quick downward pitch glide.
    Buffer b(0.09f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        // Starts at 1280 Hz and settles towards 480; after 0.012 s it is near 774.
        const float f = 480.0f + 800.0f * std::exp(-t / 0.012f);
        phase += kTau * f / kRate;
        b.s[i] = std::sin(phase) * Perc(t, 0.001f, 0.022f);
    }
    AddNoiseBurst(b, 0.0f, 0.01f, 3000.0f, 1.5f, 0.25f, 0.002f, 12);
    return Finish(std::move(b), 0.55f);
}

AudioClip MakeCoin() {
    // Two bright notes, the second ringing on: B5 then E6.
    Buffer b(0.5f);
    // The short decay brings this note down to about 23 percent by the time the second one enters,
    // so the two stay distinct.
    AddChime(b, 0.0f, 987.77f, 0.6f, 0.05f);
    AddChime(b, 0.075f, 1318.51f, 0.8f, 0.13f);
    return Finish(std::move(b), 0.75f);
}

AudioClip MakeKaChing() {
    // A register's mechanical "ka" followed by a shimmering double bell.
    Buffer b(1.0f);
    AddNoiseBurst(b, 0.0f, 0.05f, 2500.0f, 3.0f, 0.7f, 0.012f, 21);
    AddNoiseBurst(b, 0.028f, 0.04f, 1200.0f, 4.0f, 0.5f, 0.010f, 22);
    AddBell(b, 0.07f, 2093.0f, 0.6f, 0.22f);
    AddBell(b, 0.075f, 2637.0f, 0.45f, 0.2f);
    AddChime(b, 0.08f, 3136.0f, 0.25f, 0.15f);
    // A light tremolo makes the ring shimmer like coins.
    Oscillator tremolo(14.0f, Buffer::T(b.At(0.07f)));
    // Scales whatever is already in the buffer by 0.85 to 1.15, so it has to follow the bells and
    // the chime.
    for (std::size_t i = b.At(0.07f); i < b.size(); ++i, tremolo.Step()) b.s[i] *= 1.0f + 0.15f * tremolo.value();
    return Finish(std::move(b), 0.8f);
}

AudioClip MakeCapture() {
    // A cage dropping shut: a low thud, a metallic clang and a falling "whoop".
    Buffer b(0.7f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        // The thud drops from 115 Hz towards 45 within a few hundredths of a second.
        const float f = 45.0f + 70.0f * std::exp(-t / 0.05f);
        phase += kTau * f / kRate;
        b.s[i] += 0.9f * std::sin(phase) * Perc(t, 0.002f, 0.09f);
    }
    static const float ratios[] = {1.0f, 2.56f, 4.09f, 6.32f};
    static const float amps[] = {0.8f, 0.6f, 0.4f, 0.25f};
    AddTone(b, 0.005f, 340.0f, 0.45f, 0.22f, ratios, amps, 4, 0.001f);
    AddNoiseBurst(b, 0.0f, 0.06f, 1800.0f, 1.2f, 0.4f, 0.015f, 31);
    float wp = 0.0f;
    // The span of 0.4 s is the 0.3 hold plus the 0.1 release given to Note.
    for (std::size_t i = b.At(0.05f); i < b.At(0.45f); ++i) {
        const float t = Buffer::T(i) - 0.05f;
        const float f = 620.0f - 900.0f * t;
        wp += kTau * f / kRate;
        // The arcsine of a sine is a triangle wave, and 2/pi brings it back to -1..1. It sounds
        // softer than a saw but fuller than a sine.
        b.s[i] +=
            0.22f * (2.0f / std::numbers::pi_v<float>)*std::asin(std::sin(wp)) * Note(t, 0.3f, 0.02f, 0.1f);
    }
    return Finish(std::move(b), 0.8f);
}

AudioClip MakeCheering() {
    // A small crowd: band-passed noise voices that swell and wobble, a few rising "woo"s
    // and scattered claps.
    const float len = 2.0f;
    Buffer b(len);
    // Supplies the random choices for voices, "woo"s and claps in turn, so an added draw changes
    // those that come after it.
    Noise rnd(41);
    // The voices run side by side, sample by sample (their filters are long chains of
    // dependent steps), adding into each sample in voice order.
    struct Voice {
        Noise n;
        float centre;
        BandPass bp;
        float gain;
        Oscillator wobble, drift;
    };
    constexpr int kVoices = 10;
    std::vector<Voice> voices;
    voices.reserve(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        const float centre = rnd.Uniform(450.0f, 1400.0f);
        const float rate = rnd.Uniform(3.0f, 7.0f);
        const float off = rnd.Uniform(0.0f, 6.0f);
        const float gain = rnd.Uniform(0.5f, 1.0f);
        // Each voice has its own noise seed; with a shared one they would rise and fall together
        // and sound like a single source.
        voices.push_back({Noise(static_cast<std::uint32_t>(100 + v)), centre, BandPass(centre, 6.0f), gain,
                          Oscillator(rate, 0.0f, off), Oscillator(0.7f, 0.0f, off)});
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        float sum = b.s[i];
        for (Voice& v : voices) {
            const float wob = 0.6f + 0.4f * v.wobble.value();
            // Moves the centre by up to 8 percent either way, so the voices do not sit on fixed
            // pitches.
            v.bp.Set(v.centre * (1.0f + 0.08f * v.drift.value()), 6.0f);
            v.wobble.Step();
            v.drift.Step();
            sum += v.gain * wob * v.bp(v.n.Next());
        }
        b.s[i] = sum;
    }
    for (int w = 0; w < 4; ++w) {
        const float start = rnd.Uniform(0.05f, 0.9f);
        const float base = rnd.Uniform(330.0f, 520.0f);
        const float dur = rnd.Uniform(0.45f, 0.8f);
        float phase = 0.0f;
        OnePoleLow lp(1800.0f);
        for (std::size_t i = b.At(start); i < b.At(start + dur + 0.15f); ++i) {
            const float t = Buffer::T(i) - start;
            // The pitch climbs 45 percent in the first quarter second and then holds, 400 Hz
            // becoming 580, with a slight vibrato on top.
            const float f = base * (1.0f + 0.45f * std::min(t / 0.25f, 1.0f)) *
                            (1.0f + 0.02f * std::sin(kTau * 6.0f * t));
            phase += kTau * f / kRate;
            // The fractional part of the cycle count, stretched to -1..1, is a sawtooth; the
            // low-pass then takes off its harsh edge.
            const float saw = std::fmod(phase / kTau, 1.0f) * 2.0f - 1.0f;
            b.s[i] += 0.35f * lp(saw) * Note(t, dur, 0.06f, 0.15f);
        }
    }
    for (int c = 0; c < 26; ++c) {
        const float at = rnd.Uniform(0.08f, 1.6f);
        AddNoiseBurst(b, at, 0.03f, rnd.Uniform(1400.0f, 2400.0f), 1.5f, rnd.Uniform(0.6f, 1.2f), 0.006f,
                      300 + c);
    }
    // Shapes the whole crowd at once: up over 0.25 s, level until 1.4 s and down to silence at 2
    // s.
    for (std::size_t i = 0; i < b.size(); ++i) b.s[i] *= Note(Buffer::T(i), len - 0.6f, 0.25f, 0.6f);
    return Finish(std::move(b), 0.7f);
}

AudioClip MakeWin() {
    // C major run up and a held chord with a sparkle on top.
    Buffer b(1.5f);
    const float notes[] = {523.25f, 659.25f, 783.99f};
    // Notes start every 0.11 s but last 0.22 with their release, so each overlaps the next and the
    // run leads into the chord at 0.33.
    for (int i = 0; i < 3; ++i) AddJingleNote(b, 0.11f * i, 0.1f, notes[i], 0.5f);
    AddJingleNote(b, 0.33f, 0.6f, 1046.5f, 0.55f);
    AddJingleNote(b, 0.33f, 0.6f, 659.25f, 0.25f);
    AddJingleNote(b, 0.33f, 0.6f, 783.99f, 0.25f);
    const float sparkle[] = {2093.0f, 2637.0f, 3136.0f, 4186.0f};
    for (int i = 0; i < 4; ++i) AddChime(b, 0.45f + 0.06f * i, sparkle[i], 0.12f, 0.12f);
    return Finish(std::move(b), 0.8f);
}

AudioClip MakeLose() {
    // The sad trombone: three falling steps and a long wobbling last note, with a "wah"
    // filter opening on each.
    Buffer b(1.7f);
    const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
    const float starts[] = {0.0f, 0.3f, 0.6f, 0.9f};
    const float lengths[] = {0.24f, 0.24f, 0.24f, 0.55f};
    for (int n = 0; n < 4; ++n) {
        float phase = 0.0f;
        // Fresh filters for each note start from silence, so nothing carries over from the one
        // before.
        OnePoleLow lp(400.0f), lp2(400.0f);
        for (std::size_t i = b.At(starts[n]); i < b.At(starts[n] + lengths[n] + 0.2f); ++i) {
            const float t = Buffer::T(i) - starts[n];
            // The last note alone wobbles, by up to 2.5 percent, and the wobble fades in over 0.2
            // s so that the pitch is first heard steady.
            const float vib = n == 3 ? 0.025f * std::sin(kTau * 5.0f * t) * std::min(t / 0.2f, 1.0f) : 0.0f;
            phase += kTau * notes[n] * (1.0f + vib) / kRate;
            const float saw = std::fmod(phase / kTau, 1.0f) * 2.0f - 1.0f;
            // Two gentle poles keep the brass soft; the cutoff opens and closes: the "wah".
            const float cutoff = 280.0f + 1100.0f * std::min(t / 0.12f, 1.0f) * std::exp(-t / 0.45f);
            // The cutoff starts at 280 Hz, peaks near 1122 at 0.12 s and sinks again. Both poles
            // get the same value to act as one steeper filter.
            lp.Set(cutoff);
            lp2.Set(cutoff);
            b.s[i] += 0.6f * (lp2(lp(saw)) + 0.25f * std::sin(phase)) * Note(t, lengths[n], 0.02f, 0.2f);
        }
    }
    return Finish(std::move(b), 0.6f);
}

// A sine with a quiet octave and, when `fifth` is above 0, a tone at 1.5 times the frequency. The
// buffer is 0.08 s longer than the note so that the 0.07 release fits.
AudioClip MakeBeep(float freq, float length, float peak, float fifth) {
    Buffer b(length + 0.08f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        const float env = Note(t, length, 0.004f, 0.07f) * (0.8f + 0.2f * std::exp(-t / 0.05f));
        b.s[i] = env * (std::sin(kTau * freq * t) + 0.18f * std::sin(kTau * 2.0f * freq * t) +
                        fifth * std::sin(kTau * 1.5f * freq * t));
    }
    return Finish(std::move(b), peak);
}

AudioClip MakeDryStep() {
    // A soft scuff: low-passed noise with a little thump under it.
    Buffer b(0.1f);
    Noise n(91);
    OnePoleLow lp(900.0f), lp2(900.0f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        // Two low-passes in a row remove much of the noise's level, which the factor 2.5 partly
        // restores against the thump.
        b.s[i] = lp2(lp(n.Next())) * Perc(t, 0.003f, 0.022f) * 2.5f +
                 0.5f * std::sin(kTau * 110.0f * t) * Perc(t, 0.002f, 0.02f);
    }
    return Finish(std::move(b), 0.4f);
}

AudioClip MakeWetStep() {
    // A splash: bright noise, a bubble that rises in pitch, and a soft thud.
    Buffer b(0.24f);
    AddNoiseBurst(b, 0.0f, 0.2f, 3200.0f, 0.9f, 0.8f, 0.045f, 101);
    AddNoiseBurst(b, 0.012f, 0.15f, 6000.0f, 1.2f, 0.4f, 0.03f, 102);
    float phase = 0.0f;
    for (std::size_t i = b.At(0.035f); i < b.At(0.11f); ++i) {
        const float t = Buffer::T(i) - 0.035f;
        // The bubble rises from 600 Hz to about 1650 over its 0.075 s; summing the phase keeps the
        // glide smooth.
        phase += kTau * (600.0f + 14000.0f * t) / kRate;
        b.s[i] += 0.35f * std::sin(phase) * Perc(t, 0.003f, 0.02f);
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        b.s[i] += 0.3f * std::sin(kTau * 95.0f * t) * Perc(t, 0.002f, 0.025f);
    }
    return Finish(std::move(b), 0.42f);
}

AudioClip MakeFirework() {
    // A whistling rise, a boom, then crackles that thin out.
    Buffer b(1.9f);
    Noise n(121);
    float phase = 0.0f;
    BandPass hiss(3000.0f, 2.0f);
    for (std::size_t i = 0; i < b.At(0.5f); ++i) {
        const float t = Buffer::T(i);
        // With t squared times 4 reaching 1 at 0.5 s, the whistle climbs from 900 to 3500 Hz,
        // fastest at the end.
        phase += kTau * (900.0f + 2600.0f * t * t * 4.0f) / kRate;
        // Fades in over 0.1 s and out from 0.42 s, reaching zero where the boom begins.
        const float env =
            std::min(t / 0.1f, 1.0f) * (t > 0.42f ? std::max(0.0f, 1.0f - (t - 0.42f) / 0.08f) : 1.0f);
        b.s[i] += env * (0.25f * std::sin(phase) + 0.12f * hiss(n.Next()));
    }
    OnePoleLow boomLp(260.0f), boomLp2(260.0f);
    for (std::size_t i = b.At(0.5f); i < b.size(); ++i) {
        const float t = Buffer::T(i) - 0.5f;
        b.s[i] += 2.2f * boomLp2(boomLp(n.Next())) * Perc(t, 0.003f, 0.28f) +
                  0.6f * std::sin(kTau * (55.0f + 30.0f * std::exp(-t / 0.05f)) * t) * Perc(t, 0.002f, 0.2f);
    }
    Noise r(122);
    for (int c = 0; c < 70; ++c) {
        const float u = r.Uniform(0.0f, 1.0f);
        // Squaring u crowds the crackles forward: u = 0.5 lands at about 0.89 s, so half of them
        // fall in the first quarter of the span. The latest start, 1.75 s, still fits in the
        // buffer.
        const float at = 0.6f + 1.15f * u * u;  // denser early, thinner late
        // Later crackles are also quieter, the factor falling from 1.2 to 0.2.
        AddNoiseBurst(b, at, 0.012f, r.Uniform(2500.0f, 7000.0f), 1.0f, r.Uniform(0.2f, 0.55f) * (1.2f - u),
                      0.0025f, 400 + c);
    }
    return Finish(std::move(b), 0.8f);
}

AudioClip MakeWheelTick() {
    Buffer b(0.035f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        // The higher tone dies faster than the lower one, leaving a brief woody body after the
        // tap.
        b.s[i] = std::sin(kTau * 1650.0f * t) * Perc(t, 0.0005f, 0.005f) +
                 0.4f * std::sin(kTau * 820.0f * t) * Perc(t, 0.0005f, 0.008f);
    }
    AddNoiseBurst(b, 0.0f, 0.01f, 5000.0f, 2.0f, 0.3f, 0.002f, 7);
    return Finish(std::move(b), 0.45f);
}

}  // namespace

const char* SoundSynth::Name(SynthSound sound) {
    switch (sound) {
        case SynthSound::Click:
            return "Click";
        case SynthSound::Tap:
            return "Tap";
        case SynthSound::Coin:
            return "Coin";
        case SynthSound::Register:
            return "Register";
        case SynthSound::Capture:
            return "Capture";
        case SynthSound::Cheering:
            return "Cheering";
        case SynthSound::Fanfare:
            return "Fanfare";
        case SynthSound::Fail:
            return "Fail";
        case SynthSound::Beep:
            return "Beep";
        case SynthSound::LongBeep:
            return "LongBeep";
        case SynthSound::DryStep:
            return "DryStep";
        case SynthSound::WetStep:
            return "WetStep";
        case SynthSound::Firework:
            return "Firework";
        case SynthSound::WheelTick:
            return "WheelTick";
    }
    // Reached for a value that matches no case.
    return "?";
}

// A value that matches no case yields an empty clip named "?", which AudioPlayer and
// SdlAudioDevice skip when asked to play it.
AudioClip SoundSynth::Make(SynthSound sound) {
    AudioClip clip;
    switch (sound) {
        case SynthSound::Click:
            clip = MakeClick();
            break;
        case SynthSound::Tap:
            clip = MakeButtonClick();
            break;
        case SynthSound::Coin:
            clip = MakeCoin();
            break;
        case SynthSound::Register:
            clip = MakeKaChing();
            break;
        case SynthSound::Capture:
            clip = MakeCapture();
            break;
        case SynthSound::Cheering:
            clip = MakeCheering();
            break;
        case SynthSound::Fanfare:
            clip = MakeWin();
            break;
        case SynthSound::Fail:
            clip = MakeLose();
            break;
        case SynthSound::Beep:
            // The short beep is a plain tone; the long one below is higher and adds the fifth, so
            // the two are easy to tell apart.
            clip = MakeBeep(880.0f, 0.14f, 0.45f, 0.0f);
            break;
        case SynthSound::LongBeep:
            clip = MakeBeep(1318.51f, 0.42f, 0.55f, 0.3f);
            break;
        case SynthSound::DryStep:
            clip = MakeDryStep();
            break;
        case SynthSound::WetStep:
            clip = MakeWetStep();
            break;
        case SynthSound::Firework:
            clip = MakeFirework();
            break;
        case SynthSound::WheelTick:
            clip = MakeWheelTick();
            break;
    }
    // Set after the switch, because assigning a recipe's result replaces the whole clip, name
    // included.
    clip.name = Name(sound);
    return clip;
}

}  // namespace engine
