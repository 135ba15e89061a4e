#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"

#include "Engine/Core/Ref.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Detail/ParentingRevision.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct ContactEvent {
    bool enter = true;
    bool trigger = false;
    Ref<Collider2D> a, b;
    b2Vec2 normal{0.0f, 0.0f}; // from a to b
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    float separations[b2_maxManifoldPoints] = {};
    b2Vec2 velocityA{0.0f, 0.0f}, velocityB{0.0f, 0.0f};
};

struct PairState {
    int touching = 0;
    bool trigger = false;
    bool endedOutsideStep = false;
    Ref<Collider2D> a, b;
};

using PairKey = std::pair<std::int64_t, std::int64_t>;

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

class ContactListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

// Writes the world's life as lines of text (floats in hex, so a replay starts from the same bits).
// What the game wrote between two steps is found by comparing each body with how the last step left
// it, so the components need no hooks: only the net write of a frame is recorded.
//   W gx gy sleep warm continuous substep      a new world
//   B id <state> / S id <state>                a body made / a body's state written
//   D id                                       a body gone
//   F body id <material> <shape> / X body id   a fixture made / gone
//   M id mass cx cy inertia                    mass data
//   T dt velocityIterations positionIterations sum  a step, with the sum of body x + y before it
class Recorder {
public:
    bool Start(const char* path, b2World& world) {
        Stop();
        _out = std::fopen(path, "w");
        if (!_out) return false;
        NewWorld(world);
        // Bodies that exist already come first, oldest first (Box2D lists the newest first).
        std::vector<b2Body*> existing;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            existing.push_back(b);
        for (auto it = existing.rbegin(); it != existing.rend(); ++it)
            Created(*it);
        return true;
    }
    void Stop() {
        if (_out) std::fclose(_out);
        _out = nullptr;
        _ids.clear();
        _bodies.clear();
    }
    bool On() const { return _out != nullptr; }

    void NewWorld(b2World& world) {
        _ids.clear();
        _bodies.clear();
        b2Vec2 g = world.GetGravity();
        std::fprintf(_out, "W %a %a %d %d %d %d\n", g.x, g.y, world.GetAllowSleeping(),
                     world.GetWarmStarting(), world.GetContinuousPhysics(), world.GetSubStepping());
    }

    void Created(b2Body* body) {
        // Box2D reuses the memory of a body it destroyed.
        if (auto it = _ids.find(body); it != _ids.end()) Gone(it->second);
        int id = ++_nextBody;
        _ids[body] = id;
        _bodies[id].body = body;
    }

    void BeforeStep(b2World& world, float dt) {
        std::unordered_set<b2Body*> live;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            live.insert(b);
        std::vector<int> gone;
        for (auto& [id, rec] : _bodies)
            if (!live.count(rec.body)) gone.push_back(id);
        for (int id : gone)
            Gone(id);
        for (auto& [id, rec] : _bodies) {
            Snap now = SnapOf(rec.body);
            bool written = rec.fresh || !now.SameState(rec.after);
            if (written) {
                std::fprintf(_out, "%c %d", rec.fresh ? 'B' : 'S', id);
                WriteState(now);
            }
            rec.fresh = false;
            bool fixturesChanged = DiffFixtures(id, rec);
            if (rec.body->GetType() == b2_dynamicBody &&
                (written || fixturesChanged || !now.SameMass(rec.after)))
                std::fprintf(_out, "M %d %a %a %a %a\n", id, now.mass, now.cx, now.cy, now.inertia);
        }
        // Where the bodies stand as the step starts, so a replay can tell where it parts from the game.
        double sum = 0.0;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            sum += static_cast<double>(b->GetPosition().x) + static_cast<double>(b->GetPosition().y);
        std::fprintf(_out, "T %a %d %d %a\n", dt, PhysicsWorld2D::kVelocityIterations,
                     PhysicsWorld2D::kPositionIterations, sum);
    }

