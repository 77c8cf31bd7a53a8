// CMEGSpctmDraw: the state of the spectrum drawer shared by every spectrum window of a facade,
// its binding to the current dataset and trial, and the rules that turn a spectral value into
// a colour of the colour map's ramps.
#pragma once

#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "core/colour/ADRindex2Color.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSpctmTrialqv;

// The ramps a colour count selects: the single ramp S (length L) and the pair of a negative ramp
// Rn and a positive ramp Rp (length Lp), as the colour map chooses them.
using SpctmRamps = ContourRamps;
// The ramps of a colour map that a colour count selects: 256, 512 and 768 select ramps of that
// size, any other count the largest ones.
SpctmRamps spctmRamps(const CADRindex2Colorqv& map, int colorCount);

// How a value becomes a colour. A scaled index is clamped to its ramp while it is still a
// double, so that no value (a zero span, an infinity) overflows the conversion to an integer;
// a value that is not a number takes the rule's first colour (S[0] or Rn[0]).
struct SpctmColourRule {
  enum Kind { windowStandard, windowCutExtra, peak, standardAbsolute, standardPolarity };
  Kind kind = windowStandard;
  SpctmRamps ramps;
  double low = 0.0, high = 1.0;     // window bounds or thresholds (tl, tu), standard t and M
  double span = 1.0, lowSpan = 1.0, highSpan = 1.0;
  double split = 0.0;               // peak rules: z
  int cutEntry = 0;                 // window cut extra: the colour outside the window

  COLORREF operator()(double v) const;
  // trunc(|scaled|) clamped to [0, length - 1]; 0 for a value that is not a number.
  static int clampIndex(double scaled, int length);
};

class CMEGSpctmDraw : public CADRindex2Colorqv {
 public:
  static constexpr int penCount = 7;

  CMEGSpctmDraw();
  CMEGSpctmDraw(const CMEGSpctmDraw&) = delete;
  CMEGSpctmDraw& operator=(const CMEGSpctmDraw&) = delete;
  ~CMEGSpctmDraw();

  // Stores the list (null allowed) and refreshes; 1 when a current trial exists.
  int setDrawMEGData(CArrayMEDataSetqv* dataSets);
  int updateMEGData();

  // The ramps of m_colorCount: 256, 512 and 768 select ramps of that size, any other count
  // the largest ones.
  SpctmRamps ramps() const;
  // The professional rules (m_viewMode 0 window standard, 1 window cut extra, 2 peak split at 0,
  // 3 and above peak split at the extremes' mean) and the standard ones (absolute or polarity
  // values). mapCut gives the contour maps' cut colour, one entry below the middle; zeroSplit
  // makes every peak mode split at zero.
  SpctmColourRule windowRule(bool mapCut) const;
  SpctmColourRule peakRule(bool zeroSplit) const;
  SpctmColourRule standardRule(bool polarity) const;
  // The rule m_stdDisplay, m_polarity and m_viewMode choose.
  SpctmColourRule displayRule(bool mapCut, bool zeroSplit) const;

  int m_colorCount = 765;
  bool m_showTimeScaleBar = true;
  int m_crntSpctmClass = 0;
  int m_crntComponent = 0;
  INT64 m_timeTickStep = 20;
  INT64 m_timeTickMajor = 100;
  INT64 m_selectLineX = 1;
  INT64 m_reservedA = 1;
  INT64 m_columnGap = 6;
  INT64 m_marginBottom = 20;
  INT64 m_marginLeft = 40;
  INT64 m_marginTop = 20;
  INT64 m_beginTimeIdx = 0;
  INT64 m_beginFreqIdx = 0;
  INT64 m_endTimeIdx = 0;
  INT64 m_endFreqIdx = 0;
  int m_viewMode = 0;
  double m_windowMax = 1.0;
  double m_windowMin = -1.0;
  double m_peakMax = 2.0;
  double m_peakMin = -2.0;
  CPen m_pens[penCount];
  COLORREF m_bkColor = RGB(255, 255, 255);
  COLORREF m_textBkColor = RGB(255, 255, 255);
  COLORREF m_textColor = RGB(0, 0, 0);
  CFont* m_font = nullptr;  // owned
  LOGFONTW m_logFont;
  int m_reservedB = 1;
  int m_reservedC = 4;
  int m_visibleChnlCount = 0;
  int m_hitChnlRow = 0;
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CMEGDataqv* m_crntData = nullptr;
  CMDTrialqv* m_crntTrial = nullptr;
  int m_stdDisplay = 1;
  int m_polarity = 1;
  double m_stdMax = 1.0;
  double m_stdThreshold = 0.0;
  int m_colorScaleHorizontal = 1;

 protected:
  // The refresh every operation starts with: the list's current dataset and its current trial;
  // 0 without either.
  int refresh();
  // The current trial's spectrum trial of the class with positive time and frequency counts;
  // null otherwise (also without a trial).
  CSpctmTrialqv* spectrumTrial(int spectralClass) const;
};
