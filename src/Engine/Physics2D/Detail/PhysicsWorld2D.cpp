/*
 * Owns the single Box2D world, keeps it in line with the scene and turns its contacts into enter
 * and exit callbacks. Sync rebuilds queued colliders, then passes on transform, material and mass
 * changes; queries and Step both go through it. Step syncs, prepares the bodies, runs Box2D,
 * settles contacts that ended between steps, and then delivers events. During the Box2D step the
 * listener only records events, since the world is locked then and callbacks may change it. The
 * state sits in one WorldState reached through S().
 */
#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"

#include "Engine/Core/Ref.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Detail/WorldEdit.h"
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
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// A copy of what the callbacks need, because the b2Contact may be gone by delivery. The colliders
// are held as Ref, so one destroyed in the meantime reads as null. Exit events leave the normal,
// points and velocities at zero.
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

// One entry per pair of colliders, however many fixtures they have. touching counts fixture
// contacts: a collider of three pieces lying on a floor counts up to 3, but enter is reported at 0
// to 1 and exit at 1 to 0.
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
};

// Created on first use, which also hooks Step to the fixed step. The initializer must not call S()
// itself, since re-entering a static's initialization is undefined; that is why it reaches the
// world through s.
WorldState& S() {
    // Never freed: components may outlive any static destructor order at exit.
    static WorldState* state = [] {
        auto* s = new WorldState;
        s->world->SetContactListener(&s->listener);
        Runtime::OnFixedStep() += [] { PhysicsWorld2D::Step(Time::FixedDeltaTime()); };
        if (const char* path = std::getenv("INKGUARD_RECORD_PHYSICS"); path && *path)
            if (!WorldEdit::StartRecording(path, *s->world))
                std::fprintf(stderr, "inkguard: cannot record the physics to '%s'\n", path);
        return s;
    }();
    return *state;
}

// Puts the smaller id first, so both orders of a pair find the same entry: (7, 3) and (3, 7) give
// (3, 7). std::minmax returns references; the PairKey return type copies the values out.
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
    // Further fixtures of a pair that already touches only raise the count, so an enter event
    // carries the points of the first contact alone.
    if (pair.touching++ > 0) return;
    // One sensor is enough to make the pair a trigger.
    bool trigger = fa->IsSensor() || fb->IsSensor();
    if (pair.endedOutsideStep) {
        pair.endedOutsideStep = false;
        // Parted only while being rebuilt: still the same contact, unless it changed kind.
        if (pair.trigger == trigger) return;
        // The kind changed, for example from solid to trigger: the old contact exits as solid
        // here, before pair.trigger is overwritten, and the new one enters below as a trigger.
        s.events.push_back(ExitOf(pair));
    }
    pair.trigger = trigger;
    pair.a = a;
    pair.b = b;

    ContactEvent e;
    e.trigger = trigger;
    e.a = a;
    e.b = b;
    // Box2D computes no manifold for sensors, so trigger events keep a zero normal and no points.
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
    // Read now because the step will have finished by delivery, and the velocities may have
    // changed.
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
    // Nothing to end for a pair that is unknown or already counted down to zero.
    if (it == s.pairs.end() || it->second.touching <= 0) return;
    if (--it->second.touching > 0) return;
    if (s.stepping) {
        // The event is built from the entry, so it must be pushed before the erase.
        s.events.push_back(ExitOf(it->second));
        s.pairs.erase(it);
    } else {
        // Fixtures rebuilt or a body changed outside the step: decided after the next step.
        it->second.endedOutsideStep = true;
    }
}

// Runs after the step, when rebuilt fixtures have had their chance to touch again. A pair still at
// 0 has really parted and gets its exit event; one that touched again has a count above 0 and
// stays.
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
void ReceiversOf(Collider2D* collider, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    auto collect = [&out](SceneObject* object) {
        for (auto& c : object->Components())
            if (Behaviour* b = Detail::ComponentCast<Behaviour>(c.get())) out.emplace_back(b);
    };
    SceneObject* own = collider->GetSceneObject();
    collect(own);
    Rigidbody2D* body = collider->AttachedRigidbody();
    if (body && body->GetSceneObject() != own) collect(body->GetSceneObject());
}

