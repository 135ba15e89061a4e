/*
 * Holds the player's body kinematic from Awake and hands it to the physics in Execute, which also
 * hides the objects meant for the time before play.
 */
#include "App/Game/View/PlayerPlayStart2DView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerPlayStart2DView);

namespace App::Game::View {

void PlayerPlayStart2DView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
    visitor.Field("_Mass", _Mass);
    visitor.Field("_hideObjects", _hideObjects);
}

void PlayerPlayStart2DView::Awake() {
    auto* body = _rigidbody.Get();
    if (!body) return;
    body->SetIsKinematic(true);
    // The mass comes from this component and replaces the one set on the body.
    body->SetMass(_Mass);
}

void PlayerPlayStart2DView::Execute() {
    // A missing body does not stop the hiding below.
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(false);
    for (auto& hide : _hideObjects)
        if (auto* o = hide.Get()) o->SetActive(false);
}

} // namespace App::Game::View
