// The time-domain draw dispatch of the waveform drawer.
#include "display/wave2d/MEGDraw8Show.h"

#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>

void CMEGDraw8Show::fill(CDC* dc, const CRect& rect) {
  drawRect = rect;
  if (dc) dc->FillSolidRect(&rect, backgroundColour);
}

void CMEGDraw8Show::autoColumnCount() {
  if (!autoColumns) return;
  const int visible = megData ? megData->getTotalChnl_Visible(true) : 0;
  displayColumns = std::clamp(visible / 90, 1, 7);
  autoColumns = 0;
}

int CMEGDraw8Show::sizeColumnBlocks(CRect) {
  // The column layout sizes the blocks (channels per column, column width, row height); the
  // columns paths end here after the fill until that layout draws in this library.
  return 0;
}

int CMEGDraw8Show::drawTimeDmn(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  dataSets = list;
  updateMEGData();
  fill(dc, rect);
  switch (displayMode) {
    case 0: {
      CRect r = rect;
      r.left += static_cast<int>(nameBarWidth);
      if (gridX || gridY) drawGridLines(dc, r);
      drawMarksLine(dc, r);
      drawSelectLineTime(dc, r);
      if (showTrialInfo) drawTrlInfo(dc, rect);
      if (showScaleNote) drawScaleNote(dc, rect);
      return 1;
    }
    case 1:
      autoColumnCount();
      return sizeColumnBlocks(rect);
    case 2: {
      const int w = rect.right / (displayColumns + 1);
      CRect overlay = rect;
      overlay.right = w;
      drawGridLines(dc, overlay);
      drawSelectLineTime(dc, overlay);
      CRect columns = rect;
      columns.left = w;
      return sizeColumnBlocks(columns);
    }
    default: return 1;
  }
}

int CMEGDraw8ShowOptimSlct::drawTimeDmnMain(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  dataSets = list;
  updateMEGData();
  if (fastDraw) {
    const int rebuild = megData ? megData->m_nFastDrawRebuild : 0;
    if (!checkInitBuf4FastDrawE(rebuild)) fastDraw = 0;
    if (megData) megData->m_nFastDrawRebuild = 0;
  }
  fill(dc, rect);
  switch (displayMode) {
    case 0: {
      CRect r = rect;
      r.left += static_cast<int>(nameBarWidth);
      r.right = rect.right - static_cast<int>(columnGap);
      if (gridX || gridY) drawGridLines(dc, r);
      if (showTrialInfo) drawTrlInfo(dc, rect);
      if (showScaleNote) drawScaleNote(dc, rect);
      mainRect = r;
      return 1;
    }
    case 1:
      autoColumnCount();
      return sizeColumnBlocks(rect);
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
      return 1;
    }
    case 1: return sizeColumnBlocks(rect);
    case 2: return 1;
    default: return 0;
  }
}
