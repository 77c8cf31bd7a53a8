// Box fills, octant cut displays and the low-voxel fills of the segment layer.
#include "anatomy/segmentation/3DPtB4Segment.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <limits>

namespace {

// Fills boxes, shows cut octants through marks, and marks or refills connected low-grey voxels,
// all directly on the volume's words. forBox is the shared walker for the box work. The linked
// fills follow one path: the shape or the picked voxel is marked, spread3D carries the mark to
// connected voxels of grey 1 up to the measured top, and setMksVoxelValue3D may then overwrite the
// greys. For a shape, a snapshot has to be taken before the marking, since newlyMarked finds the
// seeds by comparing against it.
template <class F>
void forBox(const seggrid::Grid& g, const seggrid::Box& b, F f) {
  for (INT64 x = b.x0; x <= b.x1; ++x)
    for (INT64 y = b.y0; y <= b.y1; ++y) {
      WORD* row = g.words + (x * g.ny + y) * g.nz;
      for (INT64 z = b.z0; z <= b.z1; ++z) f(row[z], x, y, z);
    }
}

void invalidate(CWnd* view) {
  if (view != nullptr) view->Invalidate(FALSE);
}

}  // namespace

// Switching off strips only words that carry exactly this code, so other marks in the box survive.
void C3DPtB4Segment::markBox(int x0, int x1, int y0, int y1, int z0, int z1, unsigned short code, bool on) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return;
  const WORD m = segword::mark(code);
  forBox(g, seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1), [&](WORD& w, INT64, INT64, INT64) {
    if (on)
      w = segword::marked(w, m);
    else if (segword::mark(w) == m)
      w = segword::grey(w);
  });
}

int C3DPtB4Segment::cubeFill(int value, int x0, int x1, int y0, int y1, int z0, int z1, int /*eighth*/) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Mark empty cube");
    return 0;
  }
  // The same complete word is stored everywhere in the box, so marks there are overwritten along
  // with the greys.
  const WORD word = segword::greyWord(value);
  forBox(g, seggrid::Box::clampedEnds(g, x0, x1, y0, y1, z0, z1), [&](WORD& w, INT64, INT64, INT64) { w = word; });
  return 1;
}

int C3DPtB4Segment::cutEdgeShow(int x, int y, int z, CWnd* view) {
  if (!cutEdgeShowX(x, y, z, 1)) return 0;
  invalidate(view);
  return 1;
}

int C3DPtB4Segment::cutEdgeShowX(int x, int y, int z, int farSide) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  m_pAnaData->correctPt(&x, &y, &z);
  m_pAnaData->selectorViewMode = 2;
  // Old marks have to go first: markBox does not replace an existing mark, so leftovers would show
  // up in the cut.
  cleanAllMks_3D();
  const int nx = static_cast<int>(g.nx), ny = static_cast<int>(g.ny), nz = static_cast<int>(g.nz);
  if (farSide != 0) {
    // Marks the octant from the point to the far corner Mk2, then turns all but its first plane on
    // each axis into Mk1, leaving a skin one voxel thick on the cut faces. With nx = 100 and x =
    // 40, Mk2 covers 40 to 99 and Mk1 takes 41 to 99. At x = 99 the inner box is held at 99, so
    // that axis has no skin.
    markBox(x, nx - 1, y, ny - 1, z, nz - 1, segword::kMk2, true);
    const seggrid::Box inner = seggrid::Box::clampedEnds(g, std::min(x + 1, nx - 1), nx - 1, std::min(y + 1, ny - 1),
                                                         ny - 1, std::min(z + 1, nz - 1), nz - 1);
    forBox(g, inner, [](WORD& w, INT64, INT64, INT64) { w = segword::remarked(w, segword::kMk1); });
  } else {
    // The octant at the origin has its size counted from the far end: nx = 100 and x = 40 give 0
    // to 60, of which 0 to 59 become Mk1 and plane 60 stays Mk2.
    markBox(0, std::min(nx - x, nx - 1), 0, std::min(ny - y, ny - 1), 0, std::min(nz - z, nz - 1), segword::kMk2,
            true);
    const seggrid::Box inner = seggrid::Box::clampedEnds(g, 0, nx - x - 1, 0, ny - y - 1, 0, nz - z - 1);
    forBox(g, inner, [](WORD& w, INT64, INT64, INT64) {
      // Limits the change to words the first step marked, so those left unmarked stay so.
      if (segword::mark(w) == segword::kMk2) w = segword::remarked(w, segword::kMk1);
    });
  }
  return 1;
}

