// Skin cuts, deletions and the slice brush.
#include "anatomy/segmentation/3DPtB3Edit.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/Progress.h"

namespace {

// Edits the volume's voxel words in place along three paths. The skin cuts look a side up in a
// table and walk scan lines from a face until one non-zero word is cleared, then have the
// renderer's planes rebuilt. The deletions test words against the display window, their neighbours
// or a rectangle. The brush operations share one template, which cuts the square to the slice and
// applies a function from old word to new word. Of the three, only the brush path adds undo pairs
// to the volume's point bag, and it does so before the write.
int progressValue(INT64 v) { return static_cast<int>(std::clamp<INT64>(v, 0, std::numeric_limits<int>::max())); }

// Axis sizes and word steps, indexed 0 = X, 1 = Y, 2 = Z.
struct Axes {
  // Z varies fastest in memory, then Y, then X. In a 4 x 5 x 6 volume the steps are 30, 6 and 1,
  // so voxel (1, 2, 3) is word 30 + 12 + 3 = 45.
  explicit Axes(const seggrid::Grid& g) : n{g.nx, g.ny, g.nz}, step{g.ny * g.nz, g.nz, 1} {}
  INT64 n[3];
  INT64 step[3];
};

// Zeroes the first non-zero word of the scan line that starts at word first and runs along
// axis, from its high end when fromHigh is set.
void peelLine(WORD* words, const Axes& a, int axis, bool fromHigh, INT64 first) {
  const INT64 n = a.n[axis], step = a.step[axis];
  for (INT64 k = 0; k < n; ++k) {
    WORD& w = words[first + (fromHigh ? n - 1 - k : k) * step];
    if (w != 0) {
      w = 0;
      return;
    }
  }
}

// The scan-line axis of a side, the face it starts from, and the axis of the outer loop of a
// whole-volume cut.
struct SideInfo {
  int lineAxis;
  bool fromHigh;
  int outerAxis;
  const char* progressText;
};

// The rows must stay in the order of the Side enum, whose values index this table. lineAxis and
// outerAxis must differ within a row, because the third axis is computed from them.
constexpr SideInfo kSides[6] = {
    {2, false, 0, "Cutting skin all ..."},     // back
    {2, true, 0, "Cutting skin front ..."},    // front
    {1, false, 2, "Cutting skin bottom ..."},  // bottom
    {1, true, 2, "Cutting skin top ..."},      // top
    {0, false, 2, "Cut skin left ..."},        // left
    {0, true, 2, "Cutting skin right ..."},    // right
};

// Peels every scan line of a side of the whole volume; the progress position is base plus the
// outer index.
void peelWhole(const seggrid::Grid& g, const SideInfo& side, CProgressqv& progress, INT64 base) {
  const Axes a(g);
  // The axis numbers 0, 1 and 2 add up to 3, so subtracting two of them leaves the third: for the
  // top side 3 - 1 - 2 = 0, the X axis. The two loops then start each scan line once.
  const int outer = side.outerAxis, other = 3 - side.lineAxis - side.outerAxis;
  for (INT64 o = 0; o < a.n[outer]; ++o) {
    progress.setPosition(progressValue(base + o));
    for (INT64 p = 0; p < a.n[other]; ++p)
      peelLine(g.words, a, side.lineAxis, side.fromHigh, o * a.step[outer] + p * a.step[other]);
  }
}

}  // namespace

C3DPtB3Edit::C3DPtB3Edit() {
  m_nEditOption = 10;
  m_nTraceWidth = 2;
}

void C3DPtB3Edit::refreshPlanes() {
  // Without a renderer the cut still stands in the voxel data; only the redraw is skipped.
  if (CAtmDta2DRndqv* renderer = getAnaDataRnd(false)) renderer->update3PlaneDisplay(true, true);
}

