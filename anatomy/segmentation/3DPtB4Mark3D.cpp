// C3DPtB4Mark3D: region growing, picked points and cubes, grey erasure and the axis rays that
// move marks to the work mark.
#include "anatomy/segmentation/3DPtB4Mark3D.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/Mark3DSpanFill.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "ui/Progress.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using segword::grey;
using segword::unmarked;

// Both ends are inclusive, and a window with low above high matches no word, so a growth given one
// adds nothing.
bool inWindow(WORD w, int low, int high) {
  const int g = grey(w);
  return g >= low && g <= high;
}

// An unmarked word with tissue whose grey lies in [low, high]: a voxel a growth may take.
bool takeable(WORD w, int low, int high) { return unmarked(w) && grey(w) != 0 && inWindow(w, low, high); }

// Voxel counts run in 64 bits and saturate here, so a volume with more hits than an int can hold
// reports INT_MAX instead of wrapping to a negative number.
int clampCount(INT64 n) { return static_cast<int>(std::min<INT64>(n, INT_MAX)); }

// Grows code from every voxel of the box that carries code and passes spreads, through every
// 6-connected voxel that does so too or that is takeable; the takeable ones get code. The
// number of voxels marked.
template <class Spreads>
INT64 grow(const seggrid::Grid& g, const seggrid::Box& box, WORD code, int low, int high, Spreads spreads) {
  // Counts new marks, not the size of the region: voxels that carried code beforehand are left
  // out.
  INT64 marked = 0;
  mark3dfill::spanFill6Classified(
      g, box,
      [&](WORD w, INT64) {
        // This test comes before takeable because a word with code is already marked and would
        // otherwise be classed 0. Words with code that fail spreads, and words with another mark,
        // get 0 and act as walls.
        if (segword::mark(w) == code && spreads(w)) return 2;
        return takeable(w, low, high) ? 1 : 0;
      },
      [&](INT64 i) {
        WORD& w = g.words[i];
        // Words that already carry code need no change and must not be counted, hence the test
        // before the write.
        if (unmarked(w)) {
          w = segword::marked(w, code);
          ++marked;
        }
      });
  return marked;
}

// The box of from .. to-1 on every axis, clipped to the volume.
seggrid::Box exclusiveBox(const seggrid::Grid& g, INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  // The upper end is cut to the axis length before 1 is taken off. With nx = 8, x0 = -3 and x1 =
  // 10 this gives 0..7. Equal ends such as 5 and 5 give 5..4, a box with no voxels, so a caller
  // has to test empty() before using it.
  return seggrid::Box{std::max<INT64>(x0, 0), std::min(x1, g.nx) - 1, std::max<INT64>(y0, 0),
                      std::min(y1, g.ny) - 1, std::max<INT64>(z0, 0), std::min(z1, g.nz) - 1};
}

// The volume's grid for the cube operations, after "Clean empty cube" when it has no voxels.
seggrid::Grid cubeGrid(CAnaDataqv* volume) {
  // The message is shown here, so callers test valid() again just to return 0.
  const seggrid::Grid g = seggrid::gridOf(volume);
  if (!g.valid()) AfxMessageBox("Clean empty cube");
  return g;
}

// Calls f(word) for every voxel of the box.
template <class F>
void eachInBox(const seggrid::Grid& g, const seggrid::Box& box, F f) {
  // An empty box is a normal input and means no calls.
  if (box.empty()) return;
  for (INT64 x = box.x0; x <= box.x1; ++x)
    for (INT64 y = box.y0; y <= box.y1; ++y) {
      // Words that differ only in z are adjacent in memory, so one index per (x, y) is enough and
      // z moves along the row.
      WORD* row = g.words + g.index(x, y, 0);
      for (INT64 z = box.z0; z <= box.z1; ++z) f(row[z]);
    }
}

