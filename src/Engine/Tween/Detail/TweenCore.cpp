/*
 * Carries one tween through delay, start, movement, completion and death. Update and CompleteNow
 * work out a target position and hand it to MoveTo, which stores it and calls the subclass's
 * Render. Startup has to come before the first move, as it reads the start state. Callbacks can
 * kill or complete the tween, so both flags are checked again after a move.
 */
#include "Engine/Tween/Detail/TweenCore.h"

#include <cmath>
#include <limits>

namespace Engine::Tween::Detail {

double TweenCore::TotalDuration() const {
    const double d = LoopDuration();
    if (d <= 0.0) return 0.0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return d * loops;
}

std::pair<int, double> TweenCore::Locate(double at) const {
    const double d = LoopDuration();
    if (d <= 0.0 || at <= 0.0) return {0, 0.0};
    // Rounding up and subtracting one gives a boundary to the earlier loop: with d = 2, time 4 is
    // loop 1 at 2, and 4.5 is loop 2 at 0.5.
    double k = std::ceil(at / d) - 1.0;
    if (k < 0.0) k = 0.0;
    if (loops > 0 && k > loops - 1) k = loops - 1;
    if (k > std::numeric_limits<int>::max() - 1) k = std::numeric_limits<int>::max() - 1;
    double local = at - k * d;
    if (local < 0.0) local = 0.0;
    if (local > d) local = d;
    return {static_cast<int>(k), local};
}

bool TweenCore::IsLinkAlive() const {
    if (hasLinkOwner && linkOwner.expired()) return false;
    if (linkAlive && !linkAlive()) return false;
    return true;
}

void TweenCore::Update(double delta) {
    if (!active || !playing || complete) return;
    if (!IsLinkAlive()) {
        Kill(false);
        return;
    }
    // Written as a negation so that NaN becomes 0 too.
    if (!(delta > 0.0)) delta = 0.0;
    if (delayElapsed + kTimeTolerance < delay) {
        delayElapsed += delta;
        if (delayElapsed + kTimeTolerance < delay) return;
        // Time left over from the delay goes into the movement: 0.4 of 0.5 elapsed plus a delta of
        // 0.2 leaves 0.1.
        delta = delayElapsed > delay ? delayElapsed - delay : 0.0;
        delayElapsed = delay;
    }
    if (!started) {
        started = true;
        Startup();
    }
    const double total = TotalDuration();
    double target = position + delta;
    const bool finishing = target >= total - kTimeTolerance;
    if (finishing) target = total;
    MoveTo(target, true);
    if (!active || complete) return; // a callback killed or completed it
    if (finishing) Finish(true);
}

void TweenCore::CompleteNow(bool thenAutoKill) {
    if (!active || complete) return;
    if (!started) {
        delayElapsed = delay;
        started = true;
        Startup();
    }
    double target = TotalDuration();
    // An endless tween has no final position, so it goes to the end of its current loop: with 2 s
    // loops, position 3 moves to 4.
    if (loops < 0) target = LoopDuration() * (Locate(position).first + 1);
    MoveTo(target, true);
    if (!active || complete) return;
    Finish(thenAutoKill);
}

void TweenCore::Finish(bool thenAutoKill) {
    complete = true;
    playing = false;
    Invoke(onComplete);
    if (thenAutoKill && autoKill && active) Kill(true);
}

void TweenCore::Kill(bool notify) {
    if (!active) return;
    // Cleared before any callback runs, so a nested Kill returns at once and OnKill runs only
    // once.
    active = false;
    playing = false;
    KillChildren(notify);
    if (notify) Invoke(onKill);
}

void TweenCore::MoveTo(double to, bool callbacks) {
    // The `rendered` test lets the first move to 0 through, although `position` is already 0.
    if (rendered && to == position) return;
    const double from = position;
    position = to;
    Render(from, to, callbacks);
    rendered = true;
    if (callbacks && active) Invoke(onUpdate);
}

void TweenCore::Release() {
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    linkAlive = nullptr;
    linkOwner.reset();
}

} // namespace Engine::Tween::Detail
