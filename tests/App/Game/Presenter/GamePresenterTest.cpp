/*
 * Runs GamePresenter in a stage scene built from content files the fixture writes, with real
 * dispatchers, camera, overlay and particles but fake stage, player and line presenters. Build
 * puts the scene together, plays the game controller's part unless the stage runs alone, and
 * starts the presenter. Tests then push touches into the fake input's streams, make the fake
 * player die or take the item, or let time pass. They check the published statuses and the journal
 * in World, where the fakes record calls. Much of the state is process-wide, so the fixture resets
 * it before and after a test.
 */
#include "App/Game/Presenter/GamePresenter.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Game/Dispatcher/DrawLineDispatcher.h"
#include "App/Game/Dispatcher/PlayerDispatcher.h"
#include "App/Game/Dispatcher/StageDispatcher.h"
#include "App/Game/InGameFakes.h"
#include "App/Game/Presenter/ClearParticlePresenter.h"
#include "App/Game/Service/StageCreator.h"
#include "App/Game/View/DebugFingerView.h"
#include "App/Game/View/GameCameraView.h"
#include "App/Game/View/TutorialFingerView.h"
#include "App/Game/View/UIOutGameView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/Device/Application.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/HapticService.h"
#include "Engine/UI/Button.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "LoomLib/Service/BuildStatusService.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tests::InGame;
using App::Core::Manager::PlayingDataManager;
using App::Core::Service::GameServiceLocator;
using App::Game::Presenter::GamePresenter;
using Engine::Services::HapticService;
using LoomLib::Service::BuildStatusService;
using Status = App::Core::Const::Define::kInGameStatus;
using Location = App::Game::Const::kLocationType;

namespace {

// The stage scene's objects as a template: input, dispatchers with their containers, the overlay
// with its retry button, the fingers, the clear particles and the camera; the sound manager beside it.
constexpr const char* kRig = R"({"name": "Rig", "children": [
    {"name": "Input", "components": [{"type": "FakeUserInput"}]},
    {"name": "Stages", "components": [{"type": "StageDispatcher", "_container": "Stages"}]},
    {"name": "Players", "components": [{"type": "PlayerDispatcher", "_Templates": ["Player/Boy"]}]},
    {"name": "Lines", "components": [{"type": "DrawLineDispatcher", "_Template": "Line", "_container": "Lines"}]},
    {"name": "ClearParticles",
     "components": [{"type": "ClearParticlePresenter", "_particles": ["ClearParticles/A", "ClearParticles/B"]}],
     "children": [{"name": "A", "components": [{"type": "ParticleSystem"}]},
                  {"name": "B", "components": [{"type": "ParticleSystem"}]}]},
    {"name": "Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "GameCameraView"}, {"type": "Camera"}]},
    {"name": "Tutorial", "components": [{"type": "TutorialFingerView"}]},
    {"name": "OutGame", "components": [{"type": "UIOutGameView", "_btnRetry": "OutGame/Retry"}],
     "children": [{"name": "Retry", "components": [{"type": "Button"}]}]},
    {"name": "Finger", "components": [{"type": "DebugFingerView", "_camera": "Camera"}]}]})";
constexpr const char* kSound = R"({"name": "Sound", "components": [{"type": "AudioSource"},
    {"type": "SEPlayer", "defaultSource": "."}, {"type": "SoundManager", "_sePlayer": "."}]})";

