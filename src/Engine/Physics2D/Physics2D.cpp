/*
 * Answers ray and point queries against the Box2D world and passes gravity changes and steps on to
 * it. Queries call PhysicsWorld2D::Sync before looking, then find fixtures through Box2D callbacks
 * or by walking the bodies, map each to its collider and filter by layer. Raycast and OverlapPoint
 * share ColliderAt, which does not sync by itself.
 */
#include "Engine/Physics2D/Physics2D.h"

#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"
#include "Engine/Physics2D/Detail/QueryHit2D.h"
#include "Engine/Physics2D/Detail/WorldEdit.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Casts longer than this are cut: Box2D's tree needs finite ends.
constexpr float kMaxCastDistance = 1e6f;

using Detail::ColliderOf;
using Detail::HitOf;
using Detail::InMask;

// Returning the fraction cuts the ray there, so later reports can only be as near or nearer and
// the last one kept is the closest. After a hit at 0.6, one at 0.3 replaces it. Returning -1 skips
// a fixture without cutting the ray.
class ClosestHit final : public b2RayCastCallback {
public:
    explicit ClosestHit(std::uint32_t mask) : _mask(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !InMask(c, _mask)) return -1.0f;
        collider = c;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;
    }
    Collider2D* collider = nullptr;
    b2Vec2 point, normal;
    float fraction = 0.0f;

private:
    std::uint32_t _mask;
};

// The tree reports fixtures by bounding box, so TestPoint makes the exact check. Box2D's edge and
// chain shapes hold no point and are not found. Returning true keeps the search going.
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, std::uint32_t mask) : _point(point), _mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !InMask(c, _mask) || !fixture->TestPoint(_point)) return true;
        // Among several, the oldest collider wins, whatever order the tree reports them in.
        if (!found || c->InstanceId() < found->InstanceId()) found = c;
        return true;
    }
    Collider2D* found = nullptr;

private:
    b2Vec2 _point;
    std::uint32_t _mask;
};

Collider2D* ColliderAt(Vector2 point, std::uint32_t mask) {
    b2Vec2 p(point.x, point.y);
    // A NaN or infinite point must not reach the tree query.
    if (!p.IsValid()) return nullptr;
    PointQuery query(p, mask);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    PhysicsWorld2D::World().QueryAABB(&query, box);
    return query.found;
}
} // namespace

Vector2 Physics2D::Gravity() {
    b2Vec2 g = PhysicsWorld2D::World().GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
    b2World& world = PhysicsWorld2D::World();
    WorldEdit::SetGravity(world, b2Vec2(gravity.x, gravity.y));
    // Sleeping bodies are not moved by a step, so they would ignore the new gravity until
    // something woke them.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) WorldEdit::SetAwake(b, true);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    PhysicsWorld2D::Sync();
    Vector2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !(distance >= 0.0f)) return {};
    // Comes before the zero-length test, so a ray of distance 0 still hits a collider around its
    // origin.
    if (Collider2D* inside = ColliderAt(origin, layerMask)) return HitOf(inside, origin, -dir, 0.0f, 0.0f);
    // The default distance is infinite and would give an infinite end point. The fraction returned
    // is of the cut length: a hit 5 m along a default ray has 0.000005.
    distance = std::min(distance, kMaxCastDistance);
    if (dir.SqrMagnitude() == 0.0f || distance <= 0.0f) return {};
    b2Vec2 from(origin.x, origin.y);
    b2Vec2 to(origin.x + dir.x * distance, origin.y + dir.y * distance);
    ClosestHit callback(layerMask);
    PhysicsWorld2D::World().RayCast(&callback, from, to);
    if (!callback.collider) return {};
    return HitOf(callback.collider, {callback.point.x, callback.point.y},
                 {callback.normal.x, callback.normal.y}, callback.fraction * distance, callback.fraction);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, std::uint32_t layerMask) {
    PhysicsWorld2D::Sync();
    Vector3 d = ray.direction;
    if (std::fabs(d.z) < 1e-6f) {
        // The distance counts in lengths of the direction, so it is scaled to metres: direction
        // (3, 4, 0) with distance 2 casts 10 m. A zero direction returns early, as infinity times
        // 0 is NaN.
        float planar = d.XY().Magnitude();
        if (planar == 0.0f) return {};
        return Raycast(ray.origin.XY(), d.XY(), distance * planar, layerMask);
    }
    RaycastHit2D best;
    float bestT = distance;
    // Each collider lies in its own plane, so the broad phase cannot help: test them one by one.
    for (b2Body* b = PhysicsWorld2D::World().GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = ColliderOf(f);
            if (!c || !InMask(c, layerMask)) continue;
            // Ray parameter at the collider's plane: from z = -10 with d.z = 2 to a plane at z =
            // 0, t is 5. Planes behind the origin give a negative t and are skipped; on equal t
            // the lower instance id wins.
            float t = (c->GetTransform()->Position().z - ray.origin.z) / d.z;
            if (!(t >= 0.0f) || t > bestT ||
                (best && t == bestT && c->InstanceId() > best.collider->InstanceId()))
                continue;
            Vector3 p = ray.GetPoint(t);
            if (!f->TestPoint(b2Vec2(p.x, p.y))) continue;
            // The fraction is 0 for an infinite distance, and the test avoids 0 / 0 when the
            // distance is 0.
            best =
                HitOf(c, p.XY(), Vector2(-d.x, -d.y).Normalized(), t, distance > 0.0f ? t / distance : 0.0f);
            bestT = t;
        }
    }
    return best;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    PhysicsWorld2D::Sync();
    return ColliderAt(point, layerMask);
}

void Physics2D::SyncTransforms() {
    PhysicsWorld2D::Sync();
}

void Physics2D::Simulate(float step) {
    PhysicsWorld2D::Step(step);
}

} // namespace Engine
