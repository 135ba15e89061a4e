// Plays every shipped stage in the real game binary, headless: the reference stroke clears it, a
// stage left alone or only tapped keeps waiting, and the idle stroke (a short line far from the
// action) loses it, with the stage's hazards reacting on the way.
#include "Support/GameBinary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

const std::string kContent = INKGUARD_CONTENT_DIR;
// Top left, away from every stage's action, along the very top edge, above the settings button of the title
// strip.
const char* const kIdleStroke = "60,1315 85,1315 110,1315 135,1315 160,1315";
// One touch on the drawing surface that never becomes a line.
const char* const kTap = "375,900";

struct StageCase {
    int no;    // its files' number
    int place; // its place in the shipped list: what --stage takes
    // What the idle stroke lets touch the Boy (empty when nothing hurts him: he only stays hungry).
    std::vector<std::string> hazards;
    // Faces the idle run must show, in this order (others may come between).
    Strings idleFaces;
    // Lost at once on a lethal trap, rather than at the check after five seconds.
    bool lethal;
    // The Boy starts hungry and the reference stroke brings him the food.
    bool hungry;
};

constexpr int kFirstAttackerStage = 101;

bool HasItem(const json& o) {
    if (o.value("tag", "") == "Item") return true;
    if (o.value("template", "").rfind("Items/", 0) == 0) return true;
    for (const auto& c : o.value("children", json::array()))
        if (HasItem(c)) return true;
    return false;
}

// One case per shipped stage; what its idle run shows comes with its solution.
std::vector<StageCase> ShippedStages() {
    std::vector<StageCase> out;
    std::ifstream in(kContent + "/stage.json");
    json list = json::parse(in, nullptr, false);
    if (!list.is_object() || !list["StageList"].is_array()) return out;
    int place = 0;
    for (const auto& stage : list["StageList"]) {
        StageCase c{stage.value("StageFrameNo", 0), ++place, {}, {}, false, false};
        // Attacker stages (101 on) are played by AttackerStagePlayTest.
        if (c.no >= kFirstAttackerStage) continue;
        std::ifstream sol(kContent + "/Solutions/Stage" + std::to_string(c.no) + ".json");
        json solution = json::parse(sol, nullptr, false);
        if (solution.is_object() && solution.contains("idle")) {
            const json& idle = solution["idle"];
            c.hazards = idle.value("touched", Strings{});
            c.idleFaces = idle.value("faces", Strings{});
            c.lethal = idle.value("lethal", false);
        }
        std::ifstream tpl(kContent + "/Stage/Stage" + std::to_string(c.no) + ".json");
        json stageTemplate = json::parse(tpl, nullptr, false);
        c.hungry = stageTemplate.is_object() && HasItem(stageTemplate);
        out.push_back(std::move(c));
    }
    return out;
}

const std::vector<StageCase> kStages = ShippedStages();

int PlaceOf(int no) {
    for (const StageCase& c : kStages)
        if (c.no == no) return c.place;
    return 0;
}

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << "Stage" << c.no;
}

using Play = Tests::GamePlay;

Play PlayStage(int stageNo, const std::string& extra) {
    return Tests::PlayStageInBinary(stageNo, extra);
}

Strings Get(const json& report, const char* key) {
    if (!report.is_object() || !report.contains(key) || !report[key].is_array()) return {};
    return report[key].get<Strings>();
}

bool Contains(const Strings& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// `wanted` appears in `list` in order, possibly with other entries between.
bool InOrder(const Strings& list, const Strings& wanted) {
    auto it = list.begin();
    for (const auto& w : wanted) {
        it = std::find(it, list.end(), w);
        if (it == list.end()) return false;
        ++it;
    }
    return true;
}

std::string SolutionArg(int stageNo) {
    return "--stroke @" + kContent + "/Solutions/Stage" + std::to_string(stageNo) + ".json";
}

class StagePlayTest : public testing::TestWithParam<StageCase> {};

} // namespace

