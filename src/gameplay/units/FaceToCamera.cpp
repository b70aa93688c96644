#include "gameplay/units/FaceToCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void FaceToCamera::Start() {
    if (engine::Camera* cam = engine::Camera::main()) {
        _camera = cam->transform();
        _cameraObject.Reset(cam->gameObject());
    }
}

void FaceToCamera::LateUpdate() {
    if (!isActive || !_cameraObject) return;
    // Facing the viewer: the label's front looks back along the camera's view direction.
    engine::Transform* t = transform();
    t->LookAt(t->position() - _camera->forward(), _camera->up());
}
