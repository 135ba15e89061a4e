#pragma once

#include "App/Core/Const/StageData.h"
#include "App/Core/Controller/IInGameController.h"
#include "Engine/Core/IDisposable.h"
#include "Engine/Core/Ref.h"
#include "Engine/DI/IStartable.h"
#include "Engine/Rx/CompositeDisposable.h"
#include "Engine/Rx/ReactiveProperty.h"

#include <functional>
#include <memory>

namespace LoomLib {
class HapticWithDraw;
}
namespace LoomLib::Const {
struct TouchData;
}
namespace LoomLib::View {
class IUserInput;
}
namespace App::Game::Dispatcher {
class DrawLineDispatcher;
class PlayerDispatcher;
class StageDispatcher;
} // namespace App::Game::Dispatcher
namespace App::Game::Service {
class IStageCreator;
}
namespace App::Game::View {
class DebugFingerView;
class GameCameraView;
class TutorialFingerView;
class UIOutGameView;
} // namespace App::Game::View

namespace App::Game::Presenter {

class ClearParticlePresenter;
class IDrawLinePresenter;
class IPlayerPresenter;
class IStagePresenter;

// Runs one stage from its preparation to clear or game over: publishes the in-game status, builds
// the stage and the player, turns touches into lines, starts the physics play at the first finished
// line and decides the outcome. The stage scene's container makes it and starts it once.
//
// Status changes are published inside the assignment, so the game controller and the player's own
// signals may call back in mid-step; each step sets the status before it does anything that could.
class GamePresenter final : public Core::Controller::IInGameController,
                            public Engine::DI::IStartable,
                            public Engine::IDisposable,
                            public std::enable_shared_from_this<GamePresenter> {
public:
    using kInGameStatus = Core::Const::Define::kInGameStatus;

    GamePresenter(std::shared_ptr<Service::IStageCreator> stageCreator,
                  std::shared_ptr<LoomLib::View::IUserInput> userInput,
                  std::shared_ptr<Dispatcher::StageDispatcher> stageDispatcher,
                  std::shared_ptr<Dispatcher::PlayerDispatcher> playerDispatcher,
                  std::shared_ptr<Dispatcher::DrawLineDispatcher> drawLineDispatcher,
                  std::shared_ptr<ClearParticlePresenter> clearParticlePresenter,
                  std::shared_ptr<View::GameCameraView> gameCameraView,
                  std::shared_ptr<View::TutorialFingerView> tutorialFingerView,
                  std::shared_ptr<View::UIOutGameView> uiOutGameView,
                  std::shared_ptr<View::DebugFingerView> debugFingerView);
    ~GamePresenter() override;

    Engine::Rx::Observable<kInGameStatus> ObservableStatus() const override { return _status.AsObservable(); }
    // Builds the stage and the player, then calls callback. A stage or player that cannot be built
    // fails the preparation: a log line, and callback is not called.
    void Prepare(int stageNo, bool fromRetry, std::function<void()> callback) override;
    void DidTransitionIn() override {}
    void PlayStart() override;
    void Skip() override;
    void ChangeSkin() override {}

    // Frame rate, touch and retry subscriptions, registration with the locator; in single-scene
    // play also the preparation and the play start.
    void Start() override;
    // Removes the stage and ends every subscription and timer of this presenter.
    void Dispose() override;

private:
    void TouchStart(const LoomLib::Const::TouchData& touch);
    void TouchMove(const LoomLib::Const::TouchData& touch);
    void TouchEnd(const LoomLib::Const::TouchData& touch);
    void Retry();
    bool PreparePlayer();
    Game::Const::kPlayerType GetPlayerType() const;
    Game::Const::kLocationType GetLocationType() const;
    void StartCheckClear();
    void WillClear();
    void Clear();
    void WillGameOver();
    void DoWillGameOver();
    void GameOver();
    bool IsPlaying() const;

    Engine::Rx::ReactiveProperty<kInGameStatus> _status{kInGameStatus::Title};
    std::shared_ptr<Service::IStageCreator> _stageCreator;
    // Scene components: held weakly, so a late call after the scene has gone touches nothing.
    Engine::Ref<LoomLib::View::IUserInput> _userInput;
    Engine::Ref<Dispatcher::StageDispatcher> _stageDispatcher;
    Engine::Ref<Dispatcher::PlayerDispatcher> _playerDispatcher;
    Engine::Ref<Dispatcher::DrawLineDispatcher> _drawLineDispatcher;
    std::shared_ptr<IStagePresenter> _stagePresenter;
    Engine::Ref<ClearParticlePresenter> _clearParticlePresenter;
    Engine::Ref<View::GameCameraView> _gameCameraView;
    Engine::Ref<View::TutorialFingerView> _tutorialFingerView;
    Engine::Ref<View::UIOutGameView> _uiOutGameView;
    Engine::Ref<View::DebugFingerView> _debugFingerView;
    Engine::Rx::CompositeDisposable _compositeDisposable;
    Core::Const::StageData _stageData;
    bool _isTouch = false;
    bool _alreadyDrawStart = false;
    bool _alreadyPlayStart = false;
    std::shared_ptr<IPlayerPresenter> _playerPresenter;
    std::shared_ptr<IDrawLinePresenter> _drawLinePresenter;
    std::unique_ptr<LoomLib::HapticWithDraw> _drawHaptic;
    float _DrawHapticIntervalDistance = 2.0f;
};

} // namespace App::Game::Presenter
