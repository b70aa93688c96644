/*
 * Keeps a clock per layer and turns the current clips into joint transforms. Update finds the
 * joints once, moves the layer clocks on (raising clip events on the way), samples the layers into
 * one pose and writes that pose to the rig as a change from its rest position. Layers and states
 * have to be added before Play can select them, and Play only sets clocks, so the new pose appears
 * with the next Update. Event handlers run in the middle of an update and may switch states or
 * destroy the object, hence the checks after each one.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Depth-first search that tests a child before its descendants and never tests `t` itself; with
// duplicate names the first in that order wins.
Transform* FindDeep(Transform* t, std::string_view name) {
    for (Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* found = FindDeep(c, name)) return found;
    }
    return nullptr;
}

// Limit per layer and update, so a huge time step over a short looping clip cannot raise events
// without end; the rest are dropped while the clock still moves the full step.
constexpr int kMaxEventsPerUpdate = 16;

}  // namespace

int Animator::AddLayer(std::string name, float weight) {
    _layers.push_back(Layer{std::move(name), {}, -1, 0.0, 0.0, std::clamp(weight, 0.0f, 1.0f)});
    return static_cast<int>(_layers.size()) - 1;
}

// Only the clip's address is stored, so the clip must outlive this animator.
void Animator::AddState(int layer, std::string name, const AnimationClip& clip, float stateSpeed) {
    if (layer < 0 || layer >= layerCount()) return;
    Layer& l = _layers[layer];
    l.states.push_back(State{std::move(name), &clip, stateSpeed});
    if (l.current < 0) l.current = 0;  // the first state is the layer's default
}

void Animator::UseCharacterController() {
    // Clearing first makes the new layers 0 and 1 again; Evaluate relies on the base layer being
    // index 0.
    _layers.clear();
    const int base = AddLayer("Base Layer");
    AddState(base, "Idle", CharacterClips::Idle());
    AddState(base, "Walk", CharacterClips::Walk());
    AddState(base, "Died", CharacterClips::Died());
    AddState(base, "WinHappy", CharacterClips::WinHappy());
    const int face = AddLayer("Face");
    AddState(face, "Idle", CharacterClips::FaceIdle());
    AddState(face, "Died", CharacterClips::FaceSad());
    AddState(face, "WinHappy", CharacterClips::FaceHappy());
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) return;
    Layer& l = _layers[layer];
    for (int i = 0; i < static_cast<int>(l.states.size()); ++i) {
        if (l.states[i].name != stateName) continue;
        const bool keep = i == l.current && std::isinf(normalizedTime) && normalizedTime < 0.0f;
        if (keep) return;
        l.current = i;
        // Infinite or NaN times start at 0, as do negative ones.
        const float n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
        const double len = l.states[i].clip->length;
        l.lifetime = n * len;
        // A looping clip wraps and a one-shot stops at its end: 1.25 on a looping 0.6 s clip gives
        // a lifetime of 0.75 s and a clip time of 0.15 s.
        l.time =
            l.states[i].clip->loop && len > 0.0 ? std::fmod(n * len, len) : std::min<double>(n * len, len);
        return;
    }
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= layerCount()) return false;
    for (const State& s : _layers[layer].states)
        if (s.name == stateName) return true;
    return false;
}

std::string_view Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount() || _layers[layer].current < 0) return {};
    // The view points into the state's own string; copy it to keep it beyond a later AddState or
    // UseCharacterController.
    return _layers[layer].states[_layers[layer].current].name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount() || _layers[layer].current < 0) return 0.0f;
    const Layer& l = _layers[layer];
    const double len = l.states[l.current].clip->length;
    // A clip without length counts as finished.
    return len > 0.0 ? static_cast<float>(l.lifetime / len) : 1.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Weights matter from layer 1 up, since Evaluate samples layer 0 in full.
    if (layer >= 0 && layer < layerCount()) _layers[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[layer].weight : 0.0f;
}

// Stays 0 until the first Update has run Bind.
int Animator::boundJointCount() const {
    int n = 0;
    for (const Joint& j : _joints)
        if (j.object) ++n;
    return n;
}

void Animator::LateUpdate() { Update(Time::deltaTime()); }

void Animator::Update(float deltaTime) {
    if (!_bound) Bind();
    // Negative time or speed counts as zero: the clocks stand still, but the rig is still posed.
    const double dt = std::max(0.0f, deltaTime) * static_cast<double>(std::max(0.0f, speed));
    if (dt > 0.0) {
        for (Layer& l : _layers) {
            Advance(l, dt);
            if (!gameObject() || IsDestroying()) return;  // an event handler may end us
        }
    }
    Evaluate();
    // Under the null renderer (no window) no frame is ever drawn: the pose is kept, events and
    // all, but the bones, which only the picture shows, are left where they are.
    if (const Renderer* r = Renderer::Current(); r && r->isNull()) return;
    Apply();
}

void Animator::Advance(Layer& l, double dt) {
    if (l.current < 0) return;
    // The state is read by index each time: an event handler may switch it.
    const State& s = l.states[l.current];
    const AnimationClip& clip = *s.clip;
    const double step = dt * s.speed;
    const double from = l.time, to = from + step;
    const double len = clip.length;
    // Never wrapped or capped, unlike `time`, so normalizedTime also passes 1 for a finished
    // one-shot.
    l.lifetime += step;
    if (len <= 0.0) {
        l.time = 0.0;
        return;
    }
    const int stateAtStart = l.current;
    int fired = 0;
    if (!clip.events.empty() && step > 0.0) {
        // Walk the loops this step covers, raising events in time order.
        const double firstLoop = std::floor(from / len);
        const double lastLoop = clip.loop ? std::floor(to / len) : 0.0;
        for (double k = firstLoop; k <= lastLoop && fired < kMaxEventsPerUpdate; k += 1.0) {
            for (const AnimationEvent& e : clip.events) {
                const double at = k * len + e.time;
                // Excluding `from` keeps an event the last update ended on from firing twice. With
                // a 0.6 s loop going from 0.5 to 0.8, events at 0.55 and 0.1 (here 0.7) both fire,
                // and the clock ends at 0.2.
                if (at > from && at <= to) {
                    Fire(e);
                    // After a switch, Play has already set the new state's clock, which the line
                    // after the loops would overwrite.
                    if (!gameObject() || IsDestroying() || l.current != stateAtStart) return;
                    if (++fired >= kMaxEventsPerUpdate) break;
                }
            }
        }
    }
    l.time = clip.loop ? std::fmod(to, len) : std::min(to, len);
}

void Animator::Fire(const AnimationEvent& e) {
    GameObject* go = gameObject();
    if (!go) return;
    const bool isStep = e.function == "OnStep";
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c || c->IsDestroying()) continue;
        // The receiver interface is not a Component, so this casts across to a component's other
        // base class.
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
        if (!receiver) continue;
        World::Guard(c, isStep ? std::string_view("OnStep") : std::string_view(e.function), [&] {
            if (isStep)
                receiver->OnStep();
            else
                receiver->OnAnimationEvent(e.function);
        });
    }
}

void Animator::Evaluate() {
    _pose.Reset();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const Layer& l = _layers[i];
        if (l.current < 0) continue;
        const AnimationClip& clip = *l.states[l.current].clip;
        if (!clip.sample) continue;
        if (i == 0) {
            clip.sample(static_cast<float>(l.time), _pose);
            continue;
        }
        // Starting from neutral keeps the previous layer's values out of joints this clip leaves
        // unset.
        _scratch.Reset();
        clip.sample(static_cast<float>(l.time), _scratch);
        _pose.BlendFrom(_scratch, l.weight, clip.joints);
    }
}

// Runs once, taking the joints' current transforms as the rest pose, so the model must be complete
// and unposed at the first Update.
void Animator::Bind() {
    _bound = true;
    _appliedValid = false;
    GameObject* go = gameObject();
    if (!go) return;
    for (int i = 0; i < kRigJointCount; ++i) {
        Joint& j = _joints[i];
        Transform* t = FindDeep(go->transform(), RigJointName(static_cast<RigJoint>(i)));
        if (!t) {
            j = Joint{};
            continue;
        }
        j.object.Reset(t->gameObject());
        j.transform = t;
        j.restPosition = t->localPosition();
        j.restRotation = t->localRotation();
        j.restScale = t->localScale();
    }
}

void Animator::Apply() {
    for (int i = 0; i < kRigJointCount; ++i) {
        Joint& j = _joints[i];
        if (!j.object) continue;
        const JointPose& p = _pose.joints[i];
        JointPose& last = _applied.joints[i];
        const bool same = _appliedValid && p.offset == last.offset && p.euler == last.euler && p.scale == last.scale;
        if (same) continue;
        // Built from the rest values each time, so poses never accumulate.
        j.transform->SetLocalPosition(j.restPosition + p.offset);
        j.transform->SetLocalRotation(j.restRotation * Transform::Euler(p.euler));
        j.transform->SetLocalScale(j.restScale * p.scale);
        last = p;
    }
    _appliedValid = true;
}

}  // namespace engine
