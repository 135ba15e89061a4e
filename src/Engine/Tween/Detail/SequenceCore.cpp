/*
 * Builds a timeline of tweens, callbacks and gaps, then plays stretches of it forward or backward.
 * Building adds to `_items` and keeps `_length` and `_lastStart` in step, and is refused once
 * playing has begun. Render cuts a move into loops, PlayLoop mirrors and eases the times, Goto
 * picks the item order, and Step moves one child or runs one callback. Callbacks may kill the
 * sequence midway, so the playing loops recheck `active` before going on.
 */
#include "Engine/Tween/Detail/SequenceCore.h"

#include "Engine/Core/Debug.h"
#include "Engine/Tween/EaseFunctions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Engine::Tween::Detail {

namespace {
// "Before the start of the loop", so that callbacks at time 0 run when a loop begins.
constexpr double kBefore = -1.0;
// An endless sequence skipping this many loops in one step jumps over the middle ones.
constexpr int kMaxLoopsPerStep = 8;
} // namespace

bool SequenceCore::CanEdit(const char* operation) const {
    // A delay that has begun to run down counts as started, even though nothing has been rendered
    // yet.
    if (active && !started && !rendered && delayElapsed <= 0.0 && parent == nullptr) return true;
    Debug::LogError(std::string("Tween: Sequence::") + operation +
                    " ignored: a sequence can only be built before it starts and before it is placed");
    return false;
}

bool SequenceCore::Place(const std::shared_ptr<TweenCore>& tween, double at) {
    if (!CanEdit("Append/Join/Insert")) return false;
    if (tween.get() == this || tween->parent || !tween->active || tween->started || tween->rendered ||
        tween->delayElapsed > 0.0) {
        Debug::LogError("Tween: only a fresh tween that is in no sequence can be placed in a sequence");
        return false;
    }
    // An endless child would make `_length` infinite, and nothing could follow it.
    if (tween->loops < 0) {
        Debug::LogWarning("Tween: a tween with endless loops plays one loop inside a sequence");
        tween->loops = 1;
    }
    at = std::max(at, 0.0);
    tween->parent = this;
    _items.push_back({tween, {}, at});
    _lastStart = at;
    // The child's own delay and loops count towards the length: placed at 1 with delay 0.5 and two
    // loops of 2 s, it ends at 5.5.
    _length = std::max(_length, at + tween->delay + tween->TotalDuration());
    return true;
}

bool SequenceCore::PlaceCallback(std::function<void()> callback, double at) {
    if (!CanEdit("AppendCallback/InsertCallback")) return false;
    at = std::max(at, 0.0);
    _items.push_back({nullptr, std::move(callback), at});
    _lastStart = at;
    _length = std::max(_length, at);
    return true;
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!CanEdit("AppendInterval")) return false;
    // The gap counts as the last item: with length 2 and a gap of 0.5, `_lastStart` becomes 2 and
    // the length 2.5.
    _lastStart = _length;
    _length += std::max(seconds, 0.0);
    return true;
}

bool SequenceCore::PrependInterval(double seconds) {
    if (!CanEdit("PrependInterval")) return false;
    seconds = std::max(seconds, 0.0);
    for (Item& item : _items)
        item.start += seconds;
    _lastStart += seconds;
    _length += seconds;
    return true;
}

double SequenceCore::Eased(double local) const {
    // Negative times are the kBefore marker and must pass through unchanged; a zero length would
    // divide by zero below. Otherwise the time is eased as a fraction and scaled back: InQuad at 2
    // of 4 s gives 0.25 * 4 = 1.
    if (local < 0.0 || ease == Ease::Linear || _length <= 0.0) return local;
    return EaseFunctions::Evaluate(ease, static_cast<float>(local / _length)) * _length;
}

void SequenceCore::Render(double from, double to, bool callbacks) {
    const bool first = !rendered;
    rendered = true; // nested renders of this sequence must not see a first render again
    auto [k0, a] = Locate(from);
    auto [k1, b] = Locate(to);
    const bool restart = loopType != LoopType::Yoyo;
    // The first render starts before time 0 whatever `from` says, otherwise callbacks at 0 would
    // not count as crossed.
    if (first) {
        k0 = 0;
        a = kBefore;
    }
    if (first || to >= from) {
        // Skipping an even number of loops leaves every tween where it is.
        if (k1 - k0 > kMaxLoopsPerStep) k0 += (k1 - k0 - 2) & ~1;
        // After a long skip only the last loops are played: from loop 0 to 20, `k0` moves by 18
        // and loops 18, 19 and 20 run. The even step also keeps the direction of a Yoyo loop
        // right.
        for (int k = k0; k <= k1 && active; ++k) {
            double s = a;
            if (k != k0) {
                // A Yoyo loop goes on from exactly 0, so a callback at time 0 that ran on the way
                // back is not run again.
                s = restart ? kBefore : 0.0;
                if (restart) RewindChildren();
            }
            PlayLoop(k, s, k == k1 ? b : _length, callbacks);
        }
    } else {
        if (k0 - k1 > kMaxLoopsPerStep) k0 -= (k0 - k1 - 2) & ~1;
        for (int k = k0; k >= k1 && active; --k) {
            double s = a;
            if (k != k0) {
                s = _length;
                // Playing a restarting loop backwards begins at its end, so the children are first
                // put there silently.
                if (restart) FinishChildren();
            }
            PlayLoop(k, s, k == k1 ? b : 0.0, callbacks);
        }
    }
}

