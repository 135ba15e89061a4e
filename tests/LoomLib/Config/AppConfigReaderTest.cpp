/*
 * Checks how the application settings are parsed, reported on and overridden. Parse turns text
 * into a config directly, while the singleton loads AppConfig.json when first asked and keeps the
 * result, so a test must reset it before a changed file or environment variable is seen. A key
 * from the environment takes precedence over the one in the file. Fields that cannot be used keep
 * a default and are reported in the log, but the text of a refused key stays out of it.
 */
#include "LoomLib/Config/AppConfigReader.h"

#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using LoomLib::Config::AppConfig;
using LoomLib::Config::AppConfigReader;

namespace {
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

class AppConfigReaderTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Both the singleton and the environment belong to the whole process, so they are cleared
        // before and after a test; a variable left set would override the next test's file.
        AppConfigReader::ResetInstanceForTests();
        ::unsetenv(AppConfigReader::AttributionKeyVariable);
        ::unsetenv(AppConfigReader::SdkKeyVariable);
    }
    void TearDown() override {
        ::unsetenv(AppConfigReader::AttributionKeyVariable);
        ::unsetenv(AppConfigReader::SdkKeyVariable);
        AppConfigReader::ResetInstanceForTests();
        EngineFixture::TearDown();
    }
};
} // namespace

TEST_F(AppConfigReaderTest, TheShippedSettingsAreComplete) {
    std::ifstream file(std::string(INKGUARD_CONTENT_DIR) + "/AppConfig.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> lines;
    auto previous =
        Engine::Debug::SetSink([&](Engine::LogType, std::string_view line) { lines.emplace_back(line); });
    const AppConfig config = AppConfigReader::Parse(text.str(), "AppConfig");
    // The sink writes into the local list, so the previous one is restored before that list goes
    // out of scope.
    Engine::Debug::SetSink(previous);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(config.LaunchSceneName.empty());
    for (const std::string* id :
         {&config.MaxBannerAdUnitId_iOS, &config.MaxBannerAdUnitId_Android,
          &config.MaxInterstitialAdUnitId_iOS, &config.MaxInterstitialAdUnitId_Android,
          &config.MaxRewardedAdUnitId_iOS, &config.MaxRewardedAdUnitId_Android,
          &config.MaxRectangleAdUnitId_iOS, &config.MaxRectangleAdUnitId_Android})
        EXPECT_FALSE(id->empty());
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(config.DataServerBaseUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(config.DataServerBaseUrl.back(), '/');
    // The key is a secret of the build, supplied from outside.
    EXPECT_EQ(config.TenjinApiKey, "");
}

TEST_F(AppConfigReaderTest, ReadsFieldsAndReportsMistakes) {
    std::vector<std::string> lines;
    auto previous =
        Engine::Debug::SetSink([&](Engine::LogType, std::string_view line) { lines.emplace_back(line); });
    const AppConfig config = AppConfigReader::Parse(
        R"({"LaunchSceneName": "Game", "MaxBannerAdUnitId_Android": "banner", "MaxRewardedAdUnitId_Android": 5,
            "MaxBannerBackgroundColor": "#00000080", "Typo": 1})",
        "AppConfig");
    EXPECT_EQ(config.LaunchSceneName, "Game");
    EXPECT_EQ(config.MaxBannerAdUnitId_Android, "banner");
    // A number where a text is expected is reported and the field stays empty; the other fields
    // are still read.
    EXPECT_EQ(config.MaxRewardedAdUnitId_Android, "");
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.5.
    EXPECT_EQ(config.MaxBannerBackgroundColor, Engine::Color(0, 0, 0, 128.0f / 255.0f));
    Engine::Debug::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"AppConfig: /MaxRewardedAdUnitId_Android: expected a text",
                                               "AppConfig: /Typo: unknown setting; ignored"}));

    EXPECT_EQ(AppConfigReader::Parse(R"({"MaxBannerBackgroundColor": [0.5, 0.25, 0, 1]})", "x")
                  .MaxBannerBackgroundColor,
              Engine::Color(0.5f, 0.25f, 0, 1));
    // A component of 2 is above the range, and the whole colour falls back to white instead of
    // being clamped.
    EXPECT_EQ(
        AppConfigReader::Parse(R"({"MaxBannerBackgroundColor": [2, 0, 0, 1]})", "x").MaxBannerBackgroundColor,
        Engine::Color::White());
    // A root that is not an object yields a config with its defaults, not a failure.
    EXPECT_EQ(AppConfigReader::Parse("[]", "x").LaunchSceneName, "");
}

