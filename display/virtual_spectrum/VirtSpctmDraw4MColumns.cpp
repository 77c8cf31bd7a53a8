// The column layout of the virtual spectrum drawer: every spectrum of the set as one small map
// per row, rows stacked in columns with the channel names, base lines, a time grid and the
// selection band; and the pointer's channel, time point and band in that layout or in a
// centred one-channel map.
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "display/virtual_spectrum/VirtSpctmDrawSupport.h"

#include "afx/String.h"
#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>

using virtspctm::coord;

INT64 CVirtSpctmDraw4MColumns::columns() const { return std::max<INT64>(columnCount, 1); }

INT64 CVirtSpctmDraw4MColumns::columnNameLeft(INT64 left, INT64 c) const {
  return left + c * (static_cast<INT64>(nameWidth) + columnWidth + columnGap);
}

INT64 CVirtSpctmDraw4MColumns::columnMapLeft(INT64 left, INT64 c) const { return columnNameLeft(left, c) + nameWidth; }

// ---- layout, base lines, names, grid -------------------------------------------------------

int CVirtSpctmDraw4MColumns::_calculateColumnBlockH(CDC*, CRect rect, int) {
  if (!drawChannelName) return 1;
  if (!refresh()) return 0;
  const int n = dataSet->getTotalChnl_Visible(true);
  visibleChannelCount = n;
  if (n <= 0) return 0;
  const INT64 c = columns();
  rowsPerColumn = static_cast<INT32>(std::max<INT64>((n + c - 1) / c, 1));
  rowHeight = static_cast<INT32>((rect.Height() - topMargin - bottomMargin) / (rowsPerColumn + 1));
  columnWidth = static_cast<INT32>(rect.Width() / c - nameWidth - columnGap);
  return 1;
}

int CVirtSpctmDraw4MColumns::_drawColumnChannelBaseLine(CDC* dc, CRect rect, int) {
  if (!dc || !refresh()) return 0;
  const INT64 rows = std::max<INT32>(rowsPerColumn, 1);
  const int n = dataSet->getTotalChnl_Visible(true);
  CPen* old = dc->SelectObject(&penBaseLine);
  for (int i = 0; i < n; ++i) {
    const INT64 x = columnMapLeft(rect.left, i / rows);
    const INT64 y = topMargin + (i % rows + 1) * static_cast<INT64>(rowHeight);
    dc->MoveTo(coord(x), coord(y));
    dc->LineTo(coord(x + columnWidth), coord(y));
  }
  dc->SelectObject(old);
  return 1;
}

int CVirtSpctmDraw4MColumns::_drawColumnChannelName(CDC* dc, CRect rect, int) {
  if (!dc || !refresh()) return 0;
  virtspctm::TextState text(dc, *this);
  const INT64 rows = std::max<INT32>(rowsPerColumn, 1);
  const int current = trial->getCurntChnlIndx();
  INT64 k = 0;
  for (int j = 0; j < trial->getTotalChannel(); ++j) {
    if (!dataSet->isShowChnl4Alltrials(j)) continue;
    const CString name = dataSet->getChnlName_PhycVirt(j, true);
    if (name.IsEmpty()) continue;
    dc->SetTextColor(j == current ? RGB(255, 0, 0) : textColor);
    dc->TextOut(coord(columnNameLeft(rect.left, k / rows)), coord(topMargin + (k % rows + 1) * rowHeight), name);
    ++k;
  }
  return 1;
}

int CVirtSpctmDraw4MColumns::_drawTimeDmnScaleBar(CDC* dc, CRect rect, int) {
  if (!dc || gridStep < 1) return 0;
  virtspctm::TextState text(dc, *this);
  dc->SelectObject(&penScale);
  INT64 sum = 0;
  for (INT64 x = rect.left; x < rect.right; x += gridStep) {
    if (sum < gridMajorSpan) {
      dc->SelectObject(&penGridMinor);
      sum += gridStep;
    } else {
      dc->SelectObject(&penGridMajor);
      sum = 0;
    }
    dc->MoveTo(coord(x), rect.top);
    dc->LineTo(coord(x), rect.bottom);
  }
  return 1;
}

// ---- the two column views ------------------------------------------------------------------