int C3DPtB4Segment::cutShowSamMk1(double xMm, double yMm, double zMm, CWnd* view) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  INT64 i = 0, j = 0, k = 0;
  m_pAnaData->centerLocation2Voxel(i, j, k, xMm, yMm, zMm, true);
  const int x = static_cast<int>(i) - 2, y = static_cast<int>(j) - 2, z = static_cast<int>(k) - 2;
  // The whole volume becomes Mk1 before the octant is opened, because markBox with on = false
  // removes only that code. For a voxel index of 50, x is 48 and the planes from 49 to the end are
  // cleared.
  for (INT64 n = 0, size = g.size(); n < size; ++n) g.words[n] = segword::remarked(g.words[n], segword::kMk1);
  markBox(x + 1, static_cast<int>(g.nx) - 1, y + 1, static_cast<int>(g.ny) - 1, z + 1, static_cast<int>(g.nz) - 1,
          segword::kMk1, false);
  m_pAnaData->mkComponents = 103;
  m_pAnaData->surfaceRender = 1;
  m_pAnaData->mergeModality = 1;
  m_pAnaData->change2DShowDataID();
  invalidate(view);
  return 1;
}

int C3DPtB4Segment::markPtCutEdges(int x, int y, int z, int lowX, int lowY, int lowZ) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Mark empty cube");
    return 0;
  }
  m_pAnaData->correctPt(&x, &y, &z);
  int dmin = 0, dmax = 0;
  m_pAnaData->getVisibleRange(&dmin, &dmax);
  cleanAllMks_3D();
  // Each low flag picks the side of the point to keep: nonzero runs from 0 to the point, zero from
  // the point to the last voxel. The point's own planes belong to the box either way, which is
  // what onCut relies on.
  const seggrid::Box box{lowX ? 0 : x, lowX ? x : g.nx - 1, lowY ? 0 : y, lowY ? y : g.ny - 1,
                         lowZ ? 0 : z, lowZ ? z : g.nz - 1};
  forBox(g, box, [&](WORD& w, INT64 u, INT64 v, INT64 t) {
    const int grey = segword::grey(w);
    if (grey == 0 || grey < dmin || grey > dmax) return;
    const bool onCut = u == x || v == y || t == z;
    w = segword::marked(w, onCut ? segword::kMk1 : segword::kMk2);
  });
  // This is the grey at the corrected point, so picking air returns 0 although the octant may have
  // been marked.
  return segword::grey(g.at(x, y, z));
}

int C3DPtB4Segment::setMksVoxelValue3D(unsigned short mark, unsigned short value) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD m = segword::mark(mark);
  // A fill of 0 is taken as 1: grey 0 under a mark would leave marked air that is no point.
  const WORD grey = static_cast<WORD>(std::clamp<int>(value, 1, segword::kWindowTop));
  INT64 count = 0;
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    if (segword::mark(g.words[i]) != m) continue;
    // Replaces the grey and keeps the mark, for every voxel of this code in the volume and not
    // just those of the latest growth.
    g.words[i] = static_cast<WORD>(m | grey);
    ++count;
  }
  m_pAnaData->invalidateVlmRndParam(true);
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