TEST(StagePlay, EveryShippedStageHasATemplateASolutionAndACase) {
    std::ifstream in(kContent + "/stage.json");
    ASSERT_TRUE(in) << "no shipped stage list";
    json list = json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_object() && list["StageList"].is_array());
    std::set<int> shipped;
    for (const auto& stage : list["StageList"]) {
        EXPECT_EQ(stage.value("GameType", ""), "InGame");
        int no = stage.value("StageFrameNo", 0);
        EXPECT_TRUE(shipped.insert(no).second) << "stage " << no << " is listed once";
        EXPECT_TRUE(std::ifstream(kContent + "/Stage/Stage" + std::to_string(no) + ".json")) << no;
        EXPECT_TRUE(std::ifstream(kContent + "/Solutions/Stage" + std::to_string(no) + ".json")) << no;
    }
    EXPECT_GE(std::count_if(shipped.begin(), shipped.end(), [](int no) { return no < kFirstAttackerStage; }),
              40);
    for (const auto& c : kStages)
        EXPECT_FALSE(c.idleFaces.empty()) << "Stage" << c.no << "'s solution says what its idle run shows";
}

TEST_P(StagePlayTest, TheReferenceStrokeClearsIt) {
    const StageCase& c = GetParam();
    Play play = PlayStage(c.place, SolutionArg(c.no));
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(Get(play.report, "statuses"), (Strings{"Title", "PlayStart", "Playing", "WillClear", "Clear"}))
        << play.output;
    EXPECT_EQ(play.report.value("result", ""), "Clear");
    Strings touched = Get(play.report, "touched");
    for (const auto& t : touched)
        EXPECT_EQ(t.find("(Trap)"), std::string::npos) << "the line kept " << t << " off the Boy";
    Strings faces = Get(play.report, "faces");
    if (c.hungry) {
        EXPECT_TRUE(Contains(touched, "Apple (Item)")) << play.output;
        EXPECT_TRUE(InOrder(faces, {"HungryIdle", "Eating"})) << play.output;
    } else {
        EXPECT_TRUE(InOrder(faces, {"Idle", "Clear"})) << play.output;
    }
}

TEST_P(StagePlayTest, WithoutALineTheStageKeepsWaiting) {
    const StageCase& c = GetParam();
    // Longer than the check would take once play had started.
    for (const char* stroke : {"", kTap}) {
        std::string extra = std::string("--seconds 7") + (*stroke ? std::string(" --stroke ") + stroke : "");
        Play play = PlayStage(c.place, extra);
        ASSERT_EQ(play.exitCode, 0) << play.output;
        Strings expected = *stroke ? Strings{"Title", "PlayStart", "Playing"} : Strings{"Title"};
        EXPECT_EQ(Get(play.report, "statuses"), expected)
            << (*stroke ? "tap: " : "untouched: ") << play.output;
        EXPECT_EQ(play.report.value("result", ""), "None");
        EXPECT_TRUE(Get(play.report, "touched").empty()) << "nothing moved: " << play.output;
    }
}

TEST_P(StagePlayTest, TheIdleStrokeLosesIt) {
    const StageCase& c = GetParam();
    Play play = PlayStage(c.place, std::string("--stroke \"") + kIdleStroke + "\"");
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(Get(play.report, "statuses"),
              (Strings{"Title", "PlayStart", "Playing", "WillGameOver", "GameOver"}))
        << play.output;
    EXPECT_EQ(play.report.value("result", ""), "GameOver");
    Strings touched = Get(play.report, "touched");
    for (const auto& hazard : c.hazards)
        EXPECT_TRUE(Contains(touched, hazard)) << hazard << " reached the Boy: " << play.output;
    Strings faces = Get(play.report, "faces");
    EXPECT_TRUE(InOrder(faces, c.idleFaces)) << play.output;
    // The face he is left with says why he lost (hungry, drowned), not a hurt nothing dealt him.
    ASSERT_FALSE(faces.empty() || c.idleFaces.empty()) << play.output;
    EXPECT_EQ(faces.back(), c.idleFaces.back()) << play.output;
    EXPECT_FALSE(Contains(faces, "Eating")) << "the food stays out of reach: " << play.output;
    // The run ends one second after the final status; the check fires five seconds after play starts.
    double seconds = play.report.value("seconds", 0.0);
    if (c.lethal)
        EXPECT_LT(seconds, 5.0) << "lost at once on the trap";
    else
        EXPECT_GT(seconds, 6.0) << "lost at the check";
}

INSTANTIATE_TEST_SUITE_P(Shipped, StagePlayTest, testing::ValuesIn(kStages),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             return "Stage" + std::to_string(info.param.no);
                         });

