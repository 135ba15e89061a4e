#pragma once

#include "Engine/Scene/Behaviour.h"

namespace App::Core::View {

// A piece of the title that scene content shows and hides on its own.
class UITitleContainerView : public Engine::Behaviour {
public:
    void Show();
    void Hide();
};

} // namespace App::Core::View