int C3DPtB4Segment::markFillLowVox(int lower, int upper, unsigned short mark, unsigned short fill, bool doFill) {
  lower = std::max(lower, 0);
  upper = std::min(std::max(upper, 1), 4093);
  // A range that is empty or inverted shrinks to the two greys below the top: 500 and 200 become
  // 199 to 200. With upper 1 this gives lower 0, which is why lower is raised to 1 once more
  // further down.
  if (lower >= upper) lower = upper - 1;
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  // Grey 0 is no tissue: it is neither marked nor filled.
  lower = std::max(lower, 1);
  const WORD fillGrey = static_cast<WORD>(std::clamp<int>(fill, 1, 4093));
  INT64 count = 0;
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    WORD& w = g.words[i];
    const int grey = segword::grey(w);
    if (grey < lower || grey > upper) continue;
    w = segword::marked(w, mark);
    // Rebuilds the word from whatever mark it now has, so a voxel marked earlier with another code
    // keeps that code but still gets the fill grey. It is counted as well.
    if (doFill) w = static_cast<WORD>(segword::mark(w) | fillGrey);
    ++count;
  }
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

// Grows from the listed seeds only, unlike a fill that starts from every voxel of the mark.
// Returns the number of voxels newly marked, without the seeds.
INT64 C3DPtB4Segment::spread3D(const std::vector<INT64>& seeds, unsigned short mark, int lower, int upper) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const WORD m = segword::mark(mark);
  lower = std::max(lower, 1);
  upper = std::min(upper, segword::kWindowTop);
  std::vector<INT64> from;
  from.reserve(seeds.size());
  for (INT64 s : seeds)
    if (s >= 0 && s < g.size() && segword::mark(g.words[s]) == m && segword::grey(g.words[s]) != 0) from.push_back(s);
  INT64 added = 0;
  seggrid::fill6(
      g, seggrid::Box::all(g), from,
      [&](WORD w, INT64) {
        const int grey = segword::grey(w);
        if (grey == 0) return false;
        // A voxel that already has the mark conducts whatever its grey, so the growth can cross an
        // older region and go on behind it; other marks block.
        if (segword::mark(w) == m) return true;
        return segword::unmarked(w) && grey >= lower && grey <= upper;
      },
      [&](INT64 i) {
        if (segword::unmarked(g.words[i])) {
          g.words[i] = segword::marked(g.words[i], m);
          ++added;
        }
      });
  return added;
}

// Lists the words that changed since the snapshot and now carry the mark, leaving out voxels
// marked earlier. It also writes to the volume: air that received the mark is put back to its
// former word. A snapshot of another size yields no seeds.
std::vector<INT64> C3DPtB4Segment::newlyMarked(const std::vector<WORD>& before, unsigned short mark) {
  std::vector<INT64> seeds;
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid() || static_cast<INT64>(before.size()) != g.size()) return seeds;
  const WORD m = segword::mark(mark);
  for (INT64 i = 0, n = g.size(); i < n; ++i) {
    if (g.words[i] == before[static_cast<size_t>(i)] || segword::mark(g.words[i]) != m) continue;
    if (segword::grey(g.words[i]) == 0)
      g.words[i] = before[static_cast<size_t>(i)];
    else
      seeds.push_back(i);
  }
  return seeds;
}

int C3DPtB4Segment::markFillLinkLowVoxElps(int& u0, int& v0, int& u1, int& v1, int& outUpper, unsigned short mark,
                                           int position, int plane, int fill, bool doFill) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  const std::vector<WORD> before = seggrid::snapshot(m_pAnaData);
  int lower = 0, upper = 0;
  if (!getEllipseVoxelRange(u0, v0, u1, v1, lower, upper, position, plane, true, mark)) return 0;
  // When nothing was added the method returns before outUpper is written, yet the ellipse keeps
  // its new mark.
  if (spread3D(newlyMarked(before, mark), mark, 1, upper) == 0) return 0;
  outUpper = upper;
  return doFill ? setMksVoxelValue3D(mark, static_cast<unsigned short>(fill)) : 0;
}

int C3DPtB4Segment::markFillLinkLowVoxPlgn(int& outUpper, unsigned short mark, int position, int plane, int fill,
                                           bool doFill) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Clean empty polygon");
    return 0;
  }
  const std::vector<WORD> before = seggrid::snapshot(m_pAnaData);
  int lower = 0, upper = 0;
  if (!getPolygonVoxelRange(lower, upper, position, plane, true, mark)) return 0;
  // Set before the growth, so the caller receives the top grey even if no voxel is added.
  outUpper = upper;
  if (spread3D(newlyMarked(before, mark), mark, 1, upper) != 0 && doFill)
    return setMksVoxelValue3D(mark, static_cast<unsigned short>(fill));
  return 0;
}

