#pragma once
// The hidden developer menu. Two invisible controls sit in the top corners of the home screen;
// five quick taps on each (in either order) open the menu. A tap counts as quick when it comes
// within kTapInterval of the previous one on the same control, so a player tapping around the
// corner now and then never completes a half.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct ScreenSite;
}  // namespace engine

class CheatPanelElement;

class CheatMenu : public engine::Component {
public:
    // Five taps in a run: the four gaps after the first must each be quick.
    static constexpr float kRequiredRun = 4.0f;
    static constexpr float kTapInterval = 0.4f;  // seconds
    // No tap yet: far enough back that the first tap never counts as quick.
    static constexpr float kNoTap = -1000.0f;

    engine::Ref<engine::GameObject> mainPanel;
    std::vector<engine::Ref<CheatPanelElement>> listCheatPanel;
    bool isCheck1 = false;
    bool isCheck2 = false;
    float lastClickCheck1 = kNoTap;
    float clickCheck1Count = 0.0f;
    float lastClickCheck2 = kNoTap;
    float clickCheck2Count = 0.0f;

    void Start() override;

    void OnClickCheck1();
    void OnClickCheck2();
    void SetCheck1();
    void SetCheck2();
    void CheckAndOpen();
    void OpenCheat();
    void CloseCheat();

    // The two hidden controls and the menu (closed) under site.root, with the config and level
    // panels; the menu sits on its own root object.
    static void Build(const engine::ScreenSite& site);

private:
    // One tap on a control; true when this tap completed its half.
    static bool Tap(float& lastClick, float& runLength);
};
