#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

#include <array>
#include <memory>
#include <optional>

namespace Engine {

namespace Detail {
class BulletWorld3D;
}

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

template <> struct EnumTraits<ForceMode> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "Force"}, {1, "Acceleration"}, {2, "Impulse"}, {3, "VelocityChange"}}};
};

// A 3D body in the one 3D world (Bullet underneath), stepped on every fixed step with the 2D world.
// Dynamic bodies fall and collide; kinematic ones follow their transform or MovePosition. The
// colliders on its object and below it (up to the next body) are its shape. The pose is written
// back to the transform after each step; a transform moved by code teleports the body.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    // In the body's local space; the shapes' middle until set.
    Vector3 CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(Vector3 local);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Where a kinematic body goes during the next step (dynamic bodies are teleported).
    void MovePosition(Vector3 position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine internals.
    struct Native;
    // Made by the Bullet module when the body first joins the world; nullptr until then.
    Native* GetNative() const { return _native.get(); }

private:
    friend class PhysicsWorld3D;
    friend class Detail::BulletWorld3D;

    bool _isKinematic = false;
    bool _useGravity = true;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    Vector3 _centerOfMass;
    bool _hasCenterOfMass = false;

    // Kept while the body is out of the world.
    Vector3 _velocity;
    Vector3 _angularVelocity;
    Vector3 _force; // summed until the next step
    std::optional<Vector3> _movePosition;
    std::optional<Quaternion> _moveRotation;

    // Freed by the module that made it, so that this program needs none of Bullet itself.
    std::unique_ptr<Native, void (*)(Native*)> _native{nullptr, nullptr};
};

} // namespace Engine
