#pragma once

// Internal: builds scenes and templates from content.

#include <string>
#include <string_view>

namespace Engine {

class SceneObject;

class SceneBuilder {
public:
    // Builds the objects of a scene file into the scene; empty on success, else the error.
    // Wakes nothing: the caller activates the scene (Lifetime::ActivateScene) once it is loaded.
    static std::string BuildScene(int sceneHandle, std::string_view text, const std::string& path);
};

} // namespace Engine
