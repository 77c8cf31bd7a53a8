// The wave drawer's column layout: one row per shown channel, rows filling up to seven columns,
// each row with its name at the left and its value at the selection at the right; drawn in one
// pass, or split into a main pass and a pass for what the selection changes.
#include "afx/MessageBox.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/DrawVirtSnsWaveTools.h"

#include <algorithm>
#include <memory>

using virtwave::SavedDC;

// Lays the shown channels out as rows in columns and draws their baselines, names, values and
// traces. _calculateColumnBlockH must run first: it sets the row count, row height and column
// width that the drawing methods divide by and place with. Row n of shownRows stands in column n /
// rowsPerColumn at row n % rowsPerColumn, and the names, values and traces share this rule so that
// they line up. The one-pass and split methods are thin calls into columnNames and columnTraces,
// which take the rows to draw and the trace mode.
int CDrawVirtSnsWave03Column::_calculateColumnBlockH(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  const INT64 n = waveSet->getNumShowSns();
  shownWaveCount = static_cast<INT32>(n);
  const INT64 m = std::min<INT64>(maxShownWaves, n);
  // Rounds up so that the last column takes the remainder: 100 channels in 3 columns give 102 / 3
  // = 34 rows. The lower bound of 1 keeps later divisions valid when no channel is shown.
  rowsPerColumn = static_cast<INT32>(std::max<INT64>((m + columnCount - 1) / columnCount, 1));
  // One row more than needed is reserved: a height of 700 without margins and 34 rows gives 700 /
  // 35 = 20.
  const INT64 h = (r.bottom - r.top - topMargin - bottomMargin) / (rowsPerColumn + 1);
  if (h <= 0) {
    AfxMessageBox("Too many channels for a small window!");
    // The layout still succeeds with the smallest positive height, so the callers go on drawing.
    rowHeight = 1;
  } else {
    rowHeight = static_cast<INT32>(h);
  }
  // This is the wave area alone. A width of 1000 in 2 columns, with 60 for names and a gap of 10,
  // leaves 500 - 60 - 10 = 430.
  columnWidth = static_cast<INT32>((r.right - r.left) / columnCount - nameWidth - columnGap);
  if (drawDataValue && valueWidth <= 36) valueWidth = 40;
  return 1;
}

int CDrawVirtSnsWave03Column::_drawColumnChannelBaseLine(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  if (!drawBaseLine) return 1;
  SavedDC saved(dc);
  dc->SelectObject(&penBaseLine);
  // The same limit as for the rows, so a baseline is drawn for each row place in use, even if its
  // channel has no samples.
  const INT64 m = std::min<INT64>(maxShownWaves, waveSet->getNumShowSns());
  for (INT64 i = 0; i < m; ++i) {
    const int k = static_cast<int>(i / rowsPerColumn);
    const INT64 y = rowBaseline(static_cast<int>(i % rowsPerColumn));
    dc->MoveTo(static_cast<int>(columnOrigin(r.left, k) + nameWidth), static_cast<int>(y));
    dc->LineTo(static_cast<int>(waveEnd(r.left, k)), static_cast<int>(y));
  }
  return 1;
}

int CDrawVirtSnsWave03Column::columnNames(CDC* dc, RECT r, VirtWaveRows rows) {
  if (!dc || !bind()) return 0;
  if (!drawChannelName) return 1;
  SavedDC saved(dc);
  virtwave::textSetup(dc, textColor, textBackColor, &font);
  const std::vector<virtwave::Row> shown = virtwave::shownRows(*waveSet, maxShownWaves);
  for (size_t n = 0; n < shown.size(); ++n) {
    const virtwave::Row& row = shown[n];
    const bool current = row.index == waveSet->current;
    // n goes on counting over skipped rows, so the current channel's name lands on the place it
    // has in a full pass.
    if (rows == VirtWaveRows::current && !current) continue;
    if (row.channel->showName.IsEmpty()) continue;
    const int k = static_cast<int>(n / static_cast<size_t>(rowsPerColumn));
    const INT64 y = rowBaseline(static_cast<int>(n % static_cast<size_t>(rowsPerColumn)));
    // The main pass keeps the current name in the normal colour; the other two row choices write
    // it in red.
    dc->SetTextColor(current && rows != VirtWaveRows::main ? virtwave::kRed : textColor);
    dc->TextOut(static_cast<int>(columnOrigin(r.left, k)), static_cast<int>(y), row.channel->showName);
  }
  return 1;
}

