// CMEGDraw3Column and CMEGDraw3ColumnOptimSlct: the column layouts, where every shown channel
// has a row of its own with its name, baseline, wave and value, the rows wrapping into up to
// seven side-by-side columns; in one pass or split into a main and a selection layer.
#pragma once

#include "display/wave2d/MEGDraw2Overlay.h"
#include "display/wave2d/WaveFit.h"

#include <algorithm>

class CDC;

class CMEGDraw3Column : public CMEGDraw2OverlayOptimSlct {
 public:
  CMEGDraw3Column() = default;
  ~CMEGDraw3Column() override = default;

  // Channels per column, row height and column width for the rectangle. Rows are at least a
  // text line high: where the channels do not fit the columns, each column holds the rows that
  // do and the rows shown start at firstRow (the host scrolls through the others); firstRow is
  // held within the rows.
  int _calculateColumnBlockH(CDC* dc, CRect rect);
  // The rows of the channels that take one, the rows the columns hold, and the greatest first
  // row that still fills them (0 when every row is shown), from the last layout.
  int getTotalRows() const { return totalShownChannels; }
  int getShownRows() const { return std::max(channelsPerColumn, 0) * std::max(displayColumns, 0); }
  int getLastFirstRow() const { return std::max(getTotalRows() - getShownRows(), 0); }
  // Scrolls the rows so that `row` is the first shown, held within 0 .. getLastFirstRow; the first
  // row now shown.
  int setFirstRow(int row);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect);
  int _drawColumnChannelName(CDC* dc, CRect rect);
  int _drawColumnDataValues(CDC* dc, CRect rect);
  // Waves sample by sample and as min/max blocks.
  int drawColumnTime(CDC* dc, CRect rect);
  int drawColumnTimeX(CDC* dc, CRect rect);

 protected:
  // Which channels a wave routine draws and with which pens.
  enum class ColumnPens { all, goodBad, currentOnly };

  // Waves keep at least this many pixels of a column when the columns are fitted.
  static constexpr int kMinWaveWidth = wave2d::kMinWaveWidth;

  // The height of one line of the drawer's font (measured on a memory context without dc).
  int textLineHeight(CDC* dc);
  // The rows of a column and their height for `channels` rows in `columns` columns of the
  // rectangle, every row at least `line` pixels high (so fewer rows when they do not fit).
  void layoutRows(const CRect& rect, int channels, int columns, int line, int& perColumn, int& height) const;
  // The fewest columns (1 to 7) that give each of the channels a row of a text line, among
  // those whose waves keep kMinWaveWidth pixels; the most of those when none does.
  int fittingColumns(const CRect& rect, int channels, int line) const;
  // The value bar a fit keeps: wide enough for a value such as "-999.99pT" and such a value in
  // each unit the rows are written in, so that values do not run into the next column's names.
  void sizeValueBar(CDC* dc);
  // The column geometry the next draw of the rectangle lays out, without drawing or telling
  // anything: the column count too while autoColumns is set, and the value bar's width.
  void layoutColumnsFor(CDC* dc, const CRect& rect);
  // The room kept below the rows: bottomMargin, and with the scale note (drawn in the bottom
  // right corner, its amplitude texts, one a unit, a line above a bar of scaleBarY) enough that
  // the last column's names and values stay clear of it.
  INT64 rowsBottomMargin(int line) const {
    const INT64 lines = 2 + scaleNoteUnits();
    return showScaleNote ? std::max<INT64>(bottomMargin, lines * static_cast<INT64>(line) + scaleBarY) : bottomMargin;
  }
  // The amplitude texts the scale note may write: the most units within one kind (1 without
  // units fitted apart).
  int scaleNoteUnits() const;
  // The pixels of a column's wave area.
  int waveWidth() const { return columnWidth - valueBar(); }
  // The channels that take a row: those that exist and are shown in all trials.
  bool takesRow(int channel);

  INT64 columnOrigin(const CRect& rect, int c) const {
    return rect.left + c * (static_cast<INT64>(columnWidth) + nameBarWidth + columnGap);
  }
  // The right edge of column c: the end of its wave area and value bar, before the gap.
  INT64 columnRight(const CRect& rect, int c) const { return columnOrigin(rect, c) + nameBarWidth + columnWidth; }
  // A name or value of column c written at (x, y), clipped at the column's right edge `right`
  // where it is longer than the room, so that it never runs into the next column's names.
  void columnText(CDC* dc, int x, int y, const CString& text, INT64 right);
  int valueBar() const { return showDataValues ? valueBarWidth : 0; }
  int rowBaseline(int row) const { return static_cast<int>(nameBarHeight + (row + 1) * static_cast<INT64>(rowHeight)); }
  // Where the row-th channel that takes a row (from 0) stands with the rows scrolled to firstRow:
  // above the first shown row, placed in `column` at `slot` (its row within the column), or
  // below the last one (so are all rows after it).
  enum class RowPlace { above, placed, below };
  RowPlace placeRow(int row, int& column, int& slot) const {
    const int shown = row - firstRow;
    if (shown < 0) return RowPlace::above;
    const int perColumn = std::max(channelsPerColumn, 1);
    column = shown / perColumn;
    slot = shown % perColumn;
    return column < displayColumns ? RowPlace::placed : RowPlace::below;
  }
  // f(channel, column, slot) for each of the first `channels` channels that takes a row and
  // stands in the shown rows, in order; nothing after the last shown row is visited.
  template <class F>
  void forEachPlacedRow(int channels, F&& f) {
    int row = 0;
    for (int i = 0; i < channels; ++i) {
      if (!takesRow(i)) continue;
      int c = 0, slot = 0;
      const RowPlace place = placeRow(row++, c, slot);
      if (place == RowPlace::above) continue;
      if (place == RowPlace::below) break;
      f(i, c, slot);
    }
  }
  // firstRow held within the rows of the last layout.
  void holdFirstRow() { firstRow = std::clamp(firstRow, 0, getLastFirstRow()); }
  // Sample-by-sample (w 0) or min/max-block waves of the channels with samples.
  int columnWaves(CDC* dc, CRect rect, INT64 w, ColumnPens kind);
  // Waves from the channels' fast-draw buffers.
  int columnBufferWaves(CDC* dc, CRect rect, ColumnPens kind);
  // The end of a layer of waves: the page's sample count and end sample taken (not for the
  // current-only layer) and the DC's pen put back. 1.
  int finishColumnWaves(CDC* dc, CPen* old, INT64 total, ColumnPens kind);
  // Names of the channels; only the current one's (in red, where the main layer writes it) with
  // currentOnly.
  int columnNames(CDC* dc, CRect rect, bool currentOnly);

  // The block problem last told (1 no visible channel, 2 too many), 0 when none.
  int reportedBlockProblem = 0;
};

class CMEGDraw3ColumnOptimSlct : public CMEGDraw3Column {
 public:
  CMEGDraw3ColumnOptimSlct() = default;
  ~CMEGDraw3ColumnOptimSlct() override = default;

  int drawColumnMain(CDC* dc, CRect rect);
  int drawColumnSlct(CDC* dc, CRect rect);
  int _drawColumnChannelNameSlct(CDC* dc, CRect rect);

 protected:
  int drawColumnTimeMain(CDC* dc, CRect rect);
  int drawColumnTimeXMain(CDC* dc, CRect rect);
  int drawColumnTimeXBufMain(CDC* dc, CRect rect);
  int drawColumnTimeSlct(CDC* dc, CRect rect);
  int drawColumnTimeXSlct(CDC* dc, CRect rect);
  int drawColumnTimeXBufSlct(CDC* dc, CRect rect);
  // The main (goodBad) or selection (currentOnly) layer drawn as its scale wants: every sample
  // up to 4 pixels a sample, else the fast buffer when fast drawing is on, else min/max blocks.
  int layerWaves(CDC* dc, CRect rect, ColumnPens kind);
};
