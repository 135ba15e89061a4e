#pragma once

#include "Engine/Math/Vector3.h"

namespace LoomLib::Const {

struct TouchData {
    // Screen pixels, x to the right, y up from the bottom-left corner; z is 0 for touches.
    Engine::Vector3 Position;
    // The pointer is over a UI element this frame.
    bool OnUI = false;

    TouchData() = default;
    TouchData(Engine::Vector3 p, bool o) : Position(p), OnUI(o) {}
};

} // namespace LoomLib::Const
