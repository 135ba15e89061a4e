#include "App/Game/View/BeeView.h"

#include "App/Core/Const/Define.h"
#include "App/Game/Const/InspectorData.h"
#include "App/Game/View/AttackerTarget.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/RaycastBatch2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/SoundManager.h"

#include <algorithm>
#include <cmath>

INKGUARD_REGISTER_COMPONENT(App::Game::View::BeeView);

namespace App::Game::View {

using Engine::Vector2;

namespace {
// Bees sit on the "Ignore Raycast" layer so that they never block each other's view.
constexpr std::uint32_t kSightMask = ~(1u << 2);
constexpr float kProbe = 1.6f;

Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * 0.017453292f, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool IsBoy(Engine::Collider2D& collider) {
    auto* body = collider.AttachedRigidbody();
    auto* object = body ? body->GetSceneObject() : collider.GetSceneObject();
    return object && object->CompareTag(Const::InspectorData::Tag::Player);
}

// What may stand in the way: the Boy himself, or only a trigger.
bool LetsThrough(Engine::Collider2D& collider) {
    return IsBoy(collider) || collider.IsTrigger();
}
} // namespace

void BeeView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
    visitor.Field("_art", _art);
    visitor.Field("_Speed", _Speed);
    visitor.Field("_Gain", _Gain);
    visitor.Field("_Side", _Side);
    visitor.Field("_Radius", _Radius);
    visitor.Field("_Delay", _Delay);
}

void BeeView::Awake() {
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void BeeView::PlayStart() {
    _released = true;
    _sinceRelease = 0.0f;
    _boy = AttackerTarget::FindBoy(*this);
}

void BeeView::Execute(Engine::Vector3) {
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(Core::Const::Define::kSe::Stab));
}

bool BeeView::Clear(const Engine::RaycastBatch2D& batch, Vector2 from, Vector2 dir, float length) const {
    // Start outside the bee's own body: a ray from inside a collider hits it at once.
    Vector2 origin = from + dir * (_Radius + 0.02f);
    return batch.FirstPasses(origin, dir, length, LetsThrough);
}

void BeeView::Update() {
    auto* art = _art.Get();
    if (_facing == 0 || !art) return;
    Engine::Vector3 scale = art->LocalScale();
    const float x = _facing < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
    // An unchanged scale is not set again: it would mark the pose moved.
    if (x != scale.x) {
        scale.x = x;
        art->SetLocalScale(scale);
    }
}

void BeeView::FixedUpdate() {
    auto* body = _rigidbody.Get();
    if (!_released || !body) return;
    _sinceRelease += Engine::Time::FixedDeltaTime();
    if (_sinceRelease < _Delay) return;
    if (body->IsKinematic()) body->SetIsKinematic(false);
    auto* boy = _boy.Get();
    if (!boy) return;
    Vector2 p = body->Position();
    Vector2 to = Vector2(boy->Position()) - p;
    float distance = to.Magnitude();
    if (distance < 1e-5f) return;
    Vector2 dir = to / distance;
    Vector2 heading = dir;
    // Up to sixteen short probes round the bee: what they may meet is picked out once. The straight
    // way may reach further; it looks at the whole world.
    const float probe = _Radius + 0.02f + kProbe + 0.01f;
    const Engine::RaycastBatch2D around({p.x - probe, p.y - probe}, {p.x + probe, p.y + probe}, kSightMask);
    if (!Clear(around, p, dir, distance)) {
        // Sweep outward from the straight way, own side first, for a way that is open for a while.
        heading = Rotate(dir, 180.0f);
        for (float angle = 20.0f; angle <= 170.0f; angle += 20.0f) {
            Vector2 a = Rotate(dir, angle * _Side), b = Rotate(dir, -angle * _Side);
            if (Clear(around, p, a, kProbe)) {
                heading = a;
                break;
            }
            if (Clear(around, p, b, kProbe)) {
                heading = b;
                break;
            }
        }
    }
    _heading = heading;
    // Turned when the frame is drawn: a pose changed between bees would have the next one's rays
    // gather the world again.
    if (std::fabs(heading.x) > 0.2f) _facing = heading.x < 0.0f ? -1 : 1;
    body->AddForce((heading * _Speed - body->Velocity()) * (body->Mass() * _Gain));
}

} // namespace App::Game::View
