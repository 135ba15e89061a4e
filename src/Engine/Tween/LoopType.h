#pragma once

namespace Engine::Tween {

// How a looping tween starts its next round: from the start again, back the way it came (to and
// fro), or from where the last round ended, adding the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

} // namespace Engine::Tween
