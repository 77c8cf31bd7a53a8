// Normal smoothing across grid cubes, the welds and the polygon areas.
#include "render3d/d3d_grid_polygon/KSRNml04SmoothNorm.h"

#include "render3d/d3d_grid_polygon/NmlVtxView.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using namespace DirectX;

namespace {

// Smooths vertex normals by summing those of vertices at the same or nearly the same position and
// normalising the sum, and computes areas and normals of polygons. averageCubes finds partners
// through the smoothing data's table of vertex runs per cube and reads from a snapshot. The two
// welds compare vertices directly and record partners in m_pWeldIdx, which initNmlAreaProjBuff
// must size to the vertex count first. The 3D area functions project the polygon onto coordinate
// planes and leave the sum to _01findArea, which writes two closing points into the caller's
// arrays.
XMFLOAT4 unitOf(FXMVECTOR v) {
  XMFLOAT4 r;
  XMStoreFloat4(&r, XMVector3Normalize(v));
  return r;
}

// Exact comparison without w: 0 and -0 match, and a NaN coordinate matches nothing, itself
// included.
bool samePosition(const XMFLOAT4& a, const XMFLOAT4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

CKSRNml04SmoothNorm::CKSRNml04SmoothNorm() : m_pWeldIdx(nullptr), m_nWeldIdx(0), m_dMergeTol(3.0) {}

// The weld index is scratch data that each weld refills, so the copy starts without one. Copying
// the pointer would make both destructors free the same array.
CKSRNml04SmoothNorm::CKSRNml04SmoothNorm(const CKSRNml04SmoothNorm& other)
    : CKSRNml03UnitGrdTrg(other), m_pWeldIdx(nullptr), m_nWeldIdx(0), m_dMergeTol(other.m_dMergeTol) {}

// The target keeps its own index array. Its size still matches m_nWeldIdx, and the next weld
// resizes it if needed.
CKSRNml04SmoothNorm& CKSRNml04SmoothNorm::operator=(const CKSRNml04SmoothNorm& other) {
  if (this != &other) {
    CKSRNml03UnitGrdTrg::operator=(other);
    m_dMergeTol = other.m_dMergeTol;
  }
  return *this;
}

CKSRNml04SmoothNorm::~CKSRNml04SmoothNorm() {
  delete[] m_pWeldIdx;
  m_pWeldIdx = nullptr;
  m_nWeldIdx = 0;
}

int CKSRNml04SmoothNorm::nmlAvg7Cubes(CMVBqv* vb, CSmoothDataqv* sd) { return averageCubes(vb, sd); }

int CKSRNml04SmoothNorm::nmlAvg7CubesPN(CMVBqv* vb, CSmoothDataqv* sd) {
  return vb && vb->m_nVtxType == 0 ? averageCubes(vb, sd) : 0;
}

int CKSRNml04SmoothNorm::nmlAvg7CubesPNC(CMVBqv* vb, CSmoothDataqv* sd) {
  return vb && (vb->m_nVtxType == 1 || vb->m_nVtxType == 2) ? averageCubes(vb, sd) : 0;
}

int CKSRNml04SmoothNorm::nmlAvg7CubesPNCC(CMVBqv* vb, CSmoothDataqv* sd) {
  return vb && vb->m_nVtxType == 3 ? averageCubes(vb, sd) : 0;
}

// Dividing by the coarsest voxel keeps the distance on every axis at or below mm. With 1.5 mm and
// voxels 0.5, 0.5, 3 the tolerance is 0.5 voxels, that is 0.25, 0.25 and 1.5 mm.
void CKSRNml04SmoothNorm::setMergeTolMm(double mm, const double voxel[3]) {
  const double coarsest = std::max({voxel[0], voxel[1], voxel[2]});
  m_dMergeTol = coarsest > 0 ? mm / coarsest : 0.0;
}

int CKSRNml04SmoothNorm::averageCubes(CMVBqv* vb, CSmoothDataqv* sd) {
  if (!sd || !sd->checkSmoothDataSanity(vb) || !sd->m_pCubeStart || !sd->m_pCubeCount) return 0;
  nmlvtx::View v;
  if (!v.open(vb)) return 0;
  const int64_t cx = sd->m_nCx, cy = sd->m_nCy, cz = sd->m_nCz;
  // A cube's run of vertices, empty when the data names vertices the buffer does not hold.
  const auto run = [&](int64_t cube, int64_t& first, int64_t& count) {
    first = sd->m_pCubeStart[cube];
    count = sd->m_pCubeCount[cube];
    // Comparing count with v.used - first, not first + count with v.used, avoids overflow for
    // large counts.
    if (first < 0 || count <= 0 || first > v.used || count > v.used - first) count = 0;
  };
  // Copies of all positions and normals, so that a normal already smoothed never enters a later
  // sum.
  std::vector<XMFLOAT4> pos(size_t(v.used)), nml(size_t(v.used));
  for (int64_t i = 0; i < v.used; ++i) {
    pos[size_t(i)] = v.position(i);
    nml[size_t(i)] = v.normal(i);
  }
  // One tolerance per axis makes the merge region a box, limits included. A tolerance of 0 merges
  // equal positions only.
  const double tol[3] = {m_dMergeTol * sd->m_dVoxel[0], m_dMergeTol * sd->m_dVoxel[1], m_dMergeTol * sd->m_dVoxel[2]};
  const auto near = [&](const XMFLOAT4& a, const XMFLOAT4& b) {
    return std::fabs(double(a.x - b.x)) <= tol[0] && std::fabs(double(a.y - b.y)) <= tol[1] &&
           std::fabs(double(a.z - b.z)) <= tol[2];
  };
  for (int64_t i = 0; i < cx; ++i)
    for (int64_t j = 0; j < cy; ++j)
      for (int64_t k = 0; k < cz; ++k) {
        int64_t first, count;
        // z runs fastest: with cy = 4 and cz = 5, cube (1, 2, 3) has index (1*4 + 2)*5 + 3 = 33.
        // The neighbour lookup below must use the same formula.
        run((i * cy + j) * cz + k, first, count);
        if (count == 0) continue;
        // The runs of the six face neighbours, in the order of smooth6Pt (empty off the grid).
        int64_t nFirst[6], nCount[6];
        for (int d = 0; d < 6; ++d) {
          const int32_t* o = CSRBasic::smooth6Pt[d];
          const int64_t ni = i + o[0], nj = j + o[1], nk = k + o[2];
          nFirst[d] = nCount[d] = 0;
          // Without this test an index off one side of the grid would land on a cube in another
          // row or plane.
          if (ni < 0 || nj < 0 || nk < 0 || ni >= cx || nj >= cy || nk >= cz) continue;
          run((ni * cy + nj) * cz + nk, nFirst[d], nCount[d]);
        }
        for (int64_t q = 0; q < count; ++q) {
          const int64_t at = first + q;
          // Relies on a run holding whole triangles from its start: with first = 100 and q = 7 the
          // triangle starts at 106.
          const int64_t ownTri = first + q / 3 * 3;  // the first vertex of its own triangle
          const XMFLOAT4& p = pos[size_t(at)];
          // The sum per component in locals (XMVectorAdd's per-component float sums), so that
          // it stays in registers.
          XMFLOAT4 s = nml[size_t(at)];
          const auto add = [&s](const XMFLOAT4& n) {
            s.x += n.x;
            s.y += n.y;
            s.z += n.z;
            s.w += n.w;
          };
          int c = 1;
          // Leaving out the own triangle keeps corners of a triangle smaller than the tolerance
          // from blending with each other, and keeps the vertex from being counted twice, as s
          // already starts with its normal.
          for (int64_t m = first; m < first + count; ++m)
            if ((m < ownTri || m >= ownTri + 3) && near(pos[size_t(m)], p)) {
              add(nml[size_t(m)]);
              ++c;
            }
          for (int d = 0; d < 6; ++d)
            for (int64_t m = nFirst[d]; m < nFirst[d] + nCount[d]; ++m)
              if (near(pos[size_t(m)], p)) {
                add(nml[size_t(m)]);
                ++c;
              }
          // With no partner found the normal is not even renormalised.
          if (c > 1) v.setNormal(at, unitOf(XMLoadFloat4(&s)));
        }
      }
  return 1;
}

// Contents are neither cleared nor kept, so each weld fills the array itself. After a failed
// allocation the pointer is null and the size 0, and the next call tries again.
int CKSRNml04SmoothNorm::initNmlAreaProjBuff(int64_t n) {
  if (n != m_nWeldIdx) {
    delete[] m_pWeldIdx;
    m_pWeldIdx = nullptr;
    m_nWeldIdx = 0;
  }
  if (n >= 1 && !m_pWeldIdx) {
    m_pWeldIdx = new (std::nothrow) int64_t[size_t(n)];
    if (!m_pWeldIdx) return 0;
    m_nWeldIdx = n;
  }
  return 1;
}

int CKSRNml04SmoothNorm::nmlAreaProject(CMVBqv* vb) {
  nmlvtx::View v;
  if (!v.open(vb) || !initNmlAreaProjBuff(v.used)) return 0;
  int64_t* idx = m_pWeldIdx;
  // Each entry becomes the first vertex at that position, or the vertex itself: positions A, B, A,
  // A give 0, 1, 0, 0. The time grows with the square of the vertex count.
  for (int64_t i = 0; i < v.used; ++i) {
    idx[i] = i;
    const XMFLOAT4 p = v.position(i);
    for (int64_t j = 0; j < i; ++j)
      if (samePosition(v.position(j), p)) {
        idx[i] = j;
        break;
      }
  }
  // Only the first vertex of a group does work. It sums the whole group before writing any of it,
  // and groups share no vertex, so no sum reads a changed normal.
  for (int64_t i = 0; i < v.used; ++i) {
    if (idx[i] != i) continue;
    const XMFLOAT4 ni = v.normal(i);
    XMVECTOR s = XMLoadFloat4(&ni);
    bool shared = false;
    for (int64_t j = i + 1; j < v.used; ++j)
      if (idx[j] == i) {
        const XMFLOAT4 n = v.normal(j);
        s = XMVectorAdd(s, XMLoadFloat4(&n));
        shared = true;
      }
    if (!shared) continue;
    const XMFLOAT4 u = unitOf(s);
    v.setNormal(i, u);
    for (int64_t j = i + 1; j < v.used; ++j)
      if (idx[j] == i) v.setNormal(j, u);
  }
  return 1;
}

int CKSRNml04SmoothNorm::nmlAreaProject01(CMVBqv* vb) { return nmlAreaProject02(vb, -1.0); }

int CKSRNml04SmoothNorm::nmlAreaProject02(CMVBqv* vb, double xTolerance, const double voxel[3]) {
  nmlvtx::View v;
  if (!v.open(vb) || !initNmlAreaProjBuff(v.used)) return 0;
  // A negative x tolerance stands for the exact weld of nmlAreaProject01: every later vertex is
  // a candidate and positions must be equal.
  const bool exact = xTolerance < 0.0;
  int64_t* idx = m_pWeldIdx;
  // Here -1 means not welded, whereas nmlAreaProject marks that with the vertex's own index.
  std::fill(idx, idx + v.used, int64_t(-1));
  // m_dMergeTol counts voxels; positions are in mm.
  static const double kMm[3] = {1.0, 1.0, 1.0};
  // Without voxel sizes the constructor's tolerance of 3 voxels means 3 mm on each axis.
  const double* vox = voxel ? voxel : kMm;
  const double tol[3] = {m_dMergeTol * vox[0], m_dMergeTol * vox[1], m_dMergeTol * vox[2]};
  for (int64_t i = 0; i < v.used; ++i) {
    // The entry always names an earlier vertex, whose normal is already final, so copying it is
    // enough.
    if (idx[i] >= 0) {
      v.setNormal(i, v.normal(idx[i]));
      continue;
    }
    const XMFLOAT4 p = v.position(i);
    const XMFLOAT4 n0 = v.normal(i);
    XMVECTOR s = XMLoadFloat4(&n0);
    int summed = 1;
    // In the tolerance weld vertex 4 starts at 3*(4/3 + 1) = 6, past its own triangle 3..5.
    for (int64_t m = exact ? i + 1 : 3 * (i / 3 + 1); m < v.used;) {
      const XMFLOAT4 q = v.position(m);
      const double dx = std::fabs(double(q.x - p.x));
      if (!exact && dx > xTolerance) {
        m += 3;
        continue;
      }
      const bool weld = exact ? samePosition(q, p)
                              : dx <= tol[0] && std::fabs(double(q.y - p.y)) <= tol[1] &&
                                    std::fabs(double(q.z - p.z)) <= tol[2];
      if (weld) {
        const XMFLOAT4 n = v.normal(m);
        s = XMVectorAdd(s, XMLoadFloat4(&n));
        // Within a tolerance a vertex can match several earlier ones: at x = 0, 4 and 2 in
        // separate triangles with tolerance 3, the last enters both sums and the later match
        // decides which normal it copies.
        idx[m] = i;
        ++summed;
      }
      ++m;
    }
    if (summed > 1) v.setNormal(i, unitOf(s));
  }
  return 1;
}

// The two closing points let the loop reach i - 1 and i + 1 without wrapping. The square (0,0),
// (1,0), (1,1), (0,1) adds 1 + 1 + 0 + 0 = 2, so the area is 1.
double CKSRNml04SmoothNorm::_01findArea(int32_t n, double* x, double* y) {
  x[n] = x[0];
  y[n] = y[0];
  x[n + 1] = x[1];
  y[n + 1] = y[1];
  double a = 0.0;
  for (int32_t i = 1; i <= n; ++i) a += x[i] * (y[i + 1] - y[i - 1]);
  return 0.5 * a;
}

double CKSRNml04SmoothNorm::_01findAreax(int32_t n, const double* x, const double* y) {
  double a = 0.0;
  // Adding n before subtracting 1 keeps the index from going negative at i = 0.
  for (int32_t i = 0; i < n; ++i) a += x[i] * (y[(i + 1) % n] - y[(i + n - 1) % n]);
  return 0.5 * a;
}

// Projects along the largest normal component, so the divisor is as far from 0 as possible, and l
// over that component undoes the foreshortening. The normal need not have unit length but must not
// be zero. The result is negative when the points run clockwise seen against the normal.
double CKSRNml04SmoothNorm::_02findArea3D(int32_t n, double* x, double* y, double* z, double nx, double ny,
                                          double nz) {
  const double a = std::fabs(nx), b = std::fabs(ny), c = std::fabs(nz);
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (a > b && a > c) return _01findArea(n, y, z) * l / nx;
  if (b > c) return _01findArea(n, z, x) * l / ny;
  return _01findArea(n, x, y) * l / nz;
}

double CKSRNml04SmoothNorm::_03findNormal3D(int32_t n, double* x, double* y, double* z, double& nx, double& ny,
                                            double& nz) {
  // The three signed projected areas are the components of the area vector, so l is the polygon's
  // area. A counter-clockwise unit square at z = 5 gives (0, 0, 1) and returns 1.
  const double a[3] = {_01findArea(n, y, z), _01findArea(n, z, x), _01findArea(n, x, y)};
  const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  if (l == 0.0) {
    nx = ny = nz = 0.0;
    return 0.0;
  }
  nx = a[0] / l;
  ny = a[1] / l;
  nz = a[2] / l;
  return l;
}
