// The draw dispatch of the trace display: which layer draws what, in which order, and what a
// call repaints (everything on a full repaint, only the new samples otherwise).
#include "acquisition/me_acquisition_data_show/AcqDraw08Show.h"

#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

#include <algorithm>

namespace {

// The column trace drawings of the column mode.
enum ColumnTraces { kFromPageStart = 0, kFromColumnX = 1, kFromLastPoints = 2, kByRecordDrawMode = -1 };

}  // namespace

// ---- Shared steps ----

CRect CAcqDraw08Show::columnArea(INT64 left, int c, const CRect& rect) const {
  const INT64 x0 = columnX0(left, c);
  return CRect(acqdraw::px(static_cast<double>(x0)), rect.top, acqdraw::px(static_cast<double>(x0 + columnWidth)),
               rect.bottom);
}

void CAcqDraw08Show::clearView(CDC* dc, const CRect& rect) {
  acqdraw::eraseStripe(dc, rect.left, rect.top, rect.right, rect.bottom, backgroundColor);
  // The fill wipes the inverted bands, so their records must go too; otherwise selectLineOver
  // would take them for still visible and skip them.
  for (DrawnBand& b : drawnBands) b.valid = false;
}

void CAcqDraw08Show::columnGridsAndMarks(CDC* dc, INT64 left, const CRect& rect, bool marks) {
  const int columns = std::clamp(displayColumn, 1, kMaxColumns);
  for (int c = 0; c < columns; ++c) {
    const CRect area = columnArea(left, c, rect);
    drawGridLinesXTim(dc, area);
    drawGridLinesYAmp(dc, area);
    if (marks) drawMarksLine(dc, area);
  }
}

void CAcqDraw08Show::columnSelectLines(CDC* dc, INT64 left, const CRect& rect, bool everyCall) {
  const int columns = std::clamp(displayColumn, 1, kMaxColumns);
  for (int c = 0; c < columns; ++c) {
    // Slot 0 belongs to the overlay, so the columns use slots from 1 up.
    if (everyCall) selectLineOver(dc, columnArea(left, c, rect), c + 1);
    else drawSelectLineTime(dc, columnArea(left, c, rect));
  }
}

void CAcqDraw08Show::selectLineOver(CDC* dc, const CRect& area, int slot) {
  if (!dc || !acqData) return;
  INT64 first = 0, last = 0;
  acqDrawTraceLink().getSelect(acqData, first, last);
  // Band or line is decided in whole pixels, not samples. At 0.5 pixels per sample with the left
  // edge at 500, a selection from 1000 to 1400 runs from 250 to 450 and is a band; one whose ends
  // fall on the same pixel is handled as a line.
  const INT64 xa = static_cast<INT64>((first - drawBeginSampleIDX) * pixelsPerSample);
  const INT64 xb = static_cast<INT64>((last - drawBeginSampleIDX) * pixelsPerSample);
  DrawnBand& band = drawnBands[std::clamp(slot, 0, kMaxColumns)];
  if (xa < xb) {
    // The record holds everything that fixes the band's place, so a scroll, a zoom, a resize or a
    // new selection makes it draw again, while an unchanged call leaves the inverted pixels alone.
    if (band.valid && band.first == first && band.last == last && band.begin == drawBeginSampleIDX &&
        band.scale == pixelsPerSample && band.area == area)
      return;
    // The band is recorded only when the drawing reports success, so a band that was not drawn is
    // tried again on the next call.
    if (drawSelectLineTime(dc, area)) band = DrawnBand{true, first, last, drawBeginSampleIDX, pixelsPerSample, area};
    return;
  }
  // Forgetting the band here lets a later one at the same place be drawn rather than skipped.
  band.valid = false;
  drawSelectLineTime(dc, area);
}

// The swap is its own inverse: the first call puts the other layout's state into the members the
// trace drawing works on, the second puts both back. The calls must come in pairs, and a field
// added to PassState has to be swapped here as well.
void CAcqDraw08Show::swapPassState(PassState& other) {
  std::swap(other.begin, drawBeginSampleIDX);
  std::swap(other.end, drawEndSampleIDX);
  std::swap(other.next, nextDrawSampleIDX);
  std::swap(other.round, drawnAcqRound);
  std::swap(other.samples, drawnAcqSamples);
  std::swap(other.startX, drawStartX);
  std::swap(other.reachX, drawReachX);
}

