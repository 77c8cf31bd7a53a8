// The virtual sensor wave drawer: its settings (scales, layout, colours, 14 pens and the font,
// with their defaults), the drawing layers (background, overlays, columns, fast-draw bins, movie
// sweep), the whole passes the wave window and viewer call, navigation and mouse mapping, and
// the settings archive "VIRTSNSWAVEDRAW" (written in version 20190809, read in 20120214 and
// 20190809).
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <atomic>
#include <vector>

class CArchive;
class CArrayMEDataSetqv;
class CDC;
class CFaceVirtChnlWaveqv;
class CMDTrialqv;
class CMEGDataqv;
class CVirtChnlWaveqv;

// How a trace is drawn: a point per sample, a min/max stroke per pixel, or from the bins.
enum class VirtWaveTrace { perSample, perPixel, bins };

class CDrawVirtSnsWave {
 public:
  static constexpr int kPens = 14;
  static constexpr int kMaxColumns = 7;

  CDrawVirtSnsWave();
  CDrawVirtSnsWave(const CDrawVirtSnsWave&) = delete;
  CDrawVirtSnsWave& operator=(const CDrawVirtSnsWave&) = delete;
  virtual ~CDrawVirtSnsWave() = default;

  // The pens in their archive order.
  CPen* pen(int i);

  // Binding: the list's current dataset, its current trial and that trial's wave set number
  // waveSetIndex; a missing link leaves the pointers after it as they were. 1 with a wave set.
  int setDrawMEGData(CArrayMEDataSetqv* list);
  int updateMEGData();
  // Shown channels of the wave set, 0 without one.
  INT64 getCurrentDrawChannelNo();
  // Makes the channel of that shown name current; 0 without a wave set.
  int showChannel(CString name);
  int getDisplayMode() const { return displayMode; }
  int getDisplayColumn() const { return columnCount; }
  // Stores n limited to 1..7 and returns it.
  int setDisplayColumn(int n);
  // overlayType + 1 (1 to 3).
  int getOverlayType() const { return overlayType + 1; }
  // Stores t limited to 0..2 and returns it.
  int setOverlayType(int t);
  int getDrawBeginSampleIDX() const { return static_cast<int>(drawBeginSample); }
  // Moves the first sample drawn to s, kept inside the longest channel; 0 without a wave set.
  int setDrawBeginSampleIDX(INT64 s);
  // Moves the first sample by dx pixels (at least one sample when dx is not 0); 0 without a set.
  INT64 addDrawBeginSampleIDXTime(INT64 dx);
  INT64 addBaseLineY(INT64 dy);
  // Name column width and top margin from the longest shown name in the font; 0 without a
  // device context or wave set.
  int setChannelNameOffSet(CDC* dc, RECT r);
  int get2GrpXYv(RECT r, int& x, int& y1, int& y2) const;
  int get4GrpXYv(RECT r, int& x, int& y1, int& y2, int& y3, int& y4) const;
  // The font dialog on the current font and text colour; 1 on OK (both replaced), 0 on cancel.
  int setupFont();
  // Brings settings that divide or step the drawing back into their ranges (column count 1..7,
  // a positive finite scale, steps and limits of at least one); 1 when every value was sound.
  int validateSettings();
  // The unit written beside measured values: the samples of a wave set carry no physical unit.
  static CString unitText() { return CString("u"); }

