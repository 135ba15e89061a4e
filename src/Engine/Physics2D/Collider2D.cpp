/*
 * Turns a collider's fields and its object's transform into Box2D fixtures, and answers geometry
 * queries from those fixtures. Shape changes, enabling and loading queue the collider;
 * PhysicsWorld2D::Sync later runs Rebuild on it, then SyncTransform, which picks up moves and
 * material changes. The fixtures sit either on the Box2D body of the nearest Rigidbody2D or on a
 * static body the collider owns, so at most one of _attached and _ownBody is set. Queries call
 * Sync first, so they see changes that were still waiting.
 */
#include "Engine/Physics2D/Collider2D.h"

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"
#include "Engine/Physics2D/Detail/ShapeRevision.h"
#include "Engine/Physics2D/Detail/WorldEdit.h"
#include "Engine/Physics2D/PhysicsLimits.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
constexpr float kDefaultFriction = 0.4f;

// The rigid pose Box2D gives a body standing for this transform: position and the angle about Z.
void PoseOf(const Transform* t, b2Vec2& position, float& angle) {
    Vector3 p = t->Position();
    Vector3 right = t->Right();
    position.Set(p.x, p.y);
    // Taken from the direction of the right axis, so its length does not matter: right = (0, 1)
    // gives pi/2. The result lies between -pi and pi.
    angle = std::atan2(right.y, right.x);
}

// Box2D asserts on poses it cannot use; such a transform is a fault of whoever moved it.
bool UsablePose(const Collider2D& c, const b2Vec2& position, float angle) {
    if (PhysicsLimits::Within(Vector2{position.x, position.y}, PhysicsLimits::kMaxReach) &&
        std::isfinite(angle))
        return true;
    Debug::LogError(c.Name() +
                    ": collider transform is not finite or lies past 1e9 m; its shapes stay where they were");
    return false;
}

// Keeps the x and y part of the world matrix: the 2x2 block row by row, then the translation.
// Scale and shear stay in it, unlike in PoseOf.
ShapeList::Affine WorldAffine(const Transform* t) {
    Matrix4x4 w = t->LocalToWorldMatrix();
    return {w.Get(0, 0), w.Get(0, 1), w.Get(1, 0), w.Get(1, 1), w.Get(0, 3), w.Get(1, 3)};
}

// World to body space: undoes the translation, then the rotation. For a pose at (3, 0) turned by
// 90 degrees, c = 0 and s = 1 give a translation of (0, 3), so the world point (3, 2) becomes (2,
// 0). Scale is not undone, because a Box2D body has none; it has to end up in the fixtures
// instead.
ShapeList::Affine InversePose(const Transform* t) {
    b2Vec2 p;
    float angle;
    PoseOf(t, p, angle);
    float c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, -(c * p.x + s * p.y), -(-s * p.x + c * p.y)};
}

Vector2 ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}
} // namespace

// The world holds raw pointers to colliders, and fixtures point back through their user data, so
// both must go before the object does. After OnDisable has run, both calls find nothing left to
// remove.
Collider2D::~Collider2D() {
    DestroyShapes();
    PhysicsWorld2D::RemoveCollider(this);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    INKGUARD_REFUSE(PhysicsLimits::Within(offset, PhysicsLimits::kMaxLength),
                    "a collider offset must be finite and within 10000 m");
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    INKGUARD_REFUSE(PhysicsLimits::Within(density, PhysicsLimits::kMaxDensity),
                    "a density must be finite and at most 1e6 kg/m2");
    // A negative density that gets this far is stored as 0, so -2 becomes 0.
    _density = std::max(density, 0.0f);
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    _sharedMaterial = std::move(material);
    // Friction and bounce can be changed on existing fixtures, so no rebuild is queued. While the
    // collider is off there is nothing to update; Rebuild looks the material up after enabling.
    if (_live) ApplyMaterial();
}

