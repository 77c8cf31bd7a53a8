// What the wave-result drawer and the ICA component drawer (one design on two kinds of data)
// share of their layout and of their fit to a view: rows at least a text line apart with a
// column count that fits, the trace width of a layout, the band and text line of a row, the
// whole series across the traces with each row's amplitude fitted from the data, a refit that
// keeps span and amplitude when the view or the layout changes, the short numbers the scale
// fields show, and the filling of the viewers' trial, layout and column boxes.
#pragma once

#include "display/wave2d/WaveFit.h"

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

class CComboBox;
class CDC;
class CMEGDataqv;

namespace waveview {

// A drawn series: its samples and their count.
using Series = std::vector<std::pair<const double*, INT64>>;

// The geometry a view was last fitted to: the pixels of a trace and of a row (an eighth of the
// view in the overlay). 0 before the first fit.
struct FittedGeometry {
  double traceWidth = 0.0;
  double rowPixels = 0.0;
};

// v with three significant digits, so that a scale field reads short; shortScale rounds down,
// so that what fitted still fits.
double shortValue(double v);
double shortScale(double v);
// The scale that puts `samples` samples on a trace of `width` pixels (the last one on its last
// pixel or before), with three significant digits; 1 without samples or room.
double scaleAcross(INT64 width, INT64 samples);

// Layout 0 and 1 as "Overlay" and "Column", any other layout telling "Set wrong display mode!"
// and shown as "Column"; the column box as the layout offers it.
void fillModeCombo(CComboBox& modes, int mode);
// In a column layout "1 Column" to "7 Columns" with `columns` chosen, in the overlay "All".
void fillColumnCombo(CComboBox& box, int mode, int columns);
// The trial files of the dataset, its current trial chosen; empty without a dataset.
void fillTrialCombo(CComboBox& trials, CMEGDataqv* data);

template <class Drawer>
INT64 rowBaseOf(const Drawer& d, int row) {
  return d.nameHeight + (row + 1) * static_cast<INT64>(d.rowHeight);
}

// The text line of the drawer: the height of its names.
template <class Drawer>
int textLine(const Drawer& d) {
  return static_cast<int>(std::clamp<INT64>(d.nameHeight, 1, 1000));
}

// What a column holds besides its trace: the name, the gap and the value area.
template <class Drawer>
INT64 besideTrace(const Drawer& d) {
  return d.nameWidth + d.columnGap + (d.showValues ? std::max(d.valueWidth, 40) : 0);
}

// The part of rect the columns take: all of it, or beside the overlay the part right of it.
template <class Drawer>
CRect columnArea(const Drawer& d, const CRect& rect) {
  CRect area = rect;
  if (d.displayMode == 2) area.left = rect.right / (std::max(d.displayColumn, 1) + 1);
  return area;
}

// Rows per column, row height and column width of `rows` rows in the column area `area`: rows
// are at least a text line high, and where they do not fit, each column holds the rows that do
// (the rows after them are not drawn).
template <class Drawer>
void layoutColumns(Drawer& d, const CRect& area, int rows) {
  const int columns = std::max(d.displayColumn, 1);
  const wave2d::ColumnRows r =
      wave2d::layoutRows(area.Height() - d.nameHeight - d.bottomMargin, rows, columns, textLine(d));
  d.rowsPerColumn = r.perColumn;
  d.rowHeight = r.height;
  d.columnWidth = static_cast<int>(area.Width() / columns - d.nameWidth - d.columnGap);
}

// The fewest columns that give each of `rows` rows a text line in the column area.
template <class Drawer>
int fittingColumns(const Drawer& d, const CRect& area, int rows) {
  return wave2d::fittingColumns(area.Width(), area.Height() - d.nameHeight - d.bottomMargin, rows, textLine(d),
                                besideTrace(d));
}

// The rows a picture holds of `rows` rows.
template <class Drawer>
int shownRows(const Drawer& d, int rows) {
  return static_cast<int>(std::min<INT64>(rows, static_cast<INT64>(d.rowsPerColumn) * std::max(d.displayColumn, 1)));
}

// The pixels a trace has in the layout over rect: the overlay's width right of the names, a
// column's trace less its value area, and beside the overlay the narrower of the two.
template <class Drawer>
INT64 traceWidth(const Drawer& d, const CRect& rect) {
  const int columns = std::max(d.displayColumn, 1);
  const INT64 values = d.showValues ? d.valueWidth : 0;
  const auto columnTrace = [&](INT64 width) { return width / columns - d.nameWidth - d.columnGap - values; };
  switch (d.displayMode) {
    case 0: return rect.Width() - d.nameWidth;
    case 1: return columnTrace(rect.Width());
    default: {
      const INT64 split = rect.right / (columns + 1);
      return std::min<INT64>(split - rect.left - d.nameWidth, columnTrace(rect.right - split));
    }
  }
}

// The pixels the amplitude of a row is fitted to: its height, an eighth of the view in the
// overlay.
template <class Drawer>
double rowPixels(const Drawer& d, const CRect& rect) {
  return d.displayMode == 0 ? rect.Height() / 8.0 : static_cast<double>(d.rowHeight);
}

// The band of pixels row `row` owns about its baseline, as the drawn values lie about 0.
template <class Drawer>
void rowBand(const Drawer& d, int row, INT64& top, INT64& bottom) {
  wave2d::rowBand(rowBaseOf(d, row), d.rowHeight, d.rowAbove, top, bottom);
}

// The top of the text line of row `row`: centred in the row's band, so that a name and a
// value stand beside their own trace.
template <class Drawer>
INT64 rowTextTop(const Drawer& d, int row) {
  INT64 top = 0, bottom = 0;
  rowBand(d, row, top, bottom);
  return wave2d::bandTextTop(top, bottom, textLine(d));
}

// The fit of a drawer to the view rect for `rows` rows of `series` with `samples` samples at
// most: the value area wide enough for a value (`valueBar` pixels, 0 for a value such as
// valueBarWidth measures), in the column layout the column count that fits (and from then on
// follows the view), the whole series across the traces from the first sample, and the row
// band from the data (from all of it with `wholeRange`, see wave2d::fitRows). The gain that
// makes the typical row span two thirds of its row (half of it with `wholeRange`, so that a
// peak up to twice the typical one stays in its row), with three significant digits; 0 (keep
// the gain) when every series is flat. `rowFit`, when given, receives the unrounded fit.
template <class Drawer>
double fitDrawer(Drawer& d, CDC* dc, const CRect& rect, int rows, INT64 samples, const Series& series,
                 int valueBar = 0, bool wholeRange = false, wave2d::RowFit* rowFit = nullptr) {
  if (d.showValues)
    d.valueWidth = std::max({d.valueWidth, 40, valueBar > 0 ? valueBar : wave2d::valueBarWidth(dc, d.font)});
  d.autoColumns = d.displayMode == 1 ? 1 : 0;
  if (d.autoColumns) d.displayColumn = fittingColumns(d, rect, rows);
  layoutColumns(d, columnArea(d, rect), rows);
  const INT64 width = traceWidth(d, rect);
  d.beginSample = 0;
  d.pixelsPerSample = scaleAcross(width, samples);
  const double pixels = rowPixels(d, rect);
  const double share = wholeRange ? wave2d::kFitPeakShare : wave2d::kFitRowShare;
  const wave2d::RowFit fit = wave2d::fitRows(series, share * pixels, wholeRange);
  if (fit.gain > 0.0) d.rowAbove = fit.above;
  d.fitted = {static_cast<double>(width), pixels};
  if (rowFit) *rowFit = fit;
  return fit.gain > 0.0 ? shortValue(fit.gain) : 0.0;
}

// After the view or the layout changed: the column count follows the view while it was
// fitted, and the time span and the amplitude stay what they were relative to the trace and
// the row last fitted. The factor the gain is to be multiplied by (1 when nothing changed, 0
// before the first fit).
template <class Drawer>
double refitDrawer(Drawer& d, const CRect& rect, int rows) {
  if (!(d.fitted.traceWidth > 0.0) || !(d.fitted.rowPixels > 0.0) || rect.Width() <= 0 || rect.Height() <= 0)
    return 0.0;
  if (d.autoColumns && d.displayMode == 1) d.displayColumn = fittingColumns(d, rect, rows);
  layoutColumns(d, columnArea(d, rect), rows);
  const double width = static_cast<double>(traceWidth(d, rect)), pixels = rowPixels(d, rect);
  if (!(width > 0.0) || !(pixels > 0.0)) return 1.0;  // a view too small to fit to
  if (width == d.fitted.traceWidth && pixels == d.fitted.rowPixels) return 1.0;
  const double scale = d.pixelsPerSample * width / d.fitted.traceWidth;
  if (std::isfinite(scale) && scale > 0.0) d.pixelsPerSample = std::clamp(shortScale(scale), 1e-4, 1e3);
  const double factor = pixels / d.fitted.rowPixels;
  d.fitted = {width, pixels};
  return factor;
}

}  // namespace waveview
