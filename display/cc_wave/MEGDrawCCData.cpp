// The cross-channel drawer's data access, page layout, time selection and mouse mapping.
#include "display/cc_wave/MEGDrawCCData.h"

#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/SelectionTexts.h"

#include <algorithm>
#include <cmath>

// The refresh runs first because the package is read from the trial it leaves behind. Passing
// false asks for an existing package without building one, so a paint cannot start a computation;
// null is an ordinary result that callers must test.
CSnsCohFaceqv* CMEGDrawCCData03Base::getWaveCCDataPkg() {
  updateMEGData();
  return trial ? trial->getCoherenceFaceqvTime(false) : nullptr;
}

// Null means there is no package, the class number is outside 0 to 2, the session is being
// processed, or the slot is empty. A non-null result can still lack matrices, so callers also test
// those directly or through drawnRow.
CSnsCohDataqv* CMEGDrawCCData03Base::getClassCCData() {
  CSnsCohFaceqv* face = getWaveCCDataPkg();
  // The slot is read without making its class current: a paint that did would send the manager's
  // Delete and Save to whichever window painted last. Data a worker is rebuilding is not read.
  if (!face || dataClass < 0 || dataClass > 2 || (megData && megData->getProcessing())) return nullptr;
  return face->cohData[dataClass];
}

// The lower limit also makes the scale positive, which lets callers divide by it: 0 and -3 both
// become 1e-6, and 5e7 becomes 1e6. The finite test comes first because std::clamp would let a NaN
// through.
double CMEGDrawCCData03Base::heldScale(double value, double fallback) {
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, 1e-6, 1e6);
}

// With x0 = 100, beginSample = 200 and 0.5 pixels per sample, sample 260 lands at 130. Samples
// before beginSample give positions left of x0. The clamp must precede the cast, since converting
// a double outside the int range is undefined.
int CMEGDrawCCData03Base::xOfSample(int x0, INT64 k) const {
  const double x = static_cast<double>(x0) + static_cast<double>(k - beginSample) * pixelsPerSample();
  return static_cast<int>(std::clamp(x, -double(kFarPixels), double(kFarPixels)));
}

int CMEGDrawCCData03Base::yOfValue(int baseline, double v) const {
  if (std::isnan(v)) return baseline;
  const double y = static_cast<double>(baseline) - v * amplitudeScale();
  return static_cast<int>(std::clamp(y, -double(kFarPixels), double(kFarPixels)));
}

// At 0.3 pixels per sample this is trunc(3.33) = 3. The lower bound of 1 matters because the
// drawing loops advance by this amount and would stand still at 0.
INT64 CMEGDrawCCData03Base::samplesPerStroke() const {
  const double s = std::trunc(1.0 / pixelsPerSample());
  return static_cast<INT64>(std::clamp(s, 1.0, 1e7));
}

// A row index left over from a larger matrix is held rather than refused: with 10 rows, currentRow
// 12 draws row 9. Callers must test for -1 before indexing matrices with the result.
INT64 CMEGDrawCCData03Base::drawnRow(const CSnsCohDataqv& data) const {
  if (!data.matrices || data.rowTotal <= 0 || data.columnTotal <= 0) return -1;
  return std::clamp<INT64>(data.currentRow, 0, data.rowTotal - 1);
}

