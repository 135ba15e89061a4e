/*
 * Plays clips through SDL_mixer, which cannot change a channel's speed, so clips are resampled in
 * advance for the pitch they are played at. PlayVoice finds a free channel, fetches or makes the
 * converted chunk from the cache and records a voice as the channel's owner. A pitch change swaps
 * in another chunk at the matching position, estimated from time counted in Update. Update also
 * restarts loops after such a swap, forgets ended voices and trims the cache, so it must run every
 * frame.
 */
#include "Engine/Audio/SdlMixerAudioBackend.h"

#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Core/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine::Audio {

namespace {

// Set once SDL_mixer has opened its device and cleared by the Impl destructor, so a second backend
// cannot open or close it in between.
bool g_deviceOpen = false;

constexpr int kUnitPitch = 100; // pitch in hundredths, the cache's resolution
// Sizes the frame buffer in WriteFrame; Create turns down devices with more channels.
constexpr int kMaxDeviceChannels = 8;

// For chunks made by Mix_QuickLoad_RAW this frees only the Mix_Chunk itself. The samples belong to
// the vector they point into.
struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

// A clip converted to the device format at one pitch. The Mix_Chunk only points at `pcm`.
struct Chunk {
    // Must not be resized once `mix` exists, or that would point at freed memory. Being declared
    // first, it is also destroyed after `mix`.
    std::vector<Uint8> pcm;
    std::size_t frames = 0;
    ChunkPtr mix;
};

// The weak pointer lets the cache notice that a clip is gone without keeping it alive.
struct CacheEntry {
    std::weak_ptr<const AudioClip> clip;
    std::shared_ptr<Chunk> chunk;
};

} // namespace

