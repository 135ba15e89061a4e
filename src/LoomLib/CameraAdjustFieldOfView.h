#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>

namespace Engine {
class Camera;
}

namespace LoomLib {

// Keeps the framing of the portrait design on screens of other shapes. An orthographic camera keeps
// the design's visible width; a perspective camera widens its field of view on taller screens.
// Applied when created, through SetFovScale and SetOrthographicScale, and again with the last
// scales whenever the screen changes size (a desktop window being resized).
class CameraAdjustFieldOfView : public Engine::Behaviour {
public:
    // The camera's field of view after each SetFovScale.
    Engine::Rx::Observable<float> ObservableOnChangeFov() const { return _subjectOnChangeFov.AsObservable(); }
    // The factor applied by each SetFovScale.
    Engine::Rx::Observable<float> ObservableOnChangeScale() const {
        return _subjectOnChangeScale.AsObservable();
    }

    // Field of view = the original one × the taller-screen factor × scale.
    void SetFovScale(float scale);
    // Orthographic size = the fitted size × scale.
    void SetOrthographicScale(float scale);

    float BaseOrthographicSize() const { return _baseOrthographicSize; }

    std::int32_t BaseAspectWidth = 750;
    std::int32_t BaseAspectHeight = 1334;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Rx::Subject<float> _subjectOnChangeFov;
    Engine::Rx::Subject<float> _subjectOnChangeScale;
    Engine::Ref<Engine::Camera> _camera;
    float _orgFov = 0.0f;
    float _baseOrthographicSize = 0.0f;
    // What a new screen size is fitted from.
    float _orgOrthographicSize = 0.0f;
    float _fovScale = 1.0f;
    float _orthographicScale = 1.0f;
    std::uint64_t _fittedRevision = 0;

    void FitOrthographic();
};

} // namespace LoomLib
