#pragma once
// Loads and unloads scenes. Scenes are built by builder functions registered by name; the
// build list fixes their indexes. Loads and unloads complete at the end of a frame, so no
// object disappears in the middle of an update.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Delegate.h"
#include "engine/core/Scene.h"

namespace engine {

class World;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    // --- The static face game code uses (forwards to the running engine) ---
    static void RegisterBuilder(const std::string& name, Builder builder);
    static void SetBuildList(std::vector<std::string> names);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);
    // Replaces (Single) or adds to (Additive) the loaded scenes at the end of this frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr (with a logged error) when no builder has that name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static void DontDestroyOnLoad(GameObject* obj);
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();

    // --- Engine side ---
    static SceneManager& Instance();
    // The scene new objects go into: the one being built, else the active one.
    Scene* targetScene();
    Scene* persistentScene() { return _persistent.get(); }
    // End-of-frame step: advances pending operations and activates at most one scene.
    void Update();
    void UnloadAll();  // engine shutdown

    std::vector<std::string> buildList;
    std::unordered_map<std::string, Builder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    Event<Scene&, LoadSceneMode> loadedEvent;
    Event<Scene&> unloadedEvent;

private:
    Scene* NewScene(const std::string& name);
    void Activate(AsyncOperation& op);
    void Unload(Scene* scene);
    std::shared_ptr<AsyncOperation> Enqueue(const std::string& name, LoadSceneMode mode, bool immediate);

    World& _world;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    std::deque<std::shared_ptr<AsyncOperation>> _queue;
    int _nextHandle = 1;
};

}  // namespace engine
