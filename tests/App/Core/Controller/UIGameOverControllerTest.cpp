/*
 * Plays the game over screen from the shipped content and checks its timing and its alpha
 * bookkeeping. The fixture instantiates the template, runs one frame so the screen can set itself
 * up, then takes the controller and the image of its Bg child. The tests call Show, advance engine
 * time and look at the active flag, the retry delegate and the background alpha.
 */
#include "App/Core/Controller/UIGameOverController.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Image.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using App::Core::Controller::UIGameOverController;
using Engine::Runtime;

namespace {

class UIGameOverControllerTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Engine::Resources::ClearCache();
        auto* root = Engine::Instantiate(Engine::Resources::LoadTemplate("UI/GameOver"));
        ASSERT_NE(root, nullptr);
        Runtime::RunFrame();
        screen = root->GetComponentInChildren<UIGameOverController>(true);
        ASSERT_NE(screen, nullptr);
        bg = screen->GetSceneObject()->FindChild("Bg")->GetComponent<Engine::UI::Image>();
    }
    bool Active() const { return screen->GetSceneObject()->ActiveSelf(); }

    UIGameOverController* screen = nullptr;
    Engine::UI::Image* bg = nullptr;
};

TEST_F(UIGameOverControllerTest, HandsOverToRetryOnceAboutASecondAfterTheTitleHasPoppedIn) {
    for (bool withRetry : {true, false}) {
        SCOPED_TRACE(withRetry ? "with a retry slot" : "without one");
        int retries = 0;
        // The second pass reuses the same screen, so the slot of the first pass must go: it holds
        // a reference to a counter that ended with that pass.
        screen->DelegateOnRetry.Clear();
        if (withRetry) screen->DelegateOnRetry += [&] { ++retries; };
        screen->Show();
        EXPECT_TRUE(Active());
        Runtime::RunSeconds(1.15f); // 0.25 s scale-in and most of the 1 s wait
        EXPECT_EQ(retries, 0);
        EXPECT_TRUE(Active());
        EXPECT_NEAR(bg->Alpha(), screen->OriginalBgAlpha(), 0.02f) << "the background has faded in";
        // 1.15 + 0.2 = 1.35 s is past the 1.25 s total, so the screen has hidden itself, with or
        // without a slot.
        Runtime::RunSeconds(0.2f);
        EXPECT_EQ(retries, withRetry ? 1 : 0);
        EXPECT_FALSE(Active());
        // Another second shows that the hand-over does not repeat.
        Runtime::RunSeconds(1.0f);
        EXPECT_EQ(retries, withRetry ? 1 : 0);
    }
}

TEST_F(UIGameOverControllerTest, InitializeKeepsTheDesignedAlpha) {
    const float designed = bg->Alpha(); // as the content sets it
    EXPECT_GT(designed, 0.5f);
    screen->Show();
    Runtime::RunFrame();
    EXPECT_LT(bg->Alpha(), designed);
    // Called in the middle of the fade, when the image holds a lower alpha. Reading the image
    // again here would take that faded value for the designed one.
    screen->Initialize();
    EXPECT_FLOAT_EQ(screen->OriginalBgAlpha(), designed);
    screen->Hide();
    screen->Show();
    EXPECT_FLOAT_EQ(screen->OriginalBgAlpha(), designed) << "a second show reads nothing new";
}

} // namespace
