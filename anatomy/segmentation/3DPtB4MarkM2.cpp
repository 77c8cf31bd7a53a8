// Mark exchange, clearing, boxes, the hollow box, 3D picks, erosion and undilation.
#include "anatomy/segmentation/3DPtB4MarkM2.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/3DSelect.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {

using seggrid::Grid;
using namespace segword;

// Gives a valid index for n of at least 1: with n = 10, -4 becomes 0 and 12 becomes 9.
INT64 clampTo(INT64 v, INT64 n) { return std::max<INT64>(0, std::min<INT64>(v, n - 1)); }
bool within(int g, INT64 lo, INT64 hi) { return g >= lo && g <= hi; }

// The grid of the volume, or an invalid one after the message when it has no voxels.
Grid gridOrSay(CAnaDataqv* volume, const char* message) {
  // A null message makes the check silent; the caller must still test valid() in either case.
  Grid g = seggrid::gridOf(volume);
  if (!g.valid() && message != nullptr) AfxMessageBox(message);
  return g;
}

// Applies f to every word of the grid.
template <class F>
void eachWord(const Grid& g, F f) {
  // Visits the words in storage order without coordinates, which suits changes that depend on one
  // word alone.
  const INT64 n = g.size();
  for (INT64 i = 0; i < n; ++i) f(g.words[i]);
}

// The 3D views show the voxels that carry Mk1, Mk2 or Mk3.
constexpr INT32 kShowMks123 = 102;

}  // namespace

// Clears marks of every code, not just Mk1 and Mk2.
int C3DPtB4MarkM2::cleanAllMarkMk1Mk2() {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  eachWord(g, [](WORD& w) { w = unmarkedWord(w); });
  return 1;
}

int C3DPtB4MarkM2::cleanAllMks_3D() { return cleanAllMarkMk1Mk2(); }

int C3DPtB4MarkM2::cleanMkm_3D(unsigned short mark) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  const WORD code = static_cast<WORD>(mark & kMark);
  // Mark 0 is refused because unmarked words would all match and be counted as cleaned.
  if (!g.valid() || code == 0) return 0;
  INT64 count = 0;
  eachWord(g, [&](WORD& w) {
    // The parameter hides the function of the same name, so the call has to be qualified.
    if (segword::mark(w) != code) return;
    w = unmarkedWord(w);
    ++count;
  });
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

// Existing Mk2 voxels stay, so the two sets merge and doMk2ToMk1 cannot separate them again. Mk1
// words without grey keep Mk1.
int C3DPtB4MarkM2::doMk1ToMk2() {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  eachWord(g, [](WORD& w) {
    if (mark(w) == kMk1 && grey(w) != 0) w = remarked(w, kMk2);
  });
  return 1;
}

// Moves all Mk2 voxels with tissue, including those that were Mk2 before any doMk1ToMk2 call.
int C3DPtB4MarkM2::doMk2ToMk1() {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  eachWord(g, [](WORD& w) {
    if (mark(w) == kMk2 && grey(w) != 0) w = remarked(w, kMk1);
  });
  return 1;
}

int C3DPtB4MarkM2::doMkExchange1_2() {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  eachWord(g, [](WORD& w) {
    // Both directions are decided in a single visit per word. Two passes, first one way and then
    // the other, would leave all of them with the same mark.
    if (mark(w) == kMk1)
      w = remarked(w, kMk2);
    else if (mark(w) == kMk2)
      w = remarked(w, kMk1);
  });
  return 1;
}

int C3DPtB4MarkM2::doMkExchangeMk_Mk(unsigned short a, unsigned short b) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  // Bits outside the mark field are removed before comparing, so two arguments that differ only
  // there count as the same mark and nothing is exchanged.
  const WORD ca = static_cast<WORD>(a & kMark), cb = static_cast<WORD>(b & kMark);
  if (!g.valid() || ca == cb) return 0;
  eachWord(g, [&](WORD& w) {
    const WORD m = mark(w);
    if (m != ca && m != cb) return;
    // Either side may be 0, meaning unmarked: with b = 0, voxels of a lose their mark and unmarked
    // tissue receives a.
    const WORD to = m == ca ? cb : ca;
    // Exchanging with "unmarked" must not turn air into marked points.
    if (m == 0 && grey(w) == 0) return;
    w = remarked(w, to);
  });
  return 1;
}

int C3DPtB4MarkM2::reverseMark2Pt3D() {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  eachWord(g, [](WORD& w) {
    // Air is left out, so reversing does not mark the empty space around the tissue.
    if (grey(w) == 0) return;
    // The mark field is 0 here, so OR is enough to set Mk2. Voxels with a mark other than Mk2 are
    // left alone by both branches.
    if (unmarked(w))
      w = static_cast<WORD>(w | kMk2);
    else if (mark(w) == kMk2)
      w = unmarkedWord(w);
  });
  return 1;
}

