// The whole-grid mesh with shared vertices and smooth normals.
#include "render3d/mri_render_3d_surface_gl/MeshMaker3Fit8Pt.h"

#include "core/geometry/Sphere.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "ui/Progress.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

namespace {

// Corner offsets of the mesh's cube numbering: corners 1 and 3 lie along y and x, the mirror of
// the kernels' numbering, with the kernels' edge and triangle tables.
constexpr int kCorner[8][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};

// The slot of each edge: the grid point's offset from the cube's lower corner and the axis.
constexpr int kEdgeSlot[12][4] = {{0, 0, 0, 1}, {0, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0},
                                  {1, 0, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 2}, {0, 1, 0, 2}, {1, 1, 0, 2}, {1, 0, 0, 2}};

// Which cube computes an edge: bit 0 only the last cube on x, bit 1 on y, bit 2 on z; every edge
// point is computed once, by the cube whose edge 0, 3 or 8 it is or by the last cube.
constexpr int kEdgeOwner[12] = {0, 2, 1, 0, 4, 6, 5, 4, 0, 2, 3, 1};

// The arrays are mapped zeroed from the system: the vertex slots and normals span the whole grid
// but only the pages of the slots near the surface are ever touched.
template <class T>
T* allocArray(UINT64 n) {
  if (n == 0 || n > std::numeric_limits<size_t>::max() / sizeof(T)) return nullptr;
  const size_t bytes = size_t(n) * sizeof(T);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  return static_cast<T*>(p);
}

// Bounds of `parts` non-empty ranges of the slabs whose triangle offsets `offsets` gives (one
// more entry than slabs), each range about as many triangles (and slabs) as the next: the
// surface's slabs are far fuller than the empty ones around it.
std::vector<INT64> balancedBounds(const std::vector<UINT64>& offsets, INT64 parts) {
  const INT64 slabs = INT64(offsets.size()) - 1;
  std::vector<INT64> bounds(size_t(parts) + 1, slabs);
  bounds[0] = 0;
  // A slab weighs its triangles and one more, so that empty slabs are shared out too.
  const auto weight = [&](INT64 x) { return offsets[size_t(x)] + UINT64(x); };
  const UINT64 total = weight(slabs);
  INT64 x = 0;
  for (INT64 p = 1; p < parts; ++p) {
    const UINT64 goal = total * UINT64(p) / UINT64(parts);
    while (x < slabs && weight(x) < goal) ++x;
    bounds[size_t(p)] = std::clamp(x, bounds[size_t(p) - 1] + 1, slabs - (parts - p));
  }
  return bounds;
}

template <class T>
void freeArray(T*& p, UINT64 n) {
  if (p) munmap(static_cast<void*>(p), size_t(n) * sizeof(T));
  p = nullptr;
}

}  // namespace

CMeshMaker3Fit8Pt::CMeshMaker3Fit8Pt(const CMeshMaker3Fit8Pt& other) : CMeshMaker2process(other) { copyMesh(other); }

CMeshMaker3Fit8Pt& CMeshMaker3Fit8Pt::operator=(const CMeshMaker3Fit8Pt& other) {
  if (this == &other) return *this;
  CMeshMaker2process::operator=(other);
  cleanCube2();
  copyMesh(other);
  return *this;
}

CMeshMaker3Fit8Pt::~CMeshMaker3Fit8Pt() { cleanCube2(); }