class GamePresenterTest : public Tests::PrefsFixture {
protected:
    // Several tests call TearDown and SetUp inside a loop to get a new world for each row, so
    // whatever a row can change must be put back here, the counters included.
    void SetUp() override {
        PrefsFixture::SetUp();
        ResetProcessState();
        _statuses.clear();
        _prepared = 0;
        _moves = 0;
        WriteContent("stage.json", R"({"StageList": [
            {"GameType": "InGame", "StageFrameNo": 1, "PlayerType": 0, "LocationType": 2},
            {"GameType": "InGame", "StageFrameNo": 2, "PlayerType": 0, "LocationType": 1}]})");
        for (const char* stage : {"Stage1", "Stage2"}) {
            WriteContent(std::string("Stage/") + stage + ".json",
                         std::string(R"({"name": ")") + stage +
                             R"(", "components": [{"type": "FakeStageView"}],
                "children": [{"name": "PlayerPosition", "transform": {"position": [1, 2]}}]})");
        }
        WriteContent("Player/Boy.json", R"({"name": "Boy"})");
        WriteContent("Line.json", R"({"name": "Line", "components": [{"type": "FakeDrawLineView"}]})");
        WriteContent("Rig.json", kRig);
        WriteContent("Sound.json", kSound);
        WriteContent("Scenes/InGame.json", R"({"objects": []})");
    }
    void TearDown() override {
        // The handler and the status subscription both capture this fixture, and the subscription
        // also uses a raw pointer to the presenter, so they are removed before the presenter is
        // released.
        GameServiceLocator::OnLocatedGameController() -= _controllerToken;
        _statusSubscription.Dispose();
        _presenter.reset();
        PrefsFixture::TearDown();
        ResetProcessState();
    }
    // Puts back the singletons and static settings that outlive a scene. The stage number -1
    // stands for no choice: the single-scene test expects stage 1 with it.
    static void ResetProcessState() {
        World::I().Reset();
        PlayingDataManager::ResetInstanceForTests();
        LoomLib::Helper::VibeHelper::ResetInstanceForTests();
        HapticService::ResetCounts();
        Engine::Application::SetDevelopmentBuild(false);
        BuildStatusService::SetSingleSceneStageNo(-1);
    }

    // Builds the stage scene (beside a game scene unless played alone) and starts the presenter as
    // the container would; the game controller's part is played by AnswerAsGameController.
    void Build(bool singleScene = false) {
        Engine::SceneManager::CreateScene("InGame");
        // Having the Game scene loaded or not is what separates the two modes: with InGame alone,
        // BuildStatusService::IsSingleScene is expected to be true.
        if (!singleScene) Engine::SceneManager::CreateScene("Game");
        Engine::Instantiate(Engine::Resources::LoadTemplate("Sound"));
        _rig = Engine::Instantiate(Engine::Resources::LoadTemplate("Rig"));
        ASSERT_TRUE(_rig);
        _input = Find<FakeUserInput>("Input");

        // The dispatchers are real, but the factories injected into them return fakes, so a test
        // sees which calls reach the stage, player and lines without their real behaviour.
        // Injection has to precede Start, because the stage and player already exist by the time
        // Build returns.
        Engine::DI::ContainerBuilder builder;
        using namespace App::Game;
        builder.RegisterInstance<Dispatcher::StageDispatcher::Factory>(
            [](View::IStageView& view) { return std::make_shared<FakeStagePresenter>(view); });
        builder.RegisterInstance<Dispatcher::PlayerDispatcher::Factory>(
            [](Const::kPlayerType, Engine::SceneObject* object) {
                return std::make_shared<FakePlayerPresenter>(object);
            });
        builder.RegisterInstance<Dispatcher::DrawLineDispatcher::Factory>(
            [](View::IDrawLineView& view) { return std::make_shared<FakeDrawLinePresenter>(view); });
        auto factories = builder.Build();
        factories->Inject(*Find<Dispatcher::StageDispatcher>("Stages"));
        factories->Inject(*Find<Dispatcher::PlayerDispatcher>("Players"));
        factories->Inject(*Find<Dispatcher::DrawLineDispatcher>("Lines"));

        _presenter = std::make_shared<GamePresenter>(
            std::make_shared<Service::StageCreator>(), Borrow<LoomLib::View::IUserInput>(_input),
            Borrow(Find<Dispatcher::StageDispatcher>("Stages")),
            Borrow(Find<Dispatcher::PlayerDispatcher>("Players")),
            Borrow(Find<Dispatcher::DrawLineDispatcher>("Lines")),
            Borrow(Find<Presenter::ClearParticlePresenter>("ClearParticles")),
            Borrow(Find<View::GameCameraView>("Camera")), Borrow(Find<View::TutorialFingerView>("Tutorial")),
            Borrow(Find<App::Game::View::UIOutGameView>("OutGame")),
            Borrow(Find<View::DebugFingerView>("Finger")));
        // The handler must be in place before Start, so that it can answer when the presenter
        // announces itself through the locator. In single-scene mode nobody answers, and the
        // presenter has to prepare and start play by itself.
        if (!singleScene) AnswerAsGameController();
        _presenter->Start();
    }

    // As the game controller does: follow the status, answer PlayStart, prepare stage 1.
    void AnswerAsGameController() {
        _controllerToken = GameServiceLocator::OnLocatedGameController() += [this] {
            App::Core::Controller::IInGameController* controller =
                GameServiceLocator::GetGameController().get();
            // Subscribing delivers the current status at once, so the recorded lists begin with
            // Title. It is done before Prepare so that no later status is missed.
            _statusSubscription =
                controller->ObservableStatus().Subscribe([this, controller](const Status& s) {
                    // Record first, answer second: PlayStart publishes Playing before it returns,
                    // so the other order would list Playing ahead of PlayStart.
                    _statuses.emplace_back(Engine::EnumName(s));
                    if (s == Status::PlayStart) controller->PlayStart();
                });
            controller->Prepare(1, false, [this] { ++_prepared; });
        };
    }

    // Looks up a component by its path under the rig. It gives null when the path does not exist,
    // so callers that dereference the result rely on the names in kRig.
    template <class T> T* Find(const char* path) const {
        Engine::SceneObject* object = _rig->FindChild(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    Engine::SceneObject* Object(const char* path) const { return _rig->FindChild(path); }

    // Raises y by 10 pixels on every call, whatever the stream: 100, 110, 120 and so on.
    // Successive touches made through here therefore never share a position.
    void Touch(Engine::Rx::Subject<LoomLib::Const::TouchData>& stream, float x, bool onUI = false) {
        stream.OnNext(LoomLib::Const::TouchData({x, 100.0f + 10.0f * _moves++, 0.0f}, onUI));
    }
    void Down(float x = 10.0f, bool onUI = false) { Touch(_input->began, x, onUI); }
    void Move() { Touch(_input->moved, 20.0f); }
    void Up() { Touch(_input->ended, 20.0f); }
    // Two moves after the touch-down make a finished line, while Down followed by Up is just a
    // tap.
    void Line() {
        Down();
        Move();
        Move();
        Up();
    }

    // One step of a scripted stage; see the table below.
    void Step(const std::string& step) {
        auto& world = World::I();
        // Steps are plain words apart from three prefixes. "wait 4.8" runs the engine for 4.8
        // seconds, "?lines=1" compares the number of lines created, and any other "?" step
        // compares the latest status. The "?lines=" test has to come before the "?" test, or
        // "?lines=1" would be read as a status called "lines=1".
        if (step == "down")
            Down();
        else if (step == "down-ui")
            Down(10.0f, true);
        else if (step == "down-miss")
            Down(-10.0f);
        else if (step == "move")
            Move();
        else if (step == "up")
            Up();
        else if (step == "line")
            Line();
        else if (step == "dead")
            world.player->Die();
        else if (step == "item")
            world.player->TakeItem();
        else if (step == "skip")
            _presenter->Skip();
        else if (step == "retry")
            Find<Engine::UI::Button>("OutGame/Retry")->Click();
        else if (step == "retry!") {
            // The presenter's own check, whatever the overlay shows.
            Find<App::Game::View::UIOutGameView>("OutGame")->Show();
            // The overlay and its button are hidden once the outcome is decided, so both are shown
            // again by hand; the click then tests the presenter's status check and not the hidden
            // button.
            Find<App::Game::View::UIOutGameView>("OutGame")->ShowRetry();
            Find<Engine::UI::Button>("OutGame/Retry")->Click();
        } else if (step == "dispose")
            _presenter->Dispose();
        else if (step == "checkdead")
            world.checkDead = true;
        else if (step == "dev")
            Engine::Application::SetDevelopmentBuild(true);
        else if (step == "noclear")
            PlayingDataManager::I().ToggleClearMode();
        else if (step.rfind("wait ", 0) == 0)
            Engine::Runtime::RunSeconds(std::stof(step.substr(5)));
        else if (step.rfind("?lines=", 0) == 0)
            EXPECT_EQ(world.linesCreated, std::stoi(step.substr(7)));
        else if (step.rfind("?", 0) == 0) {
            ASSERT_FALSE(_statuses.empty());
            EXPECT_EQ(_statuses.back(), step.substr(1)) << "at this point of the script";
        } else
            FAIL() << "unknown step " << step;
    }

    std::shared_ptr<GamePresenter> _presenter;
    Engine::SceneObject* _rig = nullptr;
    FakeUserInput* _input = nullptr;
    std::vector<std::string> _statuses;
    int _prepared = 0;
    int _moves = 0;
    Engine::Delegate<void()>::Token _controllerToken = 0;
    Engine::Rx::Disposable _statusSubscription;
};

} // namespace

