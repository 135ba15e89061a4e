#pragma once

// Internal: the scenes and their root objects, shared by the engine's scene code only (the scene
// manager's queues and events stay in SceneManager.cpp).

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

struct SceneManagerData {
    struct SceneEntry {
        int handle = 0;
        std::string name;
        std::string path;
        bool loaded = false;
        bool unloading = false;
        std::vector<std::unique_ptr<SceneObject>> roots;
    };
    std::vector<std::unique_ptr<SceneEntry>> scenes; // load order
    std::unique_ptr<SceneEntry> kept;                // objects kept across loads
    int activeHandle = 0;
    int loadingHandle = 0; // the scene being built: objects made without a scene go there
    int nextHandle = 1;

    // The one table (SceneManager::State()).
    static SceneManagerData& Get();

    SceneEntry* Find(int handle);
    SceneEntry& NewScene(std::string name, std::string path);
    // Objects made before any scene exists go to an empty scene made for them.
    SceneEntry& EnsureDefaultScene();
    SceneEntry& Kept();
};

} // namespace Engine
