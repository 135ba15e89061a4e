/*
 * Reads and writes the approval and the settled flag as two separate integers, each saved as soon
 * as it is set.
 */
#include "Consent/PrivacyTrackingConsentPrefs.h"

#include "Engine/Storage/PlayerPrefs.h"

namespace Consent {

namespace {
void Write(const char* key, int value) {
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}
} // namespace

bool PrivacyTrackingConsentPrefs::TrackingApproved() {
    return Engine::PlayerPrefs::GetInt(TrackingApprovedPrefsKey, 1) == 1;
}
void PrivacyTrackingConsentPrefs::ApproveTracking() {
    Write(TrackingApprovedPrefsKey, 1);
}
void PrivacyTrackingConsentPrefs::DisapproveTracking() {
    Write(TrackingApprovedPrefsKey, 0);
}
bool PrivacyTrackingConsentPrefs::ConsentDialogShown() {
    // With nothing stored the choice counts as open, which sends the consent step to the endpoint.
    return Engine::PlayerPrefs::GetInt(ConsentDialogShownPrefsKey, 0) == 1;
}
void PrivacyTrackingConsentPrefs::ActivateConsentDialogShown() {
    Write(ConsentDialogShownPrefsKey, 1);
}

} // namespace Consent
