#pragma once

#include "Engine/Tween/Tween.h"
#include "Engine/Tween/TweenHandle.h"

#include <functional>
#include <memory>

namespace Engine::Tween {

namespace Detail {
class SequenceCore;
}

// A timeline of tweens, intervals and callbacks (made by Tweens::Sequence()). Build it before its
// first Tick: once it has started, additions are refused with a log line. Its timeline runs linearly
// unless SetEase says otherwise; to-and-fro loops play it backwards on every second round, and killing
// it kills what it holds.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<Detail::SequenceCore> core);

    operator Tween() const { return Tween(_core); }

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the item added last (tween, callback or interval).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything that is already there later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    Detail::SequenceCore* Core() const;
};

} // namespace Engine::Tween
