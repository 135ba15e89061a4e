#include "App/Core/Service/GameServiceLocator.h"

namespace App::Core::Service {

namespace {
// Weak: the stage's container owns its presenter, and a process-wide owner would keep a disposed
// stage alive until static destruction.
std::weak_ptr<Controller::IInGameController>& Stored() {
    static std::weak_ptr<Controller::IInGameController> stored;
    return stored;
}
} // namespace

void GameServiceLocator::LocateGameController(
    const std::shared_ptr<Controller::IInGameController>& gameController) {
    Stored() = gameController;
    OnLocatedGameController().Invoke();
}

std::shared_ptr<Controller::IInGameController> GameServiceLocator::GetGameController() {
    return Stored().lock();
}

Engine::Delegate<void()>& GameServiceLocator::OnLocatedGameController() {
    static Engine::Delegate<void()> event;
    return event;
}

} // namespace App::Core::Service
