#pragma once

#include <cstddef>

namespace Engine::Tween {

// Drives every tween that is not placed in a sequence.
class TweenManager {
public:
    // Called by the frame loop once per frame; each tween takes the delta of its own clock.
    static void Tick(float scaledDelta, float unscaledDelta);
    // Kills every tween (running OnKill; with `complete`, jumping to the end and running OnComplete
    // first). Safe from inside a tween callback.
    static void KillAll(bool complete = false);
    // Tweens alive and not placed in a sequence, complete ones that do not auto-kill included.
    static std::size_t ActiveCount();
};

} // namespace Engine::Tween
