// Play scripts run by the real program headless: what a tester, CI or a crash hunter sees.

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

using Outcome = Tests::GamePlay;

// The place in the shipped list of the first stage whose reference has several strokes, or 0.
int PlaceOfATwoLineStage() {
    std::ifstream in(INKGUARD_CONTENT_DIR "/stage.json");
    // Parsing with exceptions off turns a missing or malformed file into a discarded value, which
    // fails is_object() below and yields 0.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_object() || !list["StageList"].is_array()) return 0;
    int place = 0;
    // place counts entries from 1 and is what --stage takes; StageFrameNo, which names the
    // solution file, is a separate number.
    for (const auto& stage : list["StageList"]) {
        ++place;
        std::ifstream sol(std::string(INKGUARD_CONTENT_DIR "/Solutions/Stage") +
                          std::to_string(stage.value("StageFrameNo", 0)) + ".json");
        const nlohmann::json solution = nlohmann::json::parse(sol, nullptr, false);
        // A stage whose solution file is absent or unreadable is passed over, not treated as an
        // error.
        if (solution.is_object() && solution.contains("strokes") && solution["strokes"].size() > 1)
            return place;
    }
    return 0;
}

// Runs the game binary with play scripts kept in a temporary directory. Script() writes a script
// and returns its path, and Play() hands it to the binary with a data directory and collects exit
// code, output and JSON report. In these tests exit code 0 goes with a finished script, 1 with a
// failed step and 2 with a refused script.
class PlayRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_tmp.Made()); }

    std::string Script(const std::string& name, const std::string& text) {
        std::string path = (_dir / name).string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the game reads it; a second script of the same name replaces the first.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A fresh data directory per run unless one is named.
    Outcome Play(const std::string& script, const std::string& args, const std::string& dataDir = "") {
        // Numbering gives data1, data2 and so on, so progress stored by one run cannot reach the
        // next.
        std::string data = dataDir.empty() ? (_dir / ("data" + std::to_string(++_runs))).string() : dataDir;
        return Tests::RunBinary("--headless --report json --play " + script + " --data-dir " + data + " " +
                                args);
    }

    // Must be declared before _dir, which is initialised from it.
    Tests::TempDir _tmp{"inkguard-play"};
    const std::filesystem::path& _dir = _tmp.Path();
    int _runs = 0;
};

TEST_F(PlayRun, AStageAloneIsClearedByItsReferenceStrokeAndATapStartsPlay) {
    Outcome clear = Play(INKGUARD_CONTENT_DIR "/Play/Stage.json", "--scene InGame --stage 3");
    EXPECT_EQ(clear.exitCode, 0) << clear.output;
    EXPECT_EQ(clear.report.value("result", ""), "Done") << clear.output;
    ASSERT_EQ(clear.report["stages"].size(), 1u) << clear.output;
    const auto& stage = clear.report["stages"][0];
    EXPECT_EQ(stage["stage"], 3);
    EXPECT_EQ(stage["result"], "Clear");
    EXPECT_EQ(stage["statuses"], nlohmann::json({"Title", "PlayStart", "Playing", "WillClear", "Clear"}));

    // A two-line stage's reference strokes are drawn in turn.
    const int twoLines = PlaceOfATwoLineStage();
    // 0 means no such stage was found and would make a meaningless --stage argument.
    ASSERT_GT(twoLines, 0) << "no shipped stage needs two lines";
    Outcome both =
        Play(INKGUARD_CONTENT_DIR "/Play/Stage.json", "--scene InGame --stage " + std::to_string(twoLines));
    EXPECT_EQ(both.exitCode, 0) << both.output;
    ASSERT_EQ(both.report["stages"].size(), 1u) << both.output;
    EXPECT_EQ(both.report["stages"][0]["result"], "Clear") << both.output;

    // A tap is a touch: play starts, but one point makes no line, so nothing falls.
    std::string tap = Script("tap.json", R"([{"waitStatus": "Title"}, {"wait": 0.5}, {"tap": [375, 700]},
        {"waitStatus": "Playing", "timeout": 1}, {"wait": 6}])");
    Outcome tapped = Play(tap, "--scene InGame --stage 2");
    EXPECT_EQ(tapped.exitCode, 0) << tapped.output;
    // After the 6 s wait the list still ends at Playing: neither WillClear nor WillGameOver has
    // followed.
    EXPECT_EQ(tapped.report["stages"][0]["statuses"], nlohmann::json({"Title", "PlayStart", "Playing"}))
        << tapped.output;
}