// A whole-volume cut ignores plane, posA and posB. A slice cut first settles which axis is fixed
// and at which index, and touches no word until both have been accepted.
int C3DPtB3Edit::cutSkin(Side side, int whole, int plane, int posA, int posB) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  const SideInfo& info = kSides[side];
  if (whole != 0) {
    CProgressqv progress;
    progress.showProgress(info.progressText);
    progress.setRange(0, progressValue(Axes(g).n[info.outerAxis]));
    peelWhole(g, info, progress, 0);
    refreshPlanes();
    return 1;
  }

  // The fixed axis of the slice, the argument that gives its index, and the texts of the side.
  int fixedAxis = -1;
  // Each accepted plane reads just one of posA and posB; the other may hold anything.
  int position = 0;
  const char* positionError = nullptr;
  const char* planeError = nullptr;
  switch (side) {
    case kBack:
    case kFront:
      planeError = side == kBack ? "Cut skin back pass wrong plane" : "Cut skin front pass wrong plane";
      // The commas join the three assignments into one statement, so all of them depend on the
      // condition. Splitting them with semicolons would need braces.
      if (plane == 11) fixedAxis = 0, position = posA, positionError = "cut skin top X0 error";
      if (plane == 12) fixedAxis = 1, position = posB, positionError = "cut skin top Z0 error";
      break;
    case kBottom:
    case kTop:
      planeError = "Cut skin top pass wrong plane";
      if (plane == 10) fixedAxis = 2, position = posB, positionError = "cut skin top Z0 error";
      if (plane == 11) fixedAxis = 0, position = posA, positionError = "cut skin top X0 error";
      break;
    case kLeft:
      planeError = "Cut skin left pass wrong plane";
      if (plane == 10) fixedAxis = 2, position = posB, positionError = "cut skin left Y Slice error";
      if (plane == 12) fixedAxis = 1, position = posA, positionError = "cut skin left Y Slice error";
      break;
    case kRight:
      planeError = "Cut skin right pass wrong plane";
      if (plane == 10) fixedAxis = 2, position = posB, positionError = "cut skin right Z slice error";
      if (plane == 12) fixedAxis = 1, position = posA, positionError = "cut skin right Y slice error";
      break;
  }
  // Still -1 when no case matched the plane. That includes the plane the side's scan lines run
  // across, such as back on plane 10, where the lines follow Z and Z is fixed. A plane of -1 is
  // not translated to the renderer's plane here and ends up here too.
  if (fixedAxis < 0) {
    AfxMessageBox(planeError);
    return 0;
  }
  const Axes a(g);
  INT64 f = position;
  // Only the display slice is clamped; an explicit position outside the axis is refused below, so
  // that a wrong index does not peel some other slice.
  if (position == -1) {
    // The display slice may have been left outside the volume; it is brought back inside.
    const INT64 shown = fixedAxis == 0 ? m_pAnaData->planeX : fixedAxis == 1 ? m_pAnaData->planeY : m_pAnaData->planeZ;
    f = std::clamp<INT64>(shown, 0, a.n[fixedAxis] - 1);
  } else if (f < 0 || f >= a.n[fixedAxis]) {
    AfxMessageBox(positionError);
    return 0;
  }
  // The lines of the slice are counted along the remaining axis. For left on plane 12 that is 3 -
  // 0 - 1 = 2: one line along X for each z.
  const int other = 3 - info.lineAxis - fixedAxis;
  for (INT64 p = 0; p < a.n[other]; ++p)
    peelLine(g.words, a, info.lineAxis, info.fromHigh, f * a.step[fixedAxis] + p * a.step[other]);
  refreshPlanes();
  return 1;
}

int C3DPtB3Edit::cutSkinBack(int whole, int plane, int posA, int posB) {
  return cutSkin(kBack, whole, plane, posA, posB);
}
int C3DPtB3Edit::cutSkinFront(int whole, int plane, int posA, int posB) {
  return cutSkin(kFront, whole, plane, posA, posB);
}
int C3DPtB3Edit::cutSkinBottom(int whole, int plane, int posA, int posB) {
  return cutSkin(kBottom, whole, plane, posA, posB);
}
int C3DPtB3Edit::cutSkinTop(int whole, int plane, int posA, int posB) {
  return cutSkin(kTop, whole, plane, posA, posB);
}
int C3DPtB3Edit::cutSkinLeft(int whole, int plane, int posA, int posB) {
  return cutSkin(kLeft, whole, plane, posA, posB);
}
int C3DPtB3Edit::cutSkinRight(int whole, int plane, int posA, int posB) {
  return cutSkin(kRight, whole, plane, posA, posB);
}

