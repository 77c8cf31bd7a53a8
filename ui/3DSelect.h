// C3DSelectqv: an axis-aligned box over a volume's grid (centre and size in voxels), the colours
// renderers draw it with, and its archive form "3DSelectqv".
#pragma once

#include "afx/Archive.h"
#include "afx/Geometry.h"
#include "afx/Types.h"

class C3DSelectqv {
 public:
  C3DSelectqv();
  virtual ~C3DSelectqv();
  C3DSelectqv(const C3DSelectqv& other) = default;
  // Copies every field except the cut-edge colour, which stays the target's own.
  C3DSelectqv& operator=(const C3DSelectqv& other);

  // Bounds per axis: location - size / 2 to location + size / 2 (integer halves).
  int getSelectRange(INT64& xLow, INT64& xHigh, INT64& yLow, INT64& yHigh, INT64& zLow, INT64& zHigh) const;
  // The same bounds in length units (times the axis's resolution).
  int getSelect8Pts4Draw(double& xLow, double& xHigh, double& yLow, double& yHigh, double& zLow,
                         double& zHigh) const;
  int getSelectResolution(double rx, double ry, double rz) const;
  // Locations and sizes equal; resolution, colours and flags are not compared.
  bool isSameSelection(const C3DSelectqv* other) const;
  // Position in length units to grid indices; a size > 0 (in length units per axis) replaces
  // the sizes.
  int setLocation(const double position[3], double size);
  // Takes over another box's centre across grids of different resolution; 0 for null.
  int synLocation(const C3DSelectqv* other);
  // Adds the step to every size; sizes below 2 become 2.
  int zoomSize(int step);
  // Lets the user choose the cut-edge colour; 1 when chosen.
  int setDrawCutEdgeColor();
  // 1 when stored or loaded; 0 when a load meets another tag or version (box unchanged).
  int serialize(CArchive& ar);

  int m_nParamA = 4000;
  int m_nParamB = 0;
  int m_nCutEdgeColorMode = 0;  // 0 grey levels, 1 to 3 a single colour channel
  COLORREF m_clrOutline = 0xFFFFFFFF;
  COLORREF m_clrSelect = 0x000000FF;
  COLORREF m_clrNonSelect = 0x00FF0000;
  COLORREF m_clrCutEdge = 0;  // set by setDrawCutEdgeColor; not archived
  INT64 m_nLocX = 0, m_nLocY = 0, m_nLocZ = 0;
  INT64 m_nSizeX = 66, m_nSizeY = 66, m_nSizeZ = 66;
  double m_dResX = 1.0, m_dResY = 1.0, m_dResZ = 1.0;
  int m_bShown = 1;

 private:
  int serialize20050516(CArchive& ar);
};
