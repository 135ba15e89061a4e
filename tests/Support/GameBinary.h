#pragma once

// Runs the real game binary and reads what it printed; its JSON report is the last line.

#include "Support/TempDir.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Tests {

struct GamePlay {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;
};

// `environment` goes before the binary on the shell line (e.g. "SDL_VIDEODRIVER=x ").
inline GamePlay RunBinary(const std::string& args, const std::string& environment = "") {
    std::string command = environment + std::string(INKGUARD_BINARY) + " " + args + " 2>&1";
    GamePlay play;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return play;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        play.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    play.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Log lines may come before the report.
    std::string last;
    std::istringstream lines(play.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    play.report = nlohmann::json::parse(last, nullptr, false);
    return play;
}

inline GamePlay PlayStageInBinary(int stageNo, const std::string& extra) {
    return RunBinary("--headless --scene InGame --stage " + std::to_string(stageNo) + " --report json " +
                     extra);
}

// "x,y x,y ..." along a straight piece, a point about every 15 design px.
inline std::string StrokeArg(float x0, float y0, float x1, float y1) {
    float length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    int n = std::max(1, static_cast<int>(length / 15.0f));
    std::string out;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        if (i) out += ' ';
        out += std::to_string(x0 + (x1 - x0) * t) + "," + std::to_string(y0 + (y1 - y0) * t);
    }
    return "--stroke \"" + out + "\"";
}

} // namespace Tests
