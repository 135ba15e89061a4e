/*
 * Tests the panel that lies behind the ad banner: how it is sized from the banner's rectangle, and
 * when it is shown. The scene is built from a JSON template, and an ad manager with quick test ads
 * then drives the presenter through its show and hide calls. The presenter takes its measurements
 * when a banner loads, so the order of building, setup and running the clock matters. A last,
 * separate test covers the review helper.
 */
#include "MaxBannerBackground/Presenter/MBBPresenter.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/RectTransform.h"
#include "LoomLib/ReviewHelper.h"
#include "MaxBannerBackground/View/MBBView.h"
#include "Support/AdsFixture.h"

namespace {

using namespace Tests;
using MaxBannerBackground::Presenter::MBBPresenter;
using MaxBannerBackground::View::MBBView;

// The pointers are null until Build() has run, so a test calls it before using them, and sets the
// screen resolution first where the size matters. They point into the scene and own nothing.
class MBBPresenterTest : public AdsFixture {
protected:
    // The banner's canvas as the game scene holds it: the panel anchored top-left, hidden, and
    // the presenter wired to it and to the canvas scaler.
    void Build() {
        WriteContent("BannerBackground.json", R"({
          "name": "BannerBackground",
          "components": [
            {"type": "Canvas", "sortingOrder": 50},
            {"type": "CanvasScaler", "referenceResolution": [750, 1334]},
            {"type": "MBBPresenter", "_view": {"ref": "Panel", "component": "MBBView"},
             "_canvasScaler": {"ref": ".", "component": "CanvasScaler"}}
          ],
          "children": [
            {"name": "Panel", "active": false, "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]},
              {"type": "Image", "color": "#FFFFFF"},
              {"type": "MBBView"}
            ]}
          ]
        })");
        Engine::SceneObject* root = Engine::Instantiate(Engine::Resources::LoadTemplate("BannerBackground"));
        ASSERT_NE(root, nullptr);
        scaler = root->GetComponent<Engine::UI::CanvasScaler>();
        // The panel starts inactive, so the lookup has to reach inactive children too.
        Engine::SceneObject* panel = root->GetTransform()->Find("Panel")->GetSceneObject();
        rect = panel->GetComponent<Engine::UI::RectTransform>();
        view = panel->GetComponent<MBBView>();
        ASSERT_NE(view, nullptr);
    }
    bool PanelShown() const { return view->GetSceneObject()->ActiveSelf(); }

    Engine::UI::CanvasScaler* scaler = nullptr;
    Engine::UI::RectTransform* rect = nullptr;
    MBBView* view = nullptr;
};

TEST_F(MBBPresenterTest, PanelCoversTheBannerWithFourPixelsEachSide) {
    Build();
    view->Adjust({0.0f, 590.0f, 320.0f, 50.0f}, 3.0f);
    // At density 3 the width is 320 * 3 = 960 and the height 50 * 3 + 8 = 158, the 8 being 4 above
    // and 4 below. The top edge is 590 * 3 - 4 = 1766 down, negative because the anchor is the
    // top-left corner.
    EXPECT_EQ(rect->SizeDelta(), Engine::Vector2(960.0f, 158.0f));
    EXPECT_EQ(rect->AnchoredPosition(), Engine::Vector2(0.0f, -1766.0f));
}

TEST_F(MBBPresenterTest, PanelFollowsTheBannerFromItsFirstLoad) {
    Engine::Screen::SetResolution(750, 1334);
    Build();
    EXPECT_EQ(scaler->ReferenceResolution(), Engine::Vector2(750.0f, 1334.0f));
    LoomLib::AdManager* ads = MakeAdManager();
    // Taken after Build(), so the later checks count only the handler that the first load adds.
    std::size_t handlersBefore = ads->delegateOnShowBanner.Count();
    // Before any banner has loaded, the panel keeps the scene's state.
    ads->HideBanner();
    ads->ShowBanner();
    EXPECT_FALSE(PanelShown());

    AdService::Settings settings = AdService::GetSettings();
    // A short refresh, so that the 1.2 s run further down includes one. The other settings, such
    // as the fixture's load time of 0.1 s, are kept, and the 0.3 s run covers that first load.
    settings.bannerRefreshSeconds = 1.0f;
    AdService::SetSettings(settings);
    ads->Setup();
    Run(0.3f);
    EXPECT_EQ(ads->delegateOnShowBanner.Count(), handlersBefore + 1);
    // The rectangle ad takes the banner's place, so the panel goes with it and comes back when the
    // rectangle is hidden.
    ads->ShowRectangle();
    EXPECT_FALSE(PanelShown());
    ads->HideRectangle();
    EXPECT_TRUE(PanelShown());

    // The banner strip is as wide as the screen, 50 units high, at the bottom; density 2.
    const float d = AdService::ScreenDensity();
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 750.0f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 50.0f * d + 8.0f);
    // With density 2 the strip is 100 high, so the panel's top is 1334 - 100 - 4 = 1230 below the
    // anchor.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -(1334.0f - 50.0f * d - 4.0f));

    // A refresh re-measures without registering the handlers again.
    Engine::Screen::SetResolution(640, 1136);
    Run(1.2f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 640.0f);
    EXPECT_EQ(ads->delegateOnShowBanner.Count(), handlersBefore + 1);
    // Puts back the size the test began with, as the resolution is set through a static call and
    // not held by the fixture.
    Engine::Screen::SetResolution(750, 1334);
}

TEST(ReviewHelperTest, AlwaysAllowsTheReviewFlow) {
    // Asked before and after a request, to show that a request does not use up the permission.
    EXPECT_TRUE(LoomLib::ReviewHelper::CanUseReviewController());
    LoomLib::ReviewHelper::Request("https://example.invalid/review");
    EXPECT_TRUE(LoomLib::ReviewHelper::CanUseReviewController());
}

} // namespace
