#pragma once

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// A loaded (or loading) scene, named by a handle; the handle stays safe to hold after unload.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}

    int Handle() const { return _handle; }
    bool IsValid() const;
    bool IsLoaded() const;
    std::string Name() const;
    std::string Path() const;
    int RootCount() const;
    std::vector<SceneObject*> GetRootObjects() const;

    bool operator==(const Scene& o) const { return _handle == o._handle; }
    bool operator!=(const Scene& o) const { return _handle != o._handle; }

private:
    int _handle = 0;
};

} // namespace Engine
