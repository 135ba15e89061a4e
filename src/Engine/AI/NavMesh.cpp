/*
 * Forwards mesh building and path queries to a separately loaded module through a table of
 * function pointers. The first Build loads the module and creates the mesh; until then the queries
 * report no mesh instead of loading anything. The active mesh is one pointer shared by the whole
 * process.
 */
#include "Engine/AI/NavMesh.h"

#include "Engine/AI/Detail/RecastNavMesh.h"
#include "Engine/Platform/Detail/ModuleLoader.h"

namespace Engine::AI {

namespace {

// Not owned: whoever sets it keeps the mesh alive, and the destructor clears it if it still points
// there.
NavMesh* gActive = nullptr;

// The module, opened with the first build; nullptr (and why, in `error`) when it cannot be had.
const Detail::NavMeshApi* Api(std::string& error) {
    // Static like the table below, because loading is tried only once and each later failed build
    // must still be able to give the reason.
    static std::string why;
    static const Detail::NavMeshApi* api = [] {
        auto entry = reinterpret_cast<Detail::NavMeshApiFn>(
            Platform::Detail::ModuleEntry(Detail::kNavMeshModule, Detail::kNavMeshApi, why));
        return entry ? entry() : nullptr;
    }();
    if (!api) error = "cannot load " + std::string(Detail::kNavMeshModule) + " (" + why + ")";
    return api;
}

} // namespace

struct NavMesh::Impl {
    const Detail::NavMeshApi* api = nullptr;
    RecastMesh* mesh = nullptr; // made with the first build
};

NavMesh::NavMesh() : _impl(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    if (gActive == this) gActive = nullptr;
    // A mesh exists only if the table was loaded, so this one test covers both pointers. The
    // module that allocated the mesh also frees it.
    if (_impl->mesh) _impl->api->destroy(_impl->mesh);
}

NavMesh* NavMesh::Active() {
    return gActive;
}

void NavMesh::SetActive(NavMesh* mesh) {
    gActive = mesh;
}

bool NavMesh::IsBuilt() const {
    return PolygonCount() > 0;
}

int NavMesh::PolygonCount() const {
    return _impl->mesh ? _impl->api->polygonCount(_impl->mesh) : 0;
}

bool NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                    const NavMeshBuildSettings& settings) {
    _error.clear();
    if (!_impl->mesh) {
        _impl->api = Api(_error);
        if (!_impl->api) return false;
        _impl->mesh = _impl->api->create();
    }
    return _impl->api->build(_impl->mesh, vertices, triangles, settings, _error);
}

bool NavMesh::SamplePosition(Vector3 point, Vector3& onMesh, Vector3 searchExtent) const {
    return _impl->mesh && _impl->api->samplePosition(_impl->mesh, point, onMesh, searchExtent);
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    return _impl->mesh && _impl->api->findPath(_impl->mesh, from, to, corners);
}

} // namespace Engine::AI
