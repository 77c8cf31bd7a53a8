// The cross-channel drawer's overlays (all records, two sides, four regions) with their
// summaries, and its column layout with base lines, names, values and waves.
#include "display/cc_wave/MEGDrawCCData.h"

#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

namespace {

// Restores the DC's text state and font on leaving.
struct TextState {
  // The DC must not be null, so users of this helper test it before constructing one. It has to be
  // a named local: a temporary would restore the old state before any text is drawn.
  TextState(CDC* dc, CFont* font, COLORREF text, COLORREF back) : dc(dc) {
    oldFont = dc->SelectObject(font);
    oldText = dc->SetTextColor(text);
    oldBack = dc->SetBkColor(back);
  }
  // Restoring here covers every return path, and also the text colour that the column methods
  // change from record to record.
  ~TextState() {
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
  }
  CDC* dc;
  CFont* oldFont;
  COLORREF oldText, oldBack;
};

}  // namespace

CString CMEGDrawCCData06Overlay::recordName(const CSnsCohDataqv& data, INT64 j) {
  const CWavChnlChnlDataqv* cell = data.cellAt(drawnRow(data), j);
  // The channel number is wider than int, so the range is checked before the cast; an out-of-range
  // number would otherwise wrap and could name another channel.
  if (!cell || !megData || cell->colChannel < 0 || cell->colChannel > 0x7FFFFFFF) return CString();
  return megData->getChnlName_PhycVirt(static_cast<int>(cell->colChannel), false);
}

// Values 3, -1 and 4 give minimum -1, mean 2, maximum 4 and root mean square sqrt(26 / 3), about
// 2.94. The return value tells whether there is data, not whether a name matched: a text without
// matches still returns 1 with zeros.
int CMEGDrawCCData06Overlay::rowSummary(const char* text, double& minimum, double& mean, double& maximum,
                                        double& rms) {
  minimum = mean = maximum = rms = 0.0;
  CSnsCohDataqv* data = getClassCCData();
  if (!data || drawnRow(*data) < 0) return 0;
  const INT64 row = drawnRow(*data);
  double sum = 0.0, squares = 0.0;
  INT64 n = 0;
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    if (text && recordName(*data, j).Find(text) < 0) continue;
    const double v = data->getValue(-1, row, j);
    // The first match seeds both extremes. Starting from the zeros set above would report a
    // minimum of 0 for a row of positive values.
    minimum = n == 0 ? v : std::min(minimum, v);
    maximum = n == 0 ? v : std::max(maximum, v);
    sum += v;
    squares += v * v;
    ++n;
  }
  if (n > 0) {
    mean = sum / static_cast<double>(n);
    rms = std::sqrt(squares / static_cast<double>(n));
  }
  return 1;
}

// An overlayType other than 1 or 2 falls back to the single overlay of all records.
int CMEGDrawCCData06Overlay::drawOverlay(CDC* dc, CRect rect) {
  switch (overlayType) {
    case 1:
      return drawOverlay_LeftRight(dc, rect);
    case 2:
      return drawOverlay_LftRitFrtBck(dc, rect);
    default:
      return drawOverlay_All(dc, rect);
  }
}

int CMEGDrawCCData06Overlay::drawOverlay_All(CDC* dc, CRect rect) {
  // Below half a pixel per sample a stroke covers at least two samples, so the fast path draws
  // their extremes instead of a point for every sample. The text follows the waves so that it lies
  // on top.
  const int drawn = pixelsPerSample() < 0.5 ? drawOverlay_All_fast(dc, rect) : drawOverlay_All_normal(dc, rect);
  if (!drawn) return 0;
  drawOverlay_AllInfo(dc, rect);
  return 1;
}

