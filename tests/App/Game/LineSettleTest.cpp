// A line drawn into the scenery or into the Boy settles where it was drawn or slides out gently: in
// the real game binary, no point of it travels more than 30 design px in its first 0.2 s as a body.
// Ink stops where the finger enters a body, so a stroke begun inside one makes no line at all, and
// one run into a body ends at its edge with the line's thickness overlapping it.
#include "Support/GameBinary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::string kContent = INKGUARD_CONTENT_DIR;
constexpr float kMaxMove = 30.0f;
// The design's screen: 100 px per world unit, the world origin at the middle.
constexpr float kPx = 100.0f, kMidX = 375.0f, kMidY = 667.0f;
constexpr float kGroundTop = 207.0f;

struct Rect {
    float left, bottom, right, top; // design px
};

json Load(const std::string& rel) {
    std::ifstream in(kContent + "/" + rel);
    return json::parse(in, nullptr, false);
}

// The stages' file numbers in play order (a stage's place in it is what --stage takes).
std::vector<int> ShippedStages() {
    std::vector<int> out;
    json list = Load("stage.json");
    if (list.is_object() && list["StageList"].is_array())
        for (const auto& s : list["StageList"])
            out.push_back(s.value("StageFrameNo", 0));
    return out;
}

float Coord(const json& o, int i) {
    if (!o.contains("transform") || !o["transform"].contains("position")) return 0.0f;
    return o["transform"]["position"][i].get<float>();
}

// The Boy's start and the static blocks (unturned boxes tagged Ground) of a stage template.
void Walk(const json& o, float ox, float oy, std::optional<std::pair<float, float>>& boy,
          std::vector<Rect>& blocks) {
    float x = ox + Coord(o, 0), y = oy + Coord(o, 1);
    if (o.contains("transform") && o["transform"].value("rotationZ", 0.0f) != 0.0f) return;
    for (const auto& c : o.value("components", json::array())) {
        if (c.value("type", "") == "PlayerPositionView") boy = {x * kPx + kMidX, y * kPx + kMidY};
        if (c.value("type", "") == "BoxCollider2D" && o.value("tag", "") == "Ground" &&
            !c.value("isTrigger", false)) {
            auto size = c.value("size", std::vector<float>{1, 1});
            auto off = c.value("offset", std::vector<float>{0, 0});
            float cx = (x + off[0]) * kPx + kMidX, cy = (y + off[1]) * kPx + kMidY;
            blocks.push_back({cx - size[0] * kPx / 2, cy - size[1] * kPx / 2, cx + size[0] * kPx / 2,
                              cy + size[1] * kPx / 2});
        }
    }
    for (const auto& child : o.value("children", json::array()))
        Walk(child, x, y, boy, blocks);
}

struct Case {
    std::string what;
    int stage;
    std::string stroke;
    bool makesLine = true;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto stages = ShippedStages();
    if (stages.empty()) return cases;
    int first = stages.front();
    cases.push_back(
        {"ground, along its top", first, Tests::StrokeArg(40, kGroundTop + 6, 330, kGroundTop + 6)});
    cases.push_back({"ground, just under its top", first,
                     Tests::StrokeArg(40, kGroundTop - 15, 330, kGroundTop - 15), false});
    cases.push_back({"ground, a line deep in it", first,
                     Tests::StrokeArg(40, kGroundTop - 70, 330, kGroundTop - 70), false});
    cases.push_back(
        {"ground, a slope into it", first, Tests::StrokeArg(60, kGroundTop + 160, 300, kGroundTop - 60)});
    cases.push_back({"the screen's side wall", first, Tests::StrokeArg(6, 900, 6, 500)});
    // A stage's own block: the first tall one of any shipped stage.
    for (int no : stages) {
        std::optional<std::pair<float, float>> boy;
        std::vector<Rect> blocks;
        Walk(Load("Stage/Stage" + std::to_string(no) + ".json"), 0, 0, boy, blocks);
        bool found = false;
        for (const Rect& r : blocks) {
            if (r.top - r.bottom < 120 || r.right - r.left < 60 || r.bottom < kGroundTop - 20) continue;
            float mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
            cases.push_back({"inside a block of stage " + std::to_string(no), no,
                             Tests::StrokeArg(mx, r.top - 20, mx, r.bottom + 20), false});
            cases.push_back({"across a block of stage " + std::to_string(no), no,
                             Tests::StrokeArg(r.left - 120, my, r.right + 40, my)});
            found = true;
            break;
        }
        if (found) break;
    }
    // Through the Boy of the first stage that has him standing on the ground.
    for (int no : stages) {
        std::optional<std::pair<float, float>> boy;
        std::vector<Rect> blocks;
        Walk(Load("Stage/Stage" + std::to_string(no) + ".json"), 0, 0, boy, blocks);
        if (!boy || boy->second > kGroundTop + 80) continue;
        auto [bx, by] = *boy;
        cases.push_back({"across the Boy of stage " + std::to_string(no), no,
                         Tests::StrokeArg(bx - 120, by, bx + 45, by)});
        cases.push_back({"down through the Boy of stage " + std::to_string(no), no,
                         Tests::StrokeArg(bx, by + 110, bx, kGroundTop + 10)});
        break;
    }
    return cases;
}

} // namespace

TEST(LineSettle, ALineDrawnIntoSceneryOrTheBoyIsNeverLaunched) {
    auto cases = Cases();
    ASSERT_GE(cases.size(), 6u) << "a block and a grounded Boy among the shipped stages";
    for (const auto& c : cases) {
        const std::vector<int> shipped = ShippedStages();
        const int place =
            static_cast<int>(std::find(shipped.begin(), shipped.end(), c.stage) - shipped.begin()) + 1;
        auto play = Tests::PlayStageInBinary(place, "--seconds 3 " + c.stroke);
        ASSERT_EQ(play.exitCode, 0) << c.what << ": " << play.output;
        ASSERT_TRUE(play.report.is_object() && play.report["lineMoves"].is_array())
            << c.what << ": " << play.output;
        ASSERT_EQ(play.report["lineMoves"].size(), c.makesLine ? 1u : 0u) << c.what << ": " << play.output;
        if (c.makesLine) {
            EXPECT_LE(play.report["lineMoves"][0].get<float>(), kMaxMove) << c.what << ": " << play.output;
        }
    }
}
