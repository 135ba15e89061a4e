/*
 * Tracks voices in a map by id without producing sound. PlayVoice adds an entry, Update moves its
 * clock and erases a one-shot that has run out, and an id counts as playing for as long as its
 * entry exists. Calls with an unknown id do nothing.
 */
#include "Engine/Audio/SilentAudioBackend.h"

#include "Engine/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

VoiceId SilentAudioBackend::PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                      bool loop) {
    // Refusing a clip without frames keeps Update from wrapping a loop around nothing.
    if (!clip || clip->FrameCount() == 0) return 0;
    const VoiceId id = NextVoiceId();
    _voices[id] = Voice{std::move(clip), std::clamp(volume, 0.0f, 1.0f),
                        std::clamp(pitch, kMinPitch, kMaxPitch), loop, 0.0f};
    return id;
}

void SilentAudioBackend::StopVoice(VoiceId id) {
    _voices.erase(id);
}

bool SilentAudioBackend::IsVoicePlaying(VoiceId id) const {
    return _voices.contains(id);
}

void SilentAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    if (auto it = _voices.find(id); it != _voices.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    if (auto it = _voices.find(id); it != _voices.end())
        it->second.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void SilentAudioBackend::Update(float unscaledDelta) {
    if (!(unscaledDelta > 0.0f)) return; // also skips NaN
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        const float length = v.clip->Length();
        v.time += unscaledDelta * v.pitch;
        if (v.time < length) {
            ++it;
        } else if (v.loop) {
            // Keeps the overshoot, even across several lengths: 2.2 s into a 2 s clip becomes 0.2
            // s.
            v.time = std::fmod(v.time, length);
            ++it;
        } else {
            it = _voices.erase(it);
        }
    }
}

// The pointer goes into the map, so it holds until StopVoice or Update erases that voice.
const SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) const {
    auto it = _voices.find(id);
    return it == _voices.end() ? nullptr : &it->second;
}

} // namespace Engine::Audio
