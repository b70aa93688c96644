#pragma once
// The joints of a character rig and one pose of them: per joint an offset from the rest
// position, a rotation (euler degrees) and a scale factor, all relative to the rest pose.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

enum class RigJoint : int { Hips, Body, Head, ArmL, ArmR, LegL, LegR, EyeL, EyeR, Count };

constexpr int kRigJointCount = static_cast<int>(RigJoint::Count);
constexpr std::uint32_t kAllJoints = (1u << kRigJointCount) - 1u;
constexpr std::uint32_t JointBit(RigJoint j) { return 1u << static_cast<int>(j); }

const char* RigJointName(RigJoint joint);

struct JointPose {
    glm::vec3 offset{0.0f};
    glm::vec3 euler{0.0f};  // degrees
    glm::vec3 scale{1.0f};
};

struct Pose {
    std::array<JointPose, kRigJointCount> joints{};

    JointPose& operator[](RigJoint j) { return joints[static_cast<int>(j)]; }
    const JointPose& operator[](RigJoint j) const { return joints[static_cast<int>(j)]; }

    void Reset() { joints.fill(JointPose{}); }
    // Moves the joints in `mask` towards `other` by `weight` (0..1).
    void BlendFrom(const Pose& other, float weight, std::uint32_t mask);
};

}  // namespace engine
