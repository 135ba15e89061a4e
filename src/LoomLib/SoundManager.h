#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/ReactiveProperty.h"
#include "LoomLib/SingletonBehaviour.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace LoomLib {

class SEPlayer;

// The game's one sound service: background music, sound effects by index, and the user's sound
// switch (kept in the store, changed by Toggle).
// Serialised fields: _bgmSource, _clipSoundEffects (clip paths in effect-index order), _sePlayer.
class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    // The switch: its current value to a new subscriber, then every change. Empty before Awake.
    Engine::Rx::Observable<bool> ObservableEnable() const;

    static bool GetEnable();
    // Changes the switch for this run only.
    static void SetEnable(bool flg);
    // Flips the switch; subscribers hear the new value before it is stored.
    static void Toggle();

    // Starts the music unless it is playing already; with the switch off it stops it instead.
    void PlayBgm();
    void StopBgm();
    bool IsPlayingBgm() const;
    // Playback speed factor of the music.
    void SetBgmSpeed(float speed);
    void AddBgmSpeed(float addSpeed, float maxSpeed);

    // Plays effect `index` (the game's effect numbering). Nothing for a negative or unknown index
    // or with the switch off.
    void PlaySe(int index);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    bool IsOn() const { return _enable && _enable->Value(); }

    Engine::Ref<Engine::AudioSource> _bgmSource;
    std::vector<std::shared_ptr<Engine::AudioClip>> _clipSoundEffects;
    Engine::Ref<SEPlayer> _sePlayer;
    std::optional<Engine::Rx::ReactiveProperty<bool>> _enable;
};

} // namespace LoomLib
