#pragma once
// A loaded scene: its name, build index and the objects it owns.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t objectCount() const { return _objects.size(); }

private:
    friend class SceneManager;
    friend class World;
    friend class GameObject;
    friend class Transform;

    void Adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Release(GameObject* obj);

    std::string _name;
    int _buildIndex;
    int _handle;
    bool _loaded = false;
    // Every object of the scene, roots and descendants alike, in creation order; the
    // hierarchy itself lives in the transforms.
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace engine
