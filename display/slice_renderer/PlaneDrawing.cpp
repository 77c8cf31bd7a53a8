// Drawing helpers shared by the 2D renderers.
#include "display/slice_renderer/PlaneDrawing.h"

#include "afx/String.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Draws the overlays of a plane view and works out where its image lies in the window. DcTextState
// brackets text drawing such as drawEdgeLetters, which uses whatever font and colours the DC
// holds. Both ellipse functions check their half-axes and then share one mask tracer, while the
// two fit functions differ in what they return as origin and end. Outlines use the pen already
// selected in the DC.
DcTextState::DcTextState(CDC& dc, CFont* font, COLORREF text) : m_dc(dc) {
  m_text = dc.SetTextColor(text);
  m_back = dc.SetBkColor(0x000000);
  m_font = font ? dc.SelectObject(font) : nullptr;
}

DcTextState::~DcTextState() {
  m_dc.SetTextColor(m_text);
  m_dc.SetBkColor(m_back);
  // Null when no font was given, so the DC's own font was never replaced.
  if (m_font) m_dc.SelectObject(m_font);
}

void drawEdgeLetters(CDC& dc, int x0, int y0, int width, int height, const PlaneLetters& letters) {
  const CString right(letters.right), left(letters.left), top(letters.top), bottom(letters.bottom);
  const CSize sl = dc.GetTextExtent(left), sr = dc.GetTextExtent(right), st = dc.GetTextExtent(top);
  const int midY = static_cast<int>((height - sl.cy) * 0.5 + y0);
  dc.TextOut(x0, midY, left);
  dc.TextOut(x0 + width - sr.cx, midY, right);
  const int midX = static_cast<int>((width - st.cx) * 0.5 + x0);
  dc.TextOut(midX, y0, top);
  dc.TextOut(midX, y0 + height - st.cy, bottom);
}

int drawEllipseOutlineMask(CDC* dc, int boxLeft, int top, int bottom, double centreColumn, int a, int b,
                           double angle) {
  // With a = 2, b = 1 and no turn the mask is 4 by 6, centred on row 1, column 2. The test below
  // is strict, so only row 1, columns 1 to 3, is inside.
  const int rows = 2 * b + 2, cols = 2 * a + 2;
  std::vector<unsigned char> mask;
  try {
    mask.assign(static_cast<size_t>(rows) * cols, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // A turned ellipse can reach the longer half-axis in either direction, so both loops run that
  // far.
  const int m = std::max(a, b);
  const double c = std::cos(angle), s = std::sin(angle);
  for (int i = -m; i <= m; ++i)
    for (int j = -m; j <= m; ++j) {
      // Divides by both half-axes, so callers must pass a and b above 0.
      const double u = (j * c + i * s) / b, w = (i * c - j * s) / a;
      const int row = b + j, col = a + i;
      // A turned ellipse reaches past the box of its unturned axes; those cells are left out.
      if (u * u + w * w < 1 && row >= 0 && row < rows && col >= 0 && col < cols)
        mask[static_cast<size_t>(row) * cols + col] = 1;
    }
  const int cx = static_cast<int>(centreColumn);
  for (int side = 0; side < 2; ++side) {
    dc->MoveTo(cx, top);
    // A row without an inside cell adds no point; the next line then runs straight across it.
    for (int r = 0; top + r < bottom && r < rows; ++r) {
      const unsigned char* line = &mask[static_cast<size_t>(r) * cols];
      if (side == 0) {
        for (int col = 0; col < cols; ++col)
          if (line[col]) {
            dc->LineTo(boxLeft + col, top + r);
            break;
          }
      } else {
        for (int col = cols - 1; col >= 0; --col)
          if (line[col]) {
            // Column col lies col - a pixels from the centre on both sides.
            dc->LineTo(boxLeft + col, top + r);
            break;
          }
      }
    }
    dc->LineTo(cx, bottom);
  }
  return 1;
}

void fitPlaneIntoWindow(INT64 width, INT64 height, INT64 w, INT64 h, bool fit, bool centre, double& zoom, INT32& left,
                        INT32& top, INT32& right, INT32& bottom) {
  INT64 iw, ih;
  if (fit) {
    // An empty axis gives the smallest zoom rather than a division by zero.
    INT64 z = std::min(w > 0 ? width / w : 1, h > 0 ? height / h : 1);
    z = std::max<INT64>(z, 1);
    // For a 1000 x 600 window and a 300 x 250 image the quotients are 3 and 2, so the zoom is 2,
    // the drawn size 600 x 500 and the centred origin (200, 50). An image larger than the window
    // gives quotient 0, raised to 1, and its end then lies past the window.
    zoom = static_cast<double>(z);
    iw = w * z, ih = h * z;
  } else {
    iw = static_cast<INT64>(w * zoom), ih = static_cast<INT64>(h * zoom);
  }
  if (centre) {
    left = static_cast<INT32>(std::max<INT64>((width - iw) / 2, 0));
    top = static_cast<INT32>(std::max<INT64>((height - ih) / 2, 0));
  }
  right = static_cast<INT32>(left + iw);
  bottom = static_cast<INT32>(top + ih);
}

int drawBoxEllipse(CDC* dc, int left, int top, int right, int bottom) {
  if (!dc || left >= right || top >= bottom) return 0;
  const int a = static_cast<int>((right - left) * 0.5), b = static_cast<int>((bottom - top) * 0.5);
  // A box one pixel wide or high halves to 0 and stops here, before the mask test would divide by
  // it.
  if (a <= 0 || b <= 0) return 0;
  return drawEllipseOutlineMask(dc, left, top, bottom, (left + right) * 0.5, a, b, 0.0);
}

int drawTurnedEllipse(CDC* dc, int cx, int cy, int rx, int ry, double angle) {
  if (!dc || rx <= 0 || ry <= 0) return 0;
  return drawEllipseOutlineMask(dc, cx - rx, cy - ry, cy + ry, cx, rx, ry, angle);
}

int drawRectOutline(CDC* dc, CPoint p1, CPoint p2) {
  if (!dc) return 0;
  dc->MoveTo(p1.x, p1.y);
  dc->LineTo(p2.x, p1.y);
  dc->LineTo(p2.x, p2.y);
  dc->LineTo(p1.x, p2.y);
  dc->LineTo(p1.x, p1.y);
  return 1;
}

bool fitPlaneAroundCentre(CRect window, bool sized, INT64 w, INT64 h, bool fit, double& zoom, INT32& left,
                          INT32& top, INT32& right, INT32& bottom) {
  const int ww = window.Width(), wh = window.Height();
  left = static_cast<INT32>(ww * 0.5);
  top = static_cast<INT32>(wh * 0.5);
  if (!sized) return false;
  if (fit) zoom = std::max(1.0, std::min(static_cast<double>(ww) / w, static_cast<double>(wh) / h));
  // Here the end is the drawn size alone, without the origin added, and the zoom may be
  // fractional: 200 x 100 in a 500 x 400 window gives zoom 2.5, origin (250, 200) and end (500,
  // 250).
  right = static_cast<INT32>(zoom * w);
  bottom = static_cast<INT32>(zoom * h);
  return true;
}