// Each row gets a newly built stage, and the whole published list is compared, so a repeated or
// extra status fails as surely as a missing one.
TEST_F(GamePresenterTest, StatusMachine) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> statuses; // everything published, the current status first
    };
    const std::vector<std::string> playing = {"Title", "PlayStart", "Playing"};
    // Puts the statuses common to a started game in front: then({"Retry"}) gives Title, PlayStart,
    // Playing, Retry.
    auto then = [&](std::vector<std::string> more) {
        auto all = playing;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The waits bracket the deadlines. In the first timed row they add up to 4.8, 5.2, 5.3 and 5.6
    // s after the line: still Playing, WillClear twice, then Clear, due at 5.5 s. The second-line
    // row looks 5.1 s after the first line; a check restarted at 3 s would not come until 8 s. The
    // development row does the same around 10 s, reaching 9.5, 10.1 and 10.7 s.
    const Case cases[] = {
        {"a first touch starts play", {"down"}, playing},
        {"a touch over UI in Title changes nothing", {"down-ui", "down-ui"}, {"Title"}},
        {"a first touch that misses the surface still starts play", {"down-miss"}, playing},
        {"the check clears 5 s after the first finished line, Clear 0.5 s later",
         {"line", "wait 4.8", "?Playing", "wait 0.4", "?WillClear", "wait 0.1", "?WillClear", "wait 0.3"},
         then({"WillClear", "Clear"})},
        {"the check loses when the player is not fine; the death it forces is ignored",
         {"checkdead", "line", "wait 5.1", "?WillGameOver", "wait 0.6"},
         then({"WillGameOver", "GameOver"})},
        {"a tap does not start the check", {"down", "up", "wait 6"}, playing},
        {"a second line does not restart the check",
         {"line", "wait 3", "line", "wait 2.1", "?WillClear"},
         then({"WillClear"})},
        {"a lethal trap loses at once; the later check is ignored",
         {"line", "dead", "?WillGameOver", "wait 6"},
         then({"WillGameOver", "GameOver"})},
        {"taking the item clears at once; the later check is ignored",
         {"line", "item", "?WillClear", "wait 6", "dead"},
         then({"WillClear", "Clear"})},
        {"Skip in Title does nothing", {"skip", "wait 1"}, {"Title"}},
        {"Skip while playing clears", {"down", "skip", "wait 0.6"}, then({"WillClear", "Clear"})},
        {"retry while playing", {"down", "retry", "retry"}, then({"Retry"})},
        {"retry in WillClear does nothing",
         {"down", "item", "retry!", "wait 0.6"},
         then({"WillClear", "Clear"})},
        {"retry in WillGameOver does nothing",
         {"down", "dead", "retry!", "wait 0.6"},
         then({"WillGameOver", "GameOver"})},
        {"a touch after the end starts no line",
         {"down", "?lines=1", "item", "down", "?lines=1"},
         then({"WillClear"})},
        {"disposing within 0.5 s of WillClear: Clear never comes",
         {"down", "item", "dispose", "wait 1"},
         then({"WillClear"})},
        {"disposing cancels the pending check", {"line", "wait 1", "dispose", "wait 6"}, playing},
        {"development build: the check waits 10 s",
         {"dev", "line", "wait 9.5", "?Playing", "wait 0.6", "?WillClear", "wait 0.6"},
         then({"WillClear", "Clear"})},
        {"development build: GameOver never follows",
         {"dev", "down", "dead", "wait 3"},
         then({"WillGameOver"})},
        {"development build without clears: a clear becomes a retry",
         {"dev", "noclear", "line", "wait 10.1", "item", "skip"},
         then({"Retry"})},
        {"development build without clears: Skip becomes a retry",
         {"dev", "noclear", "down", "skip"},
         then({"Retry"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so the loop first takes that world down. The last
        // row's world is left for the normal TearDown.
        TearDown();
        SetUp();
        Build();
        for (const std::string& step : c.steps)
            Step(step);
        EXPECT_EQ(_statuses, c.statuses);
    }
}

TEST_F(GamePresenterTest, PreparesTheStageAndPlayerFromTheRecord) {
    struct Case {
        bool dev;
        bool stageHasItem;
        Location expected; // record says Sky; the session holds Mountain beforehand
    };
    // A release build takes the location from the stage record, while a development build keeps
    // the one the session already holds, hence Mountain in the last row.
    for (const Case c : {Case{false, false, Location::Sky}, Case{false, true, Location::Sky},
                         Case{true, false, Location::Mountain}}) {
        SCOPED_TRACE(testing::Message() << "dev " << c.dev << ", item " << c.stageHasItem);
        TearDown();
        SetUp();
        // These settings go between SetUp, which resets them, and Build, which already prepares
        // the stage. Set any later, they would come too late for the preparation.
        Engine::Application::SetDevelopmentBuild(c.dev);
        World::I().stageHasItem = c.stageHasItem;
        PlayingDataManager::I().SetLocation(Location::Mountain);
        Build();

        EXPECT_EQ(_prepared, 1) << "the game controller prepares inside the locator's event";
        Engine::SceneObject* stage = Object("Stages/Stage1");
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->GetTransform()->LocalPosition(), Engine::Vector3::Zero());
        ASSERT_TRUE(World::I().player);
        Engine::SceneObject* player = World::I().player->Object();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->Parent(), stage);
        EXPECT_EQ(player->GetTransform()->Position(), Engine::Vector3(1, 2, 0));
        EXPECT_EQ(World::I().journal,
                  c.stageHasItem ? std::vector<std::string>{"player LossItem"} : std::vector<std::string>{});
        EXPECT_EQ(PlayingDataManager::I().Location(), c.expected);
    }
}

TEST_F(GamePresenterTest, TheFirstFinishedLineStartsPlayOnce) {
    Build();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    // A tap and a refused touch each create a line object that is gone after a frame. Both still
    // count in linesCreated, which is why the total further down is 4 with two finished lines.
    Down();
    Up();
    Down(-1.0f);
    Engine::Runtime::RunFrame();
    EXPECT_EQ(Object("Lines")->Children().size(), 0u) << "a tap and a refused touch leave no line object";
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);

    // Shown again by hand, because the tap above was an accepted touch and has already had the
    // chance to hide it.
    Object("Tutorial")->SetActive(true);
    Line();
    EXPECT_FALSE(Object("Tutorial")->ActiveSelf()) << "an accepted touch hides the tutorial finger";
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
    Line();
    Engine::Runtime::RunFrame();
    EXPECT_EQ(Object("Lines")->Children().size(), 2u) << "finished lines stay";
    EXPECT_EQ(World::I().linesCreated, 4);
    // The three "stage TouchStart" entries are the tap and the two lines; the refused touch leaves
    // none. DrawStart and both PlayStart calls belong to the first finished line, and the second
    // line does not repeat them.
    EXPECT_EQ(World::I().journal,
              (std::vector<std::string>{"stage TouchStart", "stage TouchStart", "player DrawStart",
                                        "stage PlayStart", "player PlayStart", "stage TouchStart"}));
}

