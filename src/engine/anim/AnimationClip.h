#pragma once
// A procedural animation: a function that poses the rig at a time, its length, whether it
// loops, and the events it raises at given times (the walk's footsteps).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Pose.h"

namespace engine {

struct AnimationEvent {
    float time;            // seconds into the clip
    std::string function;  // "OnStep" calls OnStep(); anything else OnAnimationEvent(name)
};

struct AnimationClip {
    using SampleFn = void (*)(float time, Pose& pose);

    std::string name;
    float length = 1.0f;
    bool loop = true;
    SampleFn sample = nullptr;
    std::uint32_t joints = kAllJoints;  // the joints this clip poses
    std::vector<AnimationEvent> events;
};

// The clips of the game's characters.
class CharacterClips {
public:
    // Base layer.
    static const AnimationClip& Idle();      // breathing, slight sway
    static const AnimationClip& Walk();      // 0.6 s cycle, a step event as each foot lands
    static const AnimationClip& Died();      // caught: sitting hunched, head hanging, sobbing
    static const AnimationClip& WinHappy();  // jumping with both arms up
    // Face layer (eyes only).
    static const AnimationClip& FaceIdle();   // blinks now and then
    static const AnimationClip& FaceSad();    // drooping, half-closed eyes
    static const AnimationClip& FaceHappy();  // squeezed "smiling" eyes

    static constexpr float kWalkCycle = 0.6f;
};

}  // namespace engine