// The lambda receives plain values and a count, and draws from the position set here. A record
// without values leaves just the pen move. The count is the smaller of the record's own and the
// class's, so a short record is not read past its end.
template <class Stroke>
int CMEGDrawCCData06Overlay::drawAllRecords(CDC* dc, const CRect& rect, Stroke stroke) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  const INT64 row = drawnRow(*data);
  const int base = static_cast<int>(heldPixels(baseLineY));
  CPen* old = dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  dc->MoveTo(rect.left, base);
  dc->LineTo(rect.right, base);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    const CWavChnlChnlDataqv& cell = data->matrices[row][j];
    // The highlighted record is compared by its column index, the same index that a mouse hit on a
    // name writes into currentColumn.
    dc->SelectObject(j == data->currentColumn ? &pens[currentWavePen] : &pens[wavePen]);
    dc->MoveTo(rect.left, base);
    if (cell.data) stroke(cell.data, std::min(cell.count, data->timeTotal), base);
  }
  dc->SelectObject(old);
  return 1;
}

int CMEGDrawCCData06Overlay::drawOverlay_All_normal(CDC* dc, CRect rect) {
  return drawAllRecords(dc, rect, [&](const double* v, INT64 n, int base) {
    // A negative beginSample starts at sample 0, which then lies to the right of the plot's left
    // edge; the first line bridges that gap from the baseline.
    for (INT64 k = std::max<INT64>(beginSample, 0); k < n; ++k) {
      const int x = xOfSample(rect.left, k);
      // Positions do not decrease with k, so the remaining samples would lie beyond the right edge
      // too.
      if (x > rect.right) break;
      dc->LineTo(x, std::clamp(yOfValue(base, v[k]), static_cast<int>(rect.top), static_cast<int>(rect.bottom)));
    }
  });
}

int CMEGDrawCCData06Overlay::drawOverlay_All_fast(CDC* dc, CRect rect) {
  const INT64 step = samplesPerStroke();
  return drawAllRecords(dc, rect, [&](const double* v, INT64 n, int base) {
    // The bound keeps t + step below n, so the min/max search stays inside the record. With n = 10
    // and step 3, strokes start at 0, 3 and 6 and read up to sample 8. A record no longer than one
    // step draws nothing.
    for (INT64 t = std::max<INT64>(beginSample, 0); t < n - step; t += step) {
      const int x = xOfSample(rect.left, t + step);
      if (x > rect.right) break;
      const auto [lo, hi] = std::minmax_element(v + t, v + t + step);
      // Both extremes are drawn at the same x, as a vertical line, so a peak one sample wide stays
      // visible however many samples share the stroke.
      dc->LineTo(x, yOfValue(base, *lo));
      dc->LineTo(x, yOfValue(base, *hi));
    }
  });
}

// The pen of the last record stays selected on return. The caller has to select another one before
// drawing its next axis and before its own group pens are destroyed.
void CMEGDrawCCData06Overlay::drawGroup(CDC* dc, const CRect& rect, int baseline, CPen* pen, const char* a,
                                        const char* b) {
  CSnsCohDataqv* data = getClassCCData();
  if (!data || drawnRow(*data) < 0 || !megData) return;
  const INT64 row = drawnRow(*data);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    const CWavChnlChnlDataqv& cell = data->matrices[row][j];
    if (cell.colChannel < 0 || cell.colChannel > 0x7FFFFFFF) continue;
    if (!megData->isShowChnl4Alltrials(static_cast<int>(cell.colChannel))) continue;
    const CString name = recordName(*data, j);
    // The texts match anywhere in the name, and b may be null for a group with one text. A name
    // that holds the texts of two groups is drawn in both.
    if (name.Find(a) < 0 && (!b || name.Find(b) < 0)) continue;
    dc->SelectObject(j == data->currentColumn ? &pens[currentWavePen] : pen);
    dc->MoveTo(rect.left, baseline);
    const INT64 n = std::min(cell.count, data->timeTotal);
    for (INT64 k = std::max<INT64>(beginSample, 0); cell.data && k < n; ++k) {
      const int x = xOfSample(rect.left, k);
      if (x > rect.right) break;
      dc->LineTo(x, std::clamp(yOfValue(baseline, cell.data[k]), static_cast<int>(rect.top), static_cast<int>(rect.bottom)));
    }
  }
}

