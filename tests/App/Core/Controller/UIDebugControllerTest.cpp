/*
 * Tests the debug panel: its labels, the buttons that steer the game, the click gate, the stage
 * list and the sliders. Most tests build the panel from the shipped template, click its controls
 * by their path, and compare the labels, the shared playing data or the calls recorded by a fake
 * game controller. The development flag must be set before the panel is created, since a release
 * build hides it at that point. The playing data and the flag outlive a single test, so the
 * fixture resets both.
 */
#include "App/Core/Controller/UIDebugController.h"

#include "App/Core/Controller/IGameControllerDebug.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/View/UIDebugButton.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/Slider.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using App::Core::Controller::UIDebugController;
using App::Core::Manager::PlayingDataManager;
using App::Core::View::UIDebugButton;
using App::Game::Const::kCupWeightType;
using App::Game::Const::kFrictionType;
using Engine::Runtime;

namespace {

// Stands in for the game and records each debug command as text. It is a component on a scene
// object and the tests never hand it to the panel, so the panel has to find it by itself.
class FakeGameController : public Engine::Behaviour, public App::Core::Controller::IGameControllerDebug {
public:
    // Kept in the order of arrival, so that one comparison checks which commands came, how often
    // and in what sequence.
    std::vector<std::string> calls;
    void PlayPrevStage_Debug() override { calls.push_back("prev"); }
    void PlayNextStage_Debug() override { calls.push_back("next"); }
    void PlayStage_Debug(std::int32_t stageNo) override {
        calls.push_back("stage " + std::to_string(stageNo));
    }
    void Retry_Debug() override { calls.push_back("retry"); }
};

class UIDebugControllerTest : public Tests::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // The panel comes from the real content folder, and the cache is cleared so that a
        // template loaded earlier is not used in its place.
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Engine::Resources::ClearCache();
        PlayingDataManager::ResetInstanceForTests();
        // The fake is created before any panel, so it is already in the scene when the panel is
        // built.
        game = Engine::SceneObject::Create("Game")->AddComponent<FakeGameController>();
    }
    // The development flag belongs to the whole application and would change later tests if it
    // stayed on.
    void TearDown() override {
        Engine::Application::SetDevelopmentBuild(false);
        PrefsFixture::TearDown();
        PlayingDataManager::ResetInstanceForTests();
    }
    // Sets the flag before the template is instantiated, because the panel decides at creation
    // whether it hides. The single frame afterwards lets the new components start before a test
    // uses them.
    void Build(bool dev) {
        Engine::Application::SetDevelopmentBuild(dev);
        root = Engine::Instantiate(Engine::Resources::LoadTemplate("UI/DebugPanel"));
        ASSERT_NE(root, nullptr);
        Runtime::RunFrame();
        // The argument includes inactive objects. In a release build the panel has already hidden
        // itself, and the search would miss it otherwise.
        panel = root->GetComponentInChildren<UIDebugController>(true);
        ASSERT_NE(panel, nullptr);
    }
    // Paths start below the Debug object of the template, so tests write Body/Prev and not the
    // full path.
    Engine::SceneObject* Find(const std::string& path) const { return root->FindChild("Debug/" + path); }
    void Click(const std::string& path) const { Find(path)->GetComponent<Engine::UI::Button>()->Click(); }
    std::string Label(const std::string& path) const {
        return Find(path)->GetComponent<UIDebugButton>()->GetText();
    }

    Engine::SceneObject* root = nullptr;
    UIDebugController* panel = nullptr;
    FakeGameController* game = nullptr;
};

// The labels are built by static functions, so no panel or fixture is needed. Each has a caption,
// a line break and the state. The stage entry is the exception: it is a single line that shows the
// number and leaves out the game type.
TEST(UIDebugControllerLabels, EachButtonSaysItsState) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {UIDebugController::ClearModeLabel(true), "クリア\nあり"},
        {UIDebugController::ClearModeLabel(false), "クリア\nなし"},
        {UIDebugController::FingerLabel(true), "指の表示\nあり"},
        {UIDebugController::FingerLabel(false), "指の表示\nなし"},
        {UIDebugController::CupWeightLabel(kCupWeightType::Light), "コップの重さ\nLight"},
        {UIDebugController::CupWeightLabel(kCupWeightType::Middle), "コップの重さ\nMiddle"},
        {UIDebugController::CupWeightLabel(kCupWeightType::Heavy), "コップの重さ\nHeavy"},
        {UIDebugController::FrictionLabel(kFrictionType::Low), "摩擦\nLow"},
        {UIDebugController::FrictionLabel(kFrictionType::Middle), "摩擦\nMiddle"},
        {UIDebugController::FrictionLabel(kFrictionType::High), "摩擦\nHigh"},
        {UIDebugController::StageEntryLabel({"InGame", 7}), "Field No: 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(UIDebugControllerTest, AReleaseBuildHidesThePanelAtCreation) {
    Build(false);
    EXPECT_FALSE(panel->GetSceneObject()->ActiveSelf());
}

// A fresh state shows the finger off, clear mode on, and the lowest weight and friction. One click
// moves each setting a single step, so Light becomes Middle and Low becomes Middle, while the
// other two flip.
TEST_F(UIDebugControllerTest, TheLabelsFollowThePlayState) {
    Build(true);
    EXPECT_EQ(Label("Body/Finger"), "指の表示\nなし");
    EXPECT_EQ(Label("Body/ClearMode"), "クリア\nあり");
    EXPECT_EQ(Label("Body/CupWeight"), "コップの重さ\nLight");
    EXPECT_EQ(Label("Body/Friction"), "摩擦\nLow");
    Click("Body/CupWeight");
    Click("Body/Friction");
    Click("Body/ClearMode");
    Click("Body/Finger");
    EXPECT_EQ(Label("Body/CupWeight"), "コップの重さ\nMiddle");
    EXPECT_EQ(Label("Body/Friction"), "摩擦\nMiddle");
    EXPECT_EQ(Label("Body/ClearMode"), "クリア\nなし");
    EXPECT_EQ(Label("Body/Finger"), "指の表示\nあり");
    // The list holds exactly one call after four clicks, so changing the weight, the friction or
    // the clear mode does not restart the stage.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"retry"})) << "the finger toggle restarts the stage";
}

