// CROI / CROIqv, the free-hand polygon the MRI viewer draws point by point, with its area in
// mm², and CEllipseqv, which draws the outline of an ellipse for the ellipse-area tool.
#pragma once

#include "afx/Collections.h"
#include "afx/Geometry.h"

class CDC;

class CROI {
 public:
  CROI() = default;
  // Copies hold their own points.
  CROI(const CROI& other);
  CROI& operator=(const CROI& other);
  virtual ~CROI();

  // Appends a copy of pt; 0 with "Add pointer to polygon err" when it cannot be allocated.
  int addPt2Polygon(CPoint pt);
  int resetPolygon();
  // The closed outline with dc's pen; 0 for an empty polygon.
  int drawPolygon(CDC* dc);
  // Area in mm² of the polygon in window pixels seen at `zoom` pixels per voxel and spacing
  // h, v mm per voxel (shoelace on the vertices in millimetres); 0 when empty.
  double getArea4polygonZS(double zoom, double h, double v) const;

  INT_PTR count() const { return m_points.GetSize(); }
  CPoint point(INT_PTR i) const { return *static_cast<const CPoint*>(m_points.GetAt(i)); }

 protected:
  CPtrArray m_points;  // CPoint*, owned, in drawing order
};

class CROIqv : public CROI {
 public:
  CROIqv() = default;
  ~CROIqv() override = default;
};

class CEllipseqv {
 public:
  CEllipseqv() = default;
  CEllipseqv(const CEllipseqv&) {}
  CEllipseqv& operator=(const CEllipseqv&) { return *this; }
  virtual ~CEllipseqv() = default;

  // Outline of the axis-parallel ellipse inscribed in the rectangle with corners (x1, y1) and
  // (x2, y2) (both x first), with dc's pen. 0 (nothing drawn) when both sides are 0; a side of
  // 0 draws the line between the corners.
  int drawEllipse(CDC* dc, int x1, int x2, int y1, int y2);
  int computeSums() { return 1; }
  int getMoments() { return 1; }
  int getEllipseParam() { return 1; }
  double sqr(double x) { return x * x; }
};
