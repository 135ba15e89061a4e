#pragma once

#include "Engine/Math/Color.h"

#include <string>

namespace LoomLib::Config {

// The settings shipped with the build (content/AppConfig.json). An empty ad unit id switches that
// ad format off.
struct AppConfig {
    // The scene loaded singly at the end of the boot chain.
    std::string LaunchSceneName;
    std::string MaxBannerAdUnitId_iOS;
    std::string MaxBannerAdUnitId_Android;
    std::string MaxInterstitialAdUnitId_iOS;
    std::string MaxInterstitialAdUnitId_Android;
    std::string MaxRewardedAdUnitId_iOS;
    std::string MaxRewardedAdUnitId_Android;
    std::string MaxRectangleAdUnitId_iOS;
    std::string MaxRectangleAdUnitId_Android;
    // Behind the banner ad.
    Engine::Color MaxBannerBackgroundColor = Engine::Color::White();
    // The attribution service's key: a 32-character token of upper-case letters and digits, or
    // empty (attribution off). A secret of the build: never log or show it.
    std::string TenjinApiKey;
    // The ad-mediation SDK's key: an 86-character token of letters, digits and hyphens, or empty.
    // A secret of the build like the attribution key.
    std::string MaxSdkKey;
    // The data server's base URL, ending with "/": https, or plain http for a loopback host.
    std::string DataServerBaseUrl;
};

} // namespace LoomLib::Config
