// CMEGSpctmDraw6OneChnl and CMEGSpctmDraw6OneChnl01Std: one time-frequency spectrum drawn as a
// spectrogram (time to the right, frequency upward, square cells of m_zoom pixels) in the
// professional views (window, peak) and the standard views (absolute, polarity values), with
// the trial's selection, axes, title and the channel's waveform, and the mouse point mapped
// back to a time and frequency point.
#pragma once

#include "afx/Geometry.h"
#include "display/spectrum/MEGSpctmDraw3Prcs.h"

class CDC;

class CMEGSpctmDraw6OneChnl : public CMEGSpctmDraw3Prcs {
 public:
  // The spectra a group mode draws: 0 the current channel, 1 to 6 the trial's summed spectra.
  enum GroupMode : int { groupChannel = 0, groupMean, groupMin, groupMax, groupPositive, groupNegative, groupRms };

  CMEGSpctmDraw6OneChnl();

  // Fills the rectangle with m_bkColor (with a DC), then the window view (m_viewMode 0, 1) or
  // the peak view.
  int drawOneSpctmColumn(CDC* dc, CRect rect, int spectralClass, int component);
  // The selection's inverted rectangle, cross lines and texts, axis labels and the title.
  int drawOneSpctmSelectInfo(CDC* dc, CRect rect, int spectralClass, int component);
  // Time and frequency axes with ticks and their end labels.
  int drawOneSpctmMeasures(CDC* dc, CRect rect, int spectralClass, int component);
  // The current channel's samples under the spectrogram; nothing (1) for accumulated spectra.
  int drawOneWaveColumn(CDC* dc, CRect rect, int spectralClass, int unused);
  int drawOneWaveColumn_Acum(CDC*, CRect, int, int) { return 1; }
  int linkContourmap2OneShow() { return 1; }
  // The time and frequency point under a point of the spectrogram (not clamped); 0 without a
  // current trial or a zoom that is not positive.
  int getSpctmOneSelect4MousePt(CPoint point, INT64& timeIdx, INT64& freqIdx, int spectralClass, int component);

  bool m_relayout = true;
  bool m_reservedD = true;
  INT64 m_reservedE = 0;
  INT64 m_reservedF = 0;
  INT64 m_reservedG = 0;
  INT64 m_reservedH = 0;
  bool m_showSelection = true;
  bool m_showAxisLabels = false;
  bool m_showTitle = true;
  double m_zoom = 1.0;
  INT64 m_originX = 0;
  INT64 m_originY = 0;
  INT64 m_firstTimeIdx = 0;
  INT64 m_firstFreqIdx = 0;
  int m_groupMode = 0;
  INT64 m_relayoutWave = 0;
  INT64 m_waveBaseY = 0;

 protected:
  // Which view asks for the array: the sizes each one takes from the summed record.
  enum class View { window, peak, absolute, polarity };
  // The array a view draws with its own counts: the current channel's component for group
  // mode 0, else the summed record's array of the mode. The record's sizes decide as the view
  // asks (the window view sums the trial first when they are empty; the absolute view of the
  // current channel has nothing to draw while they are), but the array is always indexed with
  // its own counts.
  struct Plane {
    const double* data = nullptr;
    INT64 timePoints = 0;
    INT64 freqPoints = 0;
  };
  bool planeToDraw(int spectralClass, int component, View view, Plane& plane);
  // Places the spectrogram when m_relayout is set.
  void layout(const CRect& rect, INT64 timePoints, INT64 freqPoints);
  // The cells of the plane from m_firstTimeIdx and m_firstFreqIdx at m_originX, m_originY.
  void drawCells(CDC* dc, const CRect& rect, const Plane& plane, const SpctmColourRule& rule);
  int drawView(CDC* dc, CRect rect, int spectralClass, int component, View view, const SpctmColourRule& rule);

  int drawOneSpctmColumnWindView(CDC* dc, CRect rect, int spectralClass, int component);
  int drawOneSpctmColumnPeakView(CDC* dc, CRect rect, int spectralClass, int component);
  int drawOneSpctmSelectInfo_Acum(CDC* dc, CRect rect, int spectralClass, int component);
  int drawOneSpctmSelectInfo_RTcw(CDC* dc, CRect rect, int spectralClass, int component);
  int drawOneWaveColumn_RTcw(CDC* dc, CRect rect, int spectralClass, int unused);

 private:
  int drawSelectInfo(CDC* dc, CRect rect, int spectralClass, int component, bool accumulated);
  CString titleText();
};

class CMEGSpctmDraw6OneChnl01Std : public CMEGSpctmDraw6OneChnl {
 public:
  CMEGSpctmDraw6OneChnl01Std() = default;
  // Fills with m_bkColor, then the polarity (m_polarity set) or the absolute values.
  int drawOneSpctmColumnStd(CDC* dc, CRect rect, int spectralClass, int component);

 protected:
  int drawOneSpctmColumn2PolarityValue(CDC* dc, CRect rect, int spectralClass, int component);
  int drawOneSpctmColumn01AbsoluteValue(CDC* dc, CRect rect, int spectralClass, int component);
};
