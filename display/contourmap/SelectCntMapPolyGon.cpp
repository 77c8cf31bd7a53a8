// The map polygon: outline filling, frame changes, ray tests and the archive.
#include "display/contourmap/SelectCntMapPolyGon.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

// Builds an outline without pixel gaps, copies it into a working list, moves that copy into
// another frame and tests points against it. initWorkPolygon makes the copy; reverseY and
// shiftZoom change the copy alone. isInPolygon checks the stored bounds first, so
// getPolygonWorkedRange has to run after the last change to the working list. The lists own their
// points on the heap, and release frees them. Loading reads the whole archive into locals before
// it replaces either list.
const POINT* at(const CPtrArray& list, INT_PTR i) { return static_cast<const POINT*>(list.GetAt(i)); }

// Saturates a 64-bit result at the limits of LONG instead of letting it wrap: height 0 minus y
// -2147483648 is 2147483648, which becomes 2147483647.
LONG clampLong(long long v) {
  return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

CSelectCntMapPolyGon::~CSelectCntMapPolyGon() {
  release(outline);
  release(working);
}

// The array holds untyped pointers and does not free what they point to, hence the cast before
// delete. Emptying it afterwards keeps a second release from freeing the points again.
void CSelectCntMapPolyGon::release(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<POINT*>(list.GetAt(i));
  list.RemoveAll();
}

// Both a null allocation and an exception from Add end in false. The list owns the point only once
// Add has returned; until then it is deleted here.
bool CSelectCntMapPolyGon::append(CPtrArray& list, LONG x, LONG y) {
  POINT* p = new (std::nothrow) POINT{x, y};
  if (!p) return false;
  try {
    list.Add(p);
  } catch (...) {
    delete p;
    return false;
  }
  return true;
}

CPoint CSelectCntMapPolyGon::outlinePoint(int i) const {
  const POINT* p = at(outline, i);
  return CPoint(p->x, p->y);
}

CPoint CSelectCntMapPolyGon::workingPoint(int i) const {
  const POINT* p = at(working, i);
  return CPoint(p->x, p->y);
}

int CSelectCntMapPolyGon::addPt2Polygon(CPoint p) {
  if (outline.GetSize() > 0) {
    const POINT* last = at(outline, outline.GetSize() - 1);
    if (last->x == p.x && last->y == p.y) return 0;
  }
  if (!append(outline, p.x, p.y)) {
    AfxMessageBox("Add pointer to polygon err");
    return 0;
  }
  return 1;
}

int CSelectCntMapPolyGon::addPt2PolygonFill(CPoint p) {
  if (outline.GetSize() == 0) return addPt2Polygon(p);
  const POINT l = *at(outline, outline.GetSize() - 1);
  const long long dx = static_cast<long long>(p.x) - l.x, dy = static_cast<long long>(p.y) - l.y;
  if (dx == 0 && dy == 0) return 0;
  if ((dx == 0 && dy == 1) || (dx == 1 && dy == 0) || (dx == 1 && dy == 1)) return addPt2Polygon(p);
  const double len = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  // Tested before any point is made, so a jump that is too long leaves the outline unchanged and
  // bounds the loop below.
  if (len > maxFillPoints) {
    AfxMessageBox("Add pointer to polygon err");
    return 0;
  }
  const int steps = static_cast<int>(len);
  // Each step is one unit of length from the last point towards p. From (0, 0) to (2, 2) the
  // length is 2.83, so there are 2 steps and the second lands on (1, 1).
  for (int i = 1; i <= steps; ++i) {
    const LONG x = dx == 0 ? l.x : clampLong(static_cast<long long>(i * dx / len + l.x));
    const LONG y = dy == 0 ? l.y : clampLong(static_cast<long long>(i * dy / len + l.y));
    if (!append(outline, x, y)) {
      AfxMessageBox("Add pointer to polygon err");
      return 0;
    }
  }
  // Adds p itself where the truncated steps stop short of it. From (0, 0) to (3, 0) the last step
  // already reached p, and this call adds nothing.
  addPt2Polygon(p);
  return 1;
}

int CSelectCntMapPolyGon::closePolygon() {
  if (outline.GetSize() == 0) return 0;
  const POINT first = *at(outline, 0);
  addPt2PolygonFill(CPoint(first.x, first.y));
  return 1;
}

int CSelectCntMapPolyGon::drawPolygon(CDC* dc) const {
  if (outline.GetSize() == 0 || !dc) return 0;
  const POINT* first = at(outline, 0);
  dc->MoveTo(first->x, first->y);
  for (INT_PTR i = 1; i < outline.GetSize(); ++i) dc->LineTo(at(outline, i)->x, at(outline, i)->y);
  dc->LineTo(first->x, first->y);
  return 1;
}

int CSelectCntMapPolyGon::initWorkPolygon() {
  // Released before the outline is looked at, so an empty outline empties the working list too.
  // The stored bounds are not updated here.
  release(working);
  if (outline.GetSize() == 0) return 0;
  for (INT_PTR i = 0; i < outline.GetSize(); ++i)
    if (!append(working, at(outline, i)->x, at(outline, i)->y)) return 0;
  return 1;
}

int CSelectCntMapPolyGon::getPolygonWorkedRange(int& x0, int& x1, int& y0, int& y1) {
  if (working.GetSize() == 0) return 0;
  const POINT* p = at(working, 0);
  x0 = x1 = p->x;
  y0 = y1 = p->y;
  for (INT_PTR i = 1; i < working.GetSize(); ++i) {
    p = at(working, i);
    x0 = std::min<int>(x0, p->x);
    x1 = std::max<int>(x1, p->x);
    y0 = std::min<int>(y0, p->y);
    y1 = std::max<int>(y1, p->y);
  }
  xMin = x0;
  xMax = x1;
  yMin = y0;
  yMax = y1;
  return 1;
}

int CSelectCntMapPolyGon::reverseY(int height) {
  if (working.GetSize() == 0) return 0;
  for (INT_PTR i = 0; i < working.GetSize(); ++i) {
    POINT* p = static_cast<POINT*>(working.GetAt(i));
    p->y = clampLong(static_cast<long long>(height) - p->y);
  }
  return 1;
}

int CSelectCntMapPolyGon::shiftZoom(int dx, int dy, int zoom) {
  if (working.GetSize() == 0 || zoom == 0) return 0;
  for (INT_PTR i = 0; i < working.GetSize(); ++i) {
    POINT* p = static_cast<POINT*>(working.GetAt(i));
    // The shift comes before the division, which drops the fraction toward zero: x 3 with dx 10
    // and zoom 4 gives -7 / 4 = -1, not -2.
    p->x = clampLong((static_cast<long long>(p->x) - dx) / zoom);
    p->y = clampLong((static_cast<long long>(p->y) - dy) / zoom);
  }
  return 1;
}

// Both tests compute in 64 bits, so that products of screen coordinates cannot overflow.
int CSelectCntMapPolyGon::isInPolygon01(int x, int y) const {
  const INT_PTR n = working.GetSize();
  if (n == 0) return 0;
  int crossings = 0;
  for (INT_PTR i = 1; i <= n; ++i) {
    const long long x1 = at(working, i - 1)->x, y1 = at(working, i - 1)->y;
    const long long x2 = at(working, i % n)->x, y2 = at(working, i % n)->y;
    // Counts the edges that a ray to the right meets; i % n closes the ring. An edge covers the
    // rows above its smaller y up to its larger one, so a corner where the outline passes through
    // a row counts once, and horizontal edges, which would divide by zero, drop out. In the square
    // from (0, 0) to (4, 4), point (2, 2) meets only the edge at x 4: one crossing, inside.
    if (std::min(y1, y2) < y && y <= std::max(y1, y2) && x <= std::max(x1, x2) && y1 != y2 &&
        (x1 == x2 || (y - y1) * (x2 - x1) / (y2 - y1) + x1 >= x))
      ++crossings;
  }
  return crossings % 2;
}

int CSelectCntMapPolyGon::isInPolygon02(int x, int y) const {
  const INT_PTR n = working.GetSize();
  if (n == 0) return 0;
  bool inside = false;
  for (INT_PTR i = 0; i < n; ++i) {
    const long long ax = at(working, i)->x, ay = at(working, i)->y;
    const INT_PTR j = i == 0 ? n - 1 : i - 1;
    const long long bx = at(working, j)->x, by = at(working, j)->y;
    // Here an edge includes its smaller y and leaves out its larger, and a point on the edge is no
    // crossing. The two tests therefore differ on the border: in the square from (0, 0) to (4, 4),
    // point (4, 2) is inside for isInPolygon01 and outside here, and (0, 2) the reverse.
    if (((ay <= y && y < by) || (by <= y && y < ay)) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
  }
  return inside ? 1 : 0;
}

int CSelectCntMapPolyGon::findXdirectionPair(int index, const CPoint* p) const {
  const INT_PTR n = working.GetSize();
  if (!p || n < 2 || n < static_cast<INT_PTR>(index) + 2) return -1;
  int right = -1, left = -1, rightCount = 0, leftCount = 0;
  for (INT_PTR i = 0; i < n; ++i) {
    if (i == index) continue;
    const POINT* q = at(working, i);
    if (q->y != p->y || q->x == p->x) continue;
    if (q->x > p->x) {
      ++rightCount;
      if (right < 0 || q->x < at(working, right)->x) right = static_cast<int>(i);
    } else {
      ++leftCount;
      if (left < 0 || q->x > at(working, left)->x) left = static_cast<int>(i);
    }
  }
  // Parity matters only when both sides have points. With p at x 8 and others at 3, 12 and 15, two
  // lie to the right and one to the left, so the answer is the point at 3.
  if (rightCount && leftCount) {
    if (rightCount % 2) return right;
    if (leftCount % 2) return left;
    return -1;
  }
  if (rightCount) return right;
  if (leftCount) return left;
  return -1;
}

int CSelectCntMapPolyGon::isInPolygon(int x, int y, int, int) const {
  if (working.GetSize() == 0 || x < xMin || x > xMax || y < yMin || y > yMax) return 0;
  return isInPolygon02(x, y);
}

int CSelectCntMapPolyGon::resetPolygon() {
  if (outline.GetSize() == 0) return 0;
  release(outline);
  if (working.GetSize() == 0) return 0;
  // The stored bounds stay; isInPolygon still answers 0, because it checks for an empty working
  // list first.
  release(working);
  return 1;
}

// ---- Archive ---------------------------------------------------------------------------------

namespace {

void storeList(CArchive& ar, const CPtrArray& list) {
  ar << static_cast<int>(list.GetSize());
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    const POINT* p = at(list, i);
    if (!p) {
      ar << 0;
      continue;
    }
    ar << 1 << static_cast<int>(p->x) << static_cast<int>(p->y);
  }
}

// The present points of a stored list; every entry takes at least four bytes, so a count that
// the remaining bytes cannot hold is damage.
std::vector<POINT> loadList(CArchive& ar) {
  int n = 0;
  ar >> n;
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), 4)) throw CArchiveException(CArchiveException::badIndex);
  std::vector<POINT> points;
  for (int i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    int x = 0, y = 0;
    ar >> x >> y;
    points.push_back(POINT{x, y});
  }
  return points;
}

}  // namespace

int CSelectCntMapPolyGonqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << xMin << xMax << yMin << yMax;
    storeList(ar, outline);
    storeList(ar, working);
    return 1;
  }
  int bounds[4];
  ar >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3];
  const std::vector<POINT> loadedOutline = loadList(ar);
  const std::vector<POINT> loadedWorking = loadList(ar);
  CPtrArray newOutline, newWorking;
  for (const POINT& p : loadedOutline)
    if (!append(newOutline, p.x, p.y)) {
      release(newOutline);
      throw CArchiveException(CArchiveException::genericException);
    }
  for (const POINT& p : loadedWorking)
    if (!append(newWorking, p.x, p.y)) {
      release(newOutline);
      release(newWorking);
      throw CArchiveException(CArchiveException::genericException);
    }
  // The old points are freed before Copy overwrites the pointers to them. Copy transfers pointers,
  // not points, so the temporary arrays must not be released after it.
  release(outline);
  release(working);
  outline.Copy(newOutline);
  working.Copy(newWorking);
  xMin = bounds[0];
  xMax = bounds[1];
  yMin = bounds[2];
  yMax = bounds[3];
  return 1;
}