int C3DPtB4MarkM2::markAllPtMk2(int on) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  // The two directions are not opposites: on adds Mk2 to tissue, while off removes marks of every
  // code, so switching on and off again does not restore earlier marks.
  if (on)
    eachWord(g, [](WORD& w) {
      if (grey(w) != 0) w = marked(w, kMk2);
    });
  else
    eachWord(g, [](WORD& w) { w = unmarkedWord(w); });
  return 1;
}

int C3DPtB4MarkM2::erodeMarkPts(int lower, int upper) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  // All Mk2 voxels lose their mark whatever their grey; lower and upper are just stored as the
  // bounds of m_dilation.
  eachWord(g, [](WORD& w) {
    if (mark(w) == kMk2) w = unmarkedWord(w);
  });
  m_dilation.m_nGreyMax = upper;
  m_dilation.m_nGreyMin = lower;
  m_pAnaData->mkComponents = kShowMks123;
  return 1;
}

int C3DPtB4MarkM2::UnDilateMarkPts(int lower, int upper) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  // The Mk2 voxels in the range, found before anything changes.
  std::vector<INT64> centres;
  for (INT64 i = 0; i < g.size(); ++i)
    if (mark(g.words[i]) == kMk2 && within(grey(g.words[i]), lower, upper)) centres.push_back(i);
  for (INT64 i : centres) {
    // Each centre loses Mk2, and then those of its six face neighbours that are Mk1 with grey in
    // the range lose their mark. With a range of 100..200, an Mk1 neighbour of grey 90 stays
    // marked.
    g.words[i] = unmarkedWord(g.words[i]);
    INT64 x, y, z;
    // Coordinates are needed because neighbouring indices need not be neighbouring voxels. With nz
    // = 4, index 3 is (0, 0, 3) and index 4 is (0, 1, 0).
    g.coords(i, x, y, z);
    const INT64 around[6][3] = {{x + 1, y, z}, {x - 1, y, z}, {x, y + 1, z}, {x, y - 1, z}, {x, y, z + 1}, {x, y, z - 1}};
    for (const auto& p : around) {
      if (!g.inside(p[0], p[1], p[2])) continue;
      WORD& w = g.at(p[0], p[1], p[2]);
      if (mark(w) == kMk1 && within(grey(w), lower, upper)) w = unmarkedWord(w);
    }
  }
  m_dilation.m_nGreyMax = upper;
  m_dilation.m_nGreyMin = lower;
  m_pAnaData->mkComponents = kShowMks123;
  return 1;
}

int C3DPtB4MarkM2::cleanAllMks_2D(int position, int plane) {
  const Grid g = gridOrSay(m_pAnaData, "No volume data for writing");
  if (!g.valid()) return 0;
  Slice s;
  // sliceOf turns plane and position into a base index, two steps and two lengths, so a single
  // loop serves all the planes it accepts.
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plan ");
    return 0;
  }
  C3DPtBagIqv& bag = m_pAnaData->pointBag;
  for (INT64 u = 0; u < s.nu; ++u)
    for (INT64 v = 0; v < s.nv; ++v) {
      const INT64 i = s.base + u * s.du + v * s.dv;
      // The old word has to go into the bag before the next line changes it. Each voxel of the
      // slice is added, whether or not it had a mark.
      bag.addPt(static_cast<int>(i), g.words[i]);
      g.words[i] = unmarkedWord(g.words[i]);
    }
  return 1;
}

int C3DPtB4MarkM2::cleanMkm_2D(unsigned short mark, int position, int plane) {
  const Grid g = gridOrSay(m_pAnaData, "No volume data for writing");
  if (!g.valid()) return 0;
  Slice s;
  // The plane passes through resolvePlane first, which cleanAllMks_2D does not do. Nothing is put
  // into pointBag here either.
  if (!sliceOf(resolvePlane(plane), position, s)) {
    AfxMessageBox("Wrong plan ");
    return 0;
  }
  const WORD code = static_cast<WORD>(mark & kMark);
  // Tested after the slice, so a wrong plane is reported even when the mark is 0.
  if (code == 0) return 0;
  INT64 count = 0;
  for (INT64 u = 0; u < s.nu; ++u)
    for (INT64 v = 0; v < s.nv; ++v) {
      WORD& w = g.words[s.base + u * s.du + v * s.dv];
      if (segword::mark(w) != code) continue;
      w = unmarkedWord(w);
      ++count;
    }
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

int C3DPtB4MarkM2::findMksCube(int x0, int x1, int y0, int y1, int z0, int z1, int& lower, int& upper,
                               unsigned short mark, bool useGivenRange) {
  const Grid g = gridOrSay(m_pAnaData, "Clean empty cube");
  if (!g.valid()) return 0;
  const seggrid::Box b = seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1);
  const WORD code = static_cast<WORD>(mark & kMark);
  // Without a given range, lower and upper are outputs that start from the first corner and widen
  // to the span of the cube.
  if (!useGivenRange) lower = upper = grey(g.at(b.x0, b.y0, b.z0));
  for (INT64 x = b.x0; x <= b.x1; ++x)
    for (INT64 y = b.y0; y <= b.y1; ++y)
      for (INT64 z = b.z0; z <= b.z1; ++z) {
        WORD& w = g.at(x, y, z);
        const int gv = grey(w);
        if (useGivenRange) {
          if (!within(gv, lower, upper)) continue;
        } else {
          // Air takes part in the span: greys 80, 120 and 0 give 0..120, although the voxel of
          // grey 0 is not marked.
          lower = std::min(lower, gv);
          upper = std::max(upper, gv);
        }
        if (gv != 0) w = marked(w, code);
      }
  // The growth covers the whole volume and not just the cube. It also starts from voxels elsewhere
  // that already carry mark with a grey in the range. Its result is ignored, so mark 0 still
  // returns 1.
  marksMatchNeighbors3D(lower, upper, mark);
  return 1;
}

