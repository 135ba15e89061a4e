#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Services/AdService.h"

namespace Engine::UI {
class RectTransform;
}

namespace MaxBannerBackground::View {

// The plain panel behind the banner. Its anchor and pivot sit at the top-left corner of its
// canvas, whose units are screen pixels.
class MBBView : public Engine::Behaviour {
public:
    // `rect`: the banner's layout in the SDK's units (from the top-left, y down); `density`:
    // pixels per unit. The panel gets the banner's width and reaches 4 pixels past its top and
    // bottom edges.
    void Adjust(const Engine::Services::AdService::Layout& rect, float density);

    void Awake() override;

private:
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
};

} // namespace MaxBannerBackground::View
