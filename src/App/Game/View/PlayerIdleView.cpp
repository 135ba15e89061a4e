/*
 * Sends the idle and hungry faces to the shared face view, and does nothing when that reference is
 * empty.
 */
#include "App/Game/View/PlayerIdleView.h"

#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerIdleView);

namespace App::Game::View {

void PlayerIdleView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_playerFaceView", _playerFaceView);
}

void PlayerIdleView::Execute() {
    // Idle is not held back by Eating, so this also ends the eating face.
    if (auto* face = _playerFaceView.Get()) face->SetType(Const::kPlayerFace::Idle);
}

void PlayerIdleView::LossItem() {
    if (auto* face = _playerFaceView.Get()) face->SetType(Const::kPlayerFace::HungryIdle);
}

} // namespace App::Game::View
