/*
 * Builds the popup canvas in code: a backdrop over the screen, a frame holding four stacked cards,
 * and one close button they share. Register makes Build available under the resource name, and
 * GameUtils::ShowDialog instantiates it from there. Build only creates and wires the objects;
 * which card is seen is decided later by PopupController::UpdateUI from the m_Pops list filled
 * here. The small helpers keep one convention: they take an anchor as a fraction of the parent and
 * an offset from it.
 */
#include "services_kit/QuorrixPopupCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services_kit/NimbraPopup.h"
#include "services_kit/PopupController.h"
#include "services_kit/RateController.h"
#include "services_kit/RateItemHandler.h"

namespace {

using engine::Color;
using engine::ColorRGB;
using engine::RectTransform;

// Shared by the frame, the cards and their shadows, and the text widths derive from it: the title
// gets 900 - 80 = 820 units. The vertical offsets further down are fixed numbers, so a new height
// means checking them too.
constexpr glm::vec2 kCard{900.0f, 860.0f};
constexpr Color kInk = ColorRGB(0x2B3150);
constexpr Color kSoftInk = ColorRGB(0x6B7290);

// Anchored at `at` of the parent, centred on `pos` from there.
void Put(RectTransform* rt, glm::vec2 at, glm::vec2 pos, glm::vec2 size) {
    // Both anchors sit on the same point, so the element keeps the given size instead of following
    // the parent's.
    rt->SetAnchors(at, at);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
}

// The image keeps its default raycastTarget. Callers switch it off for decoration, so that a tap
// on it reaches the control underneath.
engine::Image* Shape(RectTransform* parent, const char* name, const char* sprite, glm::vec2 at, glm::vec2 pos,
                     glm::vec2 size, Color color) {
    RectTransform* rt = engine::CreateUIObject(name, parent);
    Put(rt, at, pos, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::Get(sprite));
    image->type = engine::Image::Type::Sliced;
    image->SetColor(color);
    return image;
}

engine::Text* Words(RectTransform* parent, const char* name, const std::string& text, float size, Color color,
                    bool bold = false) {
    RectTransform* rt = engine::CreateUIObject(name, parent);
    // The text fills its parent, so its position and wrapping width are set by the parent's
    // rectangle, not here.
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor(color);
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    t->raycastTarget = false;
    return t;
}

// `pos` is measured from the middle of the parent's bottom edge, so {0, 150} puts the centre 150
// units above the card's bottom. The caller attaches the action to the returned button.
engine::Button* PillButton(RectTransform* parent, const char* name, const std::string& caption, glm::vec2 pos,
                           float width, Color color) {
    engine::Image* back = Shape(parent, name, "pill", {0.5f, 0.0f}, pos, {width, 150.0f}, color);
    back->rectTransform()->SetPivot({0.5f, 0.5f});
    // A darker lip under the pill gives it some depth.
    engine::Image* lip = Shape(back->rectTransform(), "Lip", "pill", {0.5f, 0.5f}, {0.0f, -10.0f},
                               {width, 150.0f}, Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f});
    lip->raycastTarget = false;
    // Kept behind the face. Being 10 units lower at the same size, it shows as a 10-unit strip
    // along the bottom.
    lip->transform()->SetAsFirstSibling();
    engine::Image* face = Shape(back->rectTransform(), "Face", "pill", {0.5f, 0.5f}, {0.0f, 0.0f}, {width, 150.0f}, color);
    face->raycastTarget = false;
    // The back turns invisible but remains the tap area, because the lip and the face do not take
    // taps. Its first colour is therefore never seen.
    back->SetColor(engine::Colors::Clear);
    engine::Text* label = Words(face->rectTransform(), "Label", caption, 58.0f, engine::Colors::White, true);
    label->shadowOffset = {0.0f, -4.0f};
    auto* button = back->gameObject()->AddComponent<engine::Button>();
    // The button's graphic is the visible face, since the back it sits on is clear.
    button->targetGraphic.Reset(face);
    return button;
}

// One card: a badge with an icon over its top edge, a title and a message.
struct Card {
    // Plain pointers into the built hierarchy: `popup` goes into the controller's list, and `body`
    // is the parent for the buttons and stars added afterwards.
    NimbraPopup* popup;
    RectTransform* body;
};

