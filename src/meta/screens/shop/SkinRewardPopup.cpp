/*
 * Shows a won skin on a character that a separate camera draws into a texture. Build wires the
 * objects and leaves the holder inactive and the camera disabled; ShowPopup turns both on, scales
 * the frame up and starts the timer that calls ClosePopup. With a frame present, ClosePopup
 * shrinks it first and turns both off when that tween completes. Opening and closing drive the
 * same frame scale, so each kills the other's tween before starting its own.
 */
#include "meta/screens/shop/SkinRewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/framework/ActionHelper.h"
#include "meta/MetaStyle.h"
#include "meta/SkinData.h"
#include "meta/screens/home/PlayerHomeUnitView.h"

void SkinRewardPopup::ShowPopup(const SkinItem& skinItem) {
    if (_unitView) {
        _unitView->SetSkinView(skinItem);
        _unitView->gameObject()->SetActive(true);
    }
    if (_studioCamera) _studioCamera->SetEnabled(true);
    if (_skinName) _skinName->SetText(skinItem.DisplayName());
    if (_mainHolder) _mainHolder->SetActive(true);
    if (_mainFrame) {
        // A close may still be shrinking the frame. Left running, it would fight over the scale,
        // and its completion would hide the popup just shown.
        engine::Tween::Kill(_mainFrame);
        _mainFrame->SetLocalScale(glm::vec3(0.0f));
        engine::TweenScale(*_mainFrame, 1.0f, kScaleDuration).SetEase(engine::Ease::OutBack);
    }
    // A skin shown while another is still up gets its full time, because the earlier countdown is
    // stopped before a new one starts.
    if (_autoClose) StopCoroutine(_autoClose);
    _autoClose = StartCoroutine(Game::Core::ActionHelper::StartAction([this] { ClosePopup(); }, kShowSeconds));
}

void SkinRewardPopup::ClosePopup() {
    _autoClose = {};
    if (!_mainFrame) {
        if (_mainHolder) _mainHolder->SetActive(false);
        return;
    }
    engine::Tween::Kill(_mainFrame);
    // The completion callback runs 0.35 s later, so it holds its own references and tests each one
    // instead of reaching through the popup.
    engine::Ref<engine::GameObject> holder(_mainHolder);
    engine::Ref<engine::Camera> camera(_studioCamera);
    engine::TweenScale(*_mainFrame, 0.0f, kScaleDuration).SetEase(engine::Ease::InQuad).OnComplete([holder, camera] {
        if (holder) holder->SetActive(false);
        if (camera) camera->SetEnabled(false);  // nothing to draw while the popup is shut
    });
}

SkinRewardPopup* SkinRewardPopup::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    // The studio: far below the stage, lit like it, seen by its own camera into a texture.
    engine::GameObject* studio = engine::GameObject::Create("RewardStudio");
    studio->transform()->SetPosition({0.0f, -200.0f, 0.0f});
    engine::GameObject* unit = engine::GameObject::Create("RewardCharacter", studio->transform());
    auto* view = unit->AddComponent<PlayerHomeUnitView>();
    engine::GameObject* placeholder = engine::GameObject::Create("Placeholder", unit->transform());
    placeholder->transform()->SetLocalEulerAngles({0.0f, 200.0f, 0.0f});
    // The view holds the turned placeholder as its model until a skin is set.
    view->m_skinModel.Reset(placeholder);
    engine::GameObject* camGo = engine::GameObject::Create("RewardCamera", studio->transform());
    camGo->transform()->SetLocalPosition({0.0f, 1.0f, -3.4f});
    // LookAt takes a world point, so the studio's position is added. The camera stands at height
    // -199 and aims at -199.15, slightly downwards.
    camGo->transform()->LookAt(studio->transform()->position() + glm::vec3(0.0f, 0.85f, 0.0f));
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->SetFieldOfView(38.0f);
    camera->backgroundColor = engine::Colors::Clear;
    camera->targetTexture = engine::Texture::CreateRenderTarget(512, 512, "RewardStudio");
    camera->SetEnabled(false);

    engine::RectTransform* holder = engine::CreateUIObject("SkinRewardPopup", site.root);
    holder->Stretch();
    DimOverlay(holder);
    engine::Image* frame = Panel("Frame", holder, {0.5f, 0.5f}, {0, 60}, {820, 980}, Paper, "rounded");
    engine::RectTransform* f = frame->rectTransform();
    engine::Image* band = Panel("Band", f, {0.5f, 1.0f}, {0, 40}, {900, 170}, Gold, "rounded");
    Title("Text", band->rectTransform(), "NEW SKIN!", 96);
    Icon("star", f, {0.5f, 0.5f}, {0, 40}, 620, ColorRGB(0xFFE28A, 0.7f));
    engine::RectTransform* pictureRt = Node("Character", f, {0.5f, 0.5f}, {0, 40}, {600, 600});
    auto* picture = pictureRt->gameObject()->AddComponent<engine::Image>();
    auto sprite = std::make_shared<engine::Sprite>();
    // The sprite wraps the camera's render target, so the picture shows whatever that camera last
    // drew. Texture and picture node are both square, which keeps the character's proportions.
    sprite->texture = camera->targetTexture;
    sprite->size = {512.0f, 512.0f};
    sprite->name = "RewardStudio";
    picture->SetSprite(sprite);
    picture->raycastTarget = false;
    engine::RectTransform* nameRt = Node("Name", f, {0.5f, 0.0f}, {0, 70}, {700, 110});
    engine::Text* name = Label("Text", nameRt, "", 72, Ink);

    // The component sits on the views object and not on the holder, so hiding the holder does not
    // switch off the component that must show it again.
    auto* popup = site.views->AddComponent<SkinRewardPopup>();
    popup->_unitView = view;
    popup->_mainHolder = holder->gameObject();
    popup->_mainFrame = f->transform();
    popup->_studioCamera = camera;
    popup->_skinName = name;
    holder->gameObject()->SetActive(false);
    return popup;
}
