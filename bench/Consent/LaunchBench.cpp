// A whole start from the launcher scene to the first stage's title on the simulated clock, as a
// headless run plays it: with the network absent (every endpoint refuses), and with the consent
// dialog shown by a loopback endpoint and answered at once. The counters are frames and wall
// seconds; the goal is well under a second.
#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "App/Core/View/LaunchSplashView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/EngineAnalyticsService.h"
#include "Engine/Services/GameAnalyticsService.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "Engine/Services/SocialService.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "LoomLib/AdManager.h"
#include "LoomLib/AnalyticsManager.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "LoomLib/RemoteConfigManager.h"
#include "LoomLib/SoundManager.h"
#include "Support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The shipped content with the developer's endpoint at `domain`.
fs::path MakeContent(const fs::path& root, const std::string& domain) {
    // Builds a content folder of links under `root`, so one file can differ while the shipped
    // content stays untouched. Removing an earlier copy deletes the links themselves, not what
    // they point to.
    const fs::path content = root / "content";
    fs::remove_all(content);
    fs::create_directories(content / "Consent");
    // Consent is left out because it has to be a real folder: writing through a link would change
    // the shipped DeveloperInfo.json.
    for (const auto& entry : fs::directory_iterator(INKGUARD_CONTENT_DIR))
        if (entry.path().filename() != "Consent")
            fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    fs::create_symlink(fs::path(INKGUARD_CONTENT_DIR) / "Consent" / "ConsentDialog.json",
                       content / "Consent" / "ConsentDialog.json");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the path is returned.
    std::ofstream(content / "Consent" / "DeveloperInfo.json")
        << R"({"_name": "Loom Lab", "_domain": ")" << domain
        << R"(", "_privacyPolicyUrl": "https://loom.example/privacy", "_termsOfServiceUrl": "https://loom.example/terms"})";
    return content;
}

// A fresh install: no stored choice, no progress, every manager and service new.
void FreshInstall(const fs::path& data, const std::string& baseUrl) {
    using namespace App::Core::Manager;
    // Objects of the last run go first, then the preferences are closed, and only then is the
    // folder holding their database deleted.
    Engine::Runtime::Reset();
    Engine::PlayerPrefs::Close();
    fs::remove_all(data);
    fs::create_directories(data);
    Engine::Application::SetDataPath(data.string());
    Engine::PlayerPrefs::Open((data / "prefs.sqlite3").string());
    // Content has to be loaded again in each run, as on a real start, instead of coming from the
    // cache of the previous one.
    Engine::Resources::ClearCache();
    Engine::Services::AdService::Reset();
    Engine::Services::GameAnalyticsService::Reset();
    Engine::Services::AttributionService::Reset();
    Engine::Services::EngineAnalyticsService::Reset();
    Engine::Services::SocialService::Reset();
    Engine::Services::RemoteSettingsService::Reset();
    PlayingDataManager::ResetInstanceForTests();
    ConfigManager::ResetInstanceForTests();
    RequestConfigDataManager::ResetInstanceForTests();
    RequestStageDataManager::ResetInstanceForTests();
    RequestDataManager::ResetInstanceForTests();
    LoomLib::AdManager::ResetInstanceForTests();
    LoomLib::RemoteConfigManager::ResetInstanceForTests();
    LoomLib::AnalyticsManager::ResetInstanceForTests();
    LoomLib::SoundManager::ResetInstanceForTests();
    LoomLib::Config::AppConfigReader::ResetInstanceForTests();
    App::Core::View::LaunchSplashView::ResetInstanceForTests();
    // Follows the reader's reset, so the override lands on the new instance, and comes before the
    // settings URL is asked for.
    LoomLib::Config::AppConfigReader::I().SetDataServerBaseUrlOverride(baseUrl);
    Engine::Services::RemoteSettingsService::SetUrl(RequestDataManager::GetRemoteSettingsUrl());
}

// Looks through the live texts for an exact match that is also active and enabled, so a title that
// exists but is still hidden does not end the run. The match relies on FreshInstall leaving no
// progress, since the wanted title is that of the first stage.
bool TitleShown() {
    for (auto* text : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Text>())
        if (text->GetText() == "LEVEL 1" && text->IsActiveAndEnabled()) return true;
    return false;
}

// Called after each frame of a dialog run and does nothing until the button exists. A button that
// has been created but not yet started is left for a later frame.
void PressAgreeWhenShown() {
    for (auto* button : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Button>())
        if (button->GetSceneObject()->Name() == "Agree" && button->HasStarted()) button->Click();
}

void BM_LaunchToFirstTitle(benchmark::State& state) {
    const bool dialog = state.range(0) == 1;
    const bool wasEnabled = Engine::Debug::IsEnabled();
    Engine::Debug::SetEnabled(false);
    Engine::Runtime::SetClockMode(Engine::ClockMode::Simulated);
    Engine::Application::SetTargetFrameRate(60);
    const fs::path root = fs::temp_directory_path() / ("inkguard-bench-launch-" + std::to_string(::getpid()));
    // The data server refuses in both variants; only the consent domain changes with the argument.
    const std::string refused = "127.0.0.1:" + std::to_string(Tests::RefusedPort());
    // Started in both variants, but its port reaches the content only when the dialog is wanted.
    Tests::LoopbackServer endpoint;
    endpoint.Serve("/apps/tracking/", R"({"message": "May %D_NAME% use your data for ads?"})");
    const std::string savedContent = Engine::Application::ContentPath();
    // Made once for all iterations: FreshInstall deletes only the data folder beside it, never the
    // content.
    Engine::Application::SetContentPath(
        MakeContent(root, dialog ? "127.0.0.1:" + std::to_string(endpoint.Port()) : refused).string());

    double frames = 0;
    bool reached = true;
    for (auto _ : state) {
        FreshInstall(root / "data", "http://" + refused + "/");
        // Taken after FreshInstall, so resets and deletions are not timed, but loading the
        // launcher scene is.
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t firstFrame = Engine::Time::FrameCount();
        Engine::SceneManager::LoadSceneAsync("Launcher");
        // The title is looked for before each frame, so the run stops without playing a further
        // frame once it shows.
        while (!TitleShown()) {
            // Measured in wall time, so a launch that hangs ends even though the game's clock is
            // simulated. The break leaves only this inner loop; the remaining iterations still
            // run.
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
                reached = false;
                break;
            }
            Engine::Runtime::RunFrame();
            if (dialog) PressAgreeWhenShown();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        frames += static_cast<double>(Engine::Time::FrameCount() - firstFrame);
    }
    // Reported after the loop, so one run without a title marks the whole result as failed.
    if (!reached) state.SkipWithError("the first title never came");
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);

    // The scene goes before the stores it may use: first the runtime, then the preferences, and
    // the folder with their files last.
    Engine::Runtime::Reset();
    Engine::PlayerPrefs::Close();
    Engine::Application::SetContentPath(savedContent);
    Engine::Application::SetDataPath("");
    // Otherwise a later benchmark could be handed content cached from the temporary folder,
    // including the altered developer file.
    Engine::Resources::ClearCache();
    Engine::Application::SetTargetFrameRate(-1);
    fs::remove_all(root);
    Engine::Debug::SetEnabled(wasEnabled);
}
// Argument 0 runs with the consent endpoint refusing, 1 with the dialog shown and answered. The
// reported time is the one set by hand in each iteration.
BENCHMARK(BM_LaunchToFirstTitle)
    ->ArgName("dialog")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