void CAcqDraw08Show::restartPage() {
  // The left edge can be negative, but drawing never starts before sample 0.
  nextDrawSampleIDX = std::max<INT64>(drawBeginSampleIDX, 0);
  std::fill(std::begin(drawStartX), std::end(drawStartX), 0);
  std::fill(std::begin(drawReachX), std::end(drawReachX), 0);
  clearLastPts();
  // A clear wipes both layouts, so the parked column state restarts too, from its own left edge
  // rather than the overlay's.
  PassState& c = columnPassState;
  c.next = std::max<INT64>(c.begin, 0);
  std::fill(std::begin(c.startX), std::end(c.startX), 0);
  std::fill(std::begin(c.reachX), std::end(c.reachX), 0);
}

void CAcqDraw08Show::overlayFullRepaint(CDC* dc, CRect rect) {
  clearView(dc, rect);
  drawGridLinesXTim(dc, rect);
  drawGridLinesYAmp(dc, rect);
  drawMarksLine(dc, rect);
  drawTrlInfo(dc, rect);
  if (showScaleNote) drawScaleNote(dc, rect);
  restartPage();
}

int CAcqDraw08Show::columnFullRepaint(CDC* dc, CRect rect, bool layout, bool measure, bool withScaleNote) {
  // The names are measured before the layout, whose column width depends on the name bar.
  if (measure) setChannelNameOffSet(dc, rect);
  // A failed layout returns before the clear, so the old picture stays on screen.
  if (layout && !_calculateColumnBlockH(dc, rect)) return 0;
  clearView(dc, rect);
  _drawColumnChannelBaseLine(dc, rect);
  _drawColumnChannelName(dc, rect);
  _drawColumnDataValues(dc, rect);
  columnGridsAndMarks(dc, rect.left, rect, true);
  columnSelectLines(dc, rect.left, rect, false);
  if (withScaleNote && showScaleNote) drawScaleNote(dc, rect);
  // Comes last and only rewinds the pass state; the caller's trace drawing then fills the cleared
  // page from its first sample.
  restartPage();
  return 1;
}

int CAcqDraw08Show::columnTraces(CDC* dc, CRect rect, int kind) {
  switch (kind) {
    case kFromPageStart: return drawColumnTimeBegn2Record(dc, rect);
    case kFromColumnX: return drawColumnTimeDraw2Record(dc, rect);
    default: return drawColumnTimeDraw2RecordXY(dc, rect);
  }
}

int CAcqDraw08Show::overlayAndColumns(CDC* dc, CRect rect) {
  // The clamped value is written back, so the width split here and the column layout below work
  // with the same count, and the divisor is at least 2.
  displayColumn = std::clamp(displayColumn, 1, kMaxColumns);
  // With right = 1200 and 2 columns, the overlay ends at 400 and the columns take 400 to 1200.
  const int w = rect.right / (displayColumn + 1);
  CRect overlay = rect, columns = rect;
  overlay.right = w;
  columns.left = w;
  drawGridLinesXTim(dc, overlay);
  drawGridLinesYAmp(dc, overlay);
  drawOverlay(dc, overlay);
  // The one-call paints reach this without a clear, so the band has to go through the drawn-band
  // record.
  selectLineOver(dc, overlay, 0);
  // The layout is checked before the swap: a return between the two swaps would leave the overlay
  // working on the columns' state. On failure the overlay is already painted.
  if (!_calculateColumnBlockH(dc, columns)) return 0;
  _drawColumnChannelBaseLine(dc, columns);
  _drawColumnChannelName(dc, columns);
  _drawColumnDataValues(dc, columns);
  // Traces, grids and selection lines up to the second swap all use the columns' own left edge and
  // progress.
  swapPassState(columnPassState);
  drawColumnTimeDraw2Record(dc, columns);
  columnGridsAndMarks(dc, w, columns, false);
  columnSelectLines(dc, w, columns, true);
  swapPassState(columnPassState);
  return 1;
}

// ---- One-call paints ----

