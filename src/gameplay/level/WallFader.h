#pragma once
// Keeps the followed character in sight: walls between the camera and the character fade to a
// see-through tint and come back once the way is clear. It sits on the camera rig beside the
// CameraFollower and fades only walls marked with FadingWall. Looks only: it changes no collider,
// so games play the same with or without it, and under the null renderer it does nothing.

#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace Game {

// Marks a wall or a door the camera may see through: the renderer on its collider's object and
// those on that object's children fade.
class FadingWall : public engine::Component {};

class WallFader : public engine::Component {
public:
    float fadedAlpha = 0.28f;  // what is left of an occluding wall, 0..1
    float fadeSpeed = 5.0f;    // alpha per second of real time, both ways

    void LateUpdate() override;

    // How many walls are faded or on their way back, for tests and the developer overlay.
    int fadingCount() const { return _count; }

private:
    static constexpr int kMaxWalls = 8;
    static constexpr int kMaxHitsPerLine = 4;
    struct Faded {
        engine::Ref<engine::MeshRenderer> renderer;
        bool occluding = false;
    };

    void MarkOccluders(const glm::vec3& from, const glm::vec3& to);
    void Occluding(engine::MeshRenderer* renderer);

    std::array<Faded, kMaxWalls> _faded{};
    int _count = 0;
};

}  // namespace Game
