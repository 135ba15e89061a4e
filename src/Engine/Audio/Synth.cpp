/*
 * Generates waveforms into mono float buffers, which the other methods then shape, filter, repeat
 * and sum before ToClip wraps the result. Times in seconds become sample counts through Frames, so
 * they round the same way throughout. Pitch slides and exponential falls advance by a constant
 * factor per sample instead of calling pow or exp each time. The random state is all that carries
 * over from one call to the next, so the order of calls that draw noise changes the sound.
 */
#include "Engine/Audio/Synth.h"

#include "Engine/Core/Assert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine::Audio {

namespace {

constexpr int kSineTableSize = 2048;

// std::sin per sample is the main cost of a tune; a table with interpolation is inaudibly close.
const std::array<float, kSineTableSize + 1>& SineTable() {
    // Built once, on the first call. The extra last entry closes the cycle, so FastSine can read i
    // + 1 from index 2047 without wrapping.
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
        return t;
    }();
    return table;
}

// Needs phase in [0, 1). Phase 0.0001 gives x = 0.2048, which blends entries 0 and 1 with weight
// 0.2048.
float FastSine(float phase, const std::array<float, kSineTableSize + 1>& table) {
    const float x = phase * kSineTableSize;
    const auto i = static_cast<std::size_t>(x);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Smooths the jump of a saw or square so that high notes do not alias into harsh tones.
float PolyBlep(float t, float dt) {
    // Corrects the one sample on each side of a jump at phase 0. With dt = 0.1, t = 0.05 gives
    // -0.25 and t = 0.95 gives +0.25; the value nears -1 just after the jump and +1 just before
    // it, which cancels a jump of height 2.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Runs a waveform of phase in [0, 1) with the rate `dt` (cycles per sample) multiplied by
// `step` each sample. Above half the sample rate a tone would only alias, so it is left silent.
template <class Wave> void Oscillate(Synth::Buffer& out, float dt, float step, float amplitude, Wave wave) {
    float phase = 0.0f;
    for (float& o : out) {
        if (dt < 0.5f) {
            o = wave(phase, dt) * amplitude;
            phase += dt;
            // One subtraction is enough because dt is below 0.5 here, so phase stays under 1.5.
            if (phase >= 1.0f) phase -= 1.0f;
        } else {
            o = 0.0f;
        }
        // The rate moves on through silent samples too, so a glide coming down from above the
        // limit becomes audible once it drops below half the sample rate.
        dt *= step;
    }
}

// Multiplies `count` samples by level(x), where x falls from 1 by `step` per sample.
template <class Level> void ApplyFall(float* samples, std::size_t count, float step, Level level) {
    float x = 1.0f;
    // x is multiplied after use, so the first sample gets level(1).
    for (std::size_t i = 0; i < count; ++i, x *= step)
        samples[i] *= level(x);
}

} // namespace

// Xorshift can never leave a state of zero, so seed 0 is replaced by a fixed nonzero value.
Synth::Synth(int sampleRate, std::uint32_t seed)
    : _sampleRate(sampleRate), _state(seed ? seed : 0x9E3779B9u) {
    INKGUARD_ASSERT(sampleRate > 0, "a synth needs a positive sample rate");
}

// Rounds to the nearest frame: 0.0001 s at 48000 Hz is 4.8, so 5 frames. Zero and negative times
// give none.
std::size_t Synth::Frames(float seconds) const {
    return seconds <= 0.0f ? 0
                           : static_cast<std::size_t>(std::lround(seconds * static_cast<float>(_sampleRate)));
}

// Twelve notes double the frequency, counted from note 69 at 440 Hz: 81 gives 880 and 57 gives
// 220. Fractional notes work too.
float Synth::NoteHz(float midiNote) {
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

float Synth::Random() {
    // xorshift32: tiny, fast and the same on every platform.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits fit a float exactly. They scale to [0, 2) and shift down by one, so 0 gives
    // -1, 8388608 gives 0 and the largest value stays just below 1.
    return static_cast<float>(_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

Synth::Buffer Synth::Tone(Waveform wave, float seconds, float hz, float amplitude) {
    return Glide(wave, seconds, hz, hz, amplitude);
}

Synth::Buffer Synth::Glide(Waveform wave, float seconds, float startHz, float endHz, float amplitude) {
    // The ratio below goes through pow and the start divides it, so both ends must be above zero.
    INKGUARD_REFUSE(startHz > 0.0f && endHz > 0.0f, "a glide needs positive frequencies", Buffer{});
    const std::size_t n = Frames(seconds);
    Buffer out(n);
    // Returning here also means that an empty noise buffer draws no random value.
    if (n == 0) return out;
    const float rate = static_cast<float>(_sampleRate);
    // There are n - 1 steps between n samples, so the last one lands on endHz: 100 to 400 Hz over
    // 3 samples steps by 2, through 200. A single sample would divide by zero.
    const float step = n > 1 ? std::pow(endHz / startHz, 1.0f / static_cast<float>(n - 1)) : 1.0f;
    const float dt = startHz / rate; // cycles per sample
    switch (wave) {
    case Waveform::Sine: {
        const auto& table = SineTable();
        Oscillate(out, dt, step, amplitude, [&](float p, float) { return FastSine(p, table); });
        break;
    }
    case Waveform::Square:
        // A square jumps up at phase 0 and down at 0.5, so the second correction is subtracted
        // with the phase moved by half a cycle.
        Oscillate(out, dt, step, amplitude, [](float p, float d) {
            return (p < 0.5f ? 1.0f : -1.0f) + PolyBlep(p, d) - PolyBlep(p >= 0.5f ? p - 0.5f : p + 0.5f, d);
        });
        break;
    case Waveform::Triangle:
        // Runs from -1 at phase 0 to 1 at 0.5 and back; with no jump it needs no PolyBlep.
        Oscillate(out, dt, step, amplitude, [](float p, float) { return 1.0f - 4.0f * std::fabs(p - 0.5f); });
        break;
    case Waveform::Saw:
        // The saw drops from 1 to -1 at the wrap, so the correction is subtracted and both sides
        // meet near zero.
        Oscillate(out, dt, step, amplitude,
                  [](float p, float d) { return 2.0f * p - 1.0f - PolyBlep(p, d); });
        break;
    case Waveform::Noise: {
        float phase = 0.0f, d = dt, held = Random();
        for (float& o : out) {
            // At one cycle per sample or more, each sample gets a new value and phase stands
            // still. Below that, phase gains less than 1, so one subtraction wraps it; d = 0.25
            // draws on every fourth sample.
            if (d >= 1.0f) {
                held = Random();
            } else if ((phase += d) >= 1.0f) {
                phase -= 1.0f;
                held = Random();
            }
            o = held * amplitude;
            d *= step;
        }
        break;
    }
    }
    return out;
}

// Attack, decay and sustain follow each other from the start, while release multiplies the tail on
// top of them and overlaps them in a short buffer. In 1 s at 48000 Hz, an attack of 0.01 and a
// decay of 0.1 end at frames 480 and 5280.
void Synth::Shape(Buffer& buffer, const Envelope& e) const {
    const std::size_t n = buffer.size();
    const std::size_t attack = std::min(Frames(std::max(e.attack, 0.0f)), n);
    const std::size_t decayEnd =
        std::min(attack + std::max<std::size_t>(Frames(std::max(e.decay, 0.0f)), 1), n);
    const std::size_t release = std::min(Frames(std::max(e.release, 0.0f)), n);
    const float sustain = std::clamp(e.sustain, 0.0f, 1.0f);
    // Falls are e^(-5x) rescaled to end at exactly zero, stepped by a constant factor per sample
    // because exp per sample dominates the cost of a tune.
    constexpr float k = 5.0f;
    const float floor = std::exp(-k), scale = 1.0f / (1.0f - floor);
    for (std::size_t i = 0; i < attack; ++i)
        buffer[i] *= static_cast<float>(i) / static_cast<float>(attack);
    // Uses the full decay length, not the part that fits, so a buffer that ends early cuts the
    // curve off without making it steeper. The minimum of 1 avoids dividing by zero.
    const std::size_t decayFrames = std::max<std::size_t>(Frames(std::max(e.decay, 0.0f)), 1);
    ApplyFall(buffer.data() + attack, decayEnd - attack, std::exp(-k / static_cast<float>(decayFrames)),
              [=](float x) { return sustain + (1.0f - sustain) * std::max(x - floor, 0.0f) * scale; });
    for (std::size_t i = decayEnd; i < n; ++i)
        buffer[i] *= sustain;
    if (release == 0) return;
    ApplyFall(buffer.data() + n - release, release, std::exp(-k / static_cast<float>(release)),
              [=](float x) { return std::max(x - floor, 0.0f) * scale; });
}

void Synth::Filter(Buffer& buffer, FilterType type, float startHz, float endHz, float resonance) const {
    const std::size_t n = buffer.size();
    if (n == 0) return;
    const float rate = static_cast<float>(_sampleRate);
    // The tan below grows without bound as the cutoff nears half the sample rate, so it is held
    // short of that.
    const float maxHz = rate * 0.45f;
    startHz = std::clamp(startHz, 10.0f, maxHz);
    endHz = std::clamp(endHz, 10.0f, maxHz);
    // k is the damping: more resonance makes it smaller and the peak at the cutoff sharper.
    const float k = 1.0f / std::max(resonance, 0.1f);
    // Coefficients change every block rather than every sample: a sweep stays smooth and tan is costly.
    constexpr std::size_t kBlock = 32;
    // Index of the last block, so the sweep reaches endHz there: 100 samples give 3, and x runs 0,
    // 1/3, 2/3, 1. At least 1, or a short buffer would divide zero by zero.
    const float blocks = static_cast<float>(std::max<std::size_t>(1, (n - 1) / kBlock));
    float ic1 = 0.0f, ic2 = 0.0f;
    float a1 = 0, a2 = 0, a3 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kBlock == 0) {
            const float x = static_cast<float>(i / kBlock) / blocks;
            const float hz = startHz * std::pow(endHz / startHz, std::min(x, 1.0f));
            const float g = std::tan(std::numbers::pi_v<float> * hz / rate);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v0 = buffer[i];
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 are the filter's memory. They must be updated for every sample in order, and
        // they carry across blocks when the coefficients change.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (type) {
        case FilterType::LowPass:
            buffer[i] = v2;
            break;
        case FilterType::HighPass:
            // High-pass is what remains of the input once the band and low parts are taken out.
            buffer[i] = v0 - k * v1 - v2;
            break;
        case FilterType::BandPass:
            buffer[i] = k * v1;
            break; // unity gain at the centre
        }
    }
}

void Synth::Echo(Buffer& buffer, float delay, float feedback, int repeats, bool wrap) const {
    const std::size_t d = Frames(delay);
    if (buffer.empty() || d == 0 || repeats <= 0) return;
    // Repeats are taken from this copy, since reading the buffer itself would echo the earlier
    // echoes again. Feedback 0.5 with 3 repeats adds gains 0.5, 0.25 and 0.125 at d, 2d and 3d.
    const Buffer dry = buffer;
    float gain = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        Mix(buffer, dry, d * static_cast<std::size_t>(r), gain, wrap);
    }
}

// The first and last samples become exactly zero when their fade has any frames. Fades longer than
// the buffer are cut to its length, and where the two overlap their gains multiply.
void Synth::Fade(Buffer& buffer, float fadeIn, float fadeOut) const {
    const std::size_t n = buffer.size();
    const std::size_t in = std::min(Frames(fadeIn), n);
    const std::size_t out = std::min(Frames(fadeOut), n);
    for (std::size_t i = 0; i < in; ++i)
        buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Synth::Mix(Buffer& target, const Buffer& source, std::size_t atFrame, float gain, bool wrap) {
    if (source.empty()) return;
    auto add = [gain](float* t, const float* s, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            t[i] += s[i] * gain;
    };
    if (!wrap) {
        if (target.size() < atFrame + source.size()) target.resize(atFrame + source.size(), 0.0f);
        add(target.data() + atFrame, source.data(), source.size());
        return;
    }
    INKGUARD_REFUSE(!target.empty(), "wrapped mixing needs a target to wrap around");
    const std::size_t n = target.size();
    // Copies in runs that stop at the target's end: 250 samples at frame 130 of a 100-frame target
    // start at 30 and go in as 70, 100 and 80.
    std::size_t at = atFrame % n, done = 0;
    while (done < source.size()) {
        const std::size_t count = std::min(source.size() - done, n - at);
        add(target.data() + at, source.data() + done, count);
        done += count;
        at = 0;
    }
}

void Synth::Gain(Buffer& buffer, float gain) {
    for (float& s : buffer)
        s *= gain;
}

void Synth::SoftClip(Buffer& buffer, float drive) {
    // tanh(0) is 0, so a drive of zero would divide by zero; the buffer is left as it is.
    if (drive <= 0.0f) return;
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer)
        s = std::tanh(s * drive) * norm;
}

void Synth::Normalize(Buffer& buffer, float peak) {
    const float current = Peak(buffer);
    if (current > 0.0f) Gain(buffer, peak / current);
}

float Synth::Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float Synth::Rms(const Buffer& buffer) {
    if (buffer.empty()) return 0.0f;
    // Summed in double because a long float sum would lose small squares.
    double sum = 0.0;
    for (float s : buffer)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name, Buffer buffer) const {
    return AudioClip::FromSamples(std::move(name), std::move(buffer), 1, _sampleRate);
}

} // namespace Engine::Audio
