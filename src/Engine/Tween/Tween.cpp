/*
 * Instantiates the shared handle calls for the plain Tween handle.
 */
#include "Engine/Tween/Tween.h"

#include "Engine/Tween/Detail/TweenHandleImpl.h"

namespace Engine::Tween {

template class TweenHandle<Tween>;

} // namespace Engine::Tween
