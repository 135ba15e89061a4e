/*
 * Resolves a scene handle against SceneManagerData on each query, so a Scene holds no pointer into
 * the entry, and a handle that finds nothing, such as the default 0, yields false, an empty
 * string, 0 or an empty list.
 */
#include "Engine/Scene/Scene.h"

#include "Engine/Scene/Detail/SceneManagerData.h"

namespace Engine {

bool Scene::IsValid() const {
    return SceneManagerData::Get().Find(_handle) != nullptr;
}

// A scene still being built or already marked for unloading is valid but not loaded.
bool Scene::IsLoaded() const {
    auto* entry = SceneManagerData::Get().Find(_handle);
    return entry && entry->loaded && !entry->unloading;
}

std::string Scene::Name() const {
    auto* entry = SceneManagerData::Get().Find(_handle);
    return entry ? entry->name : std::string();
}

std::string Scene::Path() const {
    auto* entry = SceneManagerData::Get().Find(_handle);
    return entry ? entry->path : std::string();
}

int Scene::RootCount() const {
    auto* entry = SceneManagerData::Get().Find(_handle);
    return entry ? static_cast<int>(entry->roots.size()) : 0;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    if (auto* entry = SceneManagerData::Get().Find(_handle)) {
        out.reserve(entry->roots.size());
        for (auto& r : entry->roots)
            out.push_back(r.get());
    }
    return out;
}

} // namespace Engine