struct SdlMixerAudioBackend::Impl {
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Chunk> chunk; // before `view`: the view points into this chunk's memory
        ChunkPtr view;                // the rest of `chunk` after a pitch change part-way through
        int channel = -1;
        // The rounded pitch of the chunk being played. `pitch` keeps the exact value, so 1.004
        // plays the chunk for 100 while the clock runs at 1.004.
        int pitchCents = kUnitPitch;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool rejoinLoop = false; // playing `view`; the full loop starts when it ends
        double time = 0.0;       // seconds into the clip, on the frame clock
    };

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    int frameBytes = 0;
    // An entry can outlast its sound: it stays set until the voice is stopped or until Update or
    // FreeChannel notices the end.
    std::vector<VoiceId> owners; // voice on each mixer channel, 0 for none
    std::unordered_map<VoiceId, Voice> voices;
    // Keyed by clip id and pitch in hundredths.
    std::map<std::pair<std::uint64_t, int>, CacheEntry> cache;

    ~Impl() {
        // Playback stops first because the channels read straight from the chunks' memory. Chunks
        // are then freed while SDL_mixer is still open, and the audio subsystem is released last.
        Mix_HaltChannel(-1);
        voices.clear();
        cache.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceOpen = false;
    }

    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // A voice waiting to rejoin its loop counts as sounding even when its channel has run out.
    // Otherwise FreeChannel could give the channel away in the gap before the next Update.
    bool Sounding(VoiceId id, const Voice& v) const {
        return owners[static_cast<std::size_t>(v.channel)] == id && (v.rejoinLoop || Mix_Playing(v.channel));
    }

    // Also reclaims channels whose voice has ended since the last Update, so short sounds do not
    // block new ones within a frame. A voice that is still sounding is never cut off; -1 means
    // that all channels are busy.
    int FreeChannel() {
        for (int c = 0; c < static_cast<int>(owners.size()); ++c) {
            const VoiceId owner = owners[static_cast<std::size_t>(c)];
            if (owner == 0) {
                if (!Mix_Playing(c)) return c;
                continue;
            }
            auto it = voices.find(owner);
            if (it == voices.end() || !Sounding(owner, it->second)) {
                if (it != voices.end()) voices.erase(it);
                owners[static_cast<std::size_t>(c)] = 0;
                return c;
            }
        }
        return -1;
    }

    // Mono devices get the average of both sides. With more than two channels, those after the
    // first two stay silent.
    void WriteFrame(Uint8* out, float left, float right) const {
        float frame[kMaxDeviceChannels] = {};
        if (channels == 1) {
            frame[0] = 0.5f * (left + right);
        } else {
            frame[0] = left;
            frame[1] = right;
        }
        for (int c = 0; c < channels; ++c) {
            // Without the clamp a sample of 1.2 would exceed the 16-bit range; here it becomes
            // 32767.
            const float s = std::clamp(frame[c], -1.0f, 1.0f);
            if (format == AUDIO_F32SYS) {
                std::memcpy(out + 4 * c, &s, 4);
            } else {
                const auto v = static_cast<Sint16>(std::lround(s * 32767.0f));
                std::memcpy(out + 2 * c, &v, 2);
            }
        }
    }

    // Linear-interpolation resampling to the device rate at the given speed. The length is rounded
    // to whole frames and the last frame blends towards the first, so a loop stays seamless.
    std::shared_ptr<Chunk> Convert(const AudioClip& clip, int pitchCents) const {
        // Needs a clip with at least one frame, which PlayVoice checks, because the last index is
        // computed as inFrames - 1.
        const std::size_t inFrames = clip.FrameCount();
        const double speed = pitchCents / static_cast<double>(kUnitPitch);
        // A 22050 Hz clip on a 44100 Hz device gives 0.5 at normal pitch, so 1000 frames become
        // 2000. At pitch 200 it gives 1 and the length stays 1000.
        const double perOut = clip.SampleRate() * speed / rate; // input frames per output frame
        auto chunk = std::make_shared<Chunk>();
        chunk->frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(inFrames / perOut)));
        chunk->pcm.resize(chunk->frames * static_cast<std::size_t>(frameBytes));
        // The step is worked out again from the rounded length so that the output spans the clip
        // exactly. 1000 frames at 1.5 per output frame make 667 frames with a step of about
        // 1.49925; the last reads position 998.5, halfway between frames 998 and 999.
        const double step = static_cast<double>(inFrames) / static_cast<double>(chunk->frames);
        const float* in = clip.Samples().data();
        const std::size_t inChannels = static_cast<std::size_t>(clip.Channels());
        for (std::size_t j = 0; j < chunk->frames; ++j) {
            const double pos = static_cast<double>(j) * step;
            const auto i0 = std::min(static_cast<std::size_t>(pos), inFrames - 1);
            const std::size_t i1 = i0 + 1 == inFrames ? 0 : i0 + 1;
            const auto f = static_cast<float>(pos - static_cast<double>(i0));
            auto at = [&](std::size_t frame, std::size_t c) { return in[frame * inChannels + c]; };
            const float left = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * f;
            // A mono clip sends the same sample to both sides.
            const float right = inChannels == 2 ? at(i0, 1) + (at(i1, 1) - at(i0, 1)) * f : left;
            WriteFrame(chunk->pcm.data() + j * static_cast<std::size_t>(frameBytes), left, right);
        }
        // The chunk refers to the vector's memory without copying it, so it is made only after all
        // frames are written.
        chunk->mix.reset(Mix_QuickLoad_RAW(chunk->pcm.data(), static_cast<Uint32>(chunk->pcm.size())));
        if (!chunk->mix) {
            Debug::LogError("Audio: cannot make a chunk for clip '" + clip.Name() + "': " + Mix_GetError());
            return nullptr;
        }
        return chunk;
    }

    // The first use of a clip at a new pitch converts the whole clip on the calling thread; later
    // uses share the result. A failed conversion is not stored, so the next call tries again.
    std::shared_ptr<Chunk> GetChunk(const std::shared_ptr<const AudioClip>& clip, int pitchCents) {
        const auto key = std::make_pair(clip->Id(), pitchCents);
        if (auto it = cache.find(key); it != cache.end()) return it->second.chunk;
        auto chunk = Convert(*clip, pitchCents);
        if (chunk) cache[key] = CacheEntry{clip, chunk};
        return chunk;
    }

    // Drops chunks of clips that are gone, and other pitches that no voice plays any more.
    void Evict() {
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 means that only the cache holds the chunk. Chunks at normal pitch stay
            // as long as their clip lives, while those at other pitches go once unused, so a
            // sliding pitch does not pile them up.
            const bool unused = it->second.chunk.use_count() == 1;
            if (unused && (it->second.clip.expired() || it->first.second != kUnitPitch))
                it = cache.erase(it);
            else
                ++it;
        }
    }
};

