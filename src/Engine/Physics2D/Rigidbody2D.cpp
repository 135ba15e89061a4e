/*
 * Keeps one Box2D body in step with a component and its transform. Settings live in fields, so
 * they outlast the body, and reach it through WorldEdit while it exists; enabling creates the
 * body, disabling destroys it and saves its velocities. Changes to mass only raise a flag, and
 * ApplyMass later weighs the attached shapes in one go. SyncTransform carries moves by code to the
 * body; PreStep then notes its state and turns pending moves into velocities, and PostStep lands
 * them, limits pushes out of overlaps and writes the pose back. PostStep relies on what PreStep
 * noted, so the two must enclose the same world step.
 */
#include "Engine/Physics2D/Rigidbody2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"
#include "Engine/Physics2D/Detail/WorldEdit.h"
#include "Engine/Physics2D/PhysicsLimits.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Floor for a set mass. Box2D swaps a mass of zero or less on a dynamic body for 1 kg, so a tiny
// positive one is kept instead.
constexpr float kMinMass = 1e-4f;

// A value that is neither kinematic nor static falls through to dynamic, so the result is a valid
// Box2D type even for an undeclared number.
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}

// Radians about z, read from where the x axis points in the plane. Full turns are lost: a
// transform turned by 270 degrees points along (0, -1) and gives -90 degrees.
float AngleOf(const Transform* t) {
    Vector3 right = t->Right();
    return std::atan2(right.y, right.x);
}

// The drag setters pass the current value as fallback, so a NaN or infinity leaves the setting as
// it was.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Box2D asserts on poses it cannot use; such a transform is a fault of whoever moved it.
bool UsablePose(const Rigidbody2D& body, Vector3 p, float angle) {
    // Depth is not tested, since the body has no z.
    if (PhysicsLimits::Within(p.XY(), PhysicsLimits::kMaxReach) && std::isfinite(angle)) return true;
    Debug::LogError(body.Name() +
                    ": rigid body transform is not finite or lies past 1e9 m; the body stays where it was");
    return false;
}

// Mass, centre and inertia about the body origin of the fixtures that have density.
struct ShapeMass {
    float mass = 0.0f;
    b2Vec2 center{0.0f, 0.0f};
    float inertia = 0.0f;
};

// Sums over the fixtures. Without any mass the result stays all zero, which ApplyMass and Mass
// read as nothing to weigh.
ShapeMass ShapeMassOf(const b2Body* body) {
    ShapeMass m;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0.0f) continue;
        b2MassData d;
        f->GetMassData(&d);
        m.mass += d.mass;
        // Holds the mass-weighted sum until the loop ends: 1 kg at x = 0 and 3 kg at x = 4 sum to
        // 12, and the division by 4 kg below puts the centre at x = 3.
        m.center += d.mass * d.center;
        // Box2D gives each fixture's inertia about the body origin, so they add up without
        // shifting.
        m.inertia += d.I;
    }
    if (m.mass > 0.0f) m.center *= 1.0f / m.mass;
    return m;
}
} // namespace

// Dry run of the mass reset, changing nothing on the body. False means that the reset must not run
// while rotation is free.
bool Rigidbody2D::InertiaSurvivesMassReset(const b2Body* body) {
    // The same float steps as b2Body::ResetMassData with rotation free: shapes far from the body's
    // origin cancel the inertia to nothing and Box2D asserts.
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 center(0.0f, 0.0f);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.0f) continue;
        b2MassData d;
        f->GetMassData(&d);
        mass += d.mass;
        center += d.mass * d.center;
        inertia += d.I;
    }
    if (mass > 0.0f) center *= 1.0f / mass;
    // Without inertia Box2D skips the shift to the centre, and its assert with it.
    if (!(inertia > 0.0f)) return true;
    // For example, 1 kg with an inertia of 0.01 about its own centre, 1000 m out, has 1000000.01
    // about the origin; a float rounds that to 1000000, and taking off 1 * 1000 * 1000 leaves 0.
    inertia -= mass * b2Dot(center, center);
    return inertia > 0.0f;
}