int C3DPtB3Edit::cutSkinAll() {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  CProgressqv progress;
  progress.showProgress("Cutting skin all ...");
  // The outer axis is X for front and back and Z for the other four sides, hence two times nx and
  // four times nz.
  progress.setRange(0, progressValue(2 * g.nx + 4 * g.nz));
  // Each side starts from what the sides before it left. A solid 3 x 3 x 3 block shrinks to one
  // layer in Z after front and back, to one row after top and bottom, and to its centre voxel
  // after right and left.
  const Side order[6] = {kFront, kBack, kTop, kBottom, kRight, kLeft};
  INT64 base = 0;
  for (Side side : order) {
    peelWhole(g, kSides[side], progress, base);
    // Moves the start of the next side past the steps just shown, so the bar runs on instead of
    // restarting.
    base += Axes(g).n[kSides[side].outerAxis];
  }
  refreshPlanes();
  return 1;
}

// On plane 12 left and right read the Y index from posA, but front and back read it from posB, so
// the position changes places between the calls. The -1 fills the argument that is not read.
int C3DPtB3Edit::cutSkinPlaneAxial(int position) {
  cutSkinLeft(0, 12, position, -1);
  cutSkinRight(0, 12, position, -1);
  cutSkinFront(0, 12, -1, position);
  cutSkinBack(0, 12, -1, position);
  return 1;
}

// Here all four sides take the slice's Z index from posB.
int C3DPtB3Edit::cutSkinPlaneCoronal(int position) {
  cutSkinLeft(0, 10, -1, position);
  cutSkinRight(0, 10, -1, position);
  cutSkinTop(0, 10, -1, position);
  cutSkinBottom(0, 10, -1, position);
  return 1;
}

// Here all four sides take the slice's X index from posA.
int C3DPtB3Edit::cutSkinPlaneSagittal(int position) {
  cutSkinFront(0, 11, position, -1);
  cutSkinBack(0, 11, position, -1);
  cutSkinTop(0, 11, position, -1);
  cutSkinBottom(0, 11, position, -1);
  return 1;
}

// Works slab by slab in rising x: decide a whole slab into flags, save its old words, then clear
// the flagged ones. This needs two slabs of working memory instead of a copy of the volume.
int C3DPtB3Edit::deleteNonSurfacePts() {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  int low = 0, high = 0;
  m_pAnaData->getVisibleRange(&low, &high);
  const INT64 slab = g.ny * g.nz;
  // The slab before the one being decided, as it was before the pass, and the decisions of the
  // current slab: every test reads words that no deletion has touched yet.
  std::vector<WORD> previous;
  std::vector<std::uint8_t> doomed;
  try {
    // Both buffers are obtained before any word changes, so a failed allocation leaves the volume
    // untouched.
    previous.resize(static_cast<size_t>(slab));
    doomed.resize(static_cast<size_t>(slab));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory");
    return 0;
  }
  // Only the lower bound counts: a neighbour brighter than the display window is still solid. The
  // test for 0 keeps empty words from being solid when low is 0 or less.
  auto solid = [low](WORD w) { return w != 0 && segword::grey(w) >= low; };
  CProgressqv progress;
  progress.showProgress("Deleting non-surface and hiding 3D points ...");
  progress.setRange(0, progressValue(g.nx));
  if (g.nx >= 3) std::copy(g.words, g.words + slab, previous.begin());
  // The first and last index of every axis are left out, so each of the six neighbours read below
  // exists. With fewer than three slabs the loop does not run.
  for (INT64 x = 1; x + 1 < g.nx; ++x) {
    progress.setPosition(progressValue(x));
    WORD* cur = g.words + x * slab;
    const WORD* next = cur + slab;
    std::fill(doomed.begin(), doomed.end(), 0);
    for (INT64 y = 1; y + 1 < g.ny; ++y)
      for (INT64 z = 1; z + 1 < g.nz; ++z) {
        const INT64 i = y * g.nz + z;
        // Previous supplies the old words at x - 1, which are already edited in the volume, while
        // next has not been reached yet. The voxel's own grey is not tested. In a completely
        // filled 5 x 5 x 5 volume the inner 27 voxels go and 98 stay.
        doomed[static_cast<size_t>(i)] = solid(previous[static_cast<size_t>(i)]) && solid(next[i]) &&
                                         solid(cur[i - g.nz]) && solid(cur[i + g.nz]) && solid(cur[i - 1]) &&
                                         solid(cur[i + 1]);
      }
    // The copy must come before the clearing; otherwise the next slab would see deleted neighbours
    // and keep voxels that were enclosed.
    std::copy(cur, cur + slab, previous.begin());
    for (INT64 i = 0; i < slab; ++i)
      if (doomed[static_cast<size_t>(i)]) cur[i] = 0;
  }
  return 1;
}