TEST_F(GamePresenterTest, OverlayFeedbackAndParticlesFollowTheOutcome) {
    using N = HapticService::NotificationType;
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "development build" : "release build");
        TearDown();
        SetUp();
        Engine::Application::SetDevelopmentBuild(dev);
        Build();
        Engine::SceneObject* overlay = Object("OutGame");
        Engine::SceneObject* retry = Object("OutGame/Retry");
        EXPECT_FALSE(overlay->ActiveSelf()) << "the overlay starts hidden";
        Down();
        EXPECT_EQ(overlay->ActiveSelf(), !dev) << "play shows the overlay outside development builds";
        EXPECT_TRUE(retry->ActiveSelf()) << "the first touch shows the retry button";
        // Taken before the item ends the stage, as the position the burst has to match; z is left
        // out of the comparison.
        Engine::Vector3 boy = World::I().player->GetBodyTransform()->Position();
        World::I().player->TakeItem();
        EXPECT_EQ(Object("ClearParticles")->GetTransform()->Position().XY(), boy.XY())
            << "the burst plays at the Boy";
        EXPECT_FALSE(overlay->ActiveSelf());
        EXPECT_FALSE(retry->ActiveSelf());
        EXPECT_EQ(World::I().journal, (std::vector<std::string>{"stage TouchStart", "player Clear"}));
        EXPECT_TRUE(Find<Engine::ParticleSystem>("ClearParticles/A")->IsPlaying());
        EXPECT_TRUE(Find<Engine::ParticleSystem>("ClearParticles/B")->IsPlaying());
        EXPECT_EQ(HapticService::NotificationCount(N::Success), 1);
        EXPECT_EQ(HapticService::NotificationCount(N::Error), 0);
    }
    TearDown();
    SetUp();
    // The check finds the player hurt: the death it forces comes back as a signal and is ignored.
    Build();
    // The player is made to look hurt when the check comes 5 s after the line. A single Error
    // notification and one ForceDead entry show that the death signal this causes does not run the
    // loss a second time.
    World::I().checkDead = true;
    Line();
    Engine::Runtime::RunSeconds(5.1f);
    EXPECT_FALSE(Object("OutGame")->ActiveSelf());
    EXPECT_EQ(HapticService::NotificationCount(N::Error), 1);
    EXPECT_EQ(World::I().journal,
              (std::vector<std::string>{"stage TouchStart", "player DrawStart", "stage PlayStart",
                                        "player PlayStart", "player ForceDead"}));
}

