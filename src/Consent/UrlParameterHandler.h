#pragma once

#include "Engine/Scene/Behaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace Consent {

// Reads the "optout" parameter of the URL that opened the app and stores it as the settled choice:
// once when made and again each time the app comes back from the background. It only stores; the
// services take the choice at the consent step. Its object lives for the whole process.
class UrlParameterHandler : public Engine::Behaviour {
public:
    static constexpr const char* OptoutKey = "optout";

    // "a=1&b=2" as pairs; pieces that are not exactly name=value are left out, later names win.
    static std::map<std::string, std::string, std::less<>> ParseParameters(std::string_view parameters);
    void CheckUrlParameter();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

} // namespace Consent
