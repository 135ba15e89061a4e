#pragma once

#include "Engine/Math/Vector2.h"

#include <vector>

namespace Tests {

// The closed outline a drawn line hands to its polygon collider, as the line view builds it from the
// line's mesh: per box the corners A0 A1 A1 B1 B1 A0 going along, then A1 B1 A1 B1 A1 A0 per box
// coming back (repeated points included).
inline std::vector<Engine::Vector2> DrawnLineOutline(const std::vector<Engine::Vector2>& points,
                                                     float width) {
    using Engine::Vector2;
    const std::size_t n = points.size();
    if (n < 2) return {};
    std::vector<Vector2> a(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 in = i > 0 ? points[i] - points[i - 1] : Vector2();
        Vector2 out = i + 1 < n ? points[i + 1] - points[i] : Vector2();
        Vector2 sum = in + out;
        float m = sum.Magnitude();
        Vector2 dir = m > 0.00001f ? sum / m : Vector2();
        Vector2 off = Vector2(-dir.y, dir.x) * width * 0.5f;
        a[i] = points[i] - off;
        b[i] = points[i] + off;
    }
    std::vector<Vector2> outline;
    for (std::size_t i = 1; i < n; ++i)
        outline.insert(outline.end(), {a[i - 1], a[i], a[i], b[i], b[i], a[i - 1]});
    for (std::size_t i = n - 1; i >= 1; --i)
        outline.insert(outline.end(), {a[i], b[i], a[i], b[i], a[i], a[i - 1]});
    return outline;
}

} // namespace Tests
