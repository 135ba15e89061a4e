#pragma once

#include "Engine/Rendering/StateMachineBehaviour.h"

namespace App::Game::StateMachine {

// On the state where the character is sad: starts its cycle at a random offset, so that several
// characters on screen do not move in step.
class SadCycleSetter : public Engine::StateMachineBehaviour {
public:
    // Sets "SadOffset" to one of 0, 0.1, ... 0.5.
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
};

} // namespace App::Game::StateMachine