int CMEGDrawCCData06Overlay::drawOverlay_LeftRight(CDC* dc, CRect rect) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  const int H = rect.Height();
  // The two baselines sit in the middle of the upper and lower halves: a height of 400 gives 100
  // and 300.
  const int y1 = static_cast<int>(H * 0.25), y2 = static_cast<int>(H * 0.75);
  CPen left, right;
  left.CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  right.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  CPen* old = dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  dc->MoveTo(rect.left, y1);
  dc->LineTo(rect.right, y1);
  drawGroup(dc, rect, y1, &left, "L", nullptr);
  dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, y2);
  dc->LineTo(rect.right, y2);
  drawGroup(dc, rect, y2, &right, "R", nullptr);
  // The local pens are destroyed when the method returns, and a GDI pen must not be deleted while
  // selected, so the old pen goes back first.
  dc->SelectObject(old);
  drawOverlay_LeftRightInfo(dc, rect, y1, y2);
  return 1;
}

int CMEGDrawCCData06Overlay::drawOverlay_LftRitFrtBck(CDC* dc, CRect rect) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  const int H = rect.Height();
  // Each region gets a quarter of the height with its baseline in the middle: 800 gives 100, 300,
  // 500 and 700.
  const int y[4] = {static_cast<int>(H * 0.125), static_cast<int>(H * 0.375), static_cast<int>(H * 0.625),
                    static_cast<int>(H * 0.875)};
  static const COLORREF colours[4] = {RGB(125, 255, 0), RGB(255, 255, 0), RGB(125, 0, 255), RGB(255, 0, 255)};
  // The order of the pairs ties together baseline, colour and summary.
  // drawOverlay_LftRitFrtBckInfo holds the same table and matching region names, so a change here
  // must be repeated there.
  static const char* texts[4][2] = {{"LF", "LC"}, {"LP", "LO"}, {"RF", "RC"}, {"RP", "RO"}};
  CPen groupPens[4];
  CPen* old = dc->SelectObject(&pens[axisPen]);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  for (int g = 0; g < 4; ++g) {
    groupPens[g].CreatePen(PS_SOLID, 1, colours[g]);
    dc->SelectObject(&pens[axisPen]);
    dc->MoveTo(rect.left, y[g]);
    dc->LineTo(rect.right, y[g]);
    drawGroup(dc, rect, y[g], &groupPens[g], texts[g][0], texts[g][1]);
  }
  dc->SelectObject(old);
  drawOverlay_LftRitFrtBckInfo(dc, rect, y[0], y[1], y[2], y[3]);
  return 1;
}

// All four texts are measured before one is drawn, so that they share a left edge and the widest
// ends at the right border: with right = 800 and a widest text of 60 pixels they start at 740. The
// font must already be selected, since the extents depend on it.
void CMEGDrawCCData06Overlay::drawSummary(CDC* dc, const CRect& rect, const double values[4], const int y[4]) {
  CString texts[4];
  int widest = 0;
  for (int i = 0; i < 4; ++i) {
    texts[i].Format("%0.1f fT", values[i]);
    widest = std::max(widest, static_cast<int>(dc->GetTextExtent(texts[i]).cx));
  }
  for (int i = 0; i < 4; ++i) dc->TextOut(rect.right - widest, y[i], texts[i]);
}

