/*
 * Turns triangle geometry into a Detour navigation mesh and answers nearest-point, ray and path
 * queries on it. Build runs a fixed chain of steps: input checks, Recast configuration, height
 * field, regions, polygons, then Detour tile data, each step reading what the previous one left in
 * a shared scratch struct. The resulting bytes are kept, and Init makes the live mesh, query and
 * filter from them, which is also how a clone is made without running Recast again. Queries first
 * snap their points to the mesh through FindNearestPoly and give up when nothing is near.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// BuildPolygons sets this bit and the filter made in Init asks for it; if the two disagreed,
// queries would find no polygons.
constexpr unsigned short kWalkFlag = 1;
// Size of the query's search node pool. A path search that uses it up ends with a partial path.
constexpr int kMaxNodes = 2048;
// Bounds both the polygon corridor and the corner list of one path, which CalculatePath keeps in
// stack arrays.
constexpr int kMaxPathPolys = 256;
// The build's memory is about 32 bytes per span (height field plus compact field), and a
// column holds at most one span per two layers: 2^26 column-layers keep it under ~1 GB. The
// largest level the game admits (a 70 m square floor, 22 m tall) needs 2^25.5.
constexpr double kMaxColumns = 1024.0 * 1024.0;
constexpr double kMaxColumnLayers = 67108864.0;

// Frees Recast's intermediate results however the build ends.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Recast's free functions accept null, so a build that stops halfway needs no record of how
    // far it got.
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Returns false so that a step can fail with a single return statement; callers who don't want the
// reason pass null.
bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

// The steps of a build, in order; each returns false (with the reason) when it fails.

// The geometry and the settings are usable: indices in range, finite numbers, sane sizes.
bool CheckInput(const NavMeshSource& src, const NavMeshBuildSettings& s, std::string* error) {
    if (src.triangleCount() == 0 || src.indices.size() != src.triangleCount() * 3) return Fail(error, "no input geometry");
    // Recast looks vertices up by these indices without checking them, so a bad one would read
    // outside the array.
    for (int idx : src.indices)
        if (idx < 0 || static_cast<std::size_t>(idx) >= src.vertices.size()) return Fail(error, "triangle index out of range");
    // One NaN or infinity would spoil the bounds, and with them the grid size that Configure
    // derives.
    for (const glm::vec3& v : src.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail(error, "a vertex is not a finite number");
    // The finite test keeps out NaN and infinity. The lower limits for cell size and cell height
    // are above zero because Configure divides by both.
    auto within = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    if (!within(s.cellSize, 0.05f, 2.0f) || !within(s.cellHeight, 0.02f, 2.0f) || !within(s.agentRadius, 0.0f, 5.0f) ||
        !within(s.agentHeight, 0.1f, 10.0f) || !within(s.agentMaxClimb, 0.0f, 5.0f) ||
        !within(s.agentMaxSlope, 0.0f, 90.0f) || !within(s.minRegionSize, 0.0f, 100.0f) ||
        !within(s.edgeMaxError, 0.1f, 10.0f))
        return Fail(error, "the build settings are out of range (agent radius 0-5, height 0.1-10, cell size 0.05-2)");
    return true;
}

// Recast's configuration: the settings in cells, the bounds of the geometry and its grid. The
// grid is bounded before Recast allocates anything, so no input can make the build take more.
bool Configure(const NavMeshSource& src, const NavMeshBuildSettings& s, rcConfig& cfg, std::string* error) {
    cfg = rcConfig{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up while climb rounds down, so voxel rounding never makes the agent
    // smaller or more agile than asked. With the defaults, a radius of 0.4 / 0.15 = 2.67 becomes 3
    // cells, or 0.45 units.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // The 12 is in world units, and the division turns it into cells: 24 at a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The setting is the side of a square, while Recast wants an area: 4 cells per side gives 16.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon, so a larger value would make CreateDetourData
    // fail.
    cfg.maxVertsPerPoly = 6;
    // The detail settings are in world units, unlike the cell counts above: a height sample every
    // 6 cells, and an error of at most one voxel layer.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Reads the vec3 array as packed float triples. Element 0 exists because CheckInput demanded
    // at least one triangle with valid indices.
    rcCalcBounds(&src.vertices[0].x, static_cast<int>(src.vertices.size()), cfg.bmin, cfg.bmax);
    // Headroom above the tallest input so agents standing on the floor fit under nothing.
    cfg.bmax[1] += s.agentHeight;
    // A flat 30 by 30 floor with default settings gives 200 * 200 = 40,000 columns; the 2 units of
    // headroom make 20 layers, so 800,000 column-layers.
    const double columns = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs) * std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    const double layers = std::ceil((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch);
    // Written as negated <= so that NaN is refused too; an overflowing extent times a zero-width
    // one would produce it.
    if (!(columns <= kMaxColumns) || !(columns * layers <= kMaxColumnLayers)) {
        if (error) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "the geometry spans %.3g cells by %.3g layers; a build takes at most %.0f cells and %.0f "
                          "cells times layers",
                          columns, layers, kMaxColumns, kMaxColumnLayers);
            *error = text;
        }
        return false;
    }
    // Runs only after the limits have passed, because it converts the extents to int.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return true;
}

// The geometry into the height field, without the spans an agent cannot stand on.
bool Rasterise(rcContext& ctx, const rcConfig& cfg, const NavMeshSource& src, RecastScratch& rs, std::string* error) {
    const float* verts = &src.vertices[0].x;
    const int nverts = static_cast<int>(src.vertices.size());
    const int ntris = static_cast<int>(src.triangleCount());
    rs.solid = rcAllocHeightfield();
    if (!rs.solid || !rcCreateHeightfield(&ctx, *rs.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, "could not create the height field");
    // Walkable triangles still have to pass the slope test; the rest never carry mesh.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, src.indices.data(), ntris, areas.data());
    // Has to follow the marking, which looks at slope alone and would make these triangles
    // walkable again. They are still rasterised below, so they act as obstacles.
    for (int i = 0; i < ntris; ++i)
        if (!src.walkable[static_cast<std::size_t>(i)]) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
    // The climb height doubles as the merge threshold: when overlapping spans join and their tops
    // are that close, the walkable area survives.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, src.indices.data(), areas.data(), ntris, *rs.solid, cfg.walkableClimb))
        return Fail(error, "could not rasterise the geometry");
    // This filter comes first because it can make a span walkable again, such as a kerb within
    // climbing height. The two after it only take walkability away, and running them earlier could
    // let this one undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rs.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rs.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rs.solid);
    return true;
}

// The walkable area, shrunk by the agent's radius, cut into regions.
bool BuildRegions(rcContext& ctx, const rcConfig& cfg, RecastScratch& rs, std::string* error) {
    rs.chf = rcAllocCompactHeightfield();
    if (!rs.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rs.solid, *rs.chf))
        return Fail(error, "could not build the compact height field");
    // Eroding before the regions are cut keeps the mesh a radius away from walls, so an agent can
    // be treated as a point on it. The region step needs the distance field. The 0 is the border
    // size: the whole level is one tile, with no neighbours to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rs.chf) || !rcBuildDistanceField(&ctx, *rs.chf) ||
        !rcBuildRegions(&ctx, *rs.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, "could not build regions");
    return true;
}

// The regions' outlines as polygons with their detail mesh; walkable polygons get the walk flag.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, RecastScratch& rs, std::string* error) {
    rs.cset = rcAllocContourSet();
    if (!rs.cset || !rcBuildContours(&ctx, *rs.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rs.cset))
        return Fail(error, "could not build contours");
    rs.pmesh = rcAllocPolyMesh();
    if (!rs.pmesh || !rcBuildPolyMesh(&ctx, *rs.cset, cfg.maxVertsPerPoly, *rs.pmesh))
        return Fail(error, "could not build polygons");
    if (rs.pmesh->npolys == 0) return Fail(error, "the geometry has no walkable area");
    rs.dmesh = rcAllocPolyMeshDetail();
    // Samples heights from the compact field, so the surface follows slopes and steps more closely
    // than the flat polygons do.
    if (!rs.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *rs.pmesh, *rs.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *rs.dmesh))
        return Fail(error, "could not build the detail mesh");
    // A polygon left with flag 0 stays in the mesh, but the query filter passes over it.
    for (int i = 0; i < rs.pmesh->npolys; ++i)
        rs.pmesh->flags[i] = rs.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    return true;
}

// The polygons as Detour's tile data (freed by dtFree, or by the mesh that takes it).
bool CreateDetourData(const NavMeshBuildSettings& s, const rcConfig& cfg, const RecastScratch& rs,
                      unsigned char** data, int* size, std::string* error) {
    // The struct only borrows the arrays in `rs`, which must live until the call below has packed
    // them. Zeroed fields mean no off-mesh connections and tile position 0,0.
    dtNavMeshCreateParams params{};
    params.verts = rs.pmesh->verts;
    params.vertCount = rs.pmesh->nverts;
    params.polys = rs.pmesh->polys;
    params.polyAreas = rs.pmesh->areas;
    params.polyFlags = rs.pmesh->flags;
    params.polyCount = rs.pmesh->npolys;
    params.nvp = rs.pmesh->nvp;
    params.detailMeshes = rs.dmesh->meshes;
    params.detailVerts = rs.dmesh->verts;
    params.detailVertsCount = rs.dmesh->nverts;
    params.detailTris = rs.dmesh->tris;
    params.detailTriCount = rs.dmesh->ntris;
    // These three are in world units, not the cell counts held in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, rs.pmesh->bmin);
    rcVcopy(params.bmax, rs.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // With the tree, a nearest-polygon search need not test every polygon in the tile.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, data, size))
        return Fail(error, "could not create the navigation mesh data (too many vertices?)");
    return true;
}

}  // namespace

// Starting at 1 makes an empty or single-corner path 0 long. Corners (0,0,0), (3,0,0), (3,0,4)
// give 3 + 4 = 7.
float NavMeshPath::Length() const {
    float len = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
    return len;
}

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it goes first. Freeing the mesh also frees the tile
    // buffer that Init handed over.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshSource& src, const NavMeshBuildSettings& s,
                                                std::string* error) {
    const auto start = std::chrono::steady_clock::now();
    rcConfig cfg;
    if (!CheckInput(src, s, error) || !Configure(src, s, cfg, error)) return nullptr;
    // False turns off Recast's logging and timers; failures are reported through `error` instead.
    rcContext ctx(false);
    RecastScratch rs;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    // Short-circuiting stops at the first failed step, so `error` keeps that step's reason and
    // later steps never see missing input.
    if (!Rasterise(ctx, cfg, src, rs, error) || !BuildRegions(ctx, cfg, rs, error) ||
        !BuildPolygons(ctx, cfg, rs, error) || !CreateDetourData(s, cfg, rs, &navData, &navDataSize, error))
        return nullptr;

    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->_settings = s;
    // Must be filled before Init, which builds the live mesh from these bytes. The original came
    // from Detour's allocator and so goes back through dtFree.
    out->_tileData.assign(navData, navData + navDataSize);
    dtFree(navData);
    if (!out->Init(error)) return nullptr;
    out->_polyCount = rs.pmesh->npolys;
    out->_bmin = {rs.pmesh->bmin[0], rs.pmesh->bmin[1], rs.pmesh->bmin[2]};
    out->_bmax = {rs.pmesh->bmax[0], rs.pmesh->bmax[1], rs.pmesh->bmax[2]};
    out->_buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return out;
}

bool NavMeshData::Init(std::string* error) {
    // Detour keeps (and frees) a buffer of its own; `_tileData` stays for later copies.
    const int size = static_cast<int>(_tileData.size());
    // DT_TILE_FREE_DATA makes Detour release the buffer with dtFree, so it has to come from
    // dtAlloc and not from the vector.
    auto* data = static_cast<unsigned char*>(dtAlloc(_tileData.size(), DT_ALLOC_PERM));
    if (!data) return Fail(error, "could not initialise the navigation mesh");
    std::memcpy(data, _tileData.data(), _tileData.size());
    _mesh = dtAllocNavMesh();
    // Detour takes ownership only when init succeeds; until then the buffer has to be freed here.
    if (!_mesh || dtStatusFailed(_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail(error, "could not initialise the navigation mesh");
    }
    _query = dtAllocNavMeshQuery();
    // On failure the mesh stays in its member, and the destructor frees it when the caller drops
    // the object.
    if (!_query || dtStatusFailed(_query->init(_mesh, kMaxNodes)))
        return Fail(error, "could not initialise the navigation query");
    _filter = std::make_unique<dtQueryFilter>();
    _filter->setIncludeFlags(kWalkFlag);
    _filter->setExcludeFlags(0);
    return true;
}

// Gives an independent mesh and query. A Detour query keeps its search state inside itself, so
// separate users should not share one. Returns null when Init fails, without a reason.
std::unique_ptr<NavMeshData> NavMeshData::Clone() const {
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->_settings = _settings;
    out->_tileData = _tileData;
    if (!out->Init(nullptr)) return nullptr;
    out->_polyCount = _polyCount;
    out->_buildMs = _buildMs;
    out->_bmin = _bmin;
    out->_bmax = _bmax;
    return out;
}

// Vertices are not shared: each triangle adds three of its own, so two triangles give 6 vertices,
// indices 0 to 5 and 2 areas.
NavMeshTriangulation NavMeshData::CalculateTriangulation() const {
    NavMeshTriangulation tri;
    const dtNavMesh& mesh = *_mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Unused tile slots have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links without a surface, so they have no detail triangles.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes 4 bytes: three vertex indices, then edge flags.
                const unsigned char* dt = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners; the rest count on
                    // into the extra detail vertices. In a polygon with 5 corners, index 6 is
                    // detail vertex vertBase + 1.
                    const float* v = dt[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[dt[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + dt[k] - poly.vertCount) * 3];
                    tri.indices.push_back(static_cast<int>(tri.vertices.size()));
                    tri.vertices.emplace_back(v[0], v[1], v[2]);
                }
                tri.areas.push_back(poly.getArea());
            }
        }
    }
    return tri;
}

std::uint64_t NavMeshData::FindNearestPoly(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3* nearest) const {
    dtPolyRef ref = 0;
    float out[3] = {p.x, p.y, p.z};
    // Detour reports success even when the box holds no polygon, leaving the reference at 0, so
    // both are checked. `nearest` is left untouched on failure.
    if (dtStatusFailed(_query->findNearestPoly(&p.x, &halfExtents.x, _filter.get(), &ref, out)) || !ref) return 0;
    if (nearest) *nearest = {out[0], out[1], out[2]};
    return ref;
}

bool NavMeshData::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    glm::vec3 nearest;
    // The box reaches at least an agent's height up and down, so a small maxDistance still finds
    // the floor beneath a point at body height.
    const glm::vec3 ext(maxDistance, std::max(maxDistance, _settings.agentHeight), maxDistance);
    if (!FindNearestPoly(source, ext, &nearest)) return false;
    const float d = glm::length(nearest - source);
    // A polygon is picked when its bounds touch the box, so its nearest point may lie farther out.
    // The allowance matches the taller box: with maxDistance 1 and height 2, a floor 2 below
    // passes (2 <= 3), so hit.distance can exceed maxDistance.
    if (d > maxDistance + _settings.agentHeight) return false;
    hit.position = nearest;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// True means an edge of the mesh stopped the ray. False covers a clear way as well as a start off
// the mesh or a failed query, so callers cannot tell these apart.
bool NavMeshData::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const {
    hit = {};
    glm::vec3 start;
    const glm::vec3 ext(0.5f, _settings.agentHeight, 0.5f);
    const dtPolyRef ref = static_cast<dtPolyRef>(FindNearestPoly(from, ext, &start));
    if (!ref) return false;
    constexpr int kMaxRayPolys = 32;
    // The call fills this list, but nothing here reads it; a ray crossing more polygons still runs
    // to its end.
    dtPolyRef visited[kMaxRayPolys];
    int count = 0;
    float t = 0.0f;
    float normal[3];
    // Detour casts in the x-z plane, so the target takes the start's height and the distance below
    // is horizontal.
    const glm::vec3 end(to.x, start.y, to.z);
    if (dtStatusFailed(_query->raycast(ref, &start.x, &end.x, _filter.get(), &t, normal, visited, &count, kMaxRayPolys)))
        return false;
    // Detour sets t to a huge value when no wall was met; otherwise it is the fraction travelled.
    // From x = 0 to x = 10, t = 0.4 puts the hit at x = 4.
    if (t > 1.0f) return false;  // reached `to`
    hit.position = start + (end - start) * t;
    hit.distance = glm::length(hit.position - start);
    hit.hit = true;
    return true;
}

// Works in two stages: findPath gives a corridor of polygons, then findStraightPath pulls it tight
// into corners. Both ends are snapped to the mesh first, so the path begins and ends at the
// snapped points, not at `from` and `to`.
bool NavMeshData::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const glm::vec3 ext(2.0f, _settings.agentHeight, 2.0f);
    glm::vec3 a, b;
    const dtPolyRef ra = static_cast<dtPolyRef>(FindNearestPoly(from, ext, &a));
    const dtPolyRef rb = static_cast<dtPolyRef>(FindNearestPoly(to, ext, &b));
    if (!ra || !rb) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = _query->findPath(ra, rb, &a.x, &b.x, _filter.get(), polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    glm::vec3 end = b;
    // Partial when the corridor stops before the goal polygon, because it is unreachable or a
    // search limit was hit, or when Detour says so itself.
    const bool partial = polys[npolys - 1] != rb || dtStatusDetail(st, DT_PARTIAL_RESULT);
    // The goal lies outside a corridor that stopped early, so the path ends at the point of the
    // last polygon closest to it.
    if (polys[npolys - 1] != rb) _query->closestPointOnPoly(polys[npolys - 1], &b.x, &end.x, nullptr);
    float straight[kMaxPathPolys * 3];
    int nstraight = 0;
    _query->findStraightPath(&a.x, &end.x, polys, npolys, straight, nullptr, nullptr, &nstraight, kMaxPathPolys);
    for (int i = 0; i < nstraight; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
