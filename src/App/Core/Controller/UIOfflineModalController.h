/*
 * Declares the modal's interface around one OK button and a close delegate. Button is only
 * forward-declared here, so a source file that calls into _btnOk must include its full header.
 */
#pragma once

#include "App/Core/Const/DelegateDefine.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine::UI {
class Button;
}

namespace App::Core::Controller {

// The modal shown while no network is reachable.
class UIOfflineModalController : public Engine::Behaviour {
public:
    Const::DelegateDefine::Delegate DelegateOnClose;

    void Show();
    void Hide();
    void OnClickOk();

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::UI::Button> _btnOk;
};

} // namespace App::Core::Controller
