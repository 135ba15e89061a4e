#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/DI/LifetimeScope.h"

namespace LoomLib::View {
class UserInput;
}
namespace App::Game::Dispatcher {
class DrawLineDispatcher;
class PlayerDispatcher;
class StageDispatcher;
} // namespace App::Game::Dispatcher
namespace App::Game::Presenter {
class ClearParticlePresenter;
}
namespace App::Game::Service {
class DebugStageCreator;
}
namespace App::Game::View {
class DebugFingerView;
class GameCameraView;
class TutorialFingerView;
class UIOutGameView;
} // namespace App::Game::View

namespace App::Game::TimeScope {

// The composition root of a stage scene: registers the scene's in-game components and presenters,
// and starts the game presenter once the container is built.
class InGameLifetimeScope : public Engine::DI::LifetimeScope {
public:
    void Fields(Engine::FieldVisitor& visitor) override;

protected:
    void Configure(Engine::DI::ContainerBuilder& builder) override;

private:
    Engine::Ref<LoomLib::View::UserInput> _userInput;
    // Held for trying stages out; the stage list's creator is the one registered.
    Engine::Ref<Service::DebugStageCreator> _debugStageCreator;
    Engine::Ref<Dispatcher::StageDispatcher> _stageDispatcher;
    Engine::Ref<Dispatcher::PlayerDispatcher> _playerDispatcher;
    Engine::Ref<Dispatcher::DrawLineDispatcher> _drawLineDispatcher;
    Engine::Ref<Presenter::ClearParticlePresenter> _clearParticlePresenter;
    Engine::Ref<View::GameCameraView> _gameCameraView;
    Engine::Ref<View::TutorialFingerView> _tutorialFingerView;
    Engine::Ref<View::UIOutGameView> _uiOutGameView;
    Engine::Ref<View::DebugFingerView> _debugFingerView;
};

} // namespace App::Game::TimeScope
