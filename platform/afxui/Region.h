// CRgn: regions as GDI's hit tests see them; only the elliptic region, which the map clips use.
#pragma once

#include "afxui/DC.h"


class CRgn : public CGdiObject {
 public:
  CRgn() = default;
  // The ellipse inscribed in the rectangle (right and bottom outside, as for GDI's regions);
  // FALSE for an empty rectangle.
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  // Whether the pixel (x, y) belongs to the region: its centre lies inside the ellipse.
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  // The bounding rectangle; NULLREGION without a region, else SIMPLEREGION.
  int GetRgnBox(LPRECT rect) const;
  BOOL DeleteObject() override;
  int GetObject(int count, LPVOID buffer) const override { return 0; }

 private:
  RECT m_box{0, 0, 0, 0};
};
