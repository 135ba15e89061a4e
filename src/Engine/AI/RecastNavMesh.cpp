/*
 * Builds a navigation mesh with Recast and answers point and path queries on it with Detour. Build
 * takes the triangles through a height field, regions, contours and polygons to Detour's data, and
 * stores mesh and query only when every stage has succeeded. SamplePosition and FindPath read that
 * pair and return false without it. The single exported function at the end hands out the table
 * through which all of this is reached.
 */
#include "Engine/AI/Detail/RecastNavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace Engine::AI {

namespace {

// Build sets this flag on walkable polygons and the query filter asks for it, so the two must
// agree.
constexpr unsigned short kWalkFlag = 1;
// Limits both the polygons in a path and its corners, and sizes the stack buffers in FindPath.
constexpr int kMaxPolys = 256;

// Recast's objects come from its own allocator, so each must go back through the matching free
// function. These deleters let the early returns in Build release whatever exists by then.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

} // namespace

// The query holds a plain pointer to the mesh. Members are destroyed in reverse order, so
// declaring the mesh first makes the query go before it.
struct RecastMesh {
    struct MeshDeleter {
        void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    int polygons = 0;
    RecastMesh() { filter.setIncludeFlags(kWalkFlag); }
};

namespace {

RecastMesh* Create() {
    return new RecastMesh();
}

void Destroy(RecastMesh* m) {
    delete m;
}

int PolygonCount(const RecastMesh* m) {
    return m->query ? m->polygons : 0;
}

bool Build(RecastMesh* _impl, const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
           const NavMeshBuildSettings& s, std::string& _error) {
    // The old result is dropped before any check, query first, so a failed build leaves an empty
    // mesh and not the previous one.
    _impl->query.reset();
    _impl->mesh.reset();
    _impl->polygons = 0;
    _error.clear();
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(triangles.size() / 3);
    if (nv < 3 || nt < 1 || triangles.size() % 3 != 0) {
        _error = "no triangles to walk on";
        return false;
    }
    // Recast reads vertices by these indices without a range check, so a bad one would read
    // outside the array.
    for (int index : triangles)
        if (index < 0 || index >= nv) {
            _error = "a triangle names a vertex that does not exist";
            return false;
        }
    // Written as negated comparisons so that NaN is refused too; the cell sizes are divisors
    // further down.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f)) {
        _error = "cell sizes and agent height must be above 0";
        return false;
    }
    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (const auto& v : vertices) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so the
    // grid never credits the agent with more than it can do: a radius of 0.35 on 0.1 cells becomes
    // 4, and a climb of 0.28 on 0.05 cells becomes 5.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve world units in cells, for example 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are counted in cells: isolated regions below the first are dropped, and regions
    // below the second are merged into a neighbour where possible.
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 20;
    // Detour accepts at most six vertices per polygon, so a larger value would make
    // dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the grid is allocated. With cells of 0.1 the upper limit is about 409 units a
    // side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 4096 || cfg.height > 4096) {
        _error = "the geometry is flat on the ground plane or too large for the cell size";
        return false;
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        _error = "out of memory for the height field";
        return false;
    }
    // Zero is Recast's unwalkable area; the next call marks only the triangles that are not too
    // steep.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, triangles.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, triangles.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb)) {
        _error = "the triangles could not be rasterised";
        return false;
    }
    // The three filters correct which spans count as walkable: low obstacles within the climb
    // become passable, then spans beside too deep a drop and spans without headroom are removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    // The order is fixed, as each step works on the result of the one before. Erosion pulls the
    // area in by the agent's radius, so that the agent can later be treated as a point, and the
    // regions are grown from the distance field.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        _error = "the walkable area could not be split into regions";
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!contours || !pmesh || !dmesh ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        _error = "the walkable outline could not be turned into polygons";
        return false;
    }
    // The earlier steps can succeed with nothing left, such as when a platform 0.5 wide is eroded
    // by a radius of 0.3.
    if (pmesh->npolys == 0) {
        _error = "nothing is walkable for an agent of this size";
        return false;
    }
    // Recast leaves the flags at zero, and the query filter would then reject every polygon.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;
    }

    // Detour takes vertices in cells and recovers world positions from the lower bound and the
    // cell sizes, so these must be the values the grid was built with.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour expects these three in world units, so they come from the settings and not from the
    // cell counts above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        _error = "the navigation data could not be made";
        return false;
    }
    std::unique_ptr<dtNavMesh, RecastMesh::MeshDeleter> mesh(dtAllocNavMesh());
    // The flag makes the mesh the owner of the data, but only once init has succeeded; on failure
    // the data still has to be freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        _error = "the navigation mesh could not be set up";
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, RecastMesh::QueryDeleter> query(dtAllocNavMeshQuery());
    // The second argument is the number of search nodes, which bounds how much of the mesh one
    // path search can explore.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) {
        _error = "the path query could not be set up";
        return false;
    }
    // Moving the owner does not move the mesh itself, so the query's pointer to it stays valid.
    _impl->mesh = std::move(mesh);
    _impl->query = std::move(query);
    _impl->polygons = pmesh->npolys;
    return true;
}

bool SamplePosition(const RecastMesh* _impl, Vector3 point, Vector3& onMesh, Vector3 searchExtent) {
    if (!_impl->query) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float extent[3] = {searchExtent.x, searchExtent.y, searchExtent.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when no polygon lies within the extent; a zero reference is how
    // that shows.
    if (dtStatusFailed(_impl->query->findNearestPoly(center, extent, &_impl->filter, &ref, nearest)) || !ref)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Works in three steps: snap both ends to the mesh, find the chain of polygons between them, then
// pull a straight line through that chain to get the corners.
bool FindPath(const RecastMesh* _impl, Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    if (!_impl->query) return false;
    const float extent[3] = {2.0f, 4.0f, 2.0f};
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    auto* q = _impl->query.get();
    if (dtStatusFailed(q->findNearestPoly(start, extent, &_impl->filter, &startRef, startPos)) || !startRef)
        return false;
    if (dtStatusFailed(q->findNearestPoly(end, extent, &_impl->filter, &endRef, endPos)) || !endRef)
        return false;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(
            q->findPath(startRef, endRef, startPos, endPos, &_impl->filter, polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return false;
    // A partial path ends at the polygon nearest the goal: aim for the closest point on it.
    if (polys[polyCount - 1] != endRef) q->closestPointOnPoly(polys[polyCount - 1], end, endPos, nullptr);
    float straight[kMaxPolys * 3];
    int count = 0;
    // Corners come back as packed triples, so corner 2 sits at indices 6 to 8. The two null
    // arguments decline the per-corner flags and polygon references.
    if (dtStatusFailed(q->findStraightPath(startPos, endPos, polys, polyCount, straight, nullptr, nullptr,
                                           &count, kMaxPolys)))
        return false;
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return !corners.empty();
}

} // namespace
} // namespace Engine::AI

// C linkage keeps the symbol's name equal to kNavMeshApi, by which the loader looks it up, and
// default visibility keeps it exported.
extern "C" __attribute__((visibility("default"))) const Engine::AI::Detail::NavMeshApi*
inkguard_navmesh_api() {
    using namespace Engine::AI;
    // The entries are matched by position, so they must follow the field order of NavMeshApi.
    static const Detail::NavMeshApi api{&Create, &Destroy, &Build, &PolygonCount, &SamplePosition, &FindPath};
    return &api;
}
