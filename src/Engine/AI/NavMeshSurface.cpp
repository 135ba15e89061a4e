/*
 * Turns box colliders into triangles and builds a navigation mesh from them. Each accepted box
 * adds eight corners and twelve triangles to shared lists, which go to the mesh in one build. The
 * result then becomes the active mesh, or the active mesh is cleared if the build fails.
 */
#include "Engine/AI/NavMeshSurface.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine::AI {

NavMeshSurface::~NavMeshSurface() {
    // The mesh is still alive here, since members are destroyed after the destructor's body.
    if (NavMesh::Active() == _mesh.get()) NavMesh::SetActive(nullptr);
}

bool NavMeshSurface::BuildNavMesh() {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // Corner order: bit 0 x, bit 1 y, bit 2 z; faces wound so that their normals point out.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto* box : GetSceneObject()->GetComponentsInChildren<BoxCollider>()) {
        auto* object = box->GetSceneObject();
        // Bit n of the mask stands for layer n; the default of -1 has every bit set and so admits
        // layers 0 to 31.
        if (!(static_cast<std::uint32_t>(_layerMask) & (1u << object->Layer()))) continue;
        auto* t = box->GetTransform();
        // Face indices count from 0 within a box, so they are shifted by the vertices already
        // stored.
        const int base = static_cast<int>(vertices.size());
        Vector3 half = box->Size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // For example, i = 5 has bits 0 and 2 set and gives (+x, -y, +z).
            Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
            vertices.push_back(t->TransformPoint(box->Center() + local));
        }
        for (const auto& f : kFaces) {
            // Recast walks on triangles wound counter-clockwise seen from above.
            triangles.insert(triangles.end(), {base + f[0], base + f[2], base + f[1]});
            // For the first box, the top face {2, 3, 7, 6} gives (2, 7, 3) and (2, 6, 7), both
            // facing up.
            triangles.insert(triangles.end(), {base + f[0], base + f[3], base + f[2]});
        }
    }
    bool built = _mesh->Build(vertices, triangles, _settings);
    if (!built) Debug::LogWarning(Name() + ": no navigation mesh: " + _mesh->Error());
    NavMesh::SetActive(built ? _mesh.get() : nullptr);
    return built;
}

void NavMeshSurface::Fields(FieldVisitor& visitor) {
    visitor.Field("layerMask", _layerMask);
    visitor.Field("cellSize", _settings.cellSize);
    visitor.Field("cellHeight", _settings.cellHeight);
    visitor.Field("agentRadius", _settings.agentRadius);
    visitor.Field("agentHeight", _settings.agentHeight);
    visitor.Field("agentClimb", _settings.agentClimb);
    visitor.Field("maxSlope", _settings.maxSlopeDegrees);
}

void NavMeshSurface::Start() {
    BuildNavMesh();
}

INKGUARD_REGISTER_COMPONENT(Engine::AI::NavMeshSurface);

} // namespace Engine::AI
