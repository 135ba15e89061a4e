#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Core/Ref.h"

#include <vector>

namespace Engine {
class Animator;
class Collider;
} // namespace Engine

namespace LoomLib {

// Switches a character between its animation and loose 3D bodies on joints (a ragdoll). The bodies
// and colliders are those of its descendants; the ones on its own object are left alone.
class RagdollToggle : public Engine::Behaviour {
public:
    Engine::Animator* Animator() const { return _animator.Get(); }
    bool IsRagdoll() const { return _isRagdoll; }
    void SetRagdoll(bool enable);
    void On() { SetRagdoll(true); }
    void Off() { SetRagdoll(false); }
    // Loose for good: the ragdoll falls apart at its joints.
    void Scatter();
    void EnableCollider();
    void AddForce(Engine::Vector3 force, Engine::ForceMode mode = Engine::ForceMode::Force);
    // Removes the joints, then the bodies, then the colliders.
    void DiscardRagdoll();

    const std::vector<Engine::Ref<Engine::Rigidbody>>& Bodies() const { return _bodies; }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return _colliders; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    bool _AutoInitialize = true;
    bool _isRagdoll = false;
    Engine::Ref<Engine::Animator> _animator;
    std::vector<Engine::Ref<Engine::Rigidbody>> _bodies;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
};

} // namespace LoomLib
