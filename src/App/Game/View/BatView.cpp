/*
 * Moves the bat along its route until a line touches it, then hands it over to physics for good.
 * The mover and the flap sound run from PlayStart to the stun, and _stunned keeps both a second
 * stun and a later PlayStart from having any effect.
 */
#include "App/Game/View/BatView.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Service/IRouteGenerator.h"
#include "App/Game/Const/InspectorData.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/SoundManager.h"
#include "LoomLib/View/BodyMover2D.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::BatView);

namespace App::Game::View {

void BatView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
    visitor.Field("_mover", _mover);
    visitor.Field("_route", _route);
    visitor.Field("_flapSound", _flapSound);
}

void BatView::Awake() {
    // While the mover drives the bat, gravity must not pull it off its route.
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void BatView::PlayStart() {
    if (_stunned || !_mover || !_route) return;
    std::vector<Engine::Vector2> positions;
    for (auto p : _route->GetPoints())
        positions.push_back(Engine::Vector2(p));
    _mover->SetPositions(positions);
    _mover->Play();
    if (auto* sound = _flapSound.Get()) sound->Play();
}

// Only the bite's sound; the death itself follows from NeedDead and DeadType, which the player
// presenter reads.
void BatView::Execute(Engine::Vector3) {
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(Core::Const::Define::kSe::Stab));
}

void BatView::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    auto isLine = [](const Engine::SceneObject* o) {
        return o && o->CompareTag(Const::InspectorData::Tag::Line);
    };
    // The tag is looked for on the touched object and on its rigidbody's object, since a collider
    // may sit on a child of the tagged line.
    if (_stunned || !(isLine(collision.sceneObject) ||
                      (collision.rigidbody && isLine(collision.rigidbody->GetSceneObject()))))
        return;
    _stunned = true;
    // The mover stops before the body turns dynamic, so the two do not both drive it.
    if (auto* mover = _mover.Get()) mover->Stop();
    if (auto* sound = _flapSound.Get()) sound->Stop();
    if (auto* body = _rigidbody.Get()) {
        body->SetIsKinematic(false);
        body->SetGravityScale(1.0f);
    }
    // A stunned bat is only a falling body.
    GetSceneObject()->SetTag("Untagged");
}

} // namespace App::Game::View