int C3DPtB4Segment::markFillLinkLowVoxelRect(int x0, int x1, int y0, int y1, int z0, int z1, int& outUpper,
                                             unsigned short mark, bool noGrowth, int& fill, bool doFill) {
  const std::vector<WORD> before = seggrid::snapshot(m_pAnaData);
  int lower = 0, upper = 0;
  if (!getCubeVoxelRange(x0, x1, y0, y1, z0, z1, lower, upper, true, mark)) return 0;
  outUpper = upper;
  // Runs even with noGrowth, because it also takes the mark off air voxels in the box.
  const std::vector<INT64> seeds = newlyMarked(before, mark);
  if (!noGrowth && spread3D(seeds, mark, 1, upper) != 0 && doFill)
    return setMksVoxelValue3D(mark, static_cast<unsigned short>(fill));
  return 0;
}

int C3DPtB4Segment::markFillPickLinkLowVox(int x, int y, int z, int& outUpper, unsigned short mark, int tolerance,
                                           int& fill, bool doFill) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  m_pAnaData->correctPt(&x, &y, &z);
  WORD& seed = g.at(x, y, z);
  // A marked seed, or one in the air (grey 0), starts nothing.
  if (!segword::unmarked(seed) || segword::grey(seed) == 0) return 0;
  seed = segword::marked(seed, mark);
  // Half the tolerance, at least 1, is added to the seed's grey: 100 with tolerance 30 gives 115,
  // with tolerance 0 gives 101. There is no matching lower bound, so connected darker voxels down
  // to grey 1 join too.
  const int upper = segword::grey(seed) + (std::max(tolerance, 2) >> 1);
  outUpper = upper;
  const INT64 n = spread3D({g.index(x, y, z)}, mark, 1, upper);
  if (n <= 0) return 0;
  // With doFill the result counts every voxel of this mark in the volume; otherwise it is the
  // growth alone, without the picked voxel.
  if (doFill) return setMksVoxelValue3D(mark, static_cast<unsigned short>(fill));
  return static_cast<int>(std::min<INT64>(n, 0x7FFFFFFF));
}

int C3DPtB4Segment::findMksElps3D(int u0, int v0, int u1, int v1, int& lower, int& upper, int position, int plane,
                                  unsigned int mark, bool useGivenRange) {
  const auto code = static_cast<unsigned short>(mark);
  if (useGivenRange) {
    int a = u0, b = v0, c = u1, d = v1;
    ellipse2DMks(a, b, c, d, code, lower, upper, position, plane);
  } else {
    // The scan measures only; the ellipse's unmarked words of grey 1 and above get the mark
    // (grey 0 stays background), with no copy of the volume to compare.
    if (!getEllipseVoxelRange(u0, v0, u1, v1, lower, upper, position, plane, false, code)) return 0;
    int a = u0, b = v0, c = u1, d = v1;
    // Marks from grey 1 with no upper bound rather than with the measured range, whose lower end
    // may be 0. The measured values are kept for the neighbour step below.
    ellipse2DMks(a, b, c, d, code, 1, std::numeric_limits<int>::max(), position, plane);
  }
  marksMatchNeighbors3D(lower, upper, code);
  return 1;
}

int C3DPtB4Segment::findMksPlgn3D(int& lower, int& upper, int position, int plane, unsigned int mark,
                                  bool useGivenRange) {
  const auto code = static_cast<unsigned short>(mark);
  if (useGivenRange) {
    // A polygon that cannot be marked stops here, so the neighbour step does not run on marks from
    // before.
    if (!polygonMks(lower, upper, code, position, plane)) return 0;
  } else {
    // As for the ellipse: measure, then mark the polygon's unmarked words of grey 1 and above.
    if (!getPolygonVoxelRange(lower, upper, position, plane, false, code)) return 0;
    polygonMks(1, std::numeric_limits<int>::max(), code, position, plane);
  }
  marksMatchNeighbors3D(lower, upper, code);
  return 1;
}