int CMEGDrawCCData06Overlay::drawOverlay_AllInfo(CDC* dc, CRect rect) {
  if (!dc || !megData) return 0;
  TextState state(dc, &font, textColour, textBkColour);
  const int h = dc->GetTextExtent(CString("A")).cy;
  const int base = static_cast<int>(heldPixels(baseLineY));
  // The caller has already moved rect.left past the name bar in the plain overlay layout, so
  // subtracting the bar's width places the name in it.
  const int x = static_cast<int>(heldPixels(rect.left - nameBarWidth));
  if (showChannelName) {
    const CString name = megData->getSessionName();
    const int length = name.GetLength();
    if (length > 0) {  // an empty name has no average character width
      // The count kept is twice the average character width in pixels. A name of 20 characters
      // that is 140 pixels wide averages 7, so its last 14 characters are shown; a name of 14 or
      // fewer at that average is shown whole.
      const int keep = 2 * (static_cast<int>(dc->GetTextExtent(name).cx) / length);
      dc->TextOut(x, base - h / 2, keep < length ? name.Right(std::max(0, keep)) : name);
    }
  }
  if (showDataValues) {
    double mn, mean, mx, rms;
    if (rowSummary(nullptr, mn, mean, mx, rms)) {
      // rowSummary fills minimum, mean, maximum, RMS, while drawSummary expects them from top to
      // bottom as RMS, maximum, mean, minimum, so the order is changed here.
      const double values[4] = {rms, mx, mean, mn};
      // The mean starts at the baseline, with two lines above and one below: base 200 and a text
      // height of 16 give 167, 183, 200 and 217.
      const int y[4] = {base - 2 * h - 1, base - h - 1, base, base + h + 1};
      drawSummary(dc, rect, values, y);
    }
  }
  return 1;
}

int CMEGDrawCCData06Overlay::drawOverlay_LeftRightInfo(CDC* dc, CRect rect, int y1, int y2) {
  if (!dc) return 0;
  TextState state(dc, &font, textColour, textBkColour);
  const int h = dc->GetTextExtent(CString("A")).cy;
  const int x = static_cast<int>(heldPixels(rect.left - nameBarWidth));
  if (showChannelName) {
    dc->TextOut(x, y1 - 16, CString("Left"));
    dc->TextOut(x, y2 - 16, CString("Right"));
  }
  if (showDataValues) {
    // These must stay the texts that drawOverlay_LeftRight passes to drawGroup, or the numbers
    // would describe other records than the waves beside them.
    const char* sides[2] = {"L", "R"};
    const int ys[2] = {y1, y2};
    for (int s = 0; s < 2; ++s) {
      double mn, mean, mx, rms;
      if (!rowSummary(sides[s], mn, mean, mx, rms)) continue;
      const double values[4] = {rms, mx, mean, mn};
      const int y[4] = {ys[s] - 2 * h - 2, ys[s] - h - 1, ys[s], ys[s] + h + 1};
      drawSummary(dc, rect, values, y);
    }
  }
  return 1;
}

int CMEGDrawCCData06Overlay::drawOverlay_LftRitFrtBckInfo(CDC* dc, CRect rect, int y1, int y2, int y3, int y4) {
  if (!dc) return 0;
  TextState state(dc, &font, textColour, textBkColour);
  const int h = dc->GetTextExtent(CString("A")).cy;
  const int x = static_cast<int>(heldPixels(rect.left - nameBarWidth));
  const int ys[4] = {y1, y2, y3, y4};
  static const char* names[4] = {"Left Front", "Left Back", "Right Front", "Right Back"};
  // Row g must name the same region as names[g] and ys[g], and use the same texts as the waves
  // drawn by drawOverlay_LftRitFrtBck.
  static const char* texts[4][2] = {{"LF", "LC"}, {"LP", "LO"}, {"RF", "RC"}, {"RP", "RO"}};
  if (showChannelName)
    for (int g = 0; g < 4; ++g) dc->TextOut(x, ys[g] - 16, CString(names[g]));
  if (showDataValues) {
    for (int g = 0; g < 4; ++g) {
      double a[4], b[4];
      // The region is skipped when there is no data. A text that matches no channel does not cause
      // a skip, because rowSummary still returns 1 for it.
      if (!rowSummary(texts[g][0], a[0], a[1], a[2], a[3]) || !rowSummary(texts[g][1], b[0], b[1], b[2], b[3]))
        continue;
      // a, b: minimum, mean, maximum, RMS of the region's two texts.
      const double values[4] = {(a[3] + b[3]) / 2.0, std::max(a[2], b[2]), (a[1] + b[1]) / 2.0, std::min(a[0], b[0])};
      const int y[4] = {ys[g] - 2 * h - (g == 2 ? 1 : 2), ys[g] - h - 1, ys[g], ys[g] + h + 1};
      drawSummary(dc, rect, values, y);
    }
  }
  return 1;
}

