/*
 * Turns clear and item events into face requests to a PlayerFaceView, which has the last word on
 * whether a request changes the face.
 */
#include "App/Game/View/PlayerClearView.h"

#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerClearView);

namespace App::Game::View {

void PlayerClearView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_faceView", _faceView);
}

void PlayerClearView::Execute() {
    // Has no effect while the face is Eating, because SetType turns Clear down in that state.
    if (auto* face = _faceView.Get()) face->SetType(Const::kPlayerFace::Clear);
}

void PlayerClearView::GetItem(Const::kItemType itemType) {
    auto* face = _faceView.Get();
    if (!face) return;
    // Food gives Eating, and a later Execute leaves that face in place.
    face->SetType(itemType == Const::kItemType::Food ? Const::kPlayerFace::Eating
                                                     : Const::kPlayerFace::Clear);
}

} // namespace App::Game::View
