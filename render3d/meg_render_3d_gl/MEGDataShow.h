// The colour of a sensor value on a 2D sensor map, CMEGDataShow ... CMEGDataShowqv: a solid
// brush or pen from the OpenGL colour ramp's packed tables, by the dataset's thresholds and
// colour steps.
#pragma once

#include "afx/Geometry.h"
#include "render3d/gl/Index2ColorOpenGLqv.h"

class CBrush;
class CDC;
class CMEGDataqv;
class CPen;

class CMEGDataShow {
 public:
  CMEGDataShow() = default;
  // Both copy the dataset's address and the colour ramp.
  CMEGDataShow(const CMEGDataShow&) = default;
  CMEGDataShow& operator=(const CMEGDataShow&) = default;
  virtual ~CMEGDataShow() = default;

  // With the dataset's 2D colour display on: above the positive threshold the colour of index
  // (value - threshold) / step (the brush) or (value - threshold) * step (the pen), held in
  // 0..510, from the positive table, 2; below the negative threshold |(threshold - value) /
  // step| or (threshold - value) * step from the negative table, 1; otherwise entry 0 of the
  // positive table, 0. A step of 0 under the brush rule gives the last entry; an index that is
  // not a number the first. The object gets a new solid brush (or pen of width 1) of the colour,
  // its old one deleted, and is selected into the device context. 0 with nothing selected for
  // the display off, or a null dataset, device context or object.
  int set2DSensorColorBrush(CDC* dc, CBrush* brush, float value);
  int set2DSensorColorPen(CDC* dc, CPen* pen, float value);

  CMEGDataqv* dataset = nullptr;  // not owned
  CIndex2ColorOpenGLqv colourRamp;

 private:
  // The side of the thresholds (2, 1, 0) and the colour; -1 when nothing is to be selected.
  int pickColour(double value, bool pen, COLORREF& colour) const;
};

class CMEGDataShow3Rend : public CMEGDataShow {};
class CMEGDataShow9File : public CMEGDataShow3Rend {};
class CMEGDataShowqv : public CMEGDataShow9File {};
