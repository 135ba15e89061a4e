#include "Engine/Physics2D/RaycastBatch2D.h"

#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"
#include "Engine/Physics2D/Detail/QueryHit2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Scene/Detail/ParentingRevision.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
struct Entry {
    b2AABB box;
    b2Fixture* fixture;
    Collider2D* collider;
    int child;
};

struct BatchState {
    std::vector<Entry> entries; // of the newest batch; kept, so a steady frame allocates nothing
    std::uint64_t generation = 0;
    // What the entries were gathered at: a moved transform or a fixture made or freed since means
    // the world did not stand still after all.
    std::uint64_t poses = 0;
    int proxies = 0;
    int bodies = 0;
    std::uint64_t answered = 0;
    std::uint64_t handedOver = 0;
};

BatchState& S() {
    static BatchState state;
    return state;
}

// Boxes are widened a little so that rounding in a shape's own test never finds a hit the box ruled
// out.
constexpr float kSlack = 1e-3f;
// Two hits nearer together than this (in fractions of the cast) leave the choice to Box2D's tree,
// which keeps the last of equally near fixtures in an order of its own.
constexpr float kTie = 1e-6f;
// As in Physics2D::Raycast.
constexpr float kMaxCastDistance = 1e6f;
// Up to this many broad-phase proxies a walk over every fixture gathers faster than the tree, whose
// boxes overlap a lot when small bodies crowd beside long walls.
constexpr int kWalkProxies = 256;

bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x - kSlack <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x + kSlack &&
           a.lowerBound.y - kSlack <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y + kSlack;
}

bool Inside(b2Vec2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// Adds the children of a fixture that lie in the box and whose collider the mask lets through.
void Add(std::vector<Entry>& out, b2Fixture* fixture, const b2AABB& box, std::uint32_t mask, bool reported) {
    Collider2D* collider = nullptr;
    // Only chains have more than one child (and asking the shape is a virtual call).
    const int children = fixture->GetType() == b2Shape::e_chain ? fixture->GetShape()->GetChildCount() : 1;
    for (int i = 0; i < children; ++i) {
        const b2AABB& child = fixture->GetAABB(i);
        if (!Overlaps(child, box)) continue;
        if (!collider) {
            collider = Detail::ColliderOf(fixture);
            if (!collider || !Detail::InMask(collider, mask)) return;
        }
        // The tree reports a fixture of several children once for each.
        if (reported && children > 1 && std::any_of(out.begin(), out.end(), [&](const Entry& e) {
                return e.fixture == fixture && e.child == i;
            }))
            continue;
        out.push_back({child, fixture, collider, i});
    }
}

class Gather final : public b2QueryCallback {
public:
    Gather(std::vector<Entry>& out, const b2AABB& box, std::uint32_t mask)
        : _out(out), _box(box), _mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Add(_out, fixture, _box, _mask, true);
        return true;
    }

private:
    std::vector<Entry>& _out;
    b2AABB _box;
    std::uint32_t _mask;
};
} // namespace

RaycastBatch2D::RaycastBatch2D(Vector2 min, Vector2 max, std::uint32_t layerMask)
    : _min(min), _max(max), _mask(layerMask) {
    auto& s = S();
    _generation = ++s.generation;
    s.entries.clear();
    PhysicsWorld2D::Sync();
    s.poses = Detail::PoseRevision();
    s.proxies = PhysicsWorld2D::World().GetProxyCount();
    s.bodies = PhysicsWorld2D::World().GetBodyCount();
    if (!(min.x <= max.x && min.y <= max.y) || !std::isfinite(min.x) || !std::isfinite(min.y) ||
        !std::isfinite(max.x) || !std::isfinite(max.y)) {
        _max = {-1.0f, -1.0f};
        _min = {1.0f, 1.0f}; // holds nothing: every cast is handed over
        return;
    }
    b2AABB box;
    box.lowerBound = b2Vec2(min.x - kSlack, min.y - kSlack);
    box.upperBound = b2Vec2(max.x + kSlack, max.y + kSlack);
    b2World& world = PhysicsWorld2D::World();
    if (world.GetProxyCount() <= kWalkProxies) {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled()) continue; // no proxies, so never hit
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                Add(s.entries, f, box, layerMask, false);
        }
    } else {
        Gather gather(s.entries, box, layerMask);
        world.QueryAABB(&gather, box);
    }
}

RaycastHit2D RaycastBatch2D::Raycast(Vector2 origin, Vector2 direction, float distance) const {
    RaycastHit2D hit;
    Cast(origin, direction, distance, nullptr, hit);
    return hit;
}

