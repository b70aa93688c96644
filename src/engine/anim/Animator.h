#pragma once
// The animation state machine of a character model: named states on layers, each playing a
// procedural clip on the rig's joints (found by name below this object). Play() switches a
// state at once; Update(0) poses the rig in the same frame. Clip events call the matching
// method on every AnimationEventReceiver component of this object (the walk's "OnStep").

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnStep() {}
    virtual void OnAnimationEvent(std::string_view /*function*/) {}
};

class Animator : public Component {
public:
    // Play() without a time: a state that is already playing goes on where it is.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Layer 0 is the base layer; higher layers override the joints their clips pose.
    int AddLayer(std::string name, float weight = 1.0f);
    void AddState(int layer, std::string name, const AnimationClip& clip, float speed = 1.0f);
    // The characters' state machine: base layer "Idle" (default), "Walk", "Died", "WinHappy";
    // layer 1 "Face" with "Idle", "Died" and "WinHappy" (walking keeps the face as it is).
    void UseCharacterController();

    // Switches `layer` to the state at once. `normalizedTime` (0..1 of the clip) restarts it
    // there even when it is already playing. Unknown names or layers are ignored.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
    bool HasState(int layer, std::string_view stateName) const;
    std::string_view currentState(int layer) const;
    // Time in the current state as a fraction of its clip (grows past 1 for loops).
    float normalizedTime(int layer) const;
    int layerCount() const { return static_cast<int>(_layers.size()); }
    void SetLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;

    float speed = 1.0f;

    // Advances every layer by `deltaTime` (times `speed`), raises the events passed and poses
    // the rig (not under the null renderer, which draws nothing: there only pose() is kept).
    // Zero poses without moving time.
    using Component::Update;
    void Update(float deltaTime);
    // The engine's frame: advances by the frame's game time after the scripts have run.
    void LateUpdate() override;

    const Pose& pose() const { return _pose; }
    // Joints found below this object.
    int boundJointCount() const;

private:
    struct State {
        std::string name;
        const AnimationClip* clip;
        float speed;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int current = -1;
        double time = 0.0;      // seconds into the current state's clip
        double lifetime = 0.0;  // seconds since the state started (for normalizedTime)
        float weight = 1.0f;
    };
    struct Joint {
        Ref<GameObject> object;
        Transform* transform = nullptr;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
    };

    void Bind();
    void Advance(Layer& layer, double dt);
    void Fire(const AnimationEvent& e);
    void Evaluate();
    void Apply();

    std::vector<Layer> _layers;
    std::array<Joint, kRigJointCount> _joints{};
    bool _bound = false;
    Pose _pose;
    Pose _scratch;
    Pose _applied;  // what the joints were last set to; unchanged joints are not touched
    bool _appliedValid = false;
};

}  // namespace engine
