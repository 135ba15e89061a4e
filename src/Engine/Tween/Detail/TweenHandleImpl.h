/*
 * Passes handle calls on to the shared core and does nothing, or returns false or 0, when the
 * handle is empty. Setters write into the core and return the concrete handle type, so calls can
 * be chained. Pause, Play, Kill and Complete act only on a live tween outside any sequence,
 * because a placed one is driven by its parent. Kill and Complete may run callbacks, so they keep
 * the core referenced and hold a registry Scope.
 */
#pragma once

// Internal: the calls of TweenHandle, instantiated by each kind of handle in its own .cpp.

#include "Engine/Tween/Detail/TweenCore.h"
#include "Engine/Tween/Detail/TweenRegistry.h"
#include "Engine/Tween/TweenHandle.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Engine::Tween {

template <class Self> bool TweenHandle<Self>::IsControllable() const {
    return _core && _core->active && _core->parent == nullptr;
}

template <class Self> Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return This();
}

template <class Self> Self& TweenHandle<Self>::SetDelay(float seconds) {
    // Negative and NaN delays become 0.
    if (_core) _core->delay = seconds > 0.0f ? seconds : 0.0f;
    return This();
}

template <class Self> Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (_core) {
        // Any negative count means endless and 0 becomes one loop: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        _core->loops = count < 0 ? -1 : std::max(count, 1);
        _core->loopType = type;
    }
    return This();
}

template <class Self> Self& TweenHandle<Self>::SetUpdate(bool unscaledTime) {
    if (_core) _core->unscaledTime = unscaledTime;
    return This();
}

template <class Self> Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    // A killed tween takes no new callbacks: its Release may already have run, and the captured
    // objects would then stay alive as long as the core.
    if (_core && _core->active) _core->onUpdate = std::move(callback);
    return This();
}

template <class Self> Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (_core && _core->active) _core->onComplete = std::move(callback);
    return This();
}

template <class Self> Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    if (_core && _core->active) _core->onKill = std::move(callback);
    return This();
}

template <class Self> Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (_core) _core->autoKill = autoKill;
    return This();
}

template <class Self> Self& TweenHandle<Self>::SetLink(std::weak_ptr<const void> owner) {
    if (_core) {
        _core->linkOwner = std::move(owner);
        // An expired owner looks the same as no owner in the weak pointer alone; the flag makes a
        // link to an already dead object end the tween.
        _core->hasLinkOwner = true;
    }
    return This();
}

template <class Self> Self& TweenHandle<Self>::SetLink(std::function<bool()> alive) {
    if (_core && _core->active) _core->linkAlive = std::move(alive);
    return This();
}

template <class Self> Self& TweenHandle<Self>::Pause() {
    if (IsControllable()) _core->playing = false;
    return This();
}

template <class Self> Self& TweenHandle<Self>::Play() {
    if (IsControllable() && !_core->complete) _core->playing = true;
    return This();
}

template <class Self> void TweenHandle<Self>::Kill(bool complete) {
    if (!IsControllable()) return;
    auto core = _core; // the callbacks may drop this handle
    Detail::TweenRegistry::Scope scope;
    // Passing false leaves the killing to the next line, which does nothing if a callback has
    // already killed the tween.
    if (complete) core->CompleteNow(false);
    core->Kill(true);
}

template <class Self> void TweenHandle<Self>::Complete() {
    if (!IsControllable()) return;
    auto core = _core;
    // Declared after `core`, so it is destroyed first and the sweep at its end runs while the core
    // is still held.
    Detail::TweenRegistry::Scope scope;
    core->CompleteNow(true);
}

template <class Self> bool TweenHandle<Self>::IsActive() const {
    return _core && _core->active;
}

template <class Self> bool TweenHandle<Self>::IsPlaying() const {
    return _core && _core->active && _core->playing && !_core->complete;
}

template <class Self> bool TweenHandle<Self>::IsComplete() const {
    // Killing does not clear the flag, so a tween that completed and then auto-killed still
    // reports true.
    return _core && _core->complete;
}

template <class Self> float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    if (!_core) return 0.0f;
    // The delay is not included. With 2 s loops, position 3 gives 3 with loops and 1 without;
    // position 4 gives 2 without, the end of the loop rather than 0.
    return static_cast<float>(includeLoops ? _core->position : _core->Locate(_core->position).second);
}

template <class Self> float TweenHandle<Self>::Duration(bool includeLoops) const {
    if (!_core) return 0.0f;
    // Infinity for an endless tween when loops are included.
    return static_cast<float>(includeLoops ? _core->TotalDuration() : _core->LoopDuration());
}

} // namespace Engine::Tween
