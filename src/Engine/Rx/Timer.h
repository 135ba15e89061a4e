#pragma once

#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Unit.h"

namespace Engine::Rx {

// A one-shot stream: each subscription waits `seconds` of game time (it follows the time scale),
// receives one Unit, then completes. Disposing the subscription before then cancels the wait.
Observable<Unit> Timer(float seconds);
// The same on real time, unaffected by the time scale.
Observable<Unit> TimerRealtime(float seconds);

} // namespace Engine::Rx
