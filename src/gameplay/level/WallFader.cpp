#include "gameplay/level/WallFader.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "gameplay/level/CameraFollower.h"

namespace Game {

namespace {
// Lines run from the camera to the character's knees, middle and the top of its head (where its
// name hangs), so a wall that hides any of them fades.
constexpr float kKneeHeight = 0.4f;
constexpr float kBodyHeight = 0.9f;
constexpr float kHeadHeight = 2.2f;
// A line that met a wall goes on from just inside it (line casts ignore the collider they start in).
constexpr float kStepInside = 0.02f;
}  // namespace

void WallFader::LateUpdate() {
    // The null renderer (a run without a window) draws no frame: no wall is in anyone's way.
    if (const engine::Renderer* r = engine::Renderer::Current(); r && r->isNull()) return;
    for (int i = 0; i < _count; ++i) _faded[static_cast<std::size_t>(i)].occluding = false;

    auto* follower = gameObject()->GetComponent<CameraFollower>();
    engine::GameObject* target = follower ? follower->player.get() : nullptr;
    if (target && target->activeInHierarchy()) {
        const glm::vec3 eye = transform()->position();
        const glm::vec3 feet = target->transform()->position();
        MarkOccluders(eye, feet + glm::vec3(0, kKneeHeight, 0));
        MarkOccluders(eye, feet + glm::vec3(0, kBodyHeight, 0));
        MarkOccluders(eye, feet + glm::vec3(0, kHeadHeight, 0));
    }

    // Every tracked wall moves towards its alpha; one fully back is dropped from the list.
    const float step = fadeSpeed * engine::Time::unscaledDeltaTime();
    int kept = 0;
    for (int i = 0; i < _count; ++i) {
        Faded& f = _faded[static_cast<std::size_t>(i)];
        engine::MeshRenderer* r = f.renderer.get();
        if (!r) continue;
        const float goal = f.occluding ? fadedAlpha : 1.0f;
        const float a = r->tint.a < goal ? std::min(goal, r->tint.a + step) : std::max(goal, r->tint.a - step);
        r->tint.a = a;
        if (!f.occluding && a >= 1.0f) continue;
        _faded[static_cast<std::size_t>(kept++)] = f;
    }
    for (int i = kept; i < _count; ++i) _faded[static_cast<std::size_t>(i)] = Faded{};
    _count = kept;
}

void WallFader::MarkOccluders(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 start = from;
    const glm::vec3 dir = glm::normalize(to - from);
    for (int hits = 0; hits < kMaxHitsPerLine; ++hits) {
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(start, to, hit)) return;
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!go || !go->GetComponent<FadingWall>()) return;  // the character itself, or furniture
        // A wall draws itself; a door draws its panel and edge on children of its collider.
        if (auto* r = go->GetComponent<engine::MeshRenderer>()) Occluding(r);
        for (std::size_t i = 0; i < go->transform()->childCount(); ++i)
            if (auto* r = go->transform()->GetChild(i)->gameObject()->GetComponent<engine::MeshRenderer>()) Occluding(r);
        start = hit.point + dir * kStepInside;
    }
}

void WallFader::Occluding(engine::MeshRenderer* renderer) {
    for (int i = 0; i < _count; ++i) {
        Faded& f = _faded[static_cast<std::size_t>(i)];
        if (f.renderer.get() == renderer) {
            f.occluding = true;
            return;
        }
    }
    if (_count == kMaxWalls) return;
    _faded[static_cast<std::size_t>(_count++)] = Faded{engine::Ref<engine::MeshRenderer>(renderer), true};
}

}  // namespace Game