// Calls f(word) for each voxel of the six axis rays of reach voxels from (x, y, z), clipped
// to the volume; the start voxel is visited once. A ray that would start beyond the low face
// is clipped, not dropped: dropping it left the axis dilations one-sided near that face.
template <class F>
void eachOnRays(const seggrid::Grid& g, INT64 x, INT64 y, INT64 z, INT64 reach, F f) {
  // The start is visited even when reach is 0 or negative. It is read without a bounds check, so
  // callers must have tested that it lies inside the volume.
  f(g.at(x, y, z));
  if (reach < 1) return;
  // With nx = 10, x = 1 and reach = 3 this visits 0, 2, 3 and 4: the low end is cut at the face
  // and the start is skipped because it was handled above. Nothing met on the way stops a ray.
  for (INT64 i = std::max<INT64>(0, x - reach); i <= std::min(g.nx - 1, x + reach); ++i)
    if (i != x) f(g.at(i, y, z));
  for (INT64 j = std::max<INT64>(0, y - reach); j <= std::min(g.ny - 1, y + reach); ++j)
    if (j != y) f(g.at(x, j, z));
  for (INT64 k = std::max<INT64>(0, z - reach); k <= std::min(g.nz - 1, z + reach); ++k)
    if (k != z) f(g.at(x, y, k));
}

}  // namespace

C3DPtB4Mark3D::C3DPtB4Mark3D() {
  // The single-side Mk1 layer passes read these three settings at each call, while the Mk2 pass
  // takes its count and visibility as arguments.
  m_nMarkLayerMk1 = 1;
  m_bMarkLayerAll = 0;
  m_bMarkVisiblePtMk1 = 1;
}

// Mk1 voxels outside the window keep their mark but neither start the growth nor let it through.
// For 100..200, an Mk1 voxel of grey 250 blocks the path like any foreign mark.
int C3DPtB4Mark3D::aggregatePtsMk1(int low, int high) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  // The test for grey 0 matters when low is 0 or less: deleteMksPts3D leaves words that hold a
  // mark and no grey, and those must not spread.
  auto spreads = [&](WORD w) { return grey(w) != 0 && inWindow(w, low, high); };
  const seggrid::Box box = seggrid::Box::all(g);
  grow(g, box, segword::kMk1, low, high, spreads);
  return 1;
}

int C3DPtB4Mark3D::markMarkedQaulifyNeighbor3D(unsigned short mark, int low, int high) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  const WORD code = segword::mark(mark);
  // Code 0 is refused because unmarked words all carry it, so the whole unmarked volume would
  // become the source of the growth.
  if (!g.valid() || code == 0) return 0;
  CProgressqv progress;
  progress.showProgress(CString("Finding similar ..."));
  progress.setRange(0, 100);
  // Carrying the mark is enough to spread; the window limits just the voxels that are added.
  auto spreads = [](WORD) { return true; };
  const seggrid::Box box = seggrid::Box::all(g);
  // The fill reports no progress of its own, so the bar stays at its start until the growth is
  // done and then jumps to the end.
  const INT64 marked = grow(g, box, code, low, high, spreads);
  progress.setPosition(100);
  return clampCount(marked);
}

int C3DPtB4Mark3D::marksMatchNeighbors3D(int low, int high, unsigned short mark) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  const WORD code = segword::mark(mark);
  if (!g.valid() || code == 0) return 0;
  CProgressqv progress;
  progress.showProgress(CString("Please wait..."));
  progress.setRange(0, 100);
  // Unlike aggregatePtsMk1 this has no test for grey 0, so with low at 0 or below a marked word
  // without grey does spread. Unmarked air is still refused by takeable.
  auto spreads = [&](WORD w) { return inWindow(w, low, high); };
  const seggrid::Box box = seggrid::Box::all(g);
  grow(g, box, code, low, high, spreads);
  progress.setPosition(100);
  return 1;
}

int C3DPtB4Mark3D::cubeFindConnectMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int seedX,
                                      int seedY, int seedZ, int low, int high) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  // The seed must be known to lie inside before g.at forms a reference to its word.
  if (!g.valid() || !g.inside(seedX, seedY, seedZ) || high < low) return 0;
  WORD& seed = g.at(seedX, seedY, seedZ);
  if (grey(seed) == 0 || !inWindow(seed, low, high)) return 0;
  // The seed is marked before the cube is looked at, so a seed outside the cube still receives its
  // mark although the growth does not start from it.
  seed = segword::marked(seed, segword::kMk1);
  CProgressqv progress;
  progress.showProgress(CString("Finding similar voxels ..."));
  progress.setRange(0, 200);
  // The upper ends are exclusive here: xFrom = 10 and xTo = 20 cover 10..19, whereas mk1Cube and
  // deleteCubePtMk1 would cover 10..20.
  const seggrid::Box box = exclusiveBox(g, xFrom, xTo, yFrom, yTo, zFrom, zTo);
  if (!box.empty()) {
    auto spreads = [](WORD) { return true; };
    grow(g, box, segword::kMk1, low, high, spreads);
  }
  progress.setPosition(200);
  // Stores the width of the window, so 100..180 gives 80. This happens even when the clipped cube
  // was empty.
  m_nGreyTolerance = high - low;
  return 1;
}

