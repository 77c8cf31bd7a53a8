// Ellipses, rectangles and the renderer's polygon applied to one slice: crops, cuts, fills,
// marks and marks spread through the slice.
#include "anatomy/segmentation/3DPtB4Segment.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace {

// Edits the voxel words of one slice in place. A Slice found from plane and position supplies a
// base and the steps du and dv, which turn in-plane (u, v) into a word index. Integer boxes enter
// through openShape and polygons through polygonSlice; the short public methods then differ mainly
// in what they do to each word. The connected variants need a fixed order: settle the grey range,
// mark the shape, then let spreadInSlice grow the mark from what the slice now carries. All of
// them work on the same volume through m_pAnaData, so marks left by one call influence the next.
int clampIndex(int v, INT64 n) { return static_cast<int>(std::max<INT64>(0, std::min<INT64>(v, n - 1))); }

// Marking of one word by a shape: unmarked, grey in [lower, upper] and never grey 0.
void markInRange(WORD& w, WORD mark, int lower, int upper) {
  const int grey = segword::grey(w);
  // Zero is tested separately because lower may be 0: a range of 0..50 marks greys 1..50 and
  // leaves the background alone.
  if (grey != 0 && grey >= lower && grey <= upper) w = segword::marked(w, mark);
}

}  // namespace

// On refusal the corners keep the values received, but plane already holds the resolved value. On
// success the corners are valid for the slice, though not necessarily still a box with an area.
bool C3DPtB4Segment::openShape(int& u0, int& v0, int& u1, int& v1, int position, int& plane, Slice& s,
                               bool exclusiveEnds) {
  plane = resolvePlane(plane);
  // Tested before clamping, so a box wholly past the end still passes: 150..200 on an axis of 100
  // becomes 99..99 with inclusive ends. The ellipse callers must therefore still handle a zero
  // radius.
  if (!(u0 < u1 && v0 < v1)) return false;
  if (!seggrid::gridOf(m_pAnaData).valid()) return false;
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plan ");
    return false;
  }
  u0 = clampIndex(u0, s.nu);
  v0 = clampIndex(v0, s.nv);
  if (exclusiveEnds) {
    // An exclusive end may reach the axis size, so the last row and column can be reached.
    u1 = u1 == -1 ? static_cast<int>(s.nu) : static_cast<int>(std::clamp<INT64>(u1, 0, s.nu));
    v1 = v1 == -1 ? static_cast<int>(s.nv) : static_cast<int>(std::clamp<INT64>(v1, 0, s.nv));
  } else {
    // With inclusive ends -1 stands for the last index, not for the axis size.
    u1 = u1 == -1 ? static_cast<int>(s.nu - 1) : clampIndex(u1, s.nu);
    v1 = v1 == -1 ? static_cast<int>(s.nv - 1) : clampIndex(v1, s.nv);
  }
  return true;
}

template <class F>
bool C3DPtB4Segment::forEllipse(const Slice& s, int u0, int v0, int u1, int v1, F inside) {
  // The slice's base is added once here, so the index below needs only the in-plane steps. The
  // callback receives a reference to the word itself, and assigning to it changes the volume.
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  return forEllipsePoints(s, u0, v0, u1, v1, [&](INT64 u, INT64 v) { inside(u, v, words[u * s.du + v * s.dv]); });
}

int C3DPtB4Segment::ellipse2DCrop(int& u0, int& v0, int& u1, int& v1, int position, int plane) {
  Slice s;
  if (!openShape(u0, v0, u1, v1, position, plane, s, false)) return 0;
  // The ellipse's inside test asked of each voxel in turn, so no mask is needed.
  const Ellipse ellipse(u0, v0, u1, v1);
  // This must come before the loop: a box clamped to zero width has no point strictly inside it,
  // so the loop would clear the whole slice.
  if (ellipse.empty()) return 0;
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  for (INT64 u = 0; u < s.nu; ++u)
    for (INT64 v = 0; v < s.nv; ++v) {
      // Outside the ellipse, or on or beyond the lines of its bounding box.
      const bool inBox = u > u0 && u < u1 && v > v0 && v < v1;
      // Zeroing the word removes mark and grey together. For u0 = 10 and u1 = 20 only columns 11
      // to 19 can survive, since the box lines themselves count as outside.
      if (!inBox || !ellipse.inside(u, v)) words[u * s.du + v * s.dv] = 0;
    }
  return 1;
}

