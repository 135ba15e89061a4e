#pragma once

// Internal: the Recast/Detour side of NavMesh. It lives in a module of its own
// (libinkguard_navmesh.so) opened with the first mesh built, so that a run without navigation
// binds none of Recast's and Detour's symbols. No Recast header is needed here.

#include "Engine/AI/NavMesh.h"
#include "Engine/Math/Vector3.h"

#include <string>
#include <vector>

namespace Engine::AI {

// A built mesh and its path query; made and used by the module only.
struct RecastMesh;

namespace Detail {

// Each mirrors the NavMesh operation of the same name.
struct NavMeshApi {
    RecastMesh* (*create)();
    void (*destroy)(RecastMesh*);
    bool (*build)(RecastMesh*, const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                  const NavMeshBuildSettings& settings, std::string& error);
    int (*polygonCount)(const RecastMesh*);
    bool (*samplePosition)(const RecastMesh*, Vector3 point, Vector3& onMesh, Vector3 searchExtent);
    bool (*findPath)(const RecastMesh*, Vector3 from, Vector3 to, std::vector<Vector3>& corners);
};

using NavMeshApiFn = const NavMeshApi* (*)();
inline constexpr const char* kNavMeshApi = "inkguard_navmesh_api";
inline constexpr const char* kNavMeshModule = "libinkguard_navmesh.so";

} // namespace Detail
} // namespace Engine::AI
