/*
 * Separates the player's clear reaction from the handling of a collected item's kind.
 */
#pragma once

#include "App/Game/Const/InGameEnums.h"

namespace App::Game::View {

class IPlayerClearView {
public:
    virtual ~IPlayerClearView() = default;
    virtual void Execute() = 0;
    virtual void GetItem(Const::kItemType itemType) = 0;
};

} // namespace App::Game::View
