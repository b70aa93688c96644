#pragma once
// Easing curves: map a tween's linear progress (0..1) to the progress of its value.
// Every curve returns exactly 0 at 0 and exactly 1 at 1; the back and elastic families
// overshoot in between.

namespace engine {

enum class Ease {
    Unset,  // the tween engine's default ease (OutQuad unless changed)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // Overshoot of the back curves (about 10 % past the end for OutBack).
    static constexpr float kBackOvershoot = 1.70158f;

    // Progress of the value for linear progress t; t is clamped to 0..1.
    // Unset evaluates the default ease.
    static float Evaluate(Ease ease, float t);

    // The ease used by tweens that do not set one.
    static Ease defaultEase;

    static const char* Name(Ease ease);
};

}  // namespace engine
