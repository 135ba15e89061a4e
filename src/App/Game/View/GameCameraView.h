#pragma once

#include "Engine/Behaviour.h"

namespace App::Game::View {

// The stage camera. The in-game composition hands it to the game presenter, which only holds it;
// its camera-scale behaviour belongs with the player and stage visuals.
class GameCameraView : public Engine::Behaviour {};

} // namespace App::Game::View
