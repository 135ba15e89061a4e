/*
 * Relays clicks on the retry button to subscribers and switches the overlay and that button on and
 * off separately.
 */
#include "App/Game/View/UIOutGameView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::UIOutGameView);

namespace App::Game::View {

void UIOutGameView::Awake() {
    // The handler captures this, so AddTo ties the subscription to the component's lifetime.
    if (_btnRetry) _btnRetry->OnClick().Subscribe([this] { _retrySubject.OnNext(); }).AddTo(this);
    Hide();
}

void UIOutGameView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_btnRetry", _btnRetry);
}

void UIOutGameView::Show() {
    GetSceneObject()->SetActive(true);
}

void UIOutGameView::Hide() {
    // The button is switched off too, so the next Show brings up the overlay without it until
    // ShowRetry is called.
    HideRetry();
    GetSceneObject()->SetActive(false);
}

void UIOutGameView::ShowRetry() {
    SetRetryActive(true);
}

void UIOutGameView::HideRetry() {
    SetRetryActive(false);
}

void UIOutGameView::SetRetryActive(bool active) {
    if (_btnRetry) _btnRetry->GetSceneObject()->SetActive(active);
}

} // namespace App::Game::View
