/*
 * Builds the dialog from its template, fills in the texts and turns its yes or no into an optional
 * answer. Each failure to get a dialog ends in an empty answer, which stays distinct from false, a
 * player who disagreed.
 */
#include "Consent/ConsentDialogPresenter.h"

#include "Consent/IDialog.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"

namespace Consent {

Engine::Task<std::optional<bool>> ConsentDialogPresenter::ShowDialog(const std::string& text,
                                                                     const std::string& developerText) {
    Engine::TaskCompletionSource<std::optional<bool>> answer;
    Engine::SceneObject* dialogObject =
        _consentDialogTemplate ? Engine::Instantiate(_consentDialogTemplate) : nullptr;
    IDialog* dialog = dialogObject ? dialogObject->GetComponentInChildren<IDialog>() : nullptr;
    if (!dialog) {
        Engine::Debug::LogError(!_consentDialogTemplate ? "Consent dialog: no dialog template"
                                : !dialogObject         ? "Consent dialog: the template could not be built"
                                                : "Consent dialog: the template has no dialog component");
        // An object built without a dialog component could never be answered, so it is not left on
        // screen.
        if (dialogObject) Engine::Object::Destroy(dialogObject);
        answer.SetResult(std::nullopt);
        return answer.GetTask();
    }
    dialog->SetText(text, developerText);
    // The lambda keeps its own copy of the completion source, because the answer normally comes
    // after this function has returned.
    dialog->WaitConsent().Then([answer](const bool& agreed) { answer.SetResult(agreed); });
    return answer.GetTask();
}

} // namespace Consent
