// The column layout: geometry, base lines, names and value texts, and the one-pass traces that
// follow the acquisition (incremental from the last points or the column's x, decimated, and
// the page redraw).
#include "acquisition/me_acquisition_data_show/AcqDraw03Culumn.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>

using acqdraw::px;

namespace {

constexpr int kMaxShownRows = 1000;
constexpr COLORREF kRed = RGB(255, 0, 0);

INT32 heldX(INT64 x) { return static_cast<INT32>(std::clamp<INT64>(x, INT32_MIN, INT32_MAX)); }

}  // namespace

INT64 CAcqDraw03Culumn::columnX0(INT64 left, int c) const {
  return left + nameBarWidth + c * (nameBarWidth + columnWidth + columnGap);
}

INT64 CAcqDraw03Culumn::columnXEnd(INT64 left, int c) const {
  return columnX0(left, c) + columnWidth - (showDataValues ? dataValueSize.cx : 0);
}

void CAcqDraw03Culumn::rowPlace(int k, int& column, int& row) const {
  const int perColumn = std::max(channelsPerColumn, 1);
  column = k / perColumn;
  row = k % perColumn + 1;
}

int CAcqDraw03Culumn::_calculateColumnBlockH(CDC* dc, CRect rect) {
  if (!dc || !bindTrial()) return 0;
  displayColumn = std::clamp(displayColumn, 1, kMaxColumns);
  monitChannelCount = acqDrawTraceLink().getTotalChnlMonit(acqData, true);
  if (monitChannelCount <= 0) {
    CString text;
    text.Format("No sensor for showing?, at least %d is necessary!!", 1);
    AfxMessageBox(text, MB_OK);
    monitChannelCount = 1;
  } else if (monitChannelCount > kMaxShownRows) {
    CString text;
    text.Format("Too many sensor (%d) for showing?, no more than %d channels can be handled!!", monitChannelCount,
                kMaxShownRows);
    AfxMessageBox(text, MB_OK);
    monitChannelCount = kMaxShownRows;
  }
  channelsPerColumn = std::max(1, (monitChannelCount + displayColumn - 1) / displayColumn);
  const double free = static_cast<double>(rect.bottom - rect.top) - static_cast<double>(topMargin) -
                      static_cast<double>(bottomMargin);
  rowHeight = px(free / (channelsPerColumn + 1));
  columnWidth = px(static_cast<double>(rect.right - rect.left) / displayColumn - static_cast<double>(nameBarWidth) -
                   static_cast<double>(columnGap));
  return 1;
}

int CAcqDraw03Culumn::_drawColumnChannelBaseLine(CDC* dc, CRect rect) {
  if (!showBaseLine || !dc || !bindTrial()) return 0;
  acqdraw::PenScope pen(dc, &penBaseLine);
  const int rows = std::min(acqDrawTraceLink().getTotalChnlMonit(acqData, true), kMaxShownRows);
  for (int k = 0; k < rows; ++k) {
    int c = 0, r = 0;
    rowPlace(k, c, r);
    if (c >= kMaxColumns) break;
    const int y = px(static_cast<double>(topMargin + INT64(r) * rowHeight));
    dc->MoveTo(px(static_cast<double>(columnX0(rect.left, c))), y);
    dc->LineTo(px(static_cast<double>(columnXEnd(rect.left, c))), y);
  }
  return 1;
}

int CAcqDraw03Culumn::_drawColumnChannelName(CDC* dc, CRect rect) {
  if (!showChannelName || !dc || !bindTrial()) return 0;
  if (trialRecord->getTotalChannel() <= 0 || trialRecord->getTotalSample(-1) <= 0) return 0;
  return columnTexts(dc, rect, false);
}

int CAcqDraw03Culumn::_drawColumnDataValues(CDC* dc, CRect rect) {
  if (!showDataValues || !dc || !bindTrial()) return 0;
  if (dataValueSize.cx <= 50) dataValueSize.cx = 50;
  if (trialRecord->getTotalChannel() <= 0 || trialRecord->getTotalSample(-1) <= 0) return 1;
  return columnTexts(dc, rect, true);
}

