/*
 * Checks how play script text becomes a list of steps, and how bad text is turned down. Parse
 * returns a script that tests false on failure and then leaves a message in error, prefixed with
 * the file name it was given; Load starts from a path and reports through error too. The tests
 * take in turn the fields filled for each action, the wording of the refusals, and the limits on
 * nesting, step count and size.
 */
#include "Main/PlayScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using Main::PlayScript;
using Main::PlayStep;

TEST(PlayScript, ReadsEveryActionWithItsOptionsAndDefaults) {
    std::string error;
    auto script = PlayScript::Parse(R"({"about": "all of them", "steps": [
        {"draw": [[10, 20], [30, 40.5]], "seconds": 0.5},
        {"draw": "solution"},
        {"draw": {"solution": 7}},
        {"tap": [375, 600]},
        {"press": "Clear/NextButton"},
        {"press": "OkButton", "timeout": 12},
        {"wait": 1.5},
        {"waitStatus": "GameOver"},
        {"waitScreen": "result", "timeout": 3},
        {"closeAd": "rewarded", "early": true},
        {"closeAd": "any", "optional": true, "timeout": 9}]})",
                                    "test.json", error);
    // Stops here on failure, since script is dereferenced next.
    ASSERT_TRUE(script) << error;
    const auto& s = script->Steps();
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(s[0].action, PlayStep::Action::Draw);
    ASSERT_EQ(s[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(s[0].points[1].y, 40.5f);
    EXPECT_FLOAT_EQ(s[0].seconds, 0.5f);
    EXPECT_FALSE(s[0].solution);
    EXPECT_EQ(s[1].solution, 0); // the stage being played
    EXPECT_EQ(s[2].solution, 7);
    EXPECT_EQ(s[3].action, PlayStep::Action::Tap);
    // press and waitScreen both keep their text in name, as s[8] shows.
    EXPECT_EQ(s[4].name, "Clear/NextButton");
    // Without a timeout of its own a step gets a default, and press has a separate constant from
    // the waits.
    EXPECT_FLOAT_EQ(s[4].timeout, PlayScript::kDefaultPressTimeout);
    EXPECT_FLOAT_EQ(s[5].timeout, 12.0f);
    EXPECT_FLOAT_EQ(s[6].seconds, 1.5f);
    // The name GameOver is resolved to its number while parsing, so an unknown status such as
    // Cleared is refused before a run.
    EXPECT_EQ(s[7].status, 7);
    EXPECT_FLOAT_EQ(s[7].timeout, PlayScript::kDefaultWaitTimeout);
    EXPECT_EQ(s[8].name, "result");
    EXPECT_TRUE(s[9].early);
    EXPECT_FALSE(s[9].optional);
    EXPECT_TRUE(s[10].optional);

    // A bare list is a script too.
    ASSERT_TRUE(PlayScript::Parse(R"([{"wait": 0}])", "list.json", error)) << error;
}

// Rows range from broken JSON through bad step shapes to bad values. Some numbers sit just outside
// a range: 3601 is one past the 3600 s limit, and 1e39 is a valid JSON number that exceeds what a
// float can hold, about 3.4e38.
TEST(PlayScript, RefusesBadScriptsNamingTheStepAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    } const cases[] = {
        {"", "list.json: not valid JSON"},
        {R"({"steps": [)", "not valid JSON"},
        {"[]", "has no steps"},
        {"{}", "needs \"steps\""},
        {R"({"steps": [], "name": 1})", "unknown field 'name'"},
        {R"({"steps": {}})", "expected a list of steps"},
        {"[1]", "step 1: must be an object with one action"},
        {R"([{"wait": 1}, {}])", "step 2: needs one action (draw, tap, press, wait, waitStatus"},
        {R"([{"wait": 1, "tap": [1, 2]}])", "step 1: has two actions, 'tap' and 'wait'"},
        {R"([{"wait": 1, "timeout": 2}])",
         "step 1 (wait): 'timeout' is not an option of wait, which takes none"},
        {R"([{"press": "A", "timout": 2}])", "step 1 (press): 'timout' is not an option of press (timeout)"},
        {R"([{"wait": -1}])", "step 1 (wait): 'wait' must be a number of seconds from 0 to 3600, not -1"},
        {R"([{"wait": 3601}])", "'wait' must be a number of seconds"},
        {R"([{"wait": "1"}])", "'wait' must be a number of seconds"},
        {R"([{"press": "A", "timeout": 4000}])", "step 1 (press): 'timeout' must be a number of seconds"},
        {R"([{"press": ""}])", "step 1 (press): 'press' must be a button's object name"},
        {R"([{"tap": [1]}])", "step 1 (tap): 'tap' must be a point [x, y]"},
        {R"([{"tap": [1, 1e39]}])", "'tap' must be a point [x, y] of numbers within"},
        {R"([{"draw": []}])", "step 1 (draw): 'draw' must be a list of points"},
        {R"([{"draw": [[1, 2], [3, "4"]]}])", "step 1 (draw): 'draw/1' must be a point"},
        {R"([{"draw": {"solution": 0}}])", "'draw' must be {\"solution\": N} with a stage number N from 1"},
        {R"([{"draw": "solutions"}])", "'draw' must be a list of points"},
        {R"([{"draw": [[1, 2]], "seconds": "slow"}])", "'seconds' must be a number of seconds"},
        {R"([{"waitStatus": "Cleared"}])",
         "step 1 (waitStatus): 'waitStatus' must be one of Title, PlayStart"},
        {R"([{"waitScreen": "Result"}])", "'waitScreen' must be one of title, clear, result"},
        {R"([{"closeAd": "banner"}])", "'closeAd' must be \"interstitial\", \"rewarded\" or \"any\""},
        {R"([{"closeAd": "any", "early": 1}])", "step 1 (closeAd): 'early' must be true or false"},
        {R"([{"closeAd": "any", "optional": "yes"}])", "step 1 (closeAd): 'optional' must be true or false"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by an earlier one cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(c.text, "list.json", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n" << error;
        // rfind with start 0 can match only at the beginning, so this demands the file name as a
        // prefix.
        EXPECT_EQ(error.rfind("list.json: ", 0), 0u) << error;
    }
}

TEST(PlayScript, BoundsWhatItReads) {
    std::string error;
    // 65 levels is one past the limit of 64, and the brackets are balanced, so depth is what gets
    // refused.
    EXPECT_FALSE(PlayScript::Parse(std::string(65, '[') + std::string(65, ']'), "deep", error));
    EXPECT_NE(error.find("nested more than 64 levels"), std::string::npos) << error;
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(PlayScript::Parse(R"([{"press": ")" + std::string(100, '[') + R"("}])", "text", error))
        << error;

    std::string many = "[";
    // The bound is inclusive, giving kMaxSteps + 1 = 10001 steps, one too many; the comma goes
    // before every step but the first.
    for (std::size_t i = 0; i <= PlayScript::kMaxSteps; ++i)
        many += std::string(i ? "," : "") + R"({"wait": 0})";
    EXPECT_FALSE(PlayScript::Parse(many + "]", "many", error));
    EXPECT_NE(error.find("more than 10000 steps"), std::string::npos) << error;

    // Blanks alone would be invalid JSON, so getting the size message shows that length is checked
    // before parsing.
    EXPECT_FALSE(PlayScript::Parse(std::string(PlayScript::kMaxFileBytes + 1, ' '), "big", error));
    EXPECT_NE(error.find("at most 1048576 bytes"), std::string::npos) << error;

    EXPECT_FALSE(PlayScript::Load("/no/such/script.json", error));
    EXPECT_NE(error.find("cannot read the play script '/no/such/script.json'"), std::string::npos) << error;
}

} // namespace
