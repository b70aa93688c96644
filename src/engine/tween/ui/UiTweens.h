#pragma once
// Tween shortcuts for the UI toolkit, the renderer's tints and the camera's zoom. Each tween
// has the component as its target (Tween::Kill(&image) stops it) and dies quietly with it.
// Built as engine_tween_ui so that the tween engine itself needs neither.

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Camera;
class MeshRenderer;
class SpriteRenderer;

Tween TweenFade(CanvasGroup& group, float endAlpha, float duration);
Tween TweenFade(Graphic& graphic, float endAlpha, float duration);  // images and texts
Tween TweenColor(Graphic& graphic, Color end, float duration);
Tween TweenFillAmount(Image& image, float end, float duration);
Tween TweenAnchorPos(RectTransform& rect, glm::vec2 end, float duration);
Tween TweenAnchorPosX(RectTransform& rect, float endX, float duration);
Tween TweenAnchorPosY(RectTransform& rect, float endY, float duration);
Tween TweenSizeDelta(RectTransform& rect, glm::vec2 end, float duration);
// The vertical field of view in degrees (the zoom).
Tween TweenFieldOfView(Camera& camera, float endDegrees, float duration);
Tween TweenTint(MeshRenderer& renderer, Color end, float duration);
Tween TweenFade(SpriteRenderer& sprite, float endAlpha, float duration);
Tween TweenColor(SpriteRenderer& sprite, Color end, float duration);

}  // namespace engine
