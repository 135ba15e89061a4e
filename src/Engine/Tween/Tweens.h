#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/Tween.h"

#include <functional>

namespace Engine::Tween {

// Makes tweens. A new tween plays from the next TweenManager::Tick; a value tween reads its start
// value through `getter` when it starts (after its delay) and writes every step through `setter`.
// Tie tweens of scene objects to them with SetLink so that they stop when the object goes.
class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);

    static Engine::Tween::Sequence Sequence();

    // Calls `callback` once, `seconds` from now on game time (SetUpdate(true) for real time); kill the
    // tween to cancel it.
    static Tween DelayedCall(float seconds, std::function<void()> callback);

    // Moves a value around its start by random offsets, `vibrato` per second, each at most `strength`
    // on its axis (an axis with strength 0 stays still), turning by up to `randomness` degrees away
    // from the opposite of the previous offset, fading to nothing and ending exactly at the start
    // value. Its timeline is linear unless SetEase says otherwise.
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90.0f);
};

} // namespace Engine::Tween
