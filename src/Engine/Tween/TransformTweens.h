#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Engine::Tween {

// Tweens of a transform's pose. Each is linked to the transform's object: it stops, without
// callbacks, when the object is destroyed.
class TransformTweens {
public:
    static Tween Scale(Transform* transform, Vector3 to, float duration);
    static Tween Scale(Transform* transform, float to, float duration) {
        return Scale(transform, Vector3(to, to, to), duration);
    }
    static Tween Move(Transform* transform, Vector3 to, float duration);
    static Tween LocalMove(Transform* transform, Vector3 to, float duration);
    // Local rotation about Z, in degrees.
    static Tween RotateZ(Transform* transform, float toDegrees, float duration);
    // Shakes the local position and returns exactly to where it started.
    static Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato = 10);
};

} // namespace Engine::Tween
