#pragma once

#include "Consent/IDialog.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace Consent {

// The consent dialog of the launcher: the endpoint's message, the developer's name with the two
// links, and "disagree" / "agree" buttons (in Japanese when the system speaks it). It stays on
// screen until the launcher scene is replaced.
// Serialised fields: _messageText, _developerText, _disagreeText, _agreeText, _titleText (labels;
// the title is optional), _disagreeButton, _agreeButton.
class DefaultDialog : public Engine::Behaviour, public IDialog {
public:
    static constexpr const char* JapaneseDisagreeLabel = "同意しない";
    static constexpr const char* JapaneseAgreeLabel = "同意する";
    static constexpr const char* JapaneseTitle = "プライバシーについて";
    static constexpr float PollSeconds = 0.1f;

    void SetText(const std::string& messageText, const std::string& developerText) override;
    Engine::Task<bool> WaitConsent() override;
    void OnAgree();
    void OnDisagree();

    bool IsSelected() const { return _isSelected; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;

private:
    Engine::Routine PollSelection(Engine::TaskCompletionSource<bool> answer);

    bool _isSelected = false;
    bool _isAgree = false;
    Engine::Ref<Engine::UI::Text> _messageText;
    Engine::Ref<Engine::UI::Text> _developerText;
    Engine::Ref<Engine::UI::Text> _disagreeText;
    Engine::Ref<Engine::UI::Text> _agreeText;
    Engine::Ref<Engine::UI::Text> _titleText;
    Engine::Ref<Engine::UI::Button> _disagreeButton;
    Engine::Ref<Engine::UI::Button> _agreeButton;
};

} // namespace Consent