int CAcqDraw08Show::oneCall(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data, int traces) {
  acqData = data;
  viewRect = rect;
  trialRecord = trial;
  if (!dc) return 0;
  switch (displayMode) {
    case 0:
      if (fullRedraw) overlayFullRepaint(dc, rect);
      drawOverlay(dc, rect);
      // The fixed variants leave the flag set: they repaint the whole page on every call.
      if (traces == kByRecordDrawMode) fullRedraw = 0;
      // The fixed variants draw the selection on every call, over the traces.
      if (traces != kByRecordDrawMode) selectLineOver(dc, rect, 0);
      return 1;
    case 1: {
      // Columns are laid out from x = 0 whatever the caller's left edge is; viewRect keeps the
      // rectangle as it was passed.
      rect.left = 0;
      if (traces == kFromPageStart) {
        // The layout on every call, the names as they were measured.
        if (!_calculateColumnBlockH(dc, rect)) return 0;
        // The layout was just done above, so the repaint is told to skip both it and the
        // measuring.
        if (fullRedraw && !columnFullRepaint(dc, rect, false, false, true)) return 0;
      } else if (fullRedraw && !columnFullRepaint(dc, rect, true, true, traces != kByRecordDrawMode)) {
        return 0;
      }
      // Reached only when the repaint succeeded or was not needed. After a failed layout the flag
      // stays set, and the next call tries the full repaint again.
      fullRedraw = 0;
      if (traces == kByRecordDrawMode) {
        // recordDrawMode 0 draws from the page's start, 1 from the columns' x, and any other value
        // from the last points.
        columnTraces(dc, rect, recordDrawMode == 0 ? kFromPageStart : recordDrawMode == 1 ? kFromColumnX : kFromLastPoints);
        // Drawn on every call, over the traces; this is why the repaint above leaves the note out
        // for this variant.
        if (showScaleNote) drawScaleNote(dc, rect);
      } else {
        columnTraces(dc, rect, traces);
      }
      return 1;
    }
    case 2:
      // This mode neither reads nor clears fullRedraw, so a pending full repaint survives until
      // the display returns to another mode.
      return overlayAndColumns(dc, rect);
    default:
      return 1;
  }
}

int CAcqDraw08Show::acqDrawTime(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data) {
  return oneCall(dc, rect, trial, data, kByRecordDrawMode);
}

int CAcqDraw08Show::acqDrawTimeBegn2Record(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data) {
  return oneCall(dc, rect, trial, data, kFromPageStart);
}

int CAcqDraw08Show::acqDrawTimeDraw2Record(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data) {
  return oneCall(dc, rect, trial, data, kFromColumnX);
}

int CAcqDraw08Show::acqDrawTimeDraw2RecordXY(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data) {
  return oneCall(dc, rect, trial, data, kFromLastPoints);
}

int CAcqDraw08Show::drawTimeDmn(CDC* dc, CRect rect, CMeAcqTrialqv* trial, CMeAcqDataqv* data) {
  acqData = data;
  trialRecord = trial;
  if (!dc) return 0;
  clearView(dc, rect);
  viewRect = rect;
  // Everything is repainted: the traces too, from the page's first sample.
  restartPage();
  switch (displayMode) {
    case 0: {
      CRect area = rect;
      // Only the grids, marks, traces and selection keep clear of the name bar; the trial
      // information and the scale note get the whole rectangle.
      area.left = acqdraw::px(static_cast<double>(INT64(area.left) + nameBarWidth));
      drawGridLinesXTim(dc, area);
      drawGridLinesYAmp(dc, area);
      drawMarksLine(dc, area);
      drawOverlay(dc, area);
      // Drawn directly, without the drawn-band record: every call starts with a clear, so the band
      // is inverted exactly once.
      drawSelectLineTime(dc, area);
      drawTrlInfo(dc, rect);
      if (showScaleNote) drawScaleNote(dc, rect);
      return 1;
    }
    case 1:
      if (!_calculateColumnBlockH(dc, rect)) return 0;
      _drawColumnChannelBaseLine(dc, rect);
      _drawColumnChannelName(dc, rect);
      _drawColumnDataValues(dc, rect);
      columnGridsAndMarks(dc, rect.left, rect, true);
      // An incremental drawing, but after restartPage it starts at the page's first sample and so
      // repaints the whole page.
      drawColumnTimeDraw2Record(dc, rect);
      columnSelectLines(dc, rect.left, rect, false);
      if (showScaleNote) drawScaleNote(dc, rect);
      return 1;
    case 2:
      return overlayAndColumns(dc, rect);
    default:
      return 1;
  }
}

