#pragma once

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/LoopType.h"

#include <functional>
#include <memory>
#include <utility>

namespace Engine::Tween::Detail {

// The shared state behind a tween handle, driven by the manager (a root tween) or by the sequence it
// was placed in.
//
// Time: `position` runs from 0 to TotalDuration() over all loops, after the delay. Loop k owns the
// times (k·d, (k+1)·d], so a position on a loop boundary shows the end of the earlier loop and the
// final position shows the end of the last one.
//
// Callbacks run while the manager holds a TweenRegistry::Scope; a killed tween keeps its callbacks
// until the scope ends, so a callback may kill the tween that runs it.
class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Settings
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool autoKill = true;
    std::function<void()> onUpdate, onComplete, onKill;
    std::weak_ptr<const void> linkOwner;
    bool hasLinkOwner = false;
    std::function<bool()> linkAlive;

    // State
    bool active = true;    // false once killed
    bool playing = true;   // false while paused and once complete
    bool started = false;  // the delay has passed and the start state was read
    bool rendered = false; // the target has been written at `position`
    bool complete = false;
    double delayElapsed = 0.0;
    double position = 0.0;
    TweenCore* parent = nullptr; // the sequence that drives this tween

    virtual double LoopDuration() const = 0;
    double TotalDuration() const; // infinite for endless loops
    // (loop index, time inside that loop in [0, LoopDuration()]) for a position.
    std::pair<int, double> Locate(double at) const;
    bool IsLinkAlive() const;

    // Advances a root tween by `delta` seconds: delay, start, progress, completion.
    void Update(double delta);
    // Jumps to the end (of the current loop when endless) and runs OnComplete; then, with
    // `thenAutoKill`, kills the tween when it auto-kills.
    void CompleteNow(bool thenAutoKill);
    // Marks this tween and everything it drives as dead; `notify` runs the OnKill callbacks.
    void Kill(bool notify);
    // Renders the target at `to` and, with `callbacks`, runs OnUpdate. Nothing when already there.
    void MoveTo(double to, bool callbacks);

    // Reads the start state (once, when the tween starts).
    virtual void Startup() {}
    virtual void Render(double from, double to, bool callbacks) = 0;
    // Drops callbacks and targets once nothing can run them any more.
    virtual void Release();

protected:
    virtual void KillChildren(bool notify) {}
    void Finish(bool thenAutoKill);
    static void Invoke(const std::function<void()>& callback) {
        if (callback) callback();
    }
};

// Slack for float frame deltas: a 0.5 s tween stepped 25 times by 0.02f ends on the 25th step.
inline constexpr double kTimeTolerance = 1e-5;

} // namespace Engine::Tween::Detail
