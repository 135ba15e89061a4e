#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {

class Template;

namespace Detail {
std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
}

// Read-only game content under the content directory (Application::ContentPath()). Assets are
// loaded once by path and shared; a missing or broken asset logs one error line (in every build)
// naming its path and yields nullptr, then and on every later request.
class Resources {
public:
    // The text of <content>/<path> (tries the path as given, then with ".json" and ".txt").
    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<Template> LoadTemplate(std::string_view path);

    template <class A> static std::shared_ptr<A> Load(std::string_view path) {
        return std::static_pointer_cast<A>(LoadErased(typeid(A), path));
    }
    template <class A>
    static void RegisterLoader(std::function<std::shared_ptr<A>(const std::string& path)> loader) {
        RegisterErased(typeid(A),
                       [loader = std::move(loader)](const std::string& path) -> std::shared_ptr<void> {
                           return loader(path);
                       });
    }
    // Registers an asset made in code under a path, so content can name it.
    template <class A> static void Add(const std::string& path, std::shared_ptr<A> asset) {
        AddErased(typeid(A), path, std::move(asset));
    }

    // The path an asset was loaded from, or empty.
    static std::string PathOf(const void* asset);
    // The file behind a content path, or empty when there is none.
    static std::string ResolveFile(std::string_view path);
    static void ClearCache();

private:
    friend std::shared_ptr<void> Detail::LoadAsset(std::type_index type, std::string_view path);
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static void RegisterErased(std::type_index type, ErasedLoader loader);
    static void AddErased(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
};

} // namespace Engine
