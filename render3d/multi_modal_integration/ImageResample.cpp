/*
 * Moves image volumes, source images and network matrices by an affine map and resamples them onto
 * a new axis-aligned grid with the same voxel size. A move maps the old grid's corners to find the
 * new extent, inverts the map into index space, and then pulls the value of each new voxel from
 * the old grid; voxels that land outside it are not written. The image object receives the new
 * block first, and its origin and fiducials are updated afterwards. The typed TRxyz moves add the
 * translation to the origin record before resampling and restore that record when resampling
 * fails.
 */
#include "render3d/multi_modal_integration/ImageResample.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/Fiducial.h"
#include "dsp/math/model_3d/M3DMath.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>
#include <vector>

namespace coreg {

// The result is built in r before q is written, so p and q may be the same array.
void AffineMap3::apply(const double p[3], double q[3]) const {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = a[i][0] * p[0] + a[i][1] * p[1] + a[i][2] * p[2] + b[i];
  for (int i = 0; i < 3; ++i) q[i] = r[i];
}

// For directions: the offset b is left out, because a translation must not change a direction.
void AffineMap3::applyLinear(const double v[3], double w[3]) const {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = a[i][0] * v[0] + a[i][1] * v[1] + a[i][2] * v[2];
  for (int i = 0; i < 3; ++i) w[i] = r[i];
}

// Writes inverse only on success, and through a local copy, so a map may be inverted into itself.
bool AffineMap3::invert(AffineMap3& inverse) const {
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  // Rejects a singular or non-finite map only; a negative determinant, as in a mirroring map,
  // passes.
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
  AffineMap3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cofactor of (j, i) over the determinant.
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3, i1 = (i + 1) % 3, i2 = (i + 2) % 3;
      // The cyclic indices already carry the cofactor's sign. For i = 0, j = 1 this gives
      // a[2][1]*a[0][2] - a[2][2]*a[0][1], the negated minor, with no separate sign factor.
      r.a[i][j] = (a[j1][i1] * a[j2][i2] - a[j1][i2] * a[j2][i1]) / det;
    }
  // From y = A x + b follows x = A⁻¹ y - A⁻¹ b, so the offset needs the finished inverse matrix.
  for (int i = 0; i < 3; ++i) r.b[i] = -(r.a[i][0] * b[0] + r.a[i][1] * b[1] + r.a[i][2] * b[2]);
  inverse = r;
  return true;
}