bool RaycastBatch2D::Test(Vector2 origin, Vector2 direction, float distance,
                          bool (*accept)(const RaycastHit2D& hit)) const {
    RaycastHit2D hit;
    return Cast(origin, direction, distance, accept, hit);
}

bool RaycastBatch2D::Cast(Vector2 origin, Vector2 direction, float distance,
                          bool (*accept)(const RaycastHit2D&), RaycastHit2D& hit) const {
    auto& s = S();
    auto answer = [&](const RaycastHit2D& h) {
        hit = h;
        return accept ? accept(h) : static_cast<bool>(h);
    };
    PhysicsWorld2D::Sync();
    const Vector2 dir = direction.Normalized();
    const b2World& world = PhysicsWorld2D::World();
    const bool usable = _generation == s.generation && s.poses == Detail::PoseRevision() &&
                        s.proxies == world.GetProxyCount() && s.bodies == world.GetBodyCount() &&
                        std::isfinite(origin.x) && std::isfinite(origin.y) && distance >= 0.0f &&
                        distance <= kMaxCastDistance && dir.SqrMagnitude() > 0.0f;
    const b2Vec2 from(origin.x, origin.y);
    const b2Vec2 to(origin.x + dir.x * distance, origin.y + dir.y * distance);
    if (!usable || !Inside(from, _min, _max) || !Inside(to, _min, _max)) {
        ++s.handedOver;
        return answer(Physics2D::Raycast(origin, direction, distance, _mask));
    }

    // A cast from inside a collider hits it at the origin: the oldest of several.
    Collider2D* inside = nullptr;
    const b2AABB at{from, from};
    for (const Entry& e : s.entries) {
        if (!Overlaps(e.box, at) || !e.fixture->TestPoint(from)) continue;
        if (!inside || e.collider->InstanceId() < inside->InstanceId()) inside = e.collider;
    }
    if (inside) {
        ++s.answered;
        return answer(Detail::HitOf(inside, origin, -dir, 0.0f, 0.0f));
    }
    if (distance <= 0.0f) {
        ++s.answered;
        return answer({});
    }

    b2RayCastInput input;
    input.p1 = from;
    input.p2 = to;
    input.maxFraction = 1.0f;
    b2AABB segment;
    segment.lowerBound = b2Min(from, to);
    segment.upperBound = b2Max(from, to);
    const Entry* best = nullptr;
    float bestFraction = 0.0f;
    b2Vec2 bestNormal(0.0f, 0.0f);
    bool tie = false;
    for (const Entry& e : s.entries) {
        if (!Overlaps(e.box, segment)) continue;
        b2RayCastOutput output;
        if (!e.fixture->RayCast(&output, input, e.child)) continue;
        if (!best || output.fraction < bestFraction) {
            // The hit before this one was the nearest so far, so the runner-up is that one.
            tie = best && bestFraction - output.fraction <= kTie;
            best = &e;
            bestFraction = output.fraction;
            bestNormal = output.normal;
            // Only fixtures that reach the cast this far (and a tie beyond) can still matter.
            const b2Vec2 reach = from + std::min(1.0f, bestFraction + 2.0f * kTie) * (to - from);
            segment.lowerBound = b2Min(from, reach);
            segment.upperBound = b2Max(from, reach);
        } else if (output.fraction - bestFraction <= kTie) {
            tie = true;
        }
    }
    // The point as Box2D's own ray cast works it out.
    auto hitOf = [&](const Entry& e, float fraction, b2Vec2 normal) {
        const b2Vec2 point = (1.0f - fraction) * from + fraction * to;
        return Detail::HitOf(e.collider, {point.x, point.y}, {normal.x, normal.y}, fraction * distance,
                             fraction);
    };
    if (tie && accept) {
        // Box2D keeps one of the about equally near: when they all answer alike, it does not matter
        // which (shapes laid on each other, such as a wall and a trigger of its size).
        const bool verdict = accept(hitOf(*best, bestFraction, bestNormal));
        bool alike = true;
        for (const Entry& e : s.entries) {
            if (!alike) break;
            if (&e == best || !Overlaps(e.box, segment)) continue;
            b2RayCastOutput output;
            if (e.fixture->RayCast(&output, input, e.child) && output.fraction - bestFraction <= kTie)
                alike = accept(hitOf(e, output.fraction, output.normal)) == verdict;
        }
        tie = !alike;
    }
    if (tie) {
        ++s.handedOver;
        return answer(Physics2D::Raycast(origin, direction, distance, _mask));
    }
    ++s.answered;
    return answer(best ? hitOf(*best, bestFraction, bestNormal) : RaycastHit2D{});
}

std::uint64_t RaycastBatch2D::Answered() {
    return S().answered;
}

std::uint64_t RaycastBatch2D::HandedOver() {
    return S().handedOver;
}

} // namespace Engine
