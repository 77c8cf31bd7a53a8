// CMEGDraw and CMEGDraw0Process: the waveform drawer's settings and view state with its binding
// to the current dataset and trial, and the per-channel fast-draw buffers built on worker threads.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CMDChannelqv;

class CMEGDraw {
 public:
  // Indexes of the drawing pens.
  enum PenIndex : int {
    currentWavePen = 0,
    wavePen = 1,
    badWavePen = 2,
    baseLinePen = 3,
    gridMinorPen = 4,
    gridMajorPen = 5,
    sparePen = 6,
    axisPen = 7,
    penCount = 8
  };

  CMEGDraw();
  CMEGDraw(const CMEGDraw&) = delete;
  CMEGDraw& operator=(const CMEGDraw&) = delete;
  virtual ~CMEGDraw();

  // megData and trial follow the list's current dataset and its current trial; 1 with a trial.
  int updateMEGData();
  int setDrawMEGData(CArrayMEDataSetqv* list);
  // 0 overlay, 1 columns, 2 overlay block beside columns; other values are refused.
  int setDisplayMode(unsigned mode);
  int setDisplayColumn(int n);
  int getDisplayColumn() const { return displayColumns; }
  int setOverlayType(int type);
  int getOverlayType() const { return overlayType; }
  // The first drawn sample, kept within the dataset's samples; 0 without data.
  int setDrawBeginSampleIDX(INT64 sample);
  int getDrawBeginSampleIDX() const { return static_cast<int>(beginSample); }
  INT64 addDrawBeginSampleIDXTime(INT64 delta);
  INT64 addBaseLineY(INT64 d) {
    baseLineY += d;
    return baseLineY;
  }
  // Channels of the trial that exist and are shown for all trials.
  int getCurrentDrawChannelNo();
  // The shown and good channel of that name becomes current and is shown; 1 in any case with
  // data.
  int showChannel(CString name);
  int setNewChannelName(CString*) { return 1; }
  // The font chooser preset with the font and the text colour; OK takes both, 1; Cancel 0.
  int setupFont();

  // A length or position in pixels held within a million pixels either way: beyond any picture,
  // and far enough from overflowing the int arithmetic of the layouts.
  static INT64 heldPixels(INT64 v) { return v < -kFarPixels ? -kFarPixels : v > kFarPixels ? kFarPixels : v; }
  static constexpr INT64 kFarPixels = 1 << 20;

  static COLORREF colorHalf(COLORREF c);
  // A colour that stands out against c.
  static COLORREF colorHalfS(COLORREF c);
  static int halfPenColor(const CPen& source, CPen& target);

  // ---- State; hosts read and write several fields directly ----
  CMDChannelqv** workChannels = nullptr;  // owned array, channels not owned
  int workChannelCount = 0;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  int fitBaselineOnce = 1;
  int autoColumns = 1;
  int reserved1 = 1;
  unsigned displayMode = 1;
  unsigned reserved2 = 4;
  CPen pens[penCount];
  COLORREF backgroundColour = RGB(255, 255, 255);
  COLORREF textBkColour = RGB(255, 255, 255);
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF currentTextColour = RGB(255, 0, 0);
  CFont font;
  int totalShownChannels = 0;
  int currentShownChannel = 0;
  RECT drawRect{0, 0, 0, 0};
  RECT mainRect{0, 0, 0, 0};
  int gridX = 0;
  int gridY = 0;
  INT64 gridStep = 20;
  INT64 gridMajor = 100;
  int showBaseline = 1;
  int showChannelName = 1;
  int showDataValues = 1;
  int showTrialInfo = 1;
  int showMarks = 1;
  INT64 ptsPerView = 0;
  INT64 beginSample = 0;
  INT64 endSample = 0;
  INT64 selectX1 = 40;
  INT64 selectX2 = 40;
  INT64 columnGap = 6;
  INT64 bottomMargin = 20;
  INT64 nameBarWidth = 40;
  INT64 nameBarHeight = 20;
  INT64 baseLineY = 300;
  double timeScale = 1.0;
  INT64 samplesPerPixel = 1;
  SIZE nameExtent{0, 0};
  RECT timeLineRect{0, 0, 0, 0};
  int displayColumns = 3;
  int reserved3 = 30;
  int channelsPerColumn = 0;
  int columnWidth = 0;
  int rowHeight = 0;
  int valueBarWidth = 0;
  int overlayType = 0;
  int reserved4 = 0;
  CPen scalePen;
  int showScaleNote = 1;
  int scaleBarX = 20;
  int scaleBarY = 20;
  int showPeak = 1;
  int drawOutline = 0;
  int fastDraw = 1;

  // 1: each wave is drawn about its level on the page (wave2d::waveLevel), so that a standing
  // offset of the recording (common in MEG and EEG amplifiers) does not carry it away from its
  // row; 0: the samples' values are drawn as they are. Not archived.
  int centreWaves = 1;

  // The first channel row the column layouts show (the rows before it scrolled off above), when
  // the rows do not all fit their columns at a text line each. Not archived.
  int firstRow = 0;

  // The window geometry the view was last fitted to (not archived; a loaded archive sets it from
  // the geometry it holds): the display mode, the pixels of the wave area's width and of a row
  // (of the drawing's height in the overlay mode). A resize keeps the time span and the
  // amplitude relative to them.
  unsigned fitMode = 99;
  double fitWaveWidth = 0.0;
  double fitRowHeight = 0.0;

 protected:
  // The dataset's total samples of the current trial's first channel (0 without them).
  INT64 totalSamples() const;
  void releaseWorkChannels();
};

// Builds the channels' fast-draw buffers for the current time scale, one job per channel that
// needs one, on a few worker threads, and waits for all of them.
class CMEGDraw0Process : public CMEGDraw {
 public:
  CMEGDraw0Process() = default;
  ~CMEGDraw0Process() override = default;

  // 1 when every job started has completed (none started counts too, as for a trial without
  // channels); 0 without data or channel list, for a channel without a buffer record, or when a
  // job cannot be queued. The jobs started are always waited for, so the channels are free to go
  // when it returns.
  int checkInitBuf4FastDrawE(int rebuildAll);
  // workChannels gets channelCount slots (emptied with clear); 0 for channelCount <= 0 or
  // without memory.
  int checkInitMultiThreadBufE(int channelCount, int clear);

 private:
  static UINT fastBufWorker(LPVOID channel);
};
