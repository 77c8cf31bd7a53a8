// CAcqDraw08Show and CAcqDraw08ShowOptimize: the draw dispatch, in one pass and in two.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw07Process.h"

class CAcqDraw08Show : public CAcqDraw07Process {
 public:
  // One-call paint by displayMode: a full repaint while fullRedraw is set (then cleared),
  // otherwise only the traces that arrived since the last call. 0 when the column layout fails.
  int acqDrawTime(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);

 protected:
  // acqDrawTime with a fixed column trace drawing (from the page's start, from the columns' x,
  // from the last points). In overlay mode they leave fullRedraw set and draw the selection line
  // on every call.
  int acqDrawTimeBegn2Record(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);
  int acqDrawTimeDraw2Record(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);
  int acqDrawTimeDraw2RecordXY(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);
  // Clears and repaints everything on every call.
  int drawTimeDmn(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data);

  // The trace area of column c of an area whose left edge is left, over the rectangle's height.
  CRect columnArea(INT64 left, int c, const CRect& rect) const;
  // Fills the rectangle with the background colour; the selection bands drawn so far are gone.
  void clearView(CDC* dc, const CRect& rect);
  // Grids (when set) and mark lines on the trace area of every column.
  void columnGridsAndMarks(CDC* dc, INT64 left, const CRect& rect, bool marks);
  // The selection line on the trace area of every column.
  void columnSelectLines(CDC* dc, INT64 left, const CRect& rect, bool everyCall);
  // The selection of a call that does not clear the picture: a band is inverted once for each
  // place it takes (inverting it again on the next call would take it away); a line is drawn on
  // every call. slot tells the areas of one paint apart.
  void selectLineOver(CDC* dc, const CRect& area, int slot);

 private:
  // The column-mode full repaint shared by the one-call paints: background, base lines, names,
  // value texts, per-column grids, mark lines and selection lines (and the scale note when
  // withScaleNote); measure measures the names first. 0 when the layout fails.
  int columnFullRepaint(CDC* dc, CRect rect, bool layout, bool measure, bool withScaleNote);
  // The overlay-mode full repaint: background, grids, mark lines, trial information, scale note.
  void overlayFullRepaint(CDC* dc, CRect rect);
  // Mode 2: the overlay on the left part, the columns on the rest. 0 when the layout fails.
  int overlayAndColumns(CDC* dc, CRect rect);
  // The traces of the page drawn so far are drawn again by the next pass (after a clear).
  void restartPage();
  // One of the one-call paints; column traces by recordDrawMode (-1) or the fixed variant.
  int oneCall(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data, int columnTraces);
  int columnTraces(CDC* dc, CRect rect, int kind);

  // The incremental pass state of one trace layout. Both layouts at once keep one each: the
  // overlay and the columns have pages of their own, and a pass of one would otherwise take the
  // new samples from the other.
  struct PassState {
    INT64 begin = 0, end = 0, next = 0, round = 0, samples = 0;
    INT32 startX[kMaxColumns] = {};
    INT32 reachX[kMaxColumns] = {};
  };
  void swapPassState(PassState& other);
  PassState columnPassState;

  struct DrawnBand {
    bool valid = false;
    INT64 first = 0, last = 0, begin = 0;
    double scale = 0;
    CRect area;
  };
  DrawnBand drawnBands[kMaxColumns + 1];
};

class CAcqDraw08ShowOptimize : public CAcqDraw08Show {
 public:
  // The two-pass paint: the main pass clears and draws every trace, the selection pass draws
  // the marks, the selection line, the highlighted traces and the info texts over it.
  int drawTimeDmnMain(CDC* dc, CRect rect, CMeAcqDataqv* data);
  int drawTimeDmnSelect(CDC* dc, CRect rect, CMeAcqDataqv* data);

 protected:
  int drawTimeDmn_PhyscMain(CDC* dc, CRect rect, CMeAcqDataqv* data);
  int drawTimeDmn_PhyscSelect(CDC* dc, CRect rect, CMeAcqDataqv* data);

 private:
  // The overlay's trace area of the two passes: right of the name bar, a gap before the right.
  CRect overlayTraceArea(const CRect& rect) const;
};
