/*
 * Holds a stage object's rigid body still by making it kinematic in Awake, then lets PlayStart
 * release it to the physics.
 */
#include "App/Game/View/StageBodyReleaseView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Rigidbody2D.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::StageBodyReleaseView);

namespace App::Game::View {

void StageBodyReleaseView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
}

void StageBodyReleaseView::Awake() {
    auto* body = _rigidbody.Get();
    // A missing body is logged here once; PlayStart then passes over it silently.
    if (!body) {
        Engine::Debug::LogError("StageBodyReleaseView on " + Name() + ": no _rigidbody to hold");
        return;
    }
    body->SetIsKinematic(true);
}

void StageBodyReleaseView::PlayStart() {
    // Awake must have run first, or its hold would undo this release.
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(false);
}

} // namespace App::Game::View