int C3DPtB4MarkM2::markCubeMkMk_P4(unsigned short mark, int x0, int x1, int y0, int y1, int z0, int z1, bool set,
                                   bool inDisplayWindow) {
  const Grid g = gridOrSay(m_pAnaData, "Mark empty cube");
  if (!g.valid()) return 0;
  const seggrid::Box b = seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1);
  const WORD code = static_cast<WORD>(mark & kMark);
  const INT64 lo = m_pAnaData->showMin2D, hi = m_pAnaData->showMax2D;
  for (INT64 x = b.x0; x <= b.x1; ++x)
    for (INT64 y = b.y0; y <= b.y1; ++y)
      for (INT64 z = b.z0; z <= b.z1; ++z) {
        WORD& w = g.at(x, y, z);
        // The window applies to clearing as well as marking: a voxel of this mark outside the
        // window keeps it.
        if (inDisplayWindow && !within(grey(w), lo, hi)) continue;
        if (set) {
          // With code 0, neither branch is meant to touch foreign marks: clearing requires a
          // nonzero code that matches the word's own.
          if (grey(w) != 0) w = marked(w, code);
        } else if (code != 0 && segword::mark(w) == code) {
          w = unmarkedWord(w);
        }
      }
  return 1;
}

int C3DPtB4MarkM2::markCubeMkMk_PD(unsigned short mark, int cx, int cy, int cz, int sx, int sy, int sz, bool set,
                                   bool inDisplayWindow) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Mark empty cube");
    return 0;
  }
  // Widened before the halves are added, so no sum overflows.
  auto lo = [](int c, int s) { return static_cast<int>(std::clamp<INT64>(INT64(c) - s / 2, INT32_MIN, INT32_MAX)); };
  // The halves use integer division and the ends are inclusive, so c = 50 gives 45..55 for s = 10
  // and also for s = 11.
  auto hi = [](int c, int s) { return static_cast<int>(std::clamp<INT64>(INT64(c) + s / 2, INT32_MIN, INT32_MAX)); };
  return markCubeMkMk_P4(mark, lo(cx, sx), hi(cx, sx), lo(cy, sy), hi(cy, sy), lo(cz, sz), hi(cz, sz), set,
                         inDisplayWindow);
}

