#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace LoomLib {

// Plays sound effects as overlapping one-shots on one source, and ignores a repeat of the same
// clip for a few frames so that a burst of equal requests sounds once.
// Serialised fields: delayFrameCount, defaultSource.
class SEPlayer : public Engine::Behaviour {
public:
    struct _Info {
        std::string Name;
        int FrameCount = 0;
    };

    // Makes a source on a child object "SE (default)" unless one was set.
    void Setup();
    // Ignored while `name` is blocked; otherwise plays `clip` once and blocks `name` for
    // DelayFrameCount() frames.
    void PlaySE(const std::string& name, std::shared_ptr<Engine::AudioClip> clip);

    int DelayFrameCount() const { return _delayFrameCount; }
    void SetDelayFrameCount(int frames) { _delayFrameCount = frames; }
    Engine::AudioSource* DefaultSource() const { return _defaultSource.Get(); }
    void SetDefaultSource(Engine::AudioSource* source) { _defaultSource = source; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Update() override;

private:
    int PendingCount() const;

    int _delayFrameCount = 10;
    Engine::Ref<Engine::AudioSource> _defaultSource;
    std::map<std::string, std::deque<_Info>> _table;
};

} // namespace LoomLib
