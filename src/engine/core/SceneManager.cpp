/*
 * Queues scene loads and unloads and carries them out in Update, so a request only adds an
 * operation. A load creates an empty scene, makes it the target for new objects while its builder
 * runs, then reports through the events. Unloading tears down the roots, announces the scene and
 * frees it last. A separate persistent scene stays out of the loaded list, so a Single load leaves
 * its objects alone.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

SceneManager::SceneManager(World& world) : _world(world) {
    // Index -1 means not in the build list, and handle 0 is free because _nextHandle starts at 1.
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, 0);
    _persistent->_loaded = true;
    // There is always a scene to create objects in, as in any engine's empty start.
    _active = NewScene("Untitled");
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return Engine::Current().scenes(); }

Scene* SceneManager::NewScene(const std::string& name) {
    // The position in the build list is the index: with "A" and "B" listed, "B" gets 1 and an
    // unlisted name gets -1.
    const auto it = std::find(buildList.begin(), buildList.end(), name);
    const int index = it == buildList.end() ? -1 : static_cast<int>(it - buildList.begin());
    loaded.push_back(std::make_unique<Scene>(name, index, _nextHandle++));
    loaded.back()->_loaded = true;
    return loaded.back().get();
}

Scene* SceneManager::targetScene() {
    if (_building) return _building;
    // The active scene can be null after the last one was unloaded; the first loaded scene takes
    // over, or a new empty one, so callers get a scene in each case.
    if (!_active) _active = loaded.empty() ? NewScene("Untitled") : loaded.front().get();
    return _active;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    Instance().builders[name] = std::move(builder);
}

void SceneManager::SetBuildList(std::vector<std::string> names) { Instance().buildList = std::move(names); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Instance().buildList.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    const auto& list = Instance().buildList;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string{};
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(const std::string& name, LoadSceneMode mode, bool immediate) {
    // Checked when the request is made, so the caller learns of a bad name at once instead of at
    // the end of the frame.
    if (!builders.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it has no builder and is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_mode = mode;
    op->_sceneName = name;
    // An immediate load skips the stepped progress in Update but still waits its turn in the
    // queue.
    op->_immediate = immediate;
    _queue.push_back(op);
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { Instance().Enqueue(name, mode, true); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Instance().Enqueue(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto& sm = Instance();
    if (!GetSceneByName(name)) {
        Log::Error("Scene '" + name + "' can't be unloaded: it is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_sceneName = name;
    sm._queue.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() { return Instance().targetScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& sm = Instance();
    // The pointer is only compared, and the persistent scene is refused because it is not in this
    // list.
    for (const auto& s : sm.loaded)
        if (s.get() == scene) {
            sm._active = scene;
            return true;
        }
    return false;
}

int SceneManager::sceneCount() { return static_cast<int>(Instance().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& l = Instance().loaded;
    return index >= 0 && index < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(index)].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (const auto& s : Instance().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform()->root();
    auto& sm = Instance();
    if (root->gameObject()->scene() == sm._persistent.get()) return;
    // Moving the root takes the whole hierarchy along.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // A parent is popped before its children, so it is also appended before them; the scene's
        // back-to-front destruction then reaches the children first.
        if (go->scene()) sm._persistent->Adopt(go->scene()->Release(go));
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Instance().loadedEvent; }
Event<Scene&>& SceneManager::sceneUnloaded() { return Instance().unloadedEvent; }

// The scene must be in the loaded list, since the search result below is used without a test.
void SceneManager::Unload(Scene* scene) {
    std::vector<GameObject*> freed;
    for (GameObject* root : scene->GetRootGameObjects()) _world.TearDown(root, freed);
    scene->_loaded = false;
    // Listeners run while the scene object still exists and can still be found by name, though
    // isLoaded() is already false.
    unloadedEvent.Invoke(*scene);
    auto it = std::find_if(loaded.begin(), loaded.end(), [scene](const auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded.erase(it);
    // The active pointer moves off the scene before the scene is freed, so nothing run by the
    // destructors finds it as the active one.
    if (_active == scene) _active = loaded.empty() ? nullptr : loaded.front().get();
    owned.reset();
}

void SceneManager::Activate(AsyncOperation& op) {
    if (op._mode == LoadSceneMode::Single) {
        while (!loaded.empty()) Unload(loaded.back().get());
    }
    Scene* scene = NewScene(op._sceneName);
    Scene* previousBuilding = _building;
    // Objects created by the builder go to this scene through targetScene(), even in an Additive
    // load where another scene stays active.
    _building = scene;
    World::Guard(nullptr, "building scene " + op._sceneName, [&] { builders[op._sceneName](*scene); });
    _building = previousBuilding;
    if (op._mode == LoadSceneMode::Single || !_active) {
        _active = scene;
        // Restarts timeSinceLevelLoad() at 0; an Additive load beside an active scene leaves it
        // running.
        Time::s.levelLoadTime = Time::s.time;
    }
    op._progress = 1.0f;
    // Set before both events, so their listeners see a finished operation.
    op._done = true;
    loadedEvent.Invoke(*scene, op._mode);
    op.completed.Invoke(op);
}

void SceneManager::Update() {
    // Operations complete in the order they were asked for; a load waiting for activation
    // holds back the ones behind it. At most one scene is built per frame.
    while (!_queue.empty()) {
        // A copy of the shared pointer keeps the operation alive after it is popped, even if the
        // caller dropped its own.
        auto op = _queue.front();
        if (op->_kind == AsyncOperation::Kind::Unload) {
            // Looked up again because an earlier operation in the queue may already have unloaded
            // it; the operation then still completes.
            if (Scene* s = GetSceneByName(op->_sceneName)) Unload(s);
            op->_progress = 1.0f;
            op->_done = true;
            _queue.pop_front();
            op->completed.Invoke(*op);
            continue;
        }
        if (!op->_immediate && op->_progress < 0.9f) {
            // From 0 the progress goes 0.3, 0.6, 0.9 over three updates, and the third goes
            // straight on to activation if that is allowed.
            op->_progress = std::min(0.9f, op->_progress + 0.3f);
            if (op->_progress < 0.9f) return;
        }
        if (!op->_allowActivation) return;
        // Popped before activation, so requests made by the builder or a listener join a queue
        // that no longer holds this load.
        _queue.pop_front();
        Activate(*op);
        return;
    }
}

void SceneManager::UnloadAll() {
    // Pending operations are dropped without being marked done or raising completed.
    _queue.clear();
    while (!loaded.empty()) Unload(loaded.back().get());
    std::vector<GameObject*> freed;
    for (GameObject* root : _persistent->GetRootGameObjects()) _world.TearDown(root, freed);
    _persistent.reset();
}

}  // namespace engine
