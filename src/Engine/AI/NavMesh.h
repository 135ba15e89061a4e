#pragma once

#include "Engine/Math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::AI {

// Agent size and the mesh's resolution, in world units.
struct NavMeshBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.3f;
    float agentHeight = 1.0f;
    float agentClimb = 0.25f;
    float maxSlopeDegrees = 45.0f;
};

// A walkable mesh made from triangles (Recast), and paths across it (Detour). The active mesh is the
// one the agents walk on; a surface replaces it when it builds.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Triangles as three vertex indices each. False (and `Error()` says why) when nothing walkable
    // came out; the mesh is then empty.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
               const NavMeshBuildSettings& settings = {});
    bool IsBuilt() const;
    const std::string& Error() const { return _error; }
    int PolygonCount() const;

    // The nearest point on the mesh within `searchExtent` of `point` (per axis).
    bool SamplePosition(Vector3 point, Vector3& onMesh, Vector3 searchExtent = {2.0f, 4.0f, 2.0f}) const;
    // The corners of the shortest way from `from` to `to` (both snapped to the mesh), `from` first.
    // When `to` cannot be reached the way ends as near to it as the mesh allows.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    static NavMesh* Active();
    static void SetActive(NavMesh* mesh);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _error;
};

} // namespace Engine::AI
