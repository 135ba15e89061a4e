/*
 * Builds a stage scene from JSON and checks that the scope on its root starts a single game
 * presenter, publishes it through the service locator and lets go of it when the scene is
 * unloaded. The fixture subscribes to the locator first, then instantiates the scene, and its
 * callback drives the located controller: Prepare for stage 1, then PlayStart once that status
 * comes. The presenter appears only after a frame has run. The fakes report what they saw through
 * the shared World, which is reset around each test together with the singletons and the locator
 * callback.
 */
#include "App/Game/TimeScope/InGameLifetimeScope.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Game/Dispatcher/DrawLineDispatcher.h"
#include "App/Game/Dispatcher/PlayerDispatcher.h"
#include "App/Game/Dispatcher/StageDispatcher.h"
#include "App/Game/InGameFakes.h"
#include "App/Game/Presenter/GamePresenter.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Input.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "Support/LogCapture.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

using namespace Tests::InGame;
using App::Core::Service::GameServiceLocator;
using Status = App::Core::Const::Define::kInGameStatus;

namespace {

// The real composition with recording presenters behind the three dispatchers: the last
// registration of a type is the one resolved.
class RecordingInGameLifetimeScope : public App::Game::TimeScope::InGameLifetimeScope {
protected:
    // The base call has to come first: registered ahead of it, the fake factories would be
    // overridden by the ones the base adds.
    void Configure(Engine::DI::ContainerBuilder& builder) override {
        InGameLifetimeScope::Configure(builder);
        using namespace App::Game;
        builder.RegisterInstance<Dispatcher::StageDispatcher::Factory>(
            [](View::IStageView& view) { return std::make_shared<FakeStagePresenter>(view); });
        // The player type is ignored, so whichever type is asked for gets the same fake around the
        // created object.
        builder.RegisterInstance<Dispatcher::PlayerDispatcher::Factory>(
            [](Const::kPlayerType, Engine::SceneObject* object) {
                return std::make_shared<FakePlayerPresenter>(object);
            });
        builder.RegisterInstance<Dispatcher::DrawLineDispatcher::Factory>(
            [](View::IDrawLineView& view) { return std::make_shared<FakeDrawLinePresenter>(view); });
    }
};
// Registering the class under its own name is what lets the scene text below ask for it as a
// component type.
INKGUARD_REGISTER_COMPONENT(RecordingInGameLifetimeScope);

// References are written as object names or paths, such as "OutGame/Retry". "Stages" names itself
// as its container, which is why the prepared stage is later looked up as "Stages/Stage1". The
// scope's type name occurs once in the text, so the last test can swap it with a plain search.
constexpr const char* kStageScene = R"({"name": "StageScene",
    "components": [{"type": "RecordingInGameLifetimeScope", "_userInput": "Input", "_debugStageCreator": "Debug",
        "_stageDispatcher": "Stages", "_playerDispatcher": "Players", "_drawLineDispatcher": "Lines",
        "_clearParticlePresenter": "ClearParticles", "_gameCameraView": "Camera", "_tutorialFingerView": "Tutorial",
        "_uiOutGameView": "OutGame", "_debugFingerView": "Finger"}],
    "children": [
    {"name": "Input", "components": [{"type": "UserInput"}]},
    {"name": "Debug", "components": [{"type": "DebugStageCreator"}]},
    {"name": "Stages", "components": [{"type": "StageDispatcher", "_container": "Stages"}]},
    {"name": "Players", "components": [{"type": "PlayerDispatcher", "_Templates": ["Player/Boy"]}]},
    {"name": "Lines", "components": [{"type": "DrawLineDispatcher", "_Template": "Line", "_container": "Lines"}]},
    {"name": "ClearParticles", "components": [{"type": "ClearParticlePresenter"}]},
    {"name": "Camera", "components": [{"type": "GameCameraView"}, {"type": "Camera"}]},
    {"name": "Tutorial", "components": [{"type": "TutorialFingerView"}]},
    {"name": "OutGame", "components": [{"type": "UIOutGameView", "_btnRetry": "OutGame/Retry"}],
     "children": [{"name": "Retry", "components": [{"type": "Button"}]}]},
    {"name": "Finger", "components": [{"type": "DebugFingerView", "_camera": "Camera"}]}]})";

// Kept across loads on its own root, as in the game scene.
constexpr const char* kSound = R"({"name": "Sound", "components": [{"type": "AudioSource"},
    {"type": "SEPlayer", "defaultSource": "."}, {"type": "SoundManager", "_sePlayer": "."}]})";

