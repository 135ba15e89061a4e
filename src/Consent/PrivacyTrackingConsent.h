#pragma once

#include "Consent/IPrivacyTrackingConsent.h"
#include "Consent/IPrivacyTrackingTool.h"
#include "Consent/PrivacyTrackingDeveloperInfo.h"
#include "Engine/Runtime/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Template;
}

namespace Consent {

class ConsentDialogPresenter;

// Settles the player's privacy choice and applies it to every tracking tool. The first instance
// made is the process's controller, which the settings' toggle talks to; later ones are empty.
class PrivacyTrackingConsent : public IPrivacyTrackingConsent {
public:
    // The tracking endpoint's answer; only the message is used.
    struct TrackingResponse {
        std::string country_code;
        std::string state_name;
        std::string city_name;
        std::string postal_code;
        std::string message;
        bool HasMessage() const;
    };
    // Empty when the body is not a JSON object (a captive portal's page, an empty or cut body).
    // Members that are not texts stay empty. No network: the fuzzers call it directly.
    static std::optional<TrackingResponse> ParseTrackingResponse(std::string_view body);

    static constexpr int RequestTimeoutMs = 3000;
    static constexpr float PollSeconds = 0.1f;

    using Tools = std::vector<std::shared_ptr<IPrivacyTrackingTool>>;
    // The first call makes the controller; later calls give an instance without tools, developer
    // info or dialog, which settles nothing new (a failed request) and applies nothing.
    static std::shared_ptr<PrivacyTrackingConsent>
    Create(Tools tools, std::shared_ptr<const PrivacyTrackingDeveloperInfo> developerInfo,
           std::shared_ptr<Engine::Template> consentDialog);
    ~PrivacyTrackingConsent() override;

    // The first instance, kept for the whole process (until the engine is reset); nullptr before.
    static IPrivacyTrackingConsent* Controller();

    // The consent step, as a routine the launcher runs: the stored choice, else the endpoint and
    // perhaps the dialog, else the default; then every tool's Init, awaited together.
    // With hasOptInDefaultValue the dialog is never shown and optInDefaultValue decides.
    Engine::Routine Initialize(bool hasOptInDefaultValue, bool optInDefaultValue);

    void OptIn() override;
    void OptOut() override;

    const Tools& GetTools() const { return _tools; }

private:
    PrivacyTrackingConsent() = default;

    Tools _tools;
    std::shared_ptr<const PrivacyTrackingDeveloperInfo> _developerInfo;
    std::unique_ptr<ConsentDialogPresenter> _consentDialog;
};

} // namespace Consent
