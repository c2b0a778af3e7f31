/*
 * Builds a tiled Detour navigation mesh from a triangle list and keeps it current as obstacles
 * come and go. `build` sorts triangles into tile columns, rasterises the columns into walkable
 * layers on several threads, then adds the layers to a tile cache in order and turns them into
 * mesh polygons. Obstacles are queued as requests against the stored layers, and the affected
 * tiles are rebuilt when the queue is drained, by `flush` or by a request that finds it full.
 * Cache, mesh and query are created together in `build` and released together, so a failed build
 * leaves none of them.
 */
#include "platform/navigation/detail/nav_tile_cache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::detail {
namespace {

// Tiles are rebuilt from their stored layers whenever an obstacle changes; the build's scratch memory
// comes from one buffer made at load, so obstacle changes during play allocate nothing.
class ScratchAllocator final : public dtTileCacheAlloc {
public:
    explicit ScratchAllocator(std::size_t capacity) : buffer_(capacity) {}
    // Rewinds the whole buffer at once, so pointers handed out earlier must no longer be in use.
    void reset() override { top_ = 0; }
    void* alloc(const std::size_t size) override {
        // Rounds up to a multiple of 16 so that each block starts at an aligned offset: 20 bytes
        // take 32, and 32 stay 32.
        const std::size_t rounded = (size + 15) & ~std::size_t{15};
        // A full buffer gives null, which Detour reports as a failed allocation; the buffer does
        // not grow during play.
        if (top_ + rounded > buffer_.size()) return nullptr;
        void* p = buffer_.data() + top_;
        top_ += rounded;
        return p;
    }
    // Single blocks are not returned; their space comes back with the next `reset`.
    void free(void* /*ptr*/) override {}

private:
    std::vector<unsigned char> buffer_;
    std::size_t top_ = 0;
};

// Layers are kept as they are: about 3 bytes a cell per walkable layer (3 MB for 200 x 200 m). No
// compression library is among ours; one can slot in here without touching anything else.
class StoredLayers final : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int buffer_size) override { return buffer_size; }
    dtStatus compress(const unsigned char* buffer, const int size, unsigned char* out, const int max_size,
                      int* out_size) override {
        // Checked before copying, so a buffer that is too small is left untouched.
        if (size > max_size) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(out, buffer, static_cast<std::size_t>(size));
        *out_size = size;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* in, const int size, unsigned char* buffer, const int max_size,
                        int* out_size) override {
        if (size > max_size) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, in, static_cast<std::size_t>(size));
        *out_size = size;
        return DT_SUCCESS;
    }
};

// Recast area = game area + 1 (Recast's 0 is "not walkable", also what obstacles stamp); the polygon
// flag is the game area's mask bit, which is what query filters test.
class AreaFlags final : public dtTileCacheMeshProcess {
public:
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Game area 2 is stored as 3 and gets flag 4; game area 15 is stored as 16 and gets
            // 32768, the highest bit 16-bit flags can hold. Values outside 1..16 get no flag, and
            // a polygon without flags matches no area mask.
            const int area = areas[i];
            flags[i] =
                (area >= 1 && area <= k_nav_area_count) ? static_cast<unsigned short>(1u << (area - 1)) : 0;
        }
    }
};

// Recast reports through the context; a quiet one (no timers, no log buffer) is enough.
class QuietContext final : public rcContext {
public:
    QuietContext() : rcContext(false) {}
};

// Used as an average to size the shared tile pool, not as a limit on one tile: a tile with six
// layers fits if others use fewer.
constexpr int k_layers_per_tile = 4;  // expected walkable layers over one tile (bridges, decks)
constexpr int k_salt_bits = 10;       // Detour's minimum for 32-bit polygon references
constexpr std::size_t k_scratch_bytes = 2u << 20;