void Collider2D::Fields(FieldVisitor& visitor) {
    visitor.Field("isTrigger", _isTrigger);
    visitor.Field("offset", _offset, ContentLimits::kLengthRange);
    visitor.Field("density", _density, PhysicsLimits::kDensityRange);
    // Written as a negated comparison so that NaN, for which every comparison is false, is reset
    // as well.
    if (!(_density >= 0.0f) || !std::isfinite(_density)) _density = 0.0f; // Box2D asserts on others
    visitor.Field("sharedMaterial", _sharedMaterial);
    ShapeFields(visitor);
    // Writing leaves the fields as they were, so only reading queues a rebuild.
    if (visitor.IsReading()) ShapeChanged();
}

void Collider2D::OnEnable() {
    // MarkDirty only queues the collider; Sync skips queued colliders whose _live is false, so the
    // flag must be set by then.
    _live = true;
    PhysicsWorld2D::AddCollider(this);
    PhysicsWorld2D::MarkDirty(this);
}

void Collider2D::OnDisable() {
    _live = false;
    // Unlike enabling, this takes effect at once: the fixtures go now, and RemoveCollider also
    // takes the collider out of the rebuild list.
    DestroyShapes();
    PhysicsWorld2D::RemoveCollider(this);
}

void Collider2D::ShapeChanged() {
    // Built at the next sync, so a run of changes (points, then radius, then a body) builds once.
    if (_live) PhysicsWorld2D::MarkDirty(this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    PhysicsWorld2D::Sync();
    return _attached;
}

int Collider2D::ShapeCount() const {
    PhysicsWorld2D::Sync();
    return static_cast<int>(_fixtures.size());
}

// Searches the collider's own object first, then its parents, so the nearest body wins. A body
// without a Box2D body, or one being destroyed, is passed over and the search goes on upwards;
// nullptr makes the collider static.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const SceneObject* o = GetSceneObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* body = Detail::ComponentCast<Rigidbody2D>(c.get());
                body && body->_body && !body->IsDestroying())
                return body;
    return nullptr;
}

// Goes from local to world space, then into the body's frame. Without a body the frame is the
// collider's own transform, so position and rotation cancel and scale remains: an object at (3, 0)
// with scale 2 gives a plain scaling by 2. Moving or turning such a collider therefore leaves the
// result nearly equal, and SyncTransform can move its static body instead of rebuilding.
ShapeList::Affine Collider2D::LocalToBody(const Rigidbody2D* body) const {
    const Transform* frame = body ? body->GetTransform() : GetTransform();
    return WorldAffine(GetTransform()).Then(InversePose(frame));
}

// The collider's own material wins over the body's. The returned pointer is not an owner; it lasts
// as long as the collider or the body holds the material.
const PhysicsMaterial2D* Collider2D::EffectiveMaterial() const {
    if (_sharedMaterial) return _sharedMaterial.get();
    if (_attached && _attached->_sharedMaterial) return _attached->_sharedMaterial.get();
    return nullptr;
}

