#pragma once

#include "Engine/Tween/TweenHandle.h"

#include <memory>
#include <utility>

namespace Engine::Tween {

// A handle to a running tween (made by Tweens); see TweenHandle for the calls.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

} // namespace Engine::Tween
