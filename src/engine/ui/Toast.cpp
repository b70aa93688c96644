/*
 * Builds a canvas with a pill image and a label near the bottom of the screen, then passes its
 * root to a shared ScreenMessage, which keeps, times and destroys it. Hide and Current forward to
 * that same message.
 */
#include "engine/ui/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMessage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine {
namespace {

constexpr int kToastOrder = 29000;  // above the screens, below a full-screen notice

// Separate from the notice's message, so a toast and a notice can be up together.
ScreenMessage& ToastMessage() {
    static ScreenMessage message;
    return message;
}

}  // namespace

void Toast::Show(const std::string& text, double seconds) {
    // The last toast goes before the new one is built.
    Hide();
    Canvas* canvas = UIFactory::ScreenCanvas("Toast", kToastOrder);
    GameObject* root = canvas->gameObject();
    RectTransform* rt = UIFactory::Root(canvas);
    RectTransform* pill = UIFactory::Place(CreateUIObject("Pill", rt), {0.5f, 0.0f}, {0.0f, 260.0f}, {900.0f, 120.0f});
    auto* back = pill->gameObject()->AddComponent<Image>();
    back->SetSprite(Sprites::Get("pill"));
    back->type = Image::Type::Sliced;
    back->SetColor({0.10f, 0.12f, 0.20f, 0.9f});
    // Switched off here and on the label, the only two graphics added here, so that touches reach
    // the controls underneath.
    back->raycastTarget = false;
    Text* label = UIFactory::Label("Text", pill, text, 46.0f);
    label->SetColor({1, 1, 1, 1});
    label->autoSize = true;
    label->raycastTarget = false;
    // Only now does the toast become current and its time start.
    ToastMessage().Show(root, text, seconds);
}

void Toast::Hide() { ToastMessage().Hide(); }

std::string Toast::Current() { return ToastMessage().Current(); }

}  // namespace engine
