/*
 * Drives a fill bar towards a target. SetProgress only stores the target and Update closes the gap
 * a little each frame, while SetProgressImmediately sets both values and the bar together.
 * SetSeparate rebuilds the separator lines from a template and does not touch the progress values.
 */
#include "App/Core/View/UIProgress.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Content/Template.h"
#include "Engine/Runtime/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

INKGUARD_REGISTER_COMPONENT(App::Core::View::UIProgress);

namespace App::Core::View {

namespace {
// The tolerance is relative, a millionth of the larger magnitude. The floor of eight denormal
// steps keeps it above zero when both values are 0, since the comparison is strict and 0 < 0 would
// fail.
bool NearlyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}
} // namespace

void UIProgress::Awake() {
    if (_mBarImage) _mBarImage->SetFillAmount(0.0f);
}

void UIProgress::SetSeparate(int count) {
    for (auto& line : _separateLineObjects)
        if (line) Engine::Object::Destroy(line.Get());
    _separateLineObjects.clear();
    // A bar of n segments needs n - 1 lines, so a count below 2 only clears the old ones.
    if (count < 2 || !_SeparateLineTemplateRect) return;
    auto* barRect =
        _mBarImage ? _mBarImage->GetSceneObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    const float w = barRect ? barRect->Size().x : 0.0f;
    for (int i = 1; i < count; ++i) {
        Engine::SceneObject* line = Engine::Instantiate(*_SeparateLineTemplateRect, GetTransform());
        if (!line) return;
        // Offsets are measured from the bar's middle: a width of 300 and a count of 3 give 100 -
        // 150 = -50 and 200 - 150 = 50.
        if (auto* rect = line->GetComponent<Engine::UI::RectTransform>())
            rect->SetAnchoredPosition(
                {w / static_cast<float>(count) * static_cast<float>(i) - w * 0.5f, 0.0f});
        _separateLineObjects.emplace_back(line);
    }
}

std::vector<Engine::SceneObject*> UIProgress::SeparateLines() const {
    std::vector<Engine::SceneObject*> out;
    for (const auto& line : _separateLineObjects)
        if (line) out.push_back(line.Get());
    return out;
}

void UIProgress::SetProgress(float progress) {
    _mTargetProgress = progress;
}

void UIProgress::SetProgressImmediately(float progress) {
    _mTargetProgress = _mCurrentProgress = progress;
    if (_mBarImage) _mBarImage->SetFillAmount(progress);
}

void UIProgress::Update() {
    if (NearlyEqual(_mCurrentProgress, _mTargetProgress)) return;
    // Covers a share of the remaining gap, four times the frame time: with frames of 0.05 seconds,
    // a bar at 0 with target 1 goes to 0.2, then 0.36. From 0.25 seconds up the clamp holds the
    // share at 1, so a slow frame lands on the target instead of passing it.
    _mCurrentProgress +=
        (_mTargetProgress - _mCurrentProgress) * std::clamp(Engine::Time::DeltaTime() * 4.0f, 0.0f, 1.0f);
    if (_mBarImage) _mBarImage->SetFillAmount(_mCurrentProgress);
}

void UIProgress::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mBarImage", _mBarImage);
    visitor.Field("_SeparateLineTemplateRect", _SeparateLineTemplateRect);
}

} // namespace App::Core::View