namespace {

// The affine map of one of the transform's point operations, read off at the origin and the
// three unit points.
template <class Op>
AffineMap3 probe(Op&& op) {
  AffineMap3 f;
  double zero[3] = {0, 0, 0}, q0[3];
  op(zero, q0);
  // Subtracting the image of the origin removes the translation, which leaves column j of the
  // matrix. This holds only while op is affine.
  for (int j = 0; j < 3; ++j) {
    double e[3] = {0, 0, 0}, q[3];
    e[j] = 1;
    op(e, q);
    for (int i = 0; i < 3; ++i) f.a[i][j] = q[i] - q0[i];
  }
  for (int i = 0; i < 3; ++i) f.b[i] = q0[i];
  return f;
}

// A count of 1 or more is used as given; 0 or less asks for the machine's own count, which the
// library may report as 0 when it is unknown.
int hardwareThreads(int threads) {
  if (threads >= 1) return threads;
  const unsigned h = std::thread::hardware_concurrency();
  return h == 0 ? 1 : static_cast<int>(h);
}

// Runs body(x0, x1) over slabs of the new grid's x axis.
template <class Body>
void overSlabs(int64_t nx, int threads, Body&& body) {
  // Never more parts than planes, so no thread is started for an empty slab.
  const int64_t parts = std::min<int64_t>(hardwareThreads(threads), std::max<int64_t>(nx, 1));
  if (parts <= 1) {
    body(int64_t{0}, nx);
    return;
  }
  std::vector<std::thread> pool;
  // Multiplying before dividing makes the slabs meet without gap or overlap: 10 planes in 4 parts
  // give 0-2, 2-5, 5-7 and 7-10, each end excluded.
  for (int64_t p = 0; p < parts; ++p)
    pool.emplace_back([&, p] { body(nx * p / parts, nx * (p + 1) / parts); });
  // The threads hold references to body and to the locals here, so they must finish before this
  // returns.
  for (auto& t : pool) t.join();
}

// Positions a hair outside the old grid (rounding of the map) still sample its face.
constexpr double kEdge = 1e-7;

// The eight corners and weights around u; false outside the grid. An axis of one voxel takes
// u = 0 only.
struct Cell {
  // Offsets count voxels, not values, so a caller with several values per voxel multiplies them.
  // The weights add up to 1.
  int64_t offset[8];
  double weight[8];
};

inline bool axisCell(double u, int64_t n, int64_t& i0, int64_t& i1, double& f) {
  // Written as a negated range test so that a NaN position is also rejected.
  if (!(u >= -kEdge && u <= static_cast<double>(n - 1) + kEdge)) return false;
  if (n == 1) {
    i0 = i1 = 0;
    f = 0;
    return true;
  }
  double fl = std::floor(u);
  if (fl < 0) fl = 0;
  // Keeps the upper corner inside the grid. With n = 5 and u = 4, the lower corner becomes 3 and
  // the fraction 1, which samples voxel 4 exactly.
  if (fl > static_cast<double>(n - 2)) fl = static_cast<double>(n - 2);
  i0 = static_cast<int64_t>(fl);
  i1 = i0 + 1;
  f = std::clamp(u - fl, 0.0, 1.0);
  return true;
}

inline bool trilinearCell(const double u[3], const int64_t n[3], Cell& c) {
  int64_t i0[3], i1[3];
  double f[3];
  for (int k = 0; k < 3; ++k)
    if (!axisCell(u[k], n[k], i0[k], i1[k], f[k])) return false;
  // The old grid is stored with z running fastest, then y, then x.
  const int64_t syz = n[1] * n[2];
  int q = 0;
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int z = 0; z < 2; ++z, ++q) {
        c.offset[q] = (a ? i1[0] : i0[0]) * syz + (b ? i1[1] : i0[1]) * n[2] + (z ? i1[2] : i0[2]);
        c.weight[q] = (a ? f[0] : 1 - f[0]) * (b ? f[1] : 1 - f[1]) * (z ? f[2] : 1 - f[2]);
      }
  return true;
}

// Accepts positions up to half a voxel beyond the outer centres, further than the trilinear test
// does. The range is half open: with n = 4, u = 3.49 gives voxel 3 and u = 3.5 is outside.
inline bool nearestOffset(const double u[3], const int64_t n[3], int64_t& offset) {
  int64_t i[3];
  for (int k = 0; k < 3; ++k) {
    if (!(u[k] >= -0.5 && u[k] < static_cast<double>(n[k]) - 0.5)) return false;
    i[k] = std::clamp<int64_t>(static_cast<int64_t>(std::floor(u[k] + 0.5)), 0, n[k] - 1);
  }
  offset = (i[0] * n[1] + i[1]) * n[2] + i[2];
  return true;
}

