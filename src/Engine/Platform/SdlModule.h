#pragma once

#include "Engine/Audio/IAudioBackend.h"
#include "Engine/Platform/IPlatform.h"

#include <memory>

namespace Engine::Platform {

// The desktop window and the sound device are built on SDL, which with its audio and display
// drivers is most of what a program loads at start. They live in a module of their own
// (libinkguard_sdl.so beside the program), opened on first use, so a headless run never loads it.
class SdlModule {
public:
    // A window platform, not yet initialised; nullptr with a logged reason when the module
    // cannot be loaded.
    static std::unique_ptr<IPlatform> CreatePlatform();
    // The default sound device; a silent backend with a logged reason when the module or the
    // device cannot be had.
    static std::unique_ptr<Audio::IAudioBackend> CreateAudioBackend();
};

} // namespace Engine::Platform
