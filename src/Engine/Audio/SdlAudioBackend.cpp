/*
 * Plays clips through an SDL audio device whose callback pulls finished samples from a VoiceMixer.
 * Game calls and the callback share that mixer, so the game side takes the device lock around its
 * changes and queries of voices. Create opens the device paused, builds the mixer for the format
 * it got, and only then lets the callback run. Ended voices keep their clips until Update releases
 * them, so Update has to be called regularly.
 */
#include "Engine/Audio/SdlAudioBackend.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Core/Debug.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Engine::Audio {

namespace {

// Set once a device is open and cleared only by the backend that owns that device. A backend
// abandoned before opening one leaves it alone.
bool g_deviceOpen = false;

constexpr int kBlockFrames = 1024;

// Holds the device's callback off while the game changes the voices.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

// Accepts only what the mixer can write: native 16-bit integer or 32-bit float samples, with a
// channel count within its limit.
bool Mixable(const SDL_AudioSpec& device) {
    return (device.format == AUDIO_S16SYS || device.format == AUDIO_F32SYS) && device.channels >= 1 &&
           device.channels <= VoiceMixer::kMaxChannels && device.freq > 0;
}

} // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (_device != 0) {
        // The device must be closed before the members go, because the callback uses the mixer
        // through this object.
        SDL_CloseAudioDevice(_device); // waits for the callback to finish
        g_deviceOpen = false;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<IAudioBackend> SdlAudioBackend::Create(int voices) {
    auto silent = [](const std::string& why) -> std::unique_ptr<IAudioBackend> {
        Debug::LogWarning("Audio: " + why + "; playing silently");
        return std::make_unique<SilentAudioBackend>();
    };
    if (g_deviceOpen) return silent("an audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(std::string("cannot start SDL audio: ") + SDL_GetError());
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend); // from here on it quits SDL audio

    SDL_AudioSpec want{};
    want.freq = AudioClip::kDefaultSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioBackend::Fill;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Take the device's own rate, format and layout where the mixer can write them; otherwise let
    // SDL convert from what we ask for.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device != 0 && !Mixable(have)) {
        SDL_CloseAudioDevice(device);
        // The format and stereo layout are now fixed and SDL converts them; only the rate and the
        // block size may still differ.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
    if (device == 0) return silent(std::string("cannot open the audio device: ") + SDL_GetError());
    backend->_device = device;
    g_deviceOpen = true;
    // The backend already owns the device here, so returning closes it and clears the flag.
    if (!Mixable(have)) return silent("the audio device has an unusable format");

    // The device starts paused, so the callback cannot run before the mixer exists.
    const auto format =
        have.format == AUDIO_F32SYS ? VoiceMixer::SampleFormat::F32 : VoiceMixer::SampleFormat::S16;
    // The mixer is sized for at least kBlockFrames frames, even if the device reports a smaller
    // block.
    backend->_mixer = std::make_unique<VoiceMixer>(voices, have.freq, have.channels, format,
                                                   std::max<std::size_t>(have.samples, kBlockFrames));
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

// Runs on SDL's audio thread with the device lock held, so it must not take long.
void SdlAudioBackend::Fill(void* self, std::uint8_t* stream, int length) {
    VoiceMixer& mixer = *static_cast<SdlAudioBackend*>(self)->_mixer;
    const std::size_t bytes = length > 0 ? static_cast<std::size_t>(length) : 0;
    const std::size_t frames = bytes / mixer.FrameBytes();
    mixer.Mix(stream, frames);
    // Bytes that do not fill a whole frame are set to silence. With 4-byte frames, 4098 bytes hold
    // 1024 frames and 2 bytes left over.
    std::memset(stream + frames * mixer.FrameBytes(), 0, bytes - frames * mixer.FrameBytes());
}

VoiceId SdlAudioBackend::PlayVoice(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                   bool loop) {
    if (!clip || clip->FrameCount() == 0) return 0;
    clip->Samples(); // a file clip decodes here, before the device is held
    const VoiceId id = NextVoiceId();
    // The name is copied now because the clip is moved into the mixer below, and the warning still
    // needs it.
    const std::string name = clip->Name();
    bool started;
    {
        DeviceLock lock(_device);
        started = _mixer->Play(id, std::move(clip), volume, pitch, loop);
    }
    // The lock is already released, so logging does not hold up the callback.
    if (!started) {
        Debug::LogWarning("Audio: all " + std::to_string(_mixer->VoiceCount()) + " voices busy; '" + name +
                          "' not played");
        return 0;
    }
    return id;
}

void SdlAudioBackend::StopVoice(VoiceId id) {
    DeviceLock lock(_device);
    _mixer->Stop(id);
}

bool SdlAudioBackend::IsVoicePlaying(VoiceId id) const {
    // Even a query takes the lock, since the callback may be ending the voice at that moment.
    DeviceLock lock(_device);
    return _mixer->IsPlaying(id);
}

void SdlAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    DeviceLock lock(_device);
    _mixer->SetVolume(id, volume);
}

void SdlAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    DeviceLock lock(_device);
    _mixer->SetPitch(id, pitch);
}

void SdlAudioBackend::Update(float) {
    DeviceLock lock(_device);
    // Clips are let go here, on the game's side, and not in the callback. The delta is unused
    // because the device keeps its own time.
    _mixer->Release();
}

std::size_t SdlAudioBackend::HeldClipCount() const {
    DeviceLock lock(_device);
    return _mixer->HeldCount();
}

} // namespace Engine::Audio
