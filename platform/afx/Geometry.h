// Win32 geometry and colour value types: POINT/SIZE/RECT, CPoint/CSize/CRect, COLORREF, RGBQUAD.
#pragma once

#include "afx/Types.h"

#include <algorithm>

// Holds points, sizes, rectangles and colours as plain values that are copied freely and own
// nothing. The classes add arithmetic and tests to the bare structs and no fields of their own,
// and they convert from those structs implicitly. A rectangle includes its left and top edges but
// not its right and bottom ones, and the size, hit and intersection methods all build on that. Its
// edges may be stored in any order until NormalizeRect is called.
struct POINT { LONG x = 0, y = 0; };
struct SIZE { LONG cx = 0, cy = 0; };
struct RECT { LONG left = 0, top = 0, right = 0, bottom = 0; };

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(int x, int y) { cx = x; cy = y; }
  CSize(SIZE s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const CSize& o) const { return !(*this == o); }
  CSize operator+(CSize o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(CSize o) const { return CSize(cx - o.cx, cy - o.cy); }
};

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int px, int py) { x = px; y = py; }
  CPoint(POINT p) : POINT(p) {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void SetPoint(int px, int py) { x = px; y = py; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint operator+(CSize s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(CSize s) const { return CPoint(x - s.cx, y - s.cy); }
  // The distance between two points is a size, while moving a point by a size gives a point again.
  CSize operator-(CPoint p) const { return CSize(x - p.x, y - p.y); }
  CPoint operator+(CPoint p) const { return CPoint(x + p.x, y + p.y); }
  CPoint& operator+=(CSize s) { x += s.cx; y += s.cy; return *this; }
  CPoint& operator-=(CSize s) { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(RECT r) : RECT(r) {}
  // The right and bottom edges lie just outside: corner (10, 20) with size (30, 40) gives right 40
  // and bottom 60.
  CRect(CPoint tl, CSize s) { left = tl.x; top = tl.y; right = tl.x + s.cx; bottom = tl.y + s.cy; }
  CRect(CPoint tl, CPoint br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }
  // Negative while the edges are swapped; Height behaves the same way.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the half toward zero, so edges 0 and 5 give 2, and -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Swapped edges count as empty too. (5, 5, 5, 5) is empty but not null, as IsRectNull wants all
  // four edges to be zero.
  BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // With edges 0 and 10 the coordinates 0 to 9 are inside, so a point on the edge shared by two
  // neighbouring rectangles belongs to just one of them.
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  // Moves each edge outward, so the width grows by twice dx; negative values shrink the rectangle,
  // which is how DeflateRect works.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  BOOL IntersectRect(const RECT& a, const RECT& b) {
    left = std::max(a.left, b.left); top = std::max(a.top, b.top);
    right = std::min(a.right, b.right); bottom = std::min(a.bottom, b.bottom);
    // Rectangles that only touch don't intersect: (0, 0, 10, 10) and (10, 0, 20, 10) give left 10
    // and right 10, width 0, and the result is set to all zeros.
    if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    return TRUE;
  }
  BOOL UnionRect(const RECT& a, const RECT& b) {
    CRect ra(a), rb(b);
    // An empty rectangle is left out, since its coordinates would otherwise stretch the result.
    // When both are empty, b's edges are kept and the result is FALSE.
    if (ra.IsRectEmpty()) { *this = rb; return !IsRectEmpty(); }
    if (rb.IsRectEmpty()) { *this = ra; return TRUE; }
    left = std::min(a.left, b.left); top = std::min(a.top, b.top);
    right = std::max(a.right, b.right); bottom = std::max(a.bottom, b.bottom);
    return TRUE;
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
  // Lets a CRect be passed where a RECT pointer is expected; the pointer is to this object, so
  // writes through it change the rectangle.
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }
};

// A colour reference: red in bits 0-7, green in 8-15, blue in 16-23.
typedef DWORD COLORREF;
// Each value is cut to its low 8 bits so that it can't spill into its neighbour: 256 becomes 0.
// RGB(255, 128, 0) gives 0x0080FF.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A bitmap pixel: blue, green, red, then alpha or a reserved byte.
struct RGBQUAD {
  // Blue comes first here but red is lowest in a COLORREF, so convert field by field and don't
  // copy the raw value.
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};
// Code that steps through 32-bit pixel rows as RGBQUAD relies on there being no padding.
static_assert(sizeof(RGBQUAD) == 4);
