#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>

namespace Engine::UI {
class CanvasScaler;
}

namespace LoomLib {

// Blends a canvas between matching the screen width (9:16 and taller screens) and matching its
// height (3:4 and wider), linearly between them. Applied when created and again whenever the
// screen changes size (a desktop window being resized).
// Serialised fields: _canvasScaler (the scaler; the one on this object when not set).
class CanvasScalePresenter : public Engine::Behaviour {
public:
    // The blend for a screen of this shape: 0 match width, 1 match height.
    static float MatchFor(int screenWidth, int screenHeight);
    void Apply();

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::UI::CanvasScaler> _canvasScaler;
    std::uint64_t _appliedRevision = 0;
};

} // namespace LoomLib
