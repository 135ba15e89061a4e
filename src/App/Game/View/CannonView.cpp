/*
 * Fires a limited series of balls at the Boy, timed in fixed steps from the start of play.
 * PlayStart resets the clock and the shot counter, FixedUpdate advances the clock and calls Fire
 * when the next shot is due, and Fire aims, spawns the ball and gives it its launch velocity.
 * Start also aims once, so the barrel already points to the right side before play.
 */
#include "App/Game/View/CannonView.h"

#include "App/Game/View/AttackerTarget.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Content/Template.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/TransformTweens.h"
#include "LoomLib/Helper/VelocityHelper.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::CannonView);

namespace App::Game::View {

void CannonView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_BallTemplate", _BallTemplate);
    visitor.Field("_muzzle", _muzzle);
    visitor.Field("_barrel", _barrel);
    visitor.Field("_shotSound", _shotSound);
    visitor.Field("_smoke", _smoke);
    visitor.Field("_Degree", _Degree);
    visitor.Field("_FirstDelay", _FirstDelay);
    visitor.Field("_Interval", _Interval);
    visitor.Field("_Count", _Count);
}

void CannonView::Start() {
    Aim(AttackerTarget::FindBoy(*this));
}

void CannonView::Aim(const Engine::Transform* boy) {
    auto* barrel = _barrel.Get();
    if (!barrel || !boy) return;
    bool left = boy->Position().x < GetTransform()->Position().x;
    // Mirrored for a Boy on the left: with 30 degrees the barrel turns to 150 there and to 30 on
    // the right.
    barrel->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, left ? 180.0f - _Degree : _Degree));
}

void CannonView::PlayStart() {
    _playing = true;
    _clock = 0.0f;
    _fired = 0;
}

void CannonView::FixedUpdate() {
    if (!_playing || _fired >= _Count) return;
    _clock += Engine::Time::FixedDeltaTime();
    // Due times count from play start, so rounding to fixed steps does not add up: 0.3, 1.2 and 3
    // balls give 0.3, 1.5 and 2.7 seconds.
    if (_clock >= _FirstDelay + _Interval * static_cast<float>(_fired)) Fire();
}

void CannonView::Fire() {
    // Counted before the checks, so a shot without template or Boy is used up, not retried on
    // every step.
    ++_fired;
    auto* boy = AttackerTarget::FindBoy(*this);
    if (!_BallTemplate || !boy) return;
    // Aiming comes before the muzzle is read, because turning the barrel moves a muzzle attached
    // to it.
    Aim(boy);
    Engine::Vector3 from = _muzzle ? _muzzle->Position() : GetTransform()->Position();
    // The ball belongs to the stage, so it goes with it.
    auto* ball = Engine::Instantiate(*_BallTemplate, GetTransform()->Root(), from);
    if (!ball) return;
    Engine::Vector3 delta = boy->Position() - from;
    delta.z = 0.0f;
    Engine::Vector3 v = LoomLib::Helper::VelocityHelper::CalcInitialVelocity(_Degree, delta);
    if (auto* body = ball->GetComponent<Engine::Rigidbody2D>()) body->SetVelocity({v.x, v.y});
    if (auto* sound = _shotSound.Get()) sound->Play();
    if (auto* smoke = _smoke.Get()) smoke->Play();
    if (auto* barrel = _barrel.Get()) Engine::Tween::TransformTweens::ShakePosition(barrel, 0.2f, 0.06f);
}

} // namespace App::Game::View
