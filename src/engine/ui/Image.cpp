/*
 * Builds the geometry of a sprite in a rectangle. Populate settles the sprite, tint and aspect,
 * sets the texture, then emits one quad, a nine-patch through Sliced or a triangle fan through
 * Radial. Partial fills cut positions and texture coordinates together, so the sprite is uncovered
 * instead of squeezed. Sliced and Radial add shapes under the texture Populate has set, so they
 * must run after it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Maps a point of the rectangle linearly to the sprite's part of the texture. The lower bound on
// the size avoids dividing by zero for an empty rectangle.
glm::vec2 UVAt(const glm::vec4& uvRect, const glm::vec4& rect, glm::vec2 p) {
    const glm::vec2 t = (p - glm::vec2(rect.x, rect.y)) / glm::max(glm::vec2(rect.z, rect.w), glm::vec2(1e-6f));
    return glm::vec2(uvRect.x, uvRect.y) + t * glm::vec2(uvRect.z, uvRect.w);
}
}  // namespace

void Image::SetNativeSize() {
    if (!_sprite) return;
    if (auto* rt = rectTransform()) rt->SetSize(_sprite->size);
}

void Image::Populate(UIMesh& mesh, const glm::vec4& rectIn, float) {
    // Without a sprite the white one stands in, so the image still shows as a plain coloured box.
    const SpritePtr& sp = _sprite ? _sprite : Sprites::White();
    const Color c = _color * stateTint;
    glm::vec4 rect = rectIn;
    if (preserveAspect && sp->size.x > 0 && sp->size.y > 0 && type != Type::Sliced) {
        const float ar = sp->size.x / sp->size.y;
        // Shrinks the side that is too long and centres the result: a square sprite in a 200 x 100
        // rectangle gets width 100 and moves right by 50.
        if (rect.z / rect.w > ar) {
            const float w = rect.w * ar;
            rect.x += (rect.z - w) * 0.5f;
            rect.z = w;
        } else {
            const float h = rect.z / ar;
            rect.y += (rect.w - h) * 0.5f;
            rect.w = h;
        }
    }
    mesh.SetTexture(sp->texture.get());
    // A sliced image whose sprite has no border drops through to the plain quad below.
    if (type == Type::Sliced && sp->hasBorder()) {
        if (fillSliced) {
            // A filled pill stays a pill: shorten it while it is longer than its two ends, then clip.
            const float ends = (sp->border.x + sp->border.z) * pixelsPerUnitMultiplier;
            // With ends of 40 and a width of 200, fill 0.5 draws a whole pill 100 wide. Fill 0.1
            // gives 20, too short for both ends, so a pill 40 wide is drawn and cut at 20.
            const float w = rect.z * _fill;
            if (w <= 0.0f) return;
            if (w >= ends) {
                Sliced(mesh, {rect.x, rect.y, w, rect.w}, c, rect.x + w);
                return;
            }
            Sliced(mesh, {rect.x, rect.y, std::min(rect.z, ends), rect.w}, c, rect.x + w);
            return;
        }
        Sliced(mesh, rect, c, rect.x + rect.z);
        return;
    }
    if (type != Type::Filled) {
        mesh.Rect({rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}, sp->uvRect, c);
        return;
    }
    if (_fill <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        Radial(mesh, rect, c);
        return;
    }
    glm::vec2 mn{rect.x, rect.y}, mx{rect.x + rect.z, rect.y + rect.w};
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == 1)
            mn.x = mx.x - rect.z * _fill;
        else
            mx.x = mn.x + rect.z * _fill;
    } else {
        if (fillOrigin == 1)
            mn.y = mx.y - rect.w * _fill;
        else
            mx.y = mn.y + rect.w * _fill;
    }
    // Texture coordinates come from the cut corners: at fill 0.25 both the quad and its texture
    // area cover a quarter.
    const glm::vec2 a = UVAt(sp->uvRect, rect, mn), b = UVAt(sp->uvRect, rect, mx);
    mesh.Rect(mn, mx, {a.x, a.y, b.x - a.x, b.y - a.y}, c);
}

// Splits the rectangle into three columns and three rows and drops whatever lies right of clipX1.
// Corner patches keep their size while the middle ones stretch.
void Image::Sliced(UIMesh& mesh, const glm::vec4& rect, Color c, float clipX1) {
    const Sprite& sp = *(_sprite ? _sprite : Sprites::White());
    const float k = pixelsPerUnitMultiplier;
    glm::vec4 b = sp.border * k;  // left, bottom, right, top in canvas units
    // Borders larger than the rectangle shrink evenly so corners stay round.
    const float sx = rect.z < b.x + b.z ? rect.z / std::max(b.x + b.z, 1e-6f) : 1.0f;
    const float sy = rect.w < b.y + b.w ? rect.w / std::max(b.y + b.w, 1e-6f) : 1.0f;
    // One factor serves both axes, since separate ones would distort the corners. Borders of 20 +
    // 20 in a width of 30 give 0.75, so each becomes 15, if the height needs no smaller factor.
    const float s = std::min(sx, sy);
    b *= s;
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.z - b.z, rect.x + rect.z};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.w - b.w, rect.y + rect.w};
    const glm::vec4 uv = sp.uvRect;
    const glm::vec2 px = {uv.z / std::max(sp.size.x, 1e-6f), uv.w / std::max(sp.size.y, 1e-6f)};
    // Texture cuts use the sprite's own border, not the scaled one, so a shrunken corner still
    // shows its whole picture.
    const glm::vec4 bp = sp.border;
    const float us[4] = {uv.x, uv.x + bp.x * px.x, uv.x + uv.z - bp.z * px.x, uv.x + uv.z};
    const float vs[4] = {uv.y, uv.y + bp.y * px.y, uv.y + uv.w - bp.w * px.y, uv.y + uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            float x0 = xs[i], x1 = xs[i + 1];
            if (x1 - x0 <= 1e-5f || ys[j + 1] - ys[j] <= 1e-5f) continue;
            if (x0 >= clipX1) continue;
            float u0 = us[i], u1 = us[i + 1];
            if (x1 > clipX1) {
                // Cuts the texture in the same proportion: a patch from 0 to 20 clipped at 5 keeps
                // a quarter of its width in both.
                u1 = u0 + (u1 - u0) * (clipX1 - x0) / (x1 - x0);
                x1 = clipX1;
            }
            mesh.Rect({x0, ys[j]}, {x1, ys[j + 1]}, {u0, vs[j], u1 - u0, vs[j + 1] - vs[j]}, c);
        }
    }
}

void Image::Radial(UIMesh& mesh, const glm::vec4& rect, Color c) {
    const Sprite& sp = *(_sprite ? _sprite : Sprites::White());
    const glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    const glm::vec2 half{rect.z * 0.5f, rect.w * 0.5f};
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    // Angles measured clockwise from the origin direction, in a square-normalised space.
    const float startAngles[4] = {-std::numbers::pi_v<float> * 0.5f, 0.0f, std::numbers::pi_v<float> * 0.5f, std::numbers::pi_v<float>};
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    auto boundary = [&](float a) {
        // Dividing by the larger component puts the direction on the edge of a square, which is
        // then scaled to the rectangle. Corners thus stay at 45 degrees plus quarter turns,
        // whatever the aspect.
        glm::vec2 d{std::cos(a), std::sin(a)};
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        d /= m;  // onto the unit square
        return centre + d * half;
    };
    const float sweep = _fill * kTau;
    // Boundary points: start, every corner crossed, end.
    float angles[8];
    int n = 0;
    angles[n++] = 0.0f;
    // A triangle spanning a corner would cut it off, so each corner inside the sweep becomes a
    // point of its own. Bottom origin, clockwise, fill 0.25: the sweep is 90 degrees, one corner
    // lies at 45, and two triangles result.
    for (int k = 0; k < 4; ++k) {
        // Corner angles relative to the start, walking in the fill direction.
        const float corner = std::numbers::pi_v<float> * 0.25f + std::numbers::pi_v<float> * 0.5f * static_cast<float>(k);
        float rel = dir > 0 ? corner - start : start - corner;
        rel = std::fmod(rel + 2 * kTau, kTau);
        if (rel > 1e-5f && rel < sweep - 1e-5f) angles[n++] = rel;
    }
    angles[n++] = sweep;
    // Clockwise from the bottom, the corners are found at 225, 135, 45 and 315 degrees, so they
    // need sorting. The first and last entries are already in place and stay out of it.
    for (int i = 2; i < n - 1; ++i)  // at most four corners between start and end
        for (int j = i; j > 1 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
    const glm::vec2 cuv = UVAt(sp.uvRect, rect, centre);
    for (int i = 0; i + 1 < n; ++i) {
        const glm::vec2 p0 = boundary(start + dir * angles[i]), p1 = boundary(start + dir * angles[i + 1]);
        const glm::vec2 p[3] = {centre, p0, p1};
        const glm::vec2 t[3] = {cuv, UVAt(sp.uvRect, rect, p0), UVAt(sp.uvRect, rect, p1)};
        mesh.Triangle(p, t, c);
    }
}

}  // namespace engine
