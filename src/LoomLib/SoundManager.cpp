/*
 * Puts music and effects behind one observable switch, which Awake() fills from the stored user
 * setting. Until then the switch reads as off and attempts to change it are ignored. Nothing here
 * touches the music when the switch changes: PlayBgm() has to be called again, and it then starts
 * or stops the source to match.
 */
#include "LoomLib/SoundManager.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "LoomLib/DataStore/UserDataHelper.h"
#include "LoomLib/SEPlayer.h"

#include <algorithm>

INKGUARD_REGISTER_COMPONENT(LoomLib::SoundManager);

namespace LoomLib {

using DataStore::UserDataHelper;

void SoundManager::Awake() {
    // Comes first because it settles which instance is kept. Its early return does not leave this
    // method, so a duplicate runs the steps below as well.
    SingletonBehaviour::Awake();
    _enable.emplace(UserDataHelper::IsSound());
    if (auto* player = _sePlayer.Get())
        player->Setup();
    else
        Engine::Debug::LogError("SoundManager on " + Name() + " has no SEPlayer; effects are not played");
}

Engine::Rx::Observable<bool> SoundManager::ObservableEnable() const {
    return _enable ? _enable->AsObservable() : Engine::Rx::Observable<bool>();
}

bool SoundManager::GetEnable() {
    const auto& enable = I()._enable;
    return enable && enable->Value();
}

void SoundManager::SetEnable(bool flg) {
    if (auto& enable = I()._enable) enable->SetValue(flg);
}

void SoundManager::Toggle() {
    auto& enable = I()._enable;
    if (!enable) return;
    enable->SetValue(!enable->Value());
    UserDataHelper::SetIsSound(enable->Value());
}

void SoundManager::PlayBgm() {
    auto* source = _bgmSource.Get();
    if (!source) return;
    if (!IsOn()) {
        source->Stop();
        return;
    }
    if (!source->IsPlaying()) source->Play();
}

void SoundManager::StopBgm() {
    if (auto* source = _bgmSource.Get()) source->Stop();
}

bool SoundManager::IsPlayingBgm() const {
    auto* source = _bgmSource.Get();
    return source && source->IsPlaying();
}

void SoundManager::SetBgmSpeed(float speed) {
    if (auto* source = _bgmSource.Get()) source->SetPitch(speed);
}

// The limit applies to the sum: pitch 1.0 plus 0.25 with maxSpeed 1.2 gives 1.2. A pitch already
// above maxSpeed is pulled down to it, and a negative addSpeed has no lower bound.
void SoundManager::AddBgmSpeed(float addSpeed, float maxSpeed) {
    // Without a source there is no speed to add to.
    if (auto* source = _bgmSource.Get()) SetBgmSpeed(std::min(source->Pitch() + addSpeed, maxSpeed));
}

void SoundManager::PlaySe(int index) {
    // Negative values have to go before the cast below, which would turn them into huge unsigned
    // ones.
    if (!IsOn() || index < 0) return;
    if (static_cast<std::size_t>(index) >= _clipSoundEffects.size()) return;
    const auto& clip = _clipSoundEffects[static_cast<std::size_t>(index)];
    // An empty slot in the table is bad content, not a reason to stop the game.
    if (!clip) return;
    // The clip's name is the key for blocking repeats, so two slots whose clips share a name block
    // each other.
    if (auto* player = _sePlayer.Get()) player->PlaySE(clip->Name(), clip);
}

void SoundManager::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_bgmSource", _bgmSource);
    visitor.Field("_clipSoundEffects", _clipSoundEffects);
    visitor.Field("_sePlayer", _sePlayer);
}

} // namespace LoomLib
