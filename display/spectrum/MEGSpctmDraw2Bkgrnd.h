// CMEGSpctmDraw2Bkgrnd: what surrounds the spectrograms: the colour scales, the frequency
// scale bar and the trial's selected time range; and the move of the first displayed time
// point. The cross-channel spectrum display derives its drawer from this layer.
#pragma once

#include "afx/Geometry.h"
#include "display/spectrum/MEGSpctmDraw.h"

class CDC;

class CMEGSpctmDraw2Bkgrnd : public CMEGSpctmDraw {
 public:
  CMEGSpctmDraw2Bkgrnd() = default;

  // The class's frequency range as a bar of one pixel per frequency point; without the range
  // "Get spectrum frequency range error" is written at (0, 0) and the result is 0.
  int drawSpctmScaleBar(CDC* dc, CRect rect, int spectralClass, int unused);
  // Colour scales of bandCount bands (one more when odd, at least 6); 0 for a rectangle of 4
  // pixels or less either way, without a DC or without a trial with channels.
  int drawSpctmColorScalePro(CDC* dc, CRect rect, int unused1, int unused2, int bandCount);
  int drawSpctmColorScaleStdVtc(CDC* dc, CRect rect, int unused1, int unused2, int bandCount);
  int drawSpctmColorScaleStdHrz(CDC* dc, CRect rect, int unused1, int unused2, int bandCount);
  // The 20-band colour scale of a window's client area: a 20-pixel strip along the bottom when
  // horizontal, else a 30-pixel strip 60 pixels in from the right (standard or professional).
  int drawWindowColorScale(CDC* dc, const CRect& client, int spectralClass, int component);
  // m_beginTimeIdx + delta within the class's time points; the new index (0 without data).
  INT64 addDrawBeginSampleIDXSpctm(INT64 delta, int spectralClass, int unused);
  // The trial's selected time range inverted, one pixel per time point from m_beginTimeIdx,
  // with its latencies above it.
  int drawSpctmSelectLine(CDC* dc, CRect rect, int spectralClass, int component);

 protected:
  // The bands of a scale: count n, half h, band size b and the rectangle's width and height.
  struct Bands {
    int n = 6, h = 3, b = 0, width = 0, height = 0;
  };
  bool scaleBands(CDC* dc, const CRect& rect, int bandCount, Bands& bands);
  // Fills the bands from one ramp or from the pair.
  void fillBands(CDC* dc, const CRect& rect, const Bands& bands, bool vertical, bool pair) const;
  void scaleLabel(CDC* dc, int x, int y, double value) const;
  void scaleLabelAbove(CDC* dc, int x, int top, double value) const;
};