// Describes the event from one side. Both colliders must still exist, which DeliverOne checks just
// before.
Collision2D CollisionFor(const ContactEvent& e, bool forA) {
    Collider2D* self = forA ? e.a.Get() : e.b.Get();
    Collider2D* other = forA ? e.b.Get() : e.a.Get();
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->AttachedRigidbody();
    c.otherRigidbody = self->AttachedRigidbody();
    c.sceneObject = other->GetSceneObject();
    // The other side's velocity as seen by the receiver: if A moves at (3, 0) into a resting B, A
    // is told (-3, 0) and B (3, 0).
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
    // Kept between events: delivery never nests, and most contacts would otherwise allocate twice.
    static std::vector<Ref<Behaviour>> receivers;
    for (bool forA : {true, false}) {
        // Checked per side: the first side's callbacks may have disabled or destroyed either one.
        if (!StillReporting(e.a) || !StillReporting(e.b)) return;
        Collider2D* self = forA ? e.a.Get() : e.b.Get();
        Collider2D* other = forA ? e.b.Get() : e.a.Get();
        ReceiversOf(self, receivers);
        if (e.trigger) {
            for (auto& r : receivers) {
                Behaviour* b = r.Get();
                // Tested again for each receiver, since an earlier callback may have disabled or
                // destroyed it.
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
    // A callback can step the world again; the inner call returns here and leaves its events to
    // the loop already running.
    if (s.delivering) return;
    s.delivering = true;
    // By index and with the size read anew, because a nested step can append events and reallocate
    // the vector. The event is moved out for the same reason.
    for (size_t i = 0; i < s.events.size(); ++i) {
        ContactEvent e = std::move(s.events[i]);
        DeliverOne(e);
    }
    s.events.clear();
    s.delivering = false;
}

// Keeps the order of the rest and does nothing if the item is absent.
template <class T> void EraseOnce(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

b2World& PhysicsWorld2D::World() {
    return *S().world;
}

// When the world has been stepped and is now empty, the new body goes into a fresh world with the
// same gravity and listener, so no internal state from earlier steps carries over. The old world
// is destroyed here, so a reference from World() must not be kept across this call.
b2Body* PhysicsWorld2D::CreateBody(const b2BodyDef& def) {
    auto& s = S();
    if (s.stepped && s.world->GetBodyCount() == 0) {
        auto fresh = std::make_unique<b2World>(s.world->GetGravity());
        fresh->SetContactListener(&s.listener);
        s.world = std::move(fresh);
        s.stepped = false;
        WorldEdit::NewWorld(*s.world);
    }
    return WorldEdit::CreateBody(*s.world, def);
}

bool PhysicsWorld2D::StartRecording(const char* path) {
    return WorldEdit::StartRecording(path, *S().world);
}

void PhysicsWorld2D::StopRecording() {
    WorldEdit::StopRecording();
}

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
    auto& list = S().bodies;
    if (std::find(list.begin(), list.end(), body) == list.end()) list.push_back(body);
    // The body's own flag would not get Sync past its early return; the world's flag does.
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
    // A removed collider may be about to be destroyed, so it must not stay in the list that Sync
    // walks. Clearing the flag lets MarkDirty queue it again later.
    if (collider->_dirty) EraseOnce(s.dirty, collider);
    collider->_dirty = false;
}

void PhysicsWorld2D::MarkDirty(Collider2D* collider) {
    // The flag mirrors membership in the list, which avoids a search and keeps duplicates out.
    if (collider->_dirty) return;
    collider->_dirty = true;
    S().dirty.push_back(collider);
}

// Box2D's contact list also holds pairs whose bounding boxes overlap without touching, so close
// neighbours may be woken too.
void PhysicsWorld2D::WakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->other->GetType() == b2_dynamicBody) WorldEdit::SetAwake(edge->other, true);
}

bool PhysicsWorld2D::IsStepping() {
    return S().stepping;
}

void PhysicsWorld2D::NoteMassDirty() {
    S().massDirty = true;
}

void PhysicsWorld2D::Sync() {
    auto& s = S();
    // Box2D's world is locked during a step, so callers get the state as it stands.
    if (s.stepping) return;
    // No transform moved, no material changed and nothing waits to be rebuilt or weighed since the
    // last sync: every pass below would find nothing to do. Queries call this once each.
    if (s.dirty.empty() && s.syncedPoses == Detail::PoseRevision() &&
        s.syncedMaterials == PhysicsMaterial2D::Revision() && !s.massDirty)
        return;
    // Rebuilding never adds to the list, but a collider may sit in it only once.
    for (size_t i = 0; i < s.dirty.size(); ++i) {
        Collider2D* c = s.dirty[i];
        // Cleared along with the entry's turn, so that a later change can queue the collider
        // again.
        c->_dirty = false;
        if (c->_live) c->Rebuild();
    }
    s.dirty.clear();
    // Bodies first, so colliders measure themselves against where their body now stands.
    for (size_t i = 0; i < s.bodies.size(); ++i)
        s.bodies[i]->SyncTransform();
    for (size_t i = 0; i < s.colliders.size(); ++i)
        s.colliders[i]->SyncTransform();
    // Cleared only after both passes: a body and its colliders can share a transform, and clearing
    // it in the body pass would hide the move from the colliders.
    for (Rigidbody2D* b : s.bodies)
        b->GetTransform()->SetHasChanged(false);
    for (Collider2D* c : s.colliders)
        c->GetTransform()->SetHasChanged(false);
    // Weighing comes last because the rebuilds above mark bodies. The flag is cleared first, so a
    // mark made during ApplyMass survives until the next sync.
    s.massDirty = false;
    for (Rigidbody2D* b : s.bodies)
        if (b->_massDirty) b->ApplyMass();
    // Read at the end, so that changes made by the sync itself do not cause another one.
    s.syncedPoses = Detail::PoseRevision();
    s.syncedMaterials = PhysicsMaterial2D::Revision();
}

void PhysicsWorld2D::Step(float step) {
    auto& s = S();
    // Refuses a step within a step, and zero, negative, NaN or infinite lengths; NaN fails the
    // negated comparison.
    if (s.stepping || !(step > 0.0f) || !std::isfinite(step)) return;
    Sync();
    for (size_t i = 0; i < s.bodies.size(); ++i)
        s.bodies[i]->PreStep(step);
    s.stepping = true;
    WorldEdit::Step(*s.world, step, kVelocityIterations, kPositionIterations);
    s.stepped = true;
    // Cleared before delivery, so callbacks can change colliders and have queries sync them.
    s.stepping = false;
    ResolveEndedPairs();
    for (size_t i = 0; i < s.bodies.size(); ++i)
        s.bodies[i]->PostStep();
    // Comes after PostStep has run on the bodies, so no callback runs between two of those calls.
    Deliver();
}

} // namespace Engine