int CMEGDrawCCData03Base::drawSelectLineTime4CCData(CDC* dc, CRect rect) {
  if (!dc) return 0;
  CSnsCohDataqv* data = getClassCCData();
  if (!data || !data->matrices) return 0;
  CPen* oldPen = dc->SelectObject(&pens[baseLinePen]);
  CFont* oldFont = dc->SelectObject(&font);
  const COLORREF oldText = dc->SetTextColor(textColour);
  INT64 b = 0, e = 0;
  data->getSelect(b, e);
  const int width = rect.Width();
  // Positions are taken relative to the plot's left edge, so they can be negative or exceed the
  // width when the selection is partly scrolled out of view.
  const int pb = xOfSample(0, b), pe = xOfSample(0, e);
  CString text;
  // A range narrower than one pixel also takes the single line branch, because both ends then fall
  // on the same x.
  if (pb < pe) {
    // In a plot 400 wide, ends at -20 and 150 mark from the left edge to left + 150. The inner max
    // keeps the upper bound from dropping below 0 on an empty rectangle, where std::clamp would be
    // undefined.
    const int x1 = rect.left + std::clamp(pb, 0, std::max(0, width - 1));
    const int x2 = rect.left + std::clamp(pe, 0, std::max(0, width - 1));
    selectX1 = x1;
    selectX2 = x2;
    const double t1 = data->getLatency4PtSecond(b), t2 = data->getLatency4PtSecond(e);
    text = wave2d::spanLatencyText(t1, t2, b, e);
    const CSize ext = dc->GetTextExtent(text);
    dc->TextOut((x1 + x2) / 2 - ext.cx / 2, 0, text);
    // DSTINVERT needs no source DC, as it flips the pixels already there. Waves must therefore be
    // drawn before this call, and a second call on the same rectangle would remove the mark again.
    dc->BitBlt(x1, rect.top, x2 - x1, rect.Height(), nullptr, 0, 0, DSTINVERT);
  } else {
    const int x = pe >= width ? rect.right : pe <= 0 ? rect.left : rect.left + pe;
    // These members keep the last rectangle drawn, so in the column layouts they describe the last
    // column.
    selectX1 = selectX2 = x;
    dc->MoveTo(x, rect.top);
    dc->LineTo(x, rect.bottom);
    text = wave2d::pointLatencyText(data->getLatency4PtSecond(e), e);
    const CSize ext = dc->GetTextExtent(text);
    dc->TextOut(x - ext.cx / 2, 0, text);
  }
  dc->SetTextColor(oldText);
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
  return 1;
}

// Hit testing repeats the geometry of the drawing methods and relies on the columnWidth, rowHeight
// and channelsPerColumn of the last layout. A change to slotOf or to the column placement must be
// made here too.
INT64 CMEGDrawCCData08Operation::getSampleID4Mouse(CDC*, CPoint point, CRect rect, int& kind) {
  CSnsCohDataqv* data = getClassCCData();
  if (!data) return 0;
  const double pps = pixelsPerSample();
  // With beginSample 1000 and 0.5 pixels per sample, a point 30 pixels into the wave area is
  // sample 1060. Negative distances count as 0.
  auto sampleAt = [&](double dx) {
    return beginSample + static_cast<INT64>(std::clamp(std::trunc(dx / pps), 0.0, 9.0e15));
  };
  const INT64 step = nameBarWidth + columnGap + columnWidth;
  // Wave areas are tested before names because the name test has no left bound: a point in an
  // earlier column's waves would otherwise match a channel of a later column.
  if (displayMode == 1) {
    for (int i = 0; i < displayColumns; ++i) {
      const INT64 L = rect.left + nameBarWidth + i * step;
      const INT64 R = L + columnWidth;
      if (L < point.x && point.x < R) {
        kind = 1;
        return sampleAt(static_cast<double>(point.x - L));
      }
    }
    const INT64 n = data->rowTotal;
    const int perColumn = std::max(1, channelsPerColumn);
    for (INT64 j = 0; j < n; ++j) {
      const INT64 c = j / perColumn, r = j % perColumn;
      // Left of the column's wave area, down to one row below the channel's baseline: the first
      // channel in drawing order whose row reaches the point.
      const INT64 X = rect.left + c * step;
      // Names are output at the baseline's y, hence the extra row below it. With nameBarHeight 20
      // and rowHeight 15, channel 0 has its baseline at 35 and takes points down to y = 50;
      // channel 1 takes 51 to 65.
      const INT64 dy = point.y - (nameBarHeight + (r + 1) * rowHeight);
      if (dy <= rowHeight && point.x - X <= nameBarWidth) {
        data->currentColumn = j;
        kind = 2;
        return j;
      }
    }
    return 0;
  }
  if (displayMode == 2) {
    // Where drawWaveCCData02 draws overlay plus columns: the overlay from the left edge (without
    // the name bar) to w, the columns laid out on the rest.
    const int columns = std::max(1, displayColumns);
    const int w = rect.right / (columns + 1);
    if (rect.left <= point.x && point.x < w) {
      kind = 1;
      return sampleAt(static_cast<double>(point.x - rect.left));
    }
    _calculateColumnBlockH(CRect(w, rect.top, rect.right, rect.bottom));
    for (int i = 0; i < columns; ++i) {
      const INT64 L = heldPixels(w + nameBarWidth + i * step);
      if (L < point.x && point.x < L + columnWidth) {
        kind = 1;
        return sampleAt(static_cast<double>(point.x - L));
      }
    }
    return 0;
  }
  // A point on the name bar counts as distance 0 and selects beginSample, so this layout reports a
  // time point for whatever position is given.
  INT64 dx = point.x - rect.left - nameBarWidth;
  if (dx < 0) dx = 0;
  if (dx > rect.right) dx = rect.right - 1;
  kind = 1;
  return sampleAt(static_cast<double>(dx));
}

