#pragma once

#include "Engine/Math/Vector3.h"

namespace Engine {

class BoxCollider;
class Transform;

// What a 3D ray cast met. The pointers stay valid until the end of the frame (destruction is
// deferred); keep a Ref for longer.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
    Transform* transform = nullptr;
};

} // namespace Engine
