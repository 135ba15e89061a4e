#pragma once

#include "Engine/Device/Input.h"
#include "Engine/Math/Vector2.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Main {

// One finger stroke of a scripted play, in screen pixels of the design resolution, y up.
struct StrokeLine {
    std::vector<Engine::Vector2> points;
    // Seconds from the previous stroke's lift to this one's touch-down (the first: from the start).
    float after = 0.0f;
};

// The scripted strokes of the command line and of solution files, drawn one after another.
class Stroke {
public:
    using Lines = std::vector<StrokeLine>;

    // A stroke file is read only up to this size, and all strokes together have at most this many
    // points, so a wrong argument (a device, a huge file) cannot run the program out of memory.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxPoints = 10000;
    static constexpr std::size_t kMaxStrokes = 100;
    static constexpr float kMaxAfter = 60.0f;

    // "x,y x,y ..." (strokes parted by "|", each drawn right after the one before) or "@FILE": a
    // solution file {"stroke": [[x, y], ...]} or {"strokes": [{"points": [[x, y], ...], "after": S},
    // ...]}. Every coordinate must be a finite number. Empty, with `error` naming the stroke and the
    // field, when the text or file is not a stroke.
    static std::optional<Lines> Parse(const std::string& text, std::string& error);

    static std::size_t PointCount(const Lines& lines);
    // The pointer events that draw the strokes in order, each point `step` seconds after the one
    // before; `map` turns a stroke point into a screen position.
    static std::vector<Engine::ScriptedPointerEvent>
    Script(const Lines& lines, float step, const std::function<Engine::Vector2(Engine::Vector2)>& map = {});

private:
    static std::optional<Lines> ParseFile(const std::string& path, std::string& error);
    static std::optional<Lines> ParseInline(const std::string& text, std::string& error);
};

} // namespace Main
