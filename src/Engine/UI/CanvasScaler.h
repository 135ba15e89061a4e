#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Component.h"

#include <array>

namespace Engine::UI {

// Sets the scale factor of the canvas on its object. ScaleWithScreenSize fits a layout made for
// the reference resolution: the factor blends, in log space, between matching the screen width
// (match 0) and matching its height (match 1); with screenMatchMode Expand it takes the smaller
// of the two instead, so the whole reference layout stays on any screen shape. ConstantPixelSize
// uses scaleFactor as it is.
// Serialised fields: uiScaleMode, screenMatchMode, referenceResolution, matchWidthOrHeight, scaleFactor.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    CanvasScaler();
    ~CanvasScaler() override;

    ScaleMode UiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode);
    ScreenMatchMode GetScreenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    // Non-positive sizes are refused with an error line.
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match); // clamped to [0, 1]
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);

    // Canvas units to screen pixels on a screen of this size (pixels); 1 for a degenerate screen.
    float ComputeScaleFactor(Vector2 screenSize) const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnDestroyRequested() override;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 _referenceResolution{750.0f, 1334.0f};
    float _match = 0.0f;
    float _scaleFactor = 1.0f;
};

} // namespace Engine::UI

namespace Engine {
template <> struct EnumTraits<UI::CanvasScaler::ScaleMode> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}}};
};
template <> struct EnumTraits<UI::CanvasScaler::ScreenMatchMode> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "MatchWidthOrHeight"}, {1, "Expand"}}};
};
} // namespace Engine