void CMeshMaker3Fit8Pt::copyMesh(const CMeshMaker3Fit8Pt& other) {
  if (other.m_pPoints) {
    m_pPoints = allocArray<POINT3DID>(other.m_nPtCapacity);
    if (m_pPoints) {
      m_nPtCapacity = other.m_nPtCapacity;
      for (UINT64 id : other.m_addedIds) m_pPoints[id] = other.m_pPoints[id];
      m_addedIds = other.m_addedIds;
      m_slabTriangles = other.m_slabTriangles;
      m_nPtCount = other.m_nPtCount;
    }
  }
  if (other.m_pTriangles) {
    m_pTriangles = allocArray<TRIANGLE>(other.m_nTriCapacity);
    if (m_pTriangles) {
      m_nTriCapacity = other.m_nTriCapacity;
      m_nTriCount = other.m_nTriCount;
      std::memcpy(m_pTriangles, other.m_pTriangles, size_t(m_nTriCount) * sizeof(TRIANGLE));
    }
  }
  if (other.m_pVtxNml) {
    m_pVtxNml = allocArray<float[3]>(other.m_nNmlCount);
    if (m_pVtxNml) {
      m_nNmlCount = other.m_nNmlCount;
      for (UINT64 id : m_addedIds) std::copy(other.m_pVtxNml[id], other.m_pVtxNml[id] + 3, m_pVtxNml[id]);
    }
  }
}

int CMeshMaker3Fit8Pt::cleanCube2() {
  freeArray(m_pVtxNml, m_nNmlCount);
  freeArray(m_pPoints, m_nPtCapacity);
  freeArray(m_pTriangles, m_nTriCapacity);
  m_nNmlCount = 0;
  m_nPtCount = m_nPtCapacity = 0;
  m_nTriCount = m_nTriCapacity = 0;
  m_addedIds.clear();
  m_addedIds.shrink_to_fit();
  m_slabTriangles.clear();
  return 1;
}

UINT64 CMeshMaker3Fit8Pt::getVertexID(INT64 x, INT64 y, INT64 z) const {
  return 3 * UINT64(x + m_nGridX * (y + m_nGridY * z));
}

INT64 CMeshMaker3Fit8Pt::getEdgeID(INT64 x, INT64 y, INT64 z, int edge) const {
  if (edge < 0 || edge > 11) return -1;
  const int* s = kEdgeSlot[edge];
  return INT64(getVertexID(x + s[0], y + s[1], z + s[2])) + s[3];
}

void CMeshMaker3Fit8Pt::corner(int c, INT64 x, INT64 y, INT64 z, INT64* p) {
  p[0] = x + kCorner[c][0];
  p[1] = y + kCorner[c][1];
  p[2] = z + kCorner[c][2];
}

POINT3DID CMeshMaker3Fit8Pt::interpolate(double x1, double y1, double z1, double x2, double y2, double z2,
                                         unsigned short v1, unsigned short v2) const {
  // The values stay unsigned: read as signed 16-bit, words above 32767 would put the point off
  // its edge.
  const double mu = v1 == v2 ? 0.5 : (double(m_nIsoLow) - double(v1)) / (double(v2) - double(v1));
  POINT3DID p;
  p.id = 0;
  p.x = float(x1 + mu * (x2 - x1));
  p.y = float(y1 + mu * (y2 - y1));
  p.z = float(z1 + mu * (z2 - z1));
  return p;
}

POINT3DID CMeshMaker3Fit8Pt::calculateIntersection(INT64 x, INT64 y, INT64 z, int edge) const {
  INT64 a[3], b[3];
  corner(CSRBasic::mc12EdgID[edge][0], x, y, z, a);
  corner(CSRBasic::mc12EdgID[edge][1], x, y, z, b);
  const double ox = m_pOrigin ? m_pOrigin->centreX : 0, oy = m_pOrigin ? m_pOrigin->centreY : 0,
               oz = m_pOrigin ? m_pOrigin->centreZ : 0;
  POINT3DID p = interpolate(double(a[0]) * m_dCellX + ox, double(a[1]) * m_dCellY + oy, double(a[2]) * m_dCellZ + oz,
                            double(b[0]) * m_dCellX + ox, double(b[1]) * m_dCellY + oy, double(b[2]) * m_dCellZ + oz,
                            gridAt(a[0], a[1], a[2]), gridAt(b[0], b[1], b[2]));
  p.id = UINT64(getEdgeID(x, y, z, edge));
  return p;
}

