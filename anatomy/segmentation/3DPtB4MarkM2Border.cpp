// Borders of one mark around another, and the growth of a drawn mark into similar grey.
#include "anatomy/segmentation/3DPtB4MarkM2.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/Mark3DSpanFill.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "ui/Progress.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using seggrid::Grid;
using namespace segword;

// Puts mark b on unmarked voxels near mark a, and spreads a drawn mark into connected voxels of
// similar grey. The border wrappers settle a grey range, measured or given, and hand it to
// markBorder, which freezes the centres before it writes and then works with a ball or with the
// three axis lines. setCube2WM1, setElps2WM1 and setPlgn2WM1 mark a shape first and then call
// growMark, which starts from the Mk1 voxels, so the marking has to precede the growth. Words are
// edited in place in the shared volume, and a measured range goes back to the caller through the
// reference arguments.
bool within(int g, INT64 lo, INT64 hi) { return g >= lo && g <= hi; }

// Range corrections of the border wrappers: upper at least lower, both within 0 .. 4094.
void correctRange(int& lower, int& upper) {
  // An inverted pair is not swapped but collapses onto lower: 300 and 200 become 300 to 300.
  if (upper < lower) upper = lower;
  if (lower < 0) lower = 0;
  if (upper > kWindowTop) upper = kWindowTop;
}

// A quarter of the type's maximum marks "no centre in reach". The passes compare against it before
// adding a square, so a far entry is never turned into an ordinary distance.
constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max() / 4;

// For every voxel of the box [lo, hi] of the grid, the squared Euclidean distance to the
// nearest centre, exact up to (d + 1)^2 - 1 and kFar beyond. Found axis by axis: the distance
// along z within a line, then the minimum of dy^2 + that over |dy| <= d, then of dx^2 + that
// over |dx| <= d, which is the minimum over every offset of the (2d+1)^3 box.
struct BallDistance {
  // Corner of the box in volume coordinates and its extents; at() subtracts the corner, so callers
  // pass volume coordinates while the constructor's loops count from 0.
  INT64 x0, y0, z0, mx, my, mz;
  std::vector<std::uint32_t> yz;  // after the z and y passes, indexed like the box

  INT64 at(INT64 x, INT64 y, INT64 z) const { return ((x - x0) * my + (y - y0)) * mz + (z - z0); }

  // Runs only the z and y passes, one x plane at a time, so line and near are reused for each
  // plane. The x pass is left to near(), which can stop at the first centre found. The box must
  // lie inside the grid and must not be empty, since its extents size the arrays.
  BallDistance(const Grid& g, const std::vector<std::uint8_t>& centre, const seggrid::Box& b, INT64 d)
      : x0(b.x0), y0(b.y0), z0(b.z0), mx(b.x1 - b.x0 + 1), my(b.y1 - b.y0 + 1), mz(b.z1 - b.z0 + 1),
        yz(static_cast<size_t>(mx * my * mz), kFar) {
    std::vector<std::uint32_t> line(static_cast<size_t>(my * mz));
    std::vector<INT64> near(static_cast<size_t>(mz));
    for (INT64 x = 0; x < mx; ++x) {
      // Along z: distance to the nearest centre of the same (x, y) line.
      for (INT64 y = 0; y < my; ++y) {
        const INT64 row = g.index(x0 + x, y0 + y, z0);
        // Pretends a centre lies d + 2 before the line, so z = 0 starts at distance d + 2 and
        // nothing counts as reached until a real centre is met.
        INT64 last = -(d + 2);
        for (INT64 z = 0; z < mz; ++z) {
          if (centre[static_cast<size_t>(row + z)]) last = z;
          near[static_cast<size_t>(z)] = z - last;
        }
        last = mz + d + 2;
        for (INT64 z = mz - 1; z >= 0; --z) {
          if (centre[static_cast<size_t>(row + z)]) last = z;
          const INT64 dz = std::min(near[static_cast<size_t>(z)], last - z);
          line[static_cast<size_t>(y * mz + z)] = dz <= d ? static_cast<std::uint32_t>(dz * dz) : kFar;
        }
      }
      // Along y.
      for (INT64 y = 0; y < my; ++y)
        for (INT64 z = 0; z < mz; ++z) {
          std::uint32_t best = kFar;
          // Offsets are cut at the box faces, so yy stays a valid row of the plane.
          const INT64 from = std::max<INT64>(-d, -y), to = std::min<INT64>(d, my - 1 - y);
          for (INT64 dy = from; dy <= to; ++dy) {
            const INT64 yy = y + dy;
            const std::uint32_t v = line[static_cast<size_t>(yy * mz + z)];
            if (v != kFar) best = std::min(best, static_cast<std::uint32_t>(v + dy * dy));
          }
          yz[static_cast<size_t>((x * my + y) * mz + z)] = best;
        }
    }
  }

