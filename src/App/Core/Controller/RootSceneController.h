#pragma once

#include "Engine/Scene/Behaviour.h"

#include <utility>

namespace App::Core::Controller {

// Runs the start-up chain once per app start: display settings, remote settings, analytics and the
// first-launch bookkeeping, the config sheet, the stage list, the ad manager, the test name, the
// first stage, and then the game scene. Each step starts the next from its completion callback;
// a failed download moves on, since the download managers fall back to cached or shipped data.
class RootSceneController : public Engine::Behaviour {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr float ResolutionFactor = 0.8f;

    // The screen's size after the resolution factor: each side multiplied in single precision and
    // truncated toward zero (1125 x 2436 gives 900 x 1948).
    static std::pair<int, int> ScaledResolution(int width, int height);

    void Start() override;

private:
    void SetupDisplay();
    void FetchRemoteSettings();
    void SetupAnalytics();
    void RequestConfig();
    void RequestStageData();
    void Finish();
};

} // namespace App::Core::Controller