int CDrawVirtSnsWave03Column::_drawColumnChannelName(CDC* dc, RECT r) {
  return columnNames(dc, r, VirtWaveRows::all);
}

int CDrawVirtSnsWave03Column::_drawColumnDataValues(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  if (!drawDataValue) return 1;
  // The same minimum as in _calculateColumnBlockH, applied again before the text is placed by this
  // width.
  if (valueWidth <= 36) valueWidth = 40;
  SavedDC saved(dc);
  virtwave::textSetup(dc, textColor, textBackColor, &font);
  const std::vector<virtwave::Row> shown = virtwave::shownRows(*waveSet, maxShownWaves);
  for (size_t n = 0; n < shown.size(); ++n) {
    const virtwave::Row& row = shown[n];
    const int k = static_cast<int>(n / static_cast<size_t>(rowsPerColumn));
    const INT64 y = rowBaseline(static_cast<int>(n % static_cast<size_t>(rowsPerColumn)));
    CString text;
    text.Format("%0.0f ", row.channel->getCurrentV(waveSet->selectStart));
    dc->SetTextColor(row.index == waveSet->current ? virtwave::kRed : textColor);
    // The text starts 6 pixels inside the value area: with 60 for names, a column width of 430 and
    // a value width of 40, that is 456 from the column's origin.
    dc->TextOut(static_cast<int>(columnOrigin(r.left, k) + nameWidth + columnWidth - valueWidth + 6),
                static_cast<int>(y), text);
  }
  return 1;
}

// Draws the chosen rows and then records how much data one column shows. The result of drawTrace
// is not used, so in bins mode a channel without ready bins leaves its row empty and the others go
// on.
int CDrawVirtSnsWave03Column::columnTraces(CDC* dc, RECT r, VirtWaveTrace mode, VirtWaveRows rows) {
  if (!dc || !bind()) return 0;
  SavedDC saved(dc);
  if (rows == VirtWaveRows::current) dc->SelectObject(&penCurrent);
  const std::vector<virtwave::Row> shown = virtwave::shownRows(*waveSet, maxShownWaves);
  virtwave::TraceSpec t;
  t.scale = pixelsPerSample;
  t.begin = drawBeginSample;
  t.gain = waveSet->amplitudeScale;
  std::vector<POINT> points;
  int lastColumn = 0;
  for (size_t n = 0; n < shown.size(); ++n) {
    const virtwave::Row& row = shown[n];
    const bool current = row.index == waveSet->current;
    if (rows == VirtWaveRows::current && !current) continue;
    if (!virtwave::hasSamples(*row.channel)) continue;
    const int k = static_cast<int>(n / static_cast<size_t>(rowsPerColumn));
    lastColumn = k;
    // The pen: shared or the channel's own; the current channel highlighted where asked.
    std::unique_ptr<CPen> wide;
    // Builds a pen of twice the channel's own width, in its style and colour. Widths 0 and 1 both
    // become 2, and 3 becomes 6. Without a usable pen it falls back to penCurrent. The new pen is
    // owned by wide and lives for this row only.
    auto doubled = [&]() -> CPen* {
      LOGPEN p;
      if (!row.channel->pen.isCreated() || !row.channel->pen.GetLogPen(&p)) return &penCurrent;
      wide = std::make_unique<CPen>(static_cast<int>(p.lopnStyle), std::max<int>(p.lopnWidth.x, 1) * 2, p.lopnColor);
      return wide.get();
    };
    CPen* own = row.channel->pen.isCreated() ? &row.channel->pen : &penWave;
    CPen* pen = nullptr;
    if (rows == VirtWaveRows::all) {
      if (sharePen)
        pen = current && highlightCurrent ? &penCurrent : &penWave;
      else
        pen = current && highlightCurrent ? doubled() : own;
    } else if (rows == VirtWaveRows::main) {
      // The main pass never marks the current channel, so its picture stays valid when another
      // channel becomes current.
      pen = sharePen ? &penWave : own;
    } else if (mode == VirtWaveTrace::perSample || highlightCurrent) {
      // Condensed traces are widened only when highlighting is on; otherwise they take penCurrent
      // even if channels have pens of their own.
      pen = sharePen ? &penCurrent : doubled();
    } else {
      pen = &penCurrent;
    }
    dc->SelectObject(pen);
    t.xStart = columnOrigin(r.left, k) + nameWidth;
    t.xEnd = waveEnd(r.left, k);
    t.baseline = rowBaseline(static_cast<int>(n % static_cast<size_t>(rowsPerColumn)));
    virtwave::drawTrace(dc, *row.channel, t, mode, points);
    // Takes the doubled pen out of the device context before wide deletes it at the end of this
    // turn; a GDI pen must not be deleted while selected.
    dc->SelectObject(&penWave);
  }
  // The columns are equally wide and show the same stretch of time, so one column gives the view
  // length, not the sum of them.
  const INT64 span = waveEnd(r.left, lastColumn) - (columnOrigin(r.left, lastColumn) + nameWidth);
  // A column too narrow for its name and value has a negative span, which must not reach the
  // paging as a negative count.
  viewSampleCount = std::max<INT64>(static_cast<INT64>(static_cast<double>(span) / pixelsPerSample), 0);
  drawEndSample = std::min(drawBeginSample + viewSampleCount, waveSet->getMaxSample(0));
  return 1;
}

