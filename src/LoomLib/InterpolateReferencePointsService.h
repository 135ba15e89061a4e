#pragma once

#include "Engine/Math/Vector3.h"

#include <span>
#include <vector>

namespace LoomLib {

// Densifies reference points along a uniform Catmull-Rom curve through them; the first and last
// segments are quadratic so no point outside the list is needed.
class InterpolateReferencePointsService {
public:
    // Returns about dividedCount points: the count is rounded down to a multiple of the segment count
    // (points.size() - 1), and anything below one point per segment becomes one per segment. Each
    // segment is sampled at t = 0, 1/k, ..., (k-1)/k; the last sample is then replaced by the last
    // input point, so the result ends exactly there. Two points give a straight line. Fewer than two
    // points is an error: logged, and the result is empty.
    static std::vector<Engine::Vector3> Interpolate(std::span<const Engine::Vector3> points,
                                                    int dividedCount);

private:
    static Engine::Vector3 CatmullRomFirst(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                           Engine::Vector3 p2);
    static Engine::Vector3 CatmullRom(float t, Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                      Engine::Vector3 p3);
    static Engine::Vector3 CatmullRomLast(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                          Engine::Vector3 p2);
};

} // namespace LoomLib