TEST_F(AppConfigReaderTest, TheAttributionKeyComesFromTheFileOrTheEnvironmentAndIsNeverLogged) {
    WriteContent("AppConfig.json",
                 std::string(R"({"TenjinApiKey": ")") + kKey + R"(", "MaxBannerAdUnitId_Android": "b"})");
    EXPECT_EQ(AppConfigReader::I().Config().TenjinApiKey, kKey);
    EXPECT_EQ(AppConfigReader::I().MaxBannerAdUnitId(), "b");

    const std::string fromEnvironment = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";
    ::setenv(AppConfigReader::AttributionKeyVariable, fromEnvironment.c_str(), 1);
    AppConfigReader::ResetInstanceForTests();
    // The file still holds the other key, so this shows that the environment wins.
    EXPECT_EQ(AppConfigReader::I().Config().TenjinApiKey, fromEnvironment);

    // As long as the valid keys, 32 characters, so it is refused for its characters and not for
    // its length.
    const std::string malformed = "lower-case-key-that-is-not-valid";
    ::setenv(AppConfigReader::AttributionKeyVariable, malformed.c_str(), 1);
    AppConfigReader::ResetInstanceForTests();
    // The capture must be in place before I() is called, since that call loads the settings and
    // logs the refusal.
    Tests::LogCapture errors;
    // A malformed variable does not fall back to the valid key still in the file; the result is no
    // key at all.
    EXPECT_EQ(AppConfigReader::I().Config().TenjinApiKey, "");
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_EQ(errors.Lines()[0].find(malformed), std::string::npos);
}

TEST_F(AppConfigReaderTest, TheAdSdkKeyComesFromTheFileOrTheEnvironmentAndIsNeverLogged) {
    const std::string key(86, 'k');
    WriteContent("AppConfig.json", R"({"MaxSdkKey": ")" + key + R"("})");
    EXPECT_EQ(AppConfigReader::I().Config().MaxSdkKey, key);

    // 40 + 1 + 45 makes 86 characters, the same length as the key in the file, with a hyphen among
    // them.
    const std::string fromEnvironment = std::string(40, 'A') + "-" + std::string(45, '7');
    ::setenv(AppConfigReader::SdkKeyVariable, fromEnvironment.c_str(), 1);
    AppConfigReader::ResetInstanceForTests();
    EXPECT_EQ(AppConfigReader::I().Config().MaxSdkKey, fromEnvironment);

    const std::string tooShort = "short_key_with_underscores";
    ::setenv(AppConfigReader::SdkKeyVariable, tooShort.c_str(), 1);
    AppConfigReader::ResetInstanceForTests();
    Tests::LogCapture errors;
    // With 26 characters the value is refused, and again the valid key in the file is not used in
    // its place.
    EXPECT_EQ(AppConfigReader::I().Config().MaxSdkKey, "");
    ::unsetenv(AppConfigReader::SdkKeyVariable);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_EQ(errors.Lines()[0].find(tooShort), std::string::npos);
}

TEST_F(AppConfigReaderTest, TheBaseUrlEndsWithASlash) {
    WriteContent("AppConfig.json", R"({"DataServerBaseUrl": "https://data.example/game"})");
    EXPECT_EQ(AppConfigReader::I().DataServerBaseUrl(), "https://data.example/game/");
    // The override takes effect without a reset and gets its closing slash just as the file's
    // address does, so callers can append a path directly.
    AppConfigReader::I().SetDataServerBaseUrlOverride("http://127.0.0.1:8765");
    EXPECT_EQ(AppConfigReader::I().DataServerBaseUrl(), "http://127.0.0.1:8765/");
}
