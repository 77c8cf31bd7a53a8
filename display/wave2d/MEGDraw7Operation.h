// CMEGDraw7Operation: moving the view through the samples of the current trial (pages, jumps,
// centring on a latency, fitting to the window) and mapping mouse positions to samples and
// channels with the geometry the last draw left.
#pragma once

#include "display/wave2d/MEGDraw4Movie.h"

class CDC;

class CMEGDraw7Operation : public CMEGDraw4Movie {
 public:
  CMEGDraw7Operation() = default;
  ~CMEGDraw7Operation() override = default;

  // Fits the view to the rectangle: with fitTime the whole trial fills the wave area (a
  // column's in the column mode, whose count follows the window while autoColumns is set);
  // without it the view keeps the time span and the amplitude it had relative to the window it
  // was last fitted to, so that after a resize the waves cover the new wave area and fit the
  // new rows.
  int autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitTime, bool fitBaseline);
  // The fit of freshly imported data: the column count follows the window, the whole trial
  // fills the wave area (at most wave2d::kFirstPageSeconds of it: a longer trial opens on its
  // first page of that length), and the gain of every channel kind (of every unit within a
  // kind) is set from the data so that a typical channel spans two thirds of its row.
  int fitDataView(CRect rect, CArrayMEDataSetqv* list);
  // The sample in the middle of the view.
  INT64 getDrawDataPtCnt() const { return static_cast<INT64>(static_cast<double>(beginSample + endSample) * 0.5); }
  INT64 getTotalPage4Draw();
  // Each gives the first sample of the page it names and moves the view there with apply.
  INT64 setDrawNextPage(int apply);
  INT64 setDrawPreviousPage(int apply);
  INT64 setDrawDataPtCnt(INT64 centre, int apply);
  INT64 setDrawDataCnt2ViewCnt(int apply);
  // 0 start, 1 middle, 2 end, 3 a chosen point, 4 the selection.
  int setViewPositionX(int kind);
  // Centres the view and the selection on the latency (ms); the new first sample.
  INT64 setShowLatencyX(double latencyMs);
  // The sample under the point (kind 1) or, in the column names, the channel hit (kind 2).
  INT64 getSampleID4Mouse(CDC* dc, CPoint point, CRect rect, int& kind);
  INT64 setMarkPt4Mouse(INT64 x, CRect rect);
  int isSelectLine(INT64 x, CRect rect);

 protected:
  INT64 columnStride() const { return nameBarWidth + columnWidth + columnGap; }
  // The sample under x in the wave areas of the current display mode; false outside them.
  bool sampleUnderX(INT64 x, const CRect& rect, INT64& sample) const;

  // Takes the new window geometry as the fitted one. With keepSpan the page keeps its samples
  // over the new wave width, also when the display mode changed since the last fit; the
  // amplitude is kept relative to the rows fitted before when they were of the same mode.
  void keepFitted(double waveWidth, double rowPixels, bool keepSpan);

 private:
  // A page start limited to the trial: at most total - 1, at least 0.
  INT64 limitStart(INT64 r, INT64 total) const;
  INT64 applyPage(INT64 r, int apply);
};