  // Whether some centre lies within squared distance limit of (x, y, z); x, y, z in the box.
  bool near(INT64 x, INT64 y, INT64 z, INT64 d, std::uint32_t limit) const {
    // Tries the x planes outwards from the voxel's own, adding dx squared to the stored y-z
    // distance. With d = 2 and limit 8, a plane two steps away passes with a stored 4 (4 + 4 = 8)
    // and fails with a stored 5.
    for (INT64 dx = 0; dx <= d; ++dx) {
      const std::uint32_t dd = static_cast<std::uint32_t>(dx * dx);
      if (dd > limit) break;
      for (INT64 xx : {x - dx, x + dx}) {
        if (xx < x0 || xx >= x0 + mx) continue;
        const std::uint32_t v = yz[static_cast<size_t>(at(xx, y, z))];
        if (v != kFar && v + dd <= limit) return true;
      }
    }
    return false;
  }
};

}  // namespace

// Returns 1 even when nothing could be marked, so the result tells only that there was a volume.
// rangeOnCentre moves the grey test from the candidates to the centres, and ball selects the shape
// of the neighbourhood.
int C3DPtB4MarkM2::markBorder(unsigned short a, unsigned short b, int lower, int upper, int d, bool ball,
                              bool rangeOnCentre) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Mark empty cube");
    return 0;
  }
  CProgressqv progress;
  progress.showProgress("Finding edge ...");
  progress.setRange(0, static_cast<int>(std::min<INT64>(g.nx, 0x7FFFFFFF)));
  const WORD ca = static_cast<WORD>(a & kMark), cb = static_cast<WORD>(b & kMark);
  // Unmarked words are no centres, and marking with no code changes nothing.
  if (ca == 0 || cb == 0 || d < 1) return 1;
  // d beyond the volume reaches as far as the volume's diagonal.
  const INT64 reach = std::min<INT64>(d, g.nx + g.ny + g.nz);

  // The centres are taken before anything is marked, so the result never depends on the
  // order of the scan (also when a and b are the same code).
  std::vector<std::uint8_t> centre(static_cast<size_t>(g.size()), 0);
  // Starts inverted, so the first centre sets both ends on each axis; without a centre it stays
  // inverted and the method ends early.
  seggrid::Box box{g.nx, -1, g.ny, -1, g.nz, -1};
  for (INT64 i = 0; i < g.size(); ++i) {
    const WORD w = g.words[i];
    if (mark(w) != ca || (rangeOnCentre && !within(grey(w), lower, upper))) continue;
    centre[static_cast<size_t>(i)] = 1;
    INT64 x, y, z;
    g.coords(i, x, y, z);
    box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
    box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
    box.z0 = std::min(box.z0, z), box.z1 = std::max(box.z1, z);
  }
  if (box.empty()) return 1;
  // Widens the centres' bounds by the reach and cuts them at the volume, because no voxel further
  // out can be marked. Centres at x 10 to 20 with reach 3 in a volume 22 wide give 7 to 21.
  box = seggrid::Box{std::max<INT64>(0, box.x0 - reach), std::min(g.nx - 1, box.x1 + reach),
                     std::max<INT64>(0, box.y0 - reach), std::min(g.ny - 1, box.y1 + reach),
                     std::max<INT64>(0, box.z0 - reach), std::min(g.nz - 1, box.z1 + reach)};

  // Candidates: unmarked, never air, and in the grey range unless the range tests the centres.
  const INT64 lo = rangeOnCentre ? 1 : std::max(lower, 1), hi = rangeOnCentre ? kGrey : upper;
  auto candidate = [&](WORD w) { return unmarked(w) && within(grey(w), lo, hi); };

  if (ball) {
    const BallDistance dist(g, centre, box, reach);
    // A distance truncates to at most reach exactly when its square is below (reach + 1) squared.
    // For reach 2 the limit is 8: offset (2, 2, 0) with 8 is in, (2, 2, 1) with 9 is out. For
    // reach 1 the limit is 3, which takes in all 26 neighbours.
    const std::uint32_t limit = static_cast<std::uint32_t>((reach + 1) * (reach + 1) - 1);
    for (INT64 x = box.x0; x <= box.x1; ++x) {
      progress.setPosition(static_cast<int>(x));
      for (INT64 y = box.y0; y <= box.y1; ++y)
        for (INT64 z = box.z0; z <= box.z1; ++z) {
          WORD& w = g.at(x, y, z);
          // Or-ing the code in is enough because a candidate has an empty mark nibble. The
          // distances come from the frozen centres, so a word marked here does not extend the
          // border, even when b equals a.
          if (candidate(w) && dist.near(x, y, z, reach, limit)) w = static_cast<WORD>(w | cb);
        }
    }
    return 1;
  }

  // The axis lines: up to d voxels on either side of a centre along x, y and z.
  std::vector<std::uint8_t> onLine(static_cast<size_t>(g.size()), 0);
  // Index strides of one step along x, y and z: with ny = 4 and nz = 5, a step in x moves 20
  // words, in y 5 and in z 1.
  const INT64 step[3] = {g.ny * g.nz, g.nz, 1};
  for (INT64 x = box.x0; x <= box.x1; ++x) {
    progress.setPosition(static_cast<int>(x));
    for (INT64 y = box.y0; y <= box.y1; ++y)
      for (INT64 z = box.z0; z <= box.z1; ++z) {
        const INT64 i = g.index(x, y, z);
        if (!centre[static_cast<size_t>(i)]) continue;
        const INT64 pos[3] = {x, y, z}, size[3] = {g.nx, g.ny, g.nz};
        for (int axis = 0; axis < 3; ++axis) {
          const INT64 from = std::max<INT64>(0, pos[axis] - reach), to = std::min(size[axis] - 1, pos[axis] + reach);
          // Flags the whole stretch, including air and marked voxels, so neither interrupts a
          // line; the candidate test afterwards decides which flagged words get the mark.
          for (INT64 p = from; p <= to; ++p) onLine[static_cast<size_t>(i + (p - pos[axis]) * step[axis])] = 1;
        }
      }
  }
  // Writing waits until all lines are flagged. The centres themselves are flagged too but keep
  // their mark, as they are not unmarked.
  for (INT64 i = 0; i < g.size(); ++i)
    if (onLine[static_cast<size_t>(i)] && candidate(g.words[i])) g.words[i] = static_cast<WORD>(g.words[i] | cb);
  return 1;
}

