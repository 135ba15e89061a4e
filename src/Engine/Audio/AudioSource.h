#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/IAudioBackend.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Plays a clip on a scene object through Audio::AudioSystem, plus any number of overlapping
// one-shots. Volume, pitch and mute apply to everything the source plays, at once. Disabling or
// destroying the source stops its sound.
// Serialised fields: clip (asset path, e.g. "Audio/Music"), volume, pitch, loop, mute, playOnAwake.
class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Takes effect at the next Play; a playing clip goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    void SetVolume(float volume); // clamped to [0, 1]
    // Playback speed factor, clamped to the backend's range; changes what is playing now.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    // Takes effect at the next Play.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Muted sound keeps its place, silently.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    // Off by default: sound in this game starts from code, which knows the sound switch.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Starts the clip from its beginning, restarting it if it is playing. Needs an active, enabled
    // source and a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the clip started by Play is sounding (one-shots are not counted).
    bool IsPlaying() const;
    // Plays a clip once over whatever is playing, at Volume() × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // One-shots still sounding.
    int OneShotCount() const;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    struct OneShot {
        Audio::VoiceId voice;
        float scale;
    };
    bool CanPlay(const char* what) const;
    std::string ObjectName() const;
    float Level(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void PruneOneShots();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = false;
    Audio::VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};

} // namespace Engine
