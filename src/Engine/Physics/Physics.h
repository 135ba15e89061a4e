#pragma once

#include "Engine/Math/Ray.h"
#include "Engine/Physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace Engine {

class BoxCollider;

// 3D queries against the enabled box colliders of active objects.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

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