int C3DPtB4MarkM2::markMka_Edge_Mkb_ABdist3D(unsigned short a, unsigned short b, unsigned short lower,
                                             unsigned short upper, int d) {
  return markBorder(a, b, lower, upper, d, true, false);
}

int C3DPtB4MarkM2::markMka_Edge_Mkb_A2MinMax(unsigned short a, unsigned short b, unsigned short lower,
                                             unsigned short upper, int d) {
  return markBorder(a, b, lower, upper, d, false, true);
}

int C3DPtB4MarkM2::markMka_Edge_Mkb_B2MinMax(unsigned short a, unsigned short b, unsigned short lower,
                                             unsigned short upper, int d) {
  return markBorder(a, b, lower, upper, d, false, false);
}

int C3DPtB4MarkM2::marKElpsMkA_BorderB(int u0, int v0, int u1, int v1, int d, int& lower, int& upper,
                                       bool fromEllipse, int position, int plane, unsigned short a,
                                       unsigned short b) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  // With fromEllipse false the scan is skipped and the caller's lower and upper are used. A
  // refused ellipse ends here, before any border is marked.
  if (fromEllipse && !getEllipseVoxelRange(u0, v0, u1, v1, lower, upper, position, plane, false, kMk1)) return 0;
  correctRange(lower, upper);
  markMka_Edge_Mkb_ABdist3D(a, b, static_cast<unsigned short>(lower), static_cast<unsigned short>(upper),
                            std::max(d, 1));
  return 1;
}

