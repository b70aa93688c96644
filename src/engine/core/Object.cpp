/*
 * Marks an object or component as destroying and queues it with the current engine's World; a null
 * or already marked one is ignored.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Object::~Object() = default;

void Object::Destroy(GameObject* obj) {
    if (!obj || obj->_destroying) return;
    obj->_destroying = true;
    Engine::Current().world().QueueDestroy(obj);
}

void Object::Destroy(Component* comp) {
    if (!comp || comp->_destroying) return;
    comp->_destroying = true;
    Engine::Current().world().QueueDestroy(comp);
}

}  // namespace engine
