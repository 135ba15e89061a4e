#include "Engine/UI/CanvasGroup.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/UI/Detail/UiRevision.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

// Buttons and hit tests keep what the groups above them said until the UI revision moves; the alpha
// is read afresh by every draw and needs no count.
CanvasGroup::CanvasGroup() {
    Detail::BumpUiRevision();
}

CanvasGroup::~CanvasGroup() {
    Detail::BumpUiRevision();
}

void CanvasGroup::OnDestroyRequested() {
    Component::OnDestroyRequested();
    Detail::BumpUiRevision();
}

void CanvasGroup::SetInteractable(bool v) {
    if (v == _interactable) return;
    _interactable = v;
    Detail::BumpUiRevision();
}

void CanvasGroup::SetBlocksRaycasts(bool v) {
    if (v == _blocksRaycasts) return;
    _blocksRaycasts = v;
    Detail::BumpUiRevision();
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", _alpha);
    v.Field("interactable", _interactable);
    v.Field("blocksRaycasts", _blocksRaycasts);
    if (!v.IsReading()) return;
    SetAlpha(_alpha);
    Detail::BumpUiRevision();
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::CanvasGroup);

} // namespace Engine::UI
