#pragma once

#include "App/Core/Const/kCoinDrawStatus.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

namespace Engine::UI {
class RichText;
}

namespace App::Core::View {

// The coin counter: the stored total, counting up to a new one when asked.
class UICoinText : public Engine::Behaviour {
public:
    void OnChangeDrawStatus(Const::kCoinDrawStatus status);

    void Awake() override;

private:
    Engine::Ref<Engine::UI::RichText> _mText;
};

} // namespace App::Core::View
