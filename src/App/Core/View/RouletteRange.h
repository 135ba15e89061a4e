#pragma once

#include "Engine/Content/FieldVisitor.h"

namespace App::Core::View {

// One zone of the roulette bar, in the needle's horizontal anchored position.
struct RouletteRange {
    float Min = 0.0f;
    float Max = 0.0f;
    float Rate = 1.0f;

    // Kept for content written against it; the roulette finds zones by position instead.
    bool IsHit(float /*angle*/) const { return false; }

    void Fields(Engine::FieldVisitor& visitor) {
        visitor.Field("Min", Min);
        visitor.Field("Max", Max);
        visitor.Field("Rate", Rate);
    }
};

} // namespace App::Core::View
