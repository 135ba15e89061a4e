/*
 * Wires the in-game objects of a scene into the dependency container. Fields fills the references
 * to scene components, and Configure then registers those components next to the stage creator,
 * the presenter factories and the game presenter as entry point. At run time the dispatchers
 * receive their factories from here and use them to make a presenter for a given view or object,
 * so the choice of concrete presenter class is made in this one place.
 */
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
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "LoomLib/View/UserInput.h"

#include "App/Game/Presenter/DrawLine2DPresenter.h"
#include "App/Game/Presenter/PlayerPresenter.h"
#include "App/Game/Presenter/StagePresenter.h"
#include "App/Game/View/IDrawLineView.h"
#include "App/Game/View/IStageView.h"
#include "Engine/DI/IObjectResolver.h"

INKGUARD_REGISTER_COMPONENT(App::Game::TimeScope::InGameLifetimeScope);

namespace App::Game::TimeScope {

void InGameLifetimeScope::Configure(Engine::DI::ContainerBuilder& builder) {
    using Engine::DI::IObjectResolver;
    using Engine::DI::Lifetime;
    // Registered under the interface, which is how the game presenter asks for it; another stage
    // source could be put in here without touching that class.
    builder.Register<Service::StageCreator>(Lifetime::Scoped).As<Service::IStageCreator>();
    builder.RegisterComponent(_userInput.Get()).As<LoomLib::View::IUserInput>();
    builder.RegisterComponent(_clearParticlePresenter.Get());
    builder.RegisterComponent(_gameCameraView.Get());
    builder.RegisterComponent(_tutorialFingerView.Get());
    // The types after GamePresenter are what the container has to supply to it. Each one is
    // registered in this method, some only further down, which works because nothing is resolved
    // until the container is built. A new dependency needs both an entry in this list and a
    // registration.
    builder.RegisterEntryPoint<Presenter::GamePresenter, Service::IStageCreator, LoomLib::View::IUserInput,
                               Dispatcher::StageDispatcher, Dispatcher::PlayerDispatcher,
                               Dispatcher::DrawLineDispatcher, Presenter::ClearParticlePresenter,
                               View::GameCameraView, View::TutorialFingerView, View::UIOutGameView,
                               View::DebugFingerView>(Lifetime::Singleton);
    // Presenters are made by the dispatchers through the factories; these two are never resolved.
    builder
        .Register<Presenter::PlayerPresenter>(
            Lifetime::Transient,
            [](const IObjectResolver& resolver) -> std::shared_ptr<Presenter::PlayerPresenter> {
                // The presenter gets a bare pointer and keeps it as a Ref, so it does not hold the
                // object alive. With no object to resolve, the result is null instead of a
                // presenter without views.
                auto viewObject = resolver.Resolve<Engine::SceneObject>();
                return viewObject ? std::make_shared<Presenter::PlayerPresenter>(viewObject.get()) : nullptr;
            })
        .As<Presenter::IPlayerPresenter>();
    builder.RegisterComponent(_playerDispatcher.Get());
    // The player type is ignored: every type gets the same presenter class. Each call makes a new
    // presenter, shared with the caller.
    builder.RegisterInstance<Dispatcher::PlayerDispatcher::Factory>(
        [](Game::Const::kPlayerType, Engine::SceneObject* viewObject) {
            return std::make_shared<Presenter::PlayerPresenter>(viewObject);
        });
    builder.RegisterComponent(_stageDispatcher.Get());
    // The view is taken by reference, so the caller must have a real one; the presenter then keeps
    // only a Ref to it.
    builder.RegisterInstance<Dispatcher::StageDispatcher::Factory>(
        [](View::IStageView& view) { return std::make_shared<Presenter::StagePresenter>(view); });
    builder
        .Register<Presenter::DrawLine2DPresenter>(
            Lifetime::Transient,
            [](const IObjectResolver& resolver) -> std::shared_ptr<Presenter::DrawLine2DPresenter> {
                // The view is dereferenced for the constructor, so the null check has to come
                // first.
                auto view = resolver.Resolve<View::IDrawLineView>();
                return view ? std::make_shared<Presenter::DrawLine2DPresenter>(*view) : nullptr;
            })
        .As<Presenter::IDrawLinePresenter>();
    builder.RegisterComponent(_drawLineDispatcher.Get());
    // Captures nothing, so it does not depend on this scope staying alive; the view comes from the
    // caller on each call.
    builder.RegisterInstance<Dispatcher::DrawLineDispatcher::Factory>(
        [](View::IDrawLineView& view) { return std::make_shared<Presenter::DrawLine2DPresenter>(view); });
    builder.RegisterComponent(_uiOutGameView.Get());
    builder.RegisterComponent(_debugFingerView.Get());
}

// Configure reads these references with Get, so they must have been filled before it runs. The
// strings are the keys the visitor sees, so renaming one means changing the data that uses it as
// well.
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
