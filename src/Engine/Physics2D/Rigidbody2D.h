#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Behaviour.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class b2Body;

namespace Engine {

class Collider2D;
class PhysicsMaterial2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

template <> struct EnumTraits<RigidbodyType2D> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Dynamic"}, {1, "Kinematic"}, {2, "Static"}}};
};
template <> struct EnumTraits<CollisionDetectionMode2D> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Discrete"}, {1, "Continuous"}}};
};

// A 2D body. Dynamic bodies fall and collide, kinematic ones move only as told, static ones never.
// Colliders on its object and below it (up to the next body) are its shapes. Angles are in degrees,
// positions in world units; the pose is written back to the transform after each step, and a
// transform moved by code teleports the body. Properties may be set before the body is enabled.
class Rigidbody2D final : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
    // true: kinematic, false: dynamic.
    void SetIsKinematic(bool kinematic);
    // A body that is not simulated has no contacts and is skipped by queries.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    // With auto mass, mass = density × area of the colliders; otherwise the mass set here, spread as
    // the colliders' shapes spread it.
    bool UseAutoMass() const { return _useAutoMass; }
    void SetUseAutoMass(bool useAutoMass);
    float Mass() const;
    void SetMass(float mass);
    float Inertia() const;
    // In the body's local space; setting it overrides the one the shapes give until ResetCenterOfMass.
    Vector2 CenterOfMass() const;
    void SetCenterOfMass(Vector2 local);
    void ResetCenterOfMass();
    Vector2 WorldCenterOfMass() const;

    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode2D CollisionDetectionMode() const { return _collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    // For the colliders that have none of their own.
    const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose; setting it teleports the body (the transform follows after the next step).
    Vector2 Position() const;
    void SetPosition(Vector2 position);
    float Rotation() const;
    void SetRotation(float degrees);
    // Moves there during the next step, pushing what is in the way (for kinematic bodies).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    std::vector<Collider2D*> GetAttachedColliders() const;

    // How fast a newly made body may be pushed out of what it overlaps (world units per second; 0:
    // no limit). From creation until a step in which it needed no limiting (at most
    // kMaxSettleSeconds), the pose Box2D corrects and the velocity contacts add are kept within it,
    // so a body made inside another one slides out gently instead of being shot out.
    static constexpr float kDefaultMaxDepenetrationSpeed = 0.75f;
    static constexpr float kMaxSettleSeconds = 1.0f;
    float MaxDepenetrationSpeed() const { return _maxDepenetrationSpeed; }
    void SetMaxDepenetrationSpeed(float speed);
    // Still within its first moments as a newly made body (see above).
    bool IsSettling() const { return _settling; }

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld2D;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyRotationFreedom();
    static bool InertiaSurvivesMassReset(const b2Body* body);
    bool _warnedInertia = false;
    void Attach(Collider2D* collider);
    void Detach(Collider2D* collider);
    void SyncTransform();
    void PreStep(float step);
    void PostStep();
    void LimitDepenetration();
    float ReachFromCenter() const;

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _simulated = true;
    bool _useAutoMass = false;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;
    CollisionDetectionMode2D _collisionDetection = CollisionDetectionMode2D::Discrete;
    std::shared_ptr<PhysicsMaterial2D> _sharedMaterial;
    std::optional<Vector2> _customCenter;

    // Kept while there is no body, handed to it when it is made.
    Vector2 _velocity;
    float _angularVelocity = 0.0f;

    b2Body* _body = nullptr;
    std::vector<Collider2D*> _colliders;
    std::optional<Vector2> _movePosition;
    std::optional<float> _moveRotation;
    Vector2 _velocityBeforeMove;
    float _angularVelocityBeforeMove = 0.0f;
    bool _moving = false;
    bool _massDirty = false; // applied at the next sync
    void MarkMassDirty();
    Vector2 _writtenPosition;
    float _writtenAngle = 0.0f;

    float _maxDepenetrationSpeed = kDefaultMaxDepenetrationSpeed;
    bool _settling = false;
    float _settledFor = 0.0f; // seconds stepped while settling
    float _stepLength = 0.0f;
    Vector2 _centerBeforeStep;
    float _angleBeforeStep = 0.0f;
    Vector2 _velocityBeforeStep;
    float _angularVelocityBeforeStep = 0.0f;
};

} // namespace Engine