int C3DPtB4Mark3D::cubePickConnectMk1(int, int, int, int, int, int, int seedX, int seedY, int seedZ,
                                      int tolerance, int* window) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid() || !g.inside(seedX, seedY, seedZ)) return 0;
  WORD& seed = g.at(seedX, seedY, seedZ);
  // A seed of grey 0 gets no mark, yet the call goes on, fills the window around 0 and returns 1.
  if (grey(seed) != 0) seed = segword::marked(seed, segword::kMk1);
  tolerance = std::min(tolerance, segword::kWindowTop);
  // The cube's sweeps change no voxel, so the window shows the pick and finishes at once.
  CProgressqv progress;
  progress.showProgress(CString("Finding connecting 3D points in cube ..."));
  progress.setRange(0, 200);
  progress.setPosition(200);
  m_nGreyTolerance = tolerance;
  if (window != nullptr) {
    // The window is not cut to the grey range. A seed of grey 300 with tolerance 5000, capped at
    // 4094, gives -3794..4394.
    window[0] = grey(seed) - tolerance;
    window[1] = grey(seed) + tolerance;
  }
  return 1;
}

int C3DPtB4Mark3D::mark3DPtMk1(int x, int y, int z) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid() || !g.inside(x, y, z)) {
    AfxMessageBox("Can't mark wrong point");
    return 0;
  }
  int shownLow = 0, shownHigh = 0;
  m_pAnaData->getVisibleRange(&shownLow, &shownHigh);
  WORD& w = g.at(x, y, z);
  const int value = grey(w);
  // This is a warning and not a refusal: a voxel with tissue outside the display window is still
  // marked below.
  if (value == 0 || value < shownLow || value > shownHigh) AfxMessageBox("Mark non-visible point");
  if (value != 0) w = segword::marked(w, segword::kMk1);
  // The seed and its grey are stored even for a voxel of grey 0, so the return value 0 does not
  // tell whether m_dilation was changed.
  m_dilation.m_nSeedX = x;
  m_dilation.m_nSeedY = y;
  m_dilation.m_nSeedZ = z;
  m_dilation.m_nGreyMax = m_dilation.m_nGreyMin = value;
  return value;
}

int C3DPtB4Mark3D::mark3DPtMk1Range(int x, int y, int z, int* greyRange, int radius) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  // The point is moved into the volume instead of being rejected, and g.at below relies on that
  // because no inside test follows.
  m_pAnaData->correctPt(&x, &y, &z);
  int low = 0, high = 0;
  m_pAnaData->getVisibleRange(&low, &high);
  // The caller's range can narrow the display window but not widen it: a display of 50..300 with a
  // range of 100..400 gives 100..300.
  if (greyRange != nullptr) {
    low = std::max(greyRange[0], low);
    high = std::min(greyRange[1], high);
  }
  WORD& centre = g.at(x, y, z);
  const int value = grey(centre);
  if (value != 0) centre = segword::marked(centre, segword::kMk1);
  // The span starts at the centre's own grey, which is not tested against the window. A centre of
  // 40 with neighbours of 120 to 200 gives 40..200.
  int most = value, least = value;
  // -radius..radius: a window one short at the top leans every picked region toward lower indices.
  const seggrid::Box box = seggrid::Box::clampedEnds(g, INT64{x} - radius, INT64{x} + radius, INT64{y} - radius,
                                                     INT64{y} + radius, INT64{z} - radius, INT64{z} + radius);
  if (radius >= 0)
    eachInBox(g, box, [&](WORD& w) {
      const int v = grey(w);
      if (v == 0 || v < low || v > high) return;
      w = segword::marked(w, segword::kMk1);
      // The span takes in each voxel that passes the window, including those that already had a
      // mark.
      most = std::max(most, v);
      least = std::min(least, v);
    });
  m_dilation.m_nGreyMax = most;
  m_dilation.m_nGreyMin = least;
  m_dilation.m_nSeedX = x;
  m_dilation.m_nSeedY = y;
  m_dilation.m_nSeedZ = z;
  return value;
}

