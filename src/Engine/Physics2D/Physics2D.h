#pragma once

#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/RaycastHit2D.h"

#include <cstdint>
#include <limits>

namespace Engine {

class Collider2D;

// The 2D physics world (Box2D, world units = metres). It steps on every fixed step of the frame
// loop, after FixedUpdate: transforms moved by code teleport their bodies first, bodies write their
// pose back afterwards, then the contact callbacks run. Queries see the world as it is now,
// including changes made since the last step; trigger colliders are hit too.
class Physics2D {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);

    // The first collider along the ray within `distance`. A ray that starts inside a collider hits it
    // at the origin (distance 0, normal against the direction).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                std::uint32_t layerMask = kAllLayers);
    // A 3D ray against the 2D colliders, each taken in the plane z = its object's world z: the
    // nearest collider whose shape holds the point where the ray crosses that plane. A ray parallel
    // to the planes is cast in 2D.
    static RaycastHit2D GetRayIntersection(const Ray& ray,
                                           float distance = std::numeric_limits<float>::infinity(),
                                           std::uint32_t layerMask = kAllLayers);
    // A collider whose shape holds the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers);

    // Applies what changed since the last step (moved transforms, pending rebuilds) now. Steps and
    // queries do this themselves.
    static void SyncTransforms();
    // Advances the world by `step` seconds and delivers the contact callbacks. The frame loop calls it
    // with the fixed delta; tools may call it directly.
    static void Simulate(float step);
};

} // namespace Engine
