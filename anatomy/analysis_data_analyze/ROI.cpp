// The polygon's points, outline and area, and the row-by-row ellipse outline.
#include "anatomy/analysis_data_analyze/ROI.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

CROI::CROI(const CROI& other) { *this = other; }

CROI& CROI::operator=(const CROI& other) {
  if (this == &other) return *this;
  resetPolygon();
  for (INT_PTR i = 0; i < other.count(); ++i) m_points.Add(new CPoint(other.point(i)));
  return *this;
}

CROI::~CROI() { resetPolygon(); }

int CROI::addPt2Polygon(CPoint pt) {
  CPoint* copy = new (std::nothrow) CPoint(pt);
  if (!copy) {
    AfxMessageBox("Add pointer to polygon err");
    return 0;
  }
  try {
    m_points.Add(copy);
  } catch (const std::bad_alloc&) {
    delete copy;
    AfxMessageBox("Add pointer to polygon err");
    return 0;
  }
  return 1;
}

int CROI::resetPolygon() {
  for (INT_PTR i = 0; i < m_points.GetSize(); ++i) delete static_cast<CPoint*>(m_points.GetAt(i));
  m_points.RemoveAll();
  return 1;
}

int CROI::drawPolygon(CDC* dc) {
  if (!dc || count() == 0) return 0;
  const CPoint first = point(0);
  dc->MoveTo(first.x, first.y);
  for (INT_PTR i = 1; i < count(); ++i) dc->LineTo(point(i).x, point(i).y);
  dc->LineTo(first.x, first.y);
  return 1;
}

double CROI::getArea4polygonZS(double zoom, double h, double v) const {
  const INT_PTR n = count();
  if (n == 0) return 0.0;
  // Vertices in millimetres, unrounded: whole millimetres lose much of a small region.
  double sum = 0.0;
  for (INT_PTR i = 0; i < n; ++i) {
    const CPoint a = point(i), b = point((i + 1) % n);
    const double xa = a.x / zoom * h, ya = a.y / zoom * v;
    const double xb = b.x / zoom * h, yb = b.y / zoom * v;
    sum += xa * yb - xb * ya;
  }
  return std::fabs(sum / 2.0);
}

int CEllipseqv::drawEllipse(CDC* dc, int x1, int x2, int y1, int y2) {
  // The full axes are the rectangle's sides, so the outline stays inside the rectangle.
  double major = std::fabs(double(x2) - x1);
  double minor = std::fabs(double(y2) - y1);
  if (major == 0.0 && minor == 0.0) return 0;
  if (!dc) return 1;
  if (major == 0.0 || minor == 0.0) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    return 1;
  }
  double theta = 0.0;
  if (minor > major) {
    std::swap(major, minor);
    theta = 1.570796326794895;
  }
  const double s = std::sin(theta), c = std::cos(theta);
  const double rmaj = 1.0 / ((major / 2) * (major / 2)), rmin = 1.0 / ((minor / 2) * (minor / 2));
  const double g11 = rmaj * c * c + rmin * s * s;
  const double g12 = (rmaj - rmin) * s * c;
  const double g22 = rmaj * s * s + rmin * c * c;
  const double k1 = -g12 / g11, k2 = (g12 * g12 - g11 * g22) / (g11 * g11), k3 = 1.0 / g11;

  // Rows from the centre to the top (the half-height; a hair of slack so that a rounding of
  // the quotient just below a whole number does not lose the last row).
  int ymax = static_cast<int>(std::floor(std::sqrt(std::fabs(k3 / k2)) + 1e-9));
  ymax = std::min(ymax, std::max(y1, y2));
  ymax = std::max(ymax, 1);
  std::vector<int> left(static_cast<size_t>(ymax) + 1), right(static_cast<size_t>(ymax) + 1);
  for (int y = 0; y <= ymax; ++y) {
    const double j1 = k1 * y, j2 = std::sqrt(std::max(0.0, k2 * y * y + k3));
    left[y] = static_cast<int>(std::trunc(j1 - j2));
    right[y] = static_cast<int>(std::trunc(j1 + j2));
  }
  const int xc = static_cast<int>(std::trunc(std::min(x1, x2) + std::fabs(double(x2) - x1) / 2));
  const int yc = static_cast<int>(std::trunc(std::min(y1, y2) + std::fabs(double(y2) - y1) / 2));

  // Each step draws one horizontal run on its row, from the previous row's edge to this one's,
  // both ends included (a line leaves out its last pixel, and the steep sides have runs of one
  // pixel), so the outline closes without gaps: down the right side, then back up the left.
  const auto run = [dc](int from, int to, int y) {
    dc->MoveTo(from, y);
    dc->LineTo(to >= from ? to + 1 : to - 1, y);
  };
  int prev = left[ymax - 1];
  for (int y = -ymax; y <= ymax - 1; ++y) {
    const int x = y < 0 ? right[-y] : -left[y];
    run(xc + prev, xc + x, yc + y);
    prev = x;
  }
  for (int y = ymax; y >= -ymax + 1; --y) {
    const int x = y < 0 ? left[-y] : -right[y];
    run(xc + prev, xc + x, yc + y);
    prev = x;
  }
  return 1;
}
