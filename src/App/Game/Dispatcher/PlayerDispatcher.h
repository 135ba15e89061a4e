#pragma once

#include "App/Game/Const/InGameEnums.h"
#include "Engine/DI/IInjectable.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Template;
}
namespace App::Game::Presenter {
class IPlayerPresenter;
}

namespace App::Game::Dispatcher {

// Builds the player of a player type and makes its presenter.
class PlayerDispatcher : public Engine::Behaviour, public Engine::DI::IInjectable {
public:
    using Factory =
        std::function<std::shared_ptr<Presenter::IPlayerPresenter>(Const::kPlayerType, Engine::SceneObject*)>;

    // The template of the type (no wrap-around) under `parent`, at world `position`, unrotated.
    // Empty (with a log line) when there is no such template or it does not build.
    std::shared_ptr<Presenter::IPlayerPresenter>
    Dispatch(Const::kPlayerType playerType, Engine::Transform* parent, Engine::Vector3 position);

    void Inject(const Engine::DI::IObjectResolver& resolver) override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<std::shared_ptr<Engine::Template>> _Templates;
    Factory _factory;
};

} // namespace App::Game::Dispatcher