    void AfterStep() {
        for (auto& [id, rec] : _bodies)
            rec.after = SnapOf(rec.body);
    }

private:
    struct Snap {
        int type = 0;
        float x = 0, y = 0, angle = 0, vx = 0, vy = 0, av = 0, linearDamping = 0, angularDamping = 0,
              gravityScale = 0;
        bool fixedRotation = false, bullet = false, awake = false, enabled = false, sleepingAllowed = false;
        float mass = 0, cx = 0, cy = 0, inertia = 0;
        bool SameState(const Snap& o) const {
            return type == o.type && x == o.x && y == o.y && angle == o.angle && vx == o.vx && vy == o.vy &&
                   av == o.av && linearDamping == o.linearDamping && angularDamping == o.angularDamping &&
                   gravityScale == o.gravityScale && fixedRotation == o.fixedRotation && bullet == o.bullet &&
                   awake == o.awake && enabled == o.enabled && sleepingAllowed == o.sleepingAllowed;
        }
        bool SameMass(const Snap& o) const {
            return mass == o.mass && cx == o.cx && cy == o.cy && inertia == o.inertia;
        }
    };
    struct FixtureRec {
        b2Fixture* fixture;
        std::string text;
        int id;
    };
    struct BodyRec {
        b2Body* body = nullptr;
        bool fresh = true;
        Snap after;
        std::vector<FixtureRec> fixtures;
    };

    static Snap SnapOf(const b2Body* b) {
        Snap s;
        s.type = static_cast<int>(b->GetType());
        s.x = b->GetPosition().x;
        s.y = b->GetPosition().y;
        s.angle = b->GetAngle();
        s.vx = b->GetLinearVelocity().x;
        s.vy = b->GetLinearVelocity().y;
        s.av = b->GetAngularVelocity();
        s.linearDamping = b->GetLinearDamping();
        s.angularDamping = b->GetAngularDamping();
        s.gravityScale = b->GetGravityScale();
        s.fixedRotation = b->IsFixedRotation();
        s.bullet = b->IsBullet();
        s.awake = b->IsAwake();
        s.enabled = b->IsEnabled();
        s.sleepingAllowed = b->IsSleepingAllowed();
        b2MassData m;
        b->GetMassData(&m);
        s.mass = m.mass;
        s.cx = m.center.x;
        s.cy = m.center.y;
        s.inertia = m.I;
        return s;
    }

    void WriteState(const Snap& s) {
        std::fprintf(_out, " %d %a %a %a %a %a %a %a %a %a %d %d %d %d %d\n", s.type, s.x, s.y, s.angle, s.vx,
                     s.vy, s.av, s.linearDamping, s.angularDamping, s.gravityScale, s.fixedRotation, s.bullet,
                     s.awake, s.enabled, s.sleepingAllowed);
    }

