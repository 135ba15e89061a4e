#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Sequence.h"

#include <functional>

namespace Engine {
class Transform;
}

namespace LoomLib::Helper {

// A half-second shake of a transform's position that fades out and ends where it started. Each
// returns the running sequence, so a caller can stop it; `callback` (if any) runs after the shake.
class ShakeHelper {
public:
    // Strength (strong, strong, 0).
    static Engine::Tween::Sequence Execute(Engine::Transform* t, float strong,
                                           std::function<void()> callback);
    // Strength (strong, 0, strong).
    static Engine::Tween::Sequence ExecuteFixY(Engine::Transform* t, float strong,
                                               std::function<void()> callback);
    static Engine::Tween::Sequence Execute(Engine::Transform* t, Engine::Vector3 strong,
                                           std::function<void()> callback);

    static constexpr float Duration = 0.5f;
    static constexpr int Vibrato = 10;
    static constexpr float Randomness = 90.0f;
};

} // namespace LoomLib::Helper
