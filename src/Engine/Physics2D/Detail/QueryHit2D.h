#pragma once

// What the 2D queries share: the collider behind a fixture, the layer test and the hit record.
// Included by the query .cpp files only (it brings in Box2D).
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include "Engine/Scene/SceneObject.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace Engine::Detail {

inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

inline bool InMask(const Collider2D* collider, std::uint32_t mask) {
    int layer = collider->GetSceneObject()->Layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

inline RaycastHit2D HitOf(Collider2D* collider, Vector2 point, Vector2 normal, float distance,
                          float fraction) {
    RaycastHit2D hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.fraction = fraction;
    hit.collider = collider;
    hit.rigidbody = collider->AttachedRigidbody();
    hit.transform = collider->GetTransform();
    return hit;
}

} // namespace Engine::Detail
