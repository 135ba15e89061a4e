/*
 * Runs the 3D rigid-body world on Bullet and hands it out as a table of functions. Adding bodies,
 * colliders and joints only records them in one shared state; Sync later builds the Bullet objects
 * for them. Step calls Sync, advances Bullet once and copies the poses of dynamic bodies back to
 * their transforms. Sync has a fixed order: rebuild shapes if dirty, re-pose static colliders,
 * create missing constraints, then push kinematic targets, moved transforms and forces. Nothing
 * here locks the shared state, so calls must not overlap across threads.
 */
#include "Engine/Physics/Detail/BulletWorld3D.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Detail/BulletNative.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {

namespace {

// The object points at the shape without owning it. Members are destroyed in reverse order, so the
// object goes before its shape.
struct StaticEntry {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

struct World3D {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // Set once the world has simulated; RenewWhenEmpty keeps a world that has not, as it carries
    // no history yet.
    bool stepped = false;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    std::unordered_map<Collider*, StaticEntry> statics;
    bool shapesDirty = true;
    // Kept outside the Bullet world, so a value set before Create or before a renewal still
    // reaches the next world.
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    void Create() {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          config.get());
        world->setGravity(ToBt(gravity));
        stepped = false;
    }
};

World3D& State() {
    // Never freed: components may outlive any static destructor order at exit.
    static World3D* state = new World3D();
    return *state;
}

void FreeNative(Rigidbody::Native* native) {
    delete native;
}

template <class T> void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Carries no scale, because Bullet's transforms are rigid; MakeShape works the scale into the
// shapes instead.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// The collider's shape in its own object's space, scaled; nullptr when it has no volume to offer.
std::unique_ptr<btCollisionShape> MakeShape(Collider* collider, Vector3 scale, Vector3& center) {
    // Size goes by magnitude: a box of size 2 under scale -3 has a half extent of 3, where the
    // sign would have let the minimum below reduce it to 0.005.
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        Vector3 half = Vector3::Scale(box->Size(), scale) * 0.5f;
        // A flat box still needs some depth to collide with.
        half = {std::max(half.x, 0.005f), std::max(half.y, 0.005f), std::max(half.z, 0.005f)};
        center = Vector3::Scale(box->Center(), scale);
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        shape->setMargin(0.0f);
        return shape;
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
        // A Bullet sphere cannot become an ellipsoid, so the largest axis decides: radius 0.5
        // under scale (1, 2, 3) becomes 1.5.
        float s = std::max(scale.x, std::max(scale.y, scale.z));
        center = Vector3::Scale(sphere->Center(), scale);
        return std::make_unique<btSphereShape>(std::max(sphere->Radius() * s, 0.001f));
    }
    return nullptr;
}

// True also guarantees that the native btRigidBody exists, since Sync sets inWorld only after
// making it.
bool InWorld(const Rigidbody* body) {
    return body && body->GetNative() && body->GetNative()->inWorld;
}

// Does nothing for a joint without a constraint. Otherwise s.world must still exist, as must both
// bodies, because Bullet unlinks the constraint from them. Clearing the pointer lets Sync build a
// new one.
void DropConstraint(World3D& s, Joint* joint) {
    auto* c = static_cast<btTypedConstraint*>(joint->Constraint());
    if (!c) return;
    s.world->removeConstraint(c);
    delete c;
    joint->SetConstraint(nullptr);
}

void RemoveFromWorld(World3D& s, Rigidbody* body) {
    auto* n = body->GetNative();
    if (!n || !n->inWorld) return;
    // Constraints refer to their bodies, so those touching this body go before it does. Their
    // joints stay in s.joints, and Sync connects them again once the bodies are back.
    for (auto* joint : s.joints) {
        auto* c = static_cast<btTypedConstraint*>(joint->Constraint());
        if (c && (&c->getRigidBodyA() == n->body.get() || &c->getRigidBodyB() == n->body.get()))
            DropConstraint(s, joint);
    }
    s.world->removeRigidBody(n->body.get());
    n->inWorld = false;
}