TEST_F(PlayRun, AWaitThatTimesOutFailsTheRunAndSaysWhere) {
    // Nothing is drawn, so step 2 is meant to run into its 2 s limit; the 1 s wait after it must
    // not start.
    std::string script = Script("late.json", R"({"steps": [{"waitStatus": "Title"},
        {"waitStatus": "GameOver", "timeout": 2}, {"wait": 1}]})");
    Outcome run = Play(script, "--scene InGame --stage 2");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.report.value("result", ""), "Failed") << run.output;
    EXPECT_EQ(run.report["stepsDone"], 1);
    EXPECT_EQ(run.report["failure"]["step"], 2);
    EXPECT_EQ(run.report["failure"]["action"], "waitStatus");
    const std::string message = run.report["failure"].value("message", "");
    // The list of statuses reads "none" because step 1 already consumed Title.
    EXPECT_NE(message.find("step 2 (waitStatus GameOver): timed out after 2 s waiting for status GameOver "
                           "(stage 2; statuses since the last one waited for: none)"),
              std::string::npos)
        << message;
    // Said on the console too, for a run without a report.
    EXPECT_NE(run.output.find("inkguard: play script " + script + ": step 2"), std::string::npos)
        << run.output;
    // About 2 s is the timeout alone; running the last step as well would give 3.
    EXPECT_NEAR(run.report.value("seconds", 0.0), 2.0, 0.2);

    // A time limit that ends the run first is a failure of the step it cut short.
    Outcome cut = Play(INKGUARD_CONTENT_DIR "/Play/Stage.json", "--scene InGame --stage 3 --seconds 1");
    // Here the 1 s limit comes from the command line, not from a step, yet the exit code is the
    // same 1.
    EXPECT_EQ(cut.exitCode, 1) << cut.output;
    EXPECT_NE(cut.report["failure"].value("message", "").find("the run ended (its time or frame limit)"),
              std::string::npos)
        << cut.output;
}

// Buttons are pressed through the pointer, so what a player could not press fails.
TEST_F(PlayRun, NamedButtonsArePressedLikeAFingerWouldOrFailClearly) {
    Outcome ok = Play(INKGUARD_CONTENT_DIR "/Play/Screens.json", "--scene Screens");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ok.report.value("result", ""), "Done") << ok.output;

    // message is a fragment to be found in the failure. The covered case ends at
    // 'OutGameUI/Offline/ so that any object under the modal may be the one named as covering.
    struct Case {
        const char* name;
        const char* steps;
        const char* message;
    } const cases[] = {
        {"covered by the offline modal",
         R"([{"waitScreen": "offline", "timeout": 25}, {"press": "SettingsButton", "timeout": 0.5}])",
         "step 2 (press 'SettingsButton'): timed out after 0.5 s: 'OutGameUI/Title/SettingsButton' is "
         "covered by "
         "'OutGameUI/Offline/"},
        {"hidden", R"([{"waitScreen": "title"}, {"press": "NextButton", "timeout": 0.5}])",
         "'OutGameUI/Clear/NextButton' is hidden"},
        {"no such button", R"([{"press": "NoSuchButton", "timeout": 0}])", "no button is named so"},
        // A path part must match a whole name.
        {"part of a name", R"([{"waitScreen": "title"}, {"press": "Button", "timeout": 0}])",
         "no button is named so"},
        {"no ad to close", R"([{"closeAd": "any", "timeout": 0.5}])",
         "timed out after 0.5 s waiting for a full-screen ad to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome run = Play(Script("press.json", c.steps), "--scene Screens");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.report["failure"].value("message", "").find(c.message), std::string::npos)
            << run.output;
    }
}