  // The virtual channels whose bins the last rebuild prepared (not owned).
  std::vector<CVirtChnlWaveqv*> fastDrawChannels;
  int fastDrawChannelCount = 0;
  std::atomic<int> stopFastDrawWait{0};  // set from any thread to end a rebuild early
  CArrayMEDataSetqv* dataSetList = nullptr;  // not owned
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlWaveqv* waveSet = nullptr;
  INT32 waveSetIndex = 0;
  INT32 autoColumns = 0;
  INT32 reservedA = 1;
  INT32 displayMode = 1;  // 0 overlay, 1 columns, 2 both side by side
  CPen penGroup1, penGroup2, penQuadrant1, penQuadrant2, penQuadrant3, penQuadrant4, penCurrent, penWave,
      penSpare1, penBaseLine, penGridMinor, penGridMajor, penSpare2, penOutline;
  COLORREF backColor = 0xFFFFFF;
  COLORREF textBackColor = 0xFFFFFF;
  COLORREF textColor = 0x000000;
  INT32 reservedB = 0;
  CFont font;
  INT32 reservedC = 1;
  INT32 maxShownWaves = 300;
  INT32 shownWaveCount = 0;
  INT32 reservedD = 0;
  INT32 centreBaseLineOnce = 1;
  INT32 drawTimeGrid = 0;
  INT32 drawAmplitudeGrid = 0;
  INT32 drawBaseLine = 1;
  INT32 drawChannelName = 1;
  INT32 drawDataValue = 1;
  INT32 drawMarksOnSelect = 0;
  INT32 highlightCurrent = 1;
  INT32 sharePen = 0;
  INT64 viewSampleCount = 0;
  INT64 drawBeginSample = 0;
  INT64 drawEndSample = 0;
  INT64 selectX1 = 40, selectX2 = 40;
  INT64 gridStep = 20;
  INT64 gridMajorSpan = 100;
  INT64 columnGap = 6;
  INT64 bottomMargin = 20;
  INT64 nameWidth = 40;
  INT64 topMargin = 20;
  INT64 baseLineY = 300;
  double pixelsPerSample = 1.0;
  INT64 samplesPerPixel = 0;
  INT32 groupPenMode = 0;
  INT32 columnCount = 1;
  INT32 reservedE = 30;
  INT32 rowsPerColumn = 1;
  INT32 columnWidth = 10;
  INT32 rowHeight = 10;
  INT32 valueWidth = 0;
  INT32 overlayType = 0;
  INT32 reservedF = 0;
  INT32 drawOutlines = 0;
  INT32 measureWindowMode = 0;
  INT32 fastBufferDraw = 0;
  CSize nameTextSize{0, 0};
  CRect lastDrawRect{0, 0, 0, 0};
  INT64 movieStep = 0;
  std::vector<double> movieLastY;

 protected:
  // Refreshes the binding; 1 with a wave set.
  int bind();
};

// Min/max bins of the shown virtual channels for zoomed-out drawing, built in a parallel loop
// before painting.
class CDrawVirtSnsWave00Show : public CDrawVirtSnsWave {
 public:
  // Sizes the channel list to n (cleared when clear is set); 0 when n <= 0.
  int checkInitMultiThreadBufE(int n, int clear);
  // Builds the bins of every shown channel of the wave set at the current scale (all of them
  // with force, else those not valid for it). 1 when every shown channel has valid bins (or the
  // build was stopped through stopFastDrawWait), 0 when one cannot have them.
  int checkInitBuf4FastDrawE(int force);
  // Builds one channel's bins at the scale stored in them; 0, or 1 for a null channel.
  static UINT fastDrawWorker(CVirtChnlWaveqv* channel);
};

class CDrawVirtSnsWave01Background : public CDrawVirtSnsWave00Show {
 public:
  // 0, 1 and 2 are stored (1); another value shows "Set wrong display mode!" (0).
  int setDisplayMode(UINT mode);
  int drawGridLines(CDC* dc, RECT r);
  int drawGridLinesXTim(CDC* dc, RECT r);
  int drawGridLinesYAmp(CDC* dc, RECT r);
  int drawLineXoffsetYbaseline(CDC* dc, RECT r);
  int drawOutlines4Overlay(CDC* dc, RECT r);
  // The wave set's markers in the visible samples, labelled "name sample".
  int drawMarksLine(CDC* dc, RECT r);
  // The selection: an inverted band with its latency range, or a cursor line with its latency.
  int drawSelectLineTime(CDC* dc, RECT r);

 protected:
  int drawGrid(CDC* dc, RECT r, bool alongX);
};