// Visits every new voxel with its old-grid position: visit(index, u). The grid is walked in
// small blocks so that the old voxels a block reads stay in cache whatever the turn.
template <class Visit>
void overNewGrid(const int64_t m[3], const IndexMap& map, int threads, Visit&& visit) {
  constexpr int64_t kBx = 8, kBy = 8, kBz = 64;
  const int64_t blocksX = (m[0] + kBx - 1) / kBx;
  // Threads divide whole layers of blocks along x, so each new voxel is visited by one thread only
  // and visit may write to its index without a lock.
  overSlabs(blocksX, threads, [&](int64_t b0, int64_t b1) {
    for (int64_t bx = b0; bx < b1; ++bx)
      for (int64_t y0 = 0; y0 < m[1]; y0 += kBy)
        for (int64_t z0 = 0; z0 < m[2]; z0 += kBz) {
          const int64_t xe = std::min(m[0], (bx + 1) * kBx), ye = std::min(m[1], y0 + kBy),
                        ze = std::min(m[2], z0 + kBz);
          for (int64_t x = bx * kBx; x < xe; ++x)
            for (int64_t y = y0; y < ye; ++y) {
              // The position is computed afresh at the start of each run and then advanced by the
              // map's z column. A run is at most 64 voxels, which limits the rounding that builds
              // up, and kEdge absorbs a small remainder at the faces.
              double u[3];
              for (int k = 0; k < 3; ++k)
                u[k] = map.m[k][0] * static_cast<double>(x) + map.m[k][1] * static_cast<double>(y) +
                       map.m[k][2] * static_cast<double>(z0) + map.t[k];
              int64_t index = (x * m[1] + y) * m[2] + z0;
              for (int64_t z = z0; z < ze; ++z, ++index) {
                visit(index, u);
                for (int k = 0; k < 3; ++k) u[k] += map.m[k][2];
              }
            }
        }
  });
}

// Returns null for an empty count, a byte size that would overflow, or failed allocation. The
// trailing parentheses zero the block, which gives voxels outside the old grid their value of 0.
template <class T>
T* zeroBlock(int64_t count) {
  if (count < 1 || static_cast<uint64_t>(count) > std::numeric_limits<size_t>::max() / sizeof(T)) return nullptr;
  return new (std::nothrow) T[static_cast<size_t>(count)]();
}

// Gives -1 for an empty axis or an overflow, so callers need only test for less than 1. The check
// divides before multiplying, because signed overflow would be undefined.
int64_t product(const int64_t n[3], int64_t more = 1) {
  int64_t p = more;
  for (int k = 0; k < 3; ++k) {
    if (n[k] < 1 || p > std::numeric_limits<int64_t>::max() / n[k]) return -1;
    p *= n[k];
  }
  return p;
}

}  // namespace

AffineMap3 inverseTransRotatMap(CM3DMathqv& t) {
  return probe([&](double* p, double* q) { t.doInverseTransRotat_DQv(p, q); });
}
AffineMap3 rotatMap(CM3DMathqv& t) {
  return probe([&](double* p, double* q) { t.doRotat_DQv(p, q); });
}
AffineMap3 transRotatMap(CM3DMathqv& t) {
  return probe([&](double* p, double* q) { t.doTransRotat_DQv(p, q); });
}

// An affine map takes a box to a slanted box whose extremes lie at its corners, so eight mapped
// corners are enough to bound the new grid.
MovedGrid movedGrid(const int64_t n[3], const double d[3], const double origin[3], const AffineMap3& f,
                    bool roundOff) {
  MovedGrid g;
  double lo[3], hi[3];
  bool first = true;
  for (int c = 0; c < 8; ++c) {
    double p[3], q[3];
    for (int k = 0; k < 3; ++k) {
      // Bit k of c chooses the first or last voxel on axis k: c = 5 takes the last on x and z and
      // the first on y.
      const int64_t i = (c >> k) & 1 ? n[k] - 1 : 0;
      p[k] = static_cast<double>(i) * d[k] + origin[k];
    }
    f.apply(p, q);
    for (int k = 0; k < 3; ++k) {
      // Rounds the mapped corners, not the map, so the new origin falls on whole units while the
      // resampling still uses the exact turn.
      if (roundOff) q[k] = std::nearbyint(q[k]);
      lo[k] = first ? q[k] : std::min(lo[k], q[k]);
      hi[k] = first ? q[k] : std::max(hi[k], q[k]);
    }
    first = false;
  }
  for (int k = 0; k < 3; ++k) {
    g.min[k] = lo[k];
    // An extent from -90 to 90 with a voxel of 2 gives 90 steps and so 91 voxels. A non-finite or
    // huge extent becomes 0, which product() then turns into a refusal.
    const double cells = std::nearbyint((hi[k] - lo[k]) / d[k]);
    g.n[k] = std::isfinite(cells) && cells >= 0 && cells < 1e12 ? static_cast<int64_t>(cells) + 1 : 0;
  }
  return g;
}

