/*
 * Mixes a fixed pool of voices into interleaved device samples. Play claims a slot, Mix resamples
 * and sums the sounding voices block by block, then clamps and converts the sum. A voice goes from
 * Playing to Ended, by way of Fading if it was stopped, and Release makes an ended slot free
 * again. Nothing here takes a lock, so calls from different threads must be serialised by the
 * caller.
 */
#include "Engine/Audio/VoiceMixer.h"

#include "Engine/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine::Audio {

namespace {

// NaN would poison the whole mix, not just its own voice.
float ClampVolume(float volume) {
    // The comparison is false for NaN, which therefore becomes 0 along with negative values.
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float ClampPitch(float pitch) {
    // Clamp would let NaN through, and the voice's position could then no longer be turned into an
    // index.
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, IAudioBackend::kMinPitch, IAudioBackend::kMaxPitch);
}

} // namespace

VoiceMixer::VoiceMixer(int voices, int sampleRate, int channels, SampleFormat format, std::size_t maxFrames)
    : _voices(static_cast<std::size_t>(std::max(voices, 1))), _maxFrames(std::max<std::size_t>(maxFrames, 1)),
      _rate(std::max(sampleRate, 1)), _channels(std::clamp(channels, 1, kMaxChannels)), _format(format) {
    // Sized once for the largest block, so Mix needs no allocation.
    _sum.resize(_maxFrames * static_cast<std::size_t>(_channels));
    // Gain change per output frame. If the ramp spans 480 frames, going from 1 to 0.5 takes 240.
    _rampStep = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(_rate));
}

std::size_t VoiceMixer::FrameBytes() const {
    return static_cast<std::size_t>(_channels) * (_format == SampleFormat::F32 ? 4u : 2u);
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    // Stopped and ended slots carry id 0, so a lookup of 0 must not match them.
    if (id == 0) return nullptr;
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    return const_cast<VoiceMixer*>(this)->Find(id);
}

bool VoiceMixer::Play(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                      bool loop) {
    if (id == 0 || !clip) return false;
    const std::vector<float>& samples = clip->Samples();
    const auto clipChannels = static_cast<std::size_t>(clip->Channels());
    // Takes the smaller count, so MixVoice cannot read past the sample data.
    const std::size_t frames = std::min(clip->FrameCount(), samples.size() / clipChannels);
    if (frames == 0) return false;

    // Takes the first free or ended slot, otherwise the quietest fading one, where the cut is
    // least audible: of gains 0.6 and 0.2 it picks 0.2. Voices still playing are not displaced, so
    // Play fails when they fill the pool.
    Voice* slot = nullptr;
    for (Voice& v : _voices) {
        if (v.state == State::Free || v.state == State::Ended) {
            slot = &v;
            break;
        }
        if (v.state == State::Fading && (!slot || v.gain < slot->gain)) slot = &v;
    }
    if (!slot) return false;

    Voice& v = *slot;
    v.clip = std::move(clip);
    // The pointer stays valid because v.clip keeps the clip alive.
    v.samples = samples.data();
    v.frames = frames;
    v.clipChannels = static_cast<int>(clipChannels);
    v.id = id;
    v.state = State::Playing;
    v.loop = loop;
    v.position = 0.0;
    // Source frames per output frame at pitch 1: a 22050 Hz clip on a 44100 Hz device gives 0.5,
    // and pitch 2 makes the step 1.
    v.rateRatio = static_cast<double>(v.clip->SampleRate()) / static_cast<double>(_rate);
    v.step = v.rateRatio * ClampPitch(pitch);
    // A sound starts at its own first sample; only later changes glide.
    v.gain = v.targetGain = ClampVolume(volume);
    return true;
}

void VoiceMixer::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    // Clearing the id makes the voice count as stopped at once and keeps later volume calls from
    // reviving it. The slot stays in use until MixVoice has ramped it to silence.
    v->id = 0;
    v->state = State::Fading;
    v->targetGain = 0.0f;
}

bool VoiceMixer::IsPlaying(VoiceId id) const {
    return Find(id) != nullptr;
}

void VoiceMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->targetGain = ClampVolume(volume);
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->step = v->rateRatio * ClampPitch(pitch);
}

