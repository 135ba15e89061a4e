#pragma once

#include "Engine/Core/Delegate.h"

#include <memory>

namespace App::Core::Controller {
class IInGameController;
}

namespace App::Core::Service {

// Where the game scene finds the in-game controller of the stage scene that has just started.
class GameServiceLocator {
public:
    // Stores the controller (replacing the previous one), then raises OnLocatedGameController.
    static void LocateGameController(const std::shared_ptr<Controller::IInGameController>& gameController);
    // The last controller registered; empty once its stage scene has disposed it.
    static std::shared_ptr<Controller::IInGameController> GetGameController();
    // Raised synchronously inside LocateGameController. Add with +=, remove with -= and the token.
    static Engine::Delegate<void()>& OnLocatedGameController();
};

} // namespace App::Core::Service
