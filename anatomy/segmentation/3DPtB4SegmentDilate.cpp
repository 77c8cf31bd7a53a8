// Dilation and erosion of marked regions along the three axes, and the grey shaping of the
// volume: holes and shells darkened, bright voxels fattened, dark voxels washed.
#include "anatomy/segmentation/3DPtB4Segment.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/Progress.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

struct Dir {
  int dx, dy, dz;
};
constexpr Dir kAxes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

bool inRange(WORD w, int lower, int upper) {
  const int grey = segword::grey(w);
  return grey >= lower && grey <= upper;
}

// Walks from (x, y, z) along dir over distances first..d, inside the volume only; step(index)
// returns false to end the walk.
template <class Step>
void walk(const seggrid::Grid& g, INT64 x, INT64 y, INT64 z, const Dir& dir, int first, int d, Step step) {
  for (INT64 k = first; k <= d; ++k) {
    const INT64 u = x + k * dir.dx, v = y + k * dir.dy, t = z + k * dir.dz;
    if (!g.inside(u, v, t)) return;
    if (!step(g.index(u, v, t))) return;
  }
}

// Every word of code with grey in [lower, upper] moves to target (target 0 unmarks).
void remarkAll(const seggrid::Grid& g, WORD code, int lower, int upper, WORD target) {
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    const WORD w = g.words[i];
    if (segword::mark(w) == code && inRange(w, lower, upper)) g.words[i] = segword::remarked(w, target);
  }
}

// The word with its grey lowered by delta; below 1 the grey (wordToZero: the whole word)
// becomes 0. A negative delta raises the grey, at most to 4094.
WORD lowered(WORD w, int delta, bool wordToZero) {
  const INT64 grey = static_cast<INT64>(segword::grey(w)) - delta;
  if (grey < 1) return wordToZero ? WORD(0) : segword::mark(w);
  return static_cast<WORD>(segword::mark(w) | std::min<INT64>(grey, segword::kWindowTop));
}

// Walks from every Mk1 voxel of the window along the six axes up to d, giving Mk2 to unmarked
// voxels of the window (grey 0 never). The walks decide from the marks as they were before any
// walk, so one walk's new Mk2 never ends another walk and the result does not depend on the
// visiting order.
void shellMk2(const seggrid::Grid& g, int lower, int upper, int d) {
  const std::vector<WORD> before(g.words, g.words + g.size());
  const int lo = std::max(lower, 1);
  for (INT64 x = 0; x < g.nx; ++x)
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) {
        const WORD w = before[static_cast<size_t>(g.index(x, y, z))];
        if (segword::mark(w) != segword::kMk1 || !inRange(w, lower, upper)) continue;
        for (const Dir& dir : kAxes)
          walk(g, x, y, z, dir, 1, d, [&](INT64 i) {
            const WORD old = before[static_cast<size_t>(i)];
            if (!segword::unmarked(old) || !inRange(old, lo, upper)) return false;
            g.words[i] = segword::marked(g.words[i], segword::kMk2);
            return true;
          });
      }
}

}  // namespace

int C3DPtB4Segment::dilateMarkPtsT(int lower, int upper, int d) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  remarkAll(g, segword::kMk2, lower, upper, segword::kMk1);
  shellMk2(g, lower, upper, d);
  m_dilation.m_nGreyMax = upper;
  m_dilation.m_nGreyMin = lower;
  m_pAnaData->mkComponents = 102;
  return 1;
}

int C3DPtB4Segment::dilateMk1(int lower, int upper, int d) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  remarkAll(g, segword::kMk2, lower, upper, 0);
  shellMk2(g, lower, upper, d);
  remarkAll(g, segword::kMk2, lower, upper, segword::kMk1);
  return 1;
}

int C3DPtB4Segment::dilateMk1ProT_tmpMk4(unsigned short mark, int lower, int upper, int d) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  remarkAll(g, segword::mark(mark), lower, upper, 0);
  const int lo = std::max(lower, 1);
  INT64 count = 0;
  for (INT64 x = 0; x < g.nx; ++x)
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) {
        const WORD w = g.at(x, y, z);
        if (segword::mark(w) != segword::kMk1 || !inRange(w, lower, upper)) continue;
        for (const Dir& dir : kAxes)
          walk(g, x, y, z, dir, 0, d, [&](INT64 i) {
            if (!inRange(g.words[i], lo, upper)) return false;
            if (segword::unmarked(g.words[i])) {
              g.words[i] = segword::marked(g.words[i], segword::kMk4);
              ++count;
            }
            return true;
          });
      }
  remarkAll(g, segword::kMk4, 0, segword::kGrey, segword::kMk1);
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

