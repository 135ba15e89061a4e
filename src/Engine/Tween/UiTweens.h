#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Tween/Tween.h"

namespace Engine::UI {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
} // namespace Engine::UI

namespace Engine::Tween {

// Tweens of UI elements. Each is linked to its component: it stops, without callbacks, when the
// component or its object is destroyed. A null component gives an empty tween.
class UiTweens {
public:
    static Tween AnchorPos(UI::RectTransform* rect, Vector2 to, float duration);
    static Tween SizeDelta(UI::RectTransform* rect, Vector2 to, float duration);
    // The alpha of the graphic's colour, or of the group.
    static Tween Fade(UI::Graphic* graphic, float to, float duration);
    static Tween Fade(UI::CanvasGroup* group, float to, float duration);
    static Tween ColorTo(UI::Graphic* graphic, Engine::Color to, float duration);
    static Tween FillAmount(UI::Image* image, float to, float duration);
};

} // namespace Engine::Tween
