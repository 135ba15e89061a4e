/*
 * Sets how far a canvas scaler follows the screen's height rather than its width. Awake finds the
 * scaler and applies the blend once; LateUpdate applies it again only when the screen's revision
 * number has moved on.
 */
#include "LoomLib/CanvasScalePresenter.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/CanvasScaler.h"

#include <algorithm>

INKGUARD_REGISTER_COMPONENT(LoomLib::CanvasScalePresenter);

namespace LoomLib {

void CanvasScalePresenter::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_canvasScaler", _canvasScaler);
}

float CanvasScalePresenter::MatchFor(int screenWidth, int screenHeight) {
    // Keeps a zero width out of the division; such a size falls back to matching the width.
    if (screenWidth <= 0 || screenHeight <= 0) return 0.0f;
    // 16:9 (1.77777) gives 0, 4:3 (1.33333) gives 1.
    const float match =
        (static_cast<float>(screenHeight) / static_cast<float>(screenWidth) - 1.77777f) / -0.44444f;
    // A 1200 x 1800 screen has ratio 1.5 and gives about 0.625; 750 x 1334 gives about -0.002,
    // which is clamped to 0.
    return std::clamp(match, 0.0f, 1.0f);
}

void CanvasScalePresenter::Awake() {
    if (!_canvasScaler) _canvasScaler = GetComponent<Engine::UI::CanvasScaler>();
    if (!_canvasScaler) Engine::Debug::LogError("CanvasScalePresenter on " + Name() + ": no canvas scaler");
    Apply();
}

void CanvasScalePresenter::LateUpdate() {
    if (_appliedRevision != Engine::Screen::Revision()) Apply();
}

void CanvasScalePresenter::Apply() {
    _appliedRevision = Engine::Screen::Revision();
    if (auto* scaler = _canvasScaler.Get())
        scaler->SetMatchWidthOrHeight(MatchFor(Engine::Screen::Width(), Engine::Screen::Height()));
}

} // namespace LoomLib
