// CMEGDrawCCData03Base to CMEGDrawCCDataqv: the cross-channel waveform drawer. For one row
// channel of a class's cross-channel matrix it draws the value of every channel pair over time,
// overlaid (all, two sides, four regions) or in columns, with the time selection, and maps
// mouse points to a time point or a channel. It reads the class data of its own data class
// only and never makes a class the package's current one, so windows of different classes do
// not disturb each other.
#pragma once

#include "display/wave2d/MEGDraw1background.h"

class CSnsCohFaceqv;
class CSnsCohDataqv;

class CMEGDrawCCData03Base : public CMEGDraw1background {
 public:
  CMEGDrawCCData03Base() = default;
  ~CMEGDrawCCData03Base() override = default;

  // The current trial's time-domain coherence package (none is made); null without trial.
  CSnsCohFaceqv* getWaveCCDataPkg();
  // The class data of dataClass in the current trial's package, without changing the package.
  CSnsCohDataqv* getClassCCData();
  int drawSelectLineTime4CCData(CDC* dc, CRect rect);

  // Scales typed by a user are held inside 1e-6 .. 1e6; a value that is not finite gives
  // `fallback`.
  static double heldScale(double value, double fallback);
  double pixelsPerSample() const { return heldScale(timeScale, 1.0); }
  double amplitudeScale() const { return heldScale(ampScale, 0.005); }

  int dataClass = 0;
  double ampScale = 0.005;

 protected:
  // Pixel positions, computed in double and held within kFarPixels (a NaN value sits on the
  // baseline).
  int xOfSample(int x0, INT64 k) const;
  int yOfValue(int baseline, double v) const;
  // Samples per drawn stroke below half a pixel per sample; at least 1.
  INT64 samplesPerStroke() const;
  // The row of the matrix drawn: the row channel held inside the matrix; -1 without data.
  INT64 drawnRow(const CSnsCohDataqv& data) const;
};

class CMEGDrawCCData06Overlay : public CMEGDrawCCData03Base {
 public:
  int drawOverlay(CDC* dc, CRect rect);
  int drawOverlay_All(CDC* dc, CRect rect);
  int drawOverlay_All_normal(CDC* dc, CRect rect);
  int drawOverlay_All_fast(CDC* dc, CRect rect);
  int drawOverlay_LeftRight(CDC* dc, CRect rect);
  int drawOverlay_LftRitFrtBck(CDC* dc, CRect rect);
  int drawOverlay_AllInfo(CDC* dc, CRect rect);
  int drawOverlay_LeftRightInfo(CDC* dc, CRect rect, int y1, int y2);
  int drawOverlay_LftRitFrtBckInfo(CDC* dc, CRect rect, int y1, int y2, int y3, int y4);

  // Minimum, mean, maximum and root mean square of the drawn row's values at the selection
  // begin, over the records whose channel name contains `text` (every record for a null
  // text); all 0 when none matches. 1, or 0 without data.
  int rowSummary(const char* text, double& minimum, double& mean, double& maximum, double& rms);

 protected:
  // Records of the drawn row whose channel is shown in all trials and whose name contains one
  // of the texts, drawn on `baseline` with `pen`, one point per sample and clamped to the
  // rectangle's height.
  void drawGroup(CDC* dc, const CRect& rect, int baseline, CPen* pen, const char* a, const char* b);
  // The channel name of record j of the drawn row ("" when it names no channel).
  CString recordName(const CSnsCohDataqv& data, INT64 j);
  // The summary lines at x right of the widest text: RMS, maximum, mean, minimum at y[0..3].
  void drawSummary(CDC* dc, const CRect& rect, const double values[4], const int y[4]);
  // Axes, then every record of the drawn row in its pen, each begun at the left of the
  // baseline and drawn by stroke(values, count, baseline); 1, or 0 without data.
  template <class Stroke>
  int drawAllRecords(CDC* dc, const CRect& rect, Stroke stroke);
};

class CMEGDrawCCData07MColumns : public CMEGDrawCCData06Overlay {
 public:
  int _calculateColumnBlockH(CRect rect);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect);
  int _drawColumnChannelName(CDC* dc, CRect rect);
  int _drawColumnDataValues(CDC* dc, CRect rect);
  int drawColumnTime(CDC* dc, CRect rect);
  int drawColumnTimeX(CDC* dc, CRect rect);

 protected:
  // Where record j sits in the column layout of rect: the column's left, the wave area and
  // the baseline.
  struct Slot {
    int columnLeft, waveLeft, waveRight, baseline;
  };
  Slot slotOf(const CRect& rect, INT64 j) const;
  // Every record of the drawn row begun at the left of its slot's baseline in its pen (the
  // current column's pen for the current record), then stroke(cell, slot, count) with count
  // the samples both the record and the class data hold; 1, or 0 without data.
  template <class Stroke>
  int drawColumnRecords(CDC* dc, const CRect& rect, Stroke stroke);
};

class CMEGDrawCCData08Operation : public CMEGDrawCCData07MColumns {
 public:
  // A point of the drawing rectangle as a time point (kind 1) or a highlighted channel (kind
  // 2, written into the class data); 0 with kind unchanged when nothing is hit.
  INT64 getSampleID4Mouse(CDC* dc, CPoint point, CRect rect, int& kind);
};

class CMEGDrawCCData09File : public CMEGDrawCCData08Operation {};

class CMEGDrawCCDataqv : public CMEGDrawCCData09File {
 public:
  int drawWaveCCData(CDC* dc, CRect rect, int dataClass);
  int drawWaveCCData02(CDC* dc, CRect rect, int dataClass);
};