class CDrawVirtSnsWave02Overlay : public CDrawVirtSnsWave01Background {
 public:
  int drawOverlay(CDC* dc, RECT r);
  int drawOverlay_All_fast(CDC* dc, RECT r);
  int drawOverlay_All_normal(CDC* dc, RECT r);
  int drawOverlay_AllInfo(CDC* dc, RECT r);
  int drawOverlay_LeftRight(CDC* dc, RECT r);
  int drawOverlay_LeftRightInfo(CDC* dc, RECT r);
  int drawOverlay_LftRitFrtBck(CDC* dc, RECT r);
  int drawOverlay_LftRitFrtBckInfo(CDC* dc, RECT r);
  int drawOverlayBaseLine2Grp(CDC* dc, int y1, int y2, RECT r);
  int drawOverlayBaseLine4Grp(CDC* dc, int y1, int y2, int y3, int y4, RECT r);

 protected:
  // Band of a channel in a plot of 1, 2 or 4 bands (-1: not drawn). One rule for waves, labels
  // and values: band b holds the head group bandGroup(bands, b), the first that holds it.
  static int bandOf(const CVirtChnlWaveqv& channel, int bands);
  static int bandGroup(int bands, int band);
  static CString bandLabel(int bands, int band);
  // The band baselines of a plot of 1, 2 or 4 bands for a rectangle (heights from 0).
  std::vector<INT64> bandBaselines(int bands, RECT r) const;
  // Every drawn channel of a plot of 1, 2 or 4 bands. choosePens: the bands choose their pens
  // by groupPenMode (the others draw with the pen the pass started with); else penWave.
  int overlayPlot(CDC* dc, RECT r, int bands, VirtWaveTrace mode, bool choosePens, bool clampY, bool bandLines);
  // The labels and value blocks of a plot of 1, 2 or 4 bands.
  int overlayInfo(CDC* dc, RECT r, int bands, bool prefixed);
  void writeValueBlock(CDC* dc, RECT r, INT64 baseline, const double values[4], bool prefixed, int gapTop);
};

class CDrawVirtSnsWave02OverlayOptimSlct : public CDrawVirtSnsWave02Overlay {
 public:
  int drawOverlayMain(CDC* dc, RECT r);
  int drawOverlayMain_1Grp_Global(CDC* dc, RECT r);
  int drawOverlayMain_1Grp_GlobalX(CDC* dc, RECT r);
  int drawOverlayMain_1Grp_GlobalXBuf(CDC* dc, RECT r);
  int drawOverlayMain_2Grp_LeftRight(CDC* dc, RECT r);
  int drawOverlayMain_2Grp_LeftRightX(CDC* dc, RECT r);
  int drawOverlayMain_2Grp_LeftRightXBuf(CDC* dc, RECT r);
  int drawOverlayMain_4Grp_LftRitFrtBck(CDC* dc, RECT r);
  int drawOverlayMain_4Grp_LftRitFrtBckX(CDC* dc, RECT r);
  int drawOverlayMain_4Grp_LftRitFrtBckXBuf(CDC* dc, RECT r);
  int drawOverlaySlct(CDC* dc, RECT r);
  int drawOverlaySlct_1Grp_Global_info(CDC* dc, RECT r);
  int drawOverlaySlct_2Grp_LeftRight_Info(CDC* dc, RECT r);
  int drawOverlaySlct_4Grp_LftRitFrtBck_Info(CDC* dc, RECT r);
  int drawOverlaySlct_1Grp_Global(CDC* dc, RECT r);
  int drawOverlaySlct_1Grp_GlobalX(CDC* dc, RECT r);
};

// Which rows a column pass draws and with which pens.
enum class VirtWaveRows { all, main, current };

class CDrawVirtSnsWave03Column : public CDrawVirtSnsWave02OverlayOptimSlct {
 public:
  int _calculateColumnBlockH(CDC* dc, RECT r);
  int _drawColumnChannelBaseLine(CDC* dc, RECT r);
  int _drawColumnChannelName(CDC* dc, RECT r);
  int _drawColumnDataValues(CDC* dc, RECT r);
  int drawColumnTime(CDC* dc, RECT r);
  int drawColumnTimeX(CDC* dc, RECT r);
  int drawColumn(CDC* dc, RECT r);

  // Column geometry of the last _calculateColumnBlockH for rectangle left L.
  INT64 columnOrigin(INT64 left, int k) const { return left + k * (nameWidth + columnWidth + columnGap); }
  INT64 waveEnd(INT64 left, int k) const {
    return columnOrigin(left, k) + nameWidth + columnWidth - (drawDataValue ? valueWidth : 0);
  }
  INT64 rowBaseline(int row) const { return topMargin + (row + 1) * static_cast<INT64>(rowHeight); }

