/*
 * Holds a stroke's feedback interval and distance state; Clear resets the first-point flag and
 * distance, not the interval.
 */
#include "LoomLib/HapticWithDraw.h"

namespace LoomLib {

HapticWithDraw::HapticWithDraw(float intervalDistance) : _intervalDistance(intervalDistance) {}

void HapticWithDraw::Clear() {
    _firstPoint = true;
    _distance = 0.0f;
}

void HapticWithDraw::AddPoint(const Engine::Vector3& point) {}

} // namespace LoomLib
