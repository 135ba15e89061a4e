#pragma once

#include "Engine/Math/Vector2.h"
#include "Main/PlayScript.h"
#include "Main/Stroke.h"

#include <optional>
#include <string>
#include <vector>

namespace Main {

// The flags of the inkguard program, read from one table (CommandLine.cpp) that also writes --help.
struct CommandLine {
    // Bounds of the run's length, documented in --help: an hour of play at 60 frames a second.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr int kMaxFrames = 216000;
    // The largest window side, in pixels.
    static constexpr int kMaxSide = 8192;

    // Exit codes, listed in --help.
    static constexpr int kExitPlayed = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitUsage = 2;

    bool headless = false;
    bool dev = false;
    bool help = false;
    std::optional<float> seconds;
    std::optional<int> frames;
    std::string screenshot;
    std::string scene;
    std::optional<int> stage;
    // The window's size in pixels as given ("WIDTHxHEIGHT") and read; unset: the 750 x 1334 design.
    std::string size;
    std::optional<int> width;
    std::optional<int> height;
    std::string dataDir;
    std::string contentDir;
    // The data server's base URL; empty keeps the one of the shipped settings.
    std::string baseUrl;
    std::string ads; // the test ads' fill, as AdService::Settings::Parse reads it
    // The URL that opened the app, as a phone's deep link would ("inkguard://open?optout=1").
    std::string deeplink;
    std::string consentHost;
    // The system language as a locale or language code ("ja", "en_US"); empty: from the locale.
    std::string language;
    // The scripted strokes as given ("x,y x,y | x,y ..." or "@FILE") and their points.
    std::string stroke;
    std::vector<StrokeLine> strokes;
    std::string report; // "json"
    // The play script as given and as read.
    std::string play;
    std::optional<PlayScript> playScript;
    std::vector<std::string> errors;

    // Reads the flags and the stroke, and checks that the screenshot can be written; every problem
    // found lands in `errors`.
    static CommandLine Parse(int argc, char** argv);
    static std::string Usage();
};

} // namespace Main
