/*
 * Opens the SDL module at run time and creates the window platform and audio backend through entry
 * points found in it by name. Both creators go through Symbol, which relies on Load; Load runs its
 * search once and keeps the outcome, so a failed load is not tried again. Without the module there
 * is no window, but audio falls back to a silent backend.
 */
#include "Engine/Platform/SdlModule.h"

#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Core/Debug.h"
#include "Engine/Platform/Detail/SdlModuleEntry.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Engine::Platform {

namespace {
constexpr const char* kModuleName = "libinkguard_sdl.so";

// The handle is never closed here: created objects run code inside the module, which must stay
// mapped while they live.
struct Module {
    void* handle = nullptr;
    std::string error;
};

// Beside the program first (a build or install folder), then wherever the loader looks (a program
// that links the module itself, such as the tests, has it loaded already).
Module& Load() {
    static Module module = [] {
        Module m;
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            const std::string beside = (self.parent_path() / kModuleName).string();
            // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its
            // first call.
            m.handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!m.handle) m.error = dlerror();
        }
        if (!m.handle) {
            m.handle = dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL);
            if (!m.handle && m.error.empty()) m.error = dlerror();
        }
        if (m.handle) m.error.clear();
        return m;
    }();
    return module;
}

// F must match the exported function's real type, since dlsym returns an untyped address and the
// cast checks nothing. `why` is written only on failure.
template <typename F> F Symbol(const char* name, std::string& why) {
    Module& m = Load();
    if (!m.handle) {
        why = "cannot load " + std::string(kModuleName) + " (" + m.error + ")";
        return nullptr;
    }
    auto* f = reinterpret_cast<F>(dlsym(m.handle, name));
    if (!f) why = std::string(kModuleName) + " lacks " + name;
    return f;
}
} // namespace

std::unique_ptr<IPlatform> SdlModule::CreatePlatform() {
    std::string why;
    auto create = Symbol<Detail::CreateSdlPlatformFn>(Detail::kCreateSdlPlatform, why);
    if (!create) {
        Debug::ForceError("SdlModule: " + why + "; no window");
        return nullptr;
    }
    return std::unique_ptr<IPlatform>(create());
}

std::unique_ptr<Audio::IAudioBackend> SdlModule::CreateAudioBackend() {
    std::string why;
    auto create = Symbol<Detail::CreateSdlAudioFn>(Detail::kCreateSdlAudio, why);
    if (!create) {
        Debug::LogWarning("Audio: " + why + "; playing silently");
        return std::make_unique<Audio::SilentAudioBackend>();
    }
    std::unique_ptr<Audio::IAudioBackend> backend(create());
    // The module's entry can return null; callers still get a backend, so they need no null test.
    if (!backend) return std::make_unique<Audio::SilentAudioBackend>();
    return backend;
}

} // namespace Engine::Platform
