#include "Engine/Content/Resources.h"

#include "Engine/Content/Detail/TemplateData.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {
namespace fs = std::filesystem;

struct ResourceState {
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::unordered_map<const void*, std::string> paths;
    // Assets whose loader failed: asked for again they stay empty without a second message.
    std::set<std::pair<std::type_index, std::string>> failed;
    bool templateLoaderRegistered = false;
};
ResourceState& R() {
    static ResourceState state;
    return state;
}

// Content paths are relative and may not climb out of the content directory.
bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    fs::path p(path);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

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
    fs::path root(Application::ContentPath());
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path candidate = root / (std::string(path) + ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string file = ResolveFile(path);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return std::nullopt;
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
        Debug::ForceError("No loader for the asset type of '" + key + "'");
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(key);
    if (!asset) {
        r.failed.insert({type, key});
        return nullptr;
    }
    r.cache[{type, key}] = asset;
    r.paths[asset.get()] = key;
    return asset;
}

void Resources::RegisterErased(std::type_index type, ErasedLoader loader) {
    R().loaders[type] = std::move(loader);
}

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

void Resources::ClearCache() {
    R().cache.clear();
    R().paths.clear();
    R().failed.clear();
}

namespace Detail {
std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path) {
    return Resources::LoadErased(type, path);
}
std::string AssetPathOf(const void* asset) {
    return Resources::PathOf(asset);
}
} // namespace Detail

} // namespace Engine