SdlMixerAudioBackend::SdlMixerAudioBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because Impl is complete only in this file, and the unique_ptr needs the full type
// to delete it.
SdlMixerAudioBackend::~SdlMixerAudioBackend() = default;

std::unique_ptr<IAudioBackend> SdlMixerAudioBackend::Create(int channels) {
    auto silent = [](const std::string& why) -> std::unique_ptr<IAudioBackend> {
        Debug::LogWarning("Audio: " + why + "; playing silently");
        return std::make_unique<SilentAudioBackend>();
    };
    if (g_deviceOpen) return silent("an SDL_mixer device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(std::string("cannot start SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the subsystem shuts down, which could change it.
        const std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent("cannot open the audio device: " + error);
    }
    g_deviceOpen = true;
    auto impl = std::make_unique<Impl>(); // from here on it closes the device
    // Returning from here destroys `impl`, which closes the device and clears the flag.
    if (!Mix_QuerySpec(&impl->rate, &impl->format, &impl->channels) ||
        (impl->format != AUDIO_S16SYS && impl->format != AUDIO_F32SYS) || impl->channels < 1 ||
        impl->channels > kMaxDeviceChannels || impl->rate <= 0)
        return silent("the audio device has an unusable format");
    impl->frameBytes = impl->channels * (impl->format == AUDIO_F32SYS ? 4 : 2);
    // The table is sized by the number of channels SDL_mixer reports, not by the number asked for,
    // so that every channel index is valid.
    impl->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(std::max(channels, 1))), 0);
    return std::unique_ptr<IAudioBackend>(new SdlMixerAudioBackend(std::move(impl)));
}

VoiceId SdlMixerAudioBackend::PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                        bool loop) {
    if (!clip || clip->FrameCount() == 0) return 0;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    volume = std::clamp(volume, 0.0f, 1.0f);
    // After the clamp this lies between 10 and 400.
    const int cents = static_cast<int>(std::lround(pitch * kUnitPitch));
    // The channel is looked up before the chunk, so a sound that cannot play costs no conversion.
    const int channel = _impl->FreeChannel();
    if (channel < 0) {
        Debug::LogWarning("Audio: all " + std::to_string(_impl->owners.size()) + " voices busy; '" +
                          clip->Name() + "' not played");
        return 0;
    }
    auto chunk = _impl->GetChunk(clip, cents);
    if (!chunk) return 0;
    // Set before playing so that the sound does not start at the channel's previous volume. A
    // volume of 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // A count of -1 repeats without end and 0 plays once.
    if (Mix_PlayChannel(channel, chunk->mix.get(), loop ? -1 : 0) < 0) {
        Debug::LogWarning("Audio: cannot play '" + clip->Name() + "': " + Mix_GetError());
        return 0;
    }
    const VoiceId id = NextVoiceId();
    Impl::Voice v;
    v.clip = std::move(clip);
    v.chunk = std::move(chunk);
    v.channel = channel;
    v.pitchCents = cents;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    _impl->voices.emplace(id, std::move(v));
    _impl->owners[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlMixerAudioBackend::StopVoice(VoiceId id) {
    auto it = _impl->voices.find(id);
    if (it == _impl->voices.end()) return;
    const auto channel = static_cast<std::size_t>(it->second.channel);
    // The channel is halted only while it still belongs to this voice. That happens before the
    // voice is erased, since erasing may free the samples being played.
    if (_impl->owners[channel] == id) {
        Mix_HaltChannel(it->second.channel);
        _impl->owners[channel] = 0;
    }
    _impl->voices.erase(it);
}

bool SdlMixerAudioBackend::IsVoicePlaying(VoiceId id) const {
    auto it = _impl->voices.find(id);
    return it != _impl->voices.end() && _impl->Sounding(id, it->second);
}

void SdlMixerAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    Impl::Voice* v = _impl->Find(id);
    if (!v || !_impl->Sounding(id, *v)) return;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(v->channel, static_cast<int>(std::lround(v->volume * MIX_MAX_VOLUME)));
}

void SdlMixerAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    Impl::Voice* v = _impl->Find(id);
    if (!v || !_impl->Sounding(id, *v)) return;
    v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    const int cents = static_cast<int>(std::lround(v->pitch * kUnitPitch));
    // Changes too small to alter the rounded pitch leave the sound untouched, but the clock
    // already uses the new value.
    if (cents == v->pitchCents) return;
    auto chunk = _impl->GetChunk(v->clip, cents);
    if (!chunk) return;
    // Continue from the same point of the clip in the new chunk.
    const double length = v->clip->Length();
    // Progress is a fraction of the clip, so it carries over between chunks of different length.
    // At 0.5 s into a 2 s clip it is 0.25, which is frame 10000 of a 40000-frame chunk.
    const double progress = std::clamp(v->time / length, 0.0, 1.0);
    const auto offset =
        std::min(static_cast<std::size_t>(progress * static_cast<double>(chunk->frames)), chunk->frames - 1);
    ChunkPtr view;
    Mix_Chunk* play = chunk->mix.get();
    if (offset > 0) {
        const std::size_t start = offset * static_cast<std::size_t>(_impl->frameBytes);
        // The view starts part-way into the chunk's own samples and copies nothing, so the voice
        // must keep the chunk for as long as the view plays.
        view.reset(
            Mix_QuickLoad_RAW(chunk->pcm.data() + start, static_cast<Uint32>(chunk->pcm.size() - start)));
        if (view) play = view.get();
    }
    // If no view could be made, the new chunk simply plays from its beginning.
    const bool fromView = play != chunk->mix.get();
    // A view is played once even for a looping voice, because repeating it would loop only the
    // tail. Update starts the full loop when it ends.
    if (Mix_PlayChannel(v->channel, play, v->loop && !fromView ? -1 : 0) < 0) {
        Debug::LogWarning("Audio: cannot change the pitch of '" + v->clip->Name() + "': " + Mix_GetError());
        return;
    }
    // The old view and chunk are no longer on the channel, so they may go now.
    v->view = std::move(view);
    // Replaced after the view, because the old view points into the old chunk's samples.
    v->chunk = std::move(chunk);
    v->pitchCents = cents;
    v->rejoinLoop = v->loop && fromView;
}

