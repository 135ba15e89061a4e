#pragma once

#include "Engine/Rx/Disposable.h"

#include <cstddef>
#include <functional>

namespace Engine::Rx {

// One-shot delayed actions on game (scaled) or real (unscaled) time, driven by the frame loop.
// Actions due in the same Tick run in order of due time, then of scheduling. An action scheduled
// while a Tick runs its actions is first considered on the next Tick, whatever its delay.
class Scheduler {
public:
    // Runs `action` once, `seconds` from now (0 or less: on the next Tick). Disposing the handle
    // before then cancels it and frees its slot at once.
    static Disposable Schedule(float seconds, bool unscaledTime, std::function<void()> action);

    // Called by the frame loop once per frame.
    static void Tick(float scaledDelta, float unscaledDelta);
    // Drops every pending action without running it and restarts both clocks.
    static void Reset();
    static std::size_t PendingCount();
};

} // namespace Engine::Rx
