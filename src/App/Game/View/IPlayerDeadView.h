/*
 * Takes the kind of death for both dying and damage, as two separate calls.
 */
#pragma once

#include "App/Game/Const/InGameEnums.h"

namespace App::Game::View {

class IPlayerDeadView {
public:
    virtual ~IPlayerDeadView() = default;
    virtual void Execute(Const::kDeadType deadType) = 0;
    virtual void Damage(Const::kDeadType deadType) = 0;
};

} // namespace App::Game::View
