#include "gameplay/core/framework/Context.h"

#include "gameplay/core/framework/Injector.h"

namespace Injection {

Context::Context() {
    _objectsMap.reserve(100);
    InstallOne(Item::Borrow(this), 0);
}

Context::Context(const Context& parent) : _order(parent._order), _objectsMap(parent._objectsMap) {
    // The parent keeps its objects alive for the scene's life; a child (a controller's) only
    // refers to them, so that a controller held by one of those objects does not keep them alive.
    for (auto& [type, item] : _objectsMap) item._owner.reset();
    InstallOne(Item::Borrow(this), 0);
}

void Context::Install(std::initializer_list<Item> objects) {
    std::size_t i = 0;
    for (const Item& item : objects) InstallOne(item, i++);
}

void Context::Install(const std::vector<Item>& objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) InstallOne(objects[i], i);
}

void Context::InstallOne(const Item& item, std::size_t index) {
    if (item.empty())
        throw std::invalid_argument("Context.Install: element " + std::to_string(index) + " is null");
    auto [it, added] = _objectsMap.insert_or_assign(item._type, item);
    (void)it;
    if (added) _order.push_back(item._type);
}

void Context::Uninstall(std::initializer_list<Item> objects) {
    for (const Item& item : objects) {
        if (item.empty()) continue;
        if (_objectsMap.erase(item._type) == 0) continue;
        std::erase(_order, item._type);
    }
}

void Context::ApplyInstall() {
    Injector* injector = Get<Injector>();
    // A snapshot: an injected object that registers more objects does not change this walk.
    const std::vector<std::type_index> order = _order;
    for (const std::type_index& type : order) {
        const Item* item = Find(type);
        if (!item) continue;
        injector->InjectExact(item->_ptr, item->_type, item->_collect, *item->_staticType);
    }
}

const Context::Item* Context::Find(std::type_index type) const {
    auto it = _objectsMap.find(type);
    if (it == _objectsMap.end()) return nullptr;
    const Item& item = it->second;
    if (item._isComponent && !item._sceneObject) return nullptr;  // its scene object is gone
    return &item;
}

void* Context::GetRaw(std::type_index type) const {
    const Item* item = Find(type);
    if (!item) throw LookupError("Context: no " + TypeName(type) + " registered");
    return item->_ptr;
}

bool Context::Has(std::type_index type) const { return Find(type) != nullptr; }

}  // namespace Injection
