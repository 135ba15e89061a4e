#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"
#include "LoomLib/View/IMover3D.h"

namespace Engine {
class Rigidbody;
}

namespace LoomLib::View {

// Pushes the 3D body on its object along its own forward direction until it first comes near the
// target, then steers it toward the target for good, with a velocity-tracking force.
class BodyAddForceMover3D : public Engine::Behaviour, public IMover3D {
public:
    struct Fix {
        bool X = false;
        bool Y = false;
        bool Z = false;
        void Fields(Engine::FieldVisitor& visitor);
    };

    void SetTarget(Engine::Transform* target) override { _targetTransform = target; }
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    bool IsPlaying() const { return _isPlaying; }
    bool IsApproachTarget() const { return _isApproachTarget; }

    bool _UseWorld = true;
    float _TargetVelocity = 3.0f;
    float _MoveForceMultiplier = 4.0f;
    bool _NeedForward = false;
    Engine::Ref<Engine::Transform> _bodyTransform;
    float _SmoothForward = 0.5f;
    Engine::Vector3 _ForwardUpwards = Engine::Vector3::Up();
    Fix _Fix;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    bool _isPlaying = false;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Engine::Transform> _targetTransform;
    bool _isApproachTarget = false;
};

} // namespace LoomLib::View