class InGameLifetimeScopeTest : public Tests::PrefsFixture {
protected:
    // The locator callback is in place before the scene is instantiated, so no located controller
    // can be missed.
    void SetUp() override {
        PrefsFixture::SetUp();
        World::I().Reset();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::Helper::VibeHelper::ResetInstanceForTests();
        // The list holds one stage, number 1, which is also the number the callback passes to
        // Prepare.
        WriteContent("stage.json", R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1}]})");
        WriteContent("Stage/Stage1.json", R"({"name": "Stage1", "components": [{"type": "FakeStageView"}],
            "children": [{"name": "PlayerPosition"}]})");
        WriteContent("Player/Boy.json", R"({"name": "Boy"})");
        WriteContent("Line.json", R"({"name": "Line", "components": [{"type": "FakeDrawLineView"}]})");
        WriteContent("StageScene.json", kStageScene);
        WriteContent("Sound.json", kSound);

        // As the game controller: follow the status of each located controller and prepare stage 1.
        _token = GameServiceLocator::OnLocatedGameController() += [this] {
            ++_located;
            // Taken as a raw pointer on purpose of ownership: a shared pointer captured in the
            // subscription would keep the presenter alive and spoil the expiry check in the unload
            // test.
            App::Core::Controller::IInGameController* controller =
                GameServiceLocator::GetGameController().get();
            // Subscribing before Prepare records the statuses that Prepare itself sets off as
            // well.
            _subscription = controller->ObservableStatus().Subscribe([this, controller](const Status& s) {
                // The status is noted before PlayStart is called from within the same callback, so
                // a "Playing" raised inside that call still lands after "PlayStart" in the list.
                _statuses.emplace_back(Engine::EnumName(s));
                if (s == Status::PlayStart) controller->PlayStart();
            });
            controller->Prepare(1, false, [] {});
        };
        // The handle is kept so that a test can unload this scene, with everything in it, while
        // the "Game" scene stays loaded.
        _stageScene = Engine::SceneManager::CreateScene("InGame");
        Engine::SceneManager::CreateScene("Game");
        // Capturing starts ahead of both instantiations, so an error from the sound objects fails
        // the check too. The sound comes first and so already exists when the stage scope is
        // configured.
        Tests::LogCapture errors;
        Engine::Instantiate(Engine::Resources::LoadTemplate("Sound"));
        _root = Engine::Instantiate(Engine::Resources::LoadTemplate("StageScene"));
        // A fatal failure here makes GoogleTest skip the test body, so the tests may use _root
        // without checking it. TearDown still runs.
        ASSERT_TRUE(_root);
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{})
            << "every registration the scene needs is there";
    }
    void TearDown() override {
        // Both callbacks capture the fixture, so they are detached before anything else is torn
        // down.
        GameServiceLocator::OnLocatedGameController() -= _token;
        _subscription.Dispose();
        PrefsFixture::TearDown();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::Helper::VibeHelper::ResetInstanceForTests();
        World::I().Reset();
    }
    // Plays a three-point stroke, each point 40 to the right and 20 up from the last, and runs six
    // frames so that the caller can check the result right away.
    void Stroke() {
        Engine::Input::PlayScript(Engine::Input::StrokeScript({{100, 300}, {140, 320}, {180, 340}}, 0.0f));
        Engine::Runtime::RunFrames(6);
    }

    Engine::Scene _stageScene;
    Engine::SceneObject* _root = nullptr;
    // Counts how often the locator announced a controller, which tells one start from a repeated
    // one.
    int _located = 0;
    std::vector<std::string> _statuses;
    Engine::Delegate<void()>::Token _token = 0;
    // Assigned anew for each located controller, so TearDown disposes the one made last.
    Engine::Rx::Disposable _subscription;
};

} // namespace

