#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Camera;
}

namespace App::Game::View {

// Keeps the invisible side walls on the visible screen edges of a camera centred on x = 0.
class PlayerWallView : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Update() override;

private:
    Engine::Ref<Engine::Camera> _followCamera;
    Engine::Ref<Engine::Transform> _leftWallTransform;
    Engine::Ref<Engine::Transform> _rightWallTransform;
};

} // namespace App::Game::View
