/*
 * Separates the player's idle behaviour from the reaction to a lost item.
 */
#pragma once

namespace App::Game::View {

class IPlayerIdleView {
public:
    virtual ~IPlayerIdleView() = default;
    virtual void Execute() = 0;
    virtual void LossItem() = 0;
};

} // namespace App::Game::View