int CMeshMaker3Fit8Pt::addPoint3DID(const POINT3DID& point) {
  if (!m_pPoints || m_nPtCount >= m_nPtCapacity || point.id >= m_nPtCapacity) return 0;
  m_pPoints[point.id] = point;
  m_addedIds.push_back(point.id);
  ++m_nPtCount;
  return 1;
}

int CMeshMaker3Fit8Pt::addTriangleID(UINT64 a, UINT64 b, UINT64 c) {
  if (!m_pTriangles || m_nTriCount >= m_nTriCapacity) return 0;
  m_pTriangles[m_nTriCount++] = TRIANGLE{{a, b, c}};
  return 1;
}

int CMeshMaker3Fit8Pt::calculateNormals() {
  freeArray(m_pVtxNml, m_nNmlCount);
  m_nNmlCount = m_nPtCapacity;
  m_pVtxNml = allocArray<float[3]>(m_nNmlCount);
  if (!m_pVtxNml) {
    m_nNmlCount = 0;
    return 0;
  }
  // The normals' pages are faulted in by the workers first, so that the sums below, kept in
  // triangle order for their bits, run on memory already there.
  const UINT64 added = m_addedIds.size();
  gridpass::forRanges(INT64(added), 4096, [&](INT64 a, INT64 b) {
    for (INT64 i = a; i < b; ++i) *reinterpret_cast<volatile float*>(&m_pVtxNml[m_addedIds[size_t(i)]][0]) = 0.0f;
  });
  // Each normal takes its triangles' sums in triangle order. The triangles of slab z reach only
  // the vertices of planes z and z + 1, so ranges of slabs are summed at once, all but the
  // vertices on each range's first plane; those take their range's first slab after the range
  // before has given them its last one.
  const INT64 slabs = INT64(m_slabTriangles.size()) - 1;
  const bool inSlabs = slabs >= 1 && m_slabTriangles.back() == m_nTriCount && m_nGridZ == slabs + 1;
  if (!inSlabs) {
    addNormals(-1, -1, false);
  } else {
    const INT64 parts = std::max<INT64>(1, std::min<INT64>(gridpass::workerCount(), slabs / 4));
    const std::vector<INT64> bounds = balancedBounds(m_slabTriangles, parts);
    const auto bound = [&](INT64 part) { return bounds[size_t(part)]; };
    gridpass::forRanges(parts, 1, [&](INT64 p0, INT64 p1) {
      for (INT64 p = p0; p < p1; ++p) addNormals(bound(p), bound(p + 1), false);
    });
    gridpass::forRanges(parts, 1, [&](INT64 p0, INT64 p1) {
      for (INT64 p = std::max<INT64>(p0, 1); p < p1; ++p) addNormals(bound(p), bound(p) + 1, true);
    });
  }
  gridpass::forRanges(INT64(added), 4096, [&](INT64 a, INT64 b) {
    for (INT64 i = a; i < b; ++i) {
      float* n = m_pVtxNml[m_addedIds[size_t(i)]];
      const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (len > 0)
        for (int d = 0; d < 3; ++d) n[d] /= len;
    }
  });
  return 1;
}

