/*
 * Builds a timeline by handing each tween, interval or callback to the shared SequenceCore
 * together with a start time. Appending uses the current length and joining uses the start of the
 * last item, so the order of calls shapes the result. An empty sequence or an empty tween makes
 * the call do nothing.
 */
#include "Engine/Tween/Sequence.h"

#include "Engine/Tween/Detail/SequenceCore.h"
#include "Engine/Tween/Detail/TweenHandleImpl.h"

#include <utility>

namespace Engine::Tween {

template class TweenHandle<Sequence>;

Sequence::Sequence(std::shared_ptr<Detail::SequenceCore> core) : TweenHandle(std::move(core)) {}

// The downcast holds because the only constructor that sets a core takes a SequenceCore; an empty
// handle gives null.
Detail::SequenceCore* Sequence::Core() const {
    return static_cast<Detail::SequenceCore*>(_core.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    // The length is read before the tween is placed, so the tween starts where the timeline ended
    // until now.
    if (Core() && tween._core) Core()->Place(tween._core, Core()->Length());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (Core() && tween._core) Core()->Place(tween._core, Core()->LastStart());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (Core() && tween._core) Core()->Place(tween._core, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Core()) Core()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Core()) Core()->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Core()) Core()->PlaceCallback(std::move(callback), Core()->Length());
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (Core()) Core()->PlaceCallback(std::move(callback), time);
    return *this;
}

} // namespace Engine::Tween
