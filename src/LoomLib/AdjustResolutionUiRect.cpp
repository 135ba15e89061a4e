/*
 * Insets a UI element at the top and bottom to suit the screen's safe area. Start finds the
 * element's rectangle, lets ChooseOffset pick one of the three serialised offsets, and shifts the
 * edges by it once.
 */
#include "LoomLib/AdjustResolutionUiRect.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/RectTransform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::AdjustResolutionUiRect);

namespace LoomLib {

void AdjustResolutionUiRect::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("NormalOffset", NormalOffset);
    visitor.Field("iPhoneXPortraitOffset", iPhoneXPortraitOffset);
    visitor.Field("iPhoneXLandscapeOffset", iPhoneXLandscapeOffset);
}

ViewAreaOffset AdjustResolutionUiRect::ChooseOffset() const {
    // The safe height is cut to a whole number so it can be compared with the screen height:
    // 2000.0 matches 2000, while 1900 selects a notched offset.
    const int safeHeight = static_cast<int>(Engine::Screen::SafeArea().height);
    if (Engine::Screen::Height() == safeHeight) return NormalOffset;
    const auto orientation = Engine::Screen::Orientation();
    const bool landscape = orientation == Engine::ScreenOrientation::LandscapeLeft ||
                           orientation == Engine::ScreenOrientation::LandscapeRight;
    return landscape ? iPhoneXLandscapeOffset : iPhoneXPortraitOffset;
}

void AdjustResolutionUiRect::Start() {
    auto* rect = GetComponent<Engine::UI::RectTransform>();
    if (!rect) {
        Engine::Debug::LogError("AdjustResolutionUiRect on " + Name() + ": not a UI element");
        return;
    }
    const ViewAreaOffset offsets = ChooseOffset();
    Engine::Vector2 upperRight = rect->OffsetMax();
    Engine::Vector2 lowerLeft = rect->OffsetMin();
    // Existing offsets are adjusted, not replaced, so the authored layout is kept: a top of 40
    // moves an upper y of -10 to -50.
    upperRight.y -= static_cast<float>(offsets.top);
    lowerLeft.y += static_cast<float>(offsets.bottom);
    rect->SetOffsetMax(upperRight);
    rect->SetOffsetMin(lowerLeft);
}

} // namespace LoomLib
