#pragma once

#include "Engine/Audio/IAudioBackend.h"

#include <cstddef>
#include <map>

namespace Engine::Audio {

// Plays nothing but keeps exact time: a voice advances by delta × pitch on each Update and ends
// when it reaches the end of its clip, unless it loops. The default backend, and the one for tests
// and headless runs.
class SilentAudioBackend final : public IAudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        float time = 0.0f; // seconds into the clip
    };

    VoiceId PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId id) override;
    bool IsVoicePlaying(VoiceId id) const override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void Update(float unscaledDelta) override;

    // The voice while it plays; null once it has ended or been stopped.
    const Voice* FindVoice(VoiceId id) const;
    std::size_t VoiceCount() const { return _voices.size(); }

private:
    std::map<VoiceId, Voice> _voices;
};

} // namespace Engine::Audio
