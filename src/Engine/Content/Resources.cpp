/*
 * Finds content files, reads them and shares the loaded assets by type and path. Typed requests
 * end in LoadErased, which tries the cache, then the list of failures, and only then runs the
 * loader registered for the type. A loaded or added asset is entered both in the cache and in a
 * reverse table from address to path, which is used when fields are written out. All of this lives
 * in the single ResourceState returned by R().
 */
#include "Engine/Content/Resources.h"

#include "Engine/Content/Detail/TemplateData.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Engine {

namespace {
namespace fs = std::filesystem;

struct ResourceState {
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    // Keyed by type as well as path, so one path can be held as two kinds of asset.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Keys are bare addresses that own nothing.
    std::unordered_map<const void*, std::string> paths;
    // Assets whose loader failed: asked for again they stay empty without a second message.
    std::set<std::pair<std::type_index, std::string>> failed;
    bool templateLoaderRegistered = false;
};
// Created on first use, so loaders can be registered from static initialisers whatever their
// order.
ResourceState& R() {
    static ResourceState state;
    return state;
}

// Content paths are relative and may not climb out of the content directory.
bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    for (std::size_t start = 0; start <= path.size();) {
        // min() turns "not found" into the end of the path, so the last segment is checked too.
        // Only whole segments count: "a/../b" is refused and "a..b" passes.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Directories do not count, so for a path "levels" a folder of that name is passed over and
// "levels.json" is still tried.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Runs at the first load request. A Template loader registered before that is replaced here; one
// registered later stays.
void EnsureTemplateLoader() {
    auto& r = R();
    if (r.templateLoaderRegistered) return;
    r.templateLoaderRegistered = true;
    r.loaders[typeid(Template)] = [](const std::string& path) -> std::shared_ptr<void> {
        auto text = Resources::LoadText(path);
        if (!text) {
            Debug::ForceError("Template '" + path + "' not found under the content directory");
            return nullptr;
        }
        // Errors name the file as it lies under the content directory.
        std::string file = Resources::ResolveFile(path);
        std::string root = fs::path(Application::ContentPath()).string();
        if (file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0)
            file = file.substr(root.size() + 1);
        return Detail::ParseTemplate(std::move(*text), file.empty() ? path : file);
    };
}
} // namespace

std::string Resources::ResolveFile(std::string_view path) {
    if (!IsSafeContentPath(path)) return {};
    // Plain strings and stat(): a stage asks for some hundred files, and std::filesystem's paths
    // cost more than the look-up itself.
    std::string base = Application::ContentPath();
    if (!base.empty() && base.back() != '/') base += '/';
    base.append(path);
    // The first match wins: "a" is tried as "a", then "a.json", then "a.txt".
    for (const char* ext : {"", ".json", ".txt"}) {
        std::string candidate = base + ext;
        if (IsRegularFile(candidate)) return candidate;
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string file = ResolveFile(path);
    if (file.empty()) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Straight into the text, sized by fstat(); a file that grows meanwhile is read to its end.
    std::string text;
    struct stat st {};
    const std::size_t size =
        ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // The spare byte lets the end of the file show without growing the buffer: for 100 bytes the
    // first read can fill 100 of 101, and the next asks for 1 and gets 0.
    text.resize(size + 1);
    std::size_t used = 0;
    bool ok = true;
    for (;;) {
        // A full buffer must grow before the read, since a read of zero bytes returns 0 and would
        // look like the end of the file.
        if (used == text.size()) text.resize(text.size() * 2);
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        // A signal interrupted the read before any data came, so it is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    ::close(fd);
    // Text read before an error is dropped, so callers do not get part of a file.
    if (!ok) return std::nullopt;
    return text;
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view path) {
    return Load<Template>(path);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    EnsureTemplateLoader();
    auto& r = R();
    std::string key(path);
    auto cached = r.cache.find({type, key});
    if (cached != r.cache.end()) return cached->second;
    if (r.failed.count({type, key}) > 0) return nullptr;
    auto loader = r.loaders.find(type);
    if (loader == r.loaders.end()) {
        // Not entered in `failed`, so the same path can load once a loader for its type is
        // registered.
        Debug::ForceError("No loader for the asset type of '" + key + "'");
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(key);
    if (!asset) {
        r.failed.insert({type, key});
        return nullptr;
    }
    // Recorded only after the loader has succeeded, and in both tables, so that PathOf can name
    // the asset.
    r.cache[{type, key}] = asset;
    r.paths[asset.get()] = key;
    return asset;
}

// Replaces an earlier loader for the type; assets already cached stay as they are.
void Resources::RegisterErased(std::type_index type, ErasedLoader loader) {
    R().loaders[type] = std::move(loader);
}

// Forgets an earlier failure of this path and replaces a cached asset. The address is recorded
// before the last line moves `asset` away.
void Resources::AddErased(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
    if (!asset) return;
    R().failed.erase({type, path});
    R().paths[asset.get()] = path;
    R().cache[{type, path}] = std::move(asset);
}

std::string Resources::PathOf(const void* asset) {
    auto it = R().paths.find(asset);
    return it == R().paths.end() ? std::string() : it->second;
}

// Both tables go together, since a freed address may be used again by another asset. Assets still
// held elsewhere live on, but PathOf no longer knows them. Loaders stay registered, and failed
// paths are tried afresh.
void Resources::ClearCache() {
    R().cache.clear();
    R().paths.clear();
    R().failed.clear();
}

namespace Detail {
// Lets the field templates load assets by type; it is a friend of Resources because LoadErased is
// private.
std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path) {
    return Resources::LoadErased(type, path);
}
std::string AssetPathOf(const void* asset) {
    return Resources::PathOf(asset);
}
} // namespace Detail

} // namespace Engine
