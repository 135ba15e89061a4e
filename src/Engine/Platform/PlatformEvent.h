#pragma once

#include "Engine/Math/Vector2.h"

#include <cstdint>

namespace Engine::Platform {

// Paused and Resumed: the window was minimised and restored (the app's background and return).
enum class PlatformEventType { PointerDown, PointerMove, PointerUp, Quit, WindowResized, Paused, Resumed };

// One input or window event, as a platform reports it.
struct PlatformEvent {
    PlatformEventType type = PlatformEventType::PointerMove;
    // Pointer events: the position in framebuffer pixels (y down). Over a letterbox bar it lies
    // outside the frame.
    Vector2 position;
    // A touch's finger id; 0 for the mouse.
    std::int64_t pointerId = 0;
    bool isMouse = false;
    // Mouse button of a down or up: 0 left, 1 right, 2 middle; -1 for moves and touches.
    int button = -1;
    // WindowResized: the new window size in window pixels.
    int width = 0;
    int height = 0;
};

} // namespace Engine::Platform
