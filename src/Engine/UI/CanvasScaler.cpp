/*
 * Turns a screen size into the number of screen pixels per canvas unit. Each setter that stores a
 * value also moves the UI revision, which makes canvases work out their factor again, while a
 * refused value changes neither. Loading writes the fields directly, so Fields repeats the checks
 * afterwards and ComputeScaleFactor can divide by the reference size without testing it.
 */
#include "Engine/UI/CanvasScaler.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/UI/Detail/UiRevision.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

// Canvases keep the factor they worked out until the UI revision moves.
CanvasScaler::CanvasScaler() {
    Detail::BumpUiRevision();
}

CanvasScaler::~CanvasScaler() {
    Detail::BumpUiRevision();
}

void CanvasScaler::OnDestroyRequested() {
    Component::OnDestroyRequested();
    Detail::BumpUiRevision();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    _mode = mode;
    Detail::BumpUiRevision();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    _matchMode = mode;
    Detail::BumpUiRevision();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    // The negated comparisons refuse NaN too. The old resolution stays in use, as
    // ComputeScaleFactor needs a positive divisor.
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) {
        Debug::LogError("CanvasScaler: reference resolution must be positive");
        return;
    }
    _referenceResolution = resolution;
    Detail::BumpUiRevision();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // std::clamp would let NaN through, so non-finite input is caught first and becomes 0, which
    // matches the width.
    _match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    Detail::BumpUiRevision();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Debug::LogError("CanvasScaler: scale factor must be positive");
        return;
    }
    _scaleFactor = factor;
    Detail::BumpUiRevision();
}

// For a 750 x 1334 reference on a 1500 x 1334 screen, logWidth is 1 and logHeight is 0. Match 0
// gives 2, match 1 gives 1, match 0.5 gives about 1.41, and Expand gives 1.
float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    // The logarithms below need positive sizes. Constant mode has already returned, so its factor
    // holds even without a usable screen.
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;
    // Blending the logarithms keeps a screen twice as wide and half as tall at factor 1 for match 0.5.
    float logWidth = std::log2(screen.x / _referenceResolution.x);
    float logHeight = std::log2(screen.y / _referenceResolution.y);
    if (_matchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

void CanvasScaler::Fields(FieldVisitor& v) {
    v.Field("uiScaleMode", _mode);
    v.Field("screenMatchMode", _matchMode);
    v.Field("referenceResolution", _referenceResolution);
    v.Field("matchWidthOrHeight", _match);
    v.Field("scaleFactor", _scaleFactor);
    if (!v.IsReading()) return;
    Detail::BumpUiRevision();
    // Passes the loaded value back through the setter to get its clamping.
    SetMatchWidthOrHeight(_match);
    // The setter would keep the previous value, but loading has already overwritten it, so a fixed
    // default takes its place.
    if (!(_referenceResolution.x > 0.0f && _referenceResolution.y > 0.0f)) {
        Debug::LogError("CanvasScaler: referenceResolution must be positive; using 750 x 1334");
        _referenceResolution = {750.0f, 1334.0f};
    }
    if (!(_scaleFactor > 0.0f && std::isfinite(_scaleFactor))) {
        Debug::LogError("CanvasScaler: scaleFactor must be positive; using 1");
        _scaleFactor = 1.0f;
    }
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::CanvasScaler);

} // namespace Engine::UI