int CAcqDraw03Culumn::columnTexts(CDC* dc, CRect rect, bool values) {
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& link = acqDrawDataLink();
  const int n = trialRecord->getTotalChannel();
  const int cur = trialRecord->getCurntChnlIndx();
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  const INT64 stride = nameBarWidth + columnWidth + columnGap;
  // First column: centred on the base line; later columns: below it, right of their name bar.
  const INT64 inner = nameBarWidth + columnWidth - dataValueSize.cx;
  const INT64 x0 = values ? rect.left + inner + 2 : INT64(rect.left) + 1;
  const INT64 xc = values ? inner + 6 : 0;
  const INT64 centre = (values ? dataValueSize.cy : nameTextSize.cy) / 2;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (!traces.getMonitTrlChnlDataWave(acqData, i, true)) continue;
    int c = 0, r = 0;
    rowPlace(k++, c, r);
    if (c >= kMaxColumns) break;
    CString t = values ? link.getSelectDataValueUnitMonit(acqData, i, -1, -1, showPeak) : traces.getChnlNameMonit(acqData, i, true);
    if (t.IsEmpty()) t.Format(values ? "No Value:%d" : "No Name:%d", i);
    const INT64 x = c == 0 ? x0 : rect.left + c * stride + xc;
    const INT64 y = (c == 0 ? topMargin - centre : topMargin) + INT64(r) * rowHeight;
    dc->SetTextColor(i == cur ? kRed : textColor);
    dc->TextOut(px(static_cast<double>(x)), px(static_cast<double>(y)), t);
  }
  return 1;
}

int CAcqDraw03Culumn::columnPass(CDC* dc, CRect rect, bool records, bool decimate) {
  if (!dc || !trialRecord) return 0;
  const int n = trialRecord->getTotalChannel();
  const INT64 total = trialRecord->getTotalSample(-1);
  if (n <= 0 || total <= 0) return 0;
  const INT64 left = rect.left;
  const INT64 w0 = columnXEnd(left, 0) - columnX0(left, 0);
  PassWindow pw;
  if (!passWindow(w0, total, pw)) return 0;
  if (records) prepareLastPts(n);

  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& flags = acqDrawDataLink();
  const int cur = trialRecord->getCurntChnlIndx();
  const INT64 s = pw.s, e = pw.e;
  const INT64 q = decimate ? acqdraw::groupSize(pixelsPerSample) : 1;
  INT64 last = e - 1;
  bool edge = false;
  int c = 0, row = 0;
  INT64 y = topMargin;
  acqdraw::PenScope penScope(dc, &penGoodChnl);
  for (int i = 0; i < n; ++i) {
    const double* w = passSamples(pw, i);
    if (!w) continue;
    // Rows past the seventh column have no position entries: they are not drawn.
    if (c >= kMaxColumns) break;
    dc->SelectObject(i == cur ? &penCurrentChnl : flags.isGoodChnl4Alltrials(acqData, i) ? &penGoodChnl : &penBadChnl);
    const double z = traces.getShowZoomChnlMonit(acqData, i);
    const INT64 xEnd = columnXEnd(left, c);
    const INT64 xs = std::max<INT64>(drawStartX[c], columnX0(left, c));
    if (row == 0) {
      // A column that continues keeps the column of x where the previous pass ended (its lines
      // end there); a new page erases from its x0.
      const INT64 from = drawStartX[c] > columnX0(left, c) ? xs + 1 : xs;
      acqdraw::eraseStripe(dc, from, rect.top, static_cast<INT64>((e - s) * pixelsPerSample + xs), rect.bottom,
                           backgroundColor);
    }
    y += rowHeight;
    CAcqDrawLastPt* rec = records && lastPts ? &lastPts[i] : nullptr;
    TraceRun run;
    run.lastX = rec && rec->valid ? rec->x : px(static_cast<double>(xs));
    run.lastY = rec && rec->valid ? rec->y : px(y - z * w[s]);
    dc->MoveTo(run.lastX, run.lastY);
    drawRun(dc, w, s, e, xs, xEnd, static_cast<double>(y), z, decimate ? q : 0, true, run);
    if (run.edge) {
      edge = true;
      last = run.last;
    }
    const int lastX = run.lastX, lastY = run.lastY;
    if (row == 0) drawReachX[c] = lastX;
    if (rec) *rec = CAcqDrawLastPt{lastX, lastY, 1, last};
    if (++row >= channelsPerColumn) {
      ++c;
      row = 0;
      y = topMargin;
    }
  }
  endPass(pw, last, edge);
  if (edge && records) invalidateLastPts();
  const int m = std::min(c, kMaxColumns - 1);
  for (int j = 0; j <= m; ++j) {
    if (edge) drawStartX[j] = drawReachX[j] = heldX(columnX0(left, j));
    else drawStartX[j] = drawReachX[j];
  }
  drawEndSampleIDX = drawBeginSampleIDX + acqdraw::samplesIn(static_cast<double>(w0), pixelsPerSample);
  return 1;
}