// MixVoice only marks a voice as ended and keeps its clip, so the reference is dropped here, or in
// Play when the slot is reused.
void VoiceMixer::Release() {
    for (Voice& v : _voices) {
        if (v.state != State::Ended) continue;
        v.clip.reset();
        v.samples = nullptr;
        v.state = State::Free;
    }
}

std::size_t VoiceMixer::PlayingCount() const {
    return static_cast<std::size_t>(std::count_if(_voices.begin(), _voices.end(),
                                                  [](const Voice& v) { return v.state == State::Playing; }));
}

// Unlike PlayingCount, includes voices that are fading, or ended and not yet released.
std::size_t VoiceMixer::HeldCount() const {
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void VoiceMixer::MixVoice(Voice& v, float* sum, std::size_t frames) const {
    const float* in = v.samples;
    const std::size_t last = v.frames - 1;
    const auto length = static_cast<double>(v.frames);
    const auto channels = static_cast<std::size_t>(_channels);
    for (std::size_t j = 0; j < frames; ++j) {
        // Moves one step per frame and stops exactly on the target. A fading voice thus reaches 0,
        // and the next frame finds the gains equal and ends it.
        if (v.gain < v.targetGain) {
            v.gain = std::min(v.gain + _rampStep, v.targetGain);
        } else if (v.gain > v.targetGain) {
            v.gain = std::max(v.gain - _rampStep, v.targetGain);
        } else if (v.state == State::Fading) {
            v.state = State::Ended;
            return;
        }
        const auto i0 = static_cast<std::size_t>(v.position);
        // A loop blends its last frame into its first; a one-shot holds its last.
        const std::size_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : last);
        // Position is a double so that the fraction stays accurate far into a long clip.
        const auto f = static_cast<float>(v.position - static_cast<double>(i0));
        float left, right;
        if (v.clipChannels == 1) {
            left = right = in[i0] + (in[i1] - in[i0]) * f;
        } else {
            const float* a = in + 2 * i0;
            const float* b = in + 2 * i1;
            left = a[0] + (b[0] - a[0]) * f;
            right = a[1] + (b[1] - a[1]) * f;
        }
        float* out = sum + j * channels;
        if (channels == 1) {
            out[0] += 0.5f * (left + right) * v.gain;
        } else {
            // Channels past the second get nothing from a voice and keep the zero from MixBlock.
            out[0] += left * v.gain;
            out[1] += right * v.gain;
        }
        v.position += v.step;
        if (v.position >= length) {
            if (!v.loop) {
                v.id = 0;
                v.state = State::Ended;
                return;
            }
            // fmod rather than one subtraction, since a step may exceed a very short clip. In a
            // 4-frame loop, 3.5 plus 1.5 wraps to 1.
            v.position = std::fmod(v.position, length);
        }
    }
}

void VoiceMixer::MixBlock(float* sum, std::size_t frames) {
    // Voices add to the sum, so the previous block must be cleared first.
    std::fill(sum, sum + frames * static_cast<std::size_t>(_channels), 0.0f);
    for (Voice& v : _voices)
        if (v.state == State::Playing || v.state == State::Fading) MixVoice(v, sum, frames);
}

void VoiceMixer::Mix(void* out, std::size_t frames) {
    auto* bytes = static_cast<std::uint8_t*>(out);
    const auto channels = static_cast<std::size_t>(_channels);
    while (frames > 0) {
        // Requests larger than the sum buffer are split: 1200 frames with a maximum of 512 run as
        // 512, 512 and 176. Voices keep their position and gain between blocks.
        const std::size_t block = std::min(frames, _maxFrames);
        MixBlock(_sum.data(), block);
        const std::size_t count = block * channels;
        for (std::size_t i = 0; i < count; ++i) {
            // Clamped only after summing, so loud voices may still cancel each other out.
            const float s = std::clamp(_sum[i], -1.0f, 1.0f);
            if (_format == SampleFormat::F32) {
                std::memcpy(bytes + 4 * i, &s, 4);
            } else {
                // Rounds half away from zero, as lround does, at a fraction of its cost.
                const float scaled = s * 32767.0f;
                // The cast drops the fraction, so half is added away from zero first: 0.5 scales
                // to 16383.5 and gives 16384, and -1 gives -32767.
                const auto v = static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
                std::memcpy(bytes + 2 * i, &v, 2);
            }
        }
        bytes += count * (_format == SampleFormat::F32 ? 4u : 2u);
        frames -= block;
    }
}

} // namespace Engine::Audio
