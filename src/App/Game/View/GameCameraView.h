#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace LoomLib {
class CameraAdjustFieldOfView;
}

namespace App::Game::View {

// The stage camera: its size follows the camera scale of the running game, and it can shake.
class GameCameraView : public Engine::Behaviour {
public:
    void Shake(float strong);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;

private:
    Engine::Ref<LoomLib::CameraAdjustFieldOfView> _fovAdjuster;
};

} // namespace App::Game::View
