/*
 * Copies another component's field of view onto the camera of this object: Awake resolves both
 * ends once, then a subscription does all later work.
 */
#include "LoomLib/FollowFov.h"

#include "LoomLib/CameraAdjustFieldOfView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::FollowFov);

namespace LoomLib {

void FollowFov::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_followCameraAdjustFieldOfView", _followCameraAdjustFieldOfView);
}

void FollowFov::Awake() {
    _camera = GetComponent<Engine::Camera>();
    auto* followed = _followCameraAdjustFieldOfView.Get();
    if (!_camera || !followed) {
        Engine::Debug::LogError("FollowFov on " + Name() +
                                (!_camera ? ": no camera on the object" : ": nothing to follow"));
        return;
    }
    // The followed component must be set before Awake, which is where it is read. The lambda looks
    // the camera up at each change and skips a null result.
    followed->ObservableOnChangeFov()
        .Subscribe([camera = _camera](const float& fov) {
            if (auto* c = camera.Get()) c->SetFieldOfView(fov);
        })
        .AddTo(this);
}

} // namespace LoomLib
