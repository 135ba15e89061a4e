/*
 * Turns 2D physics contacts of the player's rigid body into CollisionHitData for subscribers.
 * Awake hooks the contact trigger on the body's object; collision and trigger enters go out on one
 * subject and trigger exits on another. FromCollision and FromTrigger build the data, and both use
 * DirectionTo for the direction. Positions are measured from this component's transform, which
 * need not be the body's.
 */
#include "App/Game/View/PlayerHitDetect2DView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rx/ContactTrigger2D.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerHitDetect2DView);

namespace App::Game::View {

namespace {
// Shortest distance that still gives a direction; it keeps DirectionTo from dividing by zero or
// nearly zero.
constexpr float kMinDirectionLength = 0.00001f;

Engine::Vector3 Flat(Engine::Vector2 p) {
    return {p.x, p.y, 0.0f};
}
} // namespace

void PlayerHitDetect2DView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
}

void PlayerHitDetect2DView::Awake() {
    Engine::Rigidbody2D* body = _rigidbody.Get();
    // Without a body there is no object to listen on, so both observables stay silent.
    if (!body) {
        Engine::Debug::LogError("PlayerHitDetect2DView on " + Name() +
                                ": no _rigidbody, so no contacts are reported");
        return;
    }
    // The trigger sits on the body's object, not on this one, because that is where the contacts
    // are listened for.
    auto* contacts = Engine::Rx::ContactTrigger2D::GetOrAdd(body->GetSceneObject());
    contacts->OnCollisionEnter2DAsObservable()
        .Subscribe([this](const Engine::Collision2D& collision) { _onHit.OnNext(FromCollision(collision)); })
        .AddTo(this);
    contacts->OnTriggerEnter2DAsObservable()
        .Subscribe([this](Engine::Collider2D* const& other) { _onHit.OnNext(FromTrigger(other)); })
        .AddTo(this);
    contacts->OnTriggerExit2DAsObservable()
        .Subscribe([this](Engine::Collider2D* const& other) { _onExit.OnNext(FromTrigger(other)); })
        .AddTo(this);
}

Const::CollisionHitData PlayerHitDetect2DView::FromCollision(const Engine::Collision2D& collision) const {
    Const::CollisionHitData data;
    // In a collision, otherCollider is the player's side and collider the side that was hit.
    // SelfObject is therefore the object of the touching collider, which may be a child of the
    // body.
    data.SelfObject = collision.otherCollider ? collision.otherCollider->GetSceneObject() : nullptr;
    // A body stands for all its colliders: a trap may carry its collider on a child.
    Engine::SceneObject* other =
        collision.rigidbody ? collision.rigidbody->GetSceneObject() : collision.sceneObject;
    data.HitObject = other;
    // Only the first contact point is reported, even when the shapes touch at several.
    if (collision.ContactCount() > 0) {
        data.HitPoint = Flat(collision.GetContact(0).point);
    } else if (collision.collider) {
        // An enter always has a point; should one ever lack it, the nearest point stands in.
        Engine::Vector3 own = GetTransform()->Position();
        data.HitPoint = Flat(collision.collider->ClosestPoint({own.x, own.y}));
    }
    data.Direction = DirectionTo(other);
    return data;
}

Const::CollisionHitData PlayerHitDetect2DView::FromTrigger(Engine::Collider2D* other) const {
    Const::CollisionHitData data;
    Engine::Rigidbody2D* body = _rigidbody.Get();
    // A trigger event names only the other collider, so the player's side is given as the body's
    // object.
    data.SelfObject = body ? body->GetSceneObject() : nullptr;
    // The data then carries SelfObject alone, with no hit object.
    if (!other) return data;
    // This is the collider's own object, while FromCollision prefers the object of the rigid body;
    // for a collider on a child the two differ.
    data.HitObject = other->GetSceneObject();
    Engine::Vector3 own = GetTransform()->Position();
    // A trigger has no contact points, so the point of the other collider nearest to this
    // transform is used.
    data.HitPoint = Flat(other->ClosestPoint({own.x, own.y}));
    data.Direction = DirectionTo(other->GetSceneObject());
    return data;
}

Engine::Vector3 PlayerHitDetect2DView::DirectionTo(const Engine::SceneObject* hitObject) const {
    if (!hitObject) return Engine::Vector3::Zero();
    // Runs from this transform to the hit object's origin, not to the hit point. An offset of (3,
    // 4, 0) has length 5 and gives (0.6, 0.8, 0).
    Engine::Vector3 delta = hitObject->GetTransform()->Position() - GetTransform()->Position();
    float length = delta.Magnitude();
    if (length <= kMinDirectionLength) return Engine::Vector3::Zero();
    return delta / length;
}

} // namespace App::Game::View
