/*
 * Drives the built game from outside, one process a run, and judges it by its exit code, its
 * output and the files it leaves behind. The tests put together a command line, pass it through
 * one helper and search the output for expected text. Exit codes carry much of the meaning: 0 for
 * a run that went through, 2 for flags refused before the start, 1 for a stage that could not be
 * loaded or played. With --report json the last line of output is a JSON object, which the stage
 * tests parse. Files a test needs go into a temporary directory or under a /tmp name with the
 * process id in it.
 */
#include <stb/stb_image.h>

#include "Support/GameBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
using ProgramRun = Tests::GamePlay;

// The arguments travel as one string, so a value with a space in it needs its own quotes, as in
// --stroke "10,10 nan,5". The environment text goes along as a prefix, and callers end it with a
// space.
ProgramRun Inkguard(const std::string& args, const std::string& environment = "") {
    return Tests::RunBinary(args, environment);
}
} // namespace

TEST(Program, RunsTheCoreDemoHeadless) {
    ProgramRun run = Inkguard("--headless --dev --scene Demo --seconds 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Each line is searched for on its own, so the test proves that all of them appear but not in
    // which order. The last one carries the time 3.00s, which is why the run is given 3 seconds.
    for (const char* line : {"instantiated 'Ball' from Demo/Ball.json", "routine: waited 0.25 s of game time",
                             "timer fired after 1.00 s", "tween finished", "loaded 'DemoExtra'; scenes: 2",
                             "unloaded it; scenes: 1", "[demo  3.00s] demo ends"})
        EXPECT_NE(run.output.find(line), std::string::npos) << "missing: " << line << "\n" << run.output;
}

using Tests::TempDir;

// Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
// statement, so the file is complete before a run started on the next line reads it. The parent
// directory has to exist already.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Program, RefusesBadFlagsBeforeTheRun) {
    TempDir dir;
    // 2u << 20 is 2097152 spaces, twice the limit of 1048576 bytes. Blanks inside a list are valid
    // JSON, so the size is what is wrong here, not the syntax.
    WriteText(dir / "big.json", "{\"stroke\": [" + std::string(2u << 20, ' ') + "]}");
    std::string many = "{\"stroke\": [[0, 0]";
    // The point already in the list plus 10000 more makes 10001, one over the limit. At 8
    // characters a point the file is about 80 KB, far below the size limit, so the point count has
    // to be what refuses it.
    for (int i = 0; i < 10000; ++i)
        many += ", [1, 1]";
    WriteText(dir / "many.json", many + "]}");
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The JSON therefore
    // parses, and the refusal must come from the check that points are finite.
    WriteText(dir / "huge.json", "{\"stroke\": [[1e39, 0], [2, 2]]}");
    // A valid stroke for the accepted run at the end. It also stands in the way as a plain file
    // where the --data-dir case names a directory.
    WriteText(dir / "ok.json", "{\"stroke\": [[375, 900], [400, 900]]}");
    // The message is a piece of the expected output, not the whole of it. Where it is only the
    // flag's name, the wording around it is free to change.
    struct Case {
        std::string args;
        const char* message;
    } const cases[] = {
        {"--seconds soon", "--seconds: needs a number from 0 to 3600"},
        {"--seconds 1e40", "--seconds: needs a number from 0 to 3600"},
        {"--seconds nan", "--seconds: needs a number from 0 to 3600"},
        {"--seconds inf", "--seconds: needs a number from 0 to 3600"},
        {"--seconds -1", "--seconds: needs a number from 0 to 3600"},
        {"--frames 216001", "--frames: needs a whole number from 0 to 216000"},
        {"--frames 2.5", "--frames: needs a whole number"},
        {"--stage 0", "--stage: needs a stage number from 1"},
        {"--stage 99999999999", "--stage: needs a stage number from 1"},
        {"--report xml", "--report"},
        {"--ads sometimes", "--ads"},
        {"--ads flaky:2", "--ads"},
        {"--no-such-flag", "--no-such-flag"},
        {"--seconds", "--seconds"},
        {"--content-dir " + (dir / "absent"), "--content-dir"},
        {"--stroke 1,2,3", "stroke point '1,2,3' is not x,y"},
        {"--stroke \"10,10 nan,5\"", "stroke point 'nan,5' is not x,y of finite numbers"},
        {"--stroke \"10,10 5,inf\"", "stroke point '5,inf'"},
        {"--stroke 1e39,5", "stroke point '1e39,5'"},
        {"--stroke @" + (dir / "absent.json"), "cannot read the stroke file"},
        {"--stroke @/dev/zero", "a stroke file may be at most 1048576 bytes"},
        {"--stroke @" + (dir / "big.json"), "a stroke file may be at most 1048576 bytes"},
        {"--stroke @" + (dir / "many.json"), "more than 10000 stroke points"},
        {"--stroke @" + (dir / "huge.json"),
         "/stroke/0: every stroke point must be [x, y] of finite numbers"},
        {"--screenshot " + (dir / "absent/shot.png"), "cannot write the screenshot"},
        {"--screenshot " + dir.Path().string(), "is a directory"},
        {"--data-dir " + (dir / "ok.json"), "cannot use the data directory"},
        {"--base-url http://data.inkguard.example/",
         "--base-url: plain http is only allowed for loopback hosts"},
        {"--base-url file:///etc/", "--base-url: only http and https URLs can be fetched"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Inkguard("--headless --scene InGame " + c.args);
        // Code 2 keeps a wrong command line apart from a stage that failed to load, which exits 1.
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
        // Refused before anything ran: no report, no frame.
        EXPECT_EQ(run.output.find("\"result\""), std::string::npos) << c.args;
    }
    // Two cases name this path, one as the content directory and one as the parent of a
    // screenshot. Creating missing directories while checking the flags would leave it behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent")) << "nothing was created for a refused run";
    // The limits themselves are accepted.
    ProgramRun atLimit = Inkguard("--headless --scene InGame --stage 1 --frames 3 --report json --stroke @" +
                                  (dir / "ok.json") + " --screenshot " + (dir / "shot.png"));
    EXPECT_EQ(atLimit.exitCode, 0) << atLimit.output;
    // The screenshot lands beside the absent directory whose shot.png was refused above: the file
    // itself may be new, but its parent has to exist.
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

// The bounds looked for are the ones the refusal messages quote, so a changed limit has to change
// in both places. The help says 1 MiB where the refusal says 1048576 bytes, which is the same
// size.
TEST(Program, HelpListsEveryFlagWithItsBounds) {
    ProgramRun run = Inkguard("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* text : {"--headless", "--seconds S", "--frames N", "--screenshot FILE", "--scene NAME",
                             "--stage N", "--stroke STROKE", "--report json", "--dev", "--data-dir DIR",
                             "--content-dir DIR", "--base-url URL", "0 to 3600", "0 to 216000", "1 MiB",
                             "10000 points", "Exit codes", "\"result\": \"Error\""})
        EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
}

namespace {
// A copy of the shipped content with some files replaced.
class BrokenContent {
public:
    // Each pair is a path relative to the content root and the text to put there. The copy comes
    // first so that the replacements win, and WriteText makes no directories, so a new file's
    // folder must be part of the shipped tree.
    explicit BrokenContent(const std::vector<std::pair<std::string, std::string>>& files) {
        std::filesystem::copy(INKGUARD_CONTENT_DIR, _dir.Path() / "content",
                              std::filesystem::copy_options::recursive);
        for (const auto& [name, text] : files)
            WriteText(_dir / ("content/" + name), text);
    }
    std::string Path() const { return _dir / "content"; }
    // Only named here, not created, so a run starts without saved progress. It lies beside the
    // content copy, which keeps the log and the store out of the content.
    std::string DataDir() const { return _dir / "data"; }

private:
    TempDir _dir;
};

// Builds a stage list whose first record is playable, so the list is not empty even if the second
// is dropped. That is how player type 99 leads to "stages 1 to 1" when stage 2 is asked for.
std::string StageList(const std::string& secondStage) {
    return R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1, "PlayerType": 0, "LocationType": 0}, )" +
           secondStage + "]}";
}