 protected:
  int columnTraces(CDC* dc, RECT r, VirtWaveTrace mode, VirtWaveRows rows);
  int columnNames(CDC* dc, RECT r, VirtWaveRows rows);
};

class CDrawVirtSnsWave03ColumnOptimSlct : public CDrawVirtSnsWave03Column {
 public:
  int _drawColumnChannelNameMain(CDC* dc, RECT r);
  int _drawColumnChannelNameSlct(CDC* dc, RECT r);
  int drawColumnTimeMain(CDC* dc, RECT r);
  int drawColumnTimeXMain(CDC* dc, RECT r);
  int drawColumnTimeXBufMain(CDC* dc, RECT r);
  int drawColumnTimeSlct(CDC* dc, RECT r);
  int drawColumnTimeXSlct(CDC* dc, RECT r);
  int drawColumnTimeXBufSlct(CDC* dc, RECT r);
  int drawColumnMain(CDC* dc, RECT r);
  int drawColumnSlct(CDC* dc, RECT r);
};

class CDrawVirtSnsWave04Movie : public CDrawVirtSnsWave03ColumnOptimSlct {
 public:
  CDrawVirtSnsWave04Movie();
  ~CDrawVirtSnsWave04Movie() override;
  // Column geometry and a zero last-y per channel; 0 without a wave set.
  int initWaveFormMovie(CDC* dc, RECT r);
  // One sweep step (column mode): the next sample of every shown channel; the left x of the
  // last column's wave area, 0 without a device context or wave set.
  UINT drawWaveFormMovie(CDC* dc, RECT r);
};

class CDrawVirtSnsWave07Operation : public CDrawVirtSnsWave04Movie {
 public:
  int autoFitView(RECT r, CArrayMEDataSetqv* list, bool fitX, bool fitY);
  // Centres the view and the selection on a latency in ms; the new first sample.
  int setShowLatencyX(double latencyMs);
  int isSelectLine(INT64 x, RECT r);
  // A sample (kind 1) or a channel made current (kind 2) under p; 0 when nothing was hit.
  INT64 getSampleID4Mouse(CDC* dc, POINT p, RECT r, int& kind);
  INT64 setMarkPt4Mouse(INT64 x, RECT r);
  INT64 setDrawNextPage(int apply);
  INT64 setDrawPreviousPage(int apply);
  INT64 setDrawDataCnt2ViewCnt(int apply);
  INT64 getDrawDataPtCnt() const { return (drawBeginSample + drawEndSample) / 2; }
  int setDrawDataPtCnt(INT64 centre, int apply);

 protected:
  INT64 trialSamples() const;
};

class CDrawVirtSnsWave08Show : public CDrawVirtSnsWave07Operation {
 public:
  // Everything in one pass.
  int draw(CDC* dc, RECT& r, CArrayMEDataSetqv* list);
  // What does not change with the selection or the current channel (the window caches it).
  int drawOptmMain(CDC* dc, RECT& r, CArrayMEDataSetqv* list);
  // The selection, the current channel and the values, over a copy of the main picture.
  int drawOptmSelect(CDC* dc, RECT& r, CArrayMEDataSetqv* list);

 protected:
  // The wave rectangle of column k for a rectangle: columnWidth wide, full height.
  RECT columnRect(RECT r, int k) const;
};

class CDrawVirtSnsWave09File : public CDrawVirtSnsWave08Show {
 public:
  static constexpr int kVersion = 20190809;

  CDrawVirtSnsWave09File() = default;
  ~CDrawVirtSnsWave09File() override = default;

  // Storing writes the tag, 20190809 and its body, then flushes; 1. Loading: 1 when a known
  // version was read; 0 with a message for another tag or version.
  int serializeqv(CArchive& ar);

 private:
  int serialize20120214(CArchive& ar);
  int serialize20190809(CArchive& ar);
};

class CDrawVirtSnsWaveqv : public CDrawVirtSnsWave09File {
 public:
  CDrawVirtSnsWaveqv() = default;
  ~CDrawVirtSnsWaveqv() override = default;
};
