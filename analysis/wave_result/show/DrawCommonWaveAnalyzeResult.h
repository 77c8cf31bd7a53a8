// CDrawCommonWaveAnalyzeResult to CDrawCommonWaveAnalyzeResultqv: the drawer of the wave-analysis
// result series of every channel of the current trial: an overlay around one baseline, a grid of
// columns with one row per drawn channel (name, trace, value), or both side by side; its time
// grid, scales, mouse hit tests, step-wise drawing and settings archive. All state is in the
// base; the layers add operations. Nothing is copied: every operation re-reads the dataset list.
#pragma once

#include "analysis/wave_result/show/WaveResultDrawBase.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <utility>
#include <vector>

class CArchive;
class CArrayMEDataSetqv;
class CChnlWaveAnalyzedResultqv;
class CDC;
class CMDTrialqv;
class CMEGDataqv;

// The layout state and its common operations are in CWaveResultDrawBase; here the result
// series shown, the current result object and the step-wise drawing.
class CDrawCommonWaveAnalyzeResult : public CWaveResultDrawBase {
 public:
  CDrawCommonWaveAnalyzeResult() = default;
  // Re-reads the current dataset, trial and the current channel's result object A; 1 when the
  // trial has a current channel.
  int updateMEGData() override;
  int showChannel(const CString& name);
  INT64 getCurrentDrawChannelNo();
  int setChannelNameOffSet(CDC* dc, CRect rect);

  CChnlWaveAnalyzedResultqv* curResult = nullptr;
  int resultIndex = 0;   // 0 object A, 1 object C, 2 object X
  int resultKind = 0;    // 0 frequency, 1 entropy, 2 Hilbert, 3 statistics
  int resultSeries = 0;
  // The amplitude of the channels of each unit over the shown kind's zoom (1 for a unit not
  // listed), so that channels of different units (planar gradiometers in fT/cm beside
  // magnetometers in fT) are each drawn at their own size: set by the fit to the view, not
  // archived.
  std::vector<std::pair<CString, double>> unitGains;

 protected:
  // One drawn channel: its index in the trial, its series and its unit's gain over the zoom.
  struct Drawn {
    int channel;
    const double* values;
    INT64 count;
    double gain = 1.0;
  };
  // The unit a drawn channel's series is in: the channel's for spectra and Hilbert series, none
  // (empty) for kinds and series that have none.
  CString seriesUnit(int channel) const;
  // The channels drawn, in index order: shown, good when only good ones are shown, and holding
  // the chosen series.
  std::vector<Drawn> drawnChannels() const;
  // The amplitude factor of the shown kind; 1 when it is not a finite positive number.
  double zoom() const;
  // The value of a drawn channel at sample s as its value column writes it: in the channel's
  // unit for spectra and Hilbert series, without one for kinds and series that have none
  // (entropy, statistics, phase).
  CString valueText(const Drawn& d, long long s) const;
  INT64 totalSamples() const;
  // The layout takes a row for every channel of the trial; a shown channel without results of
  // the kind takes no baseline.
  int columnRows() const override;
  int baselineRows() const override;
};

class CDrawCommonWaveAnalyzeResult01Bkgrnd : public CDrawCommonWaveAnalyzeResult {
 public:
  INT64 addDrawBeginSampleIDXTime(INT64 pixels);
  int setDrawBeginSampleIDX(INT64 sample);
  int getDrawBeginSampleIDX() const { return static_cast<int>(beginSample); }
  INT64 addBaseLineY(INT64 dy) { return baseLineY += dy; }
  int drawMarksLine(CDC*, CRect) { return 1; }
  // The selection is shown only through the value column; nothing is drawn.
  int drawSelectLineTime(CDC* dc, CRect rect);
};

class CDrawCommonWaveAnalyzeResult02Overlay : public CDrawCommonWaveAnalyzeResult01Bkgrnd {
 public:
  int drawOverlay(CDC* dc, CRect rect) { return drawOverlay_All(dc, rect); }
  int drawOverlay_All(CDC* dc, CRect rect);
  int drawOverlay_All_fast(CDC* dc, CRect rect);
  int drawOverlay_All_normal(CDC* dc, CRect rect);
  int drawOverlay_AllInfo(CDC* dc, CRect rect);

 protected:
  // One trace from x0 at baseline y0: min-max pairs per group of 1 / scale samples when
  // decimate is set, else one point a sample, clamped to [top, bottom] when clamp is set.
  void trace(CDC* dc, const Drawn& d, INT64 x0, INT64 right, INT64 y0, bool decimate, bool clamp, INT64 top,
             INT64 bottom);
  void drawAxes(CDC* dc, CRect rect);
};

// Rows are at least a text line apart: where the channels do not fit the columns, each column
// holds the rows that do and the channels after them are not drawn. A row's names, value and
// trace stay in the band the row owns about its baseline.
class CDrawCommonWaveAnalyzeResult03Column : public CDrawCommonWaveAnalyzeResult02Overlay {
 public:
  int _drawColumnChannelName(CDC* dc, CRect rect) override;
  int _drawColumnDataValues(CDC* dc, CRect rect) override;
  int drawColumnTime(CDC* dc, CRect rect);
  int drawColumnTimeX(CDC* dc, CRect rect);

 protected:
  int drawColumns(CDC* dc, CRect rect, bool decimate);
};

class CDrawCommonWaveAnalyzeResult04Movie : public CDrawCommonWaveAnalyzeResult03Column {
 public:
  int initWaveFormMovie(CDC* dc, CRect rect);
  // Draws the next sample of every drawn channel; the sample drawn.
  unsigned drawWaveFormMovie(CDC* dc, CRect rect);
};

class CDrawCommonWaveAnalyzeResult09File : public CDrawCommonWaveAnalyzeResult04Movie {
 public:
  // Tag "VIRTSNSWAVEDRAW", version 20120214; 0 (settings unchanged) for another tag or version.
  int serializeqv(CArchive& ar);
};

class CDrawCommonWaveAnalyzeResultqv : public CDrawCommonWaveAnalyzeResult09File {
 public:
  int draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list);
  int autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitScale, bool fitBaseLine);
  int setShowLatencyX(double latency);
  int isSelectLine(INT64 x, CRect rect);
  // The sample under the mouse (hit 1), or in a name area of the columns the channel made
  // current (hit 2, its index returned); 0 and hit unchanged otherwise.
  INT64 getSampleID4Mouse(CDC* dc, CPoint point, CRect rect, int& hit);
  INT64 setMarkPt4Mouse(INT64 x, CRect rect);
  // The view of new results: in the column layout a column count that fits the view (and
  // follows it from then on), all samples across the traces from the first, and the shown
  // kind's zoom and the row band fitted from the drawn series, so that the typical channel
  // spans two thirds of its row; dc measures the value area. 0 without results.
  int fitView(CDC* dc, CRect rect, CArrayMEDataSetqv* list);
  // After a resize or a change of layout or column count: span and amplitude stay what they
  // were relative to the trace and the row last fitted. 0 before a fit or without results.
  int refitView(CRect rect);
};
