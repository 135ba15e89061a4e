/*
 * Starts the game at its launcher scene and runs it in the test process until the first stage's
 * title can be seen, once with the consent endpoint refusing connections and once through the
 * dialog. The fixture swaps the content's Consent entry for a directory of its own, so that the
 * developer info can be rewritten while the dialog stays the shipped one. Both tests print and
 * record the wall time without judging it, then check the stored choice and the state of the
 * services.
 */
#include "App/Core/Controller/BootFixture.h"
#include "Consent/ApproveTrackingButton.h"
#include "Consent/PrivacyTrackingConsentPrefs.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using Consent::PrivacyTrackingConsentPrefs;

// The whole shipped game from its first scene, with the developer's endpoint on a loopback port
// that refuses every connection, like the data server.
class FullStart : public Tests::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path consent = ContentDir() / "Consent";
        // For a symlink, remove takes away the link and leaves its target alone; a directory with
        // files in it would make it throw. The real directory made next gives DeveloperInfo.json a
        // place outside the shipped content.
        fs::remove(consent);
        fs::create_directories(consent);
        fs::create_symlink(fs::path(INKGUARD_CONTENT_DIR) / "Consent" / "ConsentDialog.json",
                           consent / "ConsentDialog.json");
        const std::string refused = RefusingBaseUrl(); // "http://127.0.0.1:PORT/"
        PointEndpointAt(refused.substr(7, refused.size() - 8));
    }
    // May be called again to move the endpoint, as long as that happens before the launcher scene
    // is loaded. The stream is a temporary that closes at the end of its statement, so the file is
    // complete when the cache is cleared; without the clearing, a developer info loaded earlier
    // could still be served.
    void PointEndpointAt(const std::string& domain) {
        std::ofstream(ContentDir() / "Consent" / "DeveloperInfo.json")
            << R"({"_name": "Loom Lab", "_domain": ")" << domain
            << R"(", "_privacyPolicyUrl": "https://loom.example/privacy", "_termsOfServiceUrl": "https://loom.example/terms"})";
        Engine::Resources::ClearCache();
    }
    static bool TitleShown() {
        // The text must also be active and enabled, so a title that is built but still hidden does
        // not end the wait.
        for (auto* text : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Text>())
            if (text->GetText() == "LEVEL 1" && text->IsActiveAndEnabled()) return true;
        return false;
    }
};

TEST_F(FullStart, FromTheLauncherToTheFirstStagesTitleWithTheNetworkAbsent) {
    const auto start = std::chrono::steady_clock::now();
    Engine::SceneManager::LoadSceneAsync("Launcher");
    ASSERT_TRUE(RunUntil(TitleShown)) << "stuck in " << ActiveSceneName();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("wall_seconds", std::to_string(wall));
    std::printf("launcher to the first title: %.3f s of wall time\n", wall);
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Game").IsValid());
    // The launcher must be gone, not just covered by the game's scene.
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Launcher").IsValid());
    // Nothing was settled, tracking stays allowed, and the endpoint is asked again next time.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PrivacyTrackingConsentPrefs::ConsentDialogShownPrefsKey));
    EXPECT_TRUE(PrivacyTrackingConsentPrefs::TrackingApproved());
    EXPECT_TRUE(Engine::Services::GameAnalyticsService::IsEventSubmissionEnabled());
    EXPECT_TRUE(Engine::Services::AdService::HasUserConsent());
}

TEST_F(FullStart, ThroughTheConsentDialogToTheFirstStagesTitle) {
    Tests::LoopbackServer endpoint;
    endpoint.Serve("/apps/tracking/", R"({"message": "May %D_NAME% use your data for ads?"})");
    // Replaces the refusing endpoint that SetUp wrote. The server is a local of the test and so
    // stays up for the whole launch.
    PointEndpointAt("127.0.0.1:" + std::to_string(endpoint.Port()));
    const auto start = std::chrono::steady_clock::now();
    Engine::SceneManager::LoadSceneAsync("Launcher");
    Engine::UI::Button* disagree = nullptr;
    // The dialog comes some frames after the load, once the endpoint has answered, so the button
    // is looked for again on each poll.
    ASSERT_TRUE(RunUntil([&] {
        for (auto* button : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Button>())
            if (button->GetSceneObject()->Name() == "Disagree") disagree = button;
        return disagree != nullptr;
    }));
    Engine::Runtime::RunFrame(); // the dialog's buttons listen from their first frame
    disagree->Click();
    ASSERT_TRUE(RunUntil(TitleShown)) << "stuck in " << ActiveSceneName();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("wall_seconds", std::to_string(wall));
    std::printf("launcher through the dialog to the first title: %.3f s of wall time\n", wall);
    // Settled and refused are stored apart: the 1 says that the question was answered, and
    // TrackingApproved says how.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrivacyTrackingConsentPrefs::ConsentDialogShownPrefsKey), 1);
    EXPECT_FALSE(PrivacyTrackingConsentPrefs::TrackingApproved());
    EXPECT_FALSE(Engine::Services::GameAnalyticsService::IsEventSubmissionEnabled());
    EXPECT_TRUE(Engine::Services::AdService::IsDoNotSell());
    // The settings now offer the choice again, drawn as off.
    for (auto* button : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Button>())
        if (button->GetSceneObject()->Name() == "SettingsButton") button->Click();
    // Gives the settings two frames to come up before the toggle is looked for.
    Engine::Runtime::RunFrames(2);
    auto* toggle = Engine::ObjectQuery::FindObjectOfType<Consent::ApproveTrackingButton>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetSceneObject()->FindChild("Toggle")->ActiveSelf());
    EXPECT_TRUE(toggle->GetSceneObject()->FindChild("Toggle/Switch/Off")->ActiveSelf());
    EXPECT_FALSE(toggle->GetSceneObject()->FindChild("Toggle/Switch/On")->ActiveSelf());
}

} // namespace
