#pragma once
// A tween of one value read and written through a getter and a setter (float, 2-, 3- or
// 4-component vectors; colours are 4-component vectors).

#include <cmath>
#include <glm/glm.hpp>
#include <type_traits>

#include "engine/tween/TweenCore.h"

namespace engine {

template <class T>
constexpr TweenCore::Kind KindOf() {
    if constexpr (std::is_same_v<T, float>)
        return TweenCore::Kind::Float;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return TweenCore::Kind::Vec2;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return TweenCore::Kind::Vec3;
    else
        return TweenCore::Kind::Vec4;
}

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = SmallFunction<T()>;
    using Setter = SmallFunction<void(T)>;

    ValueTween() : TweenCore(KindOf<T>()) {}

    Getter getter;
    Setter setter;
    T startValue{};
    T endValue{};
    bool fromGiven = false;       // start value fixed at creation, getter not read
    bool shortestAngles = false;  // euler angles: turn the short way round on each axis

    // Exact at both ends: e = 0 gives a, e = 1 gives b.
    static T Mix(const T& a, const T& b, float e) { return a * (1.0f - e) + b * e; }

    void Recycle() override {
        TweenCore::Recycle();
        getter = nullptr;
        setter = nullptr;
        startValue = T{};
        endValue = T{};
        fromGiven = false;
        shortestAngles = false;
    }

protected:
    void Startup() override {
        if (!fromGiven && getter) startValue = getter();
        if constexpr (std::is_same_v<T, glm::vec3>) {
            if (shortestAngles) {
                for (int i = 0; i < 3; ++i) {
                    float d = std::fmod(endValue[i] - startValue[i], 360.0f);
                    if (d > 180.0f) d -= 360.0f;
                    if (d < -180.0f) d += 360.0f;
                    endValue[i] = startValue[i] + d;
                }
            }
        }
    }

    void ApplyAt(double loopTime, int, bool) override {
        const float e =
            duration > 0.0 ? Easing::Evaluate(ease, static_cast<float>(loopTime / duration)) : 1.0f;
        if (setter) setter(Mix(startValue, endValue, e));
    }
};

}  // namespace engine
