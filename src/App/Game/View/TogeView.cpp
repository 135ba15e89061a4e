/*
 * Pins the spikes' body in Awake by making it kinematic, so gravity cannot move it while the stage
 * waits, and PlayStart undoes that.
 */
#include "App/Game/View/TogeView.h"

#include "App/Core/Const/Define.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "LoomLib/SoundManager.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::TogeView);

namespace App::Game::View {

void TogeView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
}

void TogeView::Awake() {
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void TogeView::PlayStart() {
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(false);
}

// The contact point is ignored: the stab sounds the same wherever it lands.
void TogeView::Execute(Engine::Vector3) {
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(Core::Const::Define::kSe::Stab));
}

} // namespace App::Game::View