namespace {

// Walks rows down a column and columns to the right: after rowsPerColumn rows the map moves
// one column on and the base line goes back to the top margin.
struct ColumnWalk {
  ColumnWalk(const CVirtSpctmDraw4MColumns& d, INT64 left)
      : d(d), mapX(left + d.nameWidth), baseY(d.topMargin), rows(std::max<INT32>(d.rowsPerColumn, 1)) {}
  void nextRow() {
    if (++row >= rows) {
      mapX += static_cast<INT64>(d.nameWidth) + d.columnWidth + d.columnGap;
      baseY = d.topMargin;
      row = 0;
    }
  }
  const CVirtSpctmDraw4MColumns& d;
  INT64 mapX, baseY, rows, row = 0;
};

// One row of the layout: the base line moves down by rowHeight; time points from the linked
// begin at one pixel each up to columnWidth, bands upwards from the base line up to the row's
// top, each point in the colour colourOf gives its value.
template <class Colour>
void drawRow(virtspctm::Picture& picture, ColumnWalk& walk, const double* const* table, INT64 timePoints,
             INT64 bands, Colour colourOf) {
  const CVirtSpctmDraw4MColumns& d = walk.d;
  const INT64 top = walk.baseY + 1;
  walk.baseY += d.rowHeight;
  const INT64 b0 = std::max<INT64>(d.linkedBeginBand, 0);
  for (INT64 k = std::max<INT64>(d.linkedBeginSample, 0); k < timePoints; ++k) {
    const INT64 offset = k - d.linkedBeginSample;
    if (offset > d.columnWidth) break;
    const double* row = table[k];
    if (!row) continue;
    for (INT64 j = b0; j < bands; ++j) {
      const INT64 y = walk.baseY - (j - b0);
      if (y <= top || j - b0 >= walk.baseY) break;
      picture.put(walk.mapX + offset, y, colourOf(row[j]));
    }
  }
}

}  // namespace

int CVirtSpctmDraw4MColumns::drawColumnSpctmWindView(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  virtspctm::TextState text(dc, *this);
  const VirtSpctmTables t = tables();
  virtspctm::Picture picture(dc, rect);
  ColumnWalk walk(*this, rect.left);
  // Spectra beyond the set are not there: the set's own count bounds the walk.
  const INT64 count = std::min<INT64>(trial->getTotalChannel(), spectrumSet->getTotalVirtChnlSpctm());
  for (INT64 u = 0; u < count; ++u) {
    const CVirtChnlSpctmqv* s = spectrumSet->getVirtChnlSpctm(u);
    if (!s || !s->shown) continue;
    INT64 timePoints = 0, bands = 0;
    SpctmTable table = s->getSpctmDataPtr(kind, &timePoints, &bands);
    if (table) drawRow(picture, walk, table, timePoints, bands, [&](double v) { return windowColour(v, t); });
    walk.nextRow();
  }
  picture.copyTo(dc);
  return 1;
}

int CVirtSpctmDraw4MColumns::drawColumnSpctmPeakView(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  virtspctm::TextState text(dc, *this);
  const VirtSpctmTables t = tables();
  virtspctm::Picture picture(dc, rect);
  ColumnWalk walk(*this, rect.left);
  const INT64 maxTimePoints = spectrumSet->getMaxSample(), maxBands = spectrumSet->getMaxFreqBand();
  for (INT64 u = 0; u < spectrumSet->getTotalVirtChnlSpctm(); ++u) {
    SpctmTable table = spectrumSet->getChnlSpctmData(u, true, kind);
    if (!table) continue;
    // Each spectrum is read within its own size, whatever the largest counts are.
    const CVirtChnlSpctmqv* s = spectrumSet->getVirtChnlSpctm(u);
    const INT64 timePoints = std::min(maxTimePoints, s->getNumTimePts());
    const INT64 bands = std::min(maxBands, s->getNumFreqBands());
    drawRow(picture, walk, table, timePoints, bands, [&](double v) { return peakColour(v, t); });
    walk.nextRow();
  }
  picture.copyTo(dc);
  return 1;
}

int CVirtSpctmDraw4MColumns::drawColumnSpctmB(CDC* dc, CRect rect, int kind) {
  if (viewMode == 2 || viewMode == 3) return drawColumnSpctmWindView(dc, rect, kind);
  return drawColumnSpctmPeakView(dc, rect, kind);
}

// ---- entry points --------------------------------------------------------------------------

