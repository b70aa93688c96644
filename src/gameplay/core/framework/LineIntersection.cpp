/*
 * Treats each line as y = m * x + c and solves for the shared point, with vertical lines taken
 * apart because their slope would divide by zero. Axis-parallel pairs are turned away first, so at
 * most one line is vertical when the solving starts. The segment check comes last, on the finished
 * point.
 */
#include "gameplay/core/framework/LineIntersection.h"

#include <algorithm>
#include <cmath>

namespace {
// Takes the ends in either order and widens the range by t; a horizontal or vertical segment has
// almost no extent on one axis, where rounding alone could reject a true hit.
bool Within(float v, float a, float b, float t) { return v >= std::min(a, b) - t && v <= std::max(a, b) + t; }
}  // namespace

bool LineIntersection::FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                        float y4, bool checkOnInside, glm::vec2& point, float tolerance) {
    const float t = tolerance;
    point = glm::vec2(0.0f);
    const bool firstVertical = std::fabs(x1 - x2) < t;
    const bool secondVertical = std::fabs(x3 - x4) < t;
    const bool firstHorizontal = std::fabs(y1 - y2) < t;
    const bool secondHorizontal = std::fabs(y3 - y4) < t;

    if (firstVertical && secondVertical && std::fabs(x1 - x3) < t) return false;      // the same line
    if (firstHorizontal && secondHorizontal && std::fabs(y1 - y3) < t) return false;  // the same line
    if ((firstVertical && secondVertical) || (firstHorizontal && secondHorizontal)) return false;  // parallel

    float x = 0.0f;
    float y = 0.0f;
    if (firstVertical) {
        const float m2 = (y4 - y3) / (x4 - x3);
        x = x1;
        y = m2 * x1 + (y3 - m2 * x3);
    } else {
        const float m1 = (y2 - y1) / (x2 - x1);
        const float c1 = y1 - m1 * x1;
        if (secondVertical) {
            x = x3;
            y = m1 * x3 + c1;
        } else {
            const float m2 = (y4 - y3) / (x4 - x3);
            const float c2 = y3 - m2 * x3;
            x = (c1 - c2) / (m2 - m1);
            y = c2 + m2 * x;
            // Also catches slanted parallels: slopes 1 and 1 with offsets 0 and 1 make x infinite
            // and the differences NaN. Every comparison with NaN is false, so the negated form
            // returns false where a plain ">= t" test would let it through.
            if (!(std::fabs(y - m1 * x - c1) < t && std::fabs(y - m2 * x - c2) < t)) return false;
        }
    }
    if (checkOnInside) {
        if (!Within(x, x1, x2, t) || !Within(y, y1, y2, t)) return false;
        if (!Within(x, x3, x4, t) || !Within(y, y3, y4, t)) return false;
    }
    point = glm::vec2(x, y);
    return true;
}

bool LineIntersection::FindIntersection(const glm::vec2& p1, const glm::vec2& p2, float x3, float y3,
                                        float x4, float y4, bool checkOnInside, glm::vec2& point,
                                        float tolerance) {
    return FindIntersection(p1.x, p1.y, p2.x, p2.y, x3, y3, x4, y4, checkOnInside, point, tolerance);
}
