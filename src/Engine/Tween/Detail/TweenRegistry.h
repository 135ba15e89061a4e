#pragma once

#include <cstddef>
#include <memory>

namespace Engine::Tween::Detail {

class TweenCore;

// The list of root tweens behind TweenManager. Tweens are updated in the order they were created;
// a tween created during a Tick is first updated on the next one. Killed tweens and tweens that went
// into a sequence leave the list when the outermost Scope ends, and killed ones then drop their
// callbacks and targets.
class TweenRegistry {
public:
    static void Add(std::shared_ptr<TweenCore> tween);

    static void Tick(float scaledDelta, float unscaledDelta);
    static void KillAll(bool complete);
    static std::size_t ActiveCount();

    // Held around anything that may run tween callbacks.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

} // namespace Engine::Tween::Detail
