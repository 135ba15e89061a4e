/*
 * Collects the bodies and colliders below the character in Awake, then switches between two
 * states: animator on with kinematic bodies, or animator off with bodies left to physics.
 * SetRagdoll is the one place that changes the state, and Scatter goes through it too. Since Awake
 * fills the lists, calls made earlier reach no bodies or colliders. The pieces are held as Refs
 * and tested before each use, because they can be destroyed in the meantime.
 */
#include "LoomLib/RagdollToggle.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Animator.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::RagdollToggle);

namespace LoomLib {

void RagdollToggle::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_AutoInitialize", _AutoInitialize);
    visitor.Field("_isRagdoll", _isRagdoll);
    visitor.Field("_animator", _animator);
}

void RagdollToggle::Awake() {
    auto* self = GetSceneObject();
    // Without one set in the scene, the character's own animator.
    if (!_animator) _animator = GetComponent<Engine::Animator>();
    _bodies.clear();
    _colliders.clear();
    for (auto* body : self->GetComponentsInChildren<Engine::Rigidbody>(true))
        if (body->GetSceneObject() != self) _bodies.emplace_back(body);
    for (auto* collider : self->GetComponentsInChildren<Engine::Collider>(true))
        if (collider->GetSceneObject() != self) _colliders.emplace_back(collider);
    if (_AutoInitialize) SetRagdoll(_isRagdoll);
}

void RagdollToggle::SetRagdoll(bool enable) {
    _isRagdoll = enable;
    for (auto& body : _bodies)
        if (auto* b = body.Get()) b->SetIsKinematic(!enable);
    // Colliders are only switched on here; while animated they may stay on for hits.
    if (enable) EnableCollider();
    // The animator is off while the bodies are loose, so the two do not both drive the same pose.
    if (auto* animator = _animator.Get()) animator->SetEnabled(!enable);
}

void RagdollToggle::Scatter() {
    // The bodies are freed before the joints go. Off later brings the animation back, but not the
    // joints.
    SetRagdoll(true);
    for (auto* joint : GetSceneObject()->GetComponentsInChildren<Engine::Joint>(true))
        Engine::Object::Destroy(joint);
}

void RagdollToggle::EnableCollider() {
    for (auto& collider : _colliders)
        if (auto* c = collider.Get()) c->SetEnabled(true);
}

// Each body gets the full force, so the total grows with the number of bodies.
void RagdollToggle::AddForce(Engine::Vector3 force, Engine::ForceMode mode) {
    for (auto& body : _bodies)
        if (auto* b = body.Get()) b->AddForce(force, mode);
}

void RagdollToggle::DiscardRagdoll() {
    for (auto* joint : GetSceneObject()->GetComponentsInChildren<Engine::CharacterJoint>(true))
        Engine::Object::Destroy(joint);
    for (auto& body : _bodies)
        if (auto* b = body.Get()) Engine::Object::Destroy(b);
    for (auto& collider : _colliders)
        if (auto* c = collider.Get()) Engine::Object::Destroy(c);
    // With the lists empty, later calls to SetRagdoll still switch the animator but touch no
    // destroyed parts.
    _bodies.clear();
    _colliders.clear();
}

} // namespace LoomLib