TEST_F(InGameLifetimeScopeTest, StartsTheGamePresenterOnceAndRegistersIt) {
    EXPECT_EQ(_located, 0) << "entry points start before the first frame, not at creation";
    // Three frames rather than one, so a presenter started again on a later frame would push the
    // count past 1.
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(_located, 1);
    auto controller = GameServiceLocator::GetGameController();
    // The locator hands out the interface, so the cast is needed to tell which class is behind it.
    EXPECT_TRUE(std::dynamic_pointer_cast<App::Game::Presenter::GamePresenter>(controller));
    EXPECT_TRUE(_root->FindChild("Stages/Stage1")) << "prepared through the injected stage dispatcher";
    // Fatal because the next check dereferences the player.
    ASSERT_TRUE(World::I().player) << "and the injected player dispatcher";
    EXPECT_EQ(World::I().player->Object()->Parent(), _root->FindChild("Stages/Stage1"));

    // The scene's input reaches the presenter, and the line dispatcher makes the line.
    Stroke();
    EXPECT_EQ(World::I().linesCreated, 1);
    // No more input follows, so the last two statuses come from time alone and the run has to
    // outlast the presenter's waits. Comparing the whole list also catches a status that is
    // repeated or out of order.
    Engine::Runtime::RunSeconds(5.7f);
    EXPECT_EQ(_statuses, (std::vector<std::string>{"Title", "PlayStart", "Playing", "WillClear", "Clear"}));
}

TEST_F(InGameLifetimeScopeTest, UnloadingTheSceneDisposesThePresenterAndCancelsItsTimers) {
    Engine::Runtime::RunFrame();
    Stroke();
    // Play must be under way, with its timed check still ahead, or the rest of the test would
    // prove nothing.
    ASSERT_EQ(_statuses, (std::vector<std::string>{"Title", "PlayStart", "Playing"}));
    // Held weakly so that the test itself does not keep the presenter alive.
    std::weak_ptr<App::Core::Controller::IInGameController> presenter =
        GameServiceLocator::GetGameController();

    // The unload is asynchronous, so frames have to run before its effects can be checked.
    Engine::SceneManager::UnloadSceneAsync(_stageScene);
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(World::I().journal.back(), "stage Dispose");
    EXPECT_TRUE(presenter.expired()) << "the container owned it";
    // The locator must have let go too, since an owning pointer left there would have kept the
    // presenter from expiring.
    EXPECT_EQ(GameServiceLocator::GetGameController(), nullptr);
    // Longer than the 5.7 seconds in which the first test reaches "Clear", so a timer that
    // survived the unload would have added a status by now.
    Engine::Runtime::RunSeconds(6.0f);
    EXPECT_EQ(_statuses, (std::vector<std::string>{"Title", "PlayStart", "Playing"}))
        << "the check never fires";
}

TEST_F(InGameLifetimeScopeTest, ASecondStageSceneReplacesTheFirstInTheLocator) {
    Engine::Runtime::RunFrame();
    // Keeping the first controller alive also means its address cannot be reused, so comparing the
    // two pointers below is reliable.
    auto first = GameServiceLocator::GetGameController();
    Engine::SceneObject* second = Engine::Instantiate(Engine::Resources::LoadTemplate("StageScene"));
    ASSERT_TRUE(second);
    Engine::Runtime::RunFrame();
    EXPECT_EQ(_located, 2);
    EXPECT_NE(GameServiceLocator::GetGameController(), first);
    // A null pointer would also differ from the first one, so this rules out a locator that was
    // merely emptied.
    EXPECT_TRUE(GameServiceLocator::GetGameController());
}

// clang-format off
// clang-format on
TEST_F(InGameLifetimeScopeTest, TheSceneScopeGivesTheDispatchersTheirPresenterFactories) {
    std::string scene = kStageScene;
    // Swaps the recording scope for its base class, so the container holds only the real
    // registrations. The edit is made on a copy and leaves the shared scene text alone.
    scene.replace(scene.find("RecordingInGameLifetimeScope"),
                  std::string("RecordingInGameLifetimeScope").size(), "InGameLifetimeScope");
    WriteContent("RealStageScene.json", scene);
    Tests::LogCapture errors;
    Engine::SceneObject* root = Engine::Instantiate(Engine::Resources::LoadTemplate("RealStageScene"));
    ASSERT_TRUE(root);
    Engine::DI::Container* container =
        root->GetComponent<App::Game::TimeScope::InGameLifetimeScope>()->GetContainer();
    // No frame has run since Instantiate, so the container must be built while the object is being
    // created.
    ASSERT_TRUE(container);
    std::shared_ptr<App::Game::Dispatcher::StageDispatcher::Factory> stage;
    std::shared_ptr<App::Game::Dispatcher::PlayerDispatcher::Factory> player;
    std::shared_ptr<App::Game::Dispatcher::DrawLineDispatcher::Factory> line;
    // TryResolve answers with a bool, so each factory missing from the container fails its own
    // line and the others are still checked.
    EXPECT_TRUE(container->TryResolve(stage));
    EXPECT_TRUE(container->TryResolve(player));
    EXPECT_TRUE(container->TryResolve(line));
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}
