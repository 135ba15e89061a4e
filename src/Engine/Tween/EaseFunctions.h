#pragma once

#include "Engine/Tween/Ease.h"

namespace Engine::Tween {

class EaseFunctions {
public:
    // Progress of the curve at time t in [0, 1] (clamped); 0 at 0 and 1 at 1 for every curve. Back
    // and elastic curves overshoot in between.
    static float Evaluate(Ease ease, float t);
};

} // namespace Engine::Tween
