/*
 * Gives the animator a new random "RunOffset" each time the state is entered.
 */
#include "App/Game/StateMachine/RunCycleSetter.h"

#include "Engine/Core/Random.h"
#include "Engine/Rendering/Animator.h"

INKGUARD_REGISTER_STATE_MACHINE_BEHAVIOUR(App::Game::StateMachine::RunCycleSetter);

namespace App::Game::StateMachine {

void RunCycleSetter::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&) {
    // An integer is drawn and then scaled, so offsets fall on tenths: a 3 becomes 0.3.
    animator.SetFloat("RunOffset", static_cast<float>(Engine::Random::Range(0, 6)) * 0.1f);
}

} // namespace App::Game::StateMachine
