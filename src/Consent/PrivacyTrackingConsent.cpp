/*
 * Works out whether tracking is allowed, stores the result and hands it to the tracking tools.
 * Create registers the first instance as the one Controller returns, and a reset of the runtime
 * lets go of it. Initialize takes the stored choice if one is settled; otherwise it polls the
 * endpoint, perhaps shows the dialog, and writes the outcome to the preferences before the tools
 * start. OptIn and OptOut only forward to the tools and leave the stored choice alone, so a caller
 * who wants it remembered must write the preferences as well.
 */
#include "Consent/PrivacyTrackingConsent.h"

#include "Consent/ConsentDialogPresenter.h"
#include "Consent/PrivacyTrackingConsentPrefs.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Web/WebRequest.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace Consent {

namespace {

using Prefs = PrivacyTrackingConsentPrefs;

// A function-local static is made on first use, so it is there for a caller whatever the order of
// static initialisation.
std::shared_ptr<PrivacyTrackingConsent>& TheController() {
    static std::shared_ptr<PrivacyTrackingConsent> controller;
    return controller;
}

// The value itself is not needed: initialising it runs the lambda at load time, which registers
// the reset.
const bool g_resetHooked = [] {
    Engine::Runtime::OnReset() += [] { TheController().reset(); };
    return true;
}();

} // namespace

bool PrivacyTrackingConsent::TrackingResponse::HasMessage() const {
    // The cast matters because isspace takes only unsigned char values and EOF, and a byte of
    // UTF-8 text can be negative as a plain char.
    for (char c : message)
        if (!std::isspace(static_cast<unsigned char>(c))) return true;
    return false;
}

std::optional<PrivacyTrackingConsent::TrackingResponse>
PrivacyTrackingConsent::ParseTrackingResponse(std::string_view body) {
    // With exceptions turned off, malformed input gives a discarded value instead of a throw.
    auto root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    TrackingResponse response;
    std::pair<const char*, std::string*> fields[] = {{"country_code", &response.country_code},
                                                     {"state_name", &response.state_name},
                                                     {"city_name", &response.city_name},
                                                     {"postal_code", &response.postal_code},
                                                     {"message", &response.message}};
    for (auto& [key, field] : fields)
        if (auto it = root.find(key); it != root.end() && it->is_string()) *field = it->get<std::string>();
    return response;
}

std::shared_ptr<PrivacyTrackingConsent>
PrivacyTrackingConsent::Create(Tools tools, std::shared_ptr<const PrivacyTrackingDeveloperInfo> developerInfo,
                               std::shared_ptr<Engine::Template> consentDialog) {
    std::shared_ptr<PrivacyTrackingConsent> instance(new PrivacyTrackingConsent());
    // After a reset the slot is empty again, so the next instance made becomes the controller.
    if (TheController()) return instance;
    instance->_tools = std::move(tools);
    instance->_developerInfo = std::move(developerInfo);
    instance->_consentDialog = std::make_unique<ConsentDialogPresenter>(std::move(consentDialog));
    TheController() = instance;
    return instance;
}

PrivacyTrackingConsent::~PrivacyTrackingConsent() = default;

IPrivacyTrackingConsent* PrivacyTrackingConsent::Controller() {
    return TheController().get();
}

Engine::Routine PrivacyTrackingConsent::Initialize(bool hasOptInDefaultValue, bool optInDefaultValue) {
    bool optIn = optInDefaultValue;
    if (Prefs::ConsentDialogShown()) {
        optIn = Prefs::TrackingApproved();
    } else {
        // Stage: ask the developer's endpoint whether this player must be asked.
        auto request =
            Engine::WebRequest::Get(_developerInfo ? _developerInfo->TrackingUrl() : std::string());
        request->SetTimeout(RequestTimeoutMs);
        request->Send();
        // Each wait gives control back, so the request does not block the frame.
        while (!request->IsDone())
            co_await Engine::WaitForSecondsRealtime(PollSeconds);

        std::optional<TrackingResponse> response;
        if (request->GetResult() != Engine::WebRequest::Result::Success) {
            Engine::Debug::LogWarning("Request Error: " + request->Error());
        } else {
            response = ParseTrackingResponse(request->Text());
            // A captive portal's page or a cut answer says nothing about the player: as if the
            // request had failed.
            if (!response)
                Engine::Debug::LogWarning(
                    "Tracking response is not a JSON object; the default choice stands");
        }

        // Stage: the dialog, or the default.
        if (response && !hasOptInDefaultValue && response->HasMessage()) {
            const std::string text =
                _developerInfo ? _developerInfo->Replace(response->message) : response->message;
            const std::string developerText =
                _developerInfo ? _developerInfo->Replace(PrivacyTrackingDeveloperInfo::DeveloperLinksFormat)
                               : std::string();
            ConsentDialogPresenter none(nullptr); // an instance without fields: no dialog to show
            Engine::Task<std::optional<bool>> answer =
                (_consentDialog ? *_consentDialog : none).ShowDialog(text, developerText);
            co_await answer;
            // An empty result means no answer was given: the shown flag stays unset, and the next
            // run may ask again.
            if (answer.Result()) {
                optIn = *answer.Result();
                Prefs::ActivateConsentDialogShown();
            } else {
                Engine::Debug::LogWarning("Consent dialog could not be shown; the default choice stands");
            }
        } else if (response && response->HasMessage()) {
            // A default overrides the dialog, yet the matter now counts as settled, so the next
            // run reads the value stored below.
            Prefs::ActivateConsentDialogShown();
        }

        // This also runs after a failed request or a blank message. The shown flag is then still
        // unset, so the next run goes to the endpoint again rather than relying on this value.
        if (optIn)
            Prefs::ApproveTracking();
        else
            Prefs::DisapproveTracking();
    }

    // Stage: every tool at once, then wait for all of them.
    std::vector<Engine::Task<Engine::Rx::Unit>> started;
    started.reserve(_tools.size());
    for (auto& tool : _tools)
        started.push_back(tool->Init(optIn));
    for (auto& task : started)
        co_await task;
}

void PrivacyTrackingConsent::OptIn() {
    for (auto& tool : _tools)
        tool->OptIn();
}

void PrivacyTrackingConsent::OptOut() {
    for (auto& tool : _tools)
        tool->OptOut();
}

} // namespace Consent