int CVirtSpctmDraw8Show::showSpctmMC(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  dc->FillSolidRect(&rect, backColor);
  _calculateColumnBlockH(dc, rect, kind);
  // The layout is drawn from the left edge of the picture.
  rect.left = 0;
  if (drawBaseLine) _drawColumnChannelBaseLine(dc, rect, kind);
  if (drawChannelName) _drawColumnChannelName(dc, rect, kind);
  const INT64 c = columns();
  auto area = [&](INT64 i) {
    const INT64 x = columnMapLeft(0, i);
    return CRect(coord(x), rect.top, coord(x + columnWidth), rect.bottom);
  };
  if (drawTimeGrid)
    for (INT64 i = 0; i < c; ++i) _drawTimeDmnScaleBar(dc, area(i), kind);
  drawColumnSpctmB(dc, rect, kind);
  for (INT64 i = 0; i < c; ++i) drawSpctmSelectLine(dc, area(i), kind);
  return 1;
}

int CVirtSpctmDraw8Show::getChnl_TimeFreqPts4MouseInMC(CDC*, CPoint point, CRect, INT64& time, INT64& band, int) {
  if (!refresh()) return -1;
  // The layout is drawn from x = 0 (see showSpctmMC).
  const INT64 rows = std::max<INT32>(rowsPerColumn, 1);
  const INT64 c = columns();
  for (INT64 i = 0; i < c; ++i) {
    const INT64 left = columnMapLeft(0, i);
    if (point.x <= left || point.x >= left + columnWidth) continue;
    time = linkedBeginSample + (point.x - left);
    // The row of this column whose map (rowHeight pixels up to its base line) holds the
    // pointer, among the rows the shown spectra take.
    INT64 shown = 0;
    const INT64 count = std::min<INT64>(trial->getTotalChannel(), spectrumSet->getTotalVirtChnlSpctm());
    for (INT64 u = 0; u < count; ++u) {
      const CVirtChnlSpctmqv* s = spectrumSet->getVirtChnlSpctm(u);
      if (s && s->shown) ++shown;
    }
    if (rowHeight > 0) {
      const INT64 r = (point.y - topMargin + rowHeight - 1) / rowHeight - 1;
      const INT64 base = topMargin + (r + 1) * static_cast<INT64>(rowHeight);
      if (point.y > topMargin && r >= 0 && r < rows && i * rows + r < shown) band = linkedBeginBand + (base - point.y);
    }
    return 1;
  }
  // A channel name: written below its row's base line, nameWidth wide.
  const int named = trial->getTotalChannel();
  INT64 k = 0;
  for (int j = 0; j < named; ++j) {
    if (!dataSet->isShowChnl4Alltrials(j) || dataSet->getChnlName_PhycVirt(j, true).IsEmpty()) continue;
    const INT64 x = columnNameLeft(0, k / rows);
    const INT64 base = topMargin + (k % rows + 1) * static_cast<INT64>(rowHeight);
    if (point.x >= x && point.x < x + nameWidth && point.y >= base && point.y < base + std::max<INT32>(rowHeight, 1)) {
      selectedRow = static_cast<INT32>(k % rows);
      trial->setCurrentChannel(j);
      time = j;
      return 2;
    }
    ++k;
  }
  return 1;
}

int CVirtSpctmDraw8Show::getSampleID4MouseSpctmX(CDC*, CPoint point, CRect rect, INT64& time, INT64& band, int kind) {
  time = 0;
  band = 0;
  if (!refresh()) return 0;
  const CVirtChnlSpctmqv* s = spectrumSet->getVirtChnlSpctm(-1);
  if (!s) return 0;
  INT64 timePoints = 0, bands = 0;
  if (!s->getSpctmDataPtr(kind, &timePoints, &bands) || timePoints < 1 || bands < 1) return 0;
  const INT64 left = rect.left + (rect.Width() - timePoints) / 2;
  const INT64 bottom = rect.bottom - (rect.Height() - bands) / 2;
  if (point.x <= left)
    time = 0;
  else if (point.x < left + timePoints)
    time = point.x - left;
  else
    time = timePoints - 1;
  if (point.y >= bottom)
    band = 0;
  else if (point.y > bottom - bands)
    band = bottom - point.y;
  else
    band = bands - 1;
  return 1;
}
