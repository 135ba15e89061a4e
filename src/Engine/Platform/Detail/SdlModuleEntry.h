#pragma once

// What the SDL module exports for SdlModule to find with dlsym. The module resolves the engine's
// own functions (logging, clips) against the program that loads it.

namespace Engine::Audio {
class IAudioBackend;
}

namespace Engine::Platform {
class IPlatform;
}

namespace Engine::Platform::Detail {

using CreateSdlPlatformFn = IPlatform* (*)();
using CreateSdlAudioFn = Audio::IAudioBackend* (*)();

inline constexpr const char* kCreateSdlPlatform = "inkguard_sdl_create_platform";
inline constexpr const char* kCreateSdlAudio = "inkguard_sdl_create_audio";

} // namespace Engine::Platform::Detail