    static void Append(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

    static std::string TextOf(const b2Fixture* f) {
        std::string t;
        const b2Filter& filter = f->GetFilterData();
        Append(t, "%a %a %a %a %d %u %u %d", f->GetFriction(), f->GetRestitution(),
               f->GetRestitutionThreshold(), f->GetDensity(), f->IsSensor(), filter.categoryBits,
               filter.maskBits, filter.groupIndex);
        const b2Shape* shape = f->GetShape();
        switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            Append(t, " c %a %a %a", c->m_radius, c->m_p.x, c->m_p.y);
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(shape);
            Append(t, " e %a %a %a %a %a %a %a %a %a %d", e->m_radius, e->m_vertex0.x, e->m_vertex0.y,
                   e->m_vertex1.x, e->m_vertex1.y, e->m_vertex2.x, e->m_vertex2.y, e->m_vertex3.x,
                   e->m_vertex3.y, e->m_oneSided);
            break;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(shape);
            Append(t, " p %a %a %a %d", p->m_radius, p->m_centroid.x, p->m_centroid.y, p->m_count);
            for (int i = 0; i < p->m_count; ++i)
                Append(t, " %a %a %a %a", p->m_vertices[i].x, p->m_vertices[i].y, p->m_normals[i].x,
                       p->m_normals[i].y);
            break;
        }
        case b2Shape::e_chain: {
            auto* c = static_cast<const b2ChainShape*>(shape);
            Append(t, " h %a %a %a %a %d", c->m_prevVertex.x, c->m_prevVertex.y, c->m_nextVertex.x,
                   c->m_nextVertex.y, c->m_count);
            for (int i = 0; i < c->m_count; ++i)
                Append(t, " %a %a", c->m_vertices[i].x, c->m_vertices[i].y);
            break;
        }
        default:
            break;
        }
        return t;
    }

    // Fixtures gone or changed are destroyed and made anew; returns whether any were.
    bool DiffFixtures(int bodyId, BodyRec& rec) {
        std::vector<b2Fixture*> current;
        for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext())
            current.push_back(f);
        std::reverse(current.begin(), current.end()); // oldest first
        std::vector<FixtureRec> next;
        next.reserve(current.size());
        bool changed = false;
        std::vector<bool> kept(rec.fixtures.size(), false);
        for (b2Fixture* f : current) {
            std::string text = TextOf(f);
            auto old = std::find_if(rec.fixtures.begin(), rec.fixtures.end(),
                                    [&](const FixtureRec& r) { return r.fixture == f && r.text == text; });
            if (old != rec.fixtures.end()) {
                kept[static_cast<size_t>(old - rec.fixtures.begin())] = true;
                next.push_back(*old);
            } else {
                next.push_back({f, std::move(text), ++_nextFixture});
            }
        }
        for (size_t i = 0; i < rec.fixtures.size(); ++i)
            if (!kept[i]) {
                std::fprintf(_out, "X %d %d\n", bodyId, rec.fixtures[i].id);
                changed = true;
            }
        for (auto& r : next)
            if (r.id > 0 && std::none_of(rec.fixtures.begin(), rec.fixtures.end(),
                                         [&](const FixtureRec& o) { return o.id == r.id; })) {
                std::fprintf(_out, "F %d %d %s\n", bodyId, r.id, r.text.c_str());
                changed = true;
            }
        rec.fixtures = std::move(next);
        return changed;
    }

    void Gone(int id) {
        auto it = _bodies.find(id);
        if (it == _bodies.end()) return;
        // A body made and gone between two steps never reached the replay.
        if (!it->second.fresh) std::fprintf(_out, "D %d\n", id);
        _ids.erase(it->second.body);
        _bodies.erase(it);
    }

    std::FILE* _out = nullptr;
    int _nextBody = 0, _nextFixture = 0;
    std::unordered_map<b2Body*, int> _ids;
    std::map<int, BodyRec> _bodies; // by id: the order they were made in
};

void Recorder::Append(std::string& text, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) text.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

struct WorldState {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    bool stepped = false; // since the world was made
    ContactListener listener;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> dirty;
    // Ordered, so that exits resolved after a step come out in the same order on every run.
    std::map<PairKey, PairState> pairs;
    std::vector<ContactEvent> events;
    bool stepping = false;
    bool delivering = false;
    // What the last sync had seen: nothing needs syncing while these stand (a burst of ray casts).
    std::uint64_t syncedPoses = ~std::uint64_t{0};
    std::uint64_t syncedMaterials = ~std::uint64_t{0};
    bool massDirty = false; // some body's mass waits for the next sync
    // Made only when a recording starts: a run that never records pays one null test a step.
    std::unique_ptr<Recorder> recorder;
};

WorldState& S() {
    // Never freed: components may outlive any static destructor order at exit.
    static WorldState* state = [] {
        auto* s = new WorldState;
        s->world->SetContactListener(&s->listener);
        Runtime::OnFixedStep() += [] { PhysicsWorld2D::Step(Time::FixedDeltaTime()); };
        if (const char* path = std::getenv("INKGUARD_RECORD_PHYSICS"); path && *path) {
            auto recorder = std::make_unique<Recorder>();
            if (recorder->Start(path, *s->world))
                s->recorder = std::move(recorder);
            else
                std::fprintf(stderr, "inkguard: cannot record the physics to '%s'\n", path);
        }
        return s;
    }();
    return *state;
}

PairKey KeyOf(const Collider2D* a, const Collider2D* b) {
    return std::minmax(a->InstanceId(), b->InstanceId());
}

ContactEvent ExitOf(const PairState& pair) {
    ContactEvent e;
    e.enter = false;
    e.trigger = pair.trigger;
    e.a = pair.a;
    e.b = pair.b;
    return e;
}

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    auto& s = S();
    PairState& pair = s.pairs[KeyOf(a, b)];
    if (pair.touching++ > 0) return;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    if (pair.endedOutsideStep) {
        pair.endedOutsideStep = false;
        // Parted only while being rebuilt: still the same contact, unless it changed kind.
        if (pair.trigger == trigger) return;
        s.events.push_back(ExitOf(pair));
    }
    pair.trigger = trigger;
    pair.a = a;
    pair.b = b;

    ContactEvent e;
    e.trigger = trigger;
    e.a = a;
    e.b = b;
    if (!trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.normal = manifold.normal;
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = manifold.points[i];
            e.separations[i] = manifold.separations[i];
        }
    }
    e.velocityA = fa->GetBody()->GetLinearVelocity();
    e.velocityB = fb->GetBody()->GetLinearVelocity();
    s.events.push_back(std::move(e));
}

