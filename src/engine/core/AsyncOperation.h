#pragma once
// Progress of a background scene load or unload. A load climbs to 0.9 over a few frames and
// then waits for allowSceneActivation before the scene is built and isDone turns true.

#include <memory>
#include <string>

#include "engine/core/Delegate.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    const std::string& sceneName() const { return _sceneName; }

    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    Kind _kind = Kind::Load;
    LoadSceneMode _mode = LoadSceneMode::Single;
    std::string _sceneName;
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    bool _immediate = false;  // a synchronous LoadScene: no progress frames
};

}  // namespace engine
