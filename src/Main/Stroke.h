#pragma once

#include "Engine/Math/Vector2.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Main {

// A scripted stroke of the command line, in screen pixels of the design resolution, y up.
class Stroke {
public:
    // A stroke file is read only up to this size, and a stroke has at most this many points, so a
    // wrong argument (a device, a huge file) cannot run the program out of memory.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxPoints = 10000;

    // "x,y x,y ..." or "@FILE" (a solution file {"stroke": [[x, y], ...]}). Every coordinate must be
    // a finite number. Empty, with `error` set, when the text or file is not a stroke.
    static std::optional<std::vector<Engine::Vector2>> Parse(const std::string& text, std::string& error);

private:
    static std::optional<std::vector<Engine::Vector2>> ParseFile(const std::string& path, std::string& error);
    static std::optional<std::vector<Engine::Vector2>> ParseInline(const std::string& text,
                                                                   std::string& error);
};

} // namespace Main
