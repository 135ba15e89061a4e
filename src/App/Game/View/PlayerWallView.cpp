/*
 * Moves two walls to the left and right edges of an orthographic camera's view, recomputed each
 * frame so that they follow changes of zoom or aspect.
 */
#include "App/Game/View/PlayerWallView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerWallView);

namespace App::Game::View {

namespace {
void PlaceAtX(Engine::Transform* wall, float x) {
    if (!wall) return;
    // Height and depth are kept; only x is set.
    Engine::Vector3 p = wall->Position();
    // Moving a wall every frame would rebuild its collider every frame.
    if (p.x != x) wall->SetPosition({x, p.y, p.z});
}
} // namespace

void PlayerWallView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_followCamera", _followCamera);
    visitor.Field("_leftWallTransform", _leftWallTransform);
    visitor.Field("_rightWallTransform", _rightWallTransform);
}

void PlayerWallView::Update() {
    Engine::Camera* camera = _followCamera.Get();
    if (!camera) return;
    // Orthographic size is half the view height, so times the aspect it is half the width: size 5
    // and aspect 1.6 put the walls at -8 and 8.
    const float h = camera->OrthographicSize() * camera->Aspect();
    PlaceAtX(_leftWallTransform.Get(), -h);
    PlaceAtX(_rightWallTransform.Get(), h);
}

} // namespace App::Game::View
