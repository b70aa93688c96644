/*
 * Animates component properties by pairing a getter lambda with a setter lambda and an end value,
 * then tying the tween to the component through Bind. No start value is passed, so the starting
 * point comes from the getter. The lambdas hold a plain pointer that does not keep the component
 * alive, which is why each tween goes through Bind before it is returned.
 */
#include "engine/tween/ui/UiTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Targeting the component links the tween to it, so the raw pointer is safe whenever it runs.
template <class C>
Tween Bind(Tween tween, C& component) {
    // The upcast gives one address per component whatever C is. Targets are looked up as const
    // void*, and pointers to different bases of one object need not compare equal there.
    return tween.SetTarget(static_cast<Object*>(&component));
}
}  // namespace

Tween TweenFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    // SetAlpha clamps to 0..1, so an end beyond that range flattens early: going linearly from 0
    // to 1.25, the group is fully opaque at 80% of the duration.
    return Bind(Tween::To([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, endAlpha, duration),
                group);
}

Tween TweenFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return Bind(Tween::To([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, endAlpha, duration),
                graphic);
}

Tween TweenColor(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    // All four components are written, alpha included, so a TweenFade running on the same graphic
    // would compete with this one for alpha.
    return Bind(Tween::To([g] { return g->color(); }, [g](glm::vec4 v) { g->SetColor(v); }, end, duration),
                graphic);
}

Tween TweenFillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return Bind(
        Tween::To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration),
        image);
}

Tween TweenAnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Bind(Tween::To([r] { return r->anchoredPosition(); },
                          [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, end, duration),
                rect);
}

Tween TweenAnchorPosX(RectTransform& rect, float endX, float duration) {
    RectTransform* r = &rect;
    return Bind(Tween::To([r] { return r->anchoredPosition().x; },
                          [r](float v) {
                              // The current y is read again at each step instead of being captured
                              // once, so an x tween and a y tween can run on the same rectangle
                              // without undoing each other.
                              r->SetAnchoredPosition({v, r->anchoredPosition().y});
                          },
                          endX, duration),
                rect);
}

Tween TweenAnchorPosY(RectTransform& rect, float endY, float duration) {
    RectTransform* r = &rect;
    return Bind(Tween::To([r] { return r->anchoredPosition().y; },
                          [r](float v) {
                              r->SetAnchoredPosition({r->anchoredPosition().x, v});
                          },
                          endY, duration),
                rect);
}

Tween TweenSizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Bind(
        Tween::To([r] { return r->sizeDelta(); }, [r](glm::vec2 v) { r->SetSizeDelta(v); }, end, duration),
        rect);
}

Tween TweenFieldOfView(Camera& camera, float endDegrees, float duration) {
    Camera* c = &camera;
    return Bind(Tween::To([c] { return c->fieldOfView(); }, [c](float v) { c->SetFieldOfView(v); },
                          endDegrees, duration),
                camera);
}

Tween TweenTint(MeshRenderer& renderer, Color end, float duration) {
    MeshRenderer* m = &renderer;
    // The tint is a plain field, so each step assigns it directly with no clamping.
    return Bind(Tween::To([m] { return m->tint; }, [m](glm::vec4 v) { m->tint = v; }, end, duration),
                renderer);
}

Tween TweenFade(SpriteRenderer& sprite, float endAlpha, float duration) {
    SpriteRenderer* s = &sprite;
    return Bind(Tween::To([s] { return s->alpha(); }, [s](float v) { s->SetAlpha(v); }, endAlpha, duration),
                sprite);
}

Tween TweenColor(SpriteRenderer& sprite, Color end, float duration) {
    SpriteRenderer* s = &sprite;
    return Bind(Tween::To([s] { return s->color; }, [s](glm::vec4 v) { s->SetColor(v); }, end, duration),
                sprite);
}

}  // namespace engine
