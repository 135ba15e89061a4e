#pragma once

#include "Engine/Content/FieldVisitor.h"

namespace LoomLib {

// Axes a pose leaves as they are.
struct IgnoreTransformAxis {
    bool x = false;
    bool y = false;
    bool z = false;

    void Fields(Engine::FieldVisitor& visitor) {
        visitor.Field("x", x);
        visitor.Field("y", y);
        visitor.Field("z", z);
    }
};

} // namespace LoomLib