int C3DPtB4Segment::ellipse2DCut(int& u0, int& v0, int& u1, int& v1, int position, int plane) {
  Slice s;
  if (!openShape(u0, v0, u1, v1, position, plane, s, false)) return 0;
  return forEllipse(s, u0, v0, u1, v1, [](INT64, INT64, WORD& w) { w = 0; }) ? 1 : 0;
}

int C3DPtB4Segment::ellipse2DFill(int value, int& u0, int& v0, int& u1, int& v1, int position, int plane) {
  Slice s;
  if (!openShape(u0, v0, u1, v1, position, plane, s, false)) return 0;
  // The word is built once and replaces each point's word whole, so marks inside the ellipse do
  // not outlive the fill.
  const WORD word = segword::greyWord(value);
  return forEllipse(s, u0, v0, u1, v1, [&](INT64, INT64, WORD& w) { w = word; }) ? 1 : 0;
}

int C3DPtB4Segment::ellipse2DMk1(int& u0, int& v0, int& u1, int& v1, int lower, int upper, int position, int plane) {
  return ellipse2DMks(u0, v0, u1, v1, segword::kMk1, lower, upper, position, plane);
}

int C3DPtB4Segment::ellipse2DMk2(int& u0, int& v0, int& u1, int& v1, int lower, int upper, int position, int plane) {
  return ellipse2DMks(u0, v0, u1, v1, segword::kMk2, lower, upper, position, plane);
}

int C3DPtB4Segment::ellipse2DMks(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int lower, int upper,
                                 int position, int plane) {
  Slice s;
  if (!openShape(u0, v0, u1, v1, position, plane, s, false)) return 0;
  const WORD m = segword::mark(mark);
  return forEllipse(s, u0, v0, u1, v1, [&](INT64, INT64, WORD& w) { markInRange(w, m, lower, upper); }) ? 1 : 0;
}

// Works with fractional corners and does its own clamping, so centre and radii keep their
// fractions. Here -1 is no special end value; it is simply clamped to 0. The clamped corners are
// written back even when the ellipse then proves too small.
int C3DPtB4Segment::ellipseCut2D(double& u0, double& v0, double& u1, double& v1, int position, int plane) {
  plane = resolvePlane(plane);
  if (!(u0 < u1 && v0 < v1)) return 0;
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  Slice s;
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plan ");
    return 0;
  }
  auto clampCorner = [](double& c, INT64 n) {
    c = std::clamp(c, 0.0, static_cast<double>(n - 1));
    // Turns negative zero and values below 2^-52 into plain 0.
    if (std::fabs(c) < 0x1p-52) c = 0.0;
  };
  clampCorner(u0, s.nu);
  clampCorner(v0, s.nv);
  clampCorner(u1, s.nu);
  clampCorner(v1, s.nv);
  const double ru = (u1 - u0) * 0.5, rv = (v1 - v0) * 0.5;
  // Each radius must be at least 1, so the clamped box has to span 2 or more along both axes; this
  // also keeps the divisions below away from zero.
  if (ru < 1.0 || rv < 1.0) return 0;
  const double cu = (u0 + u1) * 0.5, cv = (v0 + v1) * 0.5;
  // Truncating loses no point, because an offset must stay below the radius anyway. For u from 10
  // to 20.5 the radius is 5.25 and the centre 15.25; offsets -5 to 5 give 10.25 to 20.25, which
  // are columns 10 to 20.
  const INT64 r = static_cast<INT64>(std::max(ru, rv));
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  for (INT64 du = -r; du <= r; ++du)
    for (INT64 dv = -r; dv <= r; ++dv) {
      const double a = static_cast<double>(du) / ru, b = static_cast<double>(dv) / rv;
      if (a * a + b * b >= 1.0) continue;
      const double pu = cu + static_cast<double>(du), pv = cv + static_cast<double>(dv);
      // Checked before the cast, which truncates toward zero and would turn -0.5 into the valid
      // index 0.
      if (pu < 0.0 || pv < 0.0) continue;
      const INT64 u = static_cast<INT64>(pu), v = static_cast<INT64>(pv);
      if (u >= s.nu || v >= s.nv) continue;
      words[u * s.du + v * s.dv] = 0;
    }
  return 1;
}

