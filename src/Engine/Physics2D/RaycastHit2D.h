#pragma once

#include "Engine/Math/Vector2.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// What a 2D query met; false when nothing. The pointers stay valid until the end of the frame.
struct RaycastHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f; // of the cast length
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr; // the collider's

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace Engine
