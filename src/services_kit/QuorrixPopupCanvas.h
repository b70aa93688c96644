#pragma once
// The kit's popup canvas, registered as the prefab "UIs/UICanvas": a dimmed backdrop that
// catches every tap, one card per prompt (plain message, rating, update, internet required)
// and a shared close button. The popup stays across scene loads until one of its buttons
// closes it, so a prompt raised while a scene changes is still there in the next one.

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class QuorrixPopupCanvas {
public:
    static constexpr std::string_view kResourceName = "UIs/UICanvas";
    static constexpr int kSortingOrder = 500;  // above every screen, below the log console

    // Registers the prefab once (later calls do nothing).
    static void Register();
    static engine::GameObject* Build(engine::Transform* parent);
};
