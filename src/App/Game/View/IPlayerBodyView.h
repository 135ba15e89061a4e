/*
 * Gives access to the player body's transform without exposing the class behind it.
 */
#pragma once

namespace Engine {
class Transform;
}

namespace App::Game::View {

class IPlayerBodyView {
public:
    virtual ~IPlayerBodyView() = default;
    virtual Engine::Transform* GetTransform() const = 0;
};

} // namespace App::Game::View
