#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Main {

// The flags of the inkguard program.
struct CommandLine {
    bool headless = false;
    bool dev = false;
    bool help = false;
    std::optional<float> seconds;
    std::optional<int> frames;
    std::string screenshot;
    std::string scene;
    std::optional<int> stage;
    // The window's size in pixels; unset: the 750 x 1334 design.
    std::optional<int> width;
    std::optional<int> height;
    std::string dataDir;
    std::string contentDir;
    std::string baseUrl;
    std::string deeplink;
    std::string stroke; // "x,y x,y ..." or "@FILE"
    std::string report; // "json"
    std::vector<std::string> errors;

    static CommandLine Parse(int argc, char** argv);
    static const char* Usage();
};

} // namespace Main
