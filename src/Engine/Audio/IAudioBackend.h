#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Engine {
class AudioClip;
}

namespace Engine::Audio {

// 0 is never a voice.
using VoiceId = std::uint64_t;

// What the engine needs from a sound device: voices that play a clip once or in a loop, each
// with its own volume and pitch. Voice ids are unique across all backends of a run, so an id
// kept from a replaced backend never names a voice of the new one. Main thread only.
class IAudioBackend {
public:
    // Pitch is a playback-speed factor (2 = an octave up and half as long), clamped to this range.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 4.0f;

    virtual ~IAudioBackend() = default;

    // Volume is clamped to [0, 1]. Returns 0 when there is nothing to play (no clip, an empty
    // clip) or no voice is free.
    virtual VoiceId PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                              bool loop) = 0;
    // Unknown or ended voices are ignored by the calls below; IsVoicePlaying is false for them.
    virtual void StopVoice(VoiceId id) = 0;
    virtual bool IsVoicePlaying(VoiceId id) const = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
    virtual void SetVoicePitch(VoiceId id, float pitch) = 0;
    // Once a frame with real (unscaled) time: sound keeps going while the game is paused.
    virtual void Update(float unscaledDelta) = 0;

protected:
    static VoiceId NextVoiceId() {
        static std::atomic<VoiceId> next{0};
        return ++next;
    }
};

} // namespace Engine::Audio
