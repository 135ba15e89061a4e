#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Camera;
}

namespace LoomLib {

class CameraAdjustFieldOfView;

// Gives a second camera the field of view of a fitted one, from every change after it was created
// on (earlier values are not replayed).
// Serialised fields: _followCameraAdjustFieldOfView.
class FollowFov : public Engine::Behaviour {
public:
    void SetFollowed(CameraAdjustFieldOfView* followed) { _followCameraAdjustFieldOfView = followed; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<CameraAdjustFieldOfView> _followCameraAdjustFieldOfView;
    Engine::Ref<Engine::Camera> _camera;
};

} // namespace LoomLib
