// The response plot: its table, the line shown and its painting.
#include "analysis/data_process/StaticFreRespPlot.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <algorithm>
#include <cmath>
#include <new>

// Keeps its own copy of a table and paints one line of it, a row or, in column mode, a column.
// setViewData copies the values in, setViewIndex and nextViewIndex choose the line, and OnPaint
// asks linePoints for the pixels, which first calls updateViewRange to clamp the index and find
// the line's range. rows and columns must match the allocated table, because freeing, clamping and
// reading rely on them. The setters do not repaint; that is left to the caller.
IMPLEMENT_DYNAMIC(CStaticFreRespPlot, CStatic)

BEGIN_MESSAGE_MAP(CStaticFreRespPlot, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticFreRespPlot::~CStaticFreRespPlot() { freeViewData(); }

double** CStaticFreRespPlot::allocRows2D(INT64 rowCount, INT64 columnCount, bool zero) {
  if (rowCount <= 0 || columnCount <= 0) return nullptr;
  double** t = new (std::nothrow) double*[static_cast<size_t>(rowCount)];
  if (t) {
    // Null entries let freeRows2D run over a half-built table, as delete[] on null does nothing.
    // That call also nulls t, which leads to the message below.
    std::fill(t, t + rowCount, nullptr);
    for (INT64 r = 0; r < rowCount; ++r) {
      t[r] = zero ? new (std::nothrow) double[static_cast<size_t>(columnCount)]()
                  : new (std::nothrow) double[static_cast<size_t>(columnCount)];
      if (!t[r]) {
        freeRows2D(rowCount, &t);
        break;
      }
    }
  }
  if (!t) AfxMessageBox("Has enough memory?");
  return t;
}

// rowCount must be the count the table was allocated with. The table is passed by address so that
// the caller's pointer ends up null and a second call just returns 0.
int CStaticFreRespPlot::freeRows2D(INT64 rowCount, double*** t) {
  if (!t || !*t) return 0;
  for (INT64 r = 0; r < rowCount; ++r) delete[] (*t)[r];
  delete[] *t;
  *t = nullptr;
  return 1;
}

// A table of the same size is overwritten in place. Null values with unchanged counts return false
// and leave the old table held.
bool CStaticFreRespPlot::setViewData(double** values, INT64 rowCount, INT64 columnCount, CString text) {
  if (rowCount != rows || columnCount != columns) freeViewData();
  if (!values || rowCount <= 0 || columnCount <= 0) return false;
  if (!table) {
    table = allocRows2D(rowCount, columnCount, false);
    if (!table) return false;
  }
  rows = rowCount;
  columns = columnCount;
  for (INT64 r = 0; r < rows; ++r) std::copy(values[r], values[r] + columns, table[r]);
  title = text;
  return true;
}

int CStaticFreRespPlot::freeViewData() {
  // The arrays must be freed while rows still holds their count.
  freeRows2D(rows, &table);
  rows = 0;
  columns = 0;
  return 1;
}

int CStaticFreRespPlot::setViewIndex(INT64 index) {
  const INT64 L = lineCount();
  if (L <= 0) return 0;
  // The clamp below also runs for -1, since switching columnMode can leave the index past the last
  // line.
  if (index == -1) index = viewIndex;
  viewIndex = std::clamp<INT64>(index, 0, L - 1);
  return 1;
}

int CStaticFreRespPlot::nextViewIndex() {
  const INT64 L = lineCount();
  if (L <= 0) return 0;
  INT64 next = viewIndex + 1;
  if (next < 0) next = L - 1;
  if (next >= L) next = 0;
  viewIndex = next;
  return 1;
}

int CStaticFreRespPlot::updateViewRange() {
  if (!table || rows <= 0 || columns <= 0) return 0;
  setViewIndex(-1);
  // Across the line: the rows in column mode, the columns otherwise.
  const INT64 L = columnMode ? rows : columns;
  // valueAt reads through viewIndex, so this is in bounds only after the clamp above.
  valueMin = valueMax = valueAt(0);
  for (INT64 i = 1; i < L; ++i) {
    valueMin = std::min(valueMin, valueAt(i));
    valueMax = std::max(valueMax, valueAt(i));
  }
  return 1;
}

std::vector<CPoint> CStaticFreRespPlot::linePoints(const CRect& c) {
  std::vector<CPoint> points;
  if (!table || rows <= 0 || columns <= 0 || !updateViewRange()) return points;
  const INT64 L = columnMode ? rows : columns;
  const double m = margin;
  const double width = c.right - c.left, height = c.bottom - c.top;
  points.reserve(static_cast<size_t>(L));
  if (minMaxMode) {
    // A constant line has no range; 1.0 avoids the division by zero and puts the line on the
    // bottom edge.
    const double range = valueMax - valueMin != 0 ? valueMax - valueMin : 1.0;
    const double sx = (width - m) / static_cast<double>(L), sy = (height - m) / range;
    for (INT64 i = 0; i < L; ++i)
      points.emplace_back(static_cast<int>(std::trunc(c.left + i * sx)),
                          static_cast<int>(std::trunc(c.bottom - (valueAt(i) - valueMin) * sy)));
  } else {
    // Twice the largest magnitude gives both signs the same scale: for values from -5 to 5 A is
    // 10, and a height of 104 with margin 2 gives 10 pixels per unit.
    double A = 2 * std::max(std::fabs(valueMin), std::fabs(valueMax));
    if (A == 0) A = 1;
    const double sx = (width - 2 * m) / static_cast<double>(L), sy = (height - 2 * m) / A;
    const double centre = std::trunc(height * 0.5);
    for (INT64 i = 0; i < L; ++i)
      points.emplace_back(static_cast<int>(std::trunc(c.left + m + i * sx)),
                          static_cast<int>(std::trunc(c.bottom + m - sy * valueAt(i) - centre)));
  }
  return points;
}

void CStaticFreRespPlot::OnPaint() {
  // Building the CPaintDC validates the update region, so it comes before the early return;
  // otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  CRect c;
  GetClientRect(&c);
  CBrush black(RGB(0, 0, 0));
  dc.FillRect(&c, &black);
  const int width = c.right - c.left, height = c.bottom - c.top;

  CPen grid(PS_SOLID, 1, RGB(0, 255, 0));
  CPen* previous = dc.SelectObject(&grid);
  const int D = gridDivisions;
  if (D > 1) {
    for (int i = 1; i < D; ++i) {
      const int x = static_cast<int>(std::trunc(c.left + i * static_cast<double>(width) / D));
      dc.MoveTo(x, 0);
      dc.LineTo(x, height);
    }
    for (int i = 1; i < D; ++i) {
      const int y = static_cast<int>(std::trunc(c.top + i * static_cast<double>(height) / D));
      dc.MoveTo(0, y);
      dc.LineTo(width, y);
    }
  }
  CPen centre(PS_DASH, 2, RGB(255, 0, 0));
  dc.SelectObject(&centre);
  dc.MoveTo(0, static_cast<int>(std::trunc(height * 0.5)));
  dc.LineTo(width, static_cast<int>(std::trunc(height * 0.5)));
  dc.MoveTo(static_cast<int>(std::trunc(width * 0.5)), 0);
  dc.LineTo(static_cast<int>(std::trunc(width * 0.5)), height);

  const std::vector<CPoint> points = linePoints(c);
  if (!points.empty()) {
    CPen line(PS_SOLID, 1, minMaxMode ? RGB(255, 0, 255) : RGB(255, 255, 0));
    dc.SelectObject(&line);
    dc.MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) dc.LineTo(points[i]);
  }
  dc.SelectObject(previous);
}
