/*
 * Poses the rig as plain functions of clip time. A sampler writes offsets, angles in degrees and
 * scales for the joints it moves and leaves the others as they were, so the caller resets the pose
 * first. The accessors wrap the samplers in static clips that live to the end of the program,
 * which lets an Animator hold pointers to them. The motions repeat over the clip's length, so
 * loops close without a jump.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Axes: +x is the character's right, +z its front. A positive x rotation tips a joint's top
// forwards (a hanging limb swings back); a positive z rotation swings a hanging limb to the
// right.

void SampleIdle(float t, Pose& p) {
    const float b = std::sin(kTau * t / 2.4f);
    // Width and depth shrink as height grows, which keeps the volume nearly constant: at b = 1 it
    // is 0.988 * 1.025 * 0.988, about 1.0005.
    p[RigJoint::Body].scale = {1.0f - 0.012f * b, 1.0f + 0.025f * b, 1.0f - 0.012f * b};
    p[RigJoint::Hips].offset.y = 0.006f * b;
    p[RigJoint::ArmL].euler = {2.0f * b, 0.0f, -(7.0f + 2.0f * b)};
    p[RigJoint::ArmR].euler = {2.0f * b, 0.0f, 7.0f + 2.0f * b};
    p[RigJoint::Head].euler = {1.5f * std::sin(kTau * t / 2.4f + 0.8f), 0.0f,
                               2.5f * std::sin(kTau * t / 2.4f + 2.0f)};
}

void SampleWalk(float t, Pose& p) {
    const float ph = kTau * t / CharacterClips::kWalkCycle;
    // At t = 0.15 s, s is 1: the left leg is 34 degrees forward, the right one as far back, and
    // the hips are at their lowest.
    const float s = std::sin(ph);
    // Highest while the legs pass each other, lowest as a foot lands (quarter phases).
    p[RigJoint::Hips].offset.y = 0.045f * std::fabs(std::cos(ph));
    p[RigJoint::Hips].euler = {0.0f, 0.0f, 2.5f * s};
    p[RigJoint::Body].euler = {7.0f, 6.0f * s, 0.0f};
    p[RigJoint::Head].euler = {-4.0f, -4.0f * s, -1.5f * s};
    p[RigJoint::LegL].euler = {-34.0f * s, 0.0f, 0.0f};
    p[RigJoint::LegR].euler = {34.0f * s, 0.0f, 0.0f};
    p[RigJoint::ArmL].euler = {30.0f * s, 0.0f, -9.0f};
    p[RigJoint::ArmR].euler = {-30.0f * s, 0.0f, 9.0f};
}

void SampleDied(float t, Pose& p) {
    // Sitting on the cage floor, hunched over the knees, head hanging, the odd sob.
    const float sway = std::sin(kTau * t / 2.4f);
    // Clamping drops the negative half wave, which the even power would otherwise turn into a
    // second sob; the power narrows the rest to a short peak, twice per 2.4 s loop.
    const float sob = std::pow(std::max(0.0f, std::sin(kTau * t / 1.2f)), 6.0f);
    // The rig's hips rest at 0.5, so this lowers them to about 0.08, with the legs stretched out
    // forwards.
    p[RigJoint::Hips].offset = {0.0f, -0.42f + 0.012f * sob, -0.04f};
    p[RigJoint::Body].euler = {20.0f + 3.0f * sob, 0.0f, 3.0f * sway};
    p[RigJoint::Body].scale = {1.0f, 1.0f - 0.03f * sob, 1.0f};
    p[RigJoint::Head].euler = {30.0f + 4.0f * sob, 0.0f, 6.0f * sway};
    p[RigJoint::LegL].euler = {-82.0f, 0.0f, -9.0f};
    p[RigJoint::LegR].euler = {-82.0f, 0.0f, 9.0f};
    p[RigJoint::ArmL].euler = {-58.0f - 4.0f * sob, 0.0f, 12.0f};
    p[RigJoint::ArmR].euler = {-58.0f - 4.0f * sob, 0.0f, -12.0f};
}

void SampleWinHappy(float t, Pose& p) {
    // cycle must equal the WinHappy clip's length, or the loop would cut a jump short; 0.62 of it,
    // about 0.5 s, is spent in the air.
    const float cycle = 0.8f, air = 0.62f;
    const float ph = std::fmod(t, cycle) / cycle;
    if (ph < air) {
        const float u = ph / air;
        // 4u(1 - u) is a parabola from 0 through 1 at u = 0.5 and back to 0, so the jump peaks at
        // 0.4 and ends at standing height.
        p[RigJoint::Hips].offset.y = 0.4f * 4.0f * u * (1.0f - u);
        const float tuck = std::sin(kPi * u);
        p[RigJoint::LegL].euler = {18.0f * tuck, 0.0f, -6.0f * tuck};
        p[RigJoint::LegR].euler = {18.0f * tuck, 0.0f, 6.0f * tuck};
        p[RigJoint::Body].scale = {1.0f - 0.03f * tuck, 1.0f + 0.05f * tuck, 1.0f - 0.03f * tuck};
    } else {
        // Landing squash.
        const float s = std::sin(kPi * (ph - air) / (1.0f - air));
        // s rises from 0 to 1 and returns to 0, so the squash joins the flight and the next
        // take-off without a jump.
        p[RigJoint::Hips].offset.y = -0.05f * s;
        p[RigJoint::Body].scale = {1.0f + 0.08f * s, 1.0f - 0.12f * s, 1.0f + 0.08f * s};
        p[RigJoint::LegL].euler = {0.0f, 0.0f, -5.0f * s};
        p[RigJoint::LegR].euler = {0.0f, 0.0f, 5.0f * s};
    }
    const float wave = 12.0f * std::sin(kTau * 2.0f * ph);
    p[RigJoint::ArmL].euler = {0.0f, 0.0f, -(160.0f + wave)};
    p[RigJoint::ArmR].euler = {0.0f, 0.0f, 160.0f + wave};
    p[RigJoint::Head].euler = {-12.0f, 0.0f, 4.0f * std::sin(kTau * ph)};
}

void SampleFaceIdle(float t, Pose& p) {
    // A blink near the end of every cycle.
    const float blinkAt = 2.9f, blinkLen = 0.16f;
    float y = 1.0f;
    // The half sine closes and reopens the eye; at 2.98 s y is 0.1, so the eye gets thin but keeps
    // some height.
    if (t >= blinkAt && t < blinkAt + blinkLen) y = 1.0f - 0.9f * std::sin(kPi * (t - blinkAt) / blinkLen);
    p[RigJoint::EyeL].scale = {1.0f, y, 1.0f};
    p[RigJoint::EyeR].scale = {1.0f, y, 1.0f};
}

void SampleFaceSad(float, Pose& p) {
    // The initialisers give offset, angles and scale in that order. The pose is constant, so the
    // time is unused.
    p[RigJoint::EyeL] = {{0.0f, -0.012f, 0.0f}, {0.0f, 0.0f, 16.0f}, {1.0f, 0.55f, 1.0f}};
    p[RigJoint::EyeR] = {{0.0f, -0.012f, 0.0f}, {0.0f, 0.0f, -16.0f}, {1.0f, 0.55f, 1.0f}};
}

void SampleFaceHappy(float, Pose& p) {
    p[RigJoint::EyeL] = {{0.0f, 0.01f, 0.0f}, {0.0f, 0.0f, -8.0f}, {1.15f, 0.35f, 1.0f}};
    p[RigJoint::EyeR] = {{0.0f, 0.01f, 0.0f}, {0.0f, 0.0f, 8.0f}, {1.15f, 0.35f, 1.0f}};
}

constexpr std::uint32_t kBodyJoints = kAllJoints & ~(JointBit(RigJoint::EyeL) | JointBit(RigJoint::EyeR));
constexpr std::uint32_t kEyeJoints = JointBit(RigJoint::EyeL) | JointBit(RigJoint::EyeR);

}  // namespace

const AnimationClip& CharacterClips::Idle() {
    static const AnimationClip clip{"Idle", 2.4f, true, &SampleIdle, kBodyJoints, {}};
    return clip;
}

const AnimationClip& CharacterClips::Walk() {
    // Events at 0.15 s and 0.45 s match the quarter phases where SampleWalk puts the legs furthest
    // apart.
    static const AnimationClip clip{
        "Walk",      kWalkCycle,  true,
        &SampleWalk, kBodyJoints, {{0.25f * kWalkCycle, "OnStep"}, {0.75f * kWalkCycle, "OnStep"}}};
    return clip;
}

const AnimationClip& CharacterClips::Died() {
    static const AnimationClip clip{"Died", 2.4f, true, &SampleDied, kBodyJoints, {}};
    return clip;
}

const AnimationClip& CharacterClips::WinHappy() {
    static const AnimationClip clip{"WinHappy", 0.8f, true, &SampleWinHappy, kBodyJoints, {}};
    return clip;
}

const AnimationClip& CharacterClips::FaceIdle() {
    static const AnimationClip clip{"FaceIdle", 3.2f, true, &SampleFaceIdle, kEyeJoints, {}};
    return clip;
}

const AnimationClip& CharacterClips::FaceSad() {
    static const AnimationClip clip{"FaceSad", 1.0f, true, &SampleFaceSad, kEyeJoints, {}};
    return clip;
}

const AnimationClip& CharacterClips::FaceHappy() {
    static const AnimationClip clip{"FaceHappy", 1.0f, true, &SampleFaceHappy, kEyeJoints, {}};
    return clip;
}

}  // namespace engine
