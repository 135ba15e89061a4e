/*
 * Turns the launch URL's parameters into a stored privacy choice. Returning from the background
 * triggers CheckUrlParameter, which fetches the text, splits it with ParseParameters and writes
 * the preferences only if the opt-out key is present. Without that key the earlier choice stands.
 */
#include "Consent/UrlParameterHandler.h"

#include "Consent/AndroidUrlParameterHandler.h"
#include "Consent/PrivacyTrackingConsentPrefs.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneManager.h"

#include <cctype>

INKGUARD_REGISTER_COMPONENT(Consent::UrlParameterHandler);

namespace Consent {

namespace {
bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}
} // namespace

std::map<std::string, std::string, std::less<>>
UrlParameterHandler::ParseParameters(std::string_view parameters) {
    std::map<std::string, std::string, std::less<>> pairs;
    std::size_t start = 0;
    // Reaching the end sets start to size + 1, which ends the loop. For "a=1&b=2", of size 7, the
    // pieces start at 0 and 4, then start becomes 8.
    while (start <= parameters.size()) {
        std::size_t end = parameters.find('&', start);
        if (end == std::string_view::npos) end = parameters.size();
        std::string_view piece = parameters.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        // A second equals sign disqualifies the piece, so "a=b=c" is dropped rather than split at
        // the first one.
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
            pairs[std::string(piece.substr(0, equals))] = std::string(piece.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

void UrlParameterHandler::Awake() {
    Engine::SceneManager::DontDestroyOnLoad(GetSceneObject());
}

void UrlParameterHandler::OnApplicationPause(bool paused) {
    if (!paused) CheckUrlParameter();
}

void UrlParameterHandler::CheckUrlParameter() {
    const std::string p = AndroidUrlParameterHandler::GetUrlParameter();
    if (IsBlank(p)) return;
    Engine::Debug::Log("#WrenL: URLスキーム起動 : " + p);
    const auto pairs = ParseParameters(p);
    const auto optout = pairs.find(OptoutKey);
    if (optout == pairs.end()) return;
    // Only the exact text "1" opts out; any other value, even an empty one, opts in.
    if (optout->second == "1") {
        Engine::Debug::Log("#WrenL: Optout");
        PrivacyTrackingConsentPrefs::DisapproveTracking();
    } else {
        Engine::Debug::Log("#WrenL: Optin");
        PrivacyTrackingConsentPrefs::ApproveTracking();
    }
    PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
}

} // namespace Consent
