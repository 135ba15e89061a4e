#pragma once

#include "Engine/Audio/IAudioBackend.h"
#include "Engine/Audio/VoiceMixer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Engine::Audio {

// Plays through SDL's own audio device: a VoiceMixer runs in the device's callback and every call
// from the game holds the device lock while it touches the mixer. Only one can be open at a time.
class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int kDefaultVoices = VoiceMixer::kDefaultVoices;

    // Opens the default device. When that fails (no device, or one already open) the reason is
    // logged once and a SilentAudioBackend is returned instead, so sound calls still work.
    static std::unique_ptr<IAudioBackend> Create(int voices = kDefaultVoices);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId id) override;
    bool IsVoicePlaying(VoiceId id) const override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    // Lets go of the clips of voices that have ended.
    void Update(float unscaledDelta) override;

    int DeviceSampleRate() const { return _mixer->SampleRate(); }
    int DeviceChannels() const { return _mixer->Channels(); }
    VoiceMixer::SampleFormat DeviceFormat() const { return _mixer->Format(); }
    // Clips still held by voices (playing, fading out, or ended since the last Update).
    std::size_t HeldClipCount() const;

private:
    SdlAudioBackend() = default;
    static void Fill(void* self, std::uint8_t* stream, int length);

    std::uint32_t _device = 0;
    std::unique_ptr<VoiceMixer> _mixer;
};

} // namespace Engine::Audio