// Without data this returns 0 and leaves the previous sizes in place. It also raises a
// displayColumns below 1 to 1, which the divisions here need.
int CMEGDrawCCData07MColumns::_calculateColumnBlockH(CRect rect) {
  CSnsCohDataqv* data = getClassCCData();
  const INT64 n = data && data->matrices ? data->rowTotal : 0;
  if (n <= 0) return 0;
  if (displayColumns <= 0) displayColumns = 1;
  // Rounding up gives the last column the shortfall: 100 channels in 3 columns make 34 per column,
  // leaving 32 in the last.
  channelsPerColumn = static_cast<int>(std::max<INT64>(1, (n + displayColumns - 1) / displayColumns));
  // The extra row leaves space below the last baseline, where that channel's name is written.
  // Height 800 with a 20 pixel name bar and a 30 pixel margin gives 750 / 35, so rows of 21
  // pixels.
  rowHeight = static_cast<int>(heldPixels((rect.Height() - nameBarHeight - bottomMargin) / (channelsPerColumn + 1)));
  columnWidth = static_cast<int>(heldPixels(rect.Width() / displayColumns - nameBarWidth - columnGap));
  return 1;
}

// Records fill a column from top to bottom before the next begins. With 34 per column, record 40
// is in column 1, row 6; with a nameBarHeight of 20 and rows of 21 its baseline is 20 + 7 * 21 =
// 167.
CMEGDrawCCData07MColumns::Slot CMEGDrawCCData07MColumns::slotOf(const CRect& rect, INT64 j) const {
  const INT64 perColumn = std::max(1, channelsPerColumn);
  const INT64 c = j / perColumn, r = j % perColumn;
  Slot s;
  s.columnLeft = static_cast<int>(heldPixels(rect.left + c * (columnWidth + nameBarWidth + columnGap)));
  s.waveLeft = static_cast<int>(heldPixels(s.columnLeft + nameBarWidth));
  // The wave area gives up the value bar's width when values are shown, so that waves and numbers
  // do not overlap.
  s.waveRight = static_cast<int>(heldPixels(s.waveLeft + columnWidth - (showDataValues ? valueBarWidth : 0)));
  s.baseline = static_cast<int>(heldPixels(nameBarHeight + (r + 1) * rowHeight));
  return s;
}

int CMEGDrawCCData07MColumns::_drawColumnChannelBaseLine(CDC* dc, CRect rect) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  // Hidden base lines count as success; 0 is kept for a missing DC or missing data. The name and
  // value methods follow the same rule.
  if (!showBaseline) return 1;
  CPen* old = dc->SelectObject(&pens[baseLinePen]);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    const Slot s = slotOf(rect, j);
    dc->MoveTo(s.waveLeft, s.baseline);
    dc->LineTo(s.waveRight, s.baseline);
  }
  dc->SelectObject(old);
  return 1;
}

int CMEGDrawCCData07MColumns::_drawColumnChannelName(CDC* dc, CRect rect) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  if (!showChannelName) return 1;
  TextState state(dc, &font, textColour, textBkColour);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    // A record without a name keeps its row: moving the later names up would put them beside
    // other channels' waves (a wrong label).
    const CString name = recordName(*data, j);
    if (name.IsEmpty()) continue;
    const Slot s = slotOf(rect, j);
    // The colour is set for every record, so the red of the current one does not carry over to the
    // next name.
    dc->SetTextColor(j == data->currentColumn ? RGB(255, 0, 0) : textColour);
    dc->TextOut(s.columnLeft, s.baseline, name);
  }
  return 1;
}

