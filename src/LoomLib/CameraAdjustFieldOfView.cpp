/*
 * Fits a camera to the screen's shape by scaling the view it was set up with. Awake stores the
 * original field of view and orthographic size and makes the first fit; LateUpdate compares the
 * screen's revision number with the last one fitted and repeats the fit only when it differs. The
 * perspective path also publishes its results to subscribers, the orthographic one does not.
 */
#include "LoomLib/CameraAdjustFieldOfView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::CameraAdjustFieldOfView);

namespace LoomLib {

void CameraAdjustFieldOfView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("BaseAspectWidth", BaseAspectWidth);
    visitor.Field("BaseAspectHeight", BaseAspectHeight);
}

void CameraAdjustFieldOfView::Awake() {
    _camera = GetComponent<Engine::Camera>();
    Engine::Camera* camera = _camera.Get();
    if (!camera) {
        Engine::Debug::LogError("CameraAdjustFieldOfView on " + Name() + ": no camera on the object");
        return;
    }
    // Taken before the first fit, because each later fit starts from these values; starting from a
    // fitted value would compound the factor at each resize.
    _orgFov = camera->FieldOfView();
    _orgOrthographicSize = camera->OrthographicSize();
    if (camera->Orthographic()) {
        FitOrthographic();
        camera->SetOrthographicSize(_baseOrthographicSize);
    } else {
        SetFovScale(1.0f);
    }
    _fittedRevision = Engine::Screen::Revision();
}

void CameraAdjustFieldOfView::LateUpdate() {
    if (_fittedRevision == Engine::Screen::Revision()) return;
    _fittedRevision = Engine::Screen::Revision();
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    if (camera->Orthographic()) {
        FitOrthographic();
        SetOrthographicScale(_orthographicScale);
    } else {
        SetFovScale(_fovScale);
    }
}

void CameraAdjustFieldOfView::FitOrthographic() {
    // Width over height, so a narrower screen gets a larger size: for 750 x 1334 on a 1125 x 2436
    // screen, 0.562 / 0.462 is about 1.217, and a size of 5 becomes about 6.09. A wider screen
    // gets a smaller size.
    const float design = static_cast<float>(BaseAspectWidth) / static_cast<float>(BaseAspectHeight);
    const float screen =
        static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    _baseOrthographicSize = _orgOrthographicSize * (design / screen);
}

void CameraAdjustFieldOfView::SetFovScale(float scale) {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    _fovScale = scale;
    // Height over width here, the inverse of FitOrthographic: the same 1125 x 2436 screen gives
    // 2.165 / 1.779, again about 1.217, so 60 degrees becomes about 73.
    const float base = static_cast<float>(BaseAspectHeight) / static_cast<float>(BaseAspectWidth);
    const float screen =
        static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
    // Only a screen taller than the design needs a wider view.
    const float factor = base < screen ? screen / base : 1.0f;
    const float combined = factor * scale;
    camera->SetFieldOfView(_orgFov * combined);
    _subjectOnChangeScale.OnNext(combined);
    // Read back from the camera, so subscribers get the value it holds after the change.
    _subjectOnChangeFov.OnNext(camera->FieldOfView());
}

void CameraAdjustFieldOfView::SetOrthographicScale(float scale) {
    // Kept even without a camera, and used again by LateUpdate when the screen changes.
    _orthographicScale = scale;
    if (Engine::Camera* camera = _camera.Get()) camera->SetOrthographicSize(_baseOrthographicSize * scale);
}

} // namespace LoomLib
