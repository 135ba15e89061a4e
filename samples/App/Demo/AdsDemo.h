#pragma once

#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace App::Demo {

// A sample scene for the platform stand-ins: a stage of the game with the ad manager set up over
// it, showing one format (or the review prompt) once the stage is up and the ad has loaded.
// Serialised fields: _Show ("Banner", "Rectangle", "Interstitial", "Rewarded", "BannerPage" (a tapped
// banner), "Review"),
// _StageNo.
class AdsDemo : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string _Show = "Banner";
    int _StageNo = 1;
    bool _stageReady = false;
    bool _shown = false;
    std::uint64_t _locatedToken = 0;
};

} // namespace App::Demo
