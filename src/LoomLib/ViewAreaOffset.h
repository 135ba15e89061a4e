/*
 * Holds four edge distances as one value that can be subtracted, compared and loaded by field
 * name.
 */
#pragma once

#include "Engine/Content/FieldVisitor.h"

#include <cstdint>

namespace LoomLib {

// How far a UI element's edges move in from the screen's edges, in UI pixels.
struct ViewAreaOffset {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;

    constexpr ViewAreaOffset() = default;
    // The order is top, bottom, left, right; four plain integers in another order would compile
    // unnoticed.
    constexpr ViewAreaOffset(std::int32_t top_, std::int32_t bottom_, std::int32_t left_, std::int32_t right_)
        : top(top_), bottom(bottom_), left(left_), right(right_) {}

    // Works edge by edge, so a result is negative where the other offset is larger.
    constexpr ViewAreaOffset operator-(const ViewAreaOffset& o) const {
        return {top - o.top, bottom - o.bottom, left - o.left, right - o.right};
    }
    constexpr bool operator==(const ViewAreaOffset&) const = default;

    void Fields(Engine::FieldVisitor& visitor) {
        visitor.Field("top", top);
        visitor.Field("bottom", bottom);
        visitor.Field("left", left);
        visitor.Field("right", right);
    }
};

} // namespace LoomLib