// Smallest power of two not below `v`: 9 gives 16, 16 stays 16, and anything up to 1 gives 1.
int next_pow2(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
// Rounds down, so it is exact for the powers of two `next_pow2` returns: 1024 gives 10.
int ilog2(int v) {
    int bits = 0;
    while ((1 << (bits + 1)) <= v)
        ++bits;
    return bits;
}

// These three owners free their Recast object on every way out of `rasterise_tile`, early returns
// included. The allocation may give null, so `p` is tested there before use.
struct RcHeightfield {
    rcHeightfield* p = rcAllocHeightfield();
    ~RcHeightfield() { rcFreeHeightField(p); }
};
struct RcCompact {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~RcCompact() { rcFreeCompactHeightfield(p); }
};
struct RcLayers {
    rcHeightfieldLayerSet* p = rcAllocHeightfieldLayerSet();
    ~RcLayers() { rcFreeHeightfieldLayerSet(p); }
};

constexpr int k_max_build_helpers = 7;  // threads besides the loading one

// What every tile's rasterisation reads; shared, never written while the tiles build.
struct TileRasterInput {
    // The references and `bmin` point at locals of `build`, which joins its threads before those
    // go out of scope.
    const rcConfig& cfg;
    float tile_world;
    float border_world;
    const float* bmin;
    const std::vector<float>& verts;
    const std::vector<int>& tris;
    const std::vector<unsigned char>& areas;
};

// One tile's walkable layers, ready for the tile cache, or why it could not be built.
struct TileLayers {
    // A worker records its failure here instead of reporting it; `build` turns it into a message
    // after the threads have joined.
    enum class Failure { none, rasterise, layers, too_many_layers };
    Failure failure = Failure::none;
    std::vector<std::pair<unsigned char*, int>> data;
    // Entries already handed to the tile cache have been set to null, which `dtFree` accepts, so
    // this can run on a partly consumed tile.
    void free_data() {
        for (auto& [bytes, size] : data)
            dtFree(bytes);
        data.clear();
    }
};

// Recast's steps for one tile (its triangles plus a border), on whichever thread runs it.
void rasterise_tile(const TileRasterInput& in, int tx, int tz, const std::vector<int>& list,
                    dtTileCacheCompressor& compressor, std::vector<int>& tile_indices,
                    std::vector<unsigned char>& tile_areas, TileLayers& out) {
    const rcConfig& cfg = in.cfg;
    rcConfig tcfg = cfg;
    // The bounds reach one border past the tile on each side. With 12.8 m tiles and a 1 m border,
    // tile 1 covers 11.8 to 26.6 m from the origin. Height bounds stay those of the whole input,
    // so all tiles share one vertical scale.
    tcfg.bmin[0] = in.bmin[0] + static_cast<float>(tx) * in.tile_world - in.border_world;
    tcfg.bmin[2] = in.bmin[2] + static_cast<float>(tz) * in.tile_world - in.border_world;
    tcfg.bmax[0] = in.bmin[0] + static_cast<float>(tx + 1) * in.tile_world + in.border_world;
    tcfg.bmax[2] = in.bmin[2] + static_cast<float>(tz + 1) * in.tile_world + in.border_world;

    QuietContext ctx;
    const int nv = static_cast<int>(in.verts.size() / 3);
    tile_indices.clear();
    // Everything starts as not walkable, and the slope test then marks what is flat enough. Steep
    // triangles keep the null area but are still rasterised, which is how walls block.
    tile_areas.assign(list.size(), RC_NULL_AREA);
    // The copied indices still number the global vertices, so the full vertex array is passed
    // along with them.
    for (int t : list)
        tile_indices.insert(tile_indices.end(), in.tris.begin() + 3 * t, in.tris.begin() + 3 * t + 3);
    const int count = static_cast<int>(list.size());
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv, tile_indices.data(), count,
                            tile_areas.data());
    // `i` counts within this tile's list, while `in.areas` is numbered over the whole input, hence
    // the lookup through `list`.
    for (int i = 0; i < count; ++i) {
        if (tile_areas[i] == RC_WALKABLE_AREA)
            tile_areas[i] = static_cast<unsigned char>(in.areas[list[i]] + 1);
    }

    RcHeightfield solid;
    RcCompact chf;
    RcLayers lset;
    if (!solid.p || !chf.p || !lset.p ||
        !rcCreateHeightfield(&ctx, *solid.p, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs,
                             tcfg.ch) ||
        !rcRasterizeTriangles(&ctx, in.verts.data(), nv, tile_indices.data(), tile_areas.data(), count,
                              *solid.p, cfg.walkableClimb)) {
        out.failure = TileLayers::Failure::rasterise;
        return;
    }
    // The first filter can make spans walkable again, while the other two clear them. Running it
    // later could bring back ledges and low gaps that had been ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);
    // Erosion takes the agent radius off the walkable area here, before the layers are stored.
    // Obstacles are stamped on the stored layers afterwards, so `add_cylinder` and `add_box` have
    // to add the radius themselves.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
        !rcBuildHeightfieldLayers(&ctx, *chf.p, cfg.borderSize, cfg.walkableHeight, *lset.p)) {
        out.failure = TileLayers::Failure::layers;
        return;
    }
    for (int i = 0; i < lset.p->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset.p->layers[i];
        // Detour's tile cache calls the second ground axis y, so `tz` goes into `ty`. The byte
        // casts hold because `build` keeps the tile plus both borders within 255 cells.
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &size))) {
            dtFree(data);
            out.failure = TileLayers::Failure::too_many_layers;
            return;
        }
        // From here `out` owns the bytes, until the cache takes them or `free_data` runs.
        out.data.emplace_back(data, size);
    }
}

}  // namespace

