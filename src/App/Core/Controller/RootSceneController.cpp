/*
 * Runs the launch sequence as a chain of callbacks: display setup, remote settings, analytics,
 * config sheet, stage data, then ads and the first scene. Each step starts the next one when its
 * answer arrives, because later steps read what earlier ones loaded. The steps share their results
 * through manager singletons rather than through members. A failed sheet request still moves the
 * chain on, so the launch scene is reached with or without fresh data.
 */
#include "App/Core/Controller/RootSceneController.h"

#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneManager.h"
#include "LoomLib/AdManager.h"
#include "LoomLib/AnalyticsManager.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "LoomLib/RemoteConfigManager.h"
#include "LoomLib/Service/BuildStatusService.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::RootSceneController);

namespace App::Core::Controller {

namespace {
using Data::UserDataHelper;
using Manager::ConfigManager;
using Manager::PlayingDataManager;

// Returning users from before install dates were stored count as installed on this day.
Engine::DateTime FallbackInstallDate() {
    return Engine::DateTime(2021, 4, 1);
}
} // namespace

// The casts cut off the fraction instead of rounding: a factor of 0.75 would turn a width of 1125
// into 843, not 844.
std::pair<int, int> RootSceneController::ScaledResolution(int width, int height) {
    return {static_cast<int>(static_cast<float>(width) * ResolutionFactor),
            static_cast<int>(static_cast<float>(height) * ResolutionFactor)};
}

void RootSceneController::Start() {
    SetupDisplay();
    FetchRemoteSettings();
}

void RootSceneController::SetupDisplay() {
    Engine::Application::SetTargetFrameRate(TargetFrameRate);
    Engine::Debug::SetEnabled(LoomLib::Service::BuildStatusService::IsForMovieBuild());
    // The size is read before SetResolution replaces it, since the scaled values derive from the
    // current screen.
    auto [width, height] = ScaledResolution(Engine::Screen::Width(), Engine::Screen::Height());
    Engine::Screen::SetResolution(width, height, true);
    // The same screen with fewer pixels: what is sized in device units (the test ads) keeps its
    // share of the screen.
    Engine::Screen::SetDpi(Engine::Screen::Dpi() * ResolutionFactor);
}

void RootSceneController::FetchRemoteSettings() {
    auto& remote = LoomLib::RemoteConfigManager::I();
    // The handler is added before Setup, so a load that completes during that call is still
    // noticed.
    remote.DelegateDidLoad += [this] { SetupAnalytics(); };
    remote.Setup();
}

// Continues the chain once the remote settings have loaded. Analytics is set up first because a
// first launch sends its version event right below.
void RootSceneController::SetupAnalytics() {
    LoomLib::AnalyticsManager::I().Setup();
    if (UserDataHelper::IsFirstLaunch()) {
        // The stored flag is cleared on the next line, so PlayingDataManager keeps the fact for
        // the rest of this run.
        PlayingDataManager::I().SetIsFirstLaunch(true);
        UserDataHelper::SetIsFirstLaunch(false);
        const std::string& version = Engine::Application::Version();
        LoomLib::AnalyticsManager::I().SendDlVersion(version);
        UserDataHelper::SetDlVersion(version);
        UserDataHelper::SetInstallDate(Engine::DateTime::Now());
    } else if (!UserDataHelper::HasInstallDate()) {
        // Reached only on a later launch with no stored date. The old fallback date lets such a
        // player pass the default one-day wait for the roulette at once.
        UserDataHelper::SetInstallDate(FallbackInstallDate());
    }
    RequestConfig();
}

// The config name comes from the remote settings, so this must not run before they have loaded.
void RootSceneController::RequestConfig() {
    // Either way the chain goes on: the tuning values keep their defaults on failure.
    Manager::RequestConfigDataManager::I().Request(
        LoomLib::RemoteConfigManager::I().GetConfigName(), [this](Engine::DateTime) { RequestStageData(); },
        [this] { RequestStageData(); });
}

void RootSceneController::RequestStageData() {
    // Read after the config sheet, so that the sheet can choose the stage list.
    Manager::RequestStageDataManager::I().Request(
        ConfigManager::I().GetSheetName(), [this](Engine::DateTime) { Finish(); }, [this] { Finish(); });
}

// Reached from both the success and the failure callback of the stage data request, so nothing
// here may assume that the request succeeded.
void RootSceneController::Finish() {
    // The ad SDK wrapper, with the pacing of the config sheet and the ids of the build.
    const ConfigManager& config = ConfigManager::I();
    LoomLib::AdManager& ads = LoomLib::AdManager::I();
    // Pacing, ad unit ids and banner colour are all handed over before ads.Setup() runs.
    ads.SetFirstStartInterstitialStageNo(config.GetFirstInterstitialStartStageNo());
    ads.SetFirstIntervalInterstitialCount(config.GetFirstInterstitialIntervalCount());
    ads.SetSecondStartInterstitialStageNo(config.GetSecondInterstitialStartStageNo());
    ads.SetSecondIntervalInterstitialCount(config.GetSecondInterstitialIntervalCount());
    auto& settings = LoomLib::Config::AppConfigReader::I();
    ads.SetAdUnitIds({settings.MaxBannerAdUnitId(), settings.MaxRectangleAdUnitId(),
                      settings.MaxInterstitialAdUnitId(), settings.MaxRewardedAdUnitId()});
    ads.SetBannerBackgroundColor(settings.Config().MaxBannerBackgroundColor);
    ads.Setup();

    auto& analytics = LoomLib::AnalyticsManager::I();
    analytics.SetAdImpressionEvent(ads);
    const std::string testName = config.GetTestName();
    analytics.AddCustomDimension(testName, LoomLib::AnalyticsManager::kCustomDimensionType::ABTestName);
    analytics.SendTestName(testName);

    // Play resumes at the stage after the last cleared one: 7 cleared gives stage 8. It is set
    // before the load begins, so code in the launch scene finds the stage already chosen.
    PlayingDataManager::I().SetStage(UserDataHelper::GetLastClearStageNo() + 1);
    Engine::SceneManager::LoadSceneAsync(settings.Config().LaunchSceneName);
}

} // namespace App::Core::Controller
