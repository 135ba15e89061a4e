/*
 * Switches the player's face to one of the listed types.
 */
#pragma once

#include "App/Game/Const/InGameEnums.h"

namespace App::Game::View {

class IPlayerFaceView {
public:
    virtual ~IPlayerFaceView() = default;
    virtual void SetType(Const::kPlayerFace face) = 0;
};

} // namespace App::Game::View
