#pragma once
// Tween shortcuts for a Transform. Each tween has the transform as its target (so
// Tween::Kill(transform) stops it) and dies quietly with the transform's object.

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode {
    Fast,           // each angle turns the short way round
    FastBeyond360,  // angles run as given, so -720 means two full turns
};

Tween TweenMove(Transform& t, glm::vec3 worldEnd, float duration);
Tween TweenMoveX(Transform& t, float worldX, float duration);
Tween TweenMoveY(Transform& t, float worldY, float duration);
Tween TweenMoveZ(Transform& t, float worldZ, float duration);
Tween TweenLocalMove(Transform& t, glm::vec3 localEnd, float duration);
Tween TweenScale(Transform& t, glm::vec3 end, float duration);
Tween TweenScale(Transform& t, float end, float duration);
// Euler angles in degrees.
Tween TweenRotate(Transform& t, glm::vec3 worldEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform& t, glm::vec3 localEuler, float duration,
                       RotateMode mode = RotateMode::Fast);

// Shakes the local scale (or position) around its value at the start and lands back on it.
// `strength` is the largest swing, `vibrato` the swings per second, `randomness` (0..180
// degrees) how far each swing strays from the opposite of the last one.
Tween ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