int CAcqDraw03Culumn::drawColumnTimeDraw2RecordXY(CDC* dc, CRect rect) { return columnPass(dc, rect, true, false); }

int CAcqDraw03Culumn::drawColumnTimeDraw2Record(CDC* dc, CRect rect) { return columnPass(dc, rect, false, false); }

int CAcqDraw03Culumn::drawColumnTimeXDraw2RecordXY(CDC* dc, CRect rect) { return columnPass(dc, rect, true, true); }

int CAcqDraw03Culumn::drawColumnTimeBegn2Record(CDC* dc, CRect rect) {
  if (!dc || !trialRecord) return 0;
  const int n = trialRecord->getTotalChannel();
  const INT64 total = trialRecord->getTotalSample(-1);
  if (n <= 0 || total <= 0 || !acqdraw::drawableScale(pixelsPerSample)) return 0;
  const INT64 left = rect.left;
  const INT64 x00 = columnX0(left, 0), xEnd0 = columnXEnd(left, 0), w0 = xEnd0 - x00;
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  const INT64 acquired = traces.getAcqSampleCount(acqData);
  drawnAcqSamples = acquired;
  if (acquired <= 0) return 0;
  const INT64 b = std::max<INT64>(drawBeginSampleIDX, 0);
  if (acquired < b) {
    drawnAcqRound = traces.getTrialSwitchCount(acqData);
    drawBeginSampleIDX = acquired;
    return 0;
  }
  if (acquired - b >= acqdraw::samplesIn(static_cast<double>(w0), pixelsPerSample)) {
    drawnAcqRound = traces.getTrialSwitchCount(acqData);
    acqdraw::eraseStripe(dc, x00, rect.top, xEnd0, rect.bottom, backgroundColor);
    drawBeginSampleIDX = acquired;
    return 0;
  }
  const INT64 a = std::min(acquired, total);  // samples past the trial's end are not read
  if (b >= a) {
    drawnAcqRound = traces.getTrialSwitchCount(acqData);
    return 0;
  }
  CAcqDrawDataLink& flags = acqDrawDataLink();
  const int cur = trialRecord->getCurntChnlIndx();
  int c = 0, row = 0;
  INT64 y = topMargin;
  acqdraw::PenScope penScope(dc, &penGoodChnl);
  for (int i = 0; i < n; ++i) {
    const double* w = traces.getMonitTrlChnlDataWave(acqData, i, true);
    const CMeAcgChannelqv* ch = trialRecord->getChannel(i);
    if (!w || (ch && ch->getTotalSample() < a)) continue;
    if (c >= kMaxColumns) break;
    dc->SelectObject(i == cur ? &penCurrentChnl : flags.isGoodChnl4Alltrials(acqData, i) ? &penGoodChnl : &penBadChnl);
    const double z = traces.getShowZoomChnlMonit(acqData, i);
    const INT64 x0 = columnX0(left, c);
    if (row == 0)
      acqdraw::eraseStripe(dc, x0, rect.top, static_cast<INT64>((a - b) * pixelsPerSample + x0 + 1), rect.bottom,
                           backgroundColor);
    y += rowHeight;
    int lastX = px(static_cast<double>(x0));
    dc->MoveTo(lastX, px(y - z * w[b]));
    for (INT64 k = b + 1; k < a; ++k) {
      lastX = px((k - b) * pixelsPerSample + x0);
      dc->LineTo(lastX, px(y - z * w[k]));
    }
    if (row == 0) drawReachX[c] = lastX;
    if (++row >= channelsPerColumn) {
      ++c;
      row = 0;
      y = topMargin;
    }
  }
  drawnAcqRound = traces.getTrialSwitchCount(acqData);
  nextDrawSampleIDX = a - 1;
  const int m = std::min(c, kMaxColumns - 1);
  for (int j = 0; j <= m; ++j) drawStartX[j] = drawReachX[j];
  drawEndSampleIDX = drawBeginSampleIDX + acqdraw::samplesIn(static_cast<double>(w0), pixelsPerSample);
  return 1;
}
