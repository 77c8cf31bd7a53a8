// CMEGDraw3Column and CMEGDraw3ColumnOptimSlct: the column layouts, where every shown channel
// has a row of its own with its name, baseline, wave and value, the rows wrapping into up to
// seven side-by-side columns; in one pass or split into a main and a selection layer.
#pragma once

#include "display/wave2d/MEGDraw2Overlay.h"

class CDC;

class CMEGDraw3Column : public CMEGDraw2OverlayOptimSlct {
 public:
  CMEGDraw3Column() = default;
  ~CMEGDraw3Column() override = default;

  // Channels per column, row height and column width for the rectangle.
  int _calculateColumnBlockH(CDC* dc, CRect rect);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect);
  int _drawColumnChannelName(CDC* dc, CRect rect);
  int _drawColumnDataValues(CDC* dc, CRect rect);
  // Waves sample by sample and as min/max blocks.
  int drawColumnTime(CDC* dc, CRect rect);
  int drawColumnTimeX(CDC* dc, CRect rect);

 protected:
  // Which channels a wave routine draws and with which pens.
  enum class ColumnPens { all, goodBad, currentOnly };

  INT64 columnOrigin(const CRect& rect, int c) const {
    return rect.left + c * (static_cast<INT64>(columnWidth) + nameBarWidth + columnGap);
  }
  int valueBar() const { return showDataValues ? valueBarWidth : 0; }
  int rowBaseline(int row) const { return static_cast<int>(nameBarHeight + (row + 1) * static_cast<INT64>(rowHeight)); }
  // Sample-by-sample (w 0) or min/max-block waves of the channels with samples.
  int columnWaves(CDC* dc, CRect rect, INT64 w, ColumnPens kind);
  // Waves from the channels' fast-draw buffers.
  int columnBufferWaves(CDC* dc, CRect rect, ColumnPens kind);
  // Names of the channels; only the current one's (in red, not raised) with currentOnly.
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
};
