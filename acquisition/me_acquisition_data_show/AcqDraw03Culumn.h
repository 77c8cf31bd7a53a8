// CAcqDraw03Culumn and CAcqDraw03CulumnOptimize: the layers that draw one row per channel,
// spread over columns, with names and value texts.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw02Overlay.h"

class CAcqDraw03Culumn : public CAcqDraw02OverlayOptimize {
 public:
  // Incremental passes: from each channel's last point, from the column's x, and decimating.
  int drawColumnTimeDraw2RecordXY(CDC* dc, CRect rect);
  int drawColumnTimeDraw2Record(CDC* dc, CRect rect);
  int drawColumnTimeXDraw2RecordXY(CDC* dc, CRect rect);
  // Redraws the page's traces from drawBeginSampleIDX to the acquired count.
  int drawColumnTimeBegn2Record(CDC* dc, CRect rect);

 protected:
  int _calculateColumnBlockH(CDC* dc, CRect rect);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect);
  int _drawColumnChannelName(CDC* dc, CRect rect);
  int _drawColumnDataValues(CDC* dc, CRect rect);

  // Trace area of column c in a rectangle whose left edge is left.
  INT64 columnX0(INT64 left, int c) const;
  INT64 columnXEnd(INT64 left, int c) const;
  // The names or the value texts of the shown channels, the current one red.
  int columnTexts(CDC* dc, CRect rect, bool values);
  // The incremental pass of the three variants: records (last points) used or not, decimating.
  int columnPass(CDC* dc, CRect rect, bool records, bool decimate);
  // The column of the k-th row (0-based) with its row number inside the column (1-based),
  // held inside the seven position entries.
  void rowPlace(int k, int& column, int& row) const;
};

class CAcqDraw03CulumnOptimize : public CAcqDraw03Culumn {
 public:
  int _drawColumnChannelBaseLineMain(CDC* dc, CRect rect);
  int _drawColumnChannelNameMain(CDC* dc, CRect rect);
  int _drawColumnChannelNameSlct(CDC* dc, CRect rect);
  int _drawColumnDataValuesSlct(CDC* dc, CRect rect);
  int drawColumnTimeMain(CDC* dc, CRect rect);
  int drawColumnTimeSlct(CDC* dc, CRect rect);
  int drawColumnTimeXMain(CDC* dc, CRect rect);
  int drawColumnTimeXSlct(CDC* dc, CRect rect);

 private:
  // The two-pass traces: all shown channels or only the current one, decimating or not.
  int columnView(CDC* dc, CRect rect, bool currentOnly, bool decimate);
  int columnNames2(CDC* dc, CRect rect, bool currentOnly);
};