namespace {
// The reference strokes of a stage made for several lines, each as a --stroke argument.
Strings LinesOf(const StageCase& c) {
    std::ifstream in(kContent + "/Solutions/Stage" + std::to_string(c.no) + ".json");
    const json solution = json::parse(in, nullptr, false);
    Strings lines;
    if (!solution.is_object() || !solution.contains("strokes")) return lines;
    for (const auto& stroke : solution["strokes"]) {
        std::string points;
        for (const auto& p : stroke["points"])
            points += (points.empty() ? "" : " ") + p[0].dump() + "," + p[1].dump();
        lines.push_back("--stroke \"" + points + "\"");
    }
    return lines;
}

std::vector<StageCase> SeveralLineStages() {
    std::vector<StageCase> out;
    for (const StageCase& c : kStages)
        if (LinesOf(c).size() > 1) out.push_back(c);
    return out;
}

class SeveralLineStagePlayTest : public testing::TestWithParam<StageCase> {};
} // namespace

TEST(StagePlay, SomeStagesNeedTwoLines) {
    EXPECT_GE(SeveralLineStages().size(), 2u);
}

// A stage made for two lines is not cleared by either of them alone.
TEST_P(SeveralLineStagePlayTest, EachLineAloneLosesIt) {
    const StageCase& c = GetParam();
    for (const std::string& line : LinesOf(c)) {
        Play play = PlayStage(c.place, line);
        ASSERT_EQ(play.exitCode, 0) << play.output;
        EXPECT_EQ(play.report.value("result", ""), "GameOver") << line << "\n" << play.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SeveralLineStagePlayTest, testing::ValuesIn(SeveralLineStages()),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             return "Stage" + std::to_string(info.param.no);
                         });

namespace {
// A copy of the shipped content with one file replaced, in a directory that goes with it.
class ContentWith {
public:
    ContentWith(const std::string& file, const std::string& bytes) {
        if (!_dir.Made()) return;
        std::filesystem::copy(kContent, _dir / "content", std::filesystem::copy_options::recursive);
        std::ofstream(_dir.Path() / "content" / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Args() const {
        return "--content-dir " + (_dir / "content") + " --data-dir " + (_dir / "data");
    }

private:
    Tests::TempDir _dir{"inkguard-content"};
};

// A literal's bytes, NULs included.
template <std::size_t N> std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

size_t CountLines(const std::string& output, const std::string& part) {
    size_t n = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        n += line.find(part) != std::string::npos;
    return n;
}
} // namespace

// A broken asset costs only what uses it: one error line naming it (without --dev too), and the
// stage still plays to its end with its reference stroke, including the moments the asset is used.
TEST(StagePlay, ABrokenAssetLeavesTheStagePlayable) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        int stage;
        const char* stroke; // the idle stroke when the asset is used on a loss
        const char* result;
    } const cases[] = {
        {"empty WAV", "Audio/Clear.wav", "", 3, nullptr, "Clear"},
        {"random bytes as WAV", "Audio/Clear.wav", Bytes("\x13\x97\xfe\x01garbage\x00\xff"), 3, nullptr,
         "Clear"},
        {"WAV with a bad header", "Audio/Explosion.wav", Bytes("RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\xff"), 3,
         kIdleStroke, "GameOver"},
        {"line material not JSON", "Materials/Line.json", "{", 3, nullptr, "Clear"},
        {"location material of the wrong kind", "Materials/Location/Orange.json", "[1]", 4, nullptr, "Clear"},
        {"item particles not JSON", "Particles/Yum.json", "{\"name\": ", 1, nullptr, "Clear"},
        {"hurt particles not JSON", "Particles/Blood.json", "{\"name\": ", 12, kIdleStroke, "GameOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentWith content(c.file, c.bytes);
        std::string stroke = c.stroke ? std::string("--stroke \"") + c.stroke + "\"" : SolutionArg(c.stage);
        Play play = PlayStage(PlaceOf(c.stage), stroke + " " + content.Args());
        EXPECT_EQ(play.exitCode, 0) << play.output;
        EXPECT_EQ(play.report.value("result", ""), c.result) << play.output;
        // Named by its content path, once, however often it is asked for.
        std::string asset = std::string(c.file).substr(0, std::string(c.file).rfind('.'));
        EXPECT_EQ(CountLines(play.output, asset), 1u) << play.output;
        EXPECT_EQ(CountLines(play.output, "[error]"), 1u) << play.output;
    }
}