// Fixes the rotation of a body whose shapes Box2D could not give an inertia; frees it again when it can.
void Rigidbody2D::ApplyRotationFreedom() {
    // Starts from the setting, not from the body's present state, so a rotation fixed here for
    // want of inertia is freed once the shapes allow it.
    bool fixed = _freezeRotation;
    if (!fixed && _body->GetType() == b2_dynamicBody && !InertiaSurvivesMassReset(_body)) {
        fixed = true;
        // One warning per component, as this runs again at each weighing.
        if (!_warnedInertia)
            Debug::LogWarning(Name() +
                              ": its colliders lie too far from the body to rotate; rotation is fixed");
        _warnedInertia = true;
    }
    // Box2D's SetFixedRotation clears the spin and resets the mass from the shapes, so it is
    // called only on a real change, and before ApplyMass sets its own mass.
    if (_body->IsFixedRotation() != fixed) WorldEdit::SetFixedRotation(_body, fixed);
}

Rigidbody2D::~Rigidbody2D() {
    // Copied first, because DestroyBody empties the list.
    auto dropped = _colliders;
    DestroyBody();
    // The colliders look for their new body at the next sync, when the hierarchy is whole again.
    for (Collider2D* c : dropped)
        PhysicsWorld2D::MarkDirty(c);
    PhysicsWorld2D::RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D::AddBody(this);
    CreateBody();
    // Colliders further down may have hung on a body higher up, or on none. Only live ones whose
    // search now ends at another body than the attached one are marked; the others are left alone.
    for (Collider2D* c : GetSceneObject()->GetComponentsInChildren<Collider2D>())
        if (c->_live && c->FindRigidbody() != c->_attached) PhysicsWorld2D::MarkDirty(c);
    // The new body knows nothing yet of the mass and centre set on this component.
    MarkMassDirty();
}

void Rigidbody2D::OnDisable() {
    auto dropped = _colliders;
    DestroyBody();
    PhysicsWorld2D::RemoveBody(this);
    // Colliders that stay find the next body up, or become static.
    for (Collider2D* c : dropped)
        PhysicsWorld2D::MarkDirty(c);
}

// Does nothing when there is a body already. The pose comes from the transform, everything else
// from the fields.
void Rigidbody2D::CreateBody() {
    if (_body) return;
    Transform* t = GetTransform();
    Vector3 p = t->Position();
    // With no earlier pose to stay at, a new body starts at the origin, as Box2D would assert on
    // the bad one.
    if (!UsablePose(*this, p, AngleOf(t))) p = Vector3::Zero();
    b2BodyDef def;
    def.type = ToBox2D(_bodyType);
    def.position.Set(p.x, p.y);
    def.angle = std::isfinite(AngleOf(t)) ? AngleOf(t) : 0.0f;
    // DestroyBody stored these velocities, so a body disabled in motion goes on at the same speed
    // when it is enabled again.
    def.linearVelocity = ToB2(_velocity);
    def.angularVelocity = _angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = _drag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _freezeRotation;
    def.bullet = _collisionDetection == CollisionDetectionMode2D::Continuous;
    def.enabled = _simulated;
    // Leads from the Box2D body back to this component, so the body must not outlive it; the
    // destructor sees to that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = PhysicsWorld2D::CreateBody(def);
    // Counts the starting pose as written already, so PostStep leaves the transform alone until
    // the body really moves.
    _writtenPosition = {p.x, p.y};
    _writtenAngle = def.angle;
    // A body may be created overlapping others, so its first steps go through LimitDepenetration.
    _settling = true;
    _settledFor = 0.0f;
}

