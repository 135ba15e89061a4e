#pragma once

#include "Engine/Rx/Subject.h"
#include "Engine/Rx/Unit.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

// Turns a frame event of an animation clip into a signal.
class AnimationEventTrigger : public Engine::Behaviour {
public:
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnEvent() const { return _onEvent.AsObservable(); }
    // The method the clips' frame events name.
    void OnFrameEvent() { _onEvent.OnNext(); }

private:
    Engine::Rx::Subject<Engine::Rx::Unit> _onEvent;
};

} // namespace App::Game::View