void SdlMixerAudioBackend::Update(float unscaledDelta) {
    // A negative delta counts as zero, so the position never runs backwards.
    const double dt = unscaledDelta > 0.0f ? unscaledDelta : 0.0;
    for (auto it = _impl->voices.begin(); it != _impl->voices.end();) {
        const VoiceId id = it->first;
        Impl::Voice& v = it->second;
        const auto channel = static_cast<std::size_t>(v.channel);
        if (_impl->owners[channel] != id) {
            it = _impl->voices.erase(it);
            continue;
        }
        // The tail after a pitch change has ended, so the whole chunk now loops from the top and
        // the clock restarts. The view is dropped only once the channel has moved on to the chunk.
        if (v.rejoinLoop && !Mix_Playing(v.channel)) {
            Mix_PlayChannel(v.channel, v.chunk->mix.get(), -1);
            v.view.reset();
            v.rejoinLoop = false;
            v.time = 0.0;
        } else if (!Mix_Playing(v.channel)) {
            _impl->owners[channel] = 0;
            it = _impl->voices.erase(it);
            continue;
        } else {
            const double length = v.clip->Length();
            // Clip time runs faster at higher pitch: 0.016 s at pitch 2 advances 0.032 s. A loop
            // wraps, so 1.99 s in a 2 s clip becomes 0.022 s, while a single play stops at the
            // clip's length.
            v.time += dt * v.pitch;
            v.time = v.loop ? std::fmod(v.time, length) : std::min(v.time, length);
        }
        ++it;
    }
    // Runs after the loop so that chunks of voices removed just now already count as unused.
    _impl->Evict();
}

std::size_t SdlMixerAudioBackend::CachedChunkCount() const {
    return _impl->cache.size();
}
int SdlMixerAudioBackend::DeviceSampleRate() const {
    return _impl->rate;
}
int SdlMixerAudioBackend::DeviceChannels() const {
    return _impl->channels;
}

} // namespace Engine::Audio
