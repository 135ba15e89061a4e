/*
 * Samples a smooth curve that passes through the given points. Interpolate shares the wanted count
 * evenly over the segments between neighbouring points and picks a formula per segment: cubic
 * where there is a neighbour on both sides, quadratic at the two ends.
 */
#include "LoomLib/InterpolateReferencePointsService.h"

#include "Engine/Core/Debug.h"

#include <string>

namespace LoomLib {

using Engine::Vector3;

std::vector<Vector3> InterpolateReferencePointsService::Interpolate(std::span<const Vector3> points,
                                                                    int dividedCount) {
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        Engine::Debug::LogError(
            "InterpolateReferencePointsService.Interpolate: needs at least 2 points, got " +
            std::to_string(n));
        return {};
    }

    const int segments = n - 1;
    const int perSegmentWanted = dividedCount / segments;
    // Rounds down to a whole number per segment: 4 points and a count of 10 give 3 segments of 3,
    // so 9 samples. A count too small for one each, zero or negative falls back to one per
    // segment.
    if (dividedCount % segments != 0) dividedCount = segments * perSegmentWanted;
    const int length = dividedCount > 0 ? dividedCount : segments;
    const int perSegment = length / segments;
    const float step = 1.0f / static_cast<float>(perSegment);

    std::vector<Vector3> result(static_cast<size_t>(length));
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < perSegment; ++j) {
            const float t = step * static_cast<float>(j);
            Vector3 p;
            if (n == 2) {
                // The quadratic end pieces need a third point; two points make a straight line.
                p = Vector3::LerpUnclamped(points[0], points[1], t);
            } else if (i == 0) {
                p = CatmullRomFirst(t, points[0], points[1], points[2]);
            } else if (i == n - 2) {
                p = CatmullRomLast(t, points[n - 3], points[n - 2], points[n - 1]);
            } else {
                p = CatmullRom(t, points[i - 1], points[i], points[i + 1], points[i + 2]);
            }
            result[static_cast<size_t>(i * perSegment + j)] = p;
        }
    }
    // t stops one step short of 1, so the last sample is replaced to make the curve end exactly on
    // the last point.
    result.back() = points[n - 1];
    return result;
}

// Runs from p0 at t = 0 to p1 at t = 1 and arrives with slope (p2 - p0) / 2, the slope CatmullRom
// starts with, so the join has no kink.
Vector3 InterpolateReferencePointsService::CatmullRomFirst(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    return 0.5f * (2.0f * p0 + (-3.0f * p0 + 4.0f * p1 - p2) * t + (p0 - 2.0f * p1 + p2) * (t * t));
}

Vector3 InterpolateReferencePointsService::CatmullRom(float t, Vector3 p0, Vector3 p1, Vector3 p2,
                                                      Vector3 p3) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (t * t) +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * (t * t * t));
}

// The mirror case: runs from p1 to p2, leaving p1 with slope (p2 - p0) / 2 to match the segment
// before it.
Vector3 InterpolateReferencePointsService::CatmullRomLast(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (p0 - 2.0f * p1 + p2) * (t * t));
}

} // namespace LoomLib
