/*
 * Tries a list of places in order to open a shared object, and looks up symbols in it. Handles are
 * not closed here, so entries found stay valid.
 */
#include "Engine/Platform/Detail/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine::Platform::Detail {

void* OpenModule(const char* name, std::string& error) {
    std::vector<std::string> places;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, this place is skipped and the search goes on.
    if (!ec) places.push_back((self.parent_path() / name).string());
#ifdef INKGUARD_MODULE_DIR
    places.push_back(std::string(INKGUARD_MODULE_DIR) + "/" + name);
#endif
    places.push_back(name);
    for (const auto& place : places) {
        if (void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
        // A later success does not clear this, so judge by the returned handle, not by `error`.
        if (error.empty()) error = dlerror();
    }
    return nullptr;
}

void* ModuleEntry(const char* name, const char* symbol, std::string& error) {
    void* handle = OpenModule(name, error);
    if (!handle) return nullptr;
    void* entry = dlsym(handle, symbol);
    if (!entry) error = std::string(name) + " lacks " + symbol;
    return entry;
}

} // namespace Engine::Platform::Detail
