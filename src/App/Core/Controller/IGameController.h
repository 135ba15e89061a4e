/*
 * Lets a caller report a stage's clear or game over through an abstract interface.
 */
#pragma once

namespace App::Core::Controller {

class IGameController {
public:
    virtual ~IGameController() = default;
    virtual void Clear() = 0;
    virtual void GameOver() = 0;
};

} // namespace App::Core::Controller
