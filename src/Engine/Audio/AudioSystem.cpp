#include "Engine/Audio/AudioSystem.h"

#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"

namespace Engine::Audio {

namespace {
// Never destroyed: sources freed during exit may still stop their voices. A device backend is
// closed by SetBackend(nullptr) before the platform shuts down.
std::unique_ptr<IAudioBackend>& Current() {
    static auto* backend = new std::unique_ptr<IAudioBackend>(std::make_unique<SilentAudioBackend>());
    return *backend;
}

// Sound runs on real time, so it goes on at its own speed when the game is paused or slowed.
[[maybe_unused]] const bool g_ticked = [] {
    Runtime::OnServices() += [] { AudioSystem::Update(Time::UnscaledDeltaTime()); };
    return true;
}();
} // namespace

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

IAudioBackend& AudioSystem::Backend() {
    return *Current();
}

void AudioSystem::Update(float unscaledDelta) {
    Current()->Update(unscaledDelta);
}

} // namespace Engine::Audio
