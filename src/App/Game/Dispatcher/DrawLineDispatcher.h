#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/DI/IInjectable.h"
#include "Engine/Scene/Behaviour.h"

#include <functional>
#include <memory>

namespace Engine {
class Template;
}
namespace App::Game::Presenter {
class IDrawLinePresenter;
}
namespace App::Game::View {
class IDrawLineView;
}

namespace App::Game::Dispatcher {

// Builds a new line object under its container and makes its presenter.
class DrawLineDispatcher : public Engine::Behaviour, public Engine::DI::IInjectable {
public:
    using Factory = std::function<std::shared_ptr<Presenter::IDrawLinePresenter>(View::IDrawLineView&)>;

    // Empty (with a log line) when the template does not build or has no line view.
    std::shared_ptr<Presenter::IDrawLinePresenter> Dispatch();

    void Inject(const Engine::DI::IObjectResolver& resolver) override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::shared_ptr<Engine::Template> _Template;
    Engine::Ref<Engine::Transform> _container;
    Factory _factory;
};

} // namespace App::Game::Dispatcher
