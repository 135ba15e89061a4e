/*
 * Passes each change on to the Box2D world and, while a recording runs, also writes it to a text
 * file as one line. The WorldEdit methods ask On() for the recorder held in Active(); a null
 * pointer means no recording and leaves just the Box2D call. The recorder numbers bodies and
 * fixtures as they are made and looks those numbers up for later lines, so a creation has to be
 * written before a line that refers to it. Creations are written after the Box2D call, which
 * yields the pointer; the other changes are written before it. StartRecording writes the current
 * world first, then makes the recorder active.
 */
#include "Engine/Physics2D/Detail/WorldEdit.h"

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

// Writes the world's life as lines of text, one per change, floats in hex so a replay starts from
// the same bits. Bodies and fixtures are named by the order they were made in (Box2D reuses the
// memory of what it destroyed, so pointers would not do).
//   world gx gy                                   a new world
//   body id type x y angle vx vy w linearDamping angularDamping gravityScale fixedRotation bullet
//        awake enabled allowSleep                 a body made
//   gone id                                       a body destroyed, with its fixtures
//   fixture body id friction restitution threshold density sensor category mask group <shape>
//        c radius x y | e radius v0 v1 v2 v3 oneSided | p radius cx cy n (x y nx ny)...
//   unfix body id                                 a fixture destroyed
//   <setter> id value...                          a body or fixture setter, as named in Box2D
//   resetFriction / resetRestitution fixtureA fixtureB
//   step dt velocityIterations positionIterations sum   sum: of body x + y + angle before it
class Recorder {
public:
    // Closing the file also flushes it. The pointer is still null when Open failed or was not
    // called, and fclose must not be given null.
    ~Recorder() {
        if (_out) std::fclose(_out);
    }

    // Mode "w" empties a file that already exists. The writing methods use _out without a test, so
    // a recorder whose Open returned false must not be used; StartRecording drops it.
    bool Open(const char* path) {
        _out = std::fopen(path, "w");
        return _out != nullptr;
    }

    // Starts the numbering maps afresh, since the old world's pointers mean nothing in the new
    // one. The two counters run on, so an id is not given twice within a recording: if the old
    // world's last body was 7, the first body here is 8.
    void World(const b2World& world) {
        _bodies.clear();
        _fixtures.clear();
        b2Vec2 g = world.GetGravity();
        std::fprintf(_out, "world %a %a\n", g.x, g.y);
    }