// Finds the report after whatever the run printed before it, skipping blank lines at the end.
nlohmann::json LastLine(const std::string& output) {
    std::string last;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    // With exceptions switched off, text that is not JSON, or no output at all, gives a discarded
    // value instead of a throw. is_object() is false for it, which lets the caller fail with the
    // output in hand.
    return nlohmann::json::parse(last, nullptr, false);
}
} // namespace

// What a script or CI sees of a stage run: idle and played stages exit 0, anything that could not
// be loaded or played exits 1 with "result": "Error" and the reason.
TEST(Program, ExitCodesAndReportsTellFailureFromPlay) {
    struct Case {
        const char* name;
        // Content files to replace before the run, as path and new text. An empty list plays the
        // shipped content unchanged.
        std::vector<std::pair<std::string, std::string>> files;
        std::string args;
        int exitCode;
        const char* result;
        const char* message; // part of the report's message; "" when there is none
    } const cases[] = {
        {"idle stage", {}, "--stage 2 --seconds 2", 0, "None", ""},
        // The first stage played is Stage3.
        {"played stage",
         {},
         "--stage 1 --stroke @" INKGUARD_CONTENT_DIR "/Solutions/Stage3.json",
         0,
         "Clear",
         ""},
        {"stage template not JSON",
         {{"Stage/Stage3.json", "{\"name\": "}},
         "--stage 1",
         1,
         "Error",
         "Stage/Stage3.json: not valid JSON"},
        {"stage template with an unknown component",
         {{"Stage/Stage3.json", R"({"name": "Stage", "components": [{"type": "NoSuchComponent"}]})"}},
         "--stage 1",
         1,
         "Error",
         "NoSuchComponent"},
        {"stage scene broken",
         {{"Scenes/InGame.json", "["}},
         "--stage 1",
         1,
         "Error",
         "scene 'InGame' failed to load: Scenes/InGame.json"},
        {"stage scene missing", {}, "--scene NoSuchScene", 1, "Error", "scene 'NoSuchScene' does not exist"},
        {"scene without a stage", {}, "--scene PlatformDemo", 1, "Error", "has no stage to play"},
        {"stage number past the list",
         {},
         "--stage 999",
         1,
         "Error",
         // The list's length grows with the shipped stages.
         "stage 999 is not in the stage list (stages 1 to "},
        // A record the game cannot play is dropped from the list as it is read.
        {"player type out of range",
         {{"stage.json",
           StageList(R"({"GameType": "InGame", "StageFrameNo": 2, "PlayerType": 99, "LocationType": 0})")}},
         "--stage 2",
         1,
         "Error",
         "stage 2 is not in the stage list (stages 1 to 1)"},
        {"stage frame near the integer limit",
         {{"stage.json",
           StageList(
               R"({"GameType": "InGame", "StageFrameNo": 2147483647, "PlayerType": 0, "LocationType": 0})")}},
         "--stage 2",
         1,
         "Error",
         "Stage2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so neither a broken file nor progress saved by one case
        // reaches the next.
        BrokenContent content(c.files);
        ProgramRun run = Inkguard("--headless --report json --content-dir " + content.Path() +
                                  " --data-dir " + content.DataDir() + " " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        nlohmann::json report = LastLine(run.output);
        // Fatal, because value() below throws on anything that is not an object.
        ASSERT_TRUE(report.is_object()) << run.output;
        EXPECT_EQ(report.value("result", ""), c.result) << run.output;
        // Tests the first character, so "" means that no message is expected. The report must then
        // lack the key altogether, since an empty message would fail the check in the other
        // branch.
        if (*c.message) {
            EXPECT_NE(report.value("message", "").find(c.message), std::string::npos) << run.output;
            // The release build keeps the reason in its log too.
            std::ifstream log(content.DataDir() + "/inkguard.log");
            std::string text((std::istreambuf_iterator<char>(log)), {});
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        } else {
            EXPECT_FALSE(report.contains("message")) << run.output;
        }
    }
}

TEST(Program, WritesAScreenshotOfTheLastFrameHeadless) {
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string path = "/tmp/inkguard_program_render_" + std::to_string(::getpid()) + ".png";
    ProgramRun run = Inkguard("--headless --scene RenderDemo --seconds 1 --screenshot " + path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, n = 0;
    // Reads the size from the image header without decoding the pixels. If it fails the sizes stay
    // 0, and the checks below fail as well.
    EXPECT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << run.output;
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 1334);
    std::remove(path.c_str());
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST(Program, TheScreensGalleryRunsThroughEveryScreenCleanlyAtAnySize) {
    // One name serves twice: as the data directory and, with .png added, as the screenshot beside
    // it. Hence the two separate removals further down.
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
    // A window wider than the portrait design frames the whole design: the screen keeps its aspect.
    EXPECT_EQ(w, 562);
    // At full height the 750 by 1334 design gives 1000 * 750 / 1334 = 562.2, so 562 of the 1600
    // columns asked for are kept.
    EXPECT_EQ(h, 1000);
    std::remove(path.c_str());
    std::filesystem::remove_all(dir);

    ProgramRun bad = Inkguard("--headless --size 100by200");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad.output;
}

TEST(Program, WithoutADisplaySaysSoUnlessHeadless) {
    // Naming a driver SDL does not have makes its video start fail even on a machine with a
    // desktop. The exact exit code is left open; it only must not be 0.
    ProgramRun run = Inkguard("--scene Demo --seconds 1", "SDL_VIDEODRIVER=inkguard-no-such-driver ");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no display available"), std::string::npos) << run.output;
}

// The variables are unset through env, so the outcome does not depend on the desktop the tests run
// from. --frames 2 bounds the run should a window be accepted after all.
TEST(Program, AnInvisibleFallbackWindowIsRefused) {
    // With no display and no driver asked for, SDL falls back to a window nobody sees.
    ProgramRun run = Inkguard("--frames 2", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no display available; run with --headless"), std::string::npos) << run.output;
}

// A store that cannot be used costs this run's progress, not the game: it plays on and the log file
// in the data directory (kept without --dev) says why, once.
TEST(Program, UnsavedProgressIsSaidOnceInTheLogFile) {
    TempDir dir;
    // A directory where the store's file belongs: nothing can open it, and nothing may move it.
    std::filesystem::create_directories(dir / "data/prefs.sqlite3");
    ProgramRun run = Inkguard("--headless --report json --data-dir " + (dir / "data") +
                              " --stage 1 --stroke @" INKGUARD_CONTENT_DIR "/Solutions/Stage3.json");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LastLine(run.output).value("result", ""), "Clear") << run.output;
    std::ifstream log(dir / "data/inkguard.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    size_t first = text.find("progress is not being saved");
    // Fatal, because the next search starts at first + 1: with npos that wraps round to 0 and
    // would search the whole text again.
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("progress is not being saved", first + 1), std::string::npos) << text;
    // The obstacle must still be a directory, neither deleted nor replaced by a fresh store.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/prefs.sqlite3"));
}

// Without --scene the whole game runs from the boot scene, which renders at 0.8 of the screen; a
// stage asked for alone leaves the player's own data where it was.
TEST(Program, TheWholeGameBootsAndOneStageLeavesThePlayersDataAlone) {
    TempDir dir;
    const std::string shot = dir / "title.png";
    // Port 9 on the loopback host refuses: both downloads fail, and the game goes on.
    ProgramRun run = Inkguard("--headless --size 1125x2436 --base-url http://127.0.0.1:9/ --data-dir " +
                              (dir / "data") + " --seconds 2 --screenshot " + shot);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Failed downloads may be mentioned in the output, but not as errors.
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << run.output;
    EXPECT_EQ(w, 900);
    // 0.8 of 1125 is 900 exactly, while 0.8 of 2436 is 1948.8, which is cut to 1948 and not
    // rounded up.
    EXPECT_EQ(h, 1948);
    EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.sqlite3"));

    const std::string home = dir / "home";
    std::filesystem::create_directories(home);
    // No --data-dir is given here, so the default location applies. With XDG_DATA_HOME unset and
    // HOME pointing at an empty directory, anything written there would show up in the last check.
    ProgramRun stage = Inkguard("--headless --report json --stage 1 --stroke @" INKGUARD_CONTENT_DIR
                                "/Solutions/Stage3.json",
                                "env -u XDG_DATA_HOME HOME=" + home + " ");
    EXPECT_EQ(stage.exitCode, 0) << stage.output;
    EXPECT_EQ(LastLine(stage.output).value("result", ""), "Clear") << stage.output;
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the stage wrote into the player's data";
}
