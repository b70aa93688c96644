/*
 * Builds tweens that read and write a Transform through small lambdas holding just its pointer.
 * Each public function picks the matching getter and setter pair, hands them to Tween::To or
 * Tween::Shake, and passes the result through Bind. Bind sets the link after the target because
 * setting an Object as target also sets the link, and the last link given is the one kept.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// The tween lives no longer than the transform's object, so the raw pointer is safe to use
// whenever the tween runs.
Tween Bind(Tween tween, Transform& t) { return tween.SetTarget(&t).SetLink(t.gameObject()); }

// Getter and setter must work in the same space, or the tween would start from a value that its
// setter understands differently.
Tween EulerTween(Transform& t, glm::vec3 end, float duration, RotateMode mode, bool local) {
    Transform* p = &t;
    Tween tween = local ? Tween::To([p] { return p->localEulerAngles(); },
                                    [p](glm::vec3 v) { p->SetLocalEulerAngles(v); }, end, duration)
                        : Tween::To([p] { return p->eulerAngles(); },
                                    [p](glm::vec3 v) { p->SetEulerAngles(v); }, end, duration);
    // The cast holds because the glm::vec3 overload of Tween::To creates a ValueTween<glm::vec3>.
    // From 350 to 10 degrees, the short way is 20 forward; without the flag the angle runs 340
    // back.
    if (mode == RotateMode::Fast)
        if (auto* core = tween.record()) static_cast<ValueTween<glm::vec3>*>(core)->shortestAngles = true;
    return Bind(tween, t);
}

}  // namespace

// The start position is read when the tween starts, so movement during a delay is taken into
// account.
Tween TweenMove(Transform& t, glm::vec3 worldEnd, float duration) {
    Transform* p = &t;
    return Bind(
        Tween::To([p] { return p->position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, worldEnd, duration),
        t);
}

// Tweens a single float, leaving y and z to others: a TweenMoveY on the same transform can run
// alongside.
Tween TweenMoveX(Transform& t, float worldX, float duration) {
    Transform* p = &t;
    return Bind(Tween::To([p] { return p->position().x; },
                          [p](float v) {
                              // Read afresh at each step; a position captured once would undo
                              // whatever else moved the other two axes meanwhile.
                              glm::vec3 pos = p->position();
                              pos.x = v;
                              p->SetPosition(pos);
                          },
                          worldX, duration),
                t);
}

Tween TweenMoveY(Transform& t, float worldY, float duration) {
    Transform* p = &t;
    return Bind(Tween::To([p] { return p->position().y; },
                          [p](float v) {
                              glm::vec3 pos = p->position();
                              pos.y = v;
                              p->SetPosition(pos);
                          },
                          worldY, duration),
                t);
}

// The axis is a world axis, so under a rotated parent more than one local coordinate may change.
Tween TweenMoveZ(Transform& t, float worldZ, float duration) {
    Transform* p = &t;
    return Bind(Tween::To([p] { return p->position().z; },
                          [p](float v) {
                              glm::vec3 pos = p->position();
                              pos.z = v;
                              p->SetPosition(pos);
                          },
                          worldZ, duration),
                t);
}

// The end is relative to the parent, so the object keeps following a parent that moves during the
// tween.
Tween TweenLocalMove(Transform& t, glm::vec3 localEnd, float duration) {
    Transform* p = &t;
    return Bind(Tween::To([p] { return p->localPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); },
                          localEnd, duration),
                t);
}

Tween TweenScale(Transform& t, glm::vec3 end, float duration) {
    Transform* p = &t;
    return Bind(
        Tween::To([p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, end, duration),
        t);
}

// Ends with the same scale on all axes: (1, 2, 1) tweened to 3 finishes at (3, 3, 3).
Tween TweenScale(Transform& t, float end, float duration) { return TweenScale(t, glm::vec3(end), duration); }

Tween TweenRotate(Transform& t, glm::vec3 worldEuler, float duration, RotateMode mode) {
    return EulerTween(t, worldEuler, duration, mode, false);
}

Tween TweenLocalRotate(Transform& t, glm::vec3 localEuler, float duration, RotateMode mode) {
    return EulerTween(t, localEuler, duration, mode, true);
}

// The explicit glm::vec3 selects the overload below; passing the float on would call this function
// again.
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// Strength applies per axis, so a zero component keeps that axis at its starting scale.
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    Transform* p = &t;
    return Bind(Tween::Shake([p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); },
                             duration, strength, vibrato, randomness, fadeOut),
                t);
}

// Each step writes the starting position plus an offset, not a change to the current one, so
// another tween writing the local position at the same time competes with it instead of adding to
// it.
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    Transform* p = &t;
    return Bind(Tween::Shake([p] { return p->localPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); },
                             duration, glm::vec3(strength), vibrato, randomness, fadeOut),
                t);
}

}  // namespace engine
