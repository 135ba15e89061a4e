/*
 * Runs the launcher's consent step inside the test process and records what it did. SetUp brings
 * the process-wide state the launcher reads to a known start, diverts the debug log into two lists
 * and writes a small "Next" scene to end on; TearDown gives the sink back and clears that state.
 * In between, a test writes the developer info, and a launcher scene if it needs one, lets frames
 * run, and compares the stored keys and the caught lines with its expectation.
 */
#pragma once

#include "Consent/AndroidUrlParameterHandler.h"
#include "Consent/PrivacyTrackingConsentPrefs.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "Support/AdsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Tests {

// The platform services of the ads tests, plus what the launcher reads: the shipped consent
// dialog, a developer info whose endpoint is `domain`, and every "#WrenL" line logged.
class ConsentFixture : public AdsFixture {
protected:
    using Prefs = Consent::PrivacyTrackingConsentPrefs;

    // Tests that loop over cases call TearDown and SetUp again on the same object, so the two
    // lists are emptied here instead of relying on construction.
    void SetUp() override {
        AdsFixture::SetUp();
        _wrenLines.clear();
        _problems.clear();
        LoomLib::Config::AppConfigReader::ResetInstanceForTests();
        Consent::AndroidUrlParameterHandler::SetOpenUrl("");
        Engine::Application::ClearSystemLanguage();
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        // The sink captures `this`, so TearDown has to take it out before the fixture is
        // destroyed. The prefix stops short of the colon and so catches both "#WrenL : ..." and
        // "#WrenL: ..." lines.
        _previousSink = Engine::Debug::SetSink([this](Engine::LogType type, std::string_view line) {
            if (line.starts_with("#WrenL")) _wrenLines.emplace_back(line);
            if (type != Engine::LogType::Log) _problems.emplace_back(line);
        });
        CopyShipped("Consent/ConsentDialog.json");
        WriteContent("Scenes/Next.json", R"({"objects": [{"name": "NextMarker"}]})");
    }
    void TearDown() override {
        Engine::Debug::SetSink(std::move(_previousSink));
        Consent::AndroidUrlParameterHandler::SetOpenUrl("");
        Engine::Application::ClearSystemLanguage();
        LoomLib::Config::AppConfigReader::ResetInstanceForTests();
        AdsFixture::TearDown();
    }

    // A source that cannot be opened ends as an empty content file, with no error raised here.
    void CopyShipped(const std::string& path) {
        std::ifstream in(std::string(INKGUARD_CONTENT_DIR) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        WriteContent(path, text.str());
    }

    void WriteDeveloperInfo(const std::string& domain) {
        WriteContent("Consent/DeveloperInfo.json",
                     R"({"_name": "Loom Lab", "_domain": ")" + domain +
                         R"(", "_privacyPolicyUrl": "https://loom.example/privacy",
                                                       "_termsOfServiceUrl": "https://loom.example/terms"})");
    }

    // A launcher scene with the game's launcher; `dialog` names its dialog template.
    void WriteLauncherScene(const std::string& dialog = "Consent/ConsentDialog") {
        WriteContent("Scenes/Launcher.json",
                     R"({"objects": [{"name": "Launcher", "components": [{"type": "AppLauncher",
                         "_developerInfo": "Consent/DeveloperInfo", "_consentDialogTemplate": ")" +
                         dialog + R"(", "_NextSceneName": "Next"}]}]})");
    }


    // The name has to agree with "_NextSceneName" in the launcher scene and with the
    // Scenes/Next.json written by SetUp.
    static bool NextSceneLoaded() { return Engine::SceneManager::GetActiveScene().Name() == "Next"; }

    // The stored keys: -1 when absent.
    static std::pair<int, int> StoredKeys() {
        auto read = [](const char* key) {
            return Engine::PlayerPrefs::HasKey(key) ? Engine::PlayerPrefs::GetInt(key) : -1;
        };
        // Settled comes first, approved second: (-1, 1) means that tracking was approved without
        // the choice being settled.
        return {read(Prefs::ConsentDialogShownPrefsKey), read(Prefs::TrackingApprovedPrefsKey)};
    }

    // The tools' lines of a whole launch, in the order the services report their start.
    static std::vector<std::string> ToolLines(bool optIn) {
        if (optIn)
            return {"#WrenL : GameAnalyticeOptIn", "#WrenL : TenjinOptIn", "#WrenL : EngineAnalyticsOptIn",
                    "#WrenL : FacebookOptIn", "#WrenL : MaxOptIn"};
        return {"#WrenL : GameAnalyticsOptOut", "#WrenL : TenjinOptOut", "#WrenL : EngineAnalyticsOptOut",
                "#WrenL : FacebookOptOut", "#WrenL : MaxOptOut"};
    }

    std::vector<std::string> _wrenLines;
    std::vector<std::string> _problems;

private:
    Engine::Debug::Sink _previousSink;
};

} // namespace Tests