// Builds the map from new voxel index to old voxel index, the direction the resamplers need to
// fill each new voxel once. It fails when f cannot be inverted.
bool indexMapOfMove(const MovedGrid& grid, const double d[3], const double origin[3], const AffineMap3& f,
                    IndexMap& map) {
  AffineMap3 g;
  if (!f.invert(g)) return false;
  // u = (g(min + D' j) - o) / d.
  for (int i = 0; i < 3; ++i) {
    // New steps are scaled by d[j] and old positions divided by d[i]. If a turn brings a z axis of
    // 2 mm onto an x axis of 1 mm, one new z step crosses two old x voxels.
    for (int j = 0; j < 3; ++j) map.m[i][j] = g.a[i][j] * d[j] / d[i];
    const double q = g.a[i][0] * grid.min[0] + g.a[i][1] * grid.min[1] + g.a[i][2] * grid.min[2] + g.b[i];
    map.t[i] = (q - origin[i]) / d[i];
  }
  return true;
}

// Only the low 12 bits of a word are interpolated. The top four are taken whole from the nearest
// corner, since blending them would create bit patterns that no old voxel had.
void resampleWords(const WORD* in, const int64_t n[3], WORD* out, const int64_t m[3], const IndexMap& map,
                   int threads) {
  const int64_t sx = n[1] * n[2], sy = n[2];
  const double hi[3] = {static_cast<double>(n[0] - 1) + kEdge, static_cast<double>(n[1] - 1) + kEdge,
                        static_cast<double>(n[2] - 1) + kEdge};
  overNewGrid(m, map, threads, [&](int64_t index, const double u[3]) {
    if (!(u[0] >= -kEdge && u[0] <= hi[0] && u[1] >= -kEdge && u[1] <= hi[1] && u[2] >= -kEdge && u[2] <= hi[2]))
      return;
    // Lower corner and fraction per axis; the last voxel of an axis (or a single one) is the
    // upper corner of its cell with the fraction 1 (or 0).
    int64_t i[3], step[3];
    double f[3];
    for (int k = 0; k < 3; ++k) {
      // Raises a position just below 0 to the face; from here v is not negative, so the cast below
      // equals a floor.
      const double v = std::max(u[k], 0.0);
      int64_t c = static_cast<int64_t>(v);
      if (c >= n[k] - 1) c = n[k] - 1;
      f[k] = std::min(v - static_cast<double>(c), 1.0);
      step[k] = c + 1 < n[k] ? 1 : 0;
      if (!step[k] && n[k] > 1) {
        c = n[k] - 2;
        f[k] = 1;
        step[k] = 1;
      }
      i[k] = c;
    }
    // On an axis of one voxel the step is 0, so both corners read the same word and nothing past
    // the end of the grid is read.
    const int64_t dx = step[0] * sx, dy = step[1] * sy, dz = step[2];
    const WORD* p = in + i[0] * sx + i[1] * sy + i[2];
    auto g = [](WORD w) { return static_cast<double>(w & 0x0FFF); };
    const double c00 = g(p[0]) + f[2] * (g(p[dz]) - g(p[0]));
    const double c01 = g(p[dy]) + f[2] * (g(p[dy + dz]) - g(p[dy]));
    const double c10 = g(p[dx]) + f[2] * (g(p[dx + dz]) - g(p[dx]));
    const double c11 = g(p[dx + dy]) + f[2] * (g(p[dx + dy + dz]) - g(p[dx + dy]));
    const double c0 = c00 + f[1] * (c01 - c00), c1 = c10 + f[1] * (c11 - c10);
    const double grey = c0 + f[0] * (c1 - c0);
    // A fraction of exactly 0.5 takes the upper corner on that axis.
    const WORD mark = static_cast<WORD>(
        p[(f[0] >= 0.5 ? dx : 0) + (f[1] >= 0.5 ? dy : 0) + (f[2] >= 0.5 ? dz : 0)] & 0xF000);
    // Adding 0.5 before the cast rounds to nearest: 100.5 becomes 101. The cap at 0x0FFF keeps the
    // grey value out of the mark bits.
    out[index] = static_cast<WORD>(mark | std::min(static_cast<int>(grey + 0.5), 0x0FFF));
  });
}

