#pragma once
// Prefabs are factory functions registered by name; Instantiate builds a fresh copy.

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

using Prefab = std::function<GameObject*(Transform* parent)>;

class Prefabs {
public:
    static void Register(const std::string& name, Prefab factory);
    static bool Has(const std::string& name);
    // Throws std::out_of_range naming the prefab when none is registered under that name.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) { return prefab(parent); }
    static void Clear();

private:
    static std::unordered_map<std::string, Prefab>& Table();
};

}  // namespace engine
