/*
 * Fits the banner's backing panel to a layout, scaling it to pixels and turning the downward y
 * into an upward one.
 */
#include "MaxBannerBackground/View/MBBView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/RectTransform.h"

INKGUARD_REGISTER_COMPONENT(MaxBannerBackground::View::MBBView);

namespace MaxBannerBackground::View {

void MBBView::Awake() {
    _rectTransform = GetSceneObject()->GetComponent<Engine::UI::RectTransform>();
}

void MBBView::Adjust(const Engine::Services::AdService::Layout& rect, float density) {
    // A panel that starts hidden has not woken yet when the first banner loads.
    if (!_rectTransform) _rectTransform = GetSceneObject()->GetComponent<Engine::UI::RectTransform>();
    Engine::UI::RectTransform* rectTransform = _rectTransform.Get();
    if (!rectTransform) return;
    // At density 2, a banner 50 units high at y 0 gives a height of 108 and a y of +4, so the
    // panel reaches down to -104.
    rectTransform->SetSizeDelta({rect.width * density, rect.height * density + 8.0f});
    rectTransform->SetAnchoredPosition({rect.x * density, -(rect.y * density - 4.0f)});
}

} // namespace MaxBannerBackground::View
