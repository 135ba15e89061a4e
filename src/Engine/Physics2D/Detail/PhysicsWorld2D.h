#pragma once

class b2Body;
class b2World;
struct b2BodyDef;

namespace Engine {

class Collider2D;
class Rigidbody2D;

// Engine internals of the 2D physics, for its components and Physics2D only: the Box2D world, the
// enabled bodies and colliders, and the contact events waiting to be delivered.
//
// Contacts are counted per pair of colliders: the first touching fixture pair begins a contact, the
// last one to part ends it. Events are collected while Box2D steps and delivered afterwards. A contact
// that ends outside a step (a collider rebuilt, a body type changed) is only reported after the next
// step, and not at all when that step touches again. An event is dropped when either collider is
// gone or no longer active and enabled by the time it is delivered.
class PhysicsWorld2D {
public:
    static b2World& World();
    // An empty world that has stepped is replaced first, so a run after a reset repeats bit for bit.
    static b2Body* CreateBody(const b2BodyDef& def);

    static void AddBody(Rigidbody2D* body);
    static void RemoveBody(Rigidbody2D* body);
    static void AddCollider(Collider2D* collider);
    static void RemoveCollider(Collider2D* collider);
    // Rebuilt at the next sync: colliders whose body went away while it could not be looked for.
    static void MarkDirty(Collider2D* collider);
    // A body whose mass waits for the next sync.
    static void NoteMassDirty();

    // Wakes the bodies touching `body` (it moved or lost shapes under them).
    static void WakeTouching(b2Body* body);

    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    static void Sync();
    // One step of `step` seconds; a step that is not a positive number does nothing.
    static void Step(float step);
    static bool IsStepping();

    // Writes what the game does to the world to `path` as it happens, for a replay in bare Box2D: the
    // bodies and fixtures made and gone, the type, pose, velocity and mass it sets, and every step.
    // Off unless started here or by INKGUARD_RECORD_PHYSICS=FILE in the environment; a second start
    // ends the first recording.
    static bool StartRecording(const char* path);
    static void StopRecording();
};

} // namespace Engine
