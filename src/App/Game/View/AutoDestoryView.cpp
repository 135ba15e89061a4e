/*
 * Destroys the component's scene object once _LifeTime has run out, counted from Start.
 */
#include "App/Game/View/AutoDestoryView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rx/Timer.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::AutoDestoryView);

namespace App::Game::View {

void AutoDestoryView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_LifeTime", _LifeTime);
}

void AutoDestoryView::Start() {
    // The callback captures this, so the subscription is tied to the component in case the object
    // is removed before the time is up.
    Engine::Rx::Timer(_LifeTime).Subscribe([this] { Engine::Object::Destroy(GetSceneObject()); }).AddTo(this);
}

} // namespace App::Game::View
