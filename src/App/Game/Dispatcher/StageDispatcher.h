#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/DI/IInjectable.h"
#include "Engine/Scene/Behaviour.h"

#include <functional>
#include <memory>

namespace App::Game::Presenter {
class IStagePresenter;
}
namespace App::Game::View {
class IStageView;
}

namespace App::Game::Dispatcher {

// Builds the stage template of a stage number under its container and makes its presenter.
class StageDispatcher : public Engine::Behaviour, public Engine::DI::IInjectable {
public:
    using Factory = std::function<std::shared_ptr<Presenter::IStagePresenter>(View::IStageView&)>;

    // The template at "Stage/Stage{stageFrameNo}", placed at the container's origin. Empty (with a
    // log line) when the template is missing or has no stage view.
    std::shared_ptr<Presenter::IStagePresenter> Dispatch(int stageFrameNo);
    // Rebuilds the stage placed in the scene by hand (first child of the container, "Stage{n}").
    std::shared_ptr<Presenter::IStagePresenter> DispatchDebug();
    // Removes everything under the container.
    void Clean();

    void Inject(const Engine::DI::IObjectResolver& resolver) override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::Transform> _container;
    Factory _factory;
};

} // namespace App::Game::Dispatcher
