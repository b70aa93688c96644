/*
 * Gives joints their printable names and mixes one pose into another joint by joint, which is how
 * animation layers can share a rig.
 */
#include "engine/anim/Pose.h"

namespace engine {

const char* RigJointName(RigJoint joint) {
    switch (joint) {
        case RigJoint::Hips:
            return "Hips";
        case RigJoint::Body:
            return "Body";
        case RigJoint::Head:
            return "Head";
        case RigJoint::ArmL:
            return "ArmL";
        case RigJoint::ArmR:
            return "ArmR";
        case RigJoint::LegL:
            return "LegL";
        case RigJoint::LegR:
            return "LegR";
        case RigJoint::EyeL:
            return "EyeL";
        case RigJoint::EyeR:
            return "EyeR";
        case RigJoint::Count:
            break;
    }
    return "?";
}

// Weight 0 or less changes nothing, and 1 or more copies the joint exactly. Between them each
// component moves linearly: an offset of 2 blended towards 6 at 0.25 becomes 3. Euler angles blend
// as plain numbers too.
void Pose::BlendFrom(const Pose& other, float weight, std::uint32_t mask) {
    if (weight <= 0.0f) return;
    for (int i = 0; i < kRigJointCount; ++i) {
        if (!(mask & (1u << i))) continue;
        JointPose& a = joints[i];
        const JointPose& b = other.joints[i];
        if (weight >= 1.0f) {
            a = b;
            continue;
        }
        a.offset += (b.offset - a.offset) * weight;
        a.euler += (b.euler - a.euler) * weight;
        a.scale += (b.scale - a.scale) * weight;
    }
}

}  // namespace engine
