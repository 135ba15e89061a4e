#pragma once

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/LoopType.h"

#include <functional>
#include <memory>

namespace Engine::Tween {

namespace Detail {
class TweenCore;
}
class Sequence;

// The calls shared by Tween and Sequence; setters return the handle for chaining. A handle is a
// shared reference: copies control the same tween, and an empty handle is valid and ignores every
// call. Set a tween up before placing it in a sequence; once placed, the sequence alone plays,
// pauses, completes and kills it, and those calls on the placed tween are ignored.
template <class Self> class TweenHandle {
public:
    Self& SetEase(Ease ease);
    // Seconds before the tween starts (and reads its start value); applies once, not per loop.
    Self& SetDelay(float seconds);
    // `count` rounds, -1 for endless.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // True: real time, unaffected by the time scale.
    Self& SetUpdate(bool unscaledTime);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);
    // On by default: a tween that completes is killed. Off: it stays alive at its end until killed.
    Self& SetAutoKill(bool autoKill = true);
    // Ties the tween to an owner: once the owner is gone the tween is killed without any callback
    // and its target is never touched again. Checked before each step.
    Self& SetLink(std::weak_ptr<const void> owner);
    Self& SetLink(std::function<bool()> alive);

    Self& Pause();
    Self& Play();
    // With `complete`, jumps to the end and runs OnComplete first; then OnKill.
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current loop when endless), runs OnComplete, and kills the
    // tween when it auto-kills.
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played after the delay, over all loops or inside the current one.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of all loops (infinite when endless) or of one, without the delay.
    float Duration(bool includeLoops = true) const;

    explicit operator bool() const { return _core != nullptr; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Detail::TweenCore> core) : _core(std::move(core)) {}

    std::shared_ptr<Detail::TweenCore> _core;

private:
    friend class Sequence;
    bool IsControllable() const;
    Self& This() { return static_cast<Self&>(*this); }
};

} // namespace Engine::Tween
