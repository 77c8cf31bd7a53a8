// The shared sensor extent steps of the trials (see SensorExtent.h).
#include "core/sensors/electric/SensorExtent.h"

#include <algorithm>

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "core/sensors/electric/ContourMap2DInfo.h"

// Gathers points into a bounding box, moves its limits into a layout record, and derives centre,
// size and scaled 2D limits from that record. Points are added first and the box stored
// afterwards. The first point sets both limits, because comparing it with the initial zeros would
// pull the origin into the box.
void SensorBox3D::add(const double p[3]) {
  for (int a = 0; a < 3; ++a) {
    lo[a] = counted ? std::min(lo[a], p[a]) : p[a];
    hi[a] = counted ? std::max(hi[a], p[a]) : p[a];
  }
  ++counted;
}

// Without points this writes zeros over the old limits and returns 0, which tells the caller the
// box was empty.
int SensorBox3D::storeInto(CContourMap2DInfoqv& layout) const {
  layout.xMin3D = lo[0];
  layout.xMax3D = hi[0];
  layout.yMin3D = lo[1];
  layout.yMax3D = hi[1];
  layout.zMin3D = lo[2];
  layout.zMax3D = hi[2];
  return counted;
}

// Limits of -70 and 90 on one axis give centre 10 and size 160.
void centreAndExtent3D(const CContourMap2DInfoqv& layout, double& cx, double& cy, double& cz, double& ex, double& ey,
                       double& ez) {
  cx = (layout.xMin3D + layout.xMax3D) * 0.5;
  cy = (layout.yMin3D + layout.yMax3D) * 0.5;
  cz = (layout.zMin3D + layout.zMax3D) * 0.5;
  ex = layout.xMax3D - layout.xMin3D;
  ey = layout.yMax3D - layout.yMin3D;
  ez = layout.zMax3D - layout.zMin3D;
}

void limits3D(const CContourMap2DInfoqv& layout, double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
              double& zMax) {
  xMin = layout.xMin3D;
  xMax = layout.xMax3D;
  yMin = layout.yMin3D;
  yMax = layout.yMax3D;
  zMin = layout.zMin3D;
  zMax = layout.zMax3D;
}

// The limits are multiplied in place, so a second call scales values that are already scaled.
void scaleLimits2D(CContourMap2DInfoqv& layout, double factor) {
  layout.xMin2D *= factor;
  layout.xMax2D *= factor;
  layout.yMin2D *= factor;
  layout.yMax2D *= factor;
  layout.projScale = factor;
}

bool eegArraySizeAccepted(double ex, double ey, double ez, bool refuseOnNo) {
  const double largest = std::max({ex, ey, ez});
  // Exactly 1.0 and 210.0 pass without a question; a largest side of 0.2 asks.
  if (!(largest < 1.0 || largest > 210.0)) return true;  // a NaN size is not asked about
  CString text;
  text.Format("Electrode array size may be out of range in typical EEG %f (1-210 mm)! Continue?", largest);
  const int answer = AfxMessageBox(text, MB_YESNO);
  return refuseOnNo ? answer != IDNO : answer == IDYES;
}