int C3DPtB4MarkM2::markCubeEdge_Mk1S_Mk4H(int cx, int cy, int cz, int sx, int sy, int sz, bool inDisplayWindow) {
  const Grid g = gridOrSay(m_pAnaData, "Mark empty cube");
  if (!g.valid()) return 0;
  // The bounds below keep a shell of three voxels inside each axis; a thinner volume has none.
  if (g.nx < 3 || g.ny < 3 || g.nz < 3) {
    AfxMessageBox("The volume is too thin for a hollow box");
    return 0;
  }
  auto into = [](INT64 v, INT64 a, INT64 b) { return std::max(a, std::min(v, b)); };
  INT64 x0 = into(INT64(cx) - sx / 2, 0, g.nx - 3), x1 = into(INT64(cx) + sx / 2, 2, g.nx - 1);
  if (!(x0 < x1)) x0 = x1 - 1;
  // The low end is held at least two below the last index and the high end at 2 or more, which
  // leaves room for a middle voxel. With ny = 10, cy = 20 and sy = 4, the ends 18 and 22 become 7
  // and 9.
  INT64 y0 = into(INT64(cy) - sy / 2, 0, g.ny - 3), y1 = into(INT64(cy) + sy / 2, 2, g.ny - 1);
  // A size of 0 or 1 makes both ends equal: cy = 5 gives 5..5, widened here to 3..5 with 4 as the
  // interior. As y1 is at least 2, y0 cannot go below 0.
  if (!(y0 < y1)) y0 = y1 - 2;
  INT64 z0 = into(INT64(cz) - sz / 2, 0, g.nz - 2), z1 = into(INT64(cz) + sz / 2, 2, g.nz - 1);
  if (!(z0 < z1)) z0 = z1 - 2;
  const INT64 lo = m_pAnaData->showMin2D, hi = m_pAnaData->showMax2D;
  auto shown = [&](WORD w) { return !inDisplayWindow || within(grey(w), lo, hi); };
  // The first pass works on the full box, interior included; the second then converts the interior
  // and leaves a wall one voxel thick. For ends 3 and 7 the interior is 4..6.
  for (INT64 x = x0; x <= x1; ++x)
    for (INT64 y = y0; y <= y1; ++y)
      for (INT64 z = z0; z <= z1; ++z) {
        WORD& w = g.at(x, y, z);
        if (shown(w) && grey(w) != 0) w = marked(w, kMk1);
      }
  for (INT64 x = x0 + 1; x <= x1 - 1; ++x)
    for (INT64 y = y0 + 1; y <= y1 - 1; ++y)
      for (INT64 z = z0 + 1; z <= z1 - 1; ++z) {
        WORD& w = g.at(x, y, z);
        if (!shown(w)) continue;
        // The Mk1 from the first pass is taken off first, so that Mk4 goes onto an unmarked word.
        // Mk1 voxels that were inside the box before the call are converted too.
        if (mark(w) == kMk1) w = unmarkedWord(w);
        if (grey(w) != 0) w = marked(w, kMk4);
      }
  return 1;
}

// Marks nothing: it moves the selector relative to the picked point and returns that point's grey,
// which can be 0 on success as well.
int C3DPtB4MarkM2::mark3DPtPickEdge(int x, int y, int z) {
  const Grid g = gridOrSay(m_pAnaData, "Mark empty cube");
  if (!g.valid()) return 0;
  const C3DPickqv* pick = m_pAnaData->pick;
  if (pick == nullptr) {
    AfxMessageBox("3DPickqv is not initialized");
    return 0;
  }
  C3DSelectqv* selector = m_pAnaData->get3DSelectqv();
  if (selector == nullptr) {
    AfxMessageBox("3D Selector is not initialized!");
    return 0;
  }
  const INT64 px = clampTo(x, g.nx), py = clampTo(y, g.ny), pz = clampTo(z, g.nz);
  auto face = [](INT64 p, INT64 size, INT32 side) {
    const double half = static_cast<double>(size) * 0.5;
    // The point is shifted by half the selector's size, down for a nonzero side and up for 0. With
    // p = 40 and size = 15 that is 32.5 or 47.5, truncated to 32 or 47. The result is not clamped,
    // so it may fall outside the volume.
    return static_cast<INT64>(side != 0 ? static_cast<double>(p) - half : static_cast<double>(p) + half);
  };
  selector->m_nLocX = face(px, selector->m_nSizeX, pick->sideLR);
  selector->m_nLocY = face(py, selector->m_nSizeY, pick->sideUD);
  selector->m_nLocZ = face(pz, selector->m_nSizeZ, pick->sideFB);
  return grey(g.at(px, py, pz));
}

int C3DPtB4MarkM2::markMk3DPickPtConnect(int x, int y, int z, unsigned short mark, bool useTolerance,
                                         int tolerance) {
  const Grid g = seggrid::gridOf(m_pAnaData);
  // One message covers both a volume without voxels and a point outside it.
  if (!g.valid() || !g.inside(x, y, z)) {
    AfxMessageBox("Can't mark wrong point");
    return 0;
  }
  WORD& w = g.at(x, y, z);
  const int gv = grey(w);
  const INT64 vmin = m_pAnaData->visibleMin3D, vmax = m_pAnaData->visibleMax3D;
  // Unlike mark3DPtMk1, a voxel that is not visible is refused here, so a successful call does not
  // return 0.
  if (gv == 0 || !within(gv, vmin, vmax)) {
    AfxMessageBox("Mark non-visible point");
    return 0;
  }
  INT64 lower = vmin, upper = vmax;
  if (useTolerance) {
    // The tolerance window is cut to the visible range: grey 280 with tolerance 40 and a visible
    // range of 50..300 gives 240..300.
    lower = std::min(std::max(INT64(gv) - tolerance, vmin), vmax);
    upper = std::min(std::max(INT64(gv) + tolerance, vmin), vmax);
  }
  // The pick must be marked before the growth, which starts from voxels that carry mark. Other
  // voxels of that mark spread too, so regions from earlier picks can also gain voxels.
  if (grey(w) != 0) w = marked(w, mark);
  markMarkedQaulifyNeighbor3D(mark, static_cast<int>(lower), static_cast<int>(upper));
  return gv;
}
