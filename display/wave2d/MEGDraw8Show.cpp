// The time-domain draw dispatch of the waveform drawer.
#include "display/wave2d/MEGDraw8Show.h"

#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/wave2d/WaveFit.h"

#include <algorithm>

// Draws the time-domain picture by display mode, either in one pass or as a main layer with a
// selection layer over it. A pass binds the data first; the one-pass and main draws then fit the
// unit gains and clear the background. The column modes lay out the columns before drawing,
// because names, waves and grid all read that shared geometry. The selection pass clears nothing
// and relies on the main layer beneath it.
void CMEGDraw8Show::fill(CDC* dc, const CRect& rect) {
  drawRect = rect;
  if (dc) dc->FillSolidRect(&rect, backgroundColour);
}

// The flag belongs to the data and not to the drawer, so once it is set another drawer on the same
// data leaves the gains alone.
void CMEGDraw8Show::fitUnitsOnce() {
  if (megData && !megData->getShowUnitGainsFitted()) wave2d::fitUnitGains(megData);
}

void CMEGDraw8Show::autoColumnCount(CDC* dc, const CRect& rect) {
  if (!autoColumns || !megData) return;
  displayColumns = fittingColumns(rect, megData->getTotalChnl_Visible(true), textLineHeight(dc));
}

// Has to run after the layout, since waveWidth and rowHeight must already be those of the new
// window.
void CMEGDraw8Show::followWindow() {
  // Only a view that was fitted to a window follows it (a fresh drawer keeps what it is given).
  if (fitMode == displayMode && fitWaveWidth > 0.0) keepFitted(waveWidth(), rowHeight, true);
}

// Measures with the drawer's own font and puts the DC's font back; 0 without a DC.
int CMEGDraw8Show::textLine(CDC* dc) {
  if (!dc) return 0;
  CFont* old = dc->SelectObject(&font);
  const int line = dc->GetTextExtent(CString("A")).cy;
  dc->SelectObject(old);
  return line;
}

void CMEGDraw8Show::drawOverlayTimes(CDC* dc, const CRect& rect, const CRect& wave) {
  // The bottom line; the trial information runs along it from the left, so with it the first
  // time stands a line higher. The scale note stands above the bottom line, at the right.
  const int line = textLine(dc);
  // Counted from the top of the rectangle: a height of 600 and a line of 16 give 584, and with the
  // trial information the first time stands at 568.
  const int bottom = rect.bottom - rect.top - line;
  drawPageTimes(dc, wave, showTrialInfo ? bottom - line : bottom, bottom);
}

void CMEGDraw8Show::drawColumnTimes(CDC* dc, const CRect& rect) {
  const int bottom = rect.bottom - rect.top - textLine(dc);
  for (int c = 0; c < displayColumns; ++c) {
    CRect wave = columnRect(rect, 0, c);
    // Leaves out the value bar, so that the page's end time belongs to the end of the wave and not
    // to the values.
    wave.right = wave.left + waveWidth();
    drawPageTimes(dc, wave, bottom, bottom);
  }
}

// The origin takes the place of rect.left: from 0, with a name bar of 80, columns of 300 and a gap
// of 20, column 2 runs from 80 + 2 * 400 = 880 to 1180.
CRect CMEGDraw8Show::columnRect(const CRect& rect, INT64 origin, int c) const {
  CRect r = rect;
  r.left = static_cast<int>(origin + nameBarWidth + c * columnStride());
  r.right = r.left + columnWidth;
  return r;
}

// The column count comes first because the layout uses it. The rectangle is changed for the
// caller, whose later drawing must start from the same left edge of 0; a failed layout leaves it
// as it was.
bool CMEGDraw8Show::layOutColumns(CDC* dc, CRect& rect) {
  autoColumnCount(dc, rect);
  if (!_calculateColumnBlockH(dc, rect)) return false;
  followWindow();
  rect.left = 0;
  _drawColumnChannelBaseLine(dc, rect);
  _drawColumnChannelName(dc, rect);
  return true;
}