// The cache keeps raw pointers to `scratch`, `layers` and `area_flags`. The destructor body frees
// the cache before those members are destroyed, and an `Impl` must not be moved while a cache
// exists.
struct NavTileCache::Impl {
    NavMeshSettings settings;
    ScratchAllocator scratch{k_scratch_bytes};
    StoredLayers layers;
    AreaFlags area_flags;
    dtTileCache* cache = nullptr;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // Requests accepted since the last drain; at 0 there is nothing for `drain` to do.
    int pending = 0;

    ~Impl() { release(); }
    void release() {
        // The query refers to the mesh and so goes first. Null pointers are accepted, which lets
        // this run after a half-finished setup, and resetting the members makes a second call
        // harmless.
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        query = nullptr;
        cache = nullptr;
        mesh = nullptr;
        pending = 0;
    }

    // Queued obstacle requests are limited; a full queue is drained and the request tried again.
    template <class Request>
    ObstacleId request(Request&& make) {
        // `make` may run twice, so it must do nothing but issue the request. For additions the
        // result is the new obstacle's id, and 0 means it was not accepted.
        if (!cache) return 0;
        dtObstacleRef ref = 0;
        dtStatus status = make(ref);
        // Other failures, such as a full obstacle table, are not retried and end as 0.
        if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            drain();
            status = make(ref);
        }
        if (dtStatusFailed(status)) return 0;
        ++pending;
        return ref;
    }
    bool drain() {
        // The result tells the caller whether queued changes were worked through, which may have
        // altered tiles and thus paths planned on them.
        if (!cache || pending == 0) return false;
        // One tile per update call; the bound only guards against a library fault.
        for (int i = 0; i < 1 << 20; ++i) {
            bool up_to_date = false;
            cache->update(0.0f, mesh, &up_to_date);
            if (up_to_date) break;
        }
        pending = 0;
        return true;
    }
};

// `Impl` is complete in this source file, so the constructor and the destructor that need its
// definition are written here.
NavTileCache::NavTileCache() : impl_(std::make_unique<Impl>()) {}
NavTileCache::~NavTileCache() = default;

void NavTileCache::clear() {
    impl_->release();
}
bool NavTileCache::has_mesh() const {
    return impl_->mesh != nullptr;
}
dtNavMesh* NavTileCache::mesh() const {
    return impl_->mesh;
}
dtNavMeshQuery* NavTileCache::query() const {
    return impl_->query;
}

