#pragma once

#include "Engine/Core/Delegate.h"
#include "Engine/Scene/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;
struct SceneManagerData;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    // Empty on success; the reason otherwise.
    const std::string& Error() const { return _error; }
    Scene GetScene() const { return _scene; }
    // Runs when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Engine internals: the scene manager reports through these.
    void SetScene(Scene scene) { _scene = scene; }
    void Finish(std::string error = {});

private:
    bool _done = false;
    std::string _error;
    Scene _scene;
    Delegate<void(AsyncOperation&)> _completed;
};

// Scenes are JSON files under <content>/Scenes/NAME.json. Loads complete at the start of the next
// frame, unloads at its end; both report through the events below.
class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) {
        LoadSceneAsync(name, mode);
    }
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // An empty loaded scene, made at once (for tools and tests).
    static Scene CreateScene(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    // Loaded scenes, without the scene that keeps objects across loads.
    static int SceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static bool SceneExists(std::string_view name);

    // Keeps a root object (or the root of the object) across single loads.
    static void DontDestroyOnLoad(SceneObject* object);
    // Moves a root object (or the root of the object) into a loaded scene, e.g. back from the kept
    // objects so that it goes with that scene. False for an invalid scene.
    static bool MoveGameObjectToScene(SceneObject* object, Scene scene);

    static Delegate<void(Scene, LoadSceneMode)>& SceneLoaded();
    static Delegate<void(Scene)>& SceneUnloaded();
    static Delegate<void(Scene, Scene)>& ActiveSceneChanged();

    // Every loaded scene's roots, in scene order, the kept objects last.
    static std::vector<Scene> AllScenesForSearch();

    // Engine internals (Detail/SceneManagerData.h).
    using Data = SceneManagerData;
    static Data& State();
    // The frame loop's scene stages (hooked in SceneManager.cpp) and its reset.
    static void ProcessPendingLoads();
    static void ProcessPendingUnloads();
    static void Reset();
};

} // namespace Engine