// Copies whole words, so grey value and top bits come from the same old voxel and no new values
// appear.
void resampleWordsNearest(const WORD* in, const int64_t n[3], WORD* out, const int64_t m[3], const IndexMap& map,
                          int threads) {
  overNewGrid(m, map, threads, [&](int64_t index, const double u[3]) {
    int64_t near = 0;
    if (nearestOffset(u, n, near)) out[index] = in[near];
  });
}

// Both blocks are ordered by slice, then voxel, then value. The sampling cell depends on the
// position only, so it is computed once and reused for all slices and values.
void resampleDoubles(const double* in, const int64_t n[3], int64_t slices, int64_t values, double* out,
                     const int64_t m[3], const IndexMap& map, int threads) {
  const int64_t oldSlice = n[0] * n[1] * n[2] * values, newSlice = m[0] * m[1] * m[2] * values;
  overNewGrid(m, map, threads, [&](int64_t index, const double u[3]) {
    Cell c;
    if (!trilinearCell(u, n, c)) return;
    for (int64_t k = 0; k < slices; ++k) {
      const double* src = in + k * oldSlice;
      double* dst = out + k * newSlice + index * values;
      for (int64_t v = 0; v < values; ++v) {
        double s = 0;
        for (int q = 0; q < 8; ++q) s += c.weight[q] * src[c.offset[q] * values + v];
        dst[v] = s;
      }
    }
  });
}

// A network value belongs to a pair of voxels, so both ends are interpolated: up to eight rows
// around the first voxel, each summed over eight columns around the second, 64 terms in all.
void resampleNetwork(double*** in, const int64_t n[3], int64_t windows, double*** out, const int64_t m[3],
                     const IndexMap& map, int threads) {
  // The sampling cell of every new voxel, once for all pairs and windows.
  const int64_t count = m[0] * m[1] * m[2];
  std::vector<Cell> cells(static_cast<size_t>(count));
  // Lists the new voxels that fall inside the old grid, so that the pair loop does not visit the
  // rest.
  std::vector<int64_t> inside;
  std::vector<char> ok(static_cast<size_t>(count), 0);
  overNewGrid(m, map, 1, [&](int64_t index, const double u[3]) {
    ok[static_cast<size_t>(index)] = trilinearCell(u, n, cells[static_cast<size_t>(index)]) ? 1 : 0;
  });
  for (int64_t i = 0; i < count; ++i)
    if (ok[static_cast<size_t>(i)]) inside.push_back(i);
  const int64_t rows = static_cast<int64_t>(inside.size());
  // The rows are divided among threads and each row is written by one of them; the cells and the
  // old matrix are only read.
  overSlabs(rows, threads, [&](int64_t r0, int64_t r1) {
    for (int64_t w = 0; w < windows; ++w)
      for (int64_t r = r0; r < r1; ++r) {
        const Cell& a = cells[static_cast<size_t>(inside[static_cast<size_t>(r)])];
        double* dst = out[w][inside[static_cast<size_t>(r)]];
        for (int64_t b : inside) {
          const Cell& c = cells[static_cast<size_t>(b)];
          double s = 0;
          for (int p = 0; p < 8; ++p) {
            // A voxel that lands exactly on an old one has seven zero weights, so this saves seven
            // of its eight row sums.
            if (a.weight[p] == 0) continue;
            const double* row = in[w][a.offset[p]];
            double t = 0;
            for (int q = 0; q < 8; ++q) t += c.weight[q] * row[c.offset[q]];
            s += a.weight[p] * t;
          }
          dst[b] = s;
        }
      }
  });
}

