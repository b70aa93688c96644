/*
 * Turns linear progress into eased progress. Evaluate resolves Unset to the shared default, pins
 * the ends and passes what is left, strictly between 0 and 1, to Raw, which holds the curve
 * formulas. The square roots there rely on that range. Name is a separate lookup, so a new
 * enumerator needs a case in both switches.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

// Read on each Evaluate of Unset, so a change takes effect from the next call.
Ease Easing::defaultEase = Ease::OutQuad;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that reach 1 where they meet. n is d squared, so the first gets there at t =
// 1/2.75; the others dip to 0.75, 0.9375 and 0.984375 in between. At t = 0.5 the second gives
// 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Raw(Ease ease, float t) {
    constexpr float s = Easing::kBackOvershoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The first half is the In curve at half scale and the second its mirror image,
            // meeting at 0.5: t 0.25 gives 0.125 and t 0.75 gives 0.875. The cubic, quartic and
            // quintic versions work the same way.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            // The power never reaches 0: at t = 0 it is 2^-10, about 0.001, hence the separate end
            // value.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63, which pulls the value back before
            // it moves on: t 0.5 gives about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
        case Ease::InOutBack: {
            // The larger overshoot makes up for each half being drawn at half height; the halves
            // still meet at 0.5.
            constexpr float s2 = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((s2 + 1.0f) * u - s2);
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InElastic: {
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float p = 0.3f;
            // p is the length of one swing. The quarter-period shift makes the sine -1 at t = 1,
            // so the growing swing arrives at 1 just as its amplitude peaks.
            return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - p / 4.0f) * 2.0f * kPi / p);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float p = 0.3f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float p = 0.45f;
            float u = 2.0f * t - 1.0f;
            // At u = 0 the quarter-period shift makes the sine -1 in both halves, so they join at
            // 0.5.
            if (u < 0.0f)
                return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - p / 4.0f) * 2.0f * kPi / p);
            return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - p / 4.0f) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InBounce:
            // Plays the bounce backwards and upside down, so the small hops come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

}  // namespace

// A NaN t fails the greater-than test and yields 0, so it does not reach the curves.
float Easing::Evaluate(Ease ease, float t) {
    // A default that is itself Unset falls back to OutQuad.
    if (ease == Ease::Unset) ease = defaultEase == Ease::Unset ? Ease::OutQuad : defaultEase;
    // The ends are pinned so that a finished tween lands exactly on its end value,
    // whatever rounding the curve's formula has.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Raw(ease, t);
}

// Returns string literals, which the caller must not free. Without a default label, compilers can
// warn when an enumerator has no case; a value outside the enum gives "?".
const char* Easing::Name(Ease ease) {
    switch (ease) {
        case Ease::Unset:
            return "Unset";
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace engine
