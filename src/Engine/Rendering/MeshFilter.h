#pragma once

#include "Engine/Scene/Component.h"

#include <memory>

namespace Engine {

class Mesh;

// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared, not copied:
// changing it changes what is drawn.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Engine::Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Engine::Mesh> mesh) { _mesh = std::move(mesh); }
    // The same mesh (there are no per-object copies).
    const std::shared_ptr<Engine::Mesh>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Engine::Mesh> _mesh;
};

} // namespace Engine