int C3DPtB4Mark3D::mk1Cube(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set) {
  const seggrid::Grid g = cubeGrid(m_pAnaData);
  if (!g.valid()) return 0;
  eachInBox(g, seggrid::Box::clampedEnds(g, xFrom, xTo, yFrom, yTo, zFrom, zTo), [&](WORD& w) {
    // Clearing touches Mk1 alone; voxels with other marks inside the cube keep them.
    if (set)
      w = w != 0 ? segword::marked(w, segword::kMk1) : w;
    else if (segword::mark(w) == segword::kMk1)
      w = segword::unmarkedWord(w);
  });
  return 1;
}

int C3DPtB4Mark3D::deleteCubePtMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int insideMk1) {
  const seggrid::Grid g = cubeGrid(m_pAnaData);
  if (!g.valid()) return 0;
  eachInBox(g, seggrid::Box::clampedEnds(g, xFrom, xTo, yFrom, yTo, zFrom, zTo), [&](WORD& w) {
    // The two sides agree for an Mk1 word with insideMk1 set, and for any other word with it
    // clear. Writing 0 removes both grey and mark, and the old word is not saved here.
    if ((segword::mark(w) == segword::kMk1) == (insideMk1 != 0)) w = 0;
  });
  return 1;
}

int C3DPtB4Mark3D::deleteMksPts3D(bool matching, unsigned short mark) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD code = segword::mark(mark);
  INT64 count = 0;
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    WORD& w = g.words[i];
    if ((segword::mark(w) == code) != matching) continue;
    // The grey is dropped and the mark stays, so matching with mark 0 turns the unmarked voxels
    // into air. Words that had no grey to begin with are counted as well.
    w = segword::mark(w);
    ++count;
  }
  return clampCount(count);
}

int C3DPtB4Mark3D::getMkMkColorRange(int* low, int* high, unsigned short mark) {
  // Both outputs are set before the volume is checked, so a caller that ignores the result still
  // reads defined values.
  if (low != nullptr) *low = 0;
  if (high != nullptr) *high = 0;
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD code = segword::mark(mark);
  // The starting values are crossed on purpose: if no voxel carries the mark, low stays above high
  // and the pair describes an empty window. With mark 0 the unmarked air counts too and pulls low
  // down to 0.
  int least = segword::kWindowTop, most = 0;
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    const WORD w = g.words[i];
    if (segword::mark(w) != code) continue;
    least = std::min<int>(least, grey(w));
    most = std::max<int>(most, grey(w));
  }
  if (low != nullptr) *low = least;
  if (high != nullptr) *high = most;
  return 1;
}

int C3DPtB4Mark3D::turnMkMkToMk4(unsigned short mark, int x, int y, int z, int low, int high, int reach) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  // Since the start must be unmarked, it can change itself only when mark is 0.
  if (!g.valid() || !g.inside(x, y, z) || !unmarked(g.at(x, y, z))) return 0;
  const WORD code = segword::mark(mark);
  eachOnRays(g, x, y, z, reach, [&](WORD& w) {
    if (segword::mark(w) != code || !inWindow(w, low, high)) return;
    // Unmarked words become work marks only when they hold tissue.
    if (code == 0 && grey(w) == 0) return;
    w = segword::remarked(w, segword::kMk4);
  });
  return 1;
}

int C3DPtB4Mark3D::turnNeighborNonMkToMk4(unsigned short mark, int x, int y, int z, int low, int high,
                                          int reach) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  // Here the start must carry mark, the reverse of turnMkMkToMk4. With a real mark the start stays
  // as it is, because takeable refuses marked words; with mark 0 it may become Mk4 itself.
  if (!g.valid() || !g.inside(x, y, z) || segword::mark(g.at(x, y, z)) != segword::mark(mark)) return 0;
  eachOnRays(g, x, y, z, reach, [&](WORD& w) {
    if (takeable(w, low, high)) w = segword::marked(w, segword::kMk4);
  });
  return 1;
}
