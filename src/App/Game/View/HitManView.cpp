/*
 * Holds the hit man still until play starts, then sends him along his route with walk animation
 * and step sound. PlayStart hands the route's points to the mover, and Execute plays the stab
 * sound and ends the animation and steps.
 */
#include "App/Game/View/HitManView.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Service/IRouteGenerator.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/Animation.h"
#include "LoomLib/SoundManager.h"
#include "LoomLib/View/BodyAddForceMover2D.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::HitManView);

namespace App::Game::View {

void HitManView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
    visitor.Field("_mover", _mover);
    visitor.Field("_route", _route);
    visitor.Field("_walk", _walk);
    visitor.Field("_stepSound", _stepSound);
}

void HitManView::Awake() {
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void HitManView::PlayStart() {
    // Comes before the mover starts, because forces do not move a kinematic body.
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(false);
    // Without mover or route he is still released into the physics, but stands without animation
    // or steps.
    if (!_mover || !_route) return;
    std::vector<Engine::Vector2> positions;
    for (auto p : _route->GetPoints())
        positions.push_back(Engine::Vector2(p));
    _mover->SetPositions(positions);
    _mover->Play();
    if (auto* walk = _walk.Get()) walk->Play();
    if (auto* sound = _stepSound.Get()) sound->Play();
}

void HitManView::Execute(Engine::Vector3) {
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(Core::Const::Define::kSe::Stab));
    if (auto* walk = _walk.Get()) walk->Stop();
    if (auto* sound = _stepSound.Get()) sound->Stop();
}

} // namespace App::Game::View
