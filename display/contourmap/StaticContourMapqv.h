// CStaticContourMapqv: the complete contour-map control. It paints the whole picture (waves or
// field, lines, clip and colour scale, then sensors, names, texts and the head outline) into its
// memory bitmap and copies that to the window.
#pragma once

#include "display/contourmap/StaticContourMap07Operation.h"

class CStaticContourMapqv : public CStaticContourMap08bEeg {
  DECLARE_DYNAMIC(CStaticContourMapqv)
 public:
  CStaticContourMapqv() = default;
  ~CStaticContourMapqv() override = default;

  // The whole picture into memDC (made at the control's client size, or at clientRect's size
  // without a window, when missing). 0 without a trial, without a 2D layout or for an empty
  // size. A failure of a data step is written into the picture (lastMapError).
  int renderMap(CDC* target);
  // Forty blocks of the two colour tables at the right edge, positive above the middle.
  int drawColourScale(CDC* target);
  int drawClickedSensorInfo(CDC* target);
  // The selection's latencies and samples at the bottom left.
  int drawTimeInfo(CDC* target);
  // An ellipse over the grid's rectangle with a nose and two ears.
  int drawHeadOutline(CDC* target);
  // A small wave of the selected segment at every sensor (wave mode), the current channel in
  // red and once more enlarged in the band at the bottom.
  int drawSensorWaves(CDC* target, int x0, int y0, int width, int height, int mirror);
  // The same with every wave starting at its sensor, ten samples before the segment.
  int drawSensorWavesFromStart(CDC* target, int x0, int y0, int width, int height, int mirror);
  // The values (and lines, by mapType) again after the selection moved. 1.
  int updateForNewSelection();
  int updateValuesForMapType();

  // The text of the time information for the dataset's selection.
  CString timeInfoText();

  // The font chooser for the sensor names, preset with their font and the text colour. On OK
  // the names take the chosen font and the texts its colour (until a paint sets the colours of
  // the colour mode again). 1 when a font was taken.
  int chooseSensorNameFont();
  // The same chooser, kept under its older name.
  int chooseTextFont() { return chooseSensorNameFont(); }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int drawWaves(CDC* target, int x0, int width, int height, int mirror, bool fromStart);
};