Card MakeCard(RectTransform* parent, const char* name, QuorrixPopupType type, bool closeable, const char* icon,
              Color badge, const std::string& title, const std::string& message) {
    RectTransform* rt = engine::CreateUIObject(name, parent);
    // Each card root fills the same frame, so the cards lie exactly on top of each other and only
    // one may be active at a time.
    rt->Stretch();
    auto* popup = rt->gameObject()->AddComponent<NimbraPopup>();
    popup->type = type;
    // PopupController::UpdateUI reads this to show or hide the shared close button.
    popup->isCloseable = closeable;

    Shape(rt, "Shadow", "rounded", {0.5f, 0.5f}, {0.0f, -16.0f}, kCard, Color{0.05f, 0.07f, 0.15f, 0.35f})->raycastTarget =
        false;
    engine::Image* card = Shape(rt, "Card", "rounded", {0.5f, 0.5f}, {0.0f, 0.0f}, kCard, ColorRGB(0xFDFBF7));
    RectTransform* body = card->rectTransform();
    // Centred on the card's top edge, so half of it stands above the card. At 250 against the
    // disc's 210 it leaves a 20-unit rim in the card's own colour.
    Shape(body, "BadgeRing", "circle", {0.5f, 1.0f}, {0.0f, 0.0f}, {250.0f, 250.0f}, ColorRGB(0xFDFBF7))->raycastTarget =
        false;
    engine::Image* disc = Shape(body, "Badge", "circle", {0.5f, 1.0f}, {0.0f, 0.0f}, {210.0f, 210.0f}, badge);
    disc->raycastTarget = false;
    Shape(disc->rectTransform(), "Icon", icon, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}, engine::Colors::White)
        ->raycastTarget = false;

    RectTransform* titleRt = engine::CreateUIObject("Title", body);
    // Spans 140 to 240 units below the top edge, clear of the badge ring, which reaches down 125.
    Put(titleRt, {0.5f, 1.0f}, {0.0f, -190.0f}, {kCard.x - 80.0f, 100.0f});
    Words(titleRt, "Text", title, 64.0f, kInk, true)->autoSize = true;
    RectTransform* messageRt = engine::CreateUIObject("Message", body);
    // Spans 270 to 440 units below the top edge, which leaves 30 units under the title.
    Put(messageRt, {0.5f, 1.0f}, {0.0f, -355.0f}, {kCard.x - 140.0f, 170.0f});
    Words(messageRt, "Text", message, 44.0f, kSoftInk)->lineSpacing = 1.15f;
    return {popup, body};
}

// Builds the five star buttons and hands them to the rating controller, which must already exist.
void AddStars(RectTransform* body, RateController* rate) {
    RectTransform* row = engine::CreateUIObject("Stars", body);
    // The row's centre is 370 above the card's bottom, so it starts at 295, above the submit
    // button that ends at 225. Its width is five steps of 144.
    Put(row, {0.5f, 0.0f}, {0.0f, 370.0f}, {720.0f, 150.0f});
    for (int i = 0; i < 5; ++i) {
        // The offsets come out as -288, -144, 0, 144 and 288, centred on the row. Slots of 140
        // leave 4 units between them. The slot is transparent and takes the tap for both star
        // images.
        engine::Image* slot = Shape(row, "Star", "circle", {0.5f, 0.5f},
                                    {(static_cast<float>(i) - 2.0f) * 144.0f, 0.0f}, {140.0f, 140.0f}, engine::Colors::Clear);
        auto* item = slot->gameObject()->AddComponent<RateItemHandler>();
        item->m_Index = i;
        // The grey and the yellow star share one place and size; the item receives both objects
        // and switches between them.
        engine::Image* dim = Shape(slot->rectTransform(), "Off", "star", {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f},
                                   ColorRGB(0xDCDDE6));
        engine::Image* lit = Shape(slot->rectTransform(), "On", "star", {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f},
                                   ColorRGB(0xFFC83D));
        dim->raycastTarget = lit->raycastTarget = false;
        item->m_DisableSprite.Reset(dim->gameObject());
        item->m_EnableSprite.Reset(lit->gameObject());
        // Called after both star objects have been handed over, so the item has them when it sets
        // its first state.
        item->SetEnable(false);
        auto* button = slot->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic.Reset(lit);
        button->onClick += engine::Delegate<void()>(item, &RateItemHandler::OnClick);
        // Appended from left to right, so a star's place in the list matches its m_Index.
        rate->m_RateItems.emplace_back(item);
    }
}

}  // namespace

void QuorrixPopupCanvas::Register() {
    const std::string name(kResourceName);
    // Stores the function without calling it; the canvas is built on instantiation. The Has test
    // keeps a builder already registered under this name.
    if (!engine::Prefabs::Has(name)) engine::Prefabs::Register(name, &QuorrixPopupCanvas::Build);
}

