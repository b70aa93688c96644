#pragma once
// Keeps a label or bubble turned to the viewer: after every frame's updates its forward
// direction becomes the opposite of the main camera's.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class FaceToCamera : public engine::Component {
public:
    bool isActive = false;

    void Start() override;
    void OnEnable() override { isActive = true; }
    void OnDisable() override { isActive = false; }
    void LateUpdate() override;

private:
    engine::Transform* _camera = nullptr;
    engine::Ref<engine::GameObject> _cameraObject;
};
