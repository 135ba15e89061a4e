/*
 * Drives the test ads as a game and its player would: the tests create, load and show ads through
 * AdService, let time pass with Run and read the outcome from each format's events. Taps go
 * through the UI raycast, so whatever covers an ad counts as well. Loading, banner refreshes and
 * the close button's delay all take time, which makes the length of each Run part of what is
 * checked.
 */
#include "Engine/Services/AdService.h"

#include "Engine/Scene/ObjectQuery.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Support/AdsFixture.h"

#include <string>
#include <vector>

namespace {

using namespace Tests;

class AdServiceTest : public AdsFixture {
protected:
    // The button a player's tap at the middle of the named element would press.
    static Engine::UI::Button* ButtonUnderTapOn(const std::string& name) {
        // The first element with the name decides. Null means either that there is no such element
        // or that no button takes a tap at its centre.
        for (auto* rect : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::RectTransform>()) {
            if (rect->GetSceneObject()->Name() != name) continue;
            // The centre is in the element's own space, while the raycast works on screen
            // positions.
            Engine::Vector2 centre = Engine::UI::CanvasRenderer::LocalToScreen(rect->GetTransform())
                                         .Apply(rect->GetRect().Center());
            // Gives whatever the raycast hits there, which can belong to another element lying
            // over the named one.
            return Engine::UI::EventSystem::ButtonOf(Engine::UI::EventSystem::Raycast(centre));
        }
        return nullptr;
    }
};

TEST_F(AdServiceTest, PlayerTapsReachTheTestAds) {
    std::vector<std::string> events;
    auto& banner = AdService::Events(Format::Banner);
    banner.OnClicked +=
        [&](const std::string& id, const AdService::AdInfo&) { events.push_back("click " + id); };
    auto& interstitial = AdService::Events(Format::Interstitial);
    interstitial.OnHidden +=
        [&](const std::string& id, const AdService::AdInfo&) { events.push_back("hidden " + id); };

    AdService::CreateBanner("b");
    AdService::ShowBanner("b");
    AdService::LoadInterstitial("i");
    // Time enough for both the banner and the interstitial to load.
    Run(0.3f);
    Engine::UI::Button* creative = ButtonUnderTapOn("Creative");
    ASSERT_NE(creative, nullptr) << "the banner is under the finger";
    creative->Click();
    Run(0.05f);
    ASSERT_TRUE(AdService::PressClose()); // the page the tap opened

    ASSERT_TRUE(AdService::IsInterstitialReady("i"));
    AdService::ShowInterstitial("i");
    Run(0.05f);
    // The backdrop takes taps meant for the game below; the close button only shows after its delay.
    EXPECT_EQ(ButtonUnderTapOn("Creative"), nullptr);
    EXPECT_EQ(ButtonUnderTapOn("Close"), nullptr);
    // Longer than the close button's delay, which the 0.05 seconds above were not.
    Run(3.0f);
    Engine::UI::Button* close = ButtonUnderTapOn("Close");
    ASSERT_NE(close, nullptr);
    close->Click();
    Run(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"click b", "hidden i"}));
}

TEST_F(AdServiceTest, BannersRefreshOnlyWhileShown) {
    AdService::Settings settings = AdService::GetSettings();
    settings.bannerRefreshSeconds = 1.0f;
    AdService::SetSettings(settings);
    int loaded = 0;
    AdService::Events(Format::Banner).OnLoaded +=
        [&](const std::string&, const AdService::AdInfo&) { ++loaded; };
    AdService::CreateBanner("b");
    AdService::ShowBanner("b");
    // With a refresh each second, the first creative is followed by refreshes about one and two
    // seconds later. The run ends well before a third one is due.
    Run(2.5f);
    EXPECT_EQ(loaded, 3) << "the first creative and two refreshes";
    AdService::HideBanner("b");
    Run(5.0f);
    EXPECT_EQ(loaded, 3);
    AdService::ShowBanner("b");
    // Shorter than the one-second interval, so a fourth load can only be the refresh that was held
    // back.
    Run(0.3f);
    EXPECT_EQ(loaded, 4) << "the refresh missed while hidden comes when shown";
}

// A flaky run is repeated exactly by its seed, and its rate shows in the outcomes.
TEST_F(AdServiceTest, FlakyFillFollowsItsSeed) {
    // Plays 200 rounds and returns one letter per load outcome: L for loaded, n for no fill, t for
    // any other error. Engine and services are reset first, so that only the seed and the rate
    // tell one run from another.
    auto outcomes = [&](std::uint32_t seed, float rate) {
        Engine::Runtime::Reset();
        ResetServices();
        AdService::Settings settings;
        settings.fill = AdService::Fill::Flaky;
        settings.loadFailureRate = rate;
        settings.seed = seed;
        // With no loading time, a load can finish within the short Run that follows it.
        settings.loadSeconds = 0.0f;
        AdService::SetSettings(settings);
        std::string seen;
        AdService::Events(Format::Rewarded).OnLoaded +=
            [&](const std::string&, const AdService::AdInfo&) { seen += 'L'; };
        AdService::Events(Format::Rewarded).OnLoadFailed +=
            [&](const std::string&, const AdService::ErrorInfo& e) {
                seen += e.code == AdService::ErrorCode::NoFill ? 'n' : 't';
            };
        for (int i = 0; i < 200; ++i) {
            // An ad left ready by the round before is shown and closed first, so that the next
            // load has a place to fill.
            if (AdService::IsRewardedReady("r")) {
                AdService::ShowRewarded("r");
                Run(0.02f);
                AdService::PressClose();
            }
            AdService::LoadRewarded("r");
            Run(0.04f);
        }
        return seen;
    };
    std::string first = outcomes(7, 0.3f);
    EXPECT_EQ(outcomes(7, 0.3f), first);
    EXPECT_NE(outcomes(8, 0.3f), first);
    // The rate below means little on a small sample, so most rounds must have given an outcome.
    ASSERT_GE(first.size(), 150u);
    double failures =
        static_cast<double>(std::count_if(first.begin(), first.end(), [](char c) { return c != 'L'; }));
    // For 200 outcomes this allows about 40 to 80 failures around the expected 60.
    EXPECT_NEAR(failures / static_cast<double>(first.size()), 0.3, 0.1);
    EXPECT_EQ(outcomes(7, 0.0f).find_first_not_of('L'), std::string::npos);
}

} // namespace
