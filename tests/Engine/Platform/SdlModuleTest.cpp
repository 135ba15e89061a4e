#include "Support/GameBinary.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The shared objects the program loads in a run, as the dynamic loader reports them (at start and
// when opened later).
std::string LoadedObjects(const std::string& args, const std::string& environment) {
    Tests::TempDir data("inkguard-loaded");
    return Tests::RunBinary("--data-dir " + data.Path().string() + " " + args,
                            "LD_DEBUG=files " + environment + " ")
        .output;
}
} // namespace

// SDL, its drivers and libcurl are most of what the program would load; a headless run that fetches
// nothing needs none of them, a window needs SDL.
TEST(SdlModule, OnlyAWindowLoadsSdlAndOnlyARequestLoadsCurl) {
    struct Case {
        const char* args;
        const char* environment;
        bool sdl;
    };
    for (const Case& c :
         {Case{"--headless --stage 1 --frames 2", "", false},
          Case{"--stage 1 --frames 2", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", true}}) {
        SCOPED_TRACE(c.args);
        const std::string loaded = LoadedObjects(c.args, c.environment);
        ASSERT_NE(loaded.find("libstdc++"), std::string::npos) << "no loader report:\n" << loaded;
        EXPECT_EQ(loaded.find("libinkguard_sdl.so") != std::string::npos, c.sdl) << loaded;
        EXPECT_EQ(loaded.find("libSDL2-2.0.so") != std::string::npos, c.sdl) << loaded;
        EXPECT_EQ(loaded.find("libcurl"), std::string::npos) << loaded;
    }
}
