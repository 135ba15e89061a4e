/*
 * Keeps the settings toggle in step with the stored tracking choice. A click flips the stored
 * choice, passes it to the consent controller and redraws; a pause or resume redraws as well. The
 * stored preferences are the only state, so Refresh can be called at any time.
 */
#include "Consent/ApproveTrackingButton.h"

#include "Consent/PrivacyTrackingConsent.h"
#include "Consent/PrivacyTrackingConsentPrefs.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"

INKGUARD_REGISTER_COMPONENT(Consent::ApproveTrackingButton);

namespace Consent {

using Prefs = PrivacyTrackingConsentPrefs;

void ApproveTrackingButton::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_btnOnObject", _btnOnObject);
    visitor.Field("_btnOffObject", _btnOffObject);
    visitor.Field("_toggleObject", _toggleObject);
}

void ApproveTrackingButton::Start() {
    // The switch is the toggle's own button, below this component, which stays active to hear pauses.
    if (auto* button = GetComponentInChildren<Engine::UI::Button>(true))
        button->OnClick().Subscribe([this] { OnClick(); }).AddTo(this);
    Refresh();
}

// Runs on both pause and resume, as the flag is not looked at.
void ApproveTrackingButton::OnApplicationPause(bool paused) {
    Refresh();
}

void ApproveTrackingButton::Refresh() {
    const bool settled = Prefs::ConsentDialogShown();
    if (_toggleObject) _toggleObject->SetActive(settled);
    // Until the choice is settled the toggle is hidden, and the on and off objects stay as they
    // were.
    if (!settled) return;
    const bool approved = Prefs::TrackingApproved();
    if (_btnOnObject) _btnOnObject->SetActive(approved);
    if (_btnOffObject) _btnOffObject->SetActive(!approved);
}

void ApproveTrackingButton::OnClick() {
    IPrivacyTrackingConsent* controller = PrivacyTrackingConsent::Controller();
    // Checked before anything is stored, so without a controller neither the preference nor the
    // display changes.
    if (!controller) {
        Engine::Debug::LogError("PrivacyTrackingConsent is null");
        return;
    }
    // The stored value picks the direction: if approved, it is stored as disapproved, the tools
    // are opted out, and Refresh then shows the off object.
    if (Prefs::TrackingApproved()) {
        Prefs::DisapproveTracking();
        controller->OptOut();
    } else {
        Prefs::ApproveTracking();
        controller->OptIn();
    }
    Refresh();
}

} // namespace Consent
