#include "App/Game/TimeScope/InGameLifetimeScope.h"

#include "App/Game/Dispatcher/DrawLineDispatcher.h"
#include "App/Game/Dispatcher/PlayerDispatcher.h"
#include "App/Game/Dispatcher/StageDispatcher.h"
#include "App/Game/Presenter/ClearParticlePresenter.h"
#include "App/Game/Presenter/GamePresenter.h"
#include "App/Game/Service/DebugStageCreator.h"
#include "App/Game/Service/StageCreator.h"
#include "App/Game/View/DebugFingerView.h"
#include "App/Game/View/GameCameraView.h"
#include "App/Game/View/TutorialFingerView.h"
#include "App/Game/View/UIOutGameView.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/FieldVisitor.h"
#include "LoomLib/View/UserInput.h"

INKGUARD_REGISTER_COMPONENT(App::Game::TimeScope::InGameLifetimeScope);

namespace App::Game::TimeScope {

void InGameLifetimeScope::Configure(Engine::DI::ContainerBuilder& builder) {
    using Engine::DI::Lifetime;
    builder.Register<Service::StageCreator>(Lifetime::Scoped).As<Service::IStageCreator>();
    builder.RegisterComponent(_userInput.Get()).As<LoomLib::View::IUserInput>();
    builder.RegisterComponent(_clearParticlePresenter.Get());
    builder.RegisterComponent(_gameCameraView.Get());
    builder.RegisterComponent(_tutorialFingerView.Get());
    builder.RegisterEntryPoint<Presenter::GamePresenter, Service::IStageCreator, LoomLib::View::IUserInput,
                               Dispatcher::StageDispatcher, Dispatcher::PlayerDispatcher,
                               Dispatcher::DrawLineDispatcher, Presenter::ClearParticlePresenter,
                               View::GameCameraView, View::TutorialFingerView, View::UIOutGameView,
                               View::DebugFingerView>(Lifetime::Singleton);
    builder.RegisterComponent(_playerDispatcher.Get());
    builder.RegisterComponent(_stageDispatcher.Get());
    builder.RegisterComponent(_drawLineDispatcher.Get());
    builder.RegisterComponent(_uiOutGameView.Get());
    builder.RegisterComponent(_debugFingerView.Get());
}

void InGameLifetimeScope::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_userInput", _userInput);
    visitor.Field("_debugStageCreator", _debugStageCreator);
    visitor.Field("_stageDispatcher", _stageDispatcher);
    visitor.Field("_playerDispatcher", _playerDispatcher);
    visitor.Field("_drawLineDispatcher", _drawLineDispatcher);
    visitor.Field("_clearParticlePresenter", _clearParticlePresenter);
    visitor.Field("_gameCameraView", _gameCameraView);
    visitor.Field("_tutorialFingerView", _tutorialFingerView);
    visitor.Field("_uiOutGameView", _uiOutGameView);
    visitor.Field("_debugFingerView", _debugFingerView);
}

} // namespace App::Game::TimeScope
