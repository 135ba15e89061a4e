#include "Engine/Tween/Detail/TweenRegistry.h"

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Tween/Detail/TweenCore.h"

#include <utility>
#include <vector>

namespace Engine::Tween::Detail {

namespace {

struct State {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::vector<std::shared_ptr<TweenCore>> released; // reused by every sweep
    int depth = 0;
    bool ticking = false;
};

// Never destroyed: tween handles released during static destruction must still find it.
State& S() {
    static State* state = new State();
    return *state;
}

bool IsRoot(const TweenCore& t) {
    return t.parent == nullptr;
}

void Sweep() {
    State& s = S();
    ++s.depth; // releasing runs destructors of captured objects; they may touch tweens
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.tweens.size(); ++i) {
        std::shared_ptr<TweenCore>& t = s.tweens[i];
        if (t->active && IsRoot(*t)) {
            if (kept != i) s.tweens[kept] = std::move(t);
            ++kept;
        } else if (!t->active && IsRoot(*t)) {
            s.released.push_back(std::move(t));
        } else {
            t.reset(); // placed in a sequence, which owns it now
        }
    }
    s.tweens.erase(s.tweens.begin() + static_cast<std::ptrdiff_t>(kept), s.tweens.end());
    for (auto& t : s.released)
        t->Release();
    s.released.clear();
    --s.depth;
}

// Each tween takes the delta of its own clock.
[[maybe_unused]] const bool g_hooked = [] {
    Runtime::Hook(FrameStage::Tweens) +=
        [] { TweenRegistry::Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); };
    Runtime::OnReset() += [] { TweenRegistry::KillAll(false); };
    return true;
}();

} // namespace

TweenRegistry::Scope::Scope() {
    ++S().depth;
}

TweenRegistry::Scope::~Scope() {
    if (--S().depth == 0) Sweep();
}

void TweenRegistry::Add(std::shared_ptr<TweenCore> tween) {
    S().tweens.push_back(std::move(tween));
}

void TweenRegistry::Tick(float scaledDelta, float unscaledDelta) {
    State& s = S();
    if (s.ticking) {
        Debug::LogError("TweenManager::Tick called from inside a tween callback; ignored");
        return;
    }
    s.ticking = true;
    {
        Scope scope;
        const double scaled = scaledDelta > 0.0f ? scaledDelta : 0.0;
        const double unscaled = unscaledDelta > 0.0f ? unscaledDelta : 0.0;
        // By index, up to the length at the start: callbacks may create tweens, which wait a Tick.
        const std::size_t count = s.tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            TweenCore* t = s.tweens[i].get();
            if (!t->active || !IsRoot(*t)) continue;
            t->Update(t->unscaledTime ? unscaled : scaled);
        }
    }
    s.ticking = false;
}

void TweenRegistry::KillAll(bool complete) {
    State& s = S();
    Scope scope;
    const std::size_t count = s.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = s.tweens[i].get();
        if (!t->active || !IsRoot(*t)) continue;
        if (complete) t->CompleteNow(false);
        t->Kill(true);
    }
}

std::size_t TweenRegistry::ActiveCount() {
    std::size_t n = 0;
    for (const auto& t : S().tweens)
        if (t->active && IsRoot(*t)) ++n;
    return n;
}

} // namespace Engine::Tween::Detail