void SequenceCore::PlayLoop(int loop, double from, double to, bool callbacks) {
    // Odd Yoyo loops are mirrored: with length 4, a move from 1 to 3 becomes 3 to 1, which makes
    // Goto run backwards.
    const bool back = loopType == LoopType::Yoyo && loop % 2 == 1;
    auto map = [&](double x) { return x < 0.0 ? x : Eased(back ? _length - x : x); };
    Goto(map(from), map(to), callbacks);
}

void SequenceCore::Goto(double from, double to, bool callbacks) {
    if (from == to) return;
    // Items cannot be added once the sequence runs, so indices stay valid while callbacks run.
    if (to > from) {
        for (std::size_t i = 0; i < _items.size() && active; ++i)
            Step(_items[i], from, to, true, callbacks);
    } else {
        // The index drops before the body runs, so item 0 is still visited and the unsigned
        // counter ends the loop without indexing past it.
        for (std::size_t i = _items.size(); i-- > 0 && active;)
            Step(_items[i], from, to, false, callbacks);
    }
}

void SequenceCore::Step(Item& item, double from, double to, bool forward, bool callbacks) {
    if (!item.tween) {
        // A hair early, so that float steps that land just short of the time still run it; one
        // threshold for both directions keeps it to one call per crossing.
        const double at = std::max(item.start - kTimeTolerance, 0.0);
        // The start of the move is excluded and its end included, so two moves that meet exactly
        // on `at` run the callback once.
        const bool crossed = forward ? (from < at && at <= to) : (to <= at && at < from);
        if (crossed && callbacks) Invoke(item.callback);
        return;
    }
    TweenCore& child = *item.tween;
    if (!child.active) return;
    if (!child.IsLinkAlive()) {
        child.Kill(false);
        return;
    }
    const double total = child.TotalDuration();
    // Time inside the child: at 3 on the timeline, a child placed at 1 with delay 0.5 is 1.5 in.
    const double local = to - item.start - child.delay;
    if (forward) {
        if (local < 0.0) return;
        // Startup waits until the timeline gets here, so the start state includes what earlier
        // items have written.
        if (!child.started) {
            child.started = true;
            child.Startup();
        }
        const double p = std::min(local, total);
        child.MoveTo(p, callbacks);
        // OnUpdate may have killed the child or the whole sequence.
        if (!active || !child.active) return;
        if (p >= total && !child.complete) {
            child.complete = true;
            if (callbacks) Invoke(child.onComplete);
        }
    } else {
        if (!child.started) return;
        const double p = std::clamp(local, 0.0, total);
        // Clearing the flag lets OnComplete run again when a later forward pass reaches the end.
        if (p < total) child.complete = false;
        child.MoveTo(p, callbacks);
    }
}

void SequenceCore::RewindChildren() {
    // Last to first, so when several tweens write the same target, the start value of the earliest
    // one is what remains.
    for (std::size_t i = _items.size(); i-- > 0;) {
        if (!_items[i].tween) continue;
        TweenCore& child = *_items[i].tween;
        if (!child.active || !child.started) continue;
        child.complete = false;
        child.MoveTo(0.0, false);
        child.rendered = false; // so that a placed sequence runs its callbacks at 0 again
    }
}

void SequenceCore::FinishChildren() {
    for (Item& item : _items) {
        if (!item.tween || !item.tween->active) continue;
        TweenCore& child = *item.tween;
        // A child that was never reached must read its start state before it can be shown at its
        // end.
        if (!child.started) {
            child.started = true;
            child.Startup();
        }
        child.MoveTo(child.TotalDuration(), false);
        child.complete = true;
    }
}

void SequenceCore::KillChildren(bool notify) {
    for (Item& item : _items)
        if (item.tween) item.tween->Kill(notify);
}

void SequenceCore::Release() {
    TweenCore::Release();
    // The list is emptied before anything is released, because dropping callbacks destroys
    // captured objects whose destructors may come back to this sequence.
    auto items = std::move(_items);
    _items.clear();
    for (Item& item : items)
        if (item.tween) item.tween->Release();
}

} // namespace Engine::Tween::Detail
