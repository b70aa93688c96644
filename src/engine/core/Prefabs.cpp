/*
 * Keeps the named factories in one static table and runs the matching one on each Instantiate()
 * call.
 */
#include "engine/core/Prefabs.h"

#include <stdexcept>

namespace engine {

std::unordered_map<std::string, Prefab>& Prefabs::Table() {
    // Created on first use, so registering during static initialization works too.
    static std::unordered_map<std::string, Prefab> table;
    return table;
}

// Registering a name again replaces its earlier factory.
void Prefabs::Register(const std::string& name, Prefab factory) { Table()[name] = std::move(factory); }
bool Prefabs::Has(const std::string& name) { return Table().count(name) != 0; }
void Prefabs::Clear() { Table().clear(); }

GameObject* Prefabs::Instantiate(const std::string& name, Transform* parent) {
    auto it = Table().find(name);
    if (it == Table().end()) throw std::out_of_range("no prefab named \"" + name + "\"");
    return it->second(parent);
}

}  // namespace engine
