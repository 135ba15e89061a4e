/*
 * Plays the launch splash from its shipped template in simulated time. Left alone, the bar fills
 * by itself; Dismiss fills it at once, fades in a cover, calls back and then removes the splash.
 * The fixture finds the parts by their names in the template, so renaming Bar/Fill or Overlay
 * there breaks the set-up.
 */
#include "App/Core/View/LaunchSplashView.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Image.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using App::Core::View::LaunchSplashView;
using Engine::Runtime;

namespace {

class LaunchSplashViewTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        // Cleared after the path has changed, so that the template is loaded from the shipped
        // content and not from the cache.
        Engine::Resources::ClearCache();
        LaunchSplashView::ResetInstanceForTests();
        root = Engine::Instantiate(Engine::Resources::LoadTemplate("UI/LaunchSplash"));
        ASSERT_NE(root, nullptr);
        splash = root->GetComponent<LaunchSplashView>();
        bar = root->FindChild("Bar/Fill")->GetComponent<Engine::UI::Image>();
        overlay = root->FindChild("Overlay")->GetComponent<Engine::UI::Image>();
        Runtime::RunFrame();
    }
    Engine::SceneObject* root = nullptr;
    LaunchSplashView* splash = nullptr;
    Engine::UI::Image* bar = nullptr;
    Engine::UI::Image* overlay = nullptr;
};

TEST_F(LaunchSplashViewTest, TheBarFillsInFiveSecondsAndStaysFull) {
    // Halfway only a wide range is checked, which leaves the easing free to change. The next step
    // ends at 5.5 seconds, just past the full five.
    Runtime::RunSeconds(2.5f);
    EXPECT_GT(bar->FillAmount(), 0.1f);
    EXPECT_LT(bar->FillAmount(), 0.95f);
    Runtime::RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
}

TEST_F(LaunchSplashViewTest, DismissShowsTheBarFullCoversTheScreenThenCallsBackOnceAndGoes) {
    Runtime::RunSeconds(0.5f);
    int calls = 0;
    float coverAlpha = 0.0f;
    // Turns false once the object is destroyed, which the raw root pointer cannot show.
    Engine::Ref<Engine::SceneObject> object(root);
    splash->Dismiss([&] {
        ++calls;
        coverAlpha = overlay->Alpha();
    });
    splash->Dismiss([&] { ++calls; }); // a second caller waits for the same cover
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    // The cover is still incomplete after 0.2 seconds and complete by 0.4, so the callbacks must
    // fall between these two checks.
    Runtime::RunSeconds(0.2f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f) << "the fill tween is stopped";
    Runtime::RunSeconds(0.2f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(coverAlpha, 1.0f) << "the screen is covered when the game goes on";
    Runtime::RunFrame();
    EXPECT_FALSE(object) << "the splash is gone";
}

} // namespace
