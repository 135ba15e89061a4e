// Plays the attacker stages (bees, bat, cannon, hit man) in the real game binary, headless: the
// reference stroke clears each, and both a line far away and a flat line over the Boy's head lose
// it to the attacker, which goes round or under the flat line. A second run gives the same report.
#include "Support/GameBinary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

const std::string kContent = INKGUARD_CONTENT_DIR;
// Along the very top edge, above the settings button of the title strip.
const char* const kFarStroke = "60,1315 85,1315 110,1315 135,1315 160,1315";

struct AttackerCase {
    int frameNo;
    Strings hazards;    // what may reach the Boy when the line does not shield him (one at least)
    Strings deathFaces; // the faces that death may show (one at least)
};

const std::vector<AttackerCase> kCases = {
    {101, {"Bee (Trap)"}, {"Damage"}},
    {102, {"Bee (Trap)"}, {"Damage"}},
    {103, {"Bomb (Trap)", "Bee (Trap)"}, {"Charred", "Damage"}},
    {104, {"CannonBall (Trap)"}, {"Damage"}},
    {105, {"Bat (Trap)"}, {"Damage"}},
    {106, {"HitMan (Trap)"}, {"Damage"}},
};

void PrintTo(const AttackerCase& c, std::ostream* os) {
    *os << "Stage" << c.frameNo;
}

json Load(const std::string& rel) {
    std::ifstream in(kContent + "/" + rel);
    return in ? json::parse(in, nullptr, false) : json();
}

// The stage's number in play order (what --stage takes), 0 when it is not shipped.
int PlayOrder(int frameNo) {
    json list = Load("stage.json");
    if (!list.is_object() || !list["StageList"].is_array()) return 0;
    int order = 0;
    for (const auto& stage : list["StageList"]) {
        ++order;
        if (stage.value("StageFrameNo", 0) == frameNo) return order;
    }
    return 0;
}

std::string StrokeArg(const json& points) {
    std::string out;
    for (const auto& p : points)
        out += (out.empty() ? "" : " ") + std::to_string(p[0].get<int>()) + "," +
               std::to_string(p[1].get<int>());
    return "\"" + out + "\"";
}

using Play = Tests::GamePlay;

Play PlayStage(int order, const std::string& stroke) {
    return Tests::PlayStageInBinary(order, "--stroke " + stroke);
}

Strings Get(const json& report, const char* key) {
    if (!report.is_object() || !report.contains(key) || !report[key].is_array()) return {};
    return report[key].get<Strings>();
}

bool ContainsAny(const Strings& list, const Strings& items) {
    return std::any_of(items.begin(), items.end(), [&](const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    });
}

class AttackerStagePlayTest : public testing::TestWithParam<AttackerCase> {
protected:
    void SetUp() override {
        order = PlayOrder(GetParam().frameNo);
        ASSERT_GT(order, 0) << "not in the shipped list";
        solution = Load("Solutions/Stage" + std::to_string(GetParam().frameNo) + ".json");
        ASSERT_TRUE(solution.is_object() && solution["stroke"].is_array() &&
                    solution["flatAbove"].is_array());
    }
    int order = 0;
    json solution;
};

} // namespace

TEST_P(AttackerStagePlayTest, TheReferenceStrokeClearsItTheSameWayTwice) {
    Play first = PlayStage(order, StrokeArg(solution["stroke"]));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Get(first.report, "statuses"), (Strings{"Title", "PlayStart", "Playing", "WillClear", "Clear"}))
        << first.output;
    for (const auto& t : Get(first.report, "touched"))
        EXPECT_EQ(t.find("(Trap)"), std::string::npos) << "the line kept " << t << " off the Boy";
    // Bullet, Box2D and the swarm's steering repeat exactly on the simulated clock.
    Play second = PlayStage(order, StrokeArg(solution["stroke"]));
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

TEST_P(AttackerStagePlayTest, ALineFarAwayOrFlatOverTheBoyLosesIt) {
    const AttackerCase& c = GetParam();
    for (const std::string& stroke :
         {std::string("\"") + kFarStroke + "\"", StrokeArg(solution["flatAbove"])}) {
        Play play = PlayStage(order, stroke);
        ASSERT_EQ(play.exitCode, 0) << play.output;
        EXPECT_EQ(Get(play.report, "statuses"),
                  (Strings{"Title", "PlayStart", "Playing", "WillGameOver", "GameOver"}))
            << stroke << ": " << play.output;
        EXPECT_TRUE(ContainsAny(Get(play.report, "touched"), c.hazards))
            << "an attacker reached the Boy: " << play.output;
        EXPECT_TRUE(ContainsAny(Get(play.report, "faces"), c.deathFaces)) << play.output;
        // Every attacker is lethal: lost before the five-second check.
        EXPECT_LT(play.report.value("seconds", 0.0), 6.0) << play.output;
    }
}

TEST_P(AttackerStagePlayTest, WithoutALineTheAttackersStayPut) {
    Play play = PlayStage(order, "\"\" --seconds 7");
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(Get(play.report, "statuses"), Strings{"Title"}) << play.output;
    EXPECT_TRUE(Get(play.report, "touched").empty()) << play.output;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AttackerStagePlayTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AttackerCase>& info) {
                             return "Stage" + std::to_string(info.param.frameNo);
                         });
