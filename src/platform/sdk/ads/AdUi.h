#pragma once
// The few UI builders the ad stand-ins' overlay and banner share: a kept root canvas, a tinted
// panel, a label filling its parent, and the deferred destroy of a root.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform::ad_ui {

// A root screen canvas drawn at `order`, kept across scene loads.
inline engine::RectTransform* Canvas(const char* name, int order) {
    engine::RectTransform* rt = engine::CreateUIObject(name, nullptr);
    rt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = order;
    engine::SceneManager::DontDestroyOnLoad(rt->gameObject());
    return rt;
}

inline engine::Image* Panel(engine::RectTransform* parent, const char* name, const char* sprite, engine::Color color) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->SetSprite(engine::Sprites::Get(sprite));
    img->type = engine::Image::Type::Sliced;
    img->SetColor(color);
    return img;
}

inline engine::Text* Label(engine::RectTransform* parent, const char* name, float size, engine::Color color,
                           engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->fontSize = size;
    t->alignment = align;
    t->SetColor(color);
    t->raycastTarget = false;
    return t;
}

inline void DestroyLater(engine::Ref<engine::GameObject>& root) {
    if (root && engine::Engine::HasCurrent()) engine::Object::Destroy(root.get());
    root.Reset();
}

}  // namespace platform::ad_ui