// The old mesh is released before the input is looked at, so callers must expect no mesh and no
// obstacles after a failure. Obstacle ids from before the call are void either way. Indices are
// used without a range check, so the input must hold valid ones and an area per triangle. `error`
// is written on failure and left alone on success.
bool NavTileCache::build(const NavMeshInput& input, const NavMeshSettings& settings, NavMeshBuildStats& stats,
                         std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    Impl& m = *impl_;
    m.release();
    m.settings = settings;
    stats = {};
    if (input.triangle_count() == 0) {
        error = "no triangles to build from";
        return false;
    }

    // Both faces count: flip every triangle whose normal points down so Recast's slope test sees it
    // from above.
    const int nv = static_cast<int>(input.vertices.size());
    const int nt = input.triangle_count();
    std::vector<float> verts(static_cast<std::size_t>(nv) * 3);
    for (int i = 0; i < nv; ++i) {
        verts[3 * i] = input.vertices[i].x;
        verts[3 * i + 1] = input.vertices[i].y;
        verts[3 * i + 2] = input.vertices[i].z;
    }
    std::vector<int> tris(input.indices);
    float bmin[3] = {k_infinity, k_infinity, k_infinity};
    float bmax[3] = {-k_infinity, -k_infinity, -k_infinity};
    for (int t = 0; t < nt; ++t) {
        const Vec3 a = input.vertices[tris[3 * t]];
        const Vec3 b = input.vertices[tris[3 * t + 1]];
        const Vec3 c = input.vertices[tris[3 * t + 2]];
        // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the normal is (0,-1,0), so b and c trade
        // places. Vertical triangles give 0 and stay as they are. The swap is made in the copy,
        // and the input keeps its winding.
        if (glm::cross(b - a, c - a).y < 0.0f) std::swap(tris[3 * t + 1], tris[3 * t + 2]);
        for (const Vec3& v : {a, b, c}) {
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], v[k]);
                bmax[k] = std::max(bmax[k], v[k]);
            }
        }
    }
    bmax[1] += settings.agent_height;  // room above the highest floor

    rcConfig cfg{};
    cfg.cs = settings.cell_size;
    cfg.ch = settings.cell_height;
    cfg.walkableSlopeAngle = settings.agent_max_slope;
    // Each rounding errs on the strict side: height and radius go up, climb goes down. With 0.1 m
    // cells, a height of 1.75 m needs 18 cells and a climb of 0.25 m allows 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // The border must exceed the erosion radius, or the edge of the rasterised patch would eat
    // into the tile itself. A radius of 0.4 m at 0.2 m cells is 2, so the border is 5.
    cfg.borderSize = cfg.walkableRadius + 3;
    // A layer's width is stored in a byte.
    cfg.tileSize = std::clamp(settings.tile_cells, 16, 255 - 2 * cfg.borderSize);
    // The rasterised field includes the border on both sides: 64 + 2 * 5 = 74 cells.
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    int grid_w = 0;
    int grid_h = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &grid_w, &grid_h);
    // Rounds up so a partly filled last tile counts: 100 cells at 64 a tile give 2.
    const int tiles_x = (grid_w + cfg.tileSize - 1) / cfg.tileSize;
    const int tiles_z = (grid_h + cfg.tileSize - 1) / cfg.tileSize;
    // A polygon reference shares 32 bits between salt, tile and polygon. An area of 200 x 200 m at
    // the default settings has 1000 cells a side, so 16 x 16 tiles and room for 1024 layers: 10
    // tile bits, leaving 12 bits or 4096 polygons a tile. Fewer than 8 bits remain once there are
    // more than 4096 tile columns.
    const int max_tiles = next_pow2(tiles_x * tiles_z * k_layers_per_tile);
    const int tile_bits = ilog2(max_tiles);
    const int poly_bits = std::min(32 - k_salt_bits - tile_bits, 16);
    if (poly_bits < 8) {
        error = "area of " + std::to_string(tiles_x) + " x " + std::to_string(tiles_z) +
                " tiles is too large for 32-bit polygon references (raise tile_cells)";
        return false;
    }

    dtTileCacheParams tcp{};
    // Cache and mesh get the same origin and tile size, so that (tx, tz) means the same square in
    // both.
    rcVcopy(tcp.orig, bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    // These three are in metres, unlike the fields of the same names in `cfg`, which count cells.
    tcp.walkableHeight = settings.agent_height;
    tcp.walkableRadius = settings.agent_radius;
    tcp.walkableClimb = settings.agent_max_climb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = max_tiles;
    tcp.maxObstacles = std::max(1, settings.max_obstacles);
    m.cache = dtAllocTileCache();
    if (!m.cache || dtStatusFailed(m.cache->init(&tcp, &m.scratch, &m.layers, &m.area_flags))) {
        m.release();
        error = "tile cache could not be set up";
        return false;
    }
    dtNavMeshParams nmp{};
    rcVcopy(nmp.orig, bmin);
    nmp.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    nmp.tileHeight = nmp.tileWidth;
    nmp.maxTiles = max_tiles;
    nmp.maxPolys = 1 << poly_bits;
    m.mesh = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    // The order of the tests matters: the query is set up on a mesh that has already been
    // initialised.
    if (!m.mesh || !m.query || dtStatusFailed(m.mesh->init(&nmp)) ||
        dtStatusFailed(m.query->init(m.mesh, std::max(64, settings.max_search_nodes)))) {
        m.release();
        error = "navigation mesh could not be set up";
        return false;
    }

    // Triangles per tile column (each tile rasterises its own plus a border).
    const float tile_world = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border_world = static_cast<float>(cfg.borderSize) * cfg.cs;
    // One list per column, row by row along x. A triangle is listed in each tile that its ground
    // rectangle, widened by the border, touches.
    std::vector<std::vector<int>> tile_tris(static_cast<std::size_t>(tiles_x) * tiles_z);
    for (int t = 0; t < nt; ++t) {
        float lo[2] = {k_infinity, k_infinity};
        float hi[2] = {-k_infinity, -k_infinity};
        for (int k = 0; k < 3; ++k) {
            const Vec3 v = input.vertices[tris[3 * t + k]];
            lo[0] = std::min(lo[0], v.x);
            hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.z);
            hi[1] = std::max(hi[1], v.z);
        }
        // With 12.8 m tiles and a 1 m border, a triangle from 12.0 to 12.5 m lies in tile 0 but
        // runs from 11.0 to 13.5 when widened, so tile 1 gets it too. Without that, tile 1 would
        // not see a wall just across its edge. Clamping keeps the widened range inside the grid.
        const int x0 =
            std::max(0, static_cast<int>(std::floor((lo[0] - border_world - bmin[0]) / tile_world)));
        const int x1 = std::min(tiles_x - 1,
                                static_cast<int>(std::floor((hi[0] + border_world - bmin[0]) / tile_world)));
        const int z0 =
            std::max(0, static_cast<int>(std::floor((lo[1] - border_world - bmin[2]) / tile_world)));
        const int z1 = std::min(tiles_z - 1,
                                static_cast<int>(std::floor((hi[1] + border_world - bmin[2]) / tile_world)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x)
                tile_tris[static_cast<std::size_t>(z) * tiles_x + x].push_back(t);
        }
    }

    // Rasterising a tile into layers touches only that tile, so the tiles are shared out over a few
    // threads; the layers then enter the cache in tile order on this thread, exactly as one thread
    // would add them, so the mesh is the same whatever the thread count.
    const TileRasterInput raster{cfg, tile_world, border_world, bmin, verts, tris, input.areas};
    const int tile_count = tiles_x * tiles_z;
    // Sized before the threads start and not resized while they run; each thread writes just the
    // element of the tile it took, so no lock is needed.
    std::vector<TileLayers> built(static_cast<std::size_t>(tile_count));
    std::atomic<int> next_tile{0};
    // The two vectors live outside the loop so that each thread reuses their memory from tile to
    // tile.
    const auto work = [&] {
        std::vector<int> tile_indices;
        std::vector<unsigned char> tile_areas;
        // `fetch_add` hands every index to one thread, and a thread that finishes early simply
        // takes the next.
        for (int i = next_tile.fetch_add(1); i < tile_count; i = next_tile.fetch_add(1)) {
            const std::vector<int>& list = tile_tris[static_cast<std::size_t>(i)];
            // With 16 tiles in a row, index 35 is tile (3, 2). `m.layers` is shared by all
            // threads, which works because `StoredLayers` has no state; a compressor with state
            // would need one instance per thread.
            if (!list.empty())
                rasterise_tile(raster, i % tiles_x, i / tiles_x, list, m.layers, tile_indices, tile_areas,
                               built[static_cast<std::size_t>(i)]);
        }
    };
    // `hardware_concurrency` may return 0 when the count is unknown; that then means no helpers.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // This thread works as well, so it is left out of the count: 8 hardware threads and 3 tiles
    // give 2 helpers.
    const int helpers = std::min({static_cast<int>(hardware) - 1, k_max_build_helpers, tile_count - 1});
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    // `built` may be read only after all helpers have finished.
    for (std::thread& t : threads)
        t.join();

    // Frees the layers the cache has not taken, while `release` frees those it has, along with
    // mesh and query.
    const auto fail = [&](std::string message) {
        for (TileLayers& tile : built)
            tile.free_data();
        m.release();
        error = std::move(message);
        return false;
    };
    for (int tz = 0; tz < tiles_z; ++tz) {
        for (int tx = 0; tx < tiles_x; ++tx) {
            if (tile_tris[static_cast<std::size_t>(tz) * tiles_x + tx].empty()) continue;
            TileLayers& tile = built[static_cast<std::size_t>(tz) * tiles_x + tx];
            const std::string where = std::to_string(tx) + "," + std::to_string(tz);
            switch (tile.failure) {
                case TileLayers::Failure::none:
                    break;
                case TileLayers::Failure::rasterise:
                    return fail("out of memory rasterising tile " + where);
                case TileLayers::Failure::layers:
                    return fail("out of memory building tile " + where);
                case TileLayers::Failure::too_many_layers:
                    return fail("tile " + where + " has too many layers");
            }
            for (std::size_t i = 0; i < tile.data.size(); ++i) {
                // The flag makes the cache free the bytes later. When `addTile` fails it has not
                // taken them, so the pointer is still set and `fail` frees it; after success it is
                // nulled to avoid freeing it twice.
                if (dtStatusFailed(m.cache->addTile(tile.data[i].first, tile.data[i].second,
                                                    DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    return fail("tile " + where + " has too many layers");
                }
                tile.data[i].first = nullptr;  // the cache owns it now
                ++stats.layers;
            }
            // Runs once all layers of the column are in, and builds them together. A tile with
            // triangles but nothing walkable has no layers and skips this, yet still counts in
            // `stats.tiles`.
            if (!tile.data.empty() && dtStatusFailed(m.cache->buildNavMeshTilesAt(tx, tz, m.mesh)))
                return fail("tile " + where + " did not build");
            ++stats.tiles;
        }
    }

    // The const pointer selects the public `getTile` overload.
    const dtNavMesh* mesh = m.mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        // Unused slots in the pool have no header.
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) stats.polygons += tile->header->polyCount;
    }
    stats.built = true;
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return true;
}

