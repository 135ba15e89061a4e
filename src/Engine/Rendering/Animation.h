#pragma once

#include "Engine/Rendering/AnimationClip.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace Engine {

// Plays one clip on its object and the children the tracks name (the older, state-less way).
// Advanced in Update by Time::DeltaTime times the speed; frame events fire as the playhead passes
// them. Plays by itself when enabled if playAutomatically is set.
class Animation : public Behaviour {
public:
    // Plays from the current time and writes that pose at once; does nothing while playing.
    void Play();
    // Stops and puts the time back to the start; the pose stays as it is.
    void Stop();
    // Back to the start (playing or not) and writes the start pose.
    void Rewind();
    bool IsPlaying() const { return _playing; }
    // Writes the pose at the current time.
    void Sample();

    // Seconds since the start, before wrapping.
    float Time() const { return _elapsed; }
    void SetTime(float seconds);
    // Time over the clip's length, wrapped as the clip plays (0..1).
    float NormalizedTime() const;
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    Engine::WrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(Engine::WrapMode mode) { _wrapMode = mode; }
    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }

    const AnimationClip& Clip() const { return _clip; }
    void SetClip(AnimationClip clip);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EnsureBound();
    // The clip's length, worked out once per clip.
    float ClipLength();

    AnimationClip _clip;
    Engine::WrapMode _wrapMode = Engine::WrapMode::Once;
    bool _playAutomatically = true;
    float _speed = 1.0f;
    float _elapsed = 0.0f;
    bool _playing = false;
    bool _bound = false;
    bool _lengthKnown = false;
    float _length = 0.0f;
    unsigned _generation = 0; // bumped by every call that moves the playhead
    std::vector<Ref<SceneObject>> _targets;
};

} // namespace Engine
