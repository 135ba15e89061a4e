/*
 * Makes the cores behind the tween handles and registers them so that the manager's tick can drive
 * them. A core reads its start value in Startup, then Render turns the played time into a loop
 * index and an eased progress and hands the resulting value to the setter. Render works from the
 * absolute time and not from the last value written, so steps of uneven size don't add up errors.
 * Release drops the closures, after which Render writes nothing.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Math/Mathf.h"
#include "Engine/Tween/Detail/SequenceCore.h"
#include "Engine/Tween/Detail/TweenCore.h"
#include "Engine/Tween/Detail/TweenRegistry.h"
#include "Engine/Tween/EaseFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace Engine::Tween {

namespace {

float Sanitize(float seconds) {
    // Written so that NaN, which fails the comparison, becomes 0 just as negative durations do.
    return seconds > 0.0f ? seconds : 0.0f;
}

// Progress at `to`, folded for to-and-fro loops and eased; with the loop index for incremental loops.
std::pair<int, float> Progress(const Detail::TweenCore& t, double to, double duration) {
    auto [loop, local] = t.Locate(to);
    // A tween without duration counts as finished, which also avoids dividing by zero.
    double u = duration > 0.0 ? local / duration : 1.0;
    // Folding comes before easing, so an odd round retraces the same curve: 0.5 s into round 1 of
    // a 2 s tween gives 0.25, folded to 0.75.
    if (t.loopType == LoopType::Yoyo && loop % 2 == 1) u = 1.0 - u;
    return {loop, EaseFunctions::Evaluate(t.ease, static_cast<float>(u))};
}

// These overloads give the templates below one spelling for floats, vectors and colours.
float Add(float a, float b) {
    return a + b;
}
Vector2 Add(Vector2 a, Vector2 b) {
    return a + b;
}
Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
Color Add(Color a, Color b) {
    return a + b;
}
float Sub(float a, float b) {
    return a - b;
}
Vector2 Sub(Vector2 a, Vector2 b) {
    return a - b;
}
Vector3 Sub(Vector3 a, Vector3 b) {
    return a - b;
}
// Works per channel, alpha included, and keeps negative differences, which a fade to a darker
// colour needs.
Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Unclamped, for curves that overshoot; exact at both ends.
template <class T> T Mix(T a, T b, float t) {
    // The ends are returned as they are because a + (b - a) can differ from b by rounding, and a
    // finished tween must land on its target.
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Add(a, Sub(b, a) * t);
}

// Moves a value from what the getter returns at startup to a fixed end.
template <class T> class ValueTween final : public Detail::TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _duration(duration) {}

    double LoopDuration() const override { return _duration; }
    void Startup() override {
        // Read here and not in the constructor, so changes made to the target during the delay are
        // taken into account. Without a getter the start stays a value-initialised T.
        if (_getter) _start = _getter();
    }
    void Render(double, double to, bool) override {
        if (!_setter) return;
        auto [loop, e] = Progress(*this, to, _duration);
        T from = _start, target = _end;
        if (loopType == LoopType::Incremental && loop > 0) {
            // Each round shifts both ends by the full change: from 2 to 5, round 2 runs from 8 to
            // 11. The shift is computed from the loop index, so skipped rounds are still counted.
            const T step = Sub(_end, _start);
            from = Add(_start, step * static_cast<float>(loop));
            target = Add(from, step);
        }
        _setter(Mix(from, target, e));
    }
    void Release() override {
        // Clearing the closures frees what they captured even while a handle still keeps the core
        // alive.
        TweenCore::Release();
        _getter = nullptr;
        _setter = nullptr;
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
    double _duration;
};

// A timer that writes no value; only its length and its completion matter.
class CallTween final : public Detail::TweenCore {
public:
    explicit CallTween(float duration) : _duration(duration) { ease = Ease::Linear; }
    double LoopDuration() const override { return _duration; }
    void Render(double, double, bool) override {}

private:
    double _duration;
};

// Seeded once, so that a simulated run shakes the same way every time.
std::minstd_rand& Random() {
    // All shakes draw from this one generator, so a run can repeat only if the shakes start in the
    // same order.
    static std::minstd_rand random(20240611u);
    return random;
}

// Draws a list of fading offsets at startup and then moves in straight lines from one to the next,
// beginning at zero offset.
class ShakeTween final : public Detail::TweenCore {
public:
    ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
               Vector3 strength, int vibrato, float randomness)
        : _getter(std::move(getter)), _setter(std::move(setter)), _strength(strength), _duration(duration),
          _vibrato(std::max(vibrato, 1)), _randomness(std::clamp(randomness, 0.0f, 180.0f)) {
        ease = Ease::Linear;
    }

    double LoopDuration() const override { return _duration; }

    void Startup() override {
        if (_getter) _start = _getter();
        // At least two steps, one that moves and the zero one at the end; this also keeps the
        // division by steps - 1 valid. A vibrato of 10 over 0.5 s gives 5 steps.
        const int steps = std::max(2, static_cast<int>(std::lround(_vibrato * _duration)));
        _offsets.assign(static_cast<std::size_t>(steps), Vector3::Zero());
        const float cosLimit = std::cos(_randomness * Mathf::Deg2Rad);
        Vector3 previous = RandomDirection();
        for (int i = 0; i + 1 < steps; ++i) {
            Vector3 direction = previous;
            if (i > 0) direction = Turn(previous, cosLimit);
            previous = direction;
            // With 5 steps the fades are 1, 0.75, 0.5 and 0.25.
            const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(steps - 1);
            _offsets[static_cast<std::size_t>(i)] = Vector3::Scale(direction, _strength) * fade;
        }
        // The last offset stays zero: the shake ends on the start value.
    }

    void Render(double, double to, bool) override {
        if (!_setter || _offsets.empty()) return;
        // Only the progress is used, so incremental loops shake around the same start as
        // restarting ones.
        const float e = Progress(*this, to, _duration).second;
        const float segment = e * static_cast<float>(_offsets.size());
        // Progress 1 gives a segment equal to the size, and overshooting curves go past either
        // end, so the index is held inside the list while f may leave 0..1. With 5 offsets,
        // progress 0.5 gives segment 2.5: halfway from offset 1 to offset 2.
        const std::size_t i =
            std::min(static_cast<std::size_t>(std::max(segment, 0.0f)), _offsets.size() - 1);
        const float f = segment - static_cast<float>(i);
        const Vector3 before = i == 0 ? Vector3::Zero() : _offsets[i - 1];
        _setter(_start + Mix(before, _offsets[i], f));
    }

    void Release() override {
        TweenCore::Release();
        _getter = nullptr;
        _setter = nullptr;
    }

private:
    // A unit vector using just the axes that have strength.
    Vector3 RandomDirection() const {
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (int tries = 0; tries < 32; ++tries) {
            Vector3 v(_strength.x != 0.0f ? d(Random()) : 0.0f, _strength.y != 0.0f ? d(Random()) : 0.0f,
                      _strength.z != 0.0f ? d(Random()) : 0.0f);
            // Points outside the unit ball are redrawn so that directions don't favour the corners
            // of the cube, and tiny ones because their length is a poor divisor.
            const float m = v.SqrMagnitude();
            if (m > 1e-4f && m <= 1.0f) return v / std::sqrt(m);
        }
        // Reached when no axis has strength, which leaves the value still, or after 32 rejected
        // draws.
        return Vector3::Zero();
    }

    // A direction within the randomness cone around the opposite of `previous`.
    Vector3 Turn(Vector3 previous, float cosLimit) const {
        const Vector3 away = -previous;
        if (_randomness <= 0.0f) return away;
        for (int tries = 0; tries < 16; ++tries) {
            const Vector3 candidate = RandomDirection();
            // For unit vectors the dot product is the cosine of the angle between them, so a
            // larger one means closer to `away`. At 90 degrees the limit is about 0 and half of
            // all directions pass. The tries are bounded because a narrow cone rejects most draws.
            if (Vector3::Dot(candidate, away) >= cosLimit) return candidate;
        }
        return away;
    }

    std::function<Vector3()> _getter;
    std::function<void(Vector3)> _setter;
    Vector3 _start;
    Vector3 _strength;
    double _duration;
    int _vibrato;
    float _randomness;
    std::vector<Vector3> _offsets;
};

template <class Core, class... Args> std::shared_ptr<Core> Make(Args&&... args) {
    auto core = std::make_shared<Core>(std::forward<Args>(args)...);
    // A core that isn't added here would never be ticked.
    Detail::TweenRegistry::Add(core);
    return core;
}

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return Tween(Make<ValueTween<T>>(std::move(getter), std::move(setter), end, Sanitize(duration)));
}

} // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    return MakeValue<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Sequence Tweens::Sequence() {
    // The qualified name is needed because inside Tweens plain Sequence means this function.
    return Engine::Tween::Sequence(Make<Detail::SequenceCore>());
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    Tween call(Make<CallTween>(Sanitize(seconds)));
    // The callback is the tween's OnComplete, so setting OnComplete on the returned handle as well
    // would concern the same slot.
    call.OnComplete(std::move(callback));
    return call;
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness) {
    return Tween(Make<ShakeTween>(std::move(getter), std::move(setter), Sanitize(duration), strength, vibrato,
                                  randomness));
}

} // namespace Engine::Tween