    // A world that already holds bodies, oldest first (Box2D lists the newest first).
    void Existing(b2World& world) {
        std::vector<b2Body*> bodies;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            bodies.push_back(b);
        // Walking backwards gives older bodies lower ids and lets a replay create them in the same
        // order, which leaves its body list in the same order as the game's.
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
            b2Body* b = *it;
            // Rebuilds a definition from the body's present state, so that Body can write it in
            // the same form as a newly made one. Fields that Body does not print, such as the user
            // data, are left at their defaults.
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            def.enabled = b->IsEnabled();
            def.allowSleep = b->IsSleepingAllowed();
            Body(b, def);
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                fixtures.push_back(f);
            // Fixtures are listed newest first too, so they are reversed for the same reason as
            // the bodies.
            for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
                b2FixtureDef fd;
                fd.shape = (*f)->GetShape();
                fd.friction = (*f)->GetFriction();
                fd.restitution = (*f)->GetRestitution();
                fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
                fd.density = (*f)->GetDensity();
                fd.isSensor = (*f)->IsSensor();
                fd.filter = (*f)->GetFilterData();
                Fixture(b, *f, fd);
            }
            // Written after the fixtures, because creating a fixture with density makes Box2D
            // compute the mass anew and would overwrite a mass set by hand. Box2D ignores mass
            // data on bodies that are not dynamic, so those get no line.
            if (b->GetType() == b2_dynamicBody) {
                b2MassData m;
                b->GetMassData(&m);
                Mass(b, m);
            }
        }
    }

    // Pre-increment makes the first id 1, which leaves 0 free for IdOf to mean unknown. The map
    // entry is overwritten if an address is used again. The flags are bools, passed to fprintf as
    // ints and so printed as 0 or 1.
    void Body(const b2Body* body, const b2BodyDef& d) {
        int id = ++_nextBody;
        _bodies[body] = id;
        std::fprintf(_out, "body %d %d %a %a %a %a %a %a %a %a %a %d %d %d %d %d\n", id,
                     static_cast<int>(d.type), d.position.x, d.position.y, d.angle, d.linearVelocity.x,
                     d.linearVelocity.y, d.angularVelocity, d.linearDamping, d.angularDamping, d.gravityScale,
                     d.fixedRotation, d.bullet, d.awake, d.enabled, d.allowSleep);
    }

    // Has to run while the body is still alive, as it walks the fixture list. The fixtures are
    // forgotten without "unfix" lines, since the "gone" line covers them. A body without an id
    // gets no line.
    void Gone(const b2Body* body) {
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            _fixtures.erase(f);
        auto it = _bodies.find(body);
        if (it == _bodies.end()) return;
        std::fprintf(_out, "gone %d\n", it->second);
        _bodies.erase(it);
    }

    // Expects the body to have its id already; otherwise the line names body 0. The material
    // values and the filter come from the definition, the geometry from the fixture. The line is
    // built in pieces and ended after the switch.
    void Fixture(const b2Body* body, const b2Fixture* fixture, const b2FixtureDef& d) {
        int id = ++_nextFixture;
        _fixtures[fixture] = id;
        std::fprintf(_out, "fixture %d %d %a %a %a %a %d %u %u %d", IdOf(body), id, d.friction, d.restitution,
                     d.restitutionThreshold, d.density, d.isSensor, d.filter.categoryBits, d.filter.maskBits,
                     d.filter.groupIndex);
        // The shape as the fixture holds it: a polygon's hull and normals are copied, not made again.
        const b2Shape* shape = fixture->GetShape();
        switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            std::fprintf(_out, " c %a %a %a", c->m_radius, c->m_p.x, c->m_p.y);
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(shape);
            std::fprintf(_out, " e %a %a %a %a %a %a %a %a %a %d", e->m_radius, e->m_vertex0.x,
                         e->m_vertex0.y, e->m_vertex1.x, e->m_vertex1.y, e->m_vertex2.x, e->m_vertex2.y,
                         e->m_vertex3.x, e->m_vertex3.y, e->m_oneSided);
            break;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(shape);
            std::fprintf(_out, " p %a %a %a %d", p->m_radius, p->m_centroid.x, p->m_centroid.y, p->m_count);
            // The count written before this loop tells a reader how many groups of four follow: a
            // box has 4 vertices, so 16 numbers.
            for (int i = 0; i < p->m_count; ++i)
                std::fprintf(_out, " %a %a %a %a", p->m_vertices[i].x, p->m_vertices[i].y, p->m_normals[i].x,
                             p->m_normals[i].y);
            break;
        }
        // A chain is written as "h", the ghost vertices before and after it, the vertex count and
        // then the vertices. A closed loop already repeats its first vertex at the end in Box2D,
        // so a loop of 4 corners gives a count of 5.
        case b2Shape::e_chain: {
            auto* c = static_cast<const b2ChainShape*>(shape);
            std::fprintf(_out, " h %a %a %a %a %d", c->m_prevVertex.x, c->m_prevVertex.y, c->m_nextVertex.x,
                         c->m_nextVertex.y, c->m_count);
            for (int i = 0; i < c->m_count; ++i)
                std::fprintf(_out, " %a %a", c->m_vertices[i].x, c->m_vertices[i].y);
            break;
        }
        default:
            break;
        }
        std::fputc('\n', _out);
    }

    // Writes nothing for a fixture without an id. The entry is removed so that a later fixture at
    // the same address is not taken for this one.
    void Unfix(const b2Body* body, const b2Fixture* fixture) {
        auto it = _fixtures.find(fixture);
        if (it == _fixtures.end()) return;
        std::fprintf(_out, "unfix %d %d\n", IdOf(body), it->second);
        _fixtures.erase(it);
    }

    // Line layout: mass, body id, mass, centre x and y, rotational inertia. Box2D gives and takes
    // the inertia about the body's origin, not about the centre of mass.
    void Mass(const b2Body* body, const b2MassData& m) {
        std::fprintf(_out, "mass %d %a %a %a %a\n", IdOf(body), m.mass, m.center.x, m.center.y, m.I);
    }

    // One body setter: its name, the body and up to four values (flags as 0 and 1 are exact floats).
    void Set(const char* name, const b2Body* body, int count, float a = 0, float b = 0, float c = 0,
             float d = 0) {
        // The count decides how many of the four values are printed, so it must not exceed 4. With
        // 0 the line is just the name and the id, as for "resetMass 3"; a pose uses 3, for x, y
        // and angle.
        std::fprintf(_out, "%s %d", name, IdOf(body));
        const float values[] = {a, b, c, d};
        for (int i = 0; i < count; ++i)
            std::fprintf(_out, " %a", values[i]);
        std::fputc('\n', _out);
    }

    void SetFixture(const char* name, const b2Fixture* fixture, float value) {
        std::fprintf(_out, "%s %d %a\n", name, IdOf(fixture), value);
    }

    // Contacts have no ids of their own, so the line names the two fixtures, in the contact's own
    // A and B order.
    void Contact(const char* name, const b2Contact* contact) {
        std::fprintf(_out, "%s %d %d\n", name, IdOf(contact->GetFixtureA()), IdOf(contact->GetFixtureB()));
    }

    void Gravity(const b2Vec2& g) { std::fprintf(_out, "gravity %a %a\n", g.x, g.y); }

    // The sum is made in double from float poses, walking Box2D's list order; a replay has to add
    // in the same order to get the same bits. Bodies at (1, 2) with angle 0 and at (0.5, 0) with
    // angle 0.25 give 3.75.
    void Step(const b2World& world, float dt, int velocityIterations, int positionIterations) {
        // Where the bodies stand as the step starts, so a replay can tell where it parts from the game.
        double sum = 0.0;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            sum += static_cast<double>(b->GetPosition().x) + static_cast<double>(b->GetPosition().y) +
                   static_cast<double>(b->GetAngle());
        std::fprintf(_out, "step %a %d %d %a\n", dt, velocityIterations, positionIterations, sum);
    }

