/*
 * Builds a screen canvas holding a dark shade, a panel, a heading and a body text, then gives its
 * root object to one shared ScreenMessage. From there that message owns the notice: it keeps the
 * object across scene loads, times it and destroys it. Hide and Current only forward to it.
 */
#include "engine/ui/Notice.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMessage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine {
namespace {

constexpr int kOrder = 30000;  // above every screen the game builds

// Built on the first call and shared by Show, Hide and Current, which is what keeps the notice to
// one at a time.
ScreenMessage& Message() {
    static ScreenMessage message;
    return message;
}

}  // namespace

void Notice::Show(const std::string& title, const std::string& detail, double seconds) {
    // The old notice is destroyed before the new canvas is built.
    Hide();
    Canvas* canvas = UIFactory::ScreenCanvas("Notice", kOrder);
    GameObject* root = canvas->gameObject();
    RectTransform* rt = UIFactory::Root(canvas);

    RectTransform* shade = UIFactory::Stretch(CreateUIObject("Shade", rt));
    shade->gameObject()->AddComponent<Image>()->SetColor({0.08f, 0.09f, 0.14f, 0.92f});
    RectTransform* panel = UIFactory::Place(CreateUIObject("Panel", rt), {0.5f, 0.5f}, {0.0f, 0.0f}, {920.0f, 560.0f});
    panel->gameObject()->AddComponent<Image>()->SetColor({0.97f, 0.95f, 0.9f, 1.0f});
    Text* heading = UIFactory::Label("Title", UIFactory::Place(CreateUIObject("TitleArea", panel), {0.5f, 1.0f},
                                                               {0.0f, -120.0f}, {820.0f, 170.0f}),
                                     title, 64.0f);
    heading->SetColor({0.85f, 0.3f, 0.25f, 1.0f});
    heading->autoSize = true;
    Text* body = UIFactory::Label("Detail", UIFactory::Place(CreateUIObject("DetailArea", panel), {0.5f, 0.0f},
                                                             {0.0f, 190.0f}, {820.0f, 300.0f}),
                                  detail, 40.0f);
    body->SetColor({0.2f, 0.2f, 0.24f, 1.0f});
    body->autoSize = true;

    // Handed over last, with the canvas complete. The joined string is what Current returns.
    Message().Show(root, title + "\n" + detail, seconds);
}

void Notice::Hide() { Message().Hide(); }

std::string Notice::Current() { return Message().Current(); }

}  // namespace engine
