// CDrawIcaWave to CDrawIcaWaveqv: the drawer of the independent components of the current
// trial's ICA data: an overlay around one baseline, a grid of columns with one row per shown
// component (name, trace, value), or both side by side; its time grid, selection, scales, mouse
// hit tests and settings archive. All state is in the base; the layers add operations.
#pragma once

#include "analysis/wave_result/show/WaveResultDrawBase.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <vector>

class CArchive;
class CArrayMEDataSetqv;
class CDC;
class CFaceIcaqv;
class CMDTrialqv;
class CMEGDataqv;
class CTrialIcaDataqv;

// The layout state and its common operations are in CWaveResultDrawBase; here the ICA facade
// and the selection's pixel positions its archive holds.
class CDrawIcaWave : public CWaveResultDrawBase {
 public:
  CDrawIcaWave();
  // Re-reads the current dataset, trial and ICA facade; 1 when the trial has an ICA facade.
  int updateMEGData() override;
  int showChannel(const CString& name);
  INT64 getCurrentDrawChannelNo();
  int setChannelNameOffSet(CDC* dc, CRect rect);

  CFaceIcaqv* curIca = nullptr;
  INT64 selPixelBegin = 40;
  INT64 selPixelEnd = 40;

 protected:
  // The current ICA data of the facade; null without one.
  CTrialIcaDataqv* icaData() const;
  double zoom() const;
  // The drawn components in row order: shown and holding a wave.
  std::vector<int> drawnComponents() const;
  int columnRows() const override;
};

class CDrawIcaWave01Background : public CDrawIcaWave {
 public:
  INT64 addDrawBeginSampleIDXTime(INT64 pixels);
  int setDrawBeginSampleIDX(INT64 sample);
  int getDrawBeginSampleIDX() const { return static_cast<int>(beginSample); }
  INT64 addBaseLineY(INT64 dy) { return baseLineY += dy; }
  int drawSelectLineTime(CDC* dc, CRect rect);
};

class CDrawIcaWave02Overlay : public CDrawIcaWave01Background {
 public:
  int drawOverlay_All(CDC* dc, CRect rect);
  int drawOverlay_AllInfo(CDC* dc, CRect rect);

 protected:
  // One component's trace from x0 at baseline y0; decimated to min-max pairs below 0.5 pixels a
  // sample, else one point a sample clamped to [top, bottom] when clamp is set.
  void trace(CDC* dc, const double* wave, INT64 count, INT64 x0, INT64 right, INT64 y0, double factor, bool clamp,
             INT64 top, INT64 bottom);
};

// Rows are at least a text line apart: where the components do not fit the columns, each column
// holds the rows that do and the components after them are not drawn. A row's name, value and
// trace stay in the band the row owns about its baseline, the value being the row's own.
class CDrawIcaWave03Column : public CDrawIcaWave02Overlay {
 public:
  int _drawColumnChannelName(CDC* dc, CRect rect) override;
  int _drawColumnDataValues(CDC* dc, CRect rect) override;
  int drawColumnTime(CDC* dc, CRect rect);
  // A component's value as its row shows it, in the components' own unit "u": "%0.0f u", and
  // from 1000 on "%0.2f u" of the value / 1000.
  static CString valueText(double value);
};

// Step-wise drawing in the column layout: one sample a call, row i showing component i of the
// facade's entry i (entries whose show byte is set).
class CDrawIcaWave04Movie : public CDrawIcaWave03Column {
 public:
  // Lays out the columns and starts the drawing at step 0; 0 without ICA data.
  int initWaveFormMovie(CDC* dc, CRect rect);
  // Draws the next step and returns the sample shown; 0 when there is nothing to draw.
  unsigned drawWaveFormMovie(CDC* dc, CRect rect);
};

class CDrawIcaWave09File : public CDrawIcaWave04Movie {
 public:
  // Tag "ICAWAVE", version 20161109; 0 (settings unchanged) for another tag or version.
  int serializeqv(CArchive& ar);
};

class CDrawIcaWaveqv : public CDrawIcaWave09File {
 public:
  int draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list);
  int autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitScale, bool fitBaseLine);
  // The default window of the current ICA data in a view of rect: from its first sample, the
  // horizontal scale that puts all its samples on the traces of the layout (each column's trace
  // less its value area); 0 without ICA data.
  int fitWholeTrial(CRect rect);
  // The view of ICA data not shown yet: in the column layout a column count that fits the view
  // (and follows it from then on), the whole trial (fitWholeTrial), and the facade's amplitude
  // factor and the row band fitted from the shown components, so that the typical component
  // spans two thirds of its row; dc measures the value area. 0 without ICA data.
  int fitView(CDC* dc, CRect rect);
  // After a resize or a change of layout or column count: span and amplitude stay what they
  // were relative to the trace and the row last fitted. 0 before a fit or without ICA data.
  int refitView(CRect rect);
  // The sample under the mouse (hit 1), or in a name area of the columns the component made
  // current (hit 2, its index returned); 0 and hit unchanged otherwise.
  INT64 getSampleID4Mouse(CDC* dc, CPoint point, CRect rect, int& hit);
  // The sample part of getSampleID4Mouse, without changing anything.
  INT64 setMarkPt4Mouse(INT64 x, CRect rect);
  // 1 when x lies on the selection as last drawn (inside a range, or within 2 pixels of a single
  // sample's line).
  int isSelectLine(INT64 x, CRect rect);
  // Centres the view and the selection (its length kept) on a latency; the begin sample.
  int setShowLatencyX(double latencyMs);
};