int CMEGDrawCCDataqv::drawWaveCCData(CDC* dc, CRect rect, int cls) {
  if (!dc) return 0;
  drawRect = rect;
  dc->FillSolidRect(&rect, backgroundColour);
  return drawWaveCCData02(dc, rect, cls);
}

int CMEGDrawCCDataqv::drawWaveCCData02(CDC* dc, CRect rect, int cls) {
  // The class is stored before the DC test because getClassCCData reads it for later mouse mapping
  // as well as for this paint.
  dataClass = cls;
  if (!dc) return 1;
  if (displayMode == 0) {
    rect.left += static_cast<int>(nameBarWidth);
    if (gridX || gridY) drawGridLines(dc, rect);
    drawOverlay(dc, rect);
    drawSelectLineTime4CCData(dc, rect);
    return 1;
  }
  const int columns = std::max(1, displayColumns);
  // The columns' spacing comes from the layout just computed for this rectangle.
  auto step = [&] { return nameBarWidth + columnGap + columnWidth; };
  if (displayMode == 1) {
    // The layout must come first: the base lines, names, values and waves all place their records
    // from the sizes it stores.
    _calculateColumnBlockH(rect);
    rect.left = 0;
    _drawColumnChannelBaseLine(dc, rect);
    _drawColumnChannelName(dc, rect);
    _drawColumnDataValues(dc, rect);
    for (int i = 0; i < columns; ++i) {
      const int x = static_cast<int>(heldPixels(nameBarWidth + i * step()));
      const CRect column(x, rect.top, x + columnWidth, rect.bottom);
      drawGridLines(dc, column);
      drawMarksLine(dc, column);
    }
    if (pixelsPerSample() < 0.5)
      drawColumnTimeX(dc, rect);
    else
      drawColumnTime(dc, rect);
    for (int i = 0; i < columns; ++i) {
      const int x = static_cast<int>(heldPixels(nameBarWidth + i * step()));
      drawSelectLineTime4CCData(dc, CRect(x, rect.top, x + columnWidth, rect.bottom));
    }
    return 1;
  }
  // The overlay takes one share and the columns the rest: a right edge of 900 with two columns
  // gives an overlay up to 300 and a block from 300 to 900.
  const int w = rect.right / (columns + 1);
  const CRect overlay(rect.left, rect.top, w, rect.bottom);
  drawGridLines(dc, overlay);
  drawOverlay(dc, overlay);
  drawSelectLineTime4CCData(dc, overlay);
  const CRect block(w, rect.top, rect.right, rect.bottom);
  _calculateColumnBlockH(block);
  _drawColumnChannelBaseLine(dc, block);
  _drawColumnChannelName(dc, block);
  _drawColumnDataValues(dc, block);
  drawColumnTime(dc, block);
  for (int i = 0; i < columns; ++i) {
    const int x = static_cast<int>(heldPixels(w + nameBarWidth + i * step()));
    const CRect column(x, rect.top, x + columnWidth, rect.bottom);
    drawGridLines(dc, column);
    drawSelectLineTime4CCData(dc, column);
  }
  return 1;
}