// Positions take the full map and, if asked, the rounding. Directions take the linear part only
// and are never rounded. Points that are not set stay as they are.
void moveFiducials(CFiducialqv& set, const AffineMap3& f, bool roundOff) {
  for (auto& pt : set.fidPt) {
    if (!pt.isSet) continue;
    double q[3], w[3];
    f.apply(pt.posXYZ, q);
    if (roundOff)
      for (double& v : q) v = std::nearbyint(v);
    f.applyLinear(pt.dirXYZ, w);
    pt.setFidPtPosition(q[0], q[1], q[2]);
    for (int k = 0; k < 3; ++k) pt.dirXYZ[k] = w[k];
  }
  set.setFidVctXYRD4DirXYZ();
}

namespace {

// Resamples a volume by f (its origin already holds any typed translation) and installs the new
// grid; the millimetre fiducials are moved by fidMap.
int resampleVolume(CAnaDataqv& v, const AffineMap3& f, const AffineMap3& fidMap, bool roundOff, int threads) {
  if (!v.hasAnaData()) return 0;
  INT64 nx = 0, ny = 0, nz = 0;
  double d[3];
  v.getDimensionXYZ(&nx, &ny, &nz);
  const int64_t n[3] = {nx, ny, nz};
  v.getSpaceXYZ(&d[0], &d[1], &d[2]);
  CSphereqv& originRecord = *v.getLftPstBtmMm();
  // Copied before the resampling, because the record itself is overwritten with the new corner
  // further down.
  const double o[3] = {originRecord.centreX, originRecord.centreY, originRecord.centreZ};
  const MovedGrid grid = movedGrid(n, d, o, f, roundOff);
  IndexMap map;
  const int64_t count = product(grid.n);
  // The count is tested first, so an empty or overflowing grid is refused before memory is
  // requested or the volume touched.
  if (count < 1 || !indexMapOfMove(grid, d, o, f, map)) return 0;
  WORD* words = zeroBlock<WORD>(count);
  if (!words) {
    AfxMessageBox(_T("Not enough memory to scale X to 128"), MB_OK);
    return 0;
  }
  resampleWords(v.get3DPtData(), n, words, grid.n, map, threads);
  if (!v.setProcessedData(grid.n[0], grid.n[1], grid.n[2], d[0], d[1], d[2], words)) return 0;
  // The record holds the position of voxel (0, 0, 0), which is now the low corner of the new grid.
  originRecord.centreX = grid.min[0];
  originRecord.centreY = grid.min[1];
  originRecord.centreZ = grid.min[2];
  CFiducialqv& mm = *v.getFiducialPtsMm();
  CFiducialqv& voxel = *v.getFiducialPtsVoxel();
  moveFiducials(mm, fidMap, roundOff);
  // Voxel fiducials are derived again from the moved millimetre points, so moveFiducials must run
  // first. A point at 10 with the corner at -90 and a voxel of 2 becomes index 50.
  for (int i = 0; i < CFiducial::kPoints; ++i) {
    const auto& src = mm.fidPt[i];
    if (!src.isSet) continue;
    auto& dst = voxel.fidPt[i];
    dst.isSet = src.isSet;
    dst.setFidPtPosition((src.posXYZ[0] - grid.min[0]) / d[0], (src.posXYZ[1] - grid.min[1]) / d[1],
                         (src.posXYZ[2] - grid.min[2]) / d[2]);
    for (int k = 0; k < 3; ++k) dst.dirXYZ[k] = src.dirXYZ[k];
  }
  voxel.setFidVctXYRD4DirXYZ();
  v.change3DShowDataID();
  return 1;
}

int resampleSource(CVolumSourcImagqv& s, const AffineMap3& f, int threads, bool roundOff) {
  int64_t n[3];
  s.getSAMdimension(n[0], n[1], n[2]);
  const int64_t slices = s.sliceTotal, values = s.getDataPts4Voxel();
  const double* data = s.getTimeVoxelPt();
  if (!data || slices < 1 || values < 1 || product(n) < 1) return 0;
  const double step = s.getSAMstep();
  const double d[3] = {step, step, step};
  const double o[3] = {s.originSphere.centreX, s.originSphere.centreY, s.originSphere.centreZ};
  const MovedGrid grid = movedGrid(n, d, o, f, roundOff);
  IndexMap map;
  // The slices and the values per voxel are included, since one block holds them all.
  const int64_t count = product(grid.n, slices * values);
  if (count < 1 || !indexMapOfMove(grid, d, o, f, map)) return 0;
  double* block = zeroBlock<double>(count);
  if (!block) {
    AfxMessageBox(_T("Not enough memory?!"), MB_OK);
    return 0;
  }
  resampleDoubles(data, n, slices, values, block, grid.n, map, threads);
  // The block is freed here only when the image refuses it; after success it must not be deleted
  // here.
  if (!s.setSamTimVxlData(static_cast<int>(slices), grid.n[0], grid.n[1], grid.n[2], values, block)) {
    delete[] block;
    return 0;
  }
  s.setSAMstep(step);
  s.setSamOriginal(grid.min[0], grid.min[1], grid.min[2]);
  return 1;
}

int resampleNetworkImage(CVolumSourcCoherencImagqv& s, const AffineMap3& f, int threads, bool roundOff) {
  int64_t n[3];
  s.getSAMdimension(n[0], n[1], n[2]);
  const int64_t windows = s.timeSliceTotal;
  double*** data = s.getTimeVoxelPt();
  if (!data || windows < 1 || product(n) < 1) return 0;
  const double step = s.getSAMstep();
  const double d[3] = {step, step, step};
  const double o[3] = {s.samOriginal.centreX, s.samOriginal.centreY, s.samOriginal.centreZ};
  const MovedGrid grid = movedGrid(n, d, o, f, roundOff);
  IndexMap map;
  // Counts voxels only; the matrix has the square of this number for each window, and its size
  // check is left to the allocator.
  if (product(grid.n) < 1 || !indexMapOfMove(grid, d, o, f, map)) return 0;
  // The allocator checks the W N'^2 doubles against the memory left ("Is memory enough?!").
  double*** block = CVolumSourcCoherencImag::newMatrix3D(windows, grid.n[0], grid.n[1], grid.n[2], true);
  if (!block) {
    AfxMessageBox(_T("Not enough memory for rotating and transfering?!"), MB_OK);
    return 0;
  }
  resampleNetwork(data, n, windows, block, grid.n, map, threads);
  if (!s.setNetTimVxlData(static_cast<int>(windows), grid.n[0], grid.n[1], grid.n[2], block)) {
    // Needs the new grid's voxel count, the one the matrix was allocated with, not the old one.
    CVolumSourcCoherencImag::freeMatrix3D(block, windows, product(grid.n));
    return 0;
  }
  s.setSAMstep(step);
  s.setSamOriginal(grid.min[0], grid.min[1], grid.min[2]);
  return 1;
}

// The typed move of a source or network image: the translation goes into the origin record, the
// turn resamples, the rotation record keeps the angles, and the working fiducials take both.
template <class Image, class Resample>
int typedMove(Image* image, CSphereqv& origin, CSphereqv& rotation, CM3DMathqv& manual, const double tr[6],
              bool roundOff, Resample&& resample) {
  manual.setTransRotatDeg_DQv06(tr[0], tr[1], tr[2], tr[3], tr[4], tr[5]);
  const CSphereqv before = origin;
  origin.addXYZR(tr[0], tr[1], tr[2], 0);
  // The resampler reads the origin record shifted just above, so it gets the rotation alone; the
  // full map would apply the translation twice.
  if (!resample(rotatMap(manual))) {
    // Puts the typed translation back out of the record, so a failed move can be tried again
    // without the shift adding up.
    origin = before;
    return 0;
  }
  rotation.setSphere(tr[3], tr[4], tr[5], 0);
  CFiducialqv* set = image->getFiducialSamWk();
  if (!set) return 0;
  moveFiducials(*set, transRotatMap(manual), roundOff);
  return 1;
}

}  // namespace

