/*
 * Gives the player a single entry point for the start of play.
 */
#pragma once

namespace App::Game::View {

class IPlayerPlayStartView {
public:
    virtual ~IPlayerPlayStartView() = default;
    virtual void Execute() = 0;
};

} // namespace App::Game::View
