#pragma once
// Shows a skin just won on its own small stage for a few seconds, then closes itself.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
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

    void ShowPopup(const SkinItem& skinItem);
    void ClosePopup();

private:
    engine::RoutineHandle _autoClose;
};