// The pointer returned refers to the renderer's own polygon, so callers neither own it nor should
// keep it. Only s is handed back; the resolved plane stays local.
const CPolyGonqv* C3DPtB4Segment::polygonSlice(int position, int plane, Slice& s) {
  if (!seggrid::gridOf(m_pAnaData).valid()) return nullptr;
  plane = resolvePlane(plane);
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plan ");
    return nullptr;
  }
  const CAtmDta2DRndqv* renderer = getAnaDataRnd(false);
  return renderer != nullptr ? &renderer->polygon : nullptr;
}

// Hands op every visited point with an inside flag, rather than the inside points alone, because
// polygonCrop acts on the outside ones.
template <class F>
int C3DPtB4Segment::forPolygon(int position, int plane, F op) {
  Slice s;
  const CPolyGonqv* found = polygonSlice(position, plane, s);
  if (found == nullptr) return 0;
  const CPolyGonqv& polygon = *found;
  // polygonSlice resolved only its own copy, so a plane of -1 must be resolved again before the
  // points are walked.
  plane = resolvePlane(plane);
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  forSlicePoints(s, plane, [&](INT64 u, INT64 v) {
    op(polygon.isInPolygon01(static_cast<int>(u), static_cast<int>(v)) != 0, words[u * s.du + v * s.dv]);
  });
  return 1;
}

int C3DPtB4Segment::polygonCrop(int position, int plane) {
  return forPolygon(position, plane, [](bool inside, WORD& w) {
    if (!inside) w = 0;
  });
}

int C3DPtB4Segment::polygonCut(int position, int plane) {
  return forPolygon(position, plane, [](bool inside, WORD& w) {
    if (inside) w = 0;
  });
}

int C3DPtB4Segment::polygonFill(int value, int position, int plane) {
  const WORD word = segword::greyWord(value);
  return forPolygon(position, plane, [word](bool inside, WORD& w) {
    if (inside) w = word;
  });
}

int C3DPtB4Segment::polygonMk1(int lower, int upper, int position, int plane) {
  return polygonMks(lower, upper, segword::kMk1, position, plane);
}

int C3DPtB4Segment::polygonMk2(int lower, int upper, int position, int plane) {
  return polygonMks(lower, upper, segword::kMk2, position, plane);
}

int C3DPtB4Segment::polygonMks(int lower, int upper, unsigned short mark, int position, int plane) {
  const WORD m = segword::mark(mark);
  return forPolygon(position, plane, [&](bool inside, WORD& w) {
    if (inside) markInRange(w, m, lower, upper);
  });
}

// Zeroes only the polygon's listed points, leaving its interior as it is. Nothing is drawn between
// neighbouring points, so the separating line is only as dense as the list.
int C3DPtB4Segment::polygonIsolate(int position, int plane) {
  Slice s;
  const CPolyGonqv* found = polygonSlice(position, plane, s);
  if (found == nullptr) return 0;
  const CPolyGonqv& polygon = *found;
  const std::vector<POINT>& points = polygon.hasWork ? polygon.work : polygon.vertices;
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  for (const POINT& p : points) {
    // Points off the slice are skipped, since their index would land on a word of another row or
    // slice.
    if (p.x < 0 || p.y < 0 || p.x >= s.nu || p.y >= s.nv) continue;
    words[static_cast<INT64>(p.x) * s.du + static_cast<INT64>(p.y) * s.dv] = 0;
  }
  return 1;
}

int C3DPtB4Segment::rect2DMkMk(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int lower, int upper,
                               int position, int plane) {
  Slice s;
  if (!openShape(u0, v0, u1, v1, position, plane, s, true)) return 0;
  const WORD m = segword::mark(mark);
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  // The ends are exclusive: u0 = 2 and u1 = 5 mark columns 2, 3 and 4. A box that clamping has
  // emptied marks nothing, yet the call still returns 1.
  for (INT64 u = u0; u < u1; ++u)
    for (INT64 v = v0; v < v1; ++v) markInRange(words[u * s.du + v * s.dv], m, lower, upper);
  return 1;
}