engine::GameObject* QuorrixPopupCanvas::Build(engine::Transform* parent) {
    RectTransform* root = engine::CreateUIObject("QuorrixPopup", nullptr);
    if (parent) root->transform()->SetParent(parent, false);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // A canvas without a parent survives scene loads, which is why PopupController::ResetScene
    // closes it by hand. One with a parent shares its parent's life.
    if (!parent) engine::SceneManager::DontDestroyOnLoad(root->gameObject());

    // The backdrop takes every tap: nothing under a prompt reacts while it is up.
    engine::Image* dim = Shape(root, "Backdrop", "white", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                               Color{0.06f, 0.08f, 0.16f, 0.62f});
    // Replaces the zero size passed above, so the backdrop covers the whole canvas at any screen
    // size.
    dim->rectTransform()->Stretch();
    dim->type = engine::Image::Type::Simple;

    RectTransform* frame = engine::CreateUIObject("Frame", root);
    // The frame has the card's size, so the frame's corners are the card's corners. Moved down 40,
    // the card's bottom is 470 below the centre and the badge ring's top 515 above it (430 - 40 +
    // 125), which roughly balances the two.
    Put(frame, {0.5f, 0.5f}, {0.0f, -40.0f}, {kCard.x, kCard.y});
    auto* controller = root->gameObject()->AddComponent<PopupController>();
    // OnClose destroys this object, so the backdrop and all the cards go together.
    controller->root.Reset(root->gameObject());

    using T = QuorrixPopupType;
    // Plain message (also the thanks after a low rating).
    Card simple = MakeCard(frame, "Simple", T::SIMPLE, true, "heart", ColorRGB(0xFF6F91), "Thank you!",
                           "Thanks for your rating. We read every one and keep making Hide & Seek better.");
    PillButton(simple.body, "BtnOk", "OK", {0.0f, 150.0f}, 440.0f, ColorRGB(0x4CC36A))
        ->onClick += engine::Delegate<void()>(controller, &PopupController::OnClose);

    // Rating: five stars and a submit button.
    Card rate = MakeCard(frame, "Rate", T::RATE, true, "star", ColorRGB(0xFFB320), "Enjoying Hide & Seek?",
                         "Tap the stars to rate us.");
    // Sits on the rate card itself, next to its NimbraPopup, and needs the canvas root as well as
    // the stars added below.
    auto* rateController = rate.popup->gameObject()->AddComponent<RateController>();
    rateController->popupRoot.Reset(root->gameObject());
    AddStars(rate.body, rateController);
    PillButton(rate.body, "BtnSubmit", "SUBMIT", {0.0f, 150.0f}, 440.0f, ColorRGB(0x3FA9F5))
        ->onClick += engine::Delegate<void()>(rateController, &RateController::Rate);

    // Update: to the store, or later.
    Card update = MakeCard(frame, "Update", T::UPDATE, true, "arrow", ColorRGB(0x4CC36A), "Update available",
                           "A new version of Hide & Seek is waiting in the store, with fixes and new fun.");
    // Two buttons of 380 centred at -200 and 200 leave a 20-unit gap and end 390 from the middle,
    // inside the card's half width of 450.
    PillButton(update.body, "BtnUpdate", "UPDATE", {-200.0f, 150.0f}, 380.0f, ColorRGB(0x4CC36A))
        ->onClick += engine::Delegate<void()>(controller, &PopupController::UpdateClick);
    PillButton(update.body, "BtnLater", "LATER", {200.0f, 150.0f}, 380.0f, ColorRGB(0xA3A9C2))
        ->onClick += engine::Delegate<void()>(controller, &PopupController::OnClose);

    // Internet required: try again (reloads the scene) or quit; it cannot be dismissed.
    Card offline = MakeCard(frame, "ConnectionRequired", T::CONNECTION_REQUIRED, false, "cross", ColorRGB(0xFF6B5B),
                            "No internet", "Hide & Seek needs an internet connection. Connect and try again.");
    // This card is built with closeable = false, so UpdateUI hides the shared close button and
    // RETRY and QUIT are the ways out. RETRY destroys this popup as well as reloading the scene.
    PillButton(offline.body, "BtnRetry", "RETRY", {-200.0f, 150.0f}, 380.0f, ColorRGB(0x3FA9F5))
        ->onClick += engine::Delegate<void()>(controller, &PopupController::ResetScene);
    PillButton(offline.body, "BtnQuit", "QUIT", {200.0f, 150.0f}, 380.0f, ColorRGB(0xA3A9C2))
        ->onClick += engine::Delegate<void()>(controller, &PopupController::CloseApplication);

    // UpdateUI only switches panels found in this list. A card left out would stay active whatever
    // m_Type says, so a new card has to be added here.
    for (Card c : {simple, rate, update, offline}) controller->m_Pops.emplace_back(c.popup);

    // The shared close button at the card's top right corner.
    engine::Image* close = Shape(frame, "BtnClose", "circle", {1.0f, 1.0f}, {-30.0f, -30.0f}, {110.0f, 110.0f},
                                 ColorRGB(0xFF6B5B));
    // Does not take taps, so a tap on the cross lands on the round button behind it.
    Shape(close->rectTransform(), "Icon", "cross", {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}, engine::Colors::White)
        ->raycastTarget = false;
    auto* closeButton = close->gameObject()->AddComponent<engine::Button>();
    closeButton->onClick += engine::Delegate<void()>(controller, &PopupController::OnClose);
    // It belongs to the frame and not to a card, so it stays when the cards are switched; the
    // controller needs this reference to hide it for the card that may not be closed.
    controller->m_ButtonClose.Reset(closeButton);

    // The card pops in.
    frame->transform()->SetLocalScale(glm::vec3(0.85f));
    // Only the frame is scaled, so the backdrop covers the screen from the first frame. OutBack
    // runs slightly past full size before settling, and ignoring the time scale lets the animation
    // play while the game is paused at zero.
    engine::TweenScale(*frame->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetIgnoreTimeScale();
    return root->gameObject();
}
