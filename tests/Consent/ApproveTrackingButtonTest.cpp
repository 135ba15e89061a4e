/*
 * Checks the settings row that lets the player turn tracking on or off. The row stays hidden until
 * the consent dialog has been shown, then displays the On or Off face from the stored choice. A
 * click reverses that choice and passes it to the tools of the current consent controller, which
 * log a line and set their services. Without a controller, a click logs a problem and leaves the
 * choice as it was.
 */
#include "Consent/ConsentFixture.h"

#include "Consent/ApproveTrackingButton.h"
#include "Consent/EngineAnalyticsPrivacyTrackingTool.h"
#include "Consent/FacebookPrivacyTrackingTool.h"
#include "Consent/GameAnalyticsPrivacyTrackingTool.h"
#include "Consent/MaxPrivacyTrackingTool.h"
#include "Consent/PrivacyTrackingConsent.h"
#include "Consent/TenjinPrivacyTrackingTool.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"

#include <gmock/gmock.h>

namespace {

using Consent::ApproveTrackingButton;
using Consent::PrivacyTrackingConsent;

class ApproveTrackingButtonTest : public Tests::ConsentFixture {
protected:
    // The settings row: the toggle with its on and off faces.
    ApproveTrackingButton* MakeToggle() {
        // The button and the toggle logic sit on the same object, so a click on the button can
        // reach the toggle. The two faces are found by their paths below the row.
        auto tmpl = Engine::Template::Parse(R"({"name": "Tracking", "components": [{"type": "Button"},
            {"type": "ApproveTrackingButton", "_toggleObject": "Toggle", "_btnOnObject": "Toggle/On", "_btnOffObject": "Toggle/Off"}],
            "children": [{"name": "Toggle", "children": [{"name": "On"}, {"name": "Off"}]}]})",
                                            "Tracking");
        _row = Engine::Instantiate(tmpl);
        // Lets the new components start before a test looks at what is shown.
        Engine::Runtime::RunFrame();
        return _row->GetComponent<ApproveTrackingButton>();
    }
    bool Shown(const char* path) const { return _row->FindChild(path)->ActiveSelf(); }

    // The order of the tools matters, since a test compares their log lines in sequence. Tests
    // hold the returned pointer while they need the controller, which is otherwise handed out as a
    // raw pointer.
    static std::shared_ptr<PrivacyTrackingConsent> MakeController() {
        return PrivacyTrackingConsent::Create(
            {std::make_shared<Consent::FacebookPrivacyTrackingTool>(),
             std::make_shared<Consent::GameAnalyticsPrivacyTrackingTool>(),
             std::make_shared<Consent::TenjinPrivacyTrackingTool>("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
             std::make_shared<Consent::MaxPrivacyTrackingTool>(""),
             std::make_shared<Consent::EngineAnalyticsPrivacyTrackingTool>()},
            nullptr, nullptr);
    }

    Engine::SceneObject* _row = nullptr;
};

TEST_F(ApproveTrackingButtonTest, HiddenUntilTheChoiceIsSettled) {
    MakeToggle();
    EXPECT_FALSE(Shown("Toggle"));
    Prefs::ActivateConsentDialogShown();
    // The row was built before the dialog counted as shown. Coming back from a pause makes it read
    // the state again.
    Engine::Application::SendApplicationPause(false);
    EXPECT_TRUE(Shown("Toggle"));
    EXPECT_TRUE(Shown("Toggle/On")); // nothing stored yet counts as approved
    EXPECT_FALSE(Shown("Toggle/Off"));
}

TEST_F(ApproveTrackingButtonTest, AfterDisagreeingOneClickTurnsEveryToolOn) {
    auto controller = MakeController();
    Prefs::ActivateConsentDialogShown();
    // Stored before the row is built, so the row must open on the Off face.
    Prefs::DisapproveTracking();
    auto* toggle = MakeToggle();
    EXPECT_TRUE(Shown("Toggle/Off"));
    EXPECT_FALSE(Shown("Toggle/On"));

    // This click goes through the button, which also covers its link to the toggle; the later one
    // calls the handler directly.
    _row->GetComponent<Engine::UI::Button>()->Click();
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_TRUE(Shown("Toggle/On"));
    // One line per tool, in the order given to Create, and the text must match letter for letter.
    EXPECT_EQ(_wrenLines, (std::vector<std::string>{"#WrenL : FacebookOptIn", "#WrenL : GameAnalyticeOptIn",
                                                    "#WrenL : TenjinOptIn", "#WrenL : MaxOptIn",
                                                    "#WrenL : EngineAnalyticsOptIn"}));
    EXPECT_TRUE(Engine::Services::GameAnalyticsService::IsEventSubmissionEnabled());
    EXPECT_TRUE(Engine::Services::AdService::HasUserConsent());

    // Emptied so that the first line and the count below belong to the second click alone.
    _wrenLines.clear();
    toggle->OnClick();
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_TRUE(Shown("Toggle/Off"));
    EXPECT_EQ(_wrenLines.front(), "#WrenL : FacebookOptOut");
    EXPECT_EQ(_wrenLines.size(), 5u);
    EXPECT_FALSE(Engine::Services::SocialService::IsAutoLogAppEventsEnabled());
    // Opting out must reach the ad service as a do-not-sell setting, beyond the stored choice and
    // the log.
    EXPECT_TRUE(Engine::Services::AdService::IsDoNotSell());
}

TEST_F(ApproveTrackingButtonTest, AClickWithoutAConsentControllerOnlyLogs) {
    Prefs::ActivateConsentDialogShown();
    // No controller is made in this test. Approval is the default when nothing is stored, so
    // finding it still true shows that the click did not reverse it.
    MakeToggle()->OnClick();
    EXPECT_THAT(_problems, ::testing::ElementsAre("PrivacyTrackingConsent is null"));
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_TRUE(_wrenLines.empty());
}

TEST_F(ApproveTrackingButtonTest, OnlyTheFirstConsentIsTheController) {
    // Both are kept alive together, so the second is made while the first still holds the role. It
    // is given the same five tools but must end up with none.
    auto first = MakeController();
    auto second = MakeController();
    EXPECT_EQ(PrivacyTrackingConsent::Controller(), first.get());
    EXPECT_TRUE(second->GetTools().empty());
}

} // namespace