// Replaces the fixtures with ones made from the current fields and transforms. The new shapes are
// measured before the old ones are destroyed, so shapes that reach too far leave the previous
// fixtures, body link and _builtWith as they were.
void Collider2D::Rebuild() {
    INKGUARD_REFUSE(!PhysicsWorld2D::IsStepping(), "colliders cannot be rebuilt while the world steps");
    Detail::NoteShapesChanged();
    if (!_live || IsBeingDestroyed()) {
        DestroyShapes();
        return;
    }

    Rigidbody2D* body = FindRigidbody();
    const ShapeList::Affine toBody = LocalToBody(body);
    ShapeList::Affine offset;
    offset.tx = _offset.x;
    offset.ty = _offset.y;
    // The offset is applied before the change to body space, so it scales and turns with the
    // object: an offset of (1, 0) under a scale of 2 moves the shapes by 2.
    ShapeList shapes(offset.Then(toBody));
    BuildShapes(shapes);
    // Sizes within range can still multiply past it through the scales of the objects above.
    if (!(shapes.Reach() <= PhysicsLimits::kMaxReach)) {
        // A NaN reach lands here too, because the test above is negated. The flag limits the
        // report to one per run of failures.
        if (!_reachRefused)
            Detail::Refused("shapes.Reach() <= PhysicsLimits::kMaxReach",
                            (Name() + ": the collider's shapes would reach past 1e9 m from their body (its "
                                      "size times the scales above it); it keeps the shapes it had")
                                .c_str(),
                            __FILE__, __LINE__);
        _reachRefused = true;
        return;
    }
    _reachRefused = false;
    // Also clears _attached and _ownBody, so what follows starts from a collider that belongs to
    // no body.
    DestroyShapes();
    _builtWith = toBody;

    // Stays null when a static collider has no shapes or an unusable pose; no fixtures are made
    // then.
    b2Body* target = nullptr;
    if (body) {
        target = body->_body;
    } else if (!shapes.Empty()) {
        b2BodyDef def;
        def.type = b2_staticBody;
        PoseOf(GetTransform(), def.position, def.angle);
        if (UsablePose(*this, def.position, def.angle)) {
            _ownBody = PhysicsWorld2D::CreateBody(def);
            target = _ownBody;
        }
    }

    const PhysicsMaterial2D* material = EffectiveMaterial();
    b2FixtureDef def;
    def.isSensor = _isTrigger;
    def.friction = material ? material->Friction() : kDefaultFriction;
    def.restitution = material ? material->Bounciness() : 0.0f;
    // Density is set afterwards: Box2D would recompute the body's mass on every fixture otherwise.
    def.density = 0.0f;
    // The way back from a fixture to its collider: the contact listener, ApplyMaterial and
    // DestroyShapes read it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape while creating the fixture, so the callers below can pass a local
    // one.
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        b2Fixture* fixture = WorldEdit::CreateFixture(target, def);
        WorldEdit::SetDensity(fixture, _density);
        _fixtures.push_back(fixture);
    };
    if (target) {
        _fixtures.reserve(shapes.Circles().size() + shapes.Polygons().size() + shapes.Segments().size());
        for (const auto& c : shapes.Circles()) {
            b2CircleShape shape;
            shape.m_p.Set(c.center.x, c.center.y);
            shape.m_radius = c.radius;
            add(shape);
        }
        for (const auto& piece : shapes.Polygons()) {
            // Box2D's fixed limit sizes this array, so a piece must not hold more than
            // b2_maxPolygonVertices points.
            std::array<b2Vec2, b2_maxPolygonVertices> points;
            for (size_t i = 0; i < piece.points.size(); ++i)
                points[i].Set(piece.points[i].x, piece.points[i].y);
            b2PolygonShape shape;
            shape.Set(points.data(), static_cast<int32>(piece.points.size()));
            add(shape);
        }
        for (const auto& s : shapes.Segments()) {
            b2EdgeShape shape;
            // Two-sided edges collide from both sides and need no neighbouring vertices.
            shape.SetTwoSided(b2Vec2(s.a.x, s.a.y), b2Vec2(s.b.x, s.b.y));
            add(shape);
        }
    }
    // SyncTransform compares these with the effective material and calls ApplyMaterial when the
    // object or its version differs.
    _materialSeen = material;
    _materialVersion = material ? material->Version() : 0;
    if (body) {
        _attached = body;
        body->Attach(this);
        // The fixtures got their densities without the mass being recomputed. Sync weighs a marked
        // body once, after its rebuilds, however many colliders changed.
        body->MarkMassDirty();
        body->WakeUp();
    }
}

namespace {
// Densities set aside while a collider leaves its body; kept between calls so removal allocates once.
std::vector<std::pair<b2Fixture*, float>>& Scratch() {
    static std::vector<std::pair<b2Fixture*, float>> scratch;
    return scratch;
}
} // namespace

