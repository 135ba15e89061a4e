/*
 * Checks the tuning values that the game reads from a JSON sheet through one shared ConfigManager.
 * SetJson takes the sheet, and the typed getters look up a key when called and fall back to a
 * default if it is missing or unusable. The tests cover the defaults, every key, the conversion
 * rules, broken sheets and the development override. Since the instance is shared by the whole
 * process, the fixture resets it before and after each test.
 */
#include "App/Core/Manager/ConfigManager.h"

#include "Engine/Device/Application.h"

#include <gtest/gtest.h>

#include <string>

using App::Core::Manager::ConfigManager;

namespace {
class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigManager::ResetInstanceForTests(); }
    void TearDown() override {
        ConfigManager::ResetInstanceForTests();
        // The build flag lives outside the manager, so resetting the instance would not clear it,
        // and a test that stops early would leave it on for later ones.
        Engine::Application::SetDevelopmentBuild(false);
    }
    ConfigManager& Config() { return ConfigManager::I(); }
};
} // namespace

TEST_F(ConfigManagerTest, EveryGetterHasItsDefaultBeforeASheet) {
    const ConfigManager& c = ConfigManager::I();
    EXPECT_EQ(c.GetSheetName(), "a");
    EXPECT_EQ(c.GetFirstInterstitialStartStageNo(), 2);
    EXPECT_EQ(c.GetFirstInterstitialIntervalCount(), 2);
    EXPECT_EQ(c.GetSecondInterstitialStartStageNo(), 999);
    EXPECT_EQ(c.GetSecondInterstitialIntervalCount(), 2);
    EXPECT_EQ(c.GetFirstReviewStage(), 30);
    EXPECT_EQ(c.GetReviewFrequency(), 50);
    EXPECT_EQ(c.GetShowSkipCount(), 3);
    EXPECT_TRUE(c.GetAutoRewind());
    EXPECT_TRUE(c.GetWallFall());
    EXPECT_TRUE(c.GetImmediateClear());
    EXPECT_EQ(c.GetMissInterstitialIntervalSeconds(), 999);
    EXPECT_FALSE(c.GetIsImmortal());
    EXPECT_EQ(c.GetTestName(), "none");
    EXPECT_EQ(c.GetDaysRequiredToDisplayRoulette(), 1);
}

// Every value here differs from its default, so a getter that reads the wrong key cannot pass by
// luck.
TEST_F(ConfigManagerTest, ASheetSetsEveryKey) {
    Config().SetJson(
        R"({"sheet_name": "b", "f_inste_st": 3, "f_inste_iv": 4, "s_inste_st": 5, "s_inste_iv": 6,
        "f_review_st": 7, "review_iv": 8, "show_skip_c": 9, "auto_rewind": 0, "wall_fall": 0, "immediate_clear": 0,
        "m_inste_iv_s": 60, "is_immortal": 1, "test_name": "group_b", "days_required_to_display_roulette": 0})");
    const ConfigManager& c = Config();
    EXPECT_EQ(c.GetSheetName(), "b");
    EXPECT_EQ(c.GetFirstInterstitialStartStageNo(), 3);
    EXPECT_EQ(c.GetFirstInterstitialIntervalCount(), 4);
    EXPECT_EQ(c.GetSecondInterstitialStartStageNo(), 5);
    EXPECT_EQ(c.GetSecondInterstitialIntervalCount(), 6);
    EXPECT_EQ(c.GetFirstReviewStage(), 7);
    EXPECT_EQ(c.GetReviewFrequency(), 8);
    EXPECT_EQ(c.GetShowSkipCount(), 9);
    EXPECT_FALSE(c.GetAutoRewind());
    EXPECT_FALSE(c.GetWallFall());
    EXPECT_FALSE(c.GetImmediateClear());
    EXPECT_EQ(c.GetMissInterstitialIntervalSeconds(), 60);
    EXPECT_TRUE(c.GetIsImmortal());
    EXPECT_EQ(c.GetTestName(), "group_b");
    EXPECT_EQ(c.GetDaysRequiredToDisplayRoulette(), 0);

    // A later sheet replaces the whole of the earlier one.
    Config().SetJson(R"({"review_iv": 40})");
    // The sheet name was b and is absent from the new sheet, so it returns to its default; sheets
    // are not merged.
    EXPECT_EQ(c.GetSheetName(), "a");
    EXPECT_EQ(c.GetReviewFrequency(), 40);
}

