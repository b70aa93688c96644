#include "gameplay/level/BubbleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprites.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace Game {

namespace {

// Above the name label (2.5 high, 0.9 tall), clear of it.
constexpr float kBubbleHeight = 3.8f;

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// A world canvas over a character's head that faces the camera.
engine::RectTransform* WorldCanvas(const char* name, engine::Transform* parent, glm::vec3 localPos,
                                   glm::vec2 size) {
    engine::RectTransform* rt = engine::CreateUIObject(name, nullptr);
    rt->transform()->SetParent(parent, false);
    rt->transform()->SetLocalPosition(localPos);
    rt->SetSizeDelta(size);
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->worldScale = 0.01f;
    canvas->faceCamera = true;
    canvas->maxScreenShare = 0.08f;  // bubbles keep their size in a close-up
    return rt;
}

// One speech bubble: a callout with a drawn icon or a short caption, inactive until shown.
engine::GameObject* Bubble(const char* name, engine::RectTransform* parent, engine::Color color) {
    engine::RectTransform* rt = engine::UIFactory::Stretch(engine::CreateUIObject(name, parent));
    auto* panel = rt->gameObject()->AddComponent<engine::Image>();
    panel->SetSprite(engine::Sprites::Get("callout"));
    panel->SetColor(color);
    panel->raycastTarget = false;
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// A drawn icon in the upper part of a bubble (above its tail).
void BubbleIcon(engine::GameObject* bubble, const char* sprite, engine::Color color, float size) {
    engine::RectTransform* rt = engine::CreateUIObject(sprite, bubble->GetComponent<engine::RectTransform>());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 12});
    rt->SetSizeDelta({size, size});
    auto* icon = rt->gameObject()->AddComponent<engine::Image>();
    icon->SetSprite(engine::Sprites::Get(sprite));
    icon->SetColor(color);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
}

}  // namespace

BubbleController* BubbleController::Build(engine::GameObject& character) {
    engine::RectTransform* main =
        WorldCanvas("Bubbles", character.transform(), {0, kBubbleHeight, 0}, {200, 160});
    engine::RectTransform* content = engine::UIFactory::Stretch(engine::CreateUIObject("Content", main));
    auto* bubbles = main->gameObject()->AddComponent<BubbleController>();
    bubbles->_mainHolder = main->gameObject();
    bubbles->_contentHolder = content->gameObject();
    // Sad: a drawn frown. Help: a white callout with red letters, unlike the player's orange
    // HELP button. Coming: a running figure on green.
    bubbles->_sadBubble = Bubble("Sad", content, engine::Colors::White);
    BubbleIcon(bubbles->_sadBubble, "sadFace", engine::Colors::White, 96);
    bubbles->_rescueBubble = Bubble("Help", content, engine::Colors::White);
    engine::RectTransform* helpRt = bubbles->_rescueBubble->GetComponent<engine::RectTransform>();
    engine::Text* help = engine::UIFactory::Label("Caption", helpRt, "HELP!", 46.0f);
    help->SetColor(engine::ColorRGB(0xE53935));
    help->fontStyle = engine::FontStyle::Bold;
    help->rectTransform()->Stretch(0, 30, 0, 0);
    bubbles->_acceptRescueBubble = Bubble("Coming", content, engine::ColorRGB(0x43A047));
    BubbleIcon(bubbles->_acceptRescueBubble, "runner", engine::Colors::White, 100);
    main->gameObject()->SetActive(false);
    return bubbles;
}

void BubbleController::PopIn(engine::GameObject* bubble) {
    if (!bubble) return;
    // The tween is given only its end value, so this zero is what makes the bubble grow from
    // nothing.
    bubble->transform()->SetLocalScale(glm::vec3(0.0f));
    engine::TweenScale(*bubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
}

void BubbleController::InitializeBubble() {
    SetActive(_mainHolder, true);
    SetActive(_sadBubble, true);
    RoutineAcceptRescue.Kill();
    SetActive(_acceptRescueBubble, false);
    SetActive(_rescueBubble, false);
    PopIn(_sadBubble);
}

void BubbleController::ShowRescue() {
    // Drops the pending swap back to the sad bubble. Without this, a second call 1.0 s after the
    // first would be hidden after only 0.6 s.
    RoutineShowRescue.Kill();
    C_ShowRescue();
}

void BubbleController::AccepRescue() {
    RoutineAcceptRescue.Kill();
    // The answering hider is free, so its holder is off (closed at its release, or never
    // opened): the answer shows only with the holder on, and on its own.
    SetActive(_mainHolder, true);
    SetActive(_sadBubble, false);
    SetActive(_rescueBubble, false);
    C_AcceptRescue();
}

void BubbleController::Close() {
    RoutineShowRescue.Kill();
    RoutineAcceptRescue.Kill();
    if (_contentHolder) {
        _contentHolder->transform()->SetLocalScale(glm::vec3(1.0f));
        engine::Tween::Kill(_contentHolder->transform());
    }
    // The sad face goes with the holder, so that the next opening (an answer to a call) does not
    // bring it back over a free hider.
    SetActive(_sadBubble, false);
    SetActive(_mainHolder, false);
}

void BubbleController::C_ShowRescue() {
    SetActive(_sadBubble, false);
    if (_rescueBubble) {
        _rescueBubble->transform()->SetLocalScale(glm::vec3(0.0f));
        _rescueBubble->SetActive(true);
        engine::TweenScale(*_rescueBubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
    // The 1.6 s include the 0.4 s growth, so the bubble stands at full size for about 1.2 s.
    RoutineShowRescue = engine::Tween::DelayedCall(1.6f, [this] {
                            SetActive(_sadBubble, true);
                            SetActive(_rescueBubble, false);
                            PopIn(_sadBubble);
                        }).SetLink(this);
}

void BubbleController::C_AcceptRescue() {
    if (_acceptRescueBubble) {
        _acceptRescueBubble->transform()->SetLocalScale(glm::vec3(0.0f));
        _acceptRescueBubble->SetActive(true);
        engine::TweenScale(*_acceptRescueBubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
    // Shrinking starts at 1.5 s and ends at about 1.9 s. The bubble then stays active at zero
    // scale, which is why the next showing sets the scale again.
    RoutineAcceptRescue = engine::Tween::DelayedCall(1.5f, [this] {
                              if (_acceptRescueBubble)
                                  engine::TweenScale(*_acceptRescueBubble->transform(), 0.0f, 0.4f);
                          }).SetLink(this);
}

}  // namespace Game
