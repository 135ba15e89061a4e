#pragma once

#include "App/Core/Const/Define.h"
#include "Engine/Rx/Observable.h"

#include <functional>

namespace App::Core::Controller {

// The in-game side of a stage as the game controller drives it.
class IInGameController {
public:
    virtual ~IInGameController() = default;

    // A new subscriber receives the current status at once.
    virtual Engine::Rx::Observable<Const::Define::kInGameStatus> ObservableStatus() const = 0;
    // Builds the stage for the stage number, then calls callback.
    virtual void Prepare(int stageNo, bool fromRetry, std::function<void()> callback) = 0;
    // The screen transition into the stage has finished.
    virtual void DidTransitionIn() = 0;
    // Enters Playing.
    virtual void PlayStart() = 0;
    // Finishes the stage as cleared (a rewarded skip).
    virtual void Skip() = 0;
    virtual void ChangeSkin() = 0;
};

} // namespace App::Core::Controller
