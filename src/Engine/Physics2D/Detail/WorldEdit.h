#pragma once

// Only the physics' own sources include this; they include Box2D anyway.
#include <box2d/box2d.h>

namespace Engine {

// Every change the game makes to the Box2D world goes through here, so that a recording can write
// each one down as it happens, in order, and a replay in bare Box2D repeats the same world bit for
// bit (a net difference between steps would lose what Box2D keeps unseen: sleep timers reset by a
// wake, forces, contacts found early after a teleport). A run that records nothing pays one null
// test per change.
class WorldEdit {
public:
    static b2Body* CreateBody(b2World& world, const b2BodyDef& def);
    static void DestroyBody(b2Body* body);
    static b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def);
    static void DestroyFixture(b2Body* body, b2Fixture* fixture);

    static void SetTransform(b2Body* body, const b2Vec2& position, float angle);
    static void SetLinearVelocity(b2Body* body, const b2Vec2& velocity);
    static void SetAngularVelocity(b2Body* body, float omega);
    static void SetAwake(b2Body* body, bool awake);
    static void SetType(b2Body* body, b2BodyType type);
    static void SetEnabled(b2Body* body, bool enabled);
    static void SetFixedRotation(b2Body* body, bool fixed);
    static void SetBullet(b2Body* body, bool bullet);
    static void SetLinearDamping(b2Body* body, float damping);
    static void SetAngularDamping(b2Body* body, float damping);
    static void SetGravityScale(b2Body* body, float scale);
    static void SetMassData(b2Body* body, const b2MassData& data);
    static void ResetMassData(b2Body* body);
    static void ApplyForce(b2Body* body, const b2Vec2& force, const b2Vec2& point, bool wake);
    static void ApplyForceToCenter(b2Body* body, const b2Vec2& force, bool wake);
    static void ApplyLinearImpulse(b2Body* body, const b2Vec2& impulse, const b2Vec2& point, bool wake);
    static void ApplyLinearImpulseToCenter(b2Body* body, const b2Vec2& impulse, bool wake);
    static void ApplyTorque(b2Body* body, float torque, bool wake);
    static void ApplyAngularImpulse(b2Body* body, float impulse, bool wake);

    static void SetDensity(b2Fixture* fixture, float density);
    static void SetFriction(b2Fixture* fixture, float friction);
    static void SetRestitution(b2Fixture* fixture, float restitution);
    static void ResetFriction(b2Contact* contact);
    static void ResetRestitution(b2Contact* contact);

    static void SetGravity(b2World& world, const b2Vec2& gravity);
    // A world made in place of the last one.
    static void NewWorld(b2World& world);
    static void Step(b2World& world, float dt, int velocityIterations, int positionIterations);

    // Writes the world's life to `path` from here on, for bench/Replay. A world that already holds
    // bodies is written as it stands (contacts and sleep timers cannot be, so such a replay may
    // part from the game); a second start ends the first recording.
    static bool StartRecording(const char* path, b2World& world);
    static void StopRecording();
};

} // namespace Engine