// Grid and fiducials take the same map here, as no translation was put into the origin record
// beforehand.
int moveVolume(CAnaDataqv* volume, const AffineMap3& f, bool roundOff, int threads) {
  if (!volume) return 0;
  return resampleVolume(*volume, f, f, roundOff, threads);
}

int moveVolumeTRxyz(CAnaDataqv* volume, CM3DMathqv& manual, double tx, double ty, double tz, double rx, double ry,
                    double rz, bool roundOff, int threads) {
  if (!volume || !volume->hasAnaData()) return 0;
  manual.setTransRotatDeg_DQv06(tx, ty, tz, rx, ry, rz);
  CSphereqv& origin = *volume->getLftPstBtmMm();
  const CSphereqv before = origin;
  origin.addXYZR(tx, ty, tz, 1);
  // The image turns by the rotation alone because its origin already holds the translation. The
  // fiducials are not tied to that record and need the full map.
  if (!resampleVolume(*volume, rotatMap(manual), transRotatMap(manual), roundOff, threads)) {
    origin = before;
    return 0;
  }
  volume->getSphere()->setSphere(tx, ty, tz, 1);
  return 1;
}

int moveSource(CVolumSourcImagqv* image, const AffineMap3& f, bool roundOff, int threads) {
  if (!image) return 0;
  CFiducialqv* set = image->getFiducialSamWk();
  // The fiducials are looked up before the resampling, so an image without them is refused while
  // still unchanged.
  if (!set || !resampleSource(*image, f, threads, roundOff)) return 0;
  moveFiducials(*set, f, roundOff);
  return 1;
}