TEST_F(GamePresenterTest, DebugFingerFollowsTheTouchWhenAsked) {
    Build();
    Engine::SceneObject* finger = Object("Finger");
    Engine::Runtime::RunFrame();
    Down();
    EXPECT_FALSE(finger->ActiveSelf()) << "not asked for";
    Up();
    PlayingDataManager::I().ToggleNeedShowFinger();
    _input->began.OnNext(LoomLib::Const::TouchData({300, 400, 0}, false));
    EXPECT_TRUE(finger->ActiveSelf());
    // The camera stands at z = -10, so a depth of 10 reaches the plane z = 0.
    const Engine::Vector3 expected = Find<Engine::Camera>("Camera")->ScreenToWorldPoint({300, 400, 10});
    EXPECT_EQ(finger->GetTransform()->Position(), expected);
    EXPECT_NEAR(expected.z, 0.0f, 1e-4f) << "on the plane z = 0";
    _input->ended.OnNext(LoomLib::Const::TouchData({300, 400, 0}, false));
    EXPECT_FALSE(finger->ActiveSelf()) << "touch-up hides it";
    _input->began.OnNext(LoomLib::Const::TouchData({300, 400, 0}, false));
    // No touch event comes between the switch and the check: the toggle itself has to hide the
    // finger while the touch is still down.
    PlayingDataManager::I().ToggleNeedShowFinger();
    EXPECT_FALSE(finger->ActiveSelf()) << "switching it off hides it";
}