TEST_F(ConfigManagerTest, ValuesAreReadThroughTheirTextForm) {
    struct Case {
        const char* json; // the value of "v"
        const char* text; // GetString("v", "def")
        int integer;      // GetInt("v", -7)
        // The default asked for is true, so only a false result proves that the text was
        // understood.
        bool flag;        // GetBool("v", true)
    };
    // A value is first turned into text and then parsed. The number 3.0 becomes 3 and 1e3 becomes
    // 1000, so both are integers, while the string "1e3" keeps its letters and gives the default.
    // Integers may have spaces around them and a sign, but no fraction or hex, and must fit 32
    // bits: 2147483647 passes, 2147483648 does not. Booleans ignore case and outer spaces, and
    // numbers are not booleans. Null, arrays and objects count as absent. The lowest integer is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {R"("40")", "40", 40, true},
        {"40", "40", 40, true},
        {R"("  -12 ")", "  -12 ", -12, true},
        {R"("+5")", "+5", 5, true},
        {"40.5", "40.5", -7, true},
        {"3.0", "3", 3, true},
        {"2.5", "2.5", -7, true},
        {"1e3", "1000", 1000, true},
        {R"("1e3")", "1e3", -7, true},
        {R"("five")", "five", -7, true},
        {R"("")", "", -7, true},
        {"true", "True", -7, true},
        {"false", "False", -7, false},
        {R"("FALSE ")", "FALSE ", -7, false},
        {R"(" tRuE")", " tRuE", -7, true},
        {"null", "def", -7, true},
        {"[1, 2]", "def", -7, true},
        {R"({"a": 1})", "def", -7, true},
        {"2147483647", "2147483647", 2147483647, true},
        {"-2147483648", "-2147483648", -2147483647 - 1, true},
        {"2147483648", "2147483648", -7, true},
        {R"("99999999999999999999")", "99999999999999999999", -7, true},
        {"18446744073709551615", "18446744073709551615", -7, true},
        {R"("0x10")", "0x10", -7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Config().SetJson(std::string(R"({"v": )") + c.json + "}");
        EXPECT_EQ(Config().GetString("v", "def"), c.text);
        EXPECT_EQ(Config().GetInt("v", -7), c.integer);
        EXPECT_EQ(Config().GetBool("v", true), c.flag);
    }
}

// Flags are read as integers and compared with 1. So 1.0, whose text is 1, is on, and 2 is off.
// The JSON value true has the text True, which is no integer, so the default of this key applies,
// and that is off.
TEST_F(ConfigManagerTest, FlagsAreOnExactlyForOne) {
    const std::pair<const char*, bool> cases[] = {
        {"1", true},     {R"("1")", true}, {"2", false},    {"0", false},
        {"true", false}, {"1.0", true},    {"null", false},
    };
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        Config().SetJson(std::string(R"({"is_immortal": )") + value + "}");
        EXPECT_EQ(Config().GetIsImmortal(), on);
    }
    // A value of the wrong kind falls back to the key's own default, not to off.
    Config().SetJson(R"({"auto_rewind": true})");
    // Here the same true gives on, because auto_rewind defaults to on. A sheet must therefore use
    // 0 to turn such a flag off.
    EXPECT_TRUE(Config().GetAutoRewind());
}

TEST_F(ConfigManagerTest, AnythingButAnObjectEmptiesTheSheet) {
    for (const char* sheet : {"[1, 2]", "not json", "", "\"text\"", "42", R"({"show_skip_c": 5)"}) {
        SCOPED_TRACE(sheet);
        // A good sheet goes in first, so the defaults below prove that the bad one cleared it and
        // was not merely ignored. The last bad sheet lacks its closing brace, and its 5 must not
        // be used either.
        Config().SetJson(R"({"show_skip_c": 5, "test_name": "b"})");
        Config().SetJson(sheet);
        EXPECT_EQ(Config().GetShowSkipCount(), 3);
        EXPECT_EQ(Config().GetTestName(), "none");
    }
}

TEST_F(ConfigManagerTest, ADevelopmentBuildPlaysTheDevList) {
    Config().SetJson(R"({"sheet_name": "b"})");
    Engine::Application::SetDevelopmentBuild(true);
    // The override is applied when the name is read, and the sheet stays as it was; with the flag
    // off again the name is b.
    EXPECT_EQ(Config().GetSheetName(), "dev");
    Engine::Application::SetDevelopmentBuild(false);
    EXPECT_EQ(Config().GetSheetName(), "b");
}
