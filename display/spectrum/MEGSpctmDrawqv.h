// CMEGSpctmDrawqv: the complete spectrum drawer with the entry points of its views: the
// one-channel spectrogram, the columns of all channels, the maps' small spectrogram and the
// colour scale, and the mouse mappings of the first two.
#pragma once

#include "display/spectrum/MEGSpctmDraw9File.h"

class CMEGSpctmDrawqv : public CMEGSpctmDraw9File {
 public:
  CMEGSpctmDrawqv() = default;

  // The one-channel view of the class and component: background, then the standard view
  // (polarity or absolute by m_polarity) or the professional one, then the selection texts.
  // 1 whatever was drawn.
  int showSpctmOne(CDC* dc, CRect rect, int spectralClass, int component);
  // The time and frequency point under a point of a spectrogram centred in the rectangle, one
  // pixel per point, clamped to the current channel's spectrum; 0 (both 0) without it.
  int getSampleID4MouseSpctmX(CDC* dc, CPoint point, CRect rect, INT64& timeIdx, INT64& freqIdx, int spectralClass,
                              int component);
  // The column view: background, layout, base lines, names, scale bars, spectra and the time
  // selection of each column. 0 without a current trial.
  int showSpctmMC(CDC* dc, CRect rect, int spectralClass, int component);
  // The column under a point: 1 with the time point (and the frequency point of the row whose
  // spectrum holds the point) inside a spectrum area, 2 with the channel whose name was hit
  // (which becomes current), 1 for nothing, -1 without a current trial.
  int getChnl_TimeFreqPts4MouseInMC(CDC* dc, CPoint point, CRect rect, INT64& timeOrChnl, INT64& freqIdx,
                                    int spectralClass, int component);
  // The maps' small spectrogram; m_endTimeIdx becomes m_beginTimeIdx + (right - left).
  int showSpctmContourMap(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl, int spectralClass,
                          int component);
  // The horizontal standard scale along the bottom, or a vertical scale at the right (the
  // standard one with m_stdDisplay, else the professional one). 1.
  int showSpctmColorScale(CDC* dc, CRect rect, int spectralClass, int component, int bandCount);
};