void ContactListener::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto& s = S();
    auto it = s.pairs.find(KeyOf(a, b));
    if (it == s.pairs.end() || it->second.touching <= 0) return;
    if (--it->second.touching > 0) return;
    if (s.stepping) {
        s.events.push_back(ExitOf(it->second));
        s.pairs.erase(it);
    } else {
        // Fixtures rebuilt or a body changed outside the step: decided after the next step.
        it->second.endedOutsideStep = true;
    }
}

void ResolveEndedPairs() {
    auto& s = S();
    for (auto it = s.pairs.begin(); it != s.pairs.end();) {
        if (it->second.touching == 0) {
            if (it->second.endedOutsideStep) s.events.push_back(ExitOf(it->second));
            it = s.pairs.erase(it);
        } else {
            ++it;
        }
    }
}

// Behaviours of the collider's object and, when the body sits elsewhere, of the body's object.
std::vector<Ref<Behaviour>> ReceiversOf(Collider2D* collider) {
    std::vector<Ref<Behaviour>> out;
    auto collect = [&out](SceneObject* object) {
        for (auto& c : object->Components())
            if (auto* b = Detail::ComponentCast<Behaviour>(c.get())) out.emplace_back(b);
    };
    SceneObject* own = collider->GetSceneObject();
    collect(own);
    Rigidbody2D* body = collider->AttachedRigidbody();
    if (body && body->GetSceneObject() != own) collect(body->GetSceneObject());
    return out;
}

Collision2D CollisionFor(const ContactEvent& e, bool forA) {
    Collider2D* self = forA ? e.a.Get() : e.b.Get();
    Collider2D* other = forA ? e.b.Get() : e.a.Get();
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->AttachedRigidbody();
    c.otherRigidbody = self->AttachedRigidbody();
    c.sceneObject = other->GetSceneObject();
    b2Vec2 relative = forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    c.relativeVelocity = {relative.x, relative.y};
    // Box2D's normal points from a to b; the receiver wants it pointing at itself.
    b2Vec2 n = forA ? -e.normal : e.normal;
    c.contacts.reserve(static_cast<size_t>(e.pointCount));
    for (int i = 0; i < e.pointCount; ++i)
        c.contacts.push_back({{e.points[i].x, e.points[i].y}, {n.x, n.y}, e.separations[i]});
    return c;
}

bool StillReporting(const Ref<Collider2D>& c) {
    Collider2D* collider = c.Get();
    return collider && collider->IsActiveAndEnabled();
}

void DeliverOne(const ContactEvent& e) {
    for (bool forA : {true, false}) {
        // Checked per side: the first side's callbacks may have disabled or destroyed either one.
        if (!StillReporting(e.a) || !StillReporting(e.b)) return;
        Collider2D* self = forA ? e.a.Get() : e.b.Get();
        Collider2D* other = forA ? e.b.Get() : e.a.Get();
        auto receivers = ReceiversOf(self);
        if (e.trigger) {
            for (auto& r : receivers) {
                Behaviour* b = r.Get();
                if (!b || !b->IsActiveAndEnabled()) continue;
                e.enter ? b->OnTriggerEnter2D(other) : b->OnTriggerExit2D(other);
            }
        } else {
            Collision2D collision = CollisionFor(e, forA);
            for (auto& r : receivers) {
                Behaviour* b = r.Get();
                if (!b || !b->IsActiveAndEnabled()) continue;
                e.enter ? b->OnCollisionEnter2D(collision) : b->OnCollisionExit2D(collision);
            }
        }
    }
}

void Deliver() {
    auto& s = S();
    if (s.delivering) return;
    s.delivering = true;
    for (size_t i = 0; i < s.events.size(); ++i) {
        ContactEvent e = std::move(s.events[i]);
        DeliverOne(e);
    }
    s.events.clear();
    s.delivering = false;
}

