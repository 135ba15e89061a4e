/*
 * Wraps a silent backend and passes every call on to it, so voice ids, timing and the voice count
 * are the inner backend's own. PlayVoice adds the one extra step of noting the clip's name, which
 * a test reads back through Played().
 */
#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/IAudioBackend.h"
#include "Engine/Audio/SilentAudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace Tests {

// Keeps exact time like the silent backend and remembers the name of every clip it was asked to
// play, in order.
class RecordingAudioBackend final : public Engine::Audio::IAudioBackend {
public:
    Engine::Audio::VoiceId PlayVoice(std::shared_ptr<const Engine::AudioClip> clip, float volume, float pitch,
                                     bool loop) override {
        // Copied before the clip is moved away on the next line; a null clip gives an empty name.
        const std::string name = clip ? clip->Name() : std::string();
        auto id = _inner.PlayVoice(std::move(clip), volume, pitch, loop);
        // A request that yields no voice id leaves no entry.
        if (id) _played.push_back(name);
        return id;
    }
    void StopVoice(Engine::Audio::VoiceId id) override { _inner.StopVoice(id); }
    bool IsVoicePlaying(Engine::Audio::VoiceId id) const override { return _inner.IsVoicePlaying(id); }
    void SetVoiceVolume(Engine::Audio::VoiceId id, float volume) override {
        _inner.SetVoiceVolume(id, volume);
    }
    void SetVoicePitch(Engine::Audio::VoiceId id, float pitch) override { _inner.SetVoicePitch(id, pitch); }
    void Update(float unscaledDelta) override { _inner.Update(unscaledDelta); }

    // Stopping a voice removes nothing here; the list only grows.
    const std::vector<std::string>& Played() const { return _played; }
    std::size_t VoiceCount() const { return _inner.VoiceCount(); }

private:
    Engine::Audio::SilentAudioBackend _inner;
    std::vector<std::string> _played;
};

} // namespace Tests