void Rigidbody2D::DestroyBody() {
    if (!_body) return;
    // Read back while the body still exists; from here on Velocity and AngularVelocity answer from
    // the fields.
    _velocity = ToVector(_body->GetLinearVelocity());
    _angularVelocity = _body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Box2D frees the fixtures along with their body, so the colliders let go of their shapes
    // first.
    for (Collider2D* c : _colliders)
        c->DropShapes();
    _colliders.clear();
    PhysicsWorld2D::WakeTouching(_body);
    WorldEdit::DestroyBody(_body);
    _body = nullptr;
    // A move still pending belongs to this body and must not pull the next one to an old target.
    _movePosition.reset();
    _moveRotation.reset();
    _moving = false;
}

// Attaching twice has no effect, so each collider is listed once.
void Rigidbody2D::Attach(Collider2D* collider) {
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end())
        _colliders.push_back(collider);
}

void Rigidbody2D::Detach(Collider2D* collider) {
    std::erase(_colliders, collider);
}

// Weighs nothing yet: several changes in a row cost one ApplyMass.
void Rigidbody2D::MarkMassDirty() {
    _massDirty = true;
    PhysicsWorld2D::NoteMassDirty();
}

// Lets Box2D weigh the shapes first, then replaces the result for a dynamic body with the set mass
// and centre, scaling the shapes' inertia to match.
void Rigidbody2D::ApplyMass() {
    _massDirty = false;
    if (!_body) return;
    // Must come before the reset below, which asserts on an inertia that cancels out while
    // rotation is free.
    ApplyRotationFreedom();
    WorldEdit::ResetMassData(_body);
    if (_bodyType != RigidbodyType2D::Dynamic) return;
    ShapeMass shape = ShapeMassOf(_body);
    if (_useAutoMass && shape.mass <= 0.0f && !_customCenter) return; // nothing to weigh: Box2D's unit mass
    float mass = _useAutoMass ? shape.mass : _mass;
    b2Vec2 center = _customCenter ? ToB2(*_customCenter) : shape.center;
    // Stays zero when no shape has mass, and Box2D then lets no torque turn the body.
    float inertia = 0.0f; // about the centre of mass
    if (shape.mass > 0.0f) {
        // Moves the inertia from the body origin to the shapes' own centre; rounding can take it
        // below zero, hence the clamp in the next step.
        float own = shape.inertia - shape.mass * b2Dot(shape.center, shape.center);
        // Inertia grows with mass, and a custom centre adds mass times distance squared. Shapes of
        // 2 kg with inertia 1, set to 6 kg, give 3; a centre 1 m from their own adds 6, making 9.
        inertia = std::max(own, 0.0f) * (mass / shape.mass) + mass * b2DistanceSquared(center, shape.center);
    }
    b2MassData data;
    data.mass = mass;
    data.center = center;
    // SetMassData expects inertia about the body origin and takes this term off again. With the
    // centre 2 m out, 9 + 6 * 4 = 33 goes in and Box2D keeps 9.
    data.I = inertia + mass * b2Dot(center, center);
    // Box2D asserts on an inertia that rounds to nothing after it moves it back to the centre.
    if (!(data.I - mass * b2Dot(center, center) > 0.0f)) data.I = 0.0f;
    WorldEdit::SetMassData(_body, data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (_bodyType == type) return;
    _bodyType = type;
    if (!_body) return;
    // SetType reweighs the body at once; fix its rotation first when that would fail.
    if (type == RigidbodyType2D::Dynamic && !_body->IsFixedRotation() && !InertiaSurvivesMassReset(_body))
        WorldEdit::SetFixedRotation(_body, true);
    WorldEdit::SetType(_body, ToBox2D(type));
    // Box2D's SetType has just reset the mass from the shapes, so the set mass and centre must be
    // applied again.
    MarkMassDirty();
    WorldEdit::SetAwake(_body, type != RigidbodyType2D::Static);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (_simulated == simulated) return;
    _simulated = simulated;
    if (!_body) return;
    // Done while the body still has its contacts, which Box2D destroys when it is disabled.
    if (!simulated) PhysicsWorld2D::WakeTouching(_body);
    WorldEdit::SetEnabled(_body, simulated);
    if (simulated && _bodyType != RigidbodyType2D::Static) WorldEdit::SetAwake(_body, true);
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
    _useAutoMass = useAutoMass;
    MarkMassDirty();
}

// Automatic mass is summed afresh from the synced shapes, not read from Box2D, so a body with
// nothing to weigh reports 0 although Box2D simulates it with 1 kg.
float Rigidbody2D::Mass() const {
    if (!_useAutoMass) return _mass;
    PhysicsWorld2D::Sync();
    return _body ? ShapeMassOf(_body).mass : 0.0f;
}

void Rigidbody2D::SetMass(float mass) {
    // Tested before the clamp, because std::max(mass, kMinMass) would hand a NaN straight through.
    INKGUARD_REFUSE(PhysicsLimits::Within(mass, PhysicsLimits::kMaxMass),
                    "a mass must be finite and at most 1e9 kg");
    _mass = std::max(mass, kMinMass);
    MarkMassDirty();
}

float Rigidbody2D::Inertia() const {
    PhysicsWorld2D::Sync();
    if (!_body) return 0.0f;
    // GetInertia is about the body origin; taking off mass times the centre's distance squared
    // gives it about the centre of mass.
    return _body->GetInertia() - _body->GetMass() * b2Dot(_body->GetLocalCenter(), _body->GetLocalCenter());
}

Vector2 Rigidbody2D::CenterOfMass() const {
    PhysicsWorld2D::Sync();
    if (_body) return ToVector(_body->GetLocalCenter());
    return _customCenter.value_or(Vector2::Zero());
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    INKGUARD_REFUSE(PhysicsLimits::Within(local, PhysicsLimits::kMaxLength),
                    "a centre of mass must be finite and within 10000 m");
    _customCenter = local;
    MarkMassDirty();
}

void Rigidbody2D::ResetCenterOfMass() {
    _customCenter.reset();
    MarkMassDirty();
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    PhysicsWorld2D::Sync();
    if (_body) return ToVector(_body->GetWorldCenter());
    return GetTransform()->Position().XY();
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative drag becomes 0, and a value that is not finite keeps the old drag.
    _drag = std::max(Finite(drag, _drag), 0.0f);
    if (_body) WorldEdit::SetLinearDamping(_body, _drag);
}

void Rigidbody2D::SetAngularDrag(float angularDrag) {
    _angularDrag = std::max(Finite(angularDrag, _angularDrag), 0.0f);
    if (_body) WorldEdit::SetAngularDamping(_body, _angularDrag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    INKGUARD_REFUSE(PhysicsLimits::Within(scale, PhysicsLimits::kMaxGravityScale),
                    "a gravity scale must be finite and at most 10000");
    _gravityScale = scale;
    if (!_body) return;
    WorldEdit::SetGravityScale(_body, _gravityScale);
    // A sleeping dynamic body would not feel the new gravity, so it is woken; other types keep the
    // state they are in.
    WorldEdit::SetAwake(_body, _bodyType == RigidbodyType2D::Dynamic || _body->IsAwake());
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (!_body) return;
    // Not set straight from the flag: unfreezing may still leave rotation fixed when the shapes
    // lie too far out.
    ApplyRotationFreedom();
    MarkMassDirty();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    _collisionDetection = mode;
    if (_body) WorldEdit::SetBullet(_body, mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    _sharedMaterial = std::move(material);
    for (Collider2D* c : _colliders)
        c->ApplyMaterial();
}

Vector2 Rigidbody2D::Velocity() const {
    return _body ? ToVector(_body->GetLinearVelocity()) : _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    INKGUARD_REFUSE(PhysicsLimits::Within(velocity, PhysicsLimits::kMaxSpeed),
                    "a velocity must be finite and at most 10000 m/s");
    // Kept even without a body, so that the next one starts with it.
    _velocity = velocity;
    if (_body) WorldEdit::SetLinearVelocity(_body, ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return _body ? _body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    INKGUARD_REFUSE(PhysicsLimits::Within(degreesPerSecond, PhysicsLimits::kMaxAngularSpeed),
                    "an angular velocity must be finite and at most 1e6 degrees/s");
    _angularVelocity = degreesPerSecond;
    if (_body) WorldEdit::SetAngularVelocity(_body, degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::Position() const {
    return _body ? ToVector(_body->GetPosition()) : GetTransform()->Position().XY();
}

// The body's angle counts full turns, so two turns can read 720; without a body the answer lies
// within -180 to 180.
float Rigidbody2D::Rotation() const {
    return (_body ? _body->GetAngle() : AngleOf(GetTransform())) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetPosition(Vector2 position) {
    INKGUARD_REFUSE(PhysicsLimits::Within(position, PhysicsLimits::kMaxLength),
                    "a body position must be finite and within 10000 m");
    // Through the transform, so the body and its colliders follow it as for any move by code.
    Transform* t = GetTransform();
    t->SetPosition({position.x, position.y, t->Position().z});
    if (_body) {
        // The body moves at once as well, so Position gives the new place without waiting for
        // SyncTransform.
        WorldEdit::SetTransform(_body, ToB2(position), _body->GetAngle());
        WorldEdit::SetAwake(_body, _bodyType != RigidbodyType2D::Static);
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    INKGUARD_REFUSE(std::isfinite(degrees), "a rotation must be finite");
    GetTransform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
    if (_body) {
        WorldEdit::SetTransform(_body, _body->GetPosition(), degrees * Mathf::Deg2Rad);
        WorldEdit::SetAwake(_body, _bodyType != RigidbodyType2D::Static);
    }
}

// Only notes the target: PreStep acts on it, and the last call before a step wins.
void Rigidbody2D::MovePosition(Vector2 position) {
    INKGUARD_REFUSE(PhysicsLimits::Within(position, PhysicsLimits::kMaxLength),
                    "a body position must be finite and within 10000 m");
    _movePosition = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    INKGUARD_REFUSE(std::isfinite(degrees), "a rotation must be finite");
    _moveRotation = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    INKGUARD_REFUSE(PhysicsLimits::Within(force, PhysicsLimits::kMaxForce),
                    "a force must be finite and at most 1e9 N");
    // Forces are not stored: without a body the call has no effect, also after a later enable.
    if (!_body) return;
    if (mode == ForceMode2D::Impulse)
        WorldEdit::ApplyLinearImpulseToCenter(_body, ToB2(force), true);
    else
        WorldEdit::ApplyForceToCenter(_body, ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
    INKGUARD_REFUSE(PhysicsLimits::Within(force, PhysicsLimits::kMaxForce),
                    "a force must be finite and at most 1e9 N");
    INKGUARD_REFUSE(PhysicsLimits::Within(worldPosition, PhysicsLimits::kMaxLength),
                    "a force's point must be finite and within 10000 m");
    if (!_body) return;
    if (mode == ForceMode2D::Impulse)
        WorldEdit::ApplyLinearImpulse(_body, ToB2(force), ToB2(worldPosition), true);
    else
        WorldEdit::ApplyForce(_body, ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    INKGUARD_REFUSE(PhysicsLimits::Within(torque, PhysicsLimits::kMaxForce),
                    "a torque must be finite and at most 1e9 N m");
    if (!_body) return;
    if (mode == ForceMode2D::Impulse)
        WorldEdit::ApplyAngularImpulse(_body, torque, true);
    else
        WorldEdit::ApplyTorque(_body, torque, true);
}

std::vector<Collider2D*> Rigidbody2D::GetAttachedColliders() const {
    PhysicsWorld2D::Sync();
    return _colliders;
}

bool Rigidbody2D::IsAwake() const {
    return _body && _body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (_body && _bodyType != RigidbodyType2D::Static) WorldEdit::SetAwake(_body, true);
}

void Rigidbody2D::Sleep() {
    if (_body) WorldEdit::SetAwake(_body, false);
}

void Rigidbody2D::SyncTransform() {
    if (!_body) return;
    Transform* t = GetTransform();
    if (!t->HasChanged()) return;
    Vector3 p = t->Position();
    float angle = AngleOf(t);
    // The flag can be up although the pose is the same, as after a change of scale; leaving here
    // lets a sleeping body sleep on.
    if (p.x == _body->GetPosition().x && p.y == _body->GetPosition().y && angle == _body->GetAngle()) return;
    if (!UsablePose(*this, p, angle)) return;
    // Wakes what touches the body at its old place, before it is taken away from there.
    PhysicsWorld2D::WakeTouching(_body);
    WorldEdit::SetTransform(_body, b2Vec2(p.x, p.y), angle);
    if (_bodyType != RigidbodyType2D::Static) WorldEdit::SetAwake(_body, true);
    // The transform holds this pose already, so PostStep need not write it back.
    _writtenPosition = {p.x, p.y};
    _writtenAngle = angle;
}

void Rigidbody2D::SetMaxDepenetrationSpeed(float speed) {
    // A negative speed becomes 0, which LimitDepenetration takes as no limit at all.
    _maxDepenetrationSpeed = std::isfinite(speed) ? std::max(speed, 0.0f) : kDefaultMaxDepenetrationSpeed;
}

// Needs a body.
float Rigidbody2D::ReachFromCenter() const {
    // The farthest corner of the shapes' boxes from the centre of mass: how far a turn moves a point.
    b2Vec2 c = _body->GetWorldCenter();
    float reach = 0.0f;
    for (const b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            const b2AABB& box = f->GetAABB(i);
            for (b2Vec2 corner : {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                                  b2Vec2(box.upperBound.x, box.lowerBound.y)})
                reach = std::max(reach, (corner - c).Length());
        }
    }
    // The floor keeps a turn from counting as nothing for a body without shapes or with tiny ones.
    return std::max(reach, 0.05f);
}

void Rigidbody2D::PreStep(float step) {
    _moving = false;
    // PostStep is not told the step's length, so it is kept for LimitDepenetration.
    _stepLength = step;
    // Only a settling body needs its state from before the step, from which LimitDepenetration
    // works out where it would have gone unhindered.
    if (_body && _settling) {
        _centerBeforeStep = ToVector(_body->GetWorldCenter());
        _angleBeforeStep = _body->GetAngle();
        _velocityBeforeStep = ToVector(_body->GetLinearVelocity());
        _angularVelocityBeforeStep = _body->GetAngularVelocity();
    }
    if (!_body || (!_movePosition && !_moveRotation)) return;
    // Such a body does not move in the step; its targets are dropped so that they do not take
    // effect once it can move again.
    if (_bodyType == RigidbodyType2D::Static || !_simulated) {
        _movePosition.reset();
        _moveRotation.reset();
        return;
    }
    // Saved before the lines below overwrite them; PostStep puts them back.
    _velocityBeforeMove = ToVector(_body->GetLinearVelocity());
    _angularVelocityBeforeMove = _body->GetAngularVelocity();
    // The speed that covers the way in one step: from x = 2 to x = 3 in 0.02 s takes 50 m/s.
    // Moving by velocity, not by teleport, lets the body push what it meets.
    if (_movePosition)
        WorldEdit::SetLinearVelocity(_body, ToB2((*_movePosition - ToVector(_body->GetPosition())) / step));
    if (_moveRotation) {
        float target = *_moveRotation * Mathf::Deg2Rad;
        // The difference is not wrapped: from 0 to a target of 350 degrees the body turns 350
        // forward, not 10 back.
        WorldEdit::SetAngularVelocity(_body, (target - _body->GetAngle()) / step);
    }
    WorldEdit::SetAwake(_body, true);
    _moving = true;
}

void Rigidbody2D::LimitDepenetration() {
    float dt = _stepLength;
    // Added up over the whole settling, so a body that stays wedged is released to plain Box2D
    // after kMaxSettleSeconds.
    _settledFor += dt;
    if (_bodyType != RigidbodyType2D::Dynamic || !_simulated || _maxDepenetrationSpeed <= 0.0f ||
        dt <= 0.0f || _settledFor > kMaxSettleSeconds) {
        _settling = false;
        return;
    }
    float reach = ReachFromCenter();
    // The farthest the correction may carry any point in this step: 3 m/s over 0.02 s allows 0.06
    // m.
    float limit = _maxDepenetrationSpeed * dt;
    bool limited = false;

    // Box2D moved the centre by the solved velocity, then corrected the pose out of overlaps: only
    // that correction is limited, the turn measured by how far it swings the farthest point.
    b2Vec2 v = _body->GetLinearVelocity();
    float w = _body->GetAngularVelocity();
    Vector2 center = ToVector(_body->GetWorldCenter());
    float angle = _body->GetAngle();
    Vector2 freeCenter = _centerBeforeStep + ToVector(v) * dt;
    float freeAngle = _angleBeforeStep + w * dt;
    Vector2 shift = center - freeCenter;
    float turn = angle - freeAngle;
    // Slide and swing are added, an upper bound for the way of the farthest point.
    float pushed = shift.Magnitude() + std::abs(turn) * reach;
    if (pushed > limit) {
        // One factor for both keeps their proportion. With a limit of 0.06, a slide of 0.2 and a
        // swing of 0.1 give k = 0.2, leaving 0.04 and 0.02.
        float k = limit / pushed;
        center = freeCenter + shift * k;
        angle = freeAngle + turn * k;
        b2Rot rot(angle);
        // SetTransform places the body's origin, so the centre's turned offset is taken off the
        // wanted centre.
        b2Vec2 origin = ToB2(center) - b2Mul(rot, _body->GetLocalCenter());
        WorldEdit::SetTransform(_body, origin, angle);
        limited = true;
    }

    // Velocity added by contacts beyond what gravity gives, kept within the same speed.
    Vector2 g = Vector2{PhysicsWorld2D::World().GetGravity().x, PhysicsWorld2D::World().GetGravity().y} *
                (_body->GetGravityScale() * dt);
    Vector2 freeVelocity = _velocityBeforeStep + g;
    Vector2 gained = ToVector(v) - freeVelocity;
    float spin = (w - _angularVelocityBeforeStep) * reach;
    float gainedSpeed = gained.Magnitude() + std::abs(spin);
    // What stops the body (the ground under a falling line) is not a push out.
    bool stopping =
        Vector2::Dot(gained, freeVelocity) < 0.0f && gained.Magnitude() <= freeVelocity.Magnitude() + 1e-4f;
    // Stopping means that the gain points against the free motion and is no larger than it.
    // Scaling that down would let a falling body sink on into the ground.
    if (gainedSpeed > _maxDepenetrationSpeed && !stopping) {
        // With a limit of 2 m/s and a gain of 8, k is 0.25: a quarter of the gain stays on top of
        // the free velocity.
        float k = _maxDepenetrationSpeed / gainedSpeed;
        WorldEdit::SetLinearVelocity(_body, ToB2(freeVelocity + gained * k));
        WorldEdit::SetAngularVelocity(_body,
                                      _angularVelocityBeforeStep + (w - _angularVelocityBeforeStep) * k);
        limited = true;
    }
    // The first step that needs no limit ends the settling, and later overlaps are left to Box2D
    // alone.
    if (!limited) _settling = false;
}

void Rigidbody2D::PostStep() {
    if (!_body) return;
    if (_moving) {
        // Land exactly on the target and keep the velocity the body had before the move.
        b2Vec2 p = _movePosition ? ToB2(*_movePosition) : _body->GetPosition();
        float angle = _moveRotation ? *_moveRotation * Mathf::Deg2Rad : _body->GetAngle();
        // Contacts may have held the body short of its target, and rounding adds a little more.
        WorldEdit::SetTransform(_body, p, angle);
        WorldEdit::SetLinearVelocity(_body, ToB2(_velocityBeforeMove));
        WorldEdit::SetAngularVelocity(_body, _angularVelocityBeforeMove);
        _movePosition.reset();
        _moveRotation.reset();
        _moving = false;
        // A body placed on a target is not held back from it by the limit below.
        _settling = false;
    }
    if (_settling) LimitDepenetration();
    if (_bodyType == RigidbodyType2D::Static) return;
    Vector2 p = ToVector(_body->GetPosition());
    float angle = _body->GetAngle();
    // Compared exactly with the last pose written, so a resting body does not touch its transform.
    if (p.x == _writtenPosition.x && p.y == _writtenPosition.y && angle == _writtenAngle) return;
    _writtenPosition = p;
    _writtenAngle = angle;
    Transform* t = GetTransform();
    // Depth comes from the transform, as the body has none to give.
    t->SetPositionAndRotation({p.x, p.y, t->Position().z},
                              Quaternion::Euler(0.0f, 0.0f, angle * Mathf::Rad2Deg));
    // Moved by the physics, not by code: nothing to teleport at the next sync.
    t->SetHasChanged(false);
    // Colliders on child objects were carried along by the write above, and that must not pass for
    // a move by code either.
    for (Collider2D* c : _colliders)
        c->GetTransform()->SetHasChanged(false);
}

void Rigidbody2D::Fields(FieldVisitor& visitor) {
    // The visitor works on copies, so one list of names serves both saving and loading, and no
    // loaded value enters a field unchecked.
    RigidbodyType2D type = _bodyType;
    bool simulated = _simulated, useAutoMass = _useAutoMass, freeze = _freezeRotation;
    float mass = _mass, drag = _drag, angularDrag = _angularDrag, gravityScale = _gravityScale;
    CollisionDetectionMode2D detection = _collisionDetection;
    auto material = _sharedMaterial;
    visitor.Field("bodyType", type);
    visitor.Field("simulated", simulated);
    visitor.Field("useAutoMass", useAutoMass);
    visitor.Field("mass", mass, PhysicsLimits::kMassRange);
    visitor.Field("drag", drag);
    visitor.Field("angularDrag", angularDrag);
    visitor.Field("gravityScale", gravityScale, PhysicsLimits::kGravityScaleRange);
    visitor.Field("freezeRotation", freeze);
    visitor.Field("collisionDetectionMode", detection);
    visitor.Field("sharedMaterial", material);
    float depenetration = _maxDepenetrationSpeed;
    visitor.Field("maxDepenetrationSpeed", depenetration);
    // When saving, the copies were only read and there is nothing to apply.
    if (!visitor.IsReading()) return;
    SetMaxDepenetrationSpeed(depenetration);
    // Through the setters, so values read at run time reach the body too.
    SetBodyType(EnumIsDeclared<RigidbodyType2D>(static_cast<int>(type)) ? type : RigidbodyType2D::Dynamic);
    SetSimulated(simulated);
    SetUseAutoMass(useAutoMass);
    SetMass(mass);
    SetDrag(drag);
    SetAngularDrag(angularDrag);
    SetGravityScale(gravityScale);
    SetFreezeRotation(freeze);
    SetCollisionDetectionMode(detection);
    SetSharedMaterial(std::move(material));
}

INKGUARD_REGISTER_COMPONENT(Engine::Rigidbody2D);

} // namespace Engine
