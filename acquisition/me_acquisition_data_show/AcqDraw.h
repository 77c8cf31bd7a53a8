// CAcqDraw: the state that every layer of the live trace display shares (settings, pens and font,
// the geometry of the last layout, the drawing state that lets a paint continue where the
// previous one stopped) and its small operations: binding, scrolling, measuring, resets.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <memory>

class CDC;
class CMeAcqDataqv;
class CMeAcqTrialqv;

// The last point a trace pass drew for one channel.
struct CAcqDrawLastPt {
  INT32 x = 0;
  INT32 y = 0;
  INT32 valid = 0;  // nonzero when x and y hold a drawn point
  INT64 sampleIDX = 0;
};

class CAcqDraw {
 public:
  static constexpr int kMaxColumns = 7;

  CAcqDraw();
  CAcqDraw(const CAcqDraw&) = delete;
  CAcqDraw& operator=(const CAcqDraw&) = delete;
  ~CAcqDraw();

  // Stores the data set and, when no trial is bound yet, binds its recording trial; 1 with a trial.
  int setDrawMEGData(CMeAcqDataqv* data);
  int updateMEGData();
  // Channels of the bound trial that exist and are shown for all trials.
  int getCurrentDrawChannelNo();
  // The shown good channel of that name becomes the trial's current one; 1 with a channel array.
  int showChannel(CString name);
  // The font chooser preset with the font and the text colour; OK takes both and returns 1.
  int setupFont();
  int getDisplayColumn() const { return displayColumn; }
  int setDisplayColumn(int n);
  int getOverlayType() const { return overlayType; }
  int setOverlayType(int type);
  // 0 overlay, 1 columns, 2 both; another value is refused with a message.
  int setDisplayMode(unsigned mode);
  // Scrolls by a distance in pixels, at least one sample; the new left-edge sample, 0 unbound.
  INT64 addDrawBeginSampleIDXTime(INT64 pixels);
  int getDrawBeginSampleIDX() const { return static_cast<int>(drawBeginSampleIDX); }
  int setDrawBeginSampleIDX(INT64 sample);
  INT64 addBaseLineY(INT64 dy);
  static COLORREF colorHalf(COLORREF c);
  // A colour that stands out against c.
  static COLORREF colorHalfS(COLORREF c);
  // The target becomes the source pen in the colour colorHalfS of the source's.
  static int halfPenColor(CPen& source, CPen& target);
  // The column count for that many channels: one column per 60, 1 to 7.
  int checkInitColumn4Chnl(int channels);
  // Measure the shown channel names and the value texts with the font.
  int setChannelNameOffSet(CDC* dc, CRect rect);
  int setDataValueLength(CDC* dc, CRect rect);
  // Restarts the traces at the left edge.
  int acqReady4draw();
  // The per-column start positions after a layout change (0 when withPositions is 0).
  int acqResetDrawPts(int unused, int withPositions, CRect rect);
  // Unbinds the data set and the trial and resets the drawing state.
  int acqEnDdraw();
  int setNewChannelName(CString*) { return 1; }
  int checkDrawParam4SmpRateViewRect(double, CRect) { return 1; }

  // ---- State; hosts and the drawing layers read and write the members directly ----
  CMeAcqDataqv* acqData = nullptr;     // not owned
  CMeAcqTrialqv* trialRecord = nullptr;  // not owned; bound lazily
  INT32 spareInt1 = 1;
  INT32 displayMode = 1;
  INT32 spareInt2 = 4;
  CPen penCurrentChnl;
  CPen penGoodChnl;
  CPen penBadChnl;
  CPen penBaseLine;
  CPen penGridMinor;
  CPen penGridMajor;
  CPen penSpare;
  CPen penAxis;
  COLORREF backgroundColor = RGB(255, 255, 255);
  COLORREF textBkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  CFont font;
  INT32 monitChannelCount = 0;
  INT32 selectedChannelOrder = 0;
  CRect viewRect;
  CRect mainRect;
  INT32 firstFitPending = 1;
  INT32 gridLinesX = 0;
  INT32 gridLinesY = 0;
  INT64 gridStep = 20;
  INT64 gridMajorStep = 100;
  INT32 showBaseLine = 1;
  INT32 showTrialInfo = 1;
  INT32 showMarkLines = 1;
  INT64 selectStartX = 41;
  INT64 selectEndX = 41;
  INT64 columnGap = 6;
  INT64 bottomMargin = 20;
  INT64 baseLineY = 300;
  double pixelsPerSample = 1.0;
  INT32 showChannelName = 1;
  INT32 showDataValues = 1;
  INT64 nameBarWidth = 40;
  INT64 topMargin = 20;
  CSize nameTextSize{0, 0};
  CSize dataValueSize{50, 6};
  INT32 spareInt3 = 30;
  INT32 displayColumn = 3;
  INT32 channelsPerColumn = 0;
  INT32 columnWidth = 0;
  INT32 rowHeight = 0;
  INT32 overlayType = 0;
  INT32 spareInt4 = 0;
  CPen penScaleBar;
  INT32 showScaleNote = 1;
  INT32 scaleBarWidth = 20;
  INT32 scaleBarHeight = 20;
  INT32 showPeak = 1;
  INT32 fullRedraw = 1;
  INT32 recordDrawMode = 2;
  INT64 drawBeginSampleIDX = 0;
  INT64 drawEndSampleIDX = 0;
  INT32 showOverlayLabel = 1;
  INT32 showOverlayStats = 0;
  CSize overlayLabelSize{0, 0};
  CSize overlayStatsSize{0, 0};
  CRect timeAxisRect;
  INT64 drawnAcqRound = 0;
  INT64 drawnAcqSamples = 0;
  INT64 nextDrawSampleIDX = 0;
  INT32 drawStartX[kMaxColumns] = {};
  INT32 drawReachX[kMaxColumns] = {};
  INT32 lastPtCount = 0;
  std::unique_ptr<CAcqDrawLastPt[]> lastPts;  // lastPtCount records, one per channel

 protected:
  // Binds the data set's recording trial when none is bound; false without data set or trial.
  bool bindTrial();
  void clearLastPts();
};
