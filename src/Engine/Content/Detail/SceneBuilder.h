#pragma once

// Internal: builds scenes and templates from content and tears objects down.

#include <string>
#include <string_view>

namespace Engine {

class SceneObject;

class SceneBuilder {
public:
    // Builds the objects of a scene file into the scene; empty on success, else the error.
    static std::string BuildScene(int sceneHandle, std::string_view text, const std::string& path);
    // Runs Awake/OnEnable over the scene's roots.
    static void ActivateScene(int sceneHandle);
    // OnDisable and OnDestroy for an object and its descendants; does not free them.
    static void TearDown(SceneObject* object);
    // Runs Awake/OnEnable over an object that was built with awakening suspended.
    static void Activate(SceneObject* object);
    // Frees an object at once, without callbacks (a build that failed).
    static void FreeNow(SceneObject* object);

private:
    static void CallOnDestroy(SceneObject* object);
};

} // namespace Engine
