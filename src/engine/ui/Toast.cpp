#include "engine/ui/Toast.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine {
namespace {

constexpr int kOrder = 29000;  // above the screens, below a full-screen notice

class ToastTimer : public Component {
public:
    double until = 0.0;
    void Update() override {
        if (Time::realtimeSinceStartup() >= until) Toast::Hide();
    }
};

Ref<GameObject>& Shown() {
    static Ref<GameObject> shown;
    return shown;
}
std::string& ShownText() {
    static std::string text;
    return text;
}

}  // namespace

void Toast::Show(const std::string& text, double seconds) {
    Hide();
    Canvas* canvas = UIFactory::ScreenCanvas("Toast", kOrder);
    GameObject* root = canvas->gameObject();
    SceneManager::DontDestroyOnLoad(root);
    RectTransform* rt = UIFactory::Root(canvas);
    RectTransform* pill = UIFactory::Place(CreateUIObject("Pill", rt), {0.5f, 0.0f}, {0.0f, 260.0f}, {900.0f, 120.0f});
    auto* back = pill->gameObject()->AddComponent<Image>();
    back->SetSprite(Sprites::Get("pill"));
    back->type = Image::Type::Sliced;
    back->SetColor({0.10f, 0.12f, 0.20f, 0.9f});
    back->raycastTarget = false;
    Text* label = UIFactory::Label("Text", pill, text, 46.0f);
    label->SetColor({1, 1, 1, 1});
    label->autoSize = true;
    label->raycastTarget = false;
    root->AddComponent<ToastTimer>()->until = Time::realtimeSinceStartup() + seconds;
    Shown() = Ref<GameObject>(root);
    ShownText() = text;
}

void Toast::Hide() {
    if (GameObject* shown = Shown().get()) Object::Destroy(shown);
    Shown() = {};
    ShownText().clear();
}

std::string Toast::Current() { return Shown().get() ? ShownText() : std::string(); }

}  // namespace engine