void CMeshMaker3Fit8Pt::addNormals(INT64 first, INT64 end, bool boundaryOnly) {
  // first < 0: every triangle, every vertex.
  const UINT64 t0 = first < 0 ? 0 : m_slabTriangles[size_t(first)];
  const UINT64 t1 = first < 0 ? m_nTriCount : m_slabTriangles[size_t(end)];
  const UINT64 firstEnd = first < 0 ? 0 : m_slabTriangles[size_t(first) + 1];
  const UINT64 planeSlots = UINT64(m_nGridX) * UINT64(m_nGridY);
  // An x or y edge point of a grid point on plane z = `first`; the range before sums into it too.
  const auto shared = [&](UINT64 id) { return first > 0 && id % 3 != 2 && (id / 3) / planeSlots == UINT64(first); };
  for (UINT64 t = t0; t < t1; ++t) {
    const UINT64* id = m_pTriangles[t].pointID;
    const bool inFirstSlab = t < firstEnd;
    if (boundaryOnly && !(shared(id[0]) || shared(id[1]) || shared(id[2]))) continue;
    const POINT3DID &a = m_pPoints[id[0]], &b = m_pPoints[id[1]], &c = m_pPoints[id[2]];
    const float u[3] = {c.x - a.x, c.y - a.y, c.z - a.z}, v[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (int k = 0; k < 3; ++k) {
      const bool onShared = inFirstSlab && shared(id[k]);
      if (onShared != boundaryOnly) continue;
      for (int d = 0; d < 3; ++d) m_pVtxNml[id[k]][d] += n[d];
    }
  }
}

int CMeshMaker3Fit8Pt::makeMeshCubeSmooth() {
  cleanCube2();
  const INT64 nx = m_nGridX, ny = m_nGridY, nz = m_nGridZ;
  if (!m_pGrid || nx < 1 || ny < 1 || nz < 1) return 0;
  const UINT64 slots = 3 * UINT64(nx) * UINT64(ny) * UINT64(nz);
  if (slots > std::numeric_limits<UINT32>::max()) return 0;

  CProgressqv progress;
  progress.showProgress("Rendering mode 1...");
  progress.setRange(0, int(std::min<INT64>(nz, std::numeric_limits<int>::max())));

  // First pass: the case of every cube, and the triangles each slab z of cubes makes.
  const INT64 cx = std::max<INT64>(nx - 1, 0), cy = std::max<INT64>(ny - 1, 0), cz = std::max<INT64>(nz - 1, 0);
  // Not zeroed first: the scan writes every cube's case, so its pages are touched once, by the
  // workers, not also by a serial clearing pass. The cases lie as the grid, z fastest.
  const std::unique_ptr<unsigned char[]> cases(new (std::nothrow) unsigned char[size_t(cx * cy * cz)]);
  if (!cases) return 0;
  static const auto triangles = [] {
    std::array<unsigned char, 256> n{};
    for (int c = 0; c < 256; ++c) n[size_t(c)] = static_cast<unsigned char>(CSRBasic::caseVertexCount(c) / 3);
    return n;
  }();
  const unsigned short level = m_nIsoLow;
  const INT64 plane = m_nGridPlane, row = m_nGridZ;
  // The triangles of each slab z, summed over the ranges of x the workers scan, so that the
  // slabs can be filled apart at their offsets.
  std::vector<UINT64> slabTriangles(size_t(cz) + 1, 0);
  std::mutex slabLock;
  gridpass::forRanges(cx, 4, [&](INT64 x0, INT64 x1) {
    std::vector<UINT64> here(size_t(cz), 0);
    for (INT64 x = x0; x < x1; ++x) {
      for (INT64 y = 0; y < cy; ++y) {
        const unsigned short* r0 = m_pGrid + x * plane + y * row;  // corner 0's row
        const unsigned short *r1 = r0 + row, *r2 = r0 + plane + row, *r3 = r0 + plane;
        unsigned char* out = cases.get() + (x * cy + y) * cz;
        auto face = [&](INT64 z) {
          return (r0[z] <= level ? 1 : 0) | (r1[z] <= level ? 2 : 0) | (r2[z] <= level ? 4 : 0) |
                 (r3[z] <= level ? 8 : 0);
        };
        int low = face(0);
        for (INT64 z = 0; z < cz; ++z) {
          const int high = face(z + 1);
          const int c = low | (high << 4);
          out[z] = static_cast<unsigned char>(c);
          here[size_t(z)] += triangles[size_t(c)];
          low = high;
        }
      }
    }
    const std::lock_guard<std::mutex> hold(slabLock);
    for (INT64 z = 0; z < cz; ++z) slabTriangles[size_t(z) + 1] += here[size_t(z)];
  });
  for (INT64 z = 0; z < cz; ++z) slabTriangles[size_t(z) + 1] += slabTriangles[size_t(z)];
  const UINT64 triCount = slabTriangles[size_t(cz)];
  if (triCount > std::numeric_limits<UINT32>::max()) return 0;

  m_pPoints = allocArray<POINT3DID>(slots);
  m_nPtCapacity = m_pPoints ? UINT32(slots) : 0;
  m_pTriangles = triCount ? allocArray<TRIANGLE>(triCount) : nullptr;
  m_nTriCapacity = m_pTriangles ? UINT32(triCount) : 0;
  if (!m_pPoints || (triCount && !m_pTriangles)) {
    cleanCube2();
    return 0;
  }

  // Second pass, z slowest, then y, then x: the edge points each cube owns, then its triangles.
  // The slabs z go in ranges over the workers: every edge point has a slot of its own and every
  // slab its triangles' offset, and the ranges' lists of added slots are joined in slab order, so
  // the mesh is the one a single walk makes. The calling thread moves the progress window to the
  // number of slabs begun.
  const int parts = int(std::max<INT64>(1, std::min<INT64>(gridpass::workerCount(), cz / 4)));
  std::vector<std::vector<UINT64>> partIds(static_cast<size_t>(parts));
  const std::vector<INT64> bounds = balancedBounds(slabTriangles, parts);
  std::atomic<INT64> begun{0};
  gridpass::forRanges(parts, 1, [&](INT64 p0, INT64 p1) {
    for (INT64 part = p0; part < p1; ++part) {
      const INT64 z0 = bounds[size_t(part)], z1 = bounds[size_t(part) + 1];
      std::vector<UINT64>& ids = partIds[size_t(part)];
      TRIANGLE* tris = m_pTriangles ? m_pTriangles + slabTriangles[size_t(z0)] : nullptr;
      for (INT64 z = z0; z < z1; ++z) {
        const INT64 started = ++begun;
        if (part == 0) progress.setPosition(int(std::min<INT64>(started, cz)));
        const int lastZ = z == cz - 1 ? 4 : 0;
        for (INT64 y = 0; y < cy; ++y) {
          const int lastYZ = lastZ | (y == cy - 1 ? 2 : 0);
          for (INT64 x = 0; x < cx; ++x) {
            const int c = cases[size_t((x * cy + y) * cz + z)];
            const int edges = CSRBasic::mc256EdgTab[c];
            if (!edges) continue;
            const int last = lastYZ | (x == cx - 1 ? 1 : 0);
            for (int e = 0; e < 12; ++e)
              if ((edges & (1 << e)) && (kEdgeOwner[e] & ~last) == 0) {
                const POINT3DID point = calculateIntersection(x, y, z, e);
                m_pPoints[point.id] = point;
                ids.push_back(point.id);
              }
            const int32_t* tri = CSRBasic::mc256T16Tri[c];
            for (int t = 0; t < 15 && tri[t] >= 0; t += 3)
              *tris++ = TRIANGLE{{UINT64(getEdgeID(x, y, z, tri[t])), UINT64(getEdgeID(x, y, z, tri[t + 1])),
                                  UINT64(getEdgeID(x, y, z, tri[t + 2]))}};
          }
        }
      }
    }
  });
  size_t added = 0;
  for (const std::vector<UINT64>& ids : partIds) added += ids.size();
  m_addedIds.reserve(added);
  for (const std::vector<UINT64>& ids : partIds) m_addedIds.insert(m_addedIds.end(), ids.begin(), ids.end());
  m_nPtCount = UINT32(added);
  m_nTriCount = UINT32(triCount);
  m_slabTriangles = std::move(slabTriangles);
  if (!calculateNormals()) {
    cleanCube2();
    return 0;
  }
  return 1;
}