int CMEGDraw8Show::drawTimeDmn(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  dataSets = list;
  updateMEGData();
  fitUnitsOnce();
  fill(dc, rect);
  switch (displayMode) {
    case 0: {
      CRect r = rect;
      r.left += static_cast<int>(nameBarWidth);
      if (gridX || gridY) drawGridLines(dc, r);
      drawMarksLine(dc, r);
      drawOverlay(dc, r);
      drawSelectLineTime(dc, r);
      if (showTrialInfo) drawTrlInfo(dc, rect);
      if (showScaleNote) {
        drawScaleNote(dc, rect);
        drawOverlayTimes(dc, rect, r);
      }
      return 1;
    }
    case 1: {
      if (!layOutColumns(dc, rect)) return 0;
      _drawColumnDataValues(dc, rect);
      for (int c = 0; c < displayColumns; ++c) {
        drawGridLines(dc, columnRect(rect, 0, c));
        drawMarksLine(dc, columnRect(rect, 0, c));
      }
      // Below 0.5 pixels a sample more than two samples share a pixel (five at 0.2), so min/max
      // blocks are drawn instead of every sample.
      if (timeScale < 0.5)
        drawColumnTimeX(dc, rect);
      else
        drawColumnTime(dc, rect);
      for (int c = 0; c < displayColumns; ++c) drawSelectLineTime(dc, columnRect(rect, 0, c));
      if (showScaleNote) {
        drawScaleNote(dc, rect);
        drawColumnTimes(dc, rect);
      }
      return 1;
    }
    case 2: {
      // The overlay takes one share beside the columns: 1200 pixels with 3 columns give it 300,
      // and the columns start there.
      const int w = rect.right / (displayColumns + 1);
      CRect overlay = rect;
      overlay.right = w;
      drawGridLines(dc, overlay);
      drawOverlay(dc, overlay);
      drawSelectLineTime(dc, overlay);
      CRect columns = rect;
      columns.left = w;
      if (!_calculateColumnBlockH(dc, columns)) return 0;
      _drawColumnChannelBaseLine(dc, columns);
      _drawColumnChannelName(dc, columns);
      _drawColumnDataValues(dc, columns);
      drawColumnTime(dc, columns);
      for (int c = 0; c < displayColumns; ++c) {
        drawGridLines(dc, columnRect(columns, w, c));
        drawSelectLineTime(dc, columnRect(columns, w, c));
      }
      return 1;
    }
    default: return 1;
  }
}

int CMEGDraw8ShowOptimSlct::drawTimeDmnMain(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  dataSets = list;
  updateMEGData();
  fitUnitsOnce();
  if (fastDraw) {
    const int rebuild = megData ? megData->getFastDrawRebuild() : 0;
    // A failed buffer check turns fast drawing off for later draws too, until it is set again. The
    // rebuild request is cleared either way.
    if (!checkInitBuf4FastDrawE(rebuild)) fastDraw = 0;
    if (megData) megData->setFastDrawRebuild(0);
  }
  fill(dc, rect);
  switch (displayMode) {
    case 0: {
      CRect r = rect;
      r.left += static_cast<int>(nameBarWidth);
      r.right = rect.right - static_cast<int>(columnGap);
      if (gridX || gridY) drawGridLines(dc, r);
      drawOverlayMain(dc, r);
      if (showTrialInfo) drawTrlInfo(dc, rect);
      if (showScaleNote) {
        drawScaleNote(dc, rect);
        drawOverlayTimes(dc, rect, r);
      }
      mainRect = r;
      return 1;
    }
    case 1: {
      if (!layOutColumns(dc, rect)) return 0;
      for (int c = 0; c < displayColumns; ++c) drawGridLines(dc, columnRect(rect, 0, c));
      drawColumnMain(dc, rect);
      // Only the times belong to this layer; the scale note itself is drawn by the selection pass.
      if (showScaleNote) drawColumnTimes(dc, rect);
      CRect last = columnRect(rect, 0, displayColumns - 1);
      last.left = static_cast<int>(nameBarWidth);
      last.right = columnWidth;
      mainRect = last;
      return 1;
    }
    default: return 1;
  }
}

int CMEGDraw8ShowOptimSlct::drawTimeDmnSelect(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  dataSets = list;
  updateMEGData();
  switch (displayMode) {
    case 0: {
      CRect r = rect;
      r.left += static_cast<int>(nameBarWidth);
      r.right = rect.right - static_cast<int>(columnGap);
      if (showMarks) drawMarksLine(dc, r);
      drawSelectLineTime(dc, r);
      drawOverlaySlct(dc, r);
      return 1;
    }
    case 1: {
      // Neither the column count nor the fit is renewed here, so this pass has to follow a main
      // pass over the same rectangle for the two layers to line up.
      if (!_calculateColumnBlockH(dc, rect)) return 0;
      rect.left = 0;
      drawColumnSlct(dc, rect);
      _drawColumnChannelNameSlct(dc, rect);
      _drawColumnDataValues(dc, rect);
      for (int c = 0; c < displayColumns; ++c) {
        drawMarksLine(dc, columnRect(rect, 0, c));
        drawSelectLineTime(dc, columnRect(rect, 0, c));
      }
      if (showScaleNote) drawScaleNote(dc, rect);
      CRect last = columnRect(rect, 0, displayColumns - 1);
      last.left = 0;
      last.right = columnWidth;
      mainRect = last;
      return 1;
    }
    case 2: return 1;
    default: return 0;
  }
}
