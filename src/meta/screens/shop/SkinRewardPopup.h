#pragma once
// Shows a skin just won on its own small stage for a few seconds, then closes itself.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
struct ScreenSite;
class Camera;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class PlayerHomeUnitView;
class SkinItem;

class SkinRewardPopup : public engine::Component {
public:
    static constexpr float kScaleDuration = 0.35f;
    static constexpr float kShowSeconds = 2.8f;  // game time

    PlayerHomeUnitView* _unitView = nullptr;
    engine::GameObject* _mainHolder = nullptr;
    engine::Transform* _mainFrame = nullptr;

    engine::Camera* _studioCamera = nullptr;  // draws the unit view into the popup
    engine::Text* _skinName = nullptr;

    // The popup over everything below it, and the small studio its character stands in.
    static SkinRewardPopup* Build(const engine::ScreenSite& site);

    void ShowPopup(const SkinItem& skinItem);
    void ClosePopup();

private:
    engine::RoutineHandle _autoClose;
};
