#pragma once

#include "Engine/Audio/IAudioBackend.h"

#include <cstddef>
#include <memory>

namespace Engine::Audio {

// Plays through SDL2_mixer. Each clip is converted to the device's format once and kept as a
// chunk; another pitch is another resampled chunk, cached by pitch rounded to 0.01. Changing the
// pitch of a playing voice continues from the same place in the new chunk; a looping voice
// rejoins its full loop at the next Update after that first pass ends.
// Only one can be open at a time (SDL_mixer has one device).
class SdlMixerAudioBackend final : public IAudioBackend {
public:
    static constexpr int kDefaultChannels = 32;

    // Opens the default device. When that fails (no device, or one already open) the reason is
    // logged and a SilentAudioBackend is returned instead, so sound calls still work.
    static std::unique_ptr<IAudioBackend> Create(int channels = kDefaultChannels);
    ~SdlMixerAudioBackend() override;

    VoiceId PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId id) override;
    bool IsVoicePlaying(VoiceId id) const override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void Update(float unscaledDelta) override;

    // Converted chunks held now: one per live clip played at its own pitch, plus other pitches
    // while a voice uses them.
    std::size_t CachedChunkCount() const;
    int DeviceSampleRate() const;
    int DeviceChannels() const;

private:
    struct Impl;
    explicit SdlMixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine::Audio
