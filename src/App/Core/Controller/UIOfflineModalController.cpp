/*
 * Shows a modal with a single OK button and tells its listeners through DelegateOnClose when that
 * button closes it; calling Hide directly does not notify them.
 */
#include "App/Core/Controller/UIOfflineModalController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::UIOfflineModalController);

namespace App::Core::Controller {

void UIOfflineModalController::Awake() {
    if (_btnOk) _btnOk->OnClick().Subscribe([this] { OnClickOk(); }).AddTo(this);
}

void UIOfflineModalController::Show() {
    GetSceneObject()->SetActive(true);
}

void UIOfflineModalController::Hide() {
    GetSceneObject()->SetActive(false);
}

// Hides before notifying, so a listener that calls Show again from the delegate keeps the modal
// open.
void UIOfflineModalController::OnClickOk() {
    Hide();
    DelegateOnClose.Invoke();
}

void UIOfflineModalController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_btnOk", _btnOk);
}

} // namespace App::Core::Controller
