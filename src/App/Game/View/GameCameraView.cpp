#include "App/Game/View/GameCameraView.h"

#include "Engine/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::GameCameraView);