int moveSourceTRxyz(CVolumSourcImagqv* image, CM3DMathqv& manual, double tx, double ty, double tz, double rx,
                    double ry, double rz, bool roundOff, int threads) {
  if (!image || !image->getTimeVoxelPt()) return 0;
  const double tr[6] = {tx, ty, tz, rx, ry, rz};
  // originSphere is passed by reference and is the same record resampleSource reads its origin
  // from. That is how the shift made in typedMove reaches the resampling.
  return typedMove(image, image->originSphere, image->rotationSphere, manual, tr, roundOff,
                   [&](const AffineMap3& f) { return resampleSource(*image, f, threads, roundOff); });
}

int moveNetwork(CVolumSourcCoherencImagqv* image, const AffineMap3& f, bool roundOff, int threads) {
  if (!image) return 0;
  CFiducialqv* set = image->getFiducialSamWk();
  // As in moveSource, the fiducial set is tested first, and it is moved only after the matrix has
  // been replaced.
  if (!set || !resampleNetworkImage(*image, f, threads, roundOff)) return 0;
  moveFiducials(*set, f, roundOff);
  return 1;
}

int moveNetworkTRxyz(CVolumSourcCoherencImagqv* image, CM3DMathqv& manual, double tx, double ty, double tz,
                     double rx, double ry, double rz, bool roundOff, int threads) {
  if (!image || !image->getTimeVoxelPt()) return 0;
  const double tr[6] = {tx, ty, tz, rx, ry, rz};
  // samOriginal plays the part that originSphere has for a source image: it must be the record
  // resampleNetworkImage reads, or the typed translation would be lost.
  return typedMove(image, image->samOriginal, image->samRotation, manual, tr, roundOff,
                   [&](const AffineMap3& f) { return resampleNetworkImage(*image, f, threads, roundOff); });
}

}  // namespace coreg
