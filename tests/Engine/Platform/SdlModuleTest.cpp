#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// The shared objects the program loads in a run, as the dynamic loader reports them (at start and
// when opened later).
std::string LoadedObjects(const std::string& args, const std::string& environment) {
    const std::string data =
        (std::filesystem::temp_directory_path() / ("inkguard_loaded_" + std::to_string(::getpid()))).string();
    const std::string command = "env LD_DEBUG=files " + environment + " " + INKGUARD_BINARY + " --data-dir " +
                                data + " " + args + " 2>&1 >/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    std::filesystem::remove_all(data);
    return out;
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