int C3DPtB4Segment::dilateMkMk2D_tmpMk4(unsigned short mark, int lower, int upper, int plane, int position, int d,
                                        bool keepTemp) {
  plane = resolvePlane(plane);
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD m = segword::mark(mark);
  remarkAll(g, segword::kMk4, lower, upper, m);
  Slice s;
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plan ");
    return 0;
  }
  const int lo = std::max(lower, 1);
  const INT64 steps[2] = {s.du, s.dv};
  const INT64 sizes[2] = {s.nu, s.nv};
  INT64 count = 0;
  for (INT64 u = 0; u < s.nu; ++u)
    for (INT64 v = 0; v < s.nv; ++v) {
      const WORD w = g.words[s.base + u * s.du + v * s.dv];
      if (segword::mark(w) != m || !inRange(w, lower, upper)) continue;
      for (int axis = 0; axis < 2; ++axis)
        for (int sign = -1; sign <= 1; sign += 2)
          for (INT64 k = 0; k <= d; ++k) {
            const INT64 p = (axis == 0 ? u : v) + sign * k;
            if (p < 0 || p >= sizes[axis]) break;
            const INT64 i = s.base + u * s.du + v * s.dv + (p - (axis == 0 ? u : v)) * steps[axis];
            if (!inRange(g.words[i], lo, upper)) break;
            if (segword::unmarked(g.words[i])) {
              g.words[i] = segword::marked(g.words[i], segword::kMk4);
              ++count;
            }
          }
    }
  if (!keepTemp) remarkAll(g, segword::kMk4, lower, upper, m);
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

int C3DPtB4Segment::dilateMkMk3D_tmpMk4(unsigned short mark, int lower, int upper, int d, bool keepTemp) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD m = segword::mark(mark);
  remarkAll(g, segword::kMk4, lower, upper, m);
  // The new voxels carry Mk4, not m, so they never start rays of their own; rays pass over
  // voxels outside the range.
  for (INT64 x = 0; x < g.nx; ++x)
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) {
        const WORD w = g.at(x, y, z);
        if (segword::mark(w) != m || !inRange(w, lower, upper)) continue;
        turnNeighborNonMkToMk4(mark, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z), lower, upper, d);
      }
  if (!keepTemp) remarkAll(g, segword::kMk4, lower, upper, m);
  m_dilation.m_nGreyMax = upper;
  m_dilation.m_nGreyMin = lower;
  m_pAnaData->mkComponents = 102;
  return 1;
}

int C3DPtB4Segment::erode3DMkMk_tmpMk4(unsigned short mark, int lower, int upper, int d) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD m = segword::mark(mark);
  remarkAll(g, segword::kMk4, lower, upper, 0);
  // Voxels turned to Mk4 are no longer unmarked, so they never erode others.
  for (INT64 x = 0; x < g.nx; ++x)
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) {
        const WORD w = g.at(x, y, z);
        if (!segword::unmarked(w) || !inRange(w, lower, upper)) continue;
        turnMkMkToMk4(mark, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z), lower, upper, d);
      }
  INT64 count = 0;
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    if (segword::mark(g.words[i]) == segword::kMk4 && inRange(g.words[i], lower, upper)) {
      g.words[i] = segword::grey(g.words[i]);
      ++count;
    }
  }
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

int C3DPtB4Segment::erodeHole(int& x0, int& y0, int& z0, int maxGrey, int radius, int delta) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  // The point may come from an unclamped slice index: the walks start inside the volume.
  int cx = x0, cy = y0, cz = z0;
  m_pAnaData->correctPt(&cx, &cy, &cz);
  const INT64 r = radius;
  auto range = [r](INT64 c, INT64 n, INT64& lo, INT64& hi) {
    lo = std::max<INT64>(c - r, 0);
    hi = std::min<INT64>(c + r, n) - 1;  // up to but not including c + r
  };
  INT64 xl, xh, yl, yh, zl, zh;
  range(cx, g.nx, xl, xh);
  range(cy, g.ny, yl, yh);
  range(cz, g.nz, zl, zh);
  const auto lowerLine = [&](INT64 x, INT64 y, INT64 z, const Dir& dir) {
    INT64 done = 0;
    for (; g.inside(x, y, z) && done < r + 1; x += dir.dx, y += dir.dy, z += dir.dz) {
      WORD& w = g.at(x, y, z);
      if (segword::grey(w) > maxGrey) continue;
      w = lowered(w, delta, true);
      ++done;
    }
  };
  auto within = [&](INT64 a, INT64 a0, INT64 b, INT64 b0) {
    return std::sqrt(static_cast<double>((a - a0) * (a - a0) + (b - b0) * (b - b0))) <= static_cast<double>(r);
  };
  for (INT64 y = yl; y <= yh; ++y)
    for (INT64 z = zl; z <= zh; ++z) {
      if (!within(z, cz, y, cy)) continue;
      lowerLine(cx, y, z, kAxes[0]);
      lowerLine(cx - 1, y, z, kAxes[1]);
    }
  if (xh < xl) return 1;
  for (INT64 x = xl; x <= xh; ++x)
    for (INT64 z = zl; z <= zh; ++z) {
      if (!within(x, cx, z, cz)) continue;
      lowerLine(x, cy, z, kAxes[2]);
      lowerLine(x, cy - 1, z, kAxes[3]);
    }
  for (INT64 x = xl; x <= xh; ++x)
    for (INT64 y = yl; y <= yh; ++y) {
      if (!within(x, cx, y, cy)) continue;
      lowerLine(x, y, cz, kAxes[4]);
      lowerLine(x, y, cz - 1, kAxes[5]);
    }
  return 1;
}

