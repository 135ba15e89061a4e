#pragma once

#include "LoomLib/ViewAreaOffset.h"

#include "Engine/Scene/Behaviour.h"

namespace LoomLib {

// Pulls a UI element's top edge down and its bottom edge up, once before its first frame: by
// NormalOffset on a screen whose safe area has the full height, else by the notched screen's
// offsets for the orientation. Only top and bottom are used.
// Serialised fields: NormalOffset, iPhoneXPortraitOffset, iPhoneXLandscapeOffset.
class AdjustResolutionUiRect : public Engine::Behaviour {
public:
    ViewAreaOffset NormalOffset;
    ViewAreaOffset iPhoneXPortraitOffset;
    ViewAreaOffset iPhoneXLandscapeOffset;

    // The offsets the current screen calls for.
    ViewAreaOffset ChooseOffset() const;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
};

} // namespace LoomLib
