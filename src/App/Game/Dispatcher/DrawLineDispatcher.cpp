/*
 * Turns a template into a line with a presenter: Dispatch builds the object under _container,
 * finds its view and hands that to the injected factory, whose result it returns. Inject must have
 * supplied the factory before Dispatch can succeed. Failures on the way give a null pointer, so
 * callers have to check the result.
 */
#include "App/Game/Dispatcher/DrawLineDispatcher.h"

#include "App/Game/Presenter/IDrawLinePresenter.h"
#include "App/Game/View/IDrawLineView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/DI/IObjectResolver.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::Dispatcher::DrawLineDispatcher);

namespace App::Game::Dispatcher {

std::shared_ptr<Presenter::IDrawLinePresenter> DrawLineDispatcher::Dispatch() {
    if (!_Template) {
        Engine::Debug::LogError("DrawLineDispatcher: no line template");
        return nullptr;
    }
    Engine::SceneObject* line = Engine::Instantiate(*_Template, _container.Get());
    if (!line) {
        Engine::Debug::LogError("DrawLineDispatcher: the line template " + _Template->Path() +
                                " did not build");
        return nullptr;
    }
    line->GetTransform()->SetLocalPosition(Engine::Vector3::Zero());
    auto* view = line->GetComponentInChildren<View::IDrawLineView>(true);
    if (!view || !_factory) {
        Engine::Debug::LogError("DrawLineDispatcher: " + _Template->Path() +
                                (view ? " has no presenter factory" : " has no line view"));
        // The line already exists at this point, so it is destroyed rather than left behind
        // without a presenter.
        Engine::Object::Destroy(line);
        return nullptr;
    }
    return _factory(*view);
}

void DrawLineDispatcher::Inject(const Engine::DI::IObjectResolver& resolver) {
    // If nothing resolves, _factory stays as it was; a missing one is reported only when Dispatch
    // runs.
    if (auto factory = resolver.Resolve<Factory>()) _factory = *factory;
}

void DrawLineDispatcher::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Template", _Template);
    visitor.Field("_container", _container);
}

} // namespace App::Game::Dispatcher