int C3DPtB4Segment::erodeShell(int count, int maxGrey, int delta) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 1;
  const INT64 limit = std::max(count, 1);
  CProgressqv progress;
  progress.showProgress("Erode Shell...");
  // Pass p walks lines along axis a from the low (sign +1) or high (-1) face.
  struct Pass {
    int axis, sign;
  };
  const Pass passes[6] = {{2, 1}, {1, 1}, {2, -1}, {0, 1}, {0, -1}, {1, -1}};
  const INT64 n[3] = {g.nx, g.ny, g.nz};
  for (const Pass& p : passes) {
    const int a = (p.axis + 1) % 3, b = (p.axis + 2) % 3;
    const int outer = std::min(a, b), inner = std::max(a, b);
    progress.setRange(0, static_cast<int>(std::min<INT64>(n[outer], 0x7FFFFFFF)));
    for (INT64 i = 0; i < n[outer]; ++i) {
      progress.setPosition(static_cast<int>(i));
      for (INT64 j = 0; j < n[inner]; ++j) {
        INT64 c[3];
        c[outer] = i;
        c[inner] = j;
        INT64 changed = 0;
        for (INT64 k = 0; k < n[p.axis] && changed < limit; ++k) {
          c[p.axis] = p.sign > 0 ? k : n[p.axis] - 1 - k;
          WORD& w = g.at(c[0], c[1], c[2]);
          const int grey = segword::grey(w);
          if (grey < 1 || grey > maxGrey) continue;
          w = lowered(w, delta, false);
          ++changed;
        }
      }
    }
  }
  return 1;
}

namespace {

// Every voxel of x, y, z = first .. N-2 that test() picks in the original volume changes itself
// and its six face neighbours by change(grey); marks stay. Decisions come from a copy, so a
// changed voxel does not spread the change along the scan direction.
template <class Test, class Change>
void shapeAround(const seggrid::Grid& g, INT64 first, Test test, Change change) {
  const std::vector<WORD> before(g.words, g.words + g.size());
  const INT64 sx = g.ny * g.nz, sy = g.nz;
  for (INT64 x = first; x <= g.nx - 2; ++x)
    for (INT64 y = first; y <= g.ny - 2; ++y)
      for (INT64 z = first; z <= g.nz - 2; ++z) {
        const INT64 i = g.index(x, y, z);
        if (!test(segword::grey(before[static_cast<size_t>(i)]))) continue;
        for (INT64 j : {i, i + sx, i - sx, i + 1, i - 1, i + sy, i - sy})
          g.words[j] = static_cast<WORD>(segword::mark(g.words[j]) | change(segword::grey(g.words[j])));
      }
}

}  // namespace

int C3DPtB4Segment::fat(unsigned short threshold, int amount) {
  const int thr = threshold == 0 ? 1 : threshold;
  const int step = std::min(thr, std::max(amount, 1));
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid() || g.nx - 1 <= 2) return 1;
  shapeAround(
      g, 2, [thr](int grey) { return grey >= thr; },
      [step](int grey) { return std::min(grey + step, segword::kWindowTop); });
  return 1;
}

int C3DPtB4Segment::wash(unsigned short threshold, int amount) {
  const int thr = threshold == 0 ? 1 : threshold;
  const int step = std::min(thr, std::max(amount, 1));
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid() || g.nx - 1 <= 1) return 1;
  shapeAround(
      g, 1, [thr](int grey) { return grey <= thr; }, [step](int grey) { return grey < step ? 0 : grey - step; });
  return 1;
}
