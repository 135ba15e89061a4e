/*
 * Turns two buttons into one awaited yes or no. A click only records the choice in two flags; a
 * routine started by WaitConsent polls them and completes the task. SetText fills the labels
 * independently of that, and any label or button left unset is skipped.
 */
#include "Consent/DefaultDialog.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Device/Application.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

INKGUARD_REGISTER_COMPONENT(Consent::DefaultDialog);

namespace Consent {

void DefaultDialog::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_messageText", _messageText);
    visitor.Field("_developerText", _developerText);
    visitor.Field("_disagreeText", _disagreeText);
    visitor.Field("_agreeText", _agreeText);
    visitor.Field("_titleText", _titleText);
    visitor.Field("_disagreeButton", _disagreeButton);
    visitor.Field("_agreeButton", _agreeButton);
}

void DefaultDialog::Start() {
    if (_agreeButton) _agreeButton->OnClick().Subscribe([this] { OnAgree(); }).AddTo(this);
    if (_disagreeButton) _disagreeButton->OnClick().Subscribe([this] { OnDisagree(); }).AddTo(this);
}

void DefaultDialog::SetText(const std::string& messageText, const std::string& developerText) {
    if (_messageText) _messageText->SetText(messageText);
    if (_developerText) _developerText->SetText(developerText);
    // In other languages these three labels keep the text the template gave them.
    if (Engine::Application::SystemLanguage() == Engine::SystemLanguage::Japanese) {
        if (_disagreeText) _disagreeText->SetText(JapaneseDisagreeLabel);
        if (_agreeText) _agreeText->SetText(JapaneseAgreeLabel);
        if (_titleText) _titleText->SetText(JapaneseTitle);
    }
}

Engine::Task<bool> DefaultDialog::WaitConsent() {
    Engine::TaskCompletionSource<bool> answer;
    StartRoutine(PollSelection(answer));
    return answer.GetTask();
}

// The completion source is taken by value, so the routine has its own copy after WaitConsent
// returns.
Engine::Routine DefaultDialog::PollSelection(Engine::TaskCompletionSource<bool> answer) {
    // Checked before the first wait, so a choice made earlier is reported at once. Otherwise
    // checks come about 0.1 s apart: a press at 0.25 s is picked up at roughly 0.3 s.
    while (!_isSelected)
        co_await Engine::WaitForSecondsRealtime(PollSeconds);
    answer.SetResult(_isAgree);
}

// If both buttons are pressed between two polls, the later press wins, since each overwrites
// _isAgree.
void DefaultDialog::OnAgree() {
    _isSelected = true;
    _isAgree = true;
}

void DefaultDialog::OnDisagree() {
    _isSelected = true;
    _isAgree = false;
}

} // namespace Consent
