#pragma once
// One message of a kind on screen at a time (the notice, the toast): the screen canvas that shows
// it, its text, and the moment of real time it goes by itself (a paused game does not hold it up).

#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class ScreenMessage {
public:
    // `root` (a screen canvas just built) becomes the message on screen, kept across scene loads,
    // in place of any shown before; `seconds` > 0 takes it down after that much real time.
    void Show(GameObject* root, std::string text, double seconds);
    void Hide();
    // The text of the message on screen, empty when none is.
    std::string Current() const;

private:
    Ref<GameObject> _shown;
    std::string _text;
};

}  // namespace engine
