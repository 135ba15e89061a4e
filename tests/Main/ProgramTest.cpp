#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct ProgramRun {
    int exitCode;
    std::string output;
};

ProgramRun Inkguard(const std::string& args, const std::string& environment = "") {
    std::string command = environment + std::string(INKGUARD_BINARY) + " " + args + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace

TEST(Program, RunsTheCoreDemoHeadless) {
    ProgramRun run = Inkguard("--headless --dev --scene Demo --seconds 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"instantiated 'Ball' from Demo/Ball.json", "routine: waited 0.25 s of game time",
                             "timer fired after 1.00 s", "tween finished", "loaded 'DemoExtra'; scenes: 2",
                             "unloaded it; scenes: 1", "[demo  3.00s] demo ends"})
        EXPECT_NE(run.output.find(line), std::string::npos) << "missing: " << line << "\n" << run.output;
}

TEST(Program, RefusesMissingScenesAndBadFlags) {
    ProgramRun missing = Inkguard("--headless --scene NoSuchScene --seconds 1");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("scene 'NoSuchScene' does not exist"), std::string::npos) << missing.output;
    ProgramRun bad = Inkguard("--headless --seconds soon");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--seconds needs a non-negative number"), std::string::npos) << bad.output;
}

TEST(Program, WritesAScreenshotOfTheLastFrameHeadless) {
    const std::string path = "/tmp/inkguard_program_render_" + std::to_string(::getpid()) + ".png";
    ProgramRun run = Inkguard("--headless --scene RenderDemo --seconds 1 --screenshot " + path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, n = 0;
    EXPECT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << run.output;
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 1334);
    std::remove(path.c_str());
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST(Program, TheScreensGalleryRunsThroughEveryScreenCleanlyAtAnySize) {
    const std::string dir = "/tmp/inkguard_program_screens_" + std::to_string(::getpid());
    const std::string path = dir + ".png";
    ProgramRun run = Inkguard("--headless --dev --data-dir " + dir +
                              " --scene Screens --size 1600x1000 --seconds 30 "
                              "--screenshot " +
                              path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"Screens: page Splash", "Screens: page ClearRoulette", "Screens: page Debug",
                             "Screens: next", "Screens: retry", "Screens: result shown"})
        EXPECT_NE(run.output.find(line), std::string::npos) << "missing: " << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
    int w = 0, h = 0, n = 0;
    EXPECT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << run.output;
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1000);
    std::remove(path.c_str());
    std::filesystem::remove_all(dir);

    ProgramRun bad = Inkguard("--headless --size 100by200");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad.output;
}

TEST(Program, WithoutADisplaySaysSoUnlessHeadless) {
    ProgramRun run = Inkguard("--scene Demo --seconds 1", "SDL_VIDEODRIVER=inkguard-no-such-driver ");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no display available"), std::string::npos) << run.output;
}

TEST(Program, AnInvisibleFallbackWindowIsRefused) {
    // With no display and no driver asked for, SDL falls back to a window nobody sees.
    ProgramRun run = Inkguard("--frames 2", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no display available; run with --headless"), std::string::npos) << run.output;
}
