#pragma once

#include "Engine/Audio/IAudioBackend.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine::Audio {

// Mixes a fixed number of voices into a sound device's buffer: each voice reads its clip's float
// samples at a fractional position (pitch is speed, linear interpolation between frames, the clip's
// rate converted to the device's), scaled by its volume. Mono clips go to every device channel;
// stereo clips to a mono device are averaged. Volume changes and stops glide over a few
// milliseconds so they never click; a pitch change only alters the speed, so the wave stays whole.
// Mix() allocates nothing and frees nothing: a voice that ends keeps its clip until the owner
// calls Release(). Not thread-safe: the owner serialises Mix() with every other call (a device lock).
class VoiceMixer {
public:
    enum class SampleFormat { S16, F32 };
    static constexpr int kMaxChannels = 8;
    static constexpr int kDefaultVoices = 32;
    // Volume changes and stops glide over this long.
    static constexpr float kRampSeconds = 0.005f;

    // `maxFrames` is the largest block mixed at once; longer requests are mixed in such blocks.
    // Channel count and voice count are held to [1, kMaxChannels] and at least 1.
    VoiceMixer(int voices, int sampleRate, int channels, SampleFormat format, std::size_t maxFrames = 1024);

    // False when `id` is 0, there is nothing to play, or every voice is busy. A voice that is only
    // fading out after a stop is taken when no voice is free. Decodes the clip here, not in Mix().
    bool Play(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);
    // Unknown or ended ids are ignored; IsPlaying is false for them.
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    // Lets go of the clips of voices that have ended; the only place besides Play that frees them.
    void Release();

    // Writes `frames` frames in the device's format to `out` (frames × FrameBytes() bytes).
    void Mix(void* out, std::size_t frames);

    int SampleRate() const { return _rate; }
    int Channels() const { return _channels; }
    SampleFormat Format() const { return _format; }
    std::size_t FrameBytes() const;
    std::size_t VoiceCount() const { return _voices.size(); }
    std::size_t PlayingCount() const;
    // Voices holding a clip: playing, fading out, or ended and not yet released.
    std::size_t HeldCount() const;

private:
    enum class State { Free, Playing, Fading, Ended };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        const float* samples = nullptr;
        std::size_t frames = 0;
        int clipChannels = 1;
        VoiceId id = 0; // 0 once stopped or ended
        State state = State::Free;
        bool loop = false;
        double position = 0.0;  // in clip frames
        double rateRatio = 1.0; // clip frames per device frame at pitch 1
        double step = 1.0;
        float gain = 0.0f;
        float targetGain = 0.0f;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixBlock(float* sum, std::size_t frames);
    void MixVoice(Voice& v, float* sum, std::size_t frames) const;

    std::vector<Voice> _voices;
    std::vector<float> _sum; // one block of summed samples
    std::size_t _maxFrames;
    int _rate;
    int _channels;
    SampleFormat _format;
    float _rampStep; // gain change per device frame
};

} // namespace Engine::Audio