// Removes the fixtures and leaves the collider without a body. It may be called when there is
// nothing to remove.
void Collider2D::DestroyShapes() {
    Detail::NoteShapesChanged();
    b2Body* body = _ownBody ? _ownBody : (_attached ? _attached->_body : nullptr);
    if (body && !_fixtures.empty()) {
        // Must come before the removal, because it finds the neighbours through contacts that
        // disappear with the fixtures.
        PhysicsWorld2D::WakeTouching(body);
        if (body == _ownBody) {
            WorldEdit::DestroyBody(body); // takes the fixtures with it
        } else {
            // Box2D reweighs the body after each removal, over all its fixtures: with every fixture
            // weightless meanwhile that costs a walk of the list, not a mass computation per shape
            // (a drawn line has thousands), and no inertia check can fail. The body is reweighed once
            // afterwards, with the densities back.
            std::vector<std::pair<b2Fixture*, float>>& kept = Scratch();
            kept.clear();
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                // This collider's own fixtures are about to go and weightless ones need no
                // restoring, so neither is kept. With densities 1 (this collider), 2 and 0 on the
                // body, only the 2 is remembered.
                if (f->GetDensity() != 0.0f && f->GetUserData().pointer != reinterpret_cast<uintptr_t>(this))
                    kept.emplace_back(f, f->GetDensity());
                WorldEdit::SetDensity(f, 0.0f);
            }
            // Newest first: Box2D keeps fixtures newest first, so each is found at the head.
            for (auto f = _fixtures.rbegin(); f != _fixtures.rend(); ++f)
                WorldEdit::DestroyFixture(body, *f);
            for (auto [f, density] : kept)
                WorldEdit::SetDensity(f, density);
        }
    } else if (_ownBody) {
        // A static body without fixtures still has to be destroyed, or it would stay in the world.
        WorldEdit::DestroyBody(_ownBody);
    }
    _ownBody = nullptr;
    _fixtures.clear();
    if (Rigidbody2D* attached = _attached) {
        // Cleared before calling into the body, so that whatever those calls reach finds this
        // collider already detached.
        _attached = nullptr;
        attached->Detach(this);
        attached->MarkMassDirty();
    }
}

// Makes no Box2D calls, since the fixture pointers no longer lead anywhere. _ownBody needs no
// reset: a collider attached to a rigid body has none.
void Collider2D::DropShapes() {
    Detail::NoteShapesChanged();
    _fixtures.clear();
    _attached = nullptr;
}

