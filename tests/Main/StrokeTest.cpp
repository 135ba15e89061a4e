/*
 * Checks both halves of stroke input: Parse turns inline text, or a JSON file named after an @,
 * into a list of strokes, and Script turns such a list into timed pointer events. A refused input
 * gives an empty optional and puts the reason into the error string, which the tests search for
 * the field at fault. File cases go through one helper that writes the JSON and parses it back.
 */
#include "Main/Stroke.h"

#include "Support/GameBinary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {
using Kind = Engine::ScriptedPointerEvent::Kind;
using Main::Stroke;

// Each call overwrites the same s.json, so one directory serves a whole table of cases. The stream
// closes at the end of its statement, before Parse opens the file.
std::optional<Stroke::Lines> ParseFile(const Tests::TempDir& dir, const std::string& json,
                                       std::string& error) {
    std::ofstream(dir / "s.json", std::ios::binary) << json;
    return Stroke::Parse("@" + (dir / "s.json"), error);
}

TEST(Stroke, ReadsOneOrSeveralStrokesInlineAndFromFiles) {
    Tests::TempDir dir;
    std::string error;
    auto inline1 = Stroke::Parse("10,20 30,40", error);
    ASSERT_TRUE(inline1) << error;
    ASSERT_EQ(inline1->size(), 1u);
    EXPECT_EQ(inline1->front().points.size(), 2u);

    // The bar separates strokes with or without spaces around it, and a single point is a stroke
    // too.
    auto inline2 = Stroke::Parse("10,20 30,40|50,60 | 70,80 90,100", error);
    ASSERT_TRUE(inline2) << error;
    ASSERT_EQ(inline2->size(), 3u);
    EXPECT_EQ((*inline2)[1].points.size(), 1u);
    EXPECT_EQ((*inline2)[2].points.size(), 2u);
    EXPECT_FLOAT_EQ((*inline2)[2].points[1].y, 100.0f);

    // The one-stroke solution files of before, other keys beside it left alone.
    auto old = ParseFile(dir, R"({"title": "x", "stroke": [[1, 2], [3, 4]]})", error);
    ASSERT_TRUE(old) << error;
    ASSERT_EQ(old->size(), 1u);
    EXPECT_FLOAT_EQ(old->front().points[1].x, 3.0f);

    auto two = ParseFile(
        dir, R"({"strokes": [{"points": [[1, 2], [3, 4]]}, {"points": [[5, 6]], "after": 0.5}]})", error);
    ASSERT_TRUE(two) << error;
    ASSERT_EQ(two->size(), 2u);
    // A stroke that leaves out "after" gets 0, so it follows without a pause.
    EXPECT_FLOAT_EQ((*two)[0].after, 0.0f);
    EXPECT_FLOAT_EQ((*two)[1].after, 0.5f);
    EXPECT_EQ(Stroke::PointCount(*two), 3u);
}

TEST(Stroke, ABadStrokeIsNamedWithItsField) {
    Tests::TempDir dir;
    // Most messages start with a JSON pointer, whose indexes count from 0: /strokes/1/points/0 is
    // the first point of the second stroke.
    struct Case {
        std::string json;
        const char* message;
    } const cases[] = {
        {R"({"strokes": [{"points": [[1, 2]]}, {"points": [[1, "2"]]}]})",
         "/strokes/1/points/0: every stroke point must be [x, y] of finite numbers"},
        {R"({"strokes": [{"points": [[1, 2]]}, {"points": [[1, 2]], "after": -1}]})",
         "/strokes/1/after: seconds from 0 to 60"},
        {R"({"strokes": [{"points": [[1, 2]], "after": "soon"}]})", "/strokes/0/after"},
        {R"({"strokes": [{"points": [[1, 2]], "aftr": 1}]})",
         "/strokes/0: 'aftr' is not a field of a stroke"},
        {R"({"strokes": [{"pts": [[1, 2]]}]})", "/strokes/0: expected {\"points\""},
        {R"({"strokes": [{"points": {"x": 1}}]})", "/strokes/0/points: expected a list of points"},
        {R"({"strokes": []})", "/strokes: expected a list of one or more strokes"},
        {R"({"stroke": [[1, 2]], "strokes": [{"points": [[1, 2]]}]})", "has both"},
        {R"({"points": [[1, 2]]})", "expected {\"stroke\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseFile(dir, c.json, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n" << error;
    }
    // A bar at the end, at the start or doubled leaves a stroke without points. That is an error
    // and is not skipped over.
    for (const char* text : {"1,2 |", "| 1,2", "1,2 | | 3,4"}) {
        std::string error;
        EXPECT_FALSE(Stroke::Parse(text, error)) << text;
        EXPECT_NE(error.find("has no points"), std::string::npos) << text << ": " << error;
    }
    // The point limit holds across all strokes together.
    std::string many = R"({"strokes": [{"points": [)";
    // 6000 points stay under the limit of 10000 in either stroke, but the two make 12000. A count
    // kept per stroke would let this through.
    for (int i = 0; i < 6000; ++i)
        many += std::string(i ? "," : "") + "[1, 1]";
    many += "]}, {\"points\": [";
    for (int i = 0; i < 6000; ++i)
        many += std::string(i ? "," : "") + "[1, 1]";
    many += "]}]}";
    std::string error;
    EXPECT_FALSE(ParseFile(dir, many, error));
    EXPECT_NE(error.find("more than 10000 stroke points"), std::string::npos) << error;
}

TEST(Stroke, TheNextStrokeTouchesDownAfterTheOneBeforeLifts) {
    std::string error;
    // Three strokes of 2, 2 and 1 points. The number after each list is its "after", the pause
    // before that stroke.
    Stroke::Lines lines{{{{0, 0}, {1, 0}}, 0.0f}, {{{5, 5}, {6, 5}}, 0.5f}, {{{9, 9}}, 0.0f}};
    auto events = Stroke::Script(lines, 0.1f, [](Engine::Vector2 p) {
        return Engine::Vector2{p.x * 2, p.y};
    });
    // Each stroke gives one event per point and one more for the lift: 2 + 1, 2 + 1 and 1 + 1. So
    // the strokes begin at indexes 0, 3 and 6.
    ASSERT_EQ(events.size(), 3u + 3u + 2u);
    EXPECT_EQ(events[2].kind, Kind::Up);
    EXPECT_EQ(events[3].kind, Kind::Down);
    // The second stroke's 0.5 is measured from the lift before it, not from the touch that began
    // the first stroke.
    EXPECT_NEAR(events[3].time - events[2].time, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(events[3].position.x, 10.0f) << "points go through the map";
    // Right after: no sooner than the lift (the input plays one event a frame).
    EXPECT_GE(events[6].time, events[5].time);
    // A stroke of one point is a tap: down at index 6 and up at 7, with no move between.
    EXPECT_EQ(events[6].kind, Kind::Down);
    EXPECT_EQ(events[7].kind, Kind::Up);
}

} // namespace