// Every voxel of the slice that already carries mark acts as a seed, including those marked before
// the current shape was applied.
void C3DPtB4Segment::spreadInSlice(const Slice& s, int plane, unsigned short mark, int lower, int upper) {
  if (s.nu == 0 || s.nv == 0) return;
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return;
  const WORD m = segword::mark(mark);
  // Sweeps of the slice in place until one marks nothing: a slice is small enough that the
  // sweeps stay quick, and they need no memory beside the volume.
  const auto sweep = [&] {
    int marked = 0;
    const auto at = [&](INT64 x, INT64 y, INT64 z) {
      const WORD w = g.at(x, y, z);
      // A seed needs a grey other than 0 but is not tested against the range here; lower and upper
      // are passed on for its neighbours.
      if (segword::mark(w) == m && segword::grey(w) != 0)
        marked += markNeighbor2DMkMk(mark, plane, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z),
                                     lower, upper);
    };
    const INT64 p = s.position;
    // Plane 10 fixes z, 11 fixes x and 12 fixes y. Any other plane visits nothing, so the sweep
    // returns 0 and the loop below ends.
    if (plane == 10)
      for (INT64 x = 0; x < g.nx; ++x)
        for (INT64 y = 0; y < g.ny; ++y) at(x, y, p);
    else if (plane == 11)
      for (INT64 z = 0; z < g.nz; ++z)
        for (INT64 y = 0; y < g.ny; ++y) at(p, y, z);
    else if (plane == 12)
      for (INT64 x = 0; x < g.nx; ++x)
        for (INT64 z = 0; z < g.nz; ++z) at(x, p, z);
    return marked;
  };
  // A voxel marked ahead of the scan is visited in the same sweep, while growth against the scan
  // waits for the next one. The loop ends because each productive sweep uses up unmarked voxels of
  // a finite slice; it relies on markNeighbor2DMkMk returning 0 when it marks nothing.
  while (sweep() != 0) {
  }
}

int C3DPtB4Segment::connectShape(bool ellipse, int& u0, int& v0, int& u1, int& v1, unsigned short mark,
                                 int& lower, int& upper, int position, int plane, bool useGivenRange) {
  plane = resolvePlane(plane);
  if (!(u0 < u1 && v0 < v1)) return 0;
  // The limits are references, so the caller sees the change: -20..5000 comes back as 0..4094 when
  // the range is given. Otherwise the measuring call below may replace them.
  lower = std::max(lower, 0);
  upper = std::min(upper, segword::kWindowTop);
  if (!useGivenRange) {
    const int measured = ellipse ? getEllipseVoxelRange(u0, v0, u1, v1, lower, upper, position, plane, false, segword::kMk1)
                                 : getRectVoxelRange(u0, v0, u1, v1, lower, upper, position, plane, false, segword::kMk1);
    if (!measured) return 0;
  }
  const int marked = ellipse ? ellipse2DMks(u0, v0, u1, v1, mark, lower, upper, position, plane)
                             : rect2DMkMk(u0, v0, u1, v1, mark, lower, upper, position, plane);
  if (!marked) return 0;
  Slice s;
  // The shape methods keep their Slice to themselves, so it is looked up again from the same plane
  // and position.
  if (!sliceOf(plane, position, s)) return 0;
  spreadInSlice(s, plane, mark, lower, upper);
  return 1;
}

int C3DPtB4Segment::ellipse2DMkMkConnect(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int& lower,
                                         int& upper, int position, int plane, bool useGivenRange) {
  return connectShape(true, u0, v0, u1, v1, mark, lower, upper, position, plane, useGivenRange);
}

int C3DPtB4Segment::rect2DMkMkConnect(int& u0, int& v0, int& u1, int& v1, unsigned short mark, int& lower,
                                      int& upper, int position, int plane, bool useGivenRange) {
  return connectShape(false, u0, v0, u1, v1, mark, lower, upper, position, plane, useGivenRange);
}

int C3DPtB4Segment::polygonMkMkConnect(unsigned short mark, int& lower, int& upper, int position, int plane,
                                       bool useGivenRange) {
  if (!seggrid::gridOf(m_pAnaData).valid()) {
    AfxMessageBox("Mark empty polygon");
    return 0;
  }
  plane = resolvePlane(plane);
  // A given range is used as received here, without the clamping connectShape applies, and limits
  // both the marking and the spread.
  if (useGivenRange) {
    if (!polygonMks(lower, upper, mark, position, plane)) return 0;
  } else {
    // The scan would mark grey 0 words too, which stay background: it measures, and the
    // polygon's other unmarked words get the mark, with no copy of the volume to compare.
    if (!getPolygonVoxelRange(lower, upper, position, plane, false, mark)) return 0;
    // The wide range leaves out only grey 0. lower and upper still hold the measured values, which
    // limit just the spread below.
    if (!polygonMks(1, std::numeric_limits<int>::max(), mark, position, plane)) return 0;
  }
  Slice s;
  if (!sliceOf(plane, position, s)) return 0;
  spreadInSlice(s, plane, mark, lower, upper);
  return 1;
}
