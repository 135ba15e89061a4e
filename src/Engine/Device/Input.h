#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels, y up from the bottom
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// A pointer event at a time, for scripted play (tests, headless runs).
struct ScriptedPointerEvent {
    enum class Kind { Down, Move, Up };
    float time = 0.0f; // seconds of unscaled time after the script starts
    Kind kind = Kind::Down;
    Vector2 position; // screen pixels, y up from the bottom
};

// Touches and the mouse, as the game reads them once per frame. The platform feeds pointer events
// between frames; BeginFrame turns them into this frame's phases. On a desktop the primary mouse
// button also acts as touch 0, so game code written for touches plays with the mouse.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();

    // Feeding (platform, scripts). Positions in screen pixels, y up.
    static void PointerDown(int id, Vector2 position, bool isMouse);
    static void PointerMove(int id, Vector2 position, bool isMouse);
    static void PointerUp(int id, Vector2 position, bool isMouse);
    static void MouseMove(Vector2 position);

    // Replays timed pointer events from now on, as the mouse (id 0).
    static void PlayScript(std::vector<ScriptedPointerEvent> events);
    static bool IsScriptPlaying();
    // A stroke as the finger draws it: down at the first point, moves through the rest at `step`
    // seconds per point, up at the last.
    static std::vector<ScriptedPointerEvent> StrokeScript(const std::vector<Vector2>& points, float startTime,
                                                          float step = 1.0f / 60.0f);

    // Called by the frame loop before anything reads input.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine
