/*
 * Carries a click from the button to the browser: the pointer position is looked up in the label,
 * the link found there is checked against the developer's documents, and only then opened. Both
 * the button and the rich-text label must sit on this same object; without either, nothing opens.
 */
#include "Consent/DialogLink.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RichText.h"

INKGUARD_REGISTER_COMPONENT(Consent::DialogLink);

namespace Consent {

void DialogLink::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_developerInfo", _developerInfo);
}

void DialogLink::Start() {
    auto* button = GetComponent<Engine::UI::Button>();
    if (!button) return;
    button->OnClick()
        .Subscribe([this] {
            // The click comes as the pointer lifts: a touch of this frame, else the mouse.
            Engine::Vector2 point =
                Engine::Input::TouchCount() > 0
                    ? Engine::Input::GetTouch(0).position
                    : Engine::Vector2(Engine::Input::MousePosition().x, Engine::Input::MousePosition().y);
            OpenLinkAt(point);
        })
        .AddTo(this);
}

bool DialogLink::OpenLinkAt(Engine::Vector2 screenPoint) {
    auto* label = GetComponent<Engine::UI::RichText>();
    if (!label) return false;
    const std::string link = label->LinkAt(screenPoint);
    // An empty string means that the point is not on a link.
    if (link.empty()) return false;
    // The comparison is exact, so a link that differs from the asset's URL by even a trailing
    // slash is refused.
    if (_developerInfo && link != _developerInfo->PrivacyPolicyUrl() &&
        link != _developerInfo->TermsOfServiceUrl()) {
        Engine::Debug::LogWarning(
            "DialogLink: a link that is not one of the developer's documents is not opened");
        return false;
    }
    if (!Engine::Application::OpenURL(link)) return false;
    // Recorded only after OpenURL reports success; a refused or failed attempt leaves the earlier
    // value in place.
    _lastOpened = link;
    return true;
}

} // namespace Consent
