/*
 * Plays a single clip by moving a playhead, kept in unwrapped seconds, and writing the pose found
 * there. Each Update fires the events passed over first, then moves the time on and samples.
 * Targets are looked up on first use and kept until SetClip replaces the clip.
 */
#include "Engine/Rendering/Animation.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Runtime/Time.h"

#include <cmath>

INKGUARD_REGISTER_COMPONENT(Engine::Animation);

namespace Engine {

void Animation::EnsureBound() {
    if (_bound) return;
    _clip.Bind(GetSceneObject(), _targets);
    _bound = true;
}

float Animation::ClipLength() {
    if (!_lengthKnown) {
        _length = _clip.Length();
        _lengthKnown = true;
    }
    return _length;
}

void Animation::Play() {
    if (_playing) return;
    _playing = true;
    ++_generation;
    Sample();
}

void Animation::Stop() {
    _playing = false;
    _elapsed = 0.0f;
    ++_generation;
}

void Animation::Rewind() {
    _elapsed = 0.0f;
    ++_generation;
    Sample();
}

void Animation::Sample() {
    EnsureBound();
    _clip.Sample(_targets, _clip.SampleTime(_elapsed, _wrapMode, ClipLength()));
}

void Animation::SetTime(float seconds) {
    // A NaN or infinity would stay in the running sum for good, so it is dropped; a negative time
    // becomes 0.
    if (!std::isfinite(seconds)) return;
    _elapsed = seconds < 0.0f ? 0.0f : seconds;
    ++_generation;
}

float Animation::NormalizedTime() const {
    float len = _clip.Length();
    return len > 0.0f ? _clip.SampleTime(_elapsed, _wrapMode) / len : 0.0f;
}

void Animation::SetClip(AnimationClip clip) {
    _clip = std::move(clip);
    _clip.Prepare();
    _bound = false;
    _lengthKnown = false;
}

void Animation::Fields(FieldVisitor& v) {
    _lengthKnown = false;
    v.Field("clip", _clip);
    v.Field("wrapMode", _wrapMode);
    v.Field("playAutomatically", _playAutomatically);
    v.Field("speed", _speed);
}

void Animation::Awake() {
    _clip.Prepare();
    _lengthKnown = false;
}

void Animation::OnEnable() {
    if (_playAutomatically) Play();
}

void Animation::Update() {
    if (!_playing) return;
    // Only the size of the speed counts: -2 plays forwards at double rate.
    float delta = Time::DeltaTime() * std::fabs(_speed);
    unsigned generation = _generation;
    bool running = _clip.Advance(GetSceneObject(), _elapsed, delta, _wrapMode, ClipLength());
    // An event may have stopped, rewound or restarted the clip: that wins.
    if (generation != _generation || IsBeingDestroyed()) return;
    _elapsed += delta;
    Sample();
    // The end pose was written just above, so it stays on the object while the time returns to 0
    // for the next Play.
    if (!running) {
        _playing = false;
        _elapsed = 0.0f;
    }
}

} // namespace Engine
