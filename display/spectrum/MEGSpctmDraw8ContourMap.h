// CMEGSpctmDraw8ContourMap and CMEGSpctmDraw8ContourMap01Std: the small spectrogram of one
// channel spectrum that the spectral maps draw at a sensor or beside the map, one pixel per
// point from the drawer's window begin, into the box (left, bottom, right, top).
#pragma once

#include "display/spectrum/MEGSpctmDraw7MColumns.h"

class CSpctmChnlqv;

class CMEGSpctmDraw8ContourMap : public CMEGSpctmDraw7MColumns {
 public:
  CMEGSpctmDraw8ContourMap() = default;
  // The window drawing for m_viewMode 0 and 1, the peak drawing (always split at zero)
  // otherwise; 0 when the spectrum has no array for the component.
  int drawSpctmContourmapx(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int unused,
                           int component);

 protected:
  int drawSpctmContourmapWinView(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int unused,
                                 int component);
  int drawSpctmContourmapPeakView(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int unused,
                                  int component);
  int drawFlag(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int component,
               const SpctmColourRule& rule);
};

class CMEGSpctmDraw8ContourMap01Std : public CMEGSpctmDraw8ContourMap {
 public:
  CMEGSpctmDraw8ContourMap01Std() = default;
  // Polarity values when m_polarity is set, absolute values otherwise.
  int drawSpctmContourmapStd(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int unused,
                             int component);

 protected:
  int drawSpctmContourmap02PolarityValue(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl,
                                         int unused, int component);
  int drawSpctmContourmap01AbsoluteValue(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl,
                                         int unused, int component);
};
