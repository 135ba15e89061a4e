#pragma once

#include "Engine/AI/NavMesh.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <memory>

namespace Engine::AI {

// Builds the walkable mesh from the box colliders on its object and below it whose layer is in
// `layerMask`, before the first frame, and makes it the mesh agents walk on.
class NavMeshSurface final : public Behaviour {
public:
    ~NavMeshSurface() override;

    // Builds again from the boxes as they are now; false when nothing walkable came out.
    bool BuildNavMesh();
    const NavMesh& Mesh() const { return *_mesh; }

    void Fields(FieldVisitor& visitor) override;
    void Start() override;

private:
    std::int32_t _layerMask = -1;
    NavMeshBuildSettings _settings;
    std::unique_ptr<NavMesh> _mesh = std::make_unique<NavMesh>();
};

} // namespace Engine::AI