void Collider2D::ApplyMaterial() {
    const PhysicsMaterial2D* material = EffectiveMaterial();
    // Recorded even when there are no fixtures, so that SyncTransform does not see the same change
    // again on its next pass.
    _materialSeen = material;
    _materialVersion = material ? material->Version() : 0;
    if (_fixtures.empty()) return;
    float friction = material ? material->Friction() : kDefaultFriction;
    float restitution = material ? material->Bounciness() : 0.0f;
    for (b2Fixture* f : _fixtures) {
        WorldEdit::SetFriction(f, friction);
        WorldEdit::SetRestitution(f, restitution);
    }
    // Existing contacts mixed the old values when they began.
    for (b2ContactEdge* edge = _fixtures.front()->GetBody()->GetContactList(); edge; edge = edge->next) {
        auto* a = reinterpret_cast<Collider2D*>(edge->contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(edge->contact->GetFixtureB()->GetUserData().pointer);
        // The list covers the whole body, including contacts of other colliders on it, which are
        // left alone. Resetting mixes the values of both fixtures again; Box2D takes the square
        // root of the product for friction, so 0.4 against 0.9 gives 0.6.
        if (a == this || b == this) {
            WorldEdit::ResetFriction(edge->contact);
            WorldEdit::ResetRestitution(edge->contact);
        }
    }
}

// Applies what changed without a rebuild being queued. The material is checked before the
// transform test, because a material can change while the object stands still.
void Collider2D::SyncTransform() {
    if (!_live) return;
    const PhysicsMaterial2D* material = EffectiveMaterial();
    if (material != _materialSeen || (material && material->Version() != _materialVersion)) ApplyMaterial();
    if (!GetTransform()->HasChanged()) return;
    Rigidbody2D* body = FindRigidbody();
    // A collider that moves along with its body keeps the same local-to-body transform, and its
    // fixtures follow the body. A new body, a changed scale or a move relative to the body needs
    // new fixtures.
    if (body != _attached || !LocalToBody(body).NearlyEquals(_builtWith)) {
        Rebuild();
        return;
    }
    if (_ownBody) {
        b2Vec2 p;
        float angle;
        PoseOf(GetTransform(), p, angle);
        // An unchanged pose is skipped, so neighbours are not woken for nothing. They are woken
        // before the move, while the contacts still describe the old place.
        if ((p != _ownBody->GetPosition() || angle != _ownBody->GetAngle()) && UsablePose(*this, p, angle)) {
            PhysicsWorld2D::WakeTouching(_ownBody);
            WorldEdit::SetTransform(_ownBody, p, angle);
        }
    }
}

Bounds Collider2D::Bounds() const {
    PhysicsWorld2D::Sync();
    Vector3 position = GetTransform()->Position();
    if (_fixtures.empty()) return Engine::Bounds(position, Vector3::Zero());
    float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first point sets both corners. A circle at (2, 1) with radius 0.5
    // gives (1.5, 0.5) to (2.5, 1.5).
    b2Vec2 lo(inf, inf), hi(-inf, -inf);
    auto grow = [&](const b2Vec2& p, float r) {
        lo = b2Min(lo, b2Vec2(p.x - r, p.y - r));
        hi = b2Max(hi, b2Vec2(p.x + r, p.y + r));
    };
    for (b2Fixture* f : _fixtures) {
        // Fixture geometry is in body space; the body's transform takes it to the world.
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* shape = f->GetShape();
        switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            grow(b2Mul(xf, c->m_p), c->m_radius);
            break;
        }
        case b2Shape::e_polygon: {
            auto* poly = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < poly->m_count; ++i)
                grow(b2Mul(xf, poly->m_vertices[i]), 0.0f);
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(shape);
            grow(b2Mul(xf, e->m_vertex1), 0.0f);
            grow(b2Mul(xf, e->m_vertex2), 0.0f);
            break;
        }
        default:
            break;
        }
    }
    Engine::Bounds bounds;
    bounds.SetMinMax({lo.x, lo.y, position.z}, {hi.x, hi.y, position.z});
    return bounds;
}

// Runs Box2D's distance test between each shape and the point, treated as a shape of radius 0, and
// keeps the nearest result. For a circle of radius 1 at the origin and the point (3, 0), the
// distance is 2 and the answer (1, 0).
Vector2 Collider2D::ClosestPoint(Vector2 position) const {
    PhysicsWorld2D::Sync();
    b2Vec2 point(position.x, position.y);
    b2DistanceProxy pointProxy;
    pointProxy.Set(&point, 1, 0.0f);
    float best = std::numeric_limits<float>::infinity();
    Vector2 closest = position;
    for (b2Fixture* f : _fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2DistanceInput input;
            input.proxyA.Set(shape, child);
            // Polygons and edges carry a collision skin; the closest point is on the outline itself.
            if (shape->GetType() != b2Shape::e_circle) input.proxyA.m_radius = 0.0f;
            input.proxyB = pointProxy;
            input.transformA = f->GetBody()->GetTransform();
            // The point is already in world space.
            input.transformB.SetIdentity();
            input.useRadii = true;
            b2SimplexCache cache;
            // Box2D reads the cache as a starting guess; a count of 0 tells it there is none.
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            // Zero means inside or touching, and no other shape can be nearer.
            if (output.distance <= 0.0f) return position;
            if (output.distance < best) {
                best = output.distance;
                closest = ToVector(output.pointA);
            }
        }
    }
    return closest;
}

// Box2D's point test is false for edges, so a collider made of segments alone does not contain a
// point, not even one on its line.
bool Collider2D::OverlapPoint(Vector2 point) const {
    PhysicsWorld2D::Sync();
    for (b2Fixture* f : _fixtures)
        if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
    return false;
}

} // namespace Engine