// The short whole-game script goes on from the stored progress, closing the interstitials the
// pacing shows (after even stages) and waiting past the stages that have none.
TEST_F(PlayRun, TheGameScriptPlaysOnFromTheStoredProgress) {
    const std::string data = (_dir / "kept").string();
    // Each inner list is one run, as pairs of stage and interstitials shown; the second run starts
    // at 4 only if the first one's progress was kept.
    const std::vector<std::vector<std::pair<int, int>>> runs{{{1, 0}, {2, 1}, {3, 0}},
                                                             {{4, 1}, {5, 0}, {6, 1}}};
    for (const auto& expected : runs) {
        Outcome run = Play(INKGUARD_CONTENT_DIR "/Play/Game.json",
                           "--base-url http://127.0.0.1:1/ --consent-host 127.0.0.1:1", data);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto& stages = run.report["stages"];
        // One entry more than the clears: the stage reached after the last of them is reported
        // too.
        ASSERT_EQ(stages.size(), expected.size() + 1) << run.output;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(stages[i]["stage"], expected[i].first) << run.output;
            EXPECT_EQ(stages[i]["result"], "Clear") << run.output;
            EXPECT_EQ(stages[i]["interstitials"], expected[i].second) << run.output;
        }
        EXPECT_EQ(run.report["progress"]["lastClearedStage"], expected.back().first);
    }
}

// Strokes are written for the design; a window of another shape gets them where the design lies.
TEST_F(PlayRun, ReferenceStrokesClearInANarrowerWindowToo) {
    Outcome run = Play(INKGUARD_CONTENT_DIR "/Play/Game.json",
                       "--base-url http://127.0.0.1:1/ --consent-host 127.0.0.1:1 --size 600x1334");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The script clears three stages per run, so only the first three entries are compared.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run.report["stages"][i]["result"], "Clear") << run.output;
}

// A rewarded ad closed before it pays earns nothing: the skip button stays for another try.
TEST_F(PlayRun, ARewardedAdClosedEarlyPaysNothing) {
    // One lost attempt: a short flat stroke, then the wait for GameOver. The trailing comma lets
    // copies be joined into one list.
    std::string lose =
        R"({"waitScreen": "title"}, {"wait": 0.5}, {"draw": [[30, 1000], [70, 1000], [110, 1000]]},
        {"waitStatus": "GameOver", "timeout": 15},)";
    // Three losses bring the retry count to 3, where the skip button appears. The closing
    // waitScreen has timeout 0, so the button must be there at that moment, one second after the
    // ad was closed.
    std::string script = Script("early.json", "[" + lose + lose + lose + R"(
        {"waitScreen": "skip"}, {"press": "SkipButton"}, {"closeAd": "rewarded", "early": true},
        {"wait": 1}, {"waitScreen": "skip", "timeout": 0}])");
    Outcome run = Play(script, "--base-url http://127.0.0.1:1/ --consent-host 127.0.0.1:1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The fourth attempt: three game overs precede it.
    const auto& last = run.report["stages"].back();
    EXPECT_EQ(last["stage"], 1) << run.output;
    EXPECT_EQ(last["retryCount"], 3);
    // rewarded counts the ads shown and rewards those that paid, so 1 and 0 mean shown but unpaid.
    EXPECT_EQ(last["rewarded"], 1);
    EXPECT_EQ(last["rewards"], 0);
    // Title alone shows the stage was neither played nor skipped.
    EXPECT_EQ(last["statuses"], nlohmann::json({"Title"}));
}

TEST_F(PlayRun, ABadScriptIsRefusedBeforeTheRun) {
    // script is a std::string because two of the paths are built at run time. /dev/zero never
    // ends, so that case passes only if reading stops at the size cap.
    struct Case {
        std::string script;
        const char* message;
    } const cases[] = {
        {Script("bad.json", R"([{"wait": 1}, {"press": "A", "timout": 1}])"),
         "bad.json: step 2 (press): 'timout' is not an option of press (timeout)"},
        {(_dir / "absent.json").string(), "cannot read the play script"},
        {"/dev/zero", "a play script may be at most 1048576 bytes"},
    };
    for (const Case& c : cases) {
        Outcome run = Play(c.script, "--scene InGame");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // No report may appear at all, since the script is refused before the game starts.
        EXPECT_EQ(run.output.find("\"result\""), std::string::npos) << run.output;
    }
}

} // namespace
