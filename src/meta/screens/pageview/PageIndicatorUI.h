#pragma once
// The row of dots under a paged view: one dot per page, the current one lit. A dot's first
// child is its lit look.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class PageIndicatorUI : public engine::Component {
public:
    // Builds one dot (an Image whose first child is the lit look) under the given parent.
    std::function<engine::GameObject*(engine::Transform*)> templatePreb;
    std::vector<engine::Image*> lstIndicator;
    engine::Image* currentIndicatorImg = nullptr;

    // Appends `pageCount` dots, all off, and lights dot `startIndex`.
    void InitializeInidcator(int pageCount, int startIndex);
    void DisableAllIndicator();
    // Turns the current dot off and lights dot `index` (ignored when out of range).
    void SetCurrentActive(int index);
    static void SetIndicatorActive(engine::Image* img, bool active);
    static engine::Color SetColorOpacity(engine::Color color, float value) {
        color.a = value;
        return color;
    }
    int currentIndex() const { return _current; }

private:
    int _current = -1;
};
