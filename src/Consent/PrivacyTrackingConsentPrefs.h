#pragma once

namespace Consent {

// The player's privacy choice in the preference store. Every write is saved at once.
class PrivacyTrackingConsentPrefs {
public:
    // 1 approved, 0 disapproved; absent counts as approved.
    static constexpr const char* TrackingApprovedPrefsKey = "57a7125d7d5249b5aa7c1d724b02eaeb";
    // 1 once the choice is settled (answered, taken with a default, or set by a deep link).
    static constexpr const char* ConsentDialogShownPrefsKey = "679881c151864ffaa8fd30e091aeebdb";

    static bool TrackingApproved();
    static void ApproveTracking();
    static void DisapproveTracking();
    static bool ConsentDialogShown();
    static void ActivateConsentDialogShown();
};

} // namespace Consent
