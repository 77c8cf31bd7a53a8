// The shared steps of the whole-grid passes.
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace gridpass {

namespace {

// Vertices of each case of the triangle table.
struct CaseCounts {
  uint8_t n[256];
  CaseCounts() {
    for (int c = 0; c < 256; ++c) n[c] = uint8_t(CSRBasic::caseVertexCount(c));
  }
};
// Filled during static initialisation, so a scan must not run before that; afterwards the workers
// read it without a lock.
const CaseCounts kCaseCounts;

// 0 stands for no set count, which makes workerCount ask for the core count.
std::atomic<int> gWorkers{0};

}  // namespace

// Relaxed order is enough because the number publishes no other data. hardware_concurrency may
// report 0 when the count is unknown, hence the fallback to 1.
int workerCount() {
  const int n = gWorkers.load(std::memory_order_relaxed);
  if (n > 0) return n;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores ? int(cores) : 1;
}

// A negative count is stored as 0, which brings back one worker per core.
void setWorkerCount(int n) { gWorkers.store(std::max(0, n), std::memory_order_relaxed); }

int64_t countVertices(const RNDATA4AD& grid, double level) {
  CubeCases cases;
  cases.scan(grid, level, false);
  return cases.vertices;
}

// Clears the results of an earlier scan first, so an object can be reused. A grid without points
// leaves the counts at 0 and still gives true; false is kept for a failed case array.
bool CubeCases::scan(const RNDATA4AD& g, double level, bool keep) {
  cases.clear();
  planeVertices.clear();
  vertices = 0;
  cutEdges = 0;
  if (!g.pData || g.nx < 1 || g.ny < 1 || g.nz < 1) return true;
  const int64_t nx = g.nx, ny = g.ny, nz = g.nz, plane = ny * nz;
  const bool cubes = nx > 1 && ny > 1 && nz > 1;
  bool kept = true;
  if (keep && cubes) {
    try {
      cases.assign(size_t((nx - 1) * (ny - 1) * (nz - 1)), 0);
    } catch (const std::bad_alloc&) {
      // The counts are still wanted without the array, so the scan goes on with keep off, which
      // also stops the workers from writing through caseData.
      cases.clear();
      keep = kept = false;
    }
  }
  // The cube planes go in ranges over the workers, each range reading the sides of its planes
  // x0 .. x1 through two rolling planes (1 at or below the level); a range counts the in-plane
  // edges of the planes above its first (the first range also those of plane 0), so every
  // edge is counted once. Each range sums into its own counts, added in order.
  const int64_t cubePlanes = nx > 1 ? nx - 1 : 1;
  if (cubes) planeVertices.assign(size_t(nx - 1), 0);
  // A part has at least four cube planes unless it is the sole one. With nx 101 and 8 workers,
  // min(8, 100 / 4) gives 8 parts, with bounds 0, 12, 25, 37 and so on up to 100.
  const int parts = int(std::max<int64_t>(1, std::min<int64_t>(workerCount(), cubePlanes / 4)));
  std::vector<int64_t> partVertices(size_t(parts), 0), partEdges(size_t(parts), 0);
  std::vector<int64_t> bounds(size_t(parts) + 1);
  for (int p = 0; p <= parts; ++p) bounds[size_t(p)] = cubePlanes * p / parts;
  uint8_t* const caseData = cases.data();
  forRanges(parts, 1, [&](int64_t p0, int64_t p1) {
    // A thread may be handed several parts if the worker count drops between the two reads of it,
    // so the sums are kept per part and not per thread.
    for (int64_t part = p0; part < p1; ++part) {
      const int64_t x0 = bounds[size_t(part)], x1 = bounds[size_t(part) + 1];
      std::vector<uint8_t> lo(static_cast<size_t>(plane)), hi(static_cast<size_t>(plane));
      int64_t cutEdgesHere = 0, verticesHere = 0;
      const auto sides = [&](int64_t x, uint8_t* b, bool count) {
        const M3DSRP* p = g.pData + x * plane;
        // A NaN fails the comparison and counts as above the level, as in caseOf.
        for (int64_t i = 0; i < plane; ++i) b[i] = double(p[i].value) <= level ? 1 : 0;
        if (!count) return;
        int64_t cut = 0;
        for (int64_t y = 0; y < ny; ++y) {
          const uint8_t* row = b + y * nz;
          for (int64_t z = 0; z + 1 < nz; ++z) cut += row[z] != row[z + 1];
          if (y + 1 < ny)
            for (int64_t z = 0; z < nz; ++z) cut += row[z] != row[z + nz];
        }
        cutEdgesHere += cut;
      };
      // A later range also reads its first plane, but leaves its in-plane edges to the range
      // before, which counted them as its last plane.
      sides(x0, lo.data(), x0 == 0);
      uint8_t* out = keep && cubes ? caseData + x0 * (ny - 1) * (nz - 1) : nullptr;
      // The second test matters for a grid one point thick in x: cubePlanes is 1 there, but no
      // plane x + 1 exists to read.
      for (int64_t x = x0; x < x1 && x + 1 < nx; ++x) {
        sides(x + 1, hi.data(), true);
        int64_t cut = 0;
        for (int64_t i = 0; i < plane; ++i) cut += lo[size_t(i)] != hi[size_t(i)];
        cutEdgesHere += cut;
        // A grid flat in some axis has cut edges but no cubes, so the planes roll on without
        // building cases.
        if (!cubes) {
          lo.swap(hi);
          continue;
        }
        int64_t total = 0;
        for (int64_t y = 0; y + 1 < ny; ++y) {
          // Corners 0, 3, 4, 7 lie on plane x, corners 1, 2, 5, 6 on plane x + 1 (mc8PtID).
          const uint8_t* a0 = lo.data() + y * nz;
          const uint8_t* a1 = a0 + nz;
          const uint8_t* b0 = hi.data() + y * nz;
          const uint8_t* b1 = b0 + nz;
          for (int64_t z = 0; z + 1 < nz; ++z) {
            // Must give the same bits as caseOf. With plane x below the level and plane x + 1
            // above it, bits 0, 3, 4 and 7 are set, so c is 1 + 8 + 16 + 128 = 153.
            const int c = a0[z] | b0[z] << 1 | b1[z] << 2 | a1[z] << 3 | a0[z + 1] << 4 | b0[z + 1] << 5 |
                          b1[z + 1] << 6 | a1[z + 1] << 7;
            // The array was filled with 0, so a skipped cube already holds the mark for no
            // surface.
            if (c == 0 || c == 255) continue;
            total += kCaseCounts.n[c];
            if (keep) out[z] = uint8_t(c);
          }
          if (keep) out += nz - 1;
        }
        verticesHere += total;
        // Each x belongs to one part, so the workers write separate entries and need no lock.
        planeVertices[size_t(x)] = total;
        lo.swap(hi);
      }
      partVertices[size_t(part)] = verticesHere;
      partEdges[size_t(part)] = cutEdgesHere;
    }
  });
  for (int p = 0; p < parts; ++p) {
    vertices += partVertices[size_t(p)];
    cutEdges += partEdges[size_t(p)];
  }
  return kept;
}

int strideOf(int type) {
  switch (type) {
    case 0: return 32;
    case 1:
    case 2: return 48;
    case 3: return 64;
    default: return 0;
  }
}

// Resets the used count but keeps a large enough block. A need of 0 succeeds even with no block at
// all, so success alone does not promise a buffer.
int makeRoom(CMVB& vb, int64_t need) {
  vb.m_nVtxUsed = 0;
  if (need <= 0) return 1;
  // The stride is compared because the vertex type may have changed since the block was made: a
  // block laid out at 32 bytes per vertex cannot serve type 3, which takes 64.
  if (vb.m_pBuf && vb.m_nStride == strideOf(vb.m_nVtxType) && vb.m_nVtxCount >= need &&
      vb.m_nBufSize >= vb.m_nVtxCount * vb.m_nStride)
    return 1;
  return vb.initBuf4triangVtx(need);
}

// The grid record is copied, so the caller's dIso stays as it was while both records point at the
// same points. Later steps must cut at level.dIso, since the buffer was sized for that level.
int startPass(const RNDATA4AD* grid, CMVB* vb, RNDATA4AD& level, CubeCases* cases) {
  if (!vb) return 0;
  vb->m_nVtxUsed = 0;
  if (strideOf(vb->m_nVtxType) == 0) return 0;
  if (!grid || !grid->pData || grid->nx < 2 || grid->ny < 2 || grid->nz < 2) return 2;
  level = *grid;
  level.dIso = polygonLevel(*grid);
  CubeCases counted;
  CubeCases& scanned = cases ? *cases : counted;
  // The result is not needed here: the vertex count is right even when the case array could not be
  // had, and a caller can ask covers() whether the cases are there.
  scanned.scan(level, level.dIso, cases != nullptr);
  return makeRoom(*vb, scanned.vertices) ? 1 : -1;
}

// dst must have strideOf(type) bytes free: 32 are written for type 0, 48 for types 1 and 2, 64 for
// type 3.
void writeVertex(char* dst, int type, const M3DSRP& v) {
  std::memcpy(dst, &v.position, 16);
  std::memcpy(dst + 16, &v.normal, 16);
  if (type >= 1) std::memcpy(dst + 32, &v.color, 16);
  if (type == 3) std::memcpy(dst + 48, &v.color, 16);
}

}  // namespace gridpass
