// The downloaded config sheet: every getter the game reads, and the URLs built from its names.
#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Core/Debug.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Debug::SetEnabled(false), true);
    (void)quiet;
    using App::Core::Manager::ConfigManager;
    // Nothing here resets the manager between inputs, so SetJson has to cope with whatever the
    // previous document left behind.
    ConfigManager& config = ConfigManager::I();
    config.SetJson(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)config.GetFirstInterstitialStartStageNo();
    (void)config.GetFirstInterstitialIntervalCount();
    (void)config.GetSecondInterstitialStartStageNo();
    (void)config.GetSecondInterstitialIntervalCount();
    (void)config.GetFirstReviewStage();
    (void)config.GetReviewFrequency();
    (void)config.GetShowSkipCount();
    (void)config.GetAutoRewind();
    (void)config.GetWallFall();
    (void)config.GetImmediateClear();
    (void)config.GetMissInterstitialIntervalSeconds();
    (void)config.GetIsImmortal();
    (void)config.GetDaysRequiredToDisplayRoulette();
    (void)config.GetTestName();
    // The sheet names the stage list to download; whatever it says stays one path segment.
    const std::string name = config.GetSheetName();
    // Compares the escaped text with its source by character count: "a/b" as "a%2Fb" passes with
    // three on each side, while a bare slash stops the run.
    Fuzz::CheckEscapedSegment(App::Core::Manager::RequestDataManager::EscapeSegment(name), name);
    const std::string url = App::Core::Manager::RequestStageDataManager::MakeUrl(
        "https://data.invalid/", "com.example.game", name, "1.0.0", 7);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The expected folder is the package name without its dots.
    Fuzz::Check(url.rfind("https://data.invalid/comexamplegame/data_", 0) == 0, "URL left its folder");
    // Both searches agree when there is one '?' or none, so a second one fails. A '#' would turn
    // the rest into a fragment.
    Fuzz::Check(url.find('?') == url.rfind('?') && url.find('#') == std::string::npos, "URL gained a query");
    return 0;
}