int CDrawVirtSnsWave03Column::drawColumnTime(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::perSample, VirtWaveRows::all);
}

int CDrawVirtSnsWave03Column::drawColumnTimeX(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::perPixel, VirtWaveRows::all);
}

int CDrawVirtSnsWave03Column::drawColumn(CDC* dc, RECT r) {
  // The count is cut to whole samples, so condensing starts at 5 samples a pixel; a scale of 0.25
  // still draws each sample.
  return static_cast<int>(1.0 / pixelsPerSample) > 4 ? drawColumnTimeX(dc, r) : drawColumnTime(dc, r);
}

int CDrawVirtSnsWave03ColumnOptimSlct::_drawColumnChannelNameMain(CDC* dc, RECT r) {
  return columnNames(dc, r, VirtWaveRows::main);
}
int CDrawVirtSnsWave03ColumnOptimSlct::_drawColumnChannelNameSlct(CDC* dc, RECT r) {
  return columnNames(dc, r, VirtWaveRows::current);
}
int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnTimeMain(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::perSample, VirtWaveRows::main);
}
int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnTimeXMain(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::perPixel, VirtWaveRows::main);
}
int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnTimeXBufMain(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::bins, VirtWaveRows::main);
}
int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnTimeSlct(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::perSample, VirtWaveRows::current);
}
int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnTimeXSlct(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::perPixel, VirtWaveRows::current);
}
int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnTimeXBufSlct(CDC* dc, RECT r) {
  return columnTraces(dc, r, VirtWaveTrace::bins, VirtWaveRows::current);
}

int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnMain(CDC* dc, RECT r) {
  // The limit is tested on the scale itself, so 0.25 already takes the condensed or buffered path.
  // drawOptmMain builds the bins under the same limit, and the two must agree.
  if (pixelsPerSample > 0.25) return drawColumnTimeMain(dc, r);
  return fastBufferDraw ? drawColumnTimeXBufMain(dc, r) : drawColumnTimeXMain(dc, r);
}

int CDrawVirtSnsWave03ColumnOptimSlct::drawColumnSlct(CDC* dc, RECT r) {
  // The same choice as in drawColumnMain, so that the highlighted trace covers the shape already
  // drawn.
  if (pixelsPerSample > 0.25) return drawColumnTimeSlct(dc, r);
  return fastBufferDraw ? drawColumnTimeXBufSlct(dc, r) : drawColumnTimeXSlct(dc, r);
}
