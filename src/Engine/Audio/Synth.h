#pragma once

#include "Engine/Audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

// Builds mono sounds in code: oscillators, envelopes, filters and mixing on float buffers.
// Noise comes from the synth's own seeded generator, so the same calls give the same sound.
class Synth {
public:
    using Buffer = std::vector<float>;

    enum class Waveform { Sine, Square, Triangle, Saw, Noise };
    enum class FilterType { LowPass, HighPass, BandPass };

    // Times in seconds, sustain a level in [0, 1]. Decay and release fall exponentially, which
    // sounds natural for plucks and bells; the release always ends at the end of the buffer.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.0f;
        float release = 0.02f;
    };

    explicit Synth(int sampleRate = AudioClip::kDefaultSampleRate, std::uint32_t seed = 1);

    int SampleRate() const { return _sampleRate; }
    std::size_t Frames(float seconds) const;
    static float NoteHz(float midiNote);

    // A waveform of constant pitch. For Noise, `hz` is how often a new random value is drawn:
    // at or above the sample rate it is white noise, lower gives a coarse, crunchy noise.
    Buffer Tone(Waveform wave, float seconds, float hz, float amplitude = 1.0f);
    // The pitch slides exponentially from `startHz` to `endHz` over the buffer.
    Buffer Glide(Waveform wave, float seconds, float startHz, float endHz, float amplitude = 1.0f);
    Buffer Silence(float seconds) const { return Buffer(Frames(seconds), 0.0f); }

    void Shape(Buffer& buffer, const Envelope& envelope) const;
    // Two-pole state-variable filter whose cutoff slides exponentially over the buffer.
    void Filter(Buffer& buffer, FilterType type, float startHz, float endHz, float resonance = 0.707f) const;
    void Filter(Buffer& buffer, FilterType type, float hz) const { Filter(buffer, type, hz, hz); }
    // Repeats of the whole buffer `delay` apart, each `feedback` times the previous. With `wrap`
    // the repeats fold round to the start (for loops); otherwise the buffer grows to hold them.
    void Echo(Buffer& buffer, float delay, float feedback, int repeats, bool wrap) const;
    // Short linear fades at both ends so the sound never starts or stops with a click.
    void Fade(Buffer& buffer, float fadeIn, float fadeOut) const;

    // Adds `source` at `atFrame`; without `wrap` the target grows as needed, with `wrap` the part
    // past the end continues at the start.
    static void Mix(Buffer& target, const Buffer& source, std::size_t atFrame, float gain = 1.0f,
                    bool wrap = false);
    static void Gain(Buffer& buffer, float gain);
    // tanh saturation normalised so that a full-scale input stays full scale.
    static void SoftClip(Buffer& buffer, float drive);
    // Scales so that the largest magnitude is `peak` (silence stays silent).
    static void Normalize(Buffer& buffer, float peak);
    static float Peak(const Buffer& buffer);
    static float Rms(const Buffer& buffer);

    // Uniform in [-1, 1).
    float Random();
    float Random(float lo, float hi) { return lo + (hi - lo) * (Random() * 0.5f + 0.5f); }

    std::shared_ptr<AudioClip> ToClip(std::string name, Buffer buffer) const;

private:
    int _sampleRate;
    std::uint32_t _state;
};

} // namespace Engine::Audio
