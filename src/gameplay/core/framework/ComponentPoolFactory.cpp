/*
 * Objects move between two lists: taking one moves it from the front of _pool to _instances, and
 * parking puts it at the back of _pool. Prune runs before the walks that dereference entries,
 * since outside code may have destroyed some objects.
 */
#include "gameplay/core/framework/ComponentPoolFactory.h"

#include <algorithm>

namespace Game::UI::Pool {

void ComponentPoolFactory::Start() {
    if (!_instances.empty()) return;
    // Instances stay in use until the loop ends; released inside it, the first one would be taken
    // again instead of a new one being made.
    for (int i = 0; i < _count; ++i) TakeFree(CountInstances(), [](engine::GameObject*) { return true; });
    ReleaseAllInstances();
}

bool ComponentPoolFactory::InUse(const engine::GameObject* go) const {
    return std::any_of(_instances.begin(), _instances.end(), [go](const auto& r) { return r.get() == go; });
}

// Instances destroyed by someone else drop out of the books.
void ComponentPoolFactory::Prune() {
    std::erase_if(_instances, [](const auto& r) { return !r; });
    std::erase_if(_pool, [](const auto& r) { return !r; });
}

void ComponentPoolFactory::Park(engine::GameObject* go) {
    go->SetActive(false);
    if (_poolStorage) go->transform()->SetParent(_poolStorage, false);
    _pool.emplace_back(go);
}

void ComponentPoolFactory::ReleaseObject(engine::GameObject* go) {
    auto it =
        std::find_if(_instances.begin(), _instances.end(), [go](const auto& r) { return r.get() == go; });
    // An entry whose object is gone compares equal to null, so a null argument could find a match
    // and has to be refused separately.
    if (!go || it == _instances.end()) return;
    Park(go);
    _instances.erase(it);
}

void ComponentPoolFactory::ReleaseAllInstances() {
    Prune();
    for (const auto& r : _instances) Park(r.get());
    _instances.clear();
}

// Objects stay active and keep their parent, and those in use go to the front. With A and B in use
// and C free, the queue becomes A, B, C; after one take, HideUnusedInstances hides B and C.
void ComponentPoolFactory::PutInstancesToPool() {
    Prune();
    std::vector<engine::Ref<engine::GameObject>> merged;
    auto addUnique = [&merged](const engine::Ref<engine::GameObject>& r) {
        if (std::none_of(merged.begin(), merged.end(), [&r](const auto& m) { return m.get() == r.get(); }))
            merged.push_back(r);
    };
    for (const auto& r : _instances) addUnique(r);
    for (const auto& r : _pool) addUnique(r);
    _pool = std::move(merged);
    _instances.clear();
}

void ComponentPoolFactory::HideUnusedInstances() {
    Prune();
    for (const auto& r : _pool) r->SetActive(false);
}

void ComponentPoolFactory::Dispose() {
    ReleaseAllInstances();
    for (const auto& r : _pool)
        if (r) engine::Object::Destroy(r.get());
    _pool.clear();
}

}  // namespace Game::UI::Pool