private:
    // Gives 0 for a body that was not recorded; real ids start at 1. The fixture overload does the
    // same.
    int IdOf(const b2Body* body) const {
        auto it = _bodies.find(body);
        return it == _bodies.end() ? 0 : it->second;
    }
    int IdOf(const b2Fixture* fixture) const {
        auto it = _fixtures.find(fixture);
        return it == _fixtures.end() ? 0 : it->second;
    }

    // Owned by the recorder and closed by its destructor.
    std::FILE* _out = nullptr;
    int _nextBody = 0, _nextFixture = 0;
    std::unordered_map<const b2Body*, int> _bodies;
    std::unordered_map<const b2Fixture*, int> _fixtures;
};

// Made only when a recording starts.
std::unique_ptr<Recorder>& Active() {
    // A function-local static is destroyed at normal program exit, which closes a recording that
    // nobody stopped.
    static std::unique_ptr<Recorder> recorder;
    return recorder;
}

// Null when nothing is being recorded. The pointer is borrowed and ends with StopRecording, so it
// is fetched anew for each change and not kept.
Recorder* On() {
    return Active().get();
}

float Flag(bool v) {
    return v ? 1.0f : 0.0f;
}

} // namespace

b2Body* WorldEdit::CreateBody(b2World& world, const b2BodyDef& def) {
    b2Body* body = world.CreateBody(&def);
    if (Recorder* r = On()) r->Body(body, def);
    return body;
}

