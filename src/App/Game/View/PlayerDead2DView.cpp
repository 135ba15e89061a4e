/*
 * Shows how the player is hurt or dies. Both Execute and Damage go through ChangeFace, which asks
 * FaceFor for a face and passes it to the face view. Only Execute uses isDead, so the collider and
 * sound steps happen once.
 */
#include "App/Game/View/PlayerDead2DView.h"

#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Collider2D.h"
#include "LoomLib/SoundManager.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerDead2DView);

namespace App::Game::View {

using Const::kDeadType;
using Const::kPlayerFace;

void PlayerDead2DView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_needDisableColliders", _needDisableColliders);
    visitor.Field("_DeadSe", _DeadSe);
    visitor.Field("_faceView", _faceView);
    visitor.Field("isDead", isDead);
}

std::optional<kPlayerFace> PlayerDead2DView::FaceFor(kDeadType deadType) {
    // The order of tests is the priority: Drown and Explosion together give Drown, and None beside
    // either gives no change.
    if (Const::HasFlag(deadType, kDeadType::None)) return std::nullopt;
    if (Const::HasFlag(deadType, kDeadType::Drown)) return kPlayerFace::Drown;
    if (Const::HasFlag(deadType, kDeadType::Explosion)) return kPlayerFace::Charred;
    return kPlayerFace::Damage;
}

void PlayerDead2DView::ChangeFace(kDeadType deadType) {
    auto face = FaceFor(deadType);
    if (!face) return;
    if (auto* faceView = _faceView.Get()) faceView->SetType(*face);
}

void PlayerDead2DView::Execute(kDeadType deadType) {
    if (isDead) return;
    // Set before the effects, and for a None death as well: the face then stays, but the colliders
    // still go off and the sound plays.
    isDead = true;
    ChangeFace(deadType);
    for (auto& collider : _needDisableColliders)
        if (auto* c = collider.Get()) c->SetEnabled(false);
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(_DeadSe));
}

void PlayerDead2DView::Damage(kDeadType deadType) {
    // Leaves isDead, the colliders and the sound alone, so it may run many times before a death.
    ChangeFace(deadType);
}

} // namespace App::Game::View
