/*
 * Owns a scene's objects in one flat list and finds the roots by asking each transform for its
 * parent. An object changes scene by being released from one and adopted by another, which keeps
 * its back pointer in step with its owner.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, int handle)
    : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}

Scene::~Scene() {
    // Descendants before their ancestors, so no transform outlives its parent.
    while (!_objects.empty()) _objects.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& obj : _objects)
        if (!obj->transform()->parent()) roots.push_back(obj.get());
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
    obj->_scene = this;
    _objects.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [obj](const auto& p) { return p.get() == obj; });
    if (it == _objects.end()) return nullptr;
    auto out = std::move(*it);
    // A plain erase, not a swap with the last, keeps the others in order.
    _objects.erase(it);
    out->_scene = nullptr;
    return out;
}

}  // namespace engine
