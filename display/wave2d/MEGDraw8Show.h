// CMEGDraw8Show and CMEGDraw8ShowOptimSlct: which background and layout operations paint the
// waveform view for the current display mode, in one pass or split into a slowly changing main
// layer and a quickly changing selection layer drawn over a copy of it.
#pragma once

#include "display/wave2d/MEGDraw7Operation.h"

class CDC;

class CMEGDraw8Show : public CMEGDraw7Operation {
 public:
  CMEGDraw8Show() = default;
  ~CMEGDraw8Show() override = default;

  // Everything in one pass; 1, or 0 when the columns cannot be sized.
  int drawTimeDmn(CDC* dc, CRect rect, CArrayMEDataSetqv* list);

 protected:
  // The gains of the units within the kinds (wave2d::fitUnitGains) for a dataset that has none
  // fitted yet, as one read back with its document.
  void fitUnitsOnce();
  // While autoColumns is set, the column count follows the window: the fewest columns that
  // give every visible channel a row of a text line (fittingColumns). A count the user chose
  // clears autoColumns and stays.
  void autoColumnCount(CDC* dc, const CRect& rect);
  // A column layout that came out other than the one the view was fitted to (another window
  // size, more or fewer visible channels, another column count) keeps the time span and the
  // amplitude relative to it, as a resize does (CMEGDraw7Operation::autoFitView).
  void followWindow();
  // The page's times (drawPageTimes) at the bottom of the overlay's wave area `wave` in the
  // rectangle drawn, and at the bottom of each column's wave area; they go with the scale note
  // (showScaleNote), which tells the time the page's pixels stand for.
  void drawOverlayTimes(CDC* dc, const CRect& rect, const CRect& wave);
  void drawColumnTimes(CDC* dc, const CRect& rect);
  // The height of a line of the drawer's font on dc.
  int textLine(CDC* dc);
  // Column c of the column area whose first column starts at origin.
  CRect columnRect(const CRect& rect, INT64 origin, int c) const;
  // The column layout of a full page: the column count and block height for rect, the window
  // followed, rect moved to the left edge, then the baselines and names; false when the
  // block height cannot be had.
  bool layOutColumns(CDC* dc, CRect& rect);
  void fill(CDC* dc, const CRect& rect);
};

class CMEGDraw8ShowOptimSlct : public CMEGDraw8Show {
 public:
  CMEGDraw8ShowOptimSlct() = default;
  ~CMEGDraw8ShowOptimSlct() override = default;

  // The main layer; first brings the fast-draw buffers up to date while fastDraw is set.
  int drawTimeDmnMain(CDC* dc, CRect rect, CArrayMEDataSetqv* list);
  // The selection layer, drawn without filling.
  int drawTimeDmnSelect(CDC* dc, CRect rect, CArrayMEDataSetqv* list);
};
