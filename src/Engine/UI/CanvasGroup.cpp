#include "Engine/UI/CanvasGroup.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", _alpha);
    v.Field("interactable", _interactable);
    v.Field("blocksRaycasts", _blocksRaycasts);
    if (v.IsReading()) SetAlpha(_alpha);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::CanvasGroup);

} // namespace Engine::UI
