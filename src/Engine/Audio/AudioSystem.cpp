#include "Engine/Audio/AudioSystem.h"

#include "Engine/Audio/SilentAudioBackend.h"

namespace Engine::Audio {

namespace {
std::unique_ptr<IAudioBackend>& Current() {
    static std::unique_ptr<IAudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}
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
