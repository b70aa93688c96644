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

constexpr float kBubbleHeight = 3.3f;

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

// One speech bubble: a rounded panel with a caption, inactive until shown.
engine::GameObject* Bubble(const char* name, engine::RectTransform* parent, engine::Color color,
                           const char* caption, engine::Color textColor) {
    engine::RectTransform* rt = engine::UIFactory::Stretch(engine::CreateUIObject(name, parent));
    auto* panel = rt->gameObject()->AddComponent<engine::Image>();
    panel->SetSprite(engine::Sprites::Rounded());
    panel->type = engine::Image::Type::Sliced;
    panel->SetColor(color);
    engine::Text* text = engine::UIFactory::Label("Caption", rt, caption, 64.0f);
    text->SetColor(textColor);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

BubbleController* BubbleController::Build(engine::GameObject& character) {
    engine::RectTransform* main =
        WorldCanvas("Bubbles", character.transform(), {0, kBubbleHeight, 0}, {300, 130});
    engine::RectTransform* content = engine::UIFactory::Stretch(engine::CreateUIObject("Content", main));
    auto* bubbles = main->gameObject()->AddComponent<BubbleController>();
    bubbles->_mainHolder = main->gameObject();
    bubbles->_contentHolder = content->gameObject();
    bubbles->_sadBubble =
        Bubble("Sad", content, engine::ColorRGB(0xFFFFFF), ":(", engine::ColorRGB(0x37474F));
    bubbles->_rescueBubble =
        Bubble("Help", content, engine::ColorRGB(0xFB8C00), "HELP!", engine::Colors::White);
    bubbles->_acceptRescueBubble =
        Bubble("Coming", content, engine::ColorRGB(0x43A047), "Coming!", engine::Colors::White);
    main->gameObject()->SetActive(false);
    return bubbles;
}

void BubbleController::PopIn(engine::GameObject* bubble) {
    if (!bubble) return;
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
    RoutineShowRescue.Kill();
    C_ShowRescue();
}

void BubbleController::AccepRescue() {
    RoutineAcceptRescue.Kill();
    C_AcceptRescue();
}

void BubbleController::Close() {
    RoutineShowRescue.Kill();
    RoutineAcceptRescue.Kill();
    if (_contentHolder) {
        _contentHolder->transform()->SetLocalScale(glm::vec3(1.0f));
        engine::Tween::Kill(_contentHolder->transform());
    }
    SetActive(_mainHolder, false);
}

void BubbleController::C_ShowRescue() {
    SetActive(_sadBubble, false);
    if (_rescueBubble) {
        _rescueBubble->transform()->SetLocalScale(glm::vec3(0.0f));
        _rescueBubble->SetActive(true);
        engine::TweenScale(*_rescueBubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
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
    RoutineAcceptRescue = engine::Tween::DelayedCall(1.5f, [this] {
                              if (_acceptRescueBubble)
                                  engine::TweenScale(*_acceptRescueBubble->transform(), 0.0f, 0.4f);
                          }).SetLink(this);
}

}  // namespace Game
