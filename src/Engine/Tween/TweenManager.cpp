/*
 * Forwards the frame tick, the mass kill and the count to the tween registry, where Tweens adds
 * each core it makes.
 */
#include "Engine/Tween/TweenManager.h"

#include "Engine/Tween/Detail/TweenRegistry.h"

namespace Engine::Tween {

void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
    Detail::TweenRegistry::Tick(scaledDelta, unscaledDelta);
}

void TweenManager::KillAll(bool complete) {
    Detail::TweenRegistry::KillAll(complete);
}

std::size_t TweenManager::ActiveCount() {
    return Detail::TweenRegistry::ActiveCount();
}

} // namespace Engine::Tween