void WorldEdit::DestroyBody(b2Body* body) {
    // Gone reads the fixture list and the pointers become invalid with the call below, so this
    // order matters.
    if (Recorder* r = On()) r->Gone(body);
    body->GetWorld()->DestroyBody(body);
}

b2Fixture* WorldEdit::CreateFixture(b2Body* body, const b2FixtureDef& def) {
    // Box2D clones the shape, so the definition's shape need not outlive this call, and the
    // recorder reads the clone.
    b2Fixture* fixture = body->CreateFixture(&def);
    if (Recorder* r = On()) r->Fixture(body, fixture, def);
    return fixture;
}

void WorldEdit::DestroyFixture(b2Body* body, b2Fixture* fixture) {
    if (Recorder* r = On()) r->Unfix(body, fixture);
    body->DestroyFixture(fixture);
}

void WorldEdit::SetTransform(b2Body* body, const b2Vec2& position, float angle) {
    if (Recorder* r = On()) r->Set("pose", body, 3, position.x, position.y, angle);
    body->SetTransform(position, angle);
}

void WorldEdit::SetLinearVelocity(b2Body* body, const b2Vec2& velocity) {
    if (Recorder* r = On()) r->Set("velocity", body, 2, velocity.x, velocity.y);
    body->SetLinearVelocity(velocity);
}

void WorldEdit::SetAngularVelocity(b2Body* body, float omega) {
    if (Recorder* r = On()) r->Set("spin", body, 1, omega);
    body->SetAngularVelocity(omega);
}

void WorldEdit::SetAwake(b2Body* body, bool awake) {
    if (Recorder* r = On()) r->Set("awake", body, 1, Flag(awake));
    body->SetAwake(awake);
}

void WorldEdit::SetType(b2Body* body, b2BodyType type) {
    // The enum values 0 to 2 are exact as floats, so the type goes through the same printing as
    // other values.
    if (Recorder* r = On()) r->Set("type", body, 1, static_cast<float>(type));
    body->SetType(type);
}

void WorldEdit::SetEnabled(b2Body* body, bool enabled) {
    if (Recorder* r = On()) r->Set("enabled", body, 1, Flag(enabled));
    body->SetEnabled(enabled);
}

void WorldEdit::SetFixedRotation(b2Body* body, bool fixed) {
    if (Recorder* r = On()) r->Set("fixedRotation", body, 1, Flag(fixed));
    body->SetFixedRotation(fixed);
}

void WorldEdit::SetBullet(b2Body* body, bool bullet) {
    if (Recorder* r = On()) r->Set("bullet", body, 1, Flag(bullet));
    body->SetBullet(bullet);
}

void WorldEdit::SetLinearDamping(b2Body* body, float damping) {
    if (Recorder* r = On()) r->Set("linearDamping", body, 1, damping);
    body->SetLinearDamping(damping);
}

void WorldEdit::SetAngularDamping(b2Body* body, float damping) {
    if (Recorder* r = On()) r->Set("angularDamping", body, 1, damping);
    body->SetAngularDamping(damping);
}

void WorldEdit::SetGravityScale(b2Body* body, float scale) {
    if (Recorder* r = On()) r->Set("gravityScale", body, 1, scale);
    body->SetGravityScale(scale);
}

void WorldEdit::SetMassData(b2Body* body, const b2MassData& data) {
    if (Recorder* r = On()) r->Mass(body, data);
    body->SetMassData(&data);
}

void WorldEdit::ResetMassData(b2Body* body) {
    if (Recorder* r = On()) r->Set("resetMass", body, 0);
    body->ResetMassData();
}

void WorldEdit::ApplyForce(b2Body* body, const b2Vec2& force, const b2Vec2& point, bool wake) {
    // A force and its point fill all four value slots of Set, so the wake flag is carried in the
    // line's name. The other force and impulse methods follow the same pattern.
    if (Recorder* r = On())
        r->Set(wake ? "force" : "forceAsleep", body, 4, force.x, force.y, point.x, point.y);
    body->ApplyForce(force, point, wake);
}

