/*
 * Builds the row of slots and shows a count by switching icons on and off. SetCount is the centre:
 * SwitchToMode runs it to clear both icon sets and SetGoal runs it to decide whether the goal line
 * may show, so the rule for the two texts lives in one place. Build only creates and wires the
 * objects; mode, slot number and goal come later, through SwitchToMode and then SetGoal.
 */
#include "gameplay/ui/UnitsHolderHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/GameView.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/ui/HudWidgets.h"
#include "gameplay/ui/GameHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::UI {

void UnitsHolderHud::Fill(const std::vector<engine::GameObject*>& icons, int count) {
    // A count of zero or less hides the whole set and one above its size shows all of it; null
    // entries are skipped.
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (icons[i]) icons[i]->SetActive(static_cast<int>(i) < count);
}

void UnitsHolderHud::SetCount(int value) {
    _count = value;
    // With five hiders this turns true at a count of 4 (4 + 1 == 5) and false again at 5; yellow
    // mode never sets it.
    const bool oneLeft = _isGreen && value + 1 == _maxCount;
    if (_txtOnlyOneLeft) _txtOnlyOneLeft->SetActive(oneLeft);
    if (_txtGoal) _txtGoal->gameObject()->SetActive(!oneLeft && !_txtGoal->text().empty());
    Fill(_isGreen ? _greenHolders : _yellowHolders, value);
}

void UnitsHolderHud::SetGoal(const std::string& text) {
    if (!_txtGoal) return;
    _txtGoal->SetText(text);
    SetCount(_count);
}

std::string UnitsHolderHud::SeekGoal(int hiders) { return "Catch all " + std::to_string(hiders) + "!"; }

void UnitsHolderHud::SwitchToMode(bool isGreen, int maxCount) {
    // Fill touches only the icon set picked by _isGreen, so the flag is flipped to clear both.
    // Clearing yellow last also switches off the "only one left" text, which the green pass could
    // turn on against the old _maxCount.
    _isGreen = true;
    SetCount(0);
    _isGreen = false;
    SetCount(0);
    _isGreen = isGreen;
    _maxCount = maxCount;
    // Walking the green icons is enough, as the yellow ones share their parents. With maxCount 3,
    // slots 0 to 2 of the five stay visible.
    for (std::size_t i = 0; i < _greenHolders.size(); ++i) {
        if (!_greenHolders[i]) continue;
        if (engine::Transform* slot = _greenHolders[i]->transform()->parent())
            slot->gameObject()->SetActive(static_cast<int>(i) < maxCount);
    }
}

using engine::ColorRGB;
using engine::RectTransform;
using W = HudWidgets;


void UnitsHolderHud::Build(const engine::ScreenSite& site) {
    // The slots sit in the game HUD, under its time bar, and are shown and hidden with it.
    GameView* view = site.views->GetComponent<GameView>();
    RectTransform* canvas = view->GameHud ? view->GameHud->GetComponent<RectTransform>() : site.root;
    RectTransform* root = engine::CreateUIObject("UnitsHolderHud", canvas);
    root->Place(W::kTop, {0, -270}, {600, 110});
    auto* holder = root->gameObject()->AddComponent<UnitsHolderHud>();
    constexpr int kSlots = 5;
    for (int i = 0; i < kSlots; ++i) {
        // Subtracting 2 centres the five slots on the root: x runs -224, -112, 0, 112, 224.
        const float x = (static_cast<float>(i) - 2.0f) * 112.0f;
        engine::Image* slot = W::Icon(root, "circle", W::kCentre, {x, 0}, 96, W::kShade);
        RectTransform* s = slot->rectTransform();
        engine::Image* green = W::Icon(s, "circle", W::kCentre, {0, 0}, 84, ColorRGB(0x5BD46A));
        W::Icon(green->rectTransform(), "check", W::kCentre, {0, 0}, 56, W::kWhite);
        engine::Image* yellow = W::Icon(s, "circle", W::kCentre, {0, 0}, 84, ColorRGB(0xFFC83D));
        W::Icon(yellow->rectTransform(), "lock", W::kCentre, {0, 0}, 54, ColorRGB(0x4A5270));
        green->gameObject()->SetActive(false);
        yellow->gameObject()->SetActive(false);
        holder->_greenHolders.push_back(green->gameObject());
        holder->_yellowHolders.push_back(yellow->gameObject());
    }
    engine::Text* oneLeft = W::Label(root, "OnlyOneLeft", "Only one left!", 54);
    oneLeft->rectTransform()->Place(W::kCentre, {0, -100}, {700, 80});
    oneLeft->SetColor(ColorRGB(0xFFD23F));
    W::Outline(oneLeft, 4);
    holder->_txtOnlyOneLeft = oneLeft->gameObject();
    oneLeft->gameObject()->SetActive(false);
    engine::Text* goal = W::Label(root, "Goal", "", 46);
    // Nearly the same spot as the text above, which works because SetCount never shows both.
    goal->rectTransform()->Place(W::kCentre, {0, -92}, {700, 70});
    W::Outline(goal, 4);
    holder->_txtGoal = goal;
    goal->gameObject()->SetActive(false);
    view->UnitsHolderHud = holder;
}

}  // namespace Game::UI
