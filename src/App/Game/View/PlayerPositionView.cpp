/*
 * Removes the placeholder figure as soon as the component wakes.
 */
#include "App/Game/View/PlayerPositionView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerPositionView);

namespace App::Game::View {

void PlayerPositionView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_dummyObject", _dummyObject);
}

void PlayerPositionView::Awake() {
    // Only the figure is destroyed; this object and its transform stay, so the start position can
    // still be read.
    if (Engine::SceneObject* dummy = _dummyObject.Get()) Engine::Object::Destroy(dummy);
}

} // namespace App::Game::View