// Once nothing is left the world is dropped and a fresh one (and solver) made when next needed, so that the
// next run repeats bit for bit: Bullet keeps caches and a solver seed across steps.
void RenewWhenEmpty(World3D& s) {
    if (!s.stepped || !s.bodies.empty() || !s.colliders.empty() || !s.joints.empty()) return;
    s.statics.clear();
    // The world holds plain pointers to the other four objects, so it is destroyed first and the
    // configuration last.
    s.world.reset();
    s.solver.reset();
    s.broadphase.reset();
    s.dispatcher.reset();
    s.config.reset();
    s.stepped = false;
    s.shapesDirty = true;
}

// Bullet multiplies velocity by (1 - damping) to the power of the step time. Drag 1 gives 0.5,
// which halves the speed in a second, and drag 3 gives 0.75, which leaves a quarter.
float DampingOf(float drag) {
    // Bullet damps by a share per second; drag slows like v / (1 + drag) per second.
    return drag <= 0.0f ? 0.0f : std::clamp(1.0f - 1.0f / (1.0f + drag), 0.0f, 1.0f);
}

} // namespace

namespace Detail {

// The module's side of PhysicsWorld3D (see Detail/BulletWorld3D.h).
class BulletWorld3D {
public:
    static void AddBody(Rigidbody* body);
    static void RemoveBody(Rigidbody* body);
    static void AddCollider(Collider* collider);
    static void RemoveCollider(Collider* collider);
    static void AddJoint(Joint* joint);
    static void RemoveJoint(Joint* joint);
    static void MarkShapesDirty();
    static void Sync();
    static void Step(float step);
    static void SetGravity(Vector3 gravity);
    static bool ReadVelocity(const Rigidbody* body, Vector3& linear, Vector3& angular);
    static bool WriteVelocity(Rigidbody* body, const Vector3* linear, const Vector3* angular);
};

void BulletWorld3D::AddBody(Rigidbody* body) {
    auto& s = State();
    // The native part is made once and kept through RemoveBody, so a body that is added again
    // reuses it. Its btRigidBody follows in Sync.
    if (!body->_native) body->_native = {new Rigidbody::Native(), &FreeNative};
    if (std::find(s.bodies.begin(), s.bodies.end(), body) == s.bodies.end()) s.bodies.push_back(body);
    s.shapesDirty = true;
}

void BulletWorld3D::RemoveBody(Rigidbody* body) {
    auto& s = State();
    RemoveFromWorld(s, body);
    Erase(s.bodies, body);
    // The body's colliders need a new home, static or under another body, so the next Sync sorts
    // all shapes again.
    s.shapesDirty = true;
    RenewWhenEmpty(s);
}

void BulletWorld3D::AddCollider(Collider* collider) {
    auto& s = State();
    if (std::find(s.colliders.begin(), s.colliders.end(), collider) == s.colliders.end())
        s.colliders.push_back(collider);
    s.shapesDirty = true;
}

void BulletWorld3D::RemoveCollider(Collider* collider) {
    auto& s = State();
    // A static collider leaves the world at once. One that is part of a body stays in the compound
    // until the next Sync, which is possible because the native body owns the shape.
    auto it = s.statics.find(collider);
    if (it != s.statics.end()) {
        s.world->removeCollisionObject(it->second.object.get());
        s.statics.erase(it);
    }
    Erase(s.colliders, collider);
    s.shapesDirty = true;
    RenewWhenEmpty(s);
}

void BulletWorld3D::AddJoint(Joint* joint) {
    auto& s = State();
    // No constraint yet: Sync makes it as soon as the bodies it needs are in the world.
    if (std::find(s.joints.begin(), s.joints.end(), joint) == s.joints.end()) s.joints.push_back(joint);
}

void BulletWorld3D::RemoveJoint(Joint* joint) {
    auto& s = State();
    // Must come before RenewWhenEmpty, which may destroy the world the constraint has to be
    // removed from.
    DropConstraint(s, joint);
    Erase(s.joints, joint);
    RenewWhenEmpty(s);
}

void BulletWorld3D::MarkShapesDirty() {
    State().shapesDirty = true;
}

void BulletWorld3D::Sync() {
    auto& s = State();
    // Made on the first step that needs it: most runs never have a 3D body.
    if (!s.world) s.Create();
    if (s.shapesDirty) {
        s.shapesDirty = false;
        // Static colliders: every collider without an enabled body above it.
        for (auto& [collider, entry] : s.statics)
            s.world->removeCollisionObject(entry.object.get());
        s.statics.clear();
        // Looked up by body but never iterated, so bodies and their parts enter Bullet in the
        // order of s.bodies and s.colliders, whatever the pointer hashes are.
        std::unordered_map<Rigidbody*, std::vector<Collider*>> owned;
        for (auto* collider : s.colliders) {
            Rigidbody* owner = collider->AttachedRigidbody();
            if (owner) {
                owned[owner].push_back(collider);
                continue;
            }
            Vector3 center;
            auto* t = collider->GetTransform();
            auto shape = MakeShape(collider, t->LossyScale(), center);
            if (!shape) continue;
            StaticEntry entry;
            entry.object = std::make_unique<btCollisionObject>();
            entry.object->setCollisionShape(shape.get());
            btTransform pose = PoseOf(*t);
            pose.setOrigin(pose * ToBt(center));
            entry.object->setWorldTransform(pose);
            entry.shape = std::move(shape);
            // Bullet keeps this raw pointer. Moving the entry into the map moves only the
            // unique_ptr, so the address stays valid.
            s.world->addCollisionObject(entry.object.get());
            s.statics.emplace(collider, std::move(entry));
        }
        for (auto* body : s.bodies) {
            auto* n = body->GetNative();
            // Read before RemoveFromWorld clears inWorld. A body already simulating keeps its
            // current motion through the rebuild; one just entering starts from its stored
            // velocities.
            Vector3 velocity = n->inWorld ? FromBt(n->body->getLinearVelocity()) : body->_velocity;
            Vector3 angular = n->inWorld ? FromBt(n->body->getAngularVelocity()) : body->_angularVelocity;
            // Has to precede the two lines below, which destroy the shapes that the body in the
            // world still uses.
            RemoveFromWorld(s, body);
            n->parts.clear();
            n->shape = std::make_unique<btCompoundShape>(false);
            auto* bodyTransform = body->GetTransform();
            btTransform toBodyLocal = PoseOf(*bodyTransform).inverse();
            Vector3 middle;
            int count = 0;
            for (auto* collider : owned[body]) {
                Vector3 center;
                auto* t = collider->GetTransform();
                auto part = MakeShape(collider, t->LossyScale(), center);
                if (!part) continue;
                btTransform pose = PoseOf(*t);
                pose.setOrigin(pose * ToBt(center));
                // Both poses are free of scale, so this is the collider's pose relative to the
                // body in world units.
                btTransform local = toBodyLocal * pose;
                middle += FromBt(local.getOrigin());
                ++count;
                n->shape->addChildShape(local, part.get());
                n->parts.push_back(std::move(part));
            }
            if (count == 0) {
                // A body without shapes still moves: a small ball stands in.
                auto part = std::make_unique<btSphereShape>(0.05f);
                n->shape->addChildShape(btTransform::getIdentity(), part.get());
                n->parts.push_back(std::move(part));
                count = 1;
            }
            n->centerOfMass =
                body->_hasCenterOfMass ? body->_centerOfMass : middle / static_cast<float>(count);
            // Bullet's body frame is the centre of mass: shift the parts the other way.
            btTransform shift(btQuaternion::getIdentity(), ToBt(-n->centerOfMass));
            for (int i = 0; i < n->shape->getNumChildShapes(); ++i)
                n->shape->updateChildTransform(i, shift * n->shape->getChildTransform(i), false);
            // The updates above skip the bounds, so they are computed once here. This must precede
            // calculateLocalInertia, which takes a compound's inertia from its bounding box.
            n->shape->recalculateLocalAabb();
            // Bullet treats zero mass as immovable: forces and contacts do not push a kinematic
            // body.
            float mass = body->_isKinematic ? 0.0f : body->_mass;
            btVector3 inertia(0, 0, 0);
            if (mass > 0.0f) n->shape->calculateLocalInertia(mass, inertia);
            btTransform pose = PoseOf(*bodyTransform);
            pose.setOrigin(pose * ToBt(n->centerOfMass));
            if (!n->body) {
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, n->shape.get(), inertia);
                n->body = std::make_unique<btRigidBody>(info);
            } else {
                n->body->setCollisionShape(n->shape.get());
                n->body->setMassProps(mass, inertia);
            }
            n->body->setWorldTransform(pose);
            n->body->setInterpolationWorldTransform(pose);
            // Read after the mass is set, since Bullet keeps its static flag in the same bits. The
            // kinematic bit is cleared first because a reused body may have stopped being
            // kinematic.
            int flags = n->body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (body->_isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            n->body->setCollisionFlags(flags);
            // Bullet puts slow bodies to sleep, and nothing in Sync wakes them after a moved
            // transform or a force, so sleeping is turned off.
            n->body->setActivationState(DISABLE_DEACTIVATION);
            s.world->addRigidBody(n->body.get());
            // Must follow addRigidBody, which gives a dynamic body the world's gravity and would
            // overwrite the zero of a body that uses none.
            n->body->setGravity(body->_useGravity ? ToBt(s.gravity) : btVector3(0, 0, 0));
            n->body->setDamping(DampingOf(body->_drag), DampingOf(body->_angularDrag));
            n->body->setLinearVelocity(body->_isKinematic ? btVector3(0, 0, 0) : ToBt(velocity));
            n->body->setAngularVelocity(body->_isKinematic ? btVector3(0, 0, 0) : ToBt(angular));
            // Records the pose just used, so the check near the end of Sync does not take it for
            // an outside move.
            n->writtenPosition = bodyTransform->Position();
            n->writtenRotation = bodyTransform->Rotation();
            n->inWorld = true;
        }
    }
    // Runs on every Sync, not only after a rebuild, so static colliders follow transforms that
    // move.
    for (auto& [collider, entry] : s.statics) {
        auto* t = collider->GetTransform();
        Vector3 center;
        if (auto* box = dynamic_cast<BoxCollider*>(collider))
            center = Vector3::Scale(box->Center(), t->LossyScale());
        if (auto* sphere = dynamic_cast<SphereCollider*>(collider))
            center = Vector3::Scale(sphere->Center(), t->LossyScale());
        btTransform pose = PoseOf(*t);
        pose.setOrigin(pose * ToBt(center));
        entry.object->setWorldTransform(pose);
    }
    for (auto* joint : s.joints) {
        if (joint->Constraint()) continue;
        auto* own = joint->GetComponent<Rigidbody>();
        auto* other = joint->ConnectedBody();
        // A joint whose bodies are not ready is skipped without an error and tried again on the
        // next Sync. With no connected body, only its own body counts.
        if (!InWorld(own) || (other && !InWorld(other))) continue;
        auto* n = own->GetNative();
        // The anchor is given from the object's origin, but Bullet measures from the centre of
        // mass: anchor y = 1 with a centre at y = 0.25 becomes 0.75.
        btTransform frameA(btQuaternion::getIdentity(), ToBt(joint->Anchor() - n->centerOfMass));
        btTypedConstraint* constraint = nullptr;
        float swing = joint->SwingLimit(), twist = joint->TwistLimit();
        btTransform world = n->body->getWorldTransform() * frameA;
        if (other) {
            // Expresses the same world frame in the other body's space, so both frames coincide
            // now and the current relative pose becomes the rest pose of the limits.
            btTransform frameB = other->GetNative()->body->getWorldTransform().inverse() * world;
            auto* cone = new btConeTwistConstraint(*n->body, *other->GetNative()->body, frameA, frameB);
            constexpr float kRad = 0.017453292f;
            // Limits are in degrees, and 0 or less means unlimited: 30 becomes about 0.524
            // radians, 0 becomes a full pi.
            cone->setLimit(swing > 0 ? swing * kRad : SIMD_PI, swing > 0 ? swing * kRad : SIMD_PI,
                           twist > 0 ? twist * kRad : SIMD_PI);
            constraint = cone;
        } else {
            // Pins the anchor to its present point in the world; swing and twist limits play no
            // part here.
            constraint = new btPoint2PointConstraint(*n->body, frameA.getOrigin());
        }
        // The true turns off collisions between the two linked bodies, which often overlap at the
        // joint.
        s.world->addConstraint(constraint, true);
        joint->SetConstraint(constraint);
    }
    for (auto* body : s.bodies) {
        auto* n = body->GetNative();
        auto* t = body->GetTransform();
        if (body->_isKinematic) {
            Vector3 position = body->_movePosition.value_or(t->Position());
            Quaternion rotation = body->_moveRotation.value_or(t->Rotation());
            btTransform pose(ToBt(rotation), ToBt(position));
            pose.setOrigin(pose * ToBt(n->centerOfMass));
            btTransform from = n->body->getWorldTransform();
            // Bullet derives a kinematic body's velocity from the difference between its
            // interpolation and world transforms. Old pose here and new pose below let it push
            // what it touches at the right speed.
            n->body->setInterpolationWorldTransform(from);
            n->body->setWorldTransform(pose);
        } else {
            // The transform was changed since the last write, so the body is teleported there.
            // Setting both transforms keeps the jump from counting as motion, and the velocity is
            // left alone.
            if (t->Position() != n->writtenPosition || t->Rotation() != n->writtenRotation) {
                btTransform pose = PoseOf(*t);
                pose.setOrigin(pose * ToBt(n->centerOfMass));
                n->body->setWorldTransform(pose);
                n->body->setInterpolationWorldTransform(pose);
            }
            if (body->_force != Vector3::Zero()) n->body->applyCentralForce(ToBt(body->_force));
        }
        // Forces last for one Sync; one queued on a kinematic body is dropped unused.
        body->_force = Vector3::Zero();
    }
}

void BulletWorld3D::Step(float step) {
    auto& s = State();
    Sync();
    // Zero substeps makes Bullet advance exactly once by the whole step, without saving up
    // leftover time between calls.
    s.world->stepSimulation(step, 0, step);
    s.stepped = true;
    for (auto* body : s.bodies) {
        auto* n = body->GetNative();
        // Move targets hold for a single step; without a new one, Sync goes back to the
        // transform's own pose.
        body->_movePosition.reset();
        body->_moveRotation.reset();
        if (body->_isKinematic || !n->inWorld) continue;
        btTransform pose = n->body->getWorldTransform();
        // Goes from the centre of mass back to the object's origin: unrotated, with the body at y
        // = 5 and its centre at y = 1, the object sits at 4.
        Vector3 position = FromBt(pose * ToBt(-n->centerOfMass));
        Quaternion rotation = FromBt(pose.getRotation());
        auto* t = body->GetTransform();
        t->SetPositionAndRotation(position, rotation);
        // Reads back what the transform reports rather than the values passed in, so rounding
        // inside it cannot look like an outside move in the next Sync.
        n->writtenPosition = t->Position();
        n->writtenRotation = t->Rotation();
    }
}

void BulletWorld3D::SetGravity(Vector3 gravity) {
    auto& s = State();
    s.gravity = gravity;
    // Bullet passes the new gravity on to its dynamic bodies, so the loop below must come
    // afterwards to restore zero for those that use none.
    if (s.world) s.world->setGravity(ToBt(gravity));
    for (auto* body : s.bodies)
        if (auto* n = body->GetNative(); n && n->inWorld)
            n->body->setGravity(body->UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
}

// False means the body is not in the world yet; both outputs are then left untouched.
bool BulletWorld3D::ReadVelocity(const Rigidbody* body, Vector3& linear, Vector3& angular) {
    if (!InWorld(body)) return false;
    linear = FromBt(body->GetNative()->body->getLinearVelocity());
    angular = FromBt(body->GetNative()->body->getAngularVelocity());
    return true;
}

// A null pointer leaves that velocity as it is, so linear and angular can be set separately. False
// means nothing was written.
bool BulletWorld3D::WriteVelocity(Rigidbody* body, const Vector3* linear, const Vector3* angular) {
    if (!InWorld(body)) return false;
    if (linear) body->GetNative()->body->setLinearVelocity(ToBt(*linear));
    if (angular) body->GetNative()->body->setAngularVelocity(ToBt(*angular));
    return true;
}

} // namespace Detail
} // namespace Engine

// C linkage keeps the symbol name plain and default visibility exports it, so the function can be
// found by name in a shared library. The table is static, and callers must not free it.
extern "C" __attribute__((visibility("default"))) const Engine::Detail::Bullet3DApi* inkguard_bullet_api() {
    using W = Engine::Detail::BulletWorld3D;
    // Entries are matched by position, so their order must follow the fields of Bullet3DApi.
    // Several share a signature, such as AddBody and RemoveBody, and swapping those would still
    // compile.
    static const Engine::Detail::Bullet3DApi api{&W::AddBody,         &W::RemoveBody,   &W::AddCollider,
                                                 &W::RemoveCollider,  &W::AddJoint,     &W::RemoveJoint,
                                                 &W::MarkShapesDirty, &W::Sync,         &W::Step,
                                                 &W::SetGravity,      &W::ReadVelocity, &W::WriteVelocity};
    return &api;
}
