/*
 * Holds the one object on screen and its text, and replaces or destroys it on request. Show
 * attaches a timer component to the object itself, so the countdown goes when the object does.
 */
#include "engine/ui/ScreenMessage.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Takes its message down once its time is up.
class ScreenMessageTimer : public Component {
public:
    // Not owned; the message must outlive the timer.
    ScreenMessage* message = nullptr;
    double until = 0.0;
    void Update() override {
        if (Time::realtimeSinceStartup() >= until) message->Hide();
    }
};

}  // namespace

void ScreenMessage::Show(GameObject* root, std::string text, double seconds) {
    // Must come before the new text is stored, since Hide clears it. Passing the root already
    // shown does not destroy it.
    if (_shown.get() != root) Hide();
    SceneManager::DontDestroyOnLoad(root);
    if (seconds > 0.0) {
        auto* timer = root->AddComponent<ScreenMessageTimer>();
        timer->message = this;
        timer->until = Time::realtimeSinceStartup() + seconds;
    }
    _shown = Ref<GameObject>(root);
    _text = std::move(text);
}

void ScreenMessage::Hide() {
    if (GameObject* shown = _shown.get()) Object::Destroy(shown);
    _shown = {};
    _text.clear();
}

// The text counts only while the object still exists, so a root destroyed elsewhere reads as
// empty.
std::string ScreenMessage::Current() const { return _shown.get() ? _text : std::string(); }

}  // namespace engine