template <class T> void EraseOnce(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

b2World& PhysicsWorld2D::World() {
    return *S().world;
}

b2Body* PhysicsWorld2D::CreateBody(const b2BodyDef& def) {
    auto& s = S();
    if (s.stepped && s.world->GetBodyCount() == 0) {
        auto fresh = std::make_unique<b2World>(s.world->GetGravity());
        fresh->SetContactListener(&s.listener);
        s.world = std::move(fresh);
        s.stepped = false;
        if (s.recorder) s.recorder->NewWorld(*s.world);
    }
    b2Body* body = s.world->CreateBody(&def);
    if (s.recorder) s.recorder->Created(body);
    return body;
}

bool PhysicsWorld2D::StartRecording(const char* path) {
    auto& s = S();
    if (!s.recorder) s.recorder = std::make_unique<Recorder>();
    if (s.recorder->Start(path, *s.world)) return true;
    s.recorder.reset();
    return false;
}

void PhysicsWorld2D::StopRecording() {
    auto& s = S();
    if (s.recorder) s.recorder->Stop();
    s.recorder.reset();
}

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
    auto& list = S().bodies;
    if (std::find(list.begin(), list.end(), body) == list.end()) list.push_back(body);
    if (body->_massDirty) S().massDirty = true;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* body) {
    EraseOnce(S().bodies, body);
}

void PhysicsWorld2D::AddCollider(Collider2D* collider) {
    auto& list = S().colliders;
    if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* collider) {
    auto& s = S();
    EraseOnce(s.colliders, collider);
    if (collider->_dirty) EraseOnce(s.dirty, collider);
    collider->_dirty = false;
}

void PhysicsWorld2D::MarkDirty(Collider2D* collider) {
    if (collider->_dirty) return;
    collider->_dirty = true;
    S().dirty.push_back(collider);
}

void PhysicsWorld2D::WakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->other->GetType() == b2_dynamicBody) edge->other->SetAwake(true);
}

bool PhysicsWorld2D::IsStepping() {
    return S().stepping;
}

void PhysicsWorld2D::NoteMassDirty() {
    S().massDirty = true;
}

void PhysicsWorld2D::Sync() {
    auto& s = S();
    if (s.stepping) return;
    // No transform moved, no material changed and nothing waits to be rebuilt or weighed since the
    // last sync: every pass below would find nothing to do. Queries call this once each.
    if (s.dirty.empty() && s.syncedPoses == Detail::PoseRevision() &&
        s.syncedMaterials == PhysicsMaterial2D::Revision() && !s.massDirty)
        return;
    // Rebuilding never adds to the list, but a collider may sit in it only once.
    for (size_t i = 0; i < s.dirty.size(); ++i) {
        Collider2D* c = s.dirty[i];
        c->_dirty = false;
        if (c->_live) c->Rebuild();
    }
    s.dirty.clear();
    // Bodies first, so colliders measure themselves against where their body now stands.
    for (size_t i = 0; i < s.bodies.size(); ++i)
        s.bodies[i]->SyncTransform();
    for (size_t i = 0; i < s.colliders.size(); ++i)
        s.colliders[i]->SyncTransform();
    for (Rigidbody2D* b : s.bodies)
        b->GetTransform()->SetHasChanged(false);
    for (Collider2D* c : s.colliders)
        c->GetTransform()->SetHasChanged(false);
    s.massDirty = false;
    for (Rigidbody2D* b : s.bodies)
        if (b->_massDirty) b->ApplyMass();
    s.syncedPoses = Detail::PoseRevision();
    s.syncedMaterials = PhysicsMaterial2D::Revision();
}

void PhysicsWorld2D::Step(float step) {
    auto& s = S();
    if (s.stepping || !(step > 0.0f) || !std::isfinite(step)) return;
    Sync();
    for (size_t i = 0; i < s.bodies.size(); ++i)
        s.bodies[i]->PreStep(step);
    if (s.recorder) s.recorder->BeforeStep(*s.world, step);
    s.stepping = true;
    s.world->Step(step, kVelocityIterations, kPositionIterations);
    s.stepped = true;
    s.stepping = false;
    if (s.recorder) s.recorder->AfterStep();
    ResolveEndedPairs();
    for (size_t i = 0; i < s.bodies.size(); ++i)
        s.bodies[i]->PostStep();
    Deliver();
}

} // namespace Engine