void WorldEdit::ApplyForceToCenter(b2Body* body, const b2Vec2& force, bool wake) {
    if (Recorder* r = On()) r->Set(wake ? "centerForce" : "centerForceAsleep", body, 2, force.x, force.y);
    body->ApplyForceToCenter(force, wake);
}

void WorldEdit::ApplyLinearImpulse(b2Body* body, const b2Vec2& impulse, const b2Vec2& point, bool wake) {
    if (Recorder* r = On())
        r->Set(wake ? "impulse" : "impulseAsleep", body, 4, impulse.x, impulse.y, point.x, point.y);
    body->ApplyLinearImpulse(impulse, point, wake);
}

void WorldEdit::ApplyLinearImpulseToCenter(b2Body* body, const b2Vec2& impulse, bool wake) {
    if (Recorder* r = On())
        r->Set(wake ? "centerImpulse" : "centerImpulseAsleep", body, 2, impulse.x, impulse.y);
    body->ApplyLinearImpulseToCenter(impulse, wake);
}

void WorldEdit::ApplyTorque(b2Body* body, float torque, bool wake) {
    if (Recorder* r = On()) r->Set(wake ? "torque" : "torqueAsleep", body, 1, torque);
    body->ApplyTorque(torque, wake);
}

void WorldEdit::ApplyAngularImpulse(b2Body* body, float impulse, bool wake) {
    if (Recorder* r = On()) r->Set(wake ? "angularImpulse" : "angularImpulseAsleep", body, 1, impulse);
    body->ApplyAngularImpulse(impulse, wake);
}

// Box2D keeps the body's mass as it was until ResetMassData is called.
void WorldEdit::SetDensity(b2Fixture* fixture, float density) {
    if (Recorder* r = On()) r->SetFixture("density", fixture, density);
    fixture->SetDensity(density);
}

// Contacts that already exist keep their mixed friction until ResetFriction; restitution works the
// same way.
void WorldEdit::SetFriction(b2Fixture* fixture, float friction) {
    if (Recorder* r = On()) r->SetFixture("friction", fixture, friction);
    fixture->SetFriction(friction);
}

void WorldEdit::SetRestitution(b2Fixture* fixture, float restitution) {
    if (Recorder* r = On()) r->SetFixture("restitution", fixture, restitution);
    fixture->SetRestitution(restitution);
}

void WorldEdit::ResetFriction(b2Contact* contact) {
    if (Recorder* r = On()) r->Contact("resetFriction", contact);
    contact->ResetFriction();
}

void WorldEdit::ResetRestitution(b2Contact* contact) {
    if (Recorder* r = On()) r->Contact("resetRestitution", contact);
    contact->ResetRestitution();
}

void WorldEdit::SetGravity(b2World& world, const b2Vec2& gravity) {
    if (Recorder* r = On()) r->Gravity(gravity);
    world.SetGravity(gravity);
}

// Only writes a line; the caller has made the world already. Call it before bodies are added, as
// it clears the ids, and with gravity set, as the line reads it from the world.
void WorldEdit::NewWorld(b2World& world) {
    if (Recorder* r = On()) r->World(world);
}

void WorldEdit::Step(b2World& world, float dt, int velocityIterations, int positionIterations) {
    // Written before the step moves anything, as the sum is of the poses at its start.
    if (Recorder* r = On()) r->Step(world, dt, velocityIterations, positionIterations);
    world.Step(dt, velocityIterations, positionIterations);
}

bool WorldEdit::StartRecording(const char* path, b2World& world) {
    // Ends the old recording before opening the new file, so the same path can be used again. If
    // opening then fails, nothing is being recorded any more.
    StopRecording();
    auto recorder = std::make_unique<Recorder>();
    if (!recorder->Open(path)) return false;
    recorder->World(world);
    // Needs the cleared maps that World leaves, and fills them with ids for later changes to refer
    // to.
    recorder->Existing(world);
    Active() = std::move(recorder);
    return true;
}

void WorldEdit::StopRecording() {
    Active().reset();
}

} // namespace Engine
