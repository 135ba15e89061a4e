#pragma once

#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

// The finger that shows where to draw; hidden from the start, hidden again at each accepted touch.
class TutorialFingerView : public Engine::Behaviour {
public:
    void Awake() override;
    void Show();
    void Hide();
};

} // namespace App::Game::View
