#pragma once

// Internal state of the scene manager, shared by the engine's scene code only.

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct SceneManager::Data {
    struct SceneEntry {
        int handle = 0;
        std::string name;
        std::string path;
        bool loaded = false;
        bool unloading = false;
        std::vector<std::unique_ptr<SceneObject>> roots;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    struct PendingUnload {
        int handle;
        std::shared_ptr<AsyncOperation> op;
    };

    std::vector<std::unique_ptr<SceneEntry>> scenes; // load order
    std::unique_ptr<SceneEntry> kept;                // objects kept across loads
    int activeHandle = 0;
    int loadingHandle = 0; // the scene being built: objects made without a scene go there
    int nextHandle = 1;
    std::vector<PendingLoad> pendingLoads;
    std::vector<PendingUnload> pendingUnloads;
    Delegate<void(Scene, LoadSceneMode)> loaded;
    Delegate<void(Scene)> unloaded;
    Delegate<void(Scene, Scene)> activeChanged;

    SceneEntry* Find(int handle) {
        if (handle == 0) return nullptr;
        if (kept && kept->handle == handle) return kept.get();
        for (auto& s : scenes)
            if (s->handle == handle) return s.get();
        return nullptr;
    }
    SceneEntry& NewScene(std::string name, std::string path) {
        auto entry = std::make_unique<SceneEntry>();
        entry->handle = nextHandle++;
        entry->name = std::move(name);
        entry->path = std::move(path);
        scenes.push_back(std::move(entry));
        return *scenes.back();
    }
    // Objects made before any scene exists go to an empty scene made for them.
    SceneEntry& EnsureDefaultScene() {
        for (auto& s : scenes)
            if (s->loaded && !s->unloading) {
                if (activeHandle == 0) activeHandle = s->handle;
                return *s;
            }
        SceneEntry& entry = NewScene("Untitled", "");
        entry.loaded = true;
        activeHandle = entry.handle;
        return entry;
    }
    SceneEntry& Kept() {
        if (!kept) {
            kept = std::make_unique<SceneEntry>();
            kept->handle = nextHandle++;
            kept->name = "DontDestroyOnLoad";
            kept->loaded = true;
        }
        return *kept;
    }
};

} // namespace Engine
