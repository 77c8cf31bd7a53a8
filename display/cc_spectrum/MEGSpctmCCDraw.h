// CMEGSpctmCCDraw06Base to CMEGSpctmCCDrawqv: the drawer of cross-channel spectra shared by
// every window of the cross-channel spectrum facade: the value-to-colour rules, navigation over
// time and frequency, the map patches of one channel pair and the one-channel spectrogram with
// its wave, selection and axes.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "display/spectrum/MEGSpctmDraw2Bkgrnd.h"

#include <vector>

class CDC;
class CMEGSpctmCCDataFaceqv;
class CSpctmTrlCCDataqv;
class CSpctmChnChnDataqv;

// The colour rules of cross-channel spectra. An index is clamped while it is still a double, so
// no span (zero, infinite, not a number) overflows the conversion to an integer.
struct SpctmCCColours {
  enum Rule { window, peakColumn, peakPatch, absolute, polarity };
  const DWORD* single = nullptr;  // S, n steps
  int n = 1;
  const DWORD* positive = nullptr;  // P and N, L steps
  const DWORD* negative = nullptr;
  int pairLength = 1;
  Rule rule = window;
  bool cutExtra = false;                  // window rule: values outside take S[n/2]
  double low = -1, high = 1, span = 1;    // window or standard bounds
  double lowSpan = 1, highSpan = 1;       // peak rules
  double threshold = 0;                   // peak column rule

  COLORREF operator()(double v) const;
};

class CMEGSpctmCCDraw06Base : public CMEGSpctmDraw2Bkgrnd {
 public:
  CMEGSpctmCCDraw06Base() = default;

  // The class data of the current trial; null without a trial, facade or data, or while a
  // worker rebuilds the dataset.
  CSpctmTrlCCDataqv* getSpctmTrlCCData(int spectralClass);
  CMEGSpctmCCDataFaceqv* getSpctmCCDataFace(bool create);
  // Shift of the first patch cell, clamped into the data; 1 when moved.
  int mouseMoveSpctmCxC(int dTime, int dFreq, int spectralClass);
  // One animation step: the time moves, and at the end of the time axis the band moves up.
  int animateSpctmCxC(INT64 timeStep, INT64 freqStep, int spectralClass);
  // The standard range fitted to |v| over the cells a patch in the rectangle shows.
  int autoFitStdViewRng4CrntShowCxC(int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair, int unused,
                                    int kind);

  // The rules: window (mode 0, 1), peak (2 and above; the spectrogram columns split at a
  // threshold, the patches do not), standard absolute and polarity.
  SpctmCCColours windowColours() const;
  SpctmCCColours peakColours(bool column) const;
  SpctmCCColours standardColours(bool polarity) const;
};

class CMEGSpctmCCDraw06OneChnl : public CMEGSpctmCCDraw06Base {
 public:
  CMEGSpctmCCDraw06OneChnl();
  ~CMEGSpctmCCDraw06OneChnl();

  int checkInitCrossChnlData(INT64 n, int zeroFill);
  int drawOneSpctmColumn(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmColumnWindView(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmColumnPeakView(CDC* dc, CRect rect, int spectralClass, int kind);
  int getSpctmOneSelect4MousePt(CPoint pt, INT64& time, INT64& freq, int unused1, int unused2);
  int drawOneWaveColumn(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneWaveColumn_RTccw(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneWaveColumn_AMccw(CDC* dc, CRect rect, int spectralClass, int kind);
  // The wave column's baseline across rect in the selected pen, put at the middle of rect on
  // the first draw after a layout change; its pixel row.
  int drawWaveBaseline(CDC* dc, const CRect& rect);
  int drawOneSpctmSelectInfo(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmSelectInfo_RTccw(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmSelectInfo_AMccw(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmMeasures(CDC* dc, CRect rect, int spectralClass, int kind);
  int linkContourmap2OneShow();
  int showSpctmOne(CDC* dc, CRect rect, int spectralClass, int kind);

  // The cell size in use: a typed value that is not finite or not positive gives 1, others are
  // held in 1e-6..1e6.
  double cell() const;

  bool layoutPending = true;
  bool showSelectInfo = true;
  bool showAxisLabels = false;
  bool showChnlName = true;
  double cellSize = 1.0;
  INT64 originX = 0;
  INT64 originY = 0;
  INT64 firstTime = 0;
  INT64 firstFreq = 0;
  INT64 groupMode = 0;
  INT64 waveLayoutPending = 0;
  INT64 waveBaseY = 0;
  std::vector<double> ccBuffer;
  INT64 ccBufferCount = 0;

 protected:
  // Every drawing reads the class it is given, so that each window draws its own class and no
  // paint changes the shared state. The grid a spectrogram column shows: the active pair's (group mode 0) or a summary array
  // (1 mean, 2 minimum, 3 maximum, and with `further` 4 to 6 the further arrays).
  double** columnGrid(CSpctmTrlCCDataqv* data, int kind, bool further, INT64& nTime, INT64& nFreq) const;
  int drawColumn(CDC* dc, const CRect& rect, int dataClass, int kind, bool further, const SpctmCCColours& colours);
  int drawSelectInfo(CDC* dc, const CRect& rect, int spectralClass, int kind, bool accumulated);
};

class CMEGSpctmCCDraw06OneChnl01Std : public CMEGSpctmCCDraw06OneChnl {
 public:
  int drawOneSpctmColumnStd(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmColumn01AbsoluteValue(CDC* dc, CRect rect, int spectralClass, int kind);
  int drawOneSpctmColumn2PolarityValue(CDC* dc, CRect rect, int spectralClass, int kind);
};

class CMEGSpctmCCDraw07MColumns : public CMEGSpctmCCDraw06OneChnl01Std {};

class CMEGSpctmCCDraw08ContourMap : public CMEGSpctmCCDraw07MColumns {
 public:
  int drawSpctmContourmapPro(CDC* dc, int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair, int unused,
                             int kind);
  int drawSpctmContourmapWinView(CDC* dc, int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair,
                                 int unused, int kind);
  int drawSpctmContourmapPeakView(CDC* dc, int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair,
                                  int unused, int kind);

 protected:
  int drawPatch(CDC* dc, int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair, int kind,
                const SpctmCCColours& colours);
};

class CMEGSpctmCCDraw08ContourMap01Std : public CMEGSpctmCCDraw08ContourMap {
 public:
  int drawSpctmContourmapStd(CDC* dc, int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair,
                             int unused, int kind);
  int drawSpctmContourmap01AbsoluteValue(CDC* dc, int left, int bottom, int right, int top,
                                         CSpctmChnChnDataqv* pair, int unused, int kind);
  int drawSpctmContourmap02PolarityValue(CDC* dc, int left, int bottom, int right, int top,
                                         CSpctmChnChnDataqv* pair, int unused, int kind);
};

class CMEGSpctmCCDraw09File : public CMEGSpctmCCDraw08ContourMap01Std {};

class CMEGSpctmCCDrawqv : public CMEGSpctmCCDraw09File {
 public:
  // Always 0, also when it drew.
  int showSpctmContourMap(CDC* dc, int left, int bottom, int right, int top, CSpctmChnChnDataqv* pair, int unused,
                          int kind);
  int showSpctmColorScale(CDC* dc, CRect rect, int a, int b, int c);
  int showSpctmOne(CDC* dc, CRect rect, int spectralClass, int kind);
};