TEST_F(GamePresenterTest, RegistersWithTheLocatorAndDisposesTheStage) {
    Build();
    EXPECT_EQ(GameServiceLocator::GetGameController().get(), _presenter.get());
    _presenter->Dispose();
    Engine::Runtime::RunFrame();
    EXPECT_EQ(Object("Stages")->Children().size(), 0u) << "disposing removes the stage";
    EXPECT_EQ(World::I().journal, std::vector<std::string>{"stage Dispose"});
    // The input is still alive and sends this touch; no new status and no line show that the
    // presenter has let go of it.
    Down();
    EXPECT_EQ(_statuses, std::vector<std::string>{"Title"}) << "touches end with the presenter";
    EXPECT_EQ(World::I().linesCreated, 0);
}

TEST_F(GamePresenterTest, SingleScenePlaysTheChosenStageAlone) {
    struct Case {
        int stageNo;
        const char* stage;
    };
    for (const Case c : {Case{-1, "Stages/Stage1"}, Case{2, "Stages/Stage2"}}) {
        SCOPED_TRACE(c.stageNo);
        TearDown();
        SetUp();
        BuildStatusService::SetSingleSceneStageNo(c.stageNo);
        Build(/*singleScene=*/true);
        ASSERT_TRUE(BuildStatusService::IsSingleScene());
        std::vector<std::string> statuses;
        // Subscribed after Start, so the earlier statuses are not seen and the single entry is the
        // current one.
        auto subscription = _presenter->ObservableStatus().Subscribe(
            [&](const Status& s) { statuses.emplace_back(Engine::EnumName(s)); });
        EXPECT_EQ(statuses, std::vector<std::string>{"Playing"})
            << "prepared and started without a controller";
        EXPECT_TRUE(Object(c.stage));
        EXPECT_TRUE(Object("OutGame/Retry")->ActiveSelf());
        // The callback writes to a vector local to this round, so it is cut off before the vector
        // goes out of scope.
        subscription.Dispose();
    }

    // Retry reloads the scene.
    const Engine::Scene before = Engine::SceneManager::GetActiveScene();
    // Uses the last row's stage, with its scene handle kept from before the click. After two
    // frames a scene of the same name is loaded under a different handle, and the old handle no
    // longer reports itself as loaded.
    Find<Engine::UI::Button>("OutGame/Retry")->Click();
    Engine::Runtime::RunFrames(2);
    const Engine::Scene after = Engine::SceneManager::GetSceneByName("InGame");
    EXPECT_TRUE(after.IsLoaded());
    EXPECT_NE(after, before);
    EXPECT_FALSE(before.IsLoaded());
}