// ---- Two-pass paint ----

CRect CAcqDraw08ShowOptimize::overlayTraceArea(const CRect& rect) const {
  CRect area = rect;
  area.left = acqdraw::px(static_cast<double>(INT64(rect.left) + nameBarWidth));
  // With a rectangle from 0 to 1000, a name bar of 80 and a gap of 20, the area is 80 to 980. min
  // keeps the right edge inside the rectangle even if the gap were negative.
  area.right = std::min(rect.right, acqdraw::px(static_cast<double>(INT64(rect.right) - columnGap)));
  return area;
}

int CAcqDraw08ShowOptimize::drawTimeDmnMain(CDC* dc, CRect rect, CMeAcqDataqv* data) {
  acqData = data;
  if (data) bindTrial();
  viewRect = rect;
  if (!dc) return 0;
  clearView(dc, rect);
  return drawTimeDmn_PhyscMain(dc, rect, acqData);
}

// Neither clears nor stores viewRect, so it relies on a main pass before it. Selection bands are
// inverted, and a second run over the same main pass would take them away again.
int CAcqDraw08ShowOptimize::drawTimeDmnSelect(CDC* dc, CRect rect, CMeAcqDataqv* data) {
  acqData = data;
  if (data) bindTrial();
  if (!dc) return 0;
  return drawTimeDmn_PhyscSelect(dc, rect, acqData);
}

int CAcqDraw08ShowOptimize::drawTimeDmn_PhyscMain(CDC* dc, CRect rect, CMeAcqDataqv*) {
  switch (displayMode) {
    case 0: {
      const CRect area = overlayTraceArea(rect);
      drawGridLinesXTim(dc, area);
      drawGridLinesYAmp(dc, area);
      drawOverlayMain(dc, area);
      drawTrlInfo(dc, rect);
      if (showScaleNote) drawScaleNote(dc, rect);
      mainRect = area;
      return 1;
    }
    case 1:
      if (!_calculateColumnBlockH(dc, rect)) return 0;
      // Set after the layout, which still sees the caller's rectangle; the drawing below starts at
      // x = 0, and the selection pass does the same so that both line up.
      rect.left = 0;
      _drawColumnChannelBaseLineMain(dc, rect);
      _drawColumnChannelNameMain(dc, rect);
      columnGridsAndMarks(dc, 0, rect, false);
      drawColumnTimeMain(dc, rect);
      if (showScaleNote) drawScaleNote(dc, rect);
      mainRect = CRect(0, rect.top, columnWidth, rect.bottom);
      return 1;
    default:
      return 1;
  }
}

// The order differs by mode: the overlay draws its highlighted traces last, over marks and
// selection, while the columns draw marks and selection over the highlighted traces.
int CAcqDraw08ShowOptimize::drawTimeDmn_PhyscSelect(CDC* dc, CRect rect, CMeAcqDataqv*) {
  switch (displayMode) {
    case 0: {
      const CRect area = overlayTraceArea(rect);
      drawMarksLine(dc, area);
      drawSelectLineTime(dc, area);
      drawOverlaySlct(dc, area);
      return 1;
    }
    case 1: {
      // The layout is computed again rather than taken from the main pass, so a change of
      // rectangle between the passes is picked up here.
      if (!_calculateColumnBlockH(dc, rect)) return 0;
      rect.left = 0;
      drawColumnTimeSlct(dc, rect);
      _drawColumnChannelNameSlct(dc, rect);
      _drawColumnDataValuesSlct(dc, rect);
      const int columns = std::clamp(displayColumn, 1, kMaxColumns);
      for (int c = 0; c < columns; ++c) {
        const CRect area = columnArea(0, c, rect);
        drawMarksLine(dc, area);
        drawSelectLineTime(dc, area);
      }
      if (showScaleNote) drawScaleNote(dc, rect);
      mainRect = CRect(0, rect.top, columnWidth, rect.bottom);
      return 1;
    }
    // Mode 2 has nothing to draw in this pass and counts as success; an unknown mode gives 0 here,
    // though the main pass returns 1 for it.
    case 2:
      return 1;
    default:
      return 0;
  }
}