int C3DPtB3Edit::deleteByWindow(bool inside) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  int low = 0, high = 0;
  m_pAnaData->getVisibleRange(&low, &high);
  CProgressqv progress;
  progress.showProgress(inside ? "Deleting visible 3D points ..."
                               : "Deleting non-visible (low voxel value) 3D points ...");
  progress.setRange(0, progressValue(g.nx));
  const INT64 slab = g.ny * g.nz;
  for (INT64 x = 0; x < g.nx; ++x) {
    progress.setPosition(progressValue(x));
    WORD* w = g.words + x * slab;
    for (INT64 i = 0; i < slab; ++i) {
      if (w[i] == 0) continue;
      const int grey = segword::grey(w[i]);
      // Both ends belong to the window and mark bits play no part. With a window of 100 to 500,
      // grey 500 is deleted by the visible variant and 501 by the non-visible one; the mark goes
      // with the voxel.
      const bool within = grey >= low && grey <= high;
      if (within == inside) w[i] = 0;
    }
  }
  return 1;
}

int C3DPtB3Edit::deleteNonVisible3DPts() { return deleteByWindow(false); }
int C3DPtB3Edit::deleteVisible3DPts() { return deleteByWindow(true); }

int C3DPtB3Edit::deleteRectOut(int /*unused*/, int plane, int position, int uFrom, int uTo, int vFrom, int vTo) {
  if (m_pAnaData == nullptr || !m_pAnaData->hasAnaData()) return 0;
  Slice s;
  if (!sliceOf(plane, position, s) || s.nu == 0 || s.nv == 0) return 1;
  // Needs n of at least 1, which is why an empty slice has already returned.
  auto clampTo = [](INT64 v, INT64 n) { return std::clamp<INT64>(v, 0, n - 1); };
  const INT64 u0 = clampTo(uFrom, s.nu), v0 = clampTo(vFrom, s.nv);
  // The -1 is replaced before clamping, since clamping it would turn it into index 0.
  const INT64 u1 = clampTo(uTo == -1 ? s.nu - 1 : uTo, s.nu), v1 = clampTo(vTo == -1 ? s.nv - 1 : vTo, s.nv);
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  for (INT64 u = 0; u < s.nu; ++u)
    for (INT64 v = 0; v < s.nv; ++v) {
      // A rectangle whose start lies beyond its end contains no point, so the whole slice is then
      // cleared.
      if (u >= u0 && u <= u1 && v >= v0 && v <= v1) continue;
      words[u * s.du + v * s.dv] = 0;
    }
  return 1;
}

// Checks run from size to data to plane, then the square is cut to the slice and change is applied
// to each word. With quietPlane an unknown plane counts as success without a message.
template <class Change>
int C3DPtB3Edit::brush(const char* noData, bool undo, bool quietPlane, int plane, int position, INT64 uFrom,
                       INT64 vFrom, INT64 size, Change change) {
  if (size < 0) return 0;
  if (m_pAnaData == nullptr || !m_pAnaData->hasAnaData()) {
    AfxMessageBox(noData);
    return 0;
  }
  Slice s;
  if (!sliceOf(plane, position, s)) {
    if (quietPlane) return 1;
    AfxMessageBox("Wrong plan ");
    return 0;
  }
  // The brush square cut to the slice; the far ends are exclusive and may reach the axis size.
  const INT64 u0 = std::clamp<INT64>(uFrom, 0, s.nu), u1 = std::clamp<INT64>(uFrom + size, 0, s.nu);
  const INT64 v0 = std::clamp<INT64>(vFrom, 0, s.nv), v1 = std::clamp<INT64>(vFrom + size, 0, s.nv);
  // A brush of size 0 or one wholly outside the slice succeeds and records nothing. With 100
  // columns, uFrom 98 and size 5 leave columns 98 and 99; uFrom -2 and size 5 leave 0 to 2.
  if (u1 <= u0 || v1 <= v0) return 1;
  // This pointer stays at the start of the volume, because the undo records need indices into the
  // whole volume and not into the slice.
  WORD* words = m_pAnaData->get3DPtData();
  C3DPtBagIqv& bag = m_pAnaData->pointBag;
  if (undo) {
    // Room for every undo pair first: a change that could not be undone is not made.
    try {
      bag.entries.reserve(bag.entries.size() + static_cast<size_t>((u1 - u0) * (v1 - v0)));
    } catch (const std::exception&) {
      AfxMessageBox("Not enough memory");
      return 0;
    }
  }
  for (INT64 u = u0; u < u1; ++u)
    for (INT64 v = v0; v < v1; ++v) {
      const INT64 i = s.base + u * s.du + v * s.dv;
      // The old word must be recorded before the next line overwrites it. Words that change leaves
      // as they were are recorded as well.
      if (undo) bag.addPt(static_cast<int>(i), words[i]);
      words[i] = change(words[i]);
    }
  return 1;
}

