#pragma once

namespace Engine::Tween {

// Easing curves. Every tween eases with OutQuad unless told otherwise; sequences run their timeline
// linearly.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
    OutElastic,
    InExpo,
    OutExpo,
};

} // namespace Engine::Tween
