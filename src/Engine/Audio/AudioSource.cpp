/*
 * Drives the backend voices of one scene object: a main voice for the clip and a list of
 * one-shots, each with its own scale. Setters store a value and push it to the voices held, while
 * new voices start with the stored values. Both ways of starting sound pass CanPlay first, and
 * disabling, destroying and freeing the source all end in Stop. A voice that ends by itself keeps
 * its id here until a later call replaces, prunes or clears it.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"

#include <algorithm>
#include <string>

namespace Engine {

using Audio::AudioSystem;
using Audio::IAudioBackend;

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    SetMute(_mute); // re-applies the level to every voice
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    auto& backend = AudioSystem::Backend();
    // Levels are worked out afresh from the volume and each stored scale, so unmuting restores
    // them: volume 0.5 and scale 0.5 give 0.25, then 0 while muted, then 0.25 again.
    backend.SetVoiceVolume(_voice, Level(1.0f));
    for (const OneShot& shot : _oneShots)
        backend.SetVoiceVolume(shot.voice, Level(shot.scale));
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::clamp(pitch, IAudioBackend::kMinPitch, IAudioBackend::kMaxPitch);
    auto& backend = AudioSystem::Backend();
    backend.SetVoicePitch(_voice, _pitch);
    for (const OneShot& shot : _oneShots)
        backend.SetVoicePitch(shot.voice, _pitch);
}

std::string AudioSource::ObjectName() const {
    return GetSceneObject() ? GetSceneObject()->Name() : std::string();
}

// The argument completes the logged sentence, as in "cannot play while disabled or inactive".
bool AudioSource::CanPlay(const char* what) const {
    const SceneObject* object = GetSceneObject();
    if (Enabled() && object && object->ActiveInHierarchy() && !IsBeingDestroyed()) return true;
    Debug::LogWarning("AudioSource on '" + ObjectName() + "': cannot " + what +
                      " while disabled or inactive");
    return false;
}

void AudioSource::Play() {
    if (!_clip) {
        Debug::LogWarning("AudioSource on '" + ObjectName() + "': Play without a clip");
        return;
    }
    if (!CanPlay("play")) return;
    auto& backend = AudioSystem::Backend();
    // Stopped before its id is overwritten; afterwards this source could no longer reach the old
    // voice.
    backend.StopVoice(_voice);
    _voice = backend.PlayVoice(_clip, Level(1.0f), _pitch, _loop);
}

void AudioSource::Stop() {
    auto& backend = AudioSystem::Backend();
    backend.StopVoice(_voice);
    // Stop can run several times as a source goes away; forgetting the ids keeps later runs from
    // addressing old voices.
    _voice = 0;
    for (const OneShot& shot : _oneShots)
        backend.StopVoice(shot.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    // A finished clip leaves its id in place, so a non-zero id alone does not mean sound.
    return _voice != 0 && AudioSystem::Backend().IsVoicePlaying(_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + ObjectName() + "': PlayOneShot without a clip");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    // Finished one-shots are dropped here, which keeps the list from growing with every shot
    // fired.
    PruneOneShots();
    // Negative scales become silence, but there is no upper limit: volume 0.5 with scale 1.5 asks
    // for 0.75.
    const float scale = std::max(volumeScale, 0.0f);
    const Audio::VoiceId voice =
        AudioSystem::Backend().PlayVoice(std::move(clip), Level(scale), _pitch, false);
    // Zero means no voice was started, so there is nothing to track.
    if (voice != 0) _oneShots.push_back({voice, scale});
}

int AudioSource::OneShotCount() const {
    const auto& backend = AudioSystem::Backend();
    // Asks the backend about each shot, because the list may still hold finished ones.
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [&](const OneShot& s) { return backend.IsVoicePlaying(s.voice); }));
}

void AudioSource::PruneOneShots() {
    const auto& backend = AudioSystem::Backend();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !backend.IsVoicePlaying(s.voice); });
}

// Hands over the members themselves, past the clamping setters, which is why Awake clamps volume
// and pitch.
void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", _clip);
    v.Field("volume", _volume);
    v.Field("pitch", _pitch);
    v.Field("loop", _loop);
    v.Field("mute", _mute);
    v.Field("playOnAwake", _playOnAwake);
}

void AudioSource::Awake() {
    // Content may hold any numbers.
    _volume = std::clamp(_volume, 0.0f, 1.0f);
    _pitch = std::clamp(_pitch, IAudioBackend::kMinPitch, IAudioBackend::kMaxPitch);
}

void AudioSource::OnEnable() {
    // Each enabling starts the clip again from its beginning, since OnDisable has stopped it.
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}
// Also when freed without the frame loop (a reset), so no voice outlives its source.
AudioSource::~AudioSource() {
    Stop();
}

INKGUARD_REGISTER_COMPONENT(Engine::AudioSource);

} // namespace Engine
