#pragma once

#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace Engine {

class BoxCollider;

// 3D queries against the enabled box colliders of active objects, and the 3D world's settings.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    // The 3D world's gravity, (0, -9.81, 0) like the 2D world's.
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    // Advances the 3D world by `step` seconds. The frame loop calls it on every fixed step once a 3D
    // body, collider or joint exists; tools may call it directly.
    static void Simulate(float step);

    // The nearest box whose layer is in `layerMask` that the ray enters within `maxDistance`.
    // A ray that starts inside a box does not hit that box. `hit` is left untouched on a miss.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kAllLayers);

    // Engine internals: the box colliders that take part in queries.
    static void Register(BoxCollider* collider);
    static void Unregister(BoxCollider* collider);
};

} // namespace Engine
