#pragma once
// Where two lines (or, with checkOnInside, two segments) cross; used to pin the off-screen
// seeker arrow to the screen edge.

#include <glm/vec2.hpp>

class LineIntersection {
public:
    static constexpr float kTolerance = 0.01f;

    // On success writes the point and returns true; otherwise the point is (0, 0).
    static bool FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                 float y4, bool checkOnInside, glm::vec2& point,
                                 float tolerance = kTolerance);
    static bool FindIntersection(const glm::vec2& p1, const glm::vec2& p2, float x3, float y3, float x4,
                                 float y4, bool checkOnInside, glm::vec2& point,
                                 float tolerance = kTolerance);
};
