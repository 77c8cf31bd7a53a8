// The 2D sensor colours.
#include "render3d/meg_render_3d_gl/MEGDataShow.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "dataset/megdata/MEGDataqv.h"

#include <cmath>
#include <limits>

namespace {

// A distance in colour steps as a table index: truncated, held in 0..510; not a number gives 0.
size_t rampIndex(double steps) {
  // This last index relies on pickColour having refused tables of 510 entries or fewer.
  constexpr double kLast = 510;
  // Written as a negated test because every comparison with NaN is false; NaN must not reach the
  // cast, whose result would be undefined.
  if (!(steps > 0.0)) return 0;
  return steps >= kLast ? size_t(kLast) : size_t(steps);
}

double brushSteps(double distance, double step) {
  return step == 0.0 ? std::numeric_limits<double>::infinity() : distance / step;
}

}  // namespace

int CMEGDataShow::pickColour(double value, bool pen, COLORREF& colour) const {
  if (!dataset) return -1;
  const CDatasetDisplay& display = dataset->getDisplaySettings();
  if (display.sensors.showActiveSensors == 0) return -1;
  const CColourScale& scale = display.sensors.colours2D;
  if (colourRamp.redYellowColors.size() <= 510 || colourRamp.blueCyanColors.size() <= 510) return -1;
  if (value > scale.thresholdPositive) {
    const double d = value - scale.thresholdPositive;
    // With threshold 2, value 5 and step 0.5 the brush takes 3 / 0.5 = entry 6, the pen 3 * 0.5 =
    // 1.5, truncated to entry 1.
    colour = colourRamp.redYellowColors[rampIndex(pen ? d * scale.stepPositive : brushSteps(d, scale.stepPositive))];
    return 2;
  }
  if (value < scale.thresholdNegative) {
    const double d = scale.thresholdNegative - value;
    // The distance is positive here, so fabs matters only for a negative step: the brush then
    // still gets a usable index, while the pen's negative product ends at entry 0.
    colour = colourRamp.blueCyanColors[rampIndex(pen ? d * scale.stepNegative
                                                     : std::fabs(brushSteps(d, scale.stepNegative)))];
    return 1;
  }
  // A value exactly on a threshold fails both strict tests and lands here, as does NaN.
  colour = colourRamp.redYellowColors[0];
  return 0;
}

int CMEGDataShow::set2DSensorColorBrush(CDC* dc, CBrush* brush, float value) {
  COLORREF colour = 0;
  const int side = dc && brush ? pickColour(value, false, colour) : -1;
  if (side < 0) return 0;
  // The old GDI brush is released first, because CreateSolidBrush attaches a new handle to the
  // same object.
  brush->DeleteObject();
  brush->CreateSolidBrush(colour);
  dc->SelectObject(brush);
  return side;
}

int CMEGDataShow::set2DSensorColorPen(CDC* dc, CPen* pen, float value) {
  COLORREF colour = 0;
  const int side = dc && pen ? pickColour(value, true, colour) : -1;
  if (side < 0) return 0;
  pen->DeleteObject();
  pen->CreatePen(PS_SOLID, 1, colour);
  dc->SelectObject(pen);
  return side;
}
