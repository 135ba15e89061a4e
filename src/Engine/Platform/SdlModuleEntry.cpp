/*
 * Exports factories under unmangled names, which must match the constants SdlModule looks up; the
 * caller owns what they return.
 */
#include "Engine/Platform/Detail/SdlModuleEntry.h"
#include "Engine/Audio/SdlAudioBackend.h"
#include "Engine/Platform/SdlPlatform.h"

extern "C" {

Engine::Platform::IPlatform* inkguard_sdl_create_platform() {
    return new Engine::Platform::SdlPlatform;
}

Engine::Audio::IAudioBackend* inkguard_sdl_create_audio() {
    return Engine::Audio::SdlAudioBackend::Create().release();
}
}