// The base drops by the climb height and the height grows by the same, so the top stays put: base
// 0, height 2 and climb 0.4 become -0.4 and 2.4, still ending at 2. Negative sizes count as 0,
// which leaves a hole of the agent radius.
ObstacleId NavTileCache::add_cylinder(Vec3 base, float radius, float height) {
    const NavMeshSettings& s = impl_->settings;
    // Reach down a step, so an obstacle resting on the floor always meets the floor's layer.
    const float pos[3] = {base.x, base.y - s.agent_max_climb, base.z};
    const float r = std::max(0.0f, radius) + s.agent_radius;
    const float h = std::max(0.0f, height) + s.agent_max_climb;
    return impl_->request([&](dtObstacleRef& ref) { return impl_->cache->addObstacle(pos, r, h, &ref); });
}

ObstacleId NavTileCache::add_box(Vec3 centre, Vec3 half_extents, float yaw_radians) {
    const NavMeshSettings& s = impl_->settings;
    // Half the climb goes into the half height and the centre drops by as much, so the bottom
    // alone moves: centre 1, half height 1 and climb 0.4 span -0.4 to 2.
    const float half_y = std::max(0.0f, half_extents.y) + 0.5f * s.agent_max_climb;
    const float c[3] = {centre.x, centre.y - 0.5f * s.agent_max_climb, centre.z};
    const float h[3] = {std::max(0.0f, half_extents.x) + s.agent_radius, half_y,
                        std::max(0.0f, half_extents.z) + s.agent_radius};
    return impl_->request(
        [&](dtObstacleRef& ref) { return impl_->cache->addBoxObstacle(c, h, yaw_radians, &ref); });
}

void NavTileCache::remove(ObstacleId id) {
    // Without a cache there is nothing left to remove, so an id that outlived `clear` is ignored.
    if (!impl_->cache || id == 0) return;
    // The hole stays in the mesh until the queue is drained.
    impl_->request([&](dtObstacleRef&) { return impl_->cache->removeObstacle(id); });
}

// Call this before planning a path, so that the queued obstacle changes are in the mesh.
bool NavTileCache::flush() {
    return impl_->drain();
}

}  // namespace platform::detail