int C3DPtB3Edit::erasher(int /*unused*/, int plane, int position, int uFrom, int vFrom, unsigned size) {
  return brush("No volume data for erashing", false, true, plane, position, uFrom, vFrom, size,
               [](WORD) { return WORD{0}; });
}

int C3DPtB3Edit::ptEraseVxl_2D(int position, int uFrom, int vFrom, int size, int plane) {
  return brush("No volume data for writing", true, false, plane, position, uFrom, vFrom, size,
               [](WORD) { return WORD{0}; });
}

int C3DPtB3Edit::ptEraseMkMks_2D(unsigned short mark, int uFrom, int vFrom, int size, int position, int plane) {
  // Reduced to its mark bits, as the word is in the comparison; grey bits left in the argument
  // would keep it from ever matching.
  const WORD code = segword::mark(mark);
  return brush("No volume data for writing", true, false, resolvePlane(plane), position, uFrom, vFrom, size,
               [code](WORD w) { return segword::mark(w) == code ? segword::unmarkedWord(w) : w; });
}

// Unlike the variant that takes a mark, this passes the plane on without resolving it.
int C3DPtB3Edit::ptEraseMk1_2D(int position, int uFrom, int vFrom, int size, int plane) {
  return brush("No volume data for writing", true, false, plane, position, uFrom, vFrom, size,
               [](WORD w) { return segword::unmarkedWord(w); });
}

int C3DPtB3Edit::ptEraseMk2_2D(int position, int uFrom, int vFrom, int size, int plane) {
  return ptEraseMk1_2D(position, uFrom, vFrom, size, plane);
}

namespace {
// The word with the mark, when it is unmarked tissue; a word of grey 0 is no voxel and stays.
WORD markTissue(WORD w, WORD code) { return segword::grey(w) == 0 ? w : segword::marked(w, code); }
}  // namespace

int C3DPtB3Edit::ptMkMk_2D(unsigned short mark, int uFrom, int vFrom, int size, int position, int plane) {
  return brush("No volume data for writing", true, false, resolvePlane(plane), position, uFrom, vFrom, size,
               [mark](WORD w) { return markTissue(w, mark); });
}

int C3DPtB3Edit::ptMk1_2D(int position, int uFrom, int vFrom, unsigned size, int plane) {
  return brush("No volume data for writing", true, false, plane, position, uFrom, vFrom, size,
               [](WORD w) { return markTissue(w, segword::kMk1); });
}

int C3DPtB3Edit::ptMk2_2D(int position, int uFrom, int vFrom, unsigned size, int plane) {
  return brush("No volume data for writing", true, false, plane, position, uFrom, vFrom, size,
               [](WORD w) { return markTissue(w, segword::kMk2); });
}

int C3DPtB3Edit::write2D(int plane, int position, int uFrom, int vFrom, unsigned size, unsigned short value) {
  // The value stays in the grey bits: written whole, 5000 would become Mk1 with grey 904.
  const WORD grey = static_cast<WORD>(std::min<int>(value, segword::kGrey));
  // Works on empty words too: writing 300 over a 0 creates an unmarked voxel of grey 300, whereas
  // the marking operations skip words of grey 0. Writing 0 clears the mark too, so no mark is left
  // on a voxel without grey.
  return brush("No volume data for writing", true, false, plane, position, uFrom, vFrom, size,
               [grey](WORD w) { return grey == 0 ? WORD{0} : static_cast<WORD>(segword::mark(w) | grey); });
}
