#pragma once

#include "Engine/Runtime/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Template;
}

namespace Consent {

// Puts the consent dialog on screen and hands back the player's answer.
class ConsentDialogPresenter {
public:
    explicit ConsentDialogPresenter(std::shared_ptr<Engine::Template> consentDialogTemplate)
        : _consentDialogTemplate(std::move(consentDialogTemplate)) {}

    // True when the player agreed. Empty at once, with a log line, when no dialog could be built
    // (no template, a broken one, or one without an IDialog), so the caller can go on without it.
    Engine::Task<std::optional<bool>> ShowDialog(const std::string& text, const std::string& developerText);

private:
    std::shared_ptr<Engine::Template> _consentDialogTemplate;
};

} // namespace Consent