int CMEGDrawCCData07MColumns::_drawColumnDataValues(CDC* dc, CRect rect) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  if (!showDataValues) return 1;
  // The width is written back to the member, so the waves drawn afterwards through slotOf stop at
  // the widened bar.
  if (valueBarWidth <= 36) valueBarWidth = 40;
  const INT64 row = drawnRow(*data);
  TextState state(dc, &font, textColour, textBkColour);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    const double v = data->getValueSelect(-1, -1, row, j);
    CString text;
    // The magnitude decides the unit, so negative values switch too: 850.4 shows as 850fT, 1234.5
    // as 1.23pT and -2500 as -2.50pT.
    if (std::fabs(v) < 1000.0)
      text.Format("%0.0ffT", v);
    else
      text.Format("%0.2fpT", v / 1000.0);
    const Slot s = slotOf(rect, j);
    dc->SetTextColor(j == data->currentColumn ? RGB(255, 0, 0) : textColour);
    dc->TextOut(static_cast<int>(heldPixels(s.columnLeft + nameBarWidth + columnWidth - valueBarWidth + 6)), s.baseline,
                text);
  }
  return 1;
}

// Unlike drawAllRecords, this calls the stroke even for a record without values, so the lambda
// itself must test cell.data before reading.
template <class Stroke>
int CMEGDrawCCData07MColumns::drawColumnRecords(CDC* dc, const CRect& rect, Stroke stroke) {
  CSnsCohDataqv* data = dc ? getClassCCData() : nullptr;
  if (!data || drawnRow(*data) < 0) return 0;
  const INT64 row = drawnRow(*data);
  CPen* old = dc->SelectObject(&pens[wavePen]);
  for (INT64 j = 0; j < data->columnTotal; ++j) {
    const CWavChnlChnlDataqv& cell = data->matrices[row][j];
    const Slot s = slotOf(rect, j);
    dc->SelectObject(j == data->currentColumn ? &pens[currentWavePen] : &pens[wavePen]);
    dc->MoveTo(s.waveLeft, s.baseline);
    stroke(cell, s, std::min(cell.count, data->timeTotal));
  }
  dc->SelectObject(old);
  return 1;
}

int CMEGDrawCCData07MColumns::drawColumnTime(CDC* dc, CRect rect) {
  return drawColumnRecords(dc, rect, [&](const CWavChnlChnlDataqv& cell, const Slot& s, INT64 n) {
    for (INT64 k = std::max<INT64>(beginSample, 0); cell.data && k < n; ++k) {
      const int x = xOfSample(s.waveLeft, k);
      // The limit is the slot's own right edge, not the rectangle's, which keeps a wave out of the
      // value bar and the next column.
      if (x > s.waveRight) break;
      // The y position is not held to the row, so a large amplitude scale lets a wave run over
      // neighbouring rows.
      dc->LineTo(x, yOfValue(s.baseline, cell.data[k]));
    }
  });
}

// This is the counterpart of drawColumnTime for small time scales, with one minimum to maximum
// stroke per group of samples. At 0.25 pixels per sample the step is 4, so strokes stand one pixel
// apart; the first reads samples 0 to 3 and is drawn at waveLeft + 1 when beginSample is 0.
int CMEGDrawCCData07MColumns::drawColumnTimeX(CDC* dc, CRect rect) {
  const INT64 step = samplesPerStroke();
  return drawColumnRecords(dc, rect, [&](const CWavChnlChnlDataqv& cell, const Slot& s, INT64 n) {
    for (INT64 t = std::max<INT64>(beginSample, 0); cell.data && t < n - step; t += step) {
      const int x = xOfSample(s.waveLeft, t + step);
      if (x > s.waveRight) break;
      const auto [lo, hi] = std::minmax_element(cell.data + t, cell.data + t + step);
      dc->LineTo(x, yOfValue(s.baseline, *lo));
      dc->LineTo(x, yOfValue(s.baseline, *hi));
    }
  });
}