int C3DPtB4MarkM2::markPlgnMkA_BorderB(int& lower, int& upper, int d, bool fromPolygon, int position, int plane,
                                       unsigned short a, unsigned short b) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  if (fromPolygon && !getPolygonVoxelRange(lower, upper, position, plane, false, kMk1)) return 0;
  correctRange(lower, upper);
  markMka_Edge_Mkb_ABdist3D(a, b, static_cast<unsigned short>(lower), static_cast<unsigned short>(upper),
                            std::max(d, 1));
  return 1;
}

// Takes lower and upper by value, so unlike the ellipse and polygon variants it does not hand the
// corrected range back.
int C3DPtB4MarkM2::matchMkA_BorderMkB(int d, int lower, int upper, unsigned short a, unsigned short b) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  correctRange(lower, upper);
  markMka_Edge_Mkb_ABdist3D(a, b, static_cast<unsigned short>(lower), static_cast<unsigned short>(upper),
                            std::max(d, 1));
  return 1;
}

int C3DPtB4MarkM2::markMksA_NeighborB(int x0, int x1, int y0, int y1, int z0, int z1, int d, int& lower,
                                      int& upper, unsigned short a, unsigned short b, bool useGivenRange) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  if (!useGivenRange) {
    const seggrid::Box c = seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1);
    CProgressqv progress;
    progress.showProgress("Finding voxels  ...");
    progress.setRange(0, static_cast<int>(std::min<INT64>(g.nx, 0x7FFFFFFF)));
    // Starting from the box's first voxel gives both ends a real grey. The scan covers every voxel
    // of the box, marked ones and air included, so lower can come out as 0; markBorder then raises
    // it to 1.
    lower = upper = grey(g.at(c.x0, c.y0, c.z0));
    for (INT64 x = c.x0; x <= c.x1; ++x) {
      progress.setPosition(static_cast<int>(x));
      for (INT64 y = c.y0; y <= c.y1; ++y)
        for (INT64 z = c.z0; z <= c.z1; ++z) {
          const int gv = grey(g.at(x, y, z));
          lower = std::min(lower, gv);
          upper = std::max(upper, gv);
        }
    }
  }
  // Only the ends are clamped here, without correctRange, so a given range of 300 to 200 stays
  // inverted, marks nothing and still returns 1. A negative upper also ends below the clamped
  // lower, which keeps it away from the cast to unsigned short.
  if (lower < 0) lower = 0;
  if (upper > kWindowTop) upper = kWindowTop;
  // A range that holds nothing marks nothing.
  if (upper >= lower)
    markMka_Edge_Mkb_ABdist3D(a, b, static_cast<unsigned short>(lower), static_cast<unsigned short>(upper),
                              std::max(d, 1));
  return 1;
}

int C3DPtB4MarkM2::setCube2GM2(int x0, int x1, int y0, int y1, int z0, int z1, int d, int& lower, int& upper) {
  return markMksA_NeighborB(x0, x1, y0, y1, z0, z1, d, lower, upper, kMk1, kMk2, false);
}

