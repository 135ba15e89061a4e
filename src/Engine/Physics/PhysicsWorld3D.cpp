#include "Engine/Physics/PhysicsWorld3D.h"

#include "Engine/Core/Debug.h"
#include "Engine/Physics/Detail/BulletWorld3D.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/Detail/ModuleLoader.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Engine {

namespace {

// What is registered, kept here too so that static colliders (every stage's drawing surface) need
// no Bullet: the module is opened with the first body or joint, or the first step asked for, and
// is then told everything registered so far, in order.
struct Registry3D {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    const Detail::Bullet3DApi* api = nullptr;
    bool triedLoading = false;
};

Registry3D& State() {
    // Never freed: components may outlive any static destructor order at exit.
    static Registry3D* state = [] {
        auto* s = new Registry3D();
        Runtime::OnFixedStep() += [] {
            // Static colliders alone never move nor report anything: no world is needed for them.
            if (!State().bodies.empty()) Physics::Simulate(Time::FixedDeltaTime());
        };
        return s;
    }();
    return *state;
}

// The module's world, opened on first need; nullptr (said once) when it cannot be had, and the 3D
// bodies then stay where they are.
const Detail::Bullet3DApi* Api() {
    auto& s = State();
    if (s.api || s.triedLoading) return s.api;
    s.triedLoading = true;
    std::string error;
    auto entry = reinterpret_cast<Detail::Bullet3DApiFn>(
        Platform::Detail::ModuleEntry(Detail::kBullet3DModule, Detail::kBullet3DApi, error));
    if (!entry) {
        Debug::ForceError("PhysicsWorld3D: cannot load " + std::string(Detail::kBullet3DModule) + " (" +
                          error + "); 3D bodies do not move");
        return nullptr;
    }
    s.api = entry();
    s.api->setGravity(s.gravity);
    for (auto* collider : s.colliders)
        s.api->addCollider(collider);
    for (auto* body : s.bodies)
        s.api->addBody(body);
    for (auto* joint : s.joints)
        s.api->addJoint(joint);
    return s.api;
}

template <class T> bool Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
}

template <class T> void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void PhysicsWorld3D::AddBody(Rigidbody* body) {
    auto& s = State();
    Add(s.bodies, body);
    if (auto* api = Api()) api->addBody(body);
}

void PhysicsWorld3D::RemoveBody(Rigidbody* body) {
    auto& s = State();
    Erase(s.bodies, body);
    if (s.api) s.api->removeBody(body);
}

void PhysicsWorld3D::AddCollider(Collider* collider) {
    auto& s = State();
    Add(s.colliders, collider);
    if (s.api) s.api->addCollider(collider);
}

void PhysicsWorld3D::RemoveCollider(Collider* collider) {
    auto& s = State();
    Erase(s.colliders, collider);
    if (s.api) s.api->removeCollider(collider);
}

void PhysicsWorld3D::AddJoint(Joint* joint) {
    auto& s = State();
    Add(s.joints, joint);
    if (auto* api = Api()) api->addJoint(joint);
}

void PhysicsWorld3D::RemoveJoint(Joint* joint) {
    auto& s = State();
    Erase(s.joints, joint);
    if (s.api) s.api->removeJoint(joint);
}

void PhysicsWorld3D::MarkShapesDirty() {
    // A world not yet made builds every shape when it is.
    if (auto* api = State().api) api->markShapesDirty();
}

const Detail::Bullet3DApi* PhysicsWorld3D::Module() {
    return State().api;
}

int PhysicsWorld3D::BodyCount() {
    auto& s = State();
    return static_cast<int>(s.bodies.size() + s.colliders.size() + s.joints.size());
}

void PhysicsWorld3D::Sync() {
    if (auto* api = Api()) api->sync();
}

void PhysicsWorld3D::Step(float step) {
    if (auto* api = Api()) api->step(step);
}

Vector3 Physics::Gravity() {
    return State().gravity;
}

void Physics::SetGravity(Vector3 gravity) {
    auto& s = State();
    s.gravity = gravity;
    if (s.api) s.api->setGravity(gravity);
}

void Physics::Simulate(float step) {
    PhysicsWorld3D::Step(step);
}

} // namespace Engine