// One counter is shared by the gated buttons, and the click that fills it fires its own command.
// With a count of 2, the clicks prev, next, retry, prev fire on the second and fourth, giving next
// and prev. With a count of 4, only the last prev gets through.
TEST_F(UIDebugControllerTest, TheClickGateCountsClicksOverEveryGatedButton) {
    Build(true);
    struct Case {
        int firingCount;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, {"prev", "next", "retry", "prev"}},
        {4, {"prev"}},
        {2, {"next", "prev"}},
    };
    // The panel and its click counter live on through all cases. Four clicks are a multiple of 1,
    // 4 and 2, so no case leaves a partly filled count to the next. A case with a count of 3 would
    // break this.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firingCount);
        panel->FiringCount = c.firingCount;
        game->calls.clear();
        Click("Body/Prev");
        Click("Body/Next");
        Click("Body/Retry");
        Click("Body/Prev");
        EXPECT_EQ(game->calls, c.expected);
    }
}

TEST_F(UIDebugControllerTest, TheStageListJumpsToTheChosenStage) {
    Build(true);
    auto* dropdown = Find("Body/StageDropDown")->GetComponent<Engine::UI::Dropdown>();
    // An ASSERT, because the lines below use the entries at index 0 and 2.
    ASSERT_GE(dropdown->Options().size(), 3u);
    // Named by the template each place plays: the shipped list starts with Stage3.
    EXPECT_EQ(dropdown->Options()[0], "Field No: 3");
    // The entries count from 0 and the stages from 1, so index 2 plays stage 3. The number in a
    // label names the template and not the stage: the first entry reads 3 although it stands for
    // stage 1.
    dropdown->SetValue(2);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"stage 3"}));
}

TEST_F(UIDebugControllerTest, ClearDataWipesTheStoreAndStartsAgainAtStageOne) {
    Build(true);
    // An entry that has nothing to do with stages shows that the whole store is wiped and not just
    // the progress.
    Engine::PlayerPrefs::SetInt("consent", 1);
    // A stage other than 1 is set first, since otherwise the return to stage 1 could not be told
    // from no change.
    PlayingDataManager::I().SetStage(7);
    Click("Body/ClearData");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("consent"));
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 1);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"retry"}));
}

TEST_F(UIDebugControllerTest, TheVisibilityButtonHidesTheButtonsAndTheirNeighbours) {
    Build(true);
    Click("Visible");
    // Inactive objects are included, so a button whose object has been switched off is still
    // checked.
    for (auto* button : root->GetComponentsInChildren<UIDebugButton>(true))
        EXPECT_FALSE(button->IsVisible());
    EXPECT_FALSE(Find("Body/StageDropDown")->ActiveSelf());
    EXPECT_FALSE(Find("Body/PlayerSize")->ActiveSelf());
    EXPECT_FALSE(Find("Body/CameraSize")->ActiveSelf());
    // The same button brings everything back, so it has to react to clicks even while the rest is
    // hidden.
    Click("Visible");
    EXPECT_TRUE(Find("Body/StageDropDown")->ActiveSelf());
    EXPECT_TRUE(Find("Body/CameraSize")->ActiveSelf());
}

// A small panel is written out here so that the test controls both the watched object and the one
// that follows it. Title starts inactive, so Buttons must go inactive too, and both must be active
// again after Title is switched on.
TEST_F(UIDebugControllerTest, ThePanelFollowsTheWatchedObjectEachFrame) {
    // Set by hand because this test does not go through Build.
    Engine::Application::SetDevelopmentBuild(true);
    auto source = Engine::Template::Parse(R"({"name": "Panel",
        "components": [{"type": "UIDebugController", "_mNeedHideInPlayingObject": "Buttons",
                        "_ObserveActiveObject": "Title"}],
        "children": [{"name": "Buttons"}, {"name": "Title", "active": false}]})",
                                          "Panel");
    auto* built = Engine::Instantiate(*source);
    ASSERT_NE(built, nullptr);
    Runtime::RunFrame();
    EXPECT_FALSE(built->FindChild("Buttons")->ActiveSelf());
    built->FindChild("Title")->SetActive(true);
    // The panel compares the states during a frame, so a change to the watched object shows only
    // after the next one has run.
    Runtime::RunFrame();
    EXPECT_TRUE(built->FindChild("Buttons")->ActiveSelf());
}

// Setting a slider from code must reach the playing data just as dragging it would. The two values
// differ, so sliders wired to each other's scale would fail.
TEST_F(UIDebugControllerTest, TheSlidersScaleThePlayerAndTheCamera) {
    Build(true);
    Find("Body/PlayerSize/Slider")->GetComponent<Engine::UI::Slider>()->SetValue(1.5f);
    Find("Body/CameraSize/Slider")->GetComponent<Engine::UI::Slider>()->SetValue(0.75f);
    EXPECT_FLOAT_EQ(PlayingDataManager::I().PlayerScale(), 1.5f);
    EXPECT_FLOAT_EQ(PlayingDataManager::I().CameraScale(), 0.75f);
}

} // namespace