// Seeds are found by mark code across the whole volume, so voxels that carried the mark before the
// latest shape was drawn spread as well.
INT64 C3DPtB4MarkM2::growMark(unsigned short mark, int lower, int upper, bool rangeOnSeeds, const char* caption) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  const WORD code = static_cast<WORD>(mark & kMark);
  if (!g.valid() || code == 0) return 0;
  CProgressqv progress;
  progress.showProgress(caption);
  progress.setRange(0, 100);
  // Air never conducts and is never marked.
  const INT64 lo = std::max(lower, 1), hi = upper;
  INT64 count = 0;
  mark3dfill::spanFill6Classified(
      g, seggrid::Box::all(g),
      [&](WORD w, INT64) {
        // 2 is a voxel that already has the mark and may spread, 1 one that can be taken, 0 a
        // barrier. With rangeOnSeeds, a marked voxel of grey outside the range fails both tests
        // and blocks the growth.
        if (segword::mark(w) == code && grey(w) != 0 && (!rangeOnSeeds || within(grey(w), lo, hi))) return 2;
        return unmarked(w) && within(grey(w), lo, hi) ? 1 : 0;
      },
      [&](INT64 i) {
        WORD& w = g.words[i];
        // Voxels that already carry the mark are passed over, so count holds only those added by
        // the growth.
        if (!unmarked(w)) return;
        w = static_cast<WORD>(w | code);
        ++count;
      });
  progress.setPosition(100);
  return count;
}

int C3DPtB4MarkM2::setCube2WM1(int x0, int x1, int y0, int y1, int z0, int z1, int& lower, int& upper) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  const seggrid::Box c = seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1);
  lower = upper = grey(g.at(c.x0, c.y0, c.z0));
  for (INT64 x = c.x0; x <= c.x1; ++x)
    for (INT64 y = c.y0; y <= c.y1; ++y)
      for (INT64 z = c.z0; z <= c.z1; ++z) {
        // Measuring and marking share one pass because grey() ignores the mark nibble. Air counts
        // towards the range but is not marked.
        WORD& w = g.at(x, y, z);
        lower = std::min<int>(lower, grey(w));
        upper = std::max<int>(upper, grey(w));
        if (grey(w) != 0) w = marked(w, kMk1);
      }
  // Seeds are held to the measured range, so an older Mk1 voxel elsewhere spreads only if its grey
  // fits the box.
  growMark(kMk1, lower, upper, true, "Finding similar material ...");
  return 1;
}

int C3DPtB4MarkM2::setCube2WM1seed(int x0, int x1, int y0, int y1, int z0, int z1, int& lower, int& upper) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  const seggrid::Box c = seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1);
  for (INT64 x = c.x0; x <= c.x1; ++x)
    for (INT64 y = c.y0; y <= c.y1; ++y)
      for (INT64 z = c.z0; z <= c.z1; ++z) {
        WORD& w = g.at(x, y, z);
        // The range is used as given, neither corrected nor measured; an inverted one marks
        // nothing.
        if (grey(w) != 0 && within(grey(w), lower, upper)) w = marked(w, kMk1);
      }
  return 1;
}

int C3DPtB4MarkM2::setElps2WM1(int u0, int v0, int u1, int v1, int& lower, int& upper, int position, int plane) {
  if (!getEllipseVoxelRange(u0, v0, u1, v1, lower, upper, position, plane, true, kMk1)) return 0;
  // A 0 from here means the shape was accepted and marked but had no similar neighbour to take,
  // which the caller cannot tell from a refused shape.
  const INT64 n = growMark(kMk1, lower, upper, false, "Finding similar material ...");
  return static_cast<int>(std::min<INT64>(n, 0x7FFFFFFF));
}

int C3DPtB4MarkM2::setPlgn2WM1(int& lower, int& upper, int position, int plane) {
  if (!getPolygonVoxelRange(lower, upper, position, plane, true, kMk1)) return 0;
  const INT64 n = growMark(kMk1, lower, upper, false, "Finding similar material ...");
  return static_cast<int>(std::min<INT64>(n, 0x7FFFFFFF));
}

int C3DPtB4MarkM2::setNewMkMk(unsigned short mark, unsigned short lower, unsigned short upper, int index) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  const WORD code = static_cast<WORD>(mark & kMark);
  if (!g.valid() || code == 0 || index < 0 || index >= g.size()) return 0;
  WORD& w = g.words[index];
  // Only an unmarked word may pass, since the or below would otherwise blend two mark codes into a
  // third.
  if (!unmarked(w) || grey(w) == 0 || !within(grey(w), lower, upper)) return 0;
  w = static_cast<WORD>(w | code);
  return 1;
}

int C3DPtB4MarkM2::setNewMk2(unsigned short lower, unsigned short upper, int index) {
  return setNewMkMk(kMk2, lower, upper, index);
}
