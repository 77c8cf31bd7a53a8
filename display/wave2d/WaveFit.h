// Fitting a display of waves in rows to its data and its window: the rows and columns that keep
// a text line per row, the amplitude gains of the channel kinds from the samples of the current
// trial, the gain and the row band of series drawn from a baseline, the level a wave is drawn
// about, and the unit a kind's values are written in. The waveform display and the result
// viewers share these.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <utility>
#include <vector>

class CDC;
class CFont;
class CMDChannelqv;
class CMEGDataqv;

namespace wave2d {

// The part of a row that the typical channel of a kind spans after a fit.
inline constexpr double kFitRowShare = 2.0 / 3.0;
// The part of a row that the typical spectrum's peak spans after a fit: a peak up to twice the
// typical one stays in its row.
inline constexpr double kFitPeakShare = 0.5;

// The longest page a freshly read recording opens on, in seconds (the page of the usual EEG and
// MEG browsers); a shorter trial opens whole.
inline constexpr double kFirstPageSeconds = 10.0;

// Waves keep at least this many pixels of a column when the columns are fitted.
inline constexpr int kMinWaveWidth = 80;

// The rows of a column and the pixels between their baselines.
struct ColumnRows {
  int perColumn = 1;
  int height = 0;
};

// The rows of each column and their height when `rows` rows fill `columns` columns whose rows
// share `avail` pixels (the first row's baseline lies a row below their top), every row at
// least `line` pixels high: where the rows do not fit, each column holds the rows that do.
ColumnRows layoutRows(INT64 avail, int rows, int columns, int line);

// The fewest columns (1 to 7) of a `width` pixels wide area that give each of `rows` rows a
// row of a text line in `avail` pixels, among those whose waves keep kMinWaveWidth pixels (the
// most of those when none does); `besideWave` is what a column holds besides its wave (name,
// gap, value bar).
int fittingColumns(INT64 width, INT64 avail, int rows, int line, INT64 besideWave);

// The height of one line of `font` (measured on a memory context when dc is null).
int textLineHeight(CDC* dc, CFont* font);

// The width of a value bar that holds a value such as "-999.99pT" in `font`, and such a value in
// each of `units` (a planar gradiometer's "-999.99fT/cm"), so that values do not run into the
// names of the next column.
int valueBarWidth(CDC* dc, CFont* font, const std::vector<CString>& units = {});
// The width of a value area that holds any value resultValueText writes in each of `units`.
int resultValueBarWidth(CDC* dc, CFont* font, const std::vector<CString>& units);

// The 2nd and the 98th percentile of n samples (the smallest and the largest sample when the
// two coincide, as for a trigger channel that is mostly at rest); false without a finite
// sample. Long series are measured on evenly spaced samples.
bool robustRange(const double* samples, INT64 n, double& low, double& high);

// The width between the 2nd and the 98th percentile of the channel's samples (of every sample
// when that width is 0, as for a trigger channel that is mostly at rest), in the channel's unit;
// 0 without samples or for a channel whose samples are all equal. Long channels are measured
// on evenly spaced samples.
double robustSpread(const CMDChannelqv& channel);

// The median of the positive finite values; 0 when there is none. The values are reordered.
double medianOf(std::vector<double>& values);

// The fit of rows whose series are drawn from their baseline at the value 0 (above it for
// positive values) with one gain: the gain that makes the typical row (the median of the rows'
// robust ranges, taken from 0) span `pixels`, and the share of a row above its baseline that
// the typical row's values take (1 for series that do not go below 0). With `wholeRange` a
// row's range is that of all its samples, so that the peaks of a spectrum fit the row. Flat
// series (every sample equal) take no part; gain 0 when every series is flat or empty.
struct RowFit {
  double gain = 0.0;
  double above = 1.0;
};
RowFit fitRows(const std::vector<std::pair<const double*, INT64>>& series, double pixels, bool wholeRange = false);

// The band of pixels a row of `height` pixels owns about its baseline when `above` of it lies
// above the baseline: [top, bottom], one pixel less than the row, so that a clear line stays
// between the bands of two rows.
void rowBand(INT64 base, int height, double above, INT64& top, INT64& bottom);

// The top of a text line of `line` pixels centred in the band [top, bottom]; where the band is
// a pixel short of the line, the line's top (which holds no ink) stands above it.
INT64 bandTextTop(INT64 top, INT64 bottom, int line);

// A value with its unit as the value columns write it: femtotesla as "%0.0ffT" (and picotesla
// "%0.2fpT" from 1000 on), microvolts as "%0.0fuV" (millivolts "%0.2fmV"), another unit with
// two decimals, and a value of no unit with three significant digits.
CString valueText(double value, const CString& unit);

// A result value of a channel (a spectrum's part, a Hilbert series) as the result viewers' value
// columns write it: in the channel's unit through its factor when `inUnit` (a magnitude kept
// positive whatever the sign of the channel's gain), with three significant digits (at most
// five decimals; smaller values in the exponent form): femtotesla from 1000 on in picotesla,
// microvolts below 1 in nanovolts and from 1000 on in millivolts. Without a unit as valueText.
CString resultValueText(const CMDChannelqv* channel, double value, bool inUnit, bool magnitude);

// Sets the gain of every zoom kind that a channel of the current trial is drawn with, so that
// the median robust spread of the kind's channels (the shown ones where the kind has any) spans
// `pixels`. Channels of different units within a kind (planar gradiometers in fT/cm beside
// magnetometers in fT) are fitted apart: the kind's gain fits its main unit (its standard unit,
// else the unit of the most channels) and each other unit gets the factor over it that fits that
// unit's channels (CMEGData8Show::setShowUnitGains). Kinds whose channels are all flat keep their
// gain. The number of kinds set; 0 without a trial or for pixels not above 0.
int fitZoomKinds(CMEGDataqv* data, double pixels);

// Fits only the unit factors of fitZoomKinds, keeping the kinds' gains: for a dataset whose gains
// came with it (a document read back) and whose unit factors are not kept. 1 when set, 0 without
// a trial.
int fitUnitGains(CMEGDataqv* data);

// The level a wave is drawn about, so that a recording's standing offset does not carry it
// away from its baseline: the mean of the samples first .. last - 1 (both held within the
// samples), 0 when none lies there or the mean is not a number.
double waveLevel(const double* samples, INT64 count, INT64 first, INT64 last);

// The unit the values of a zoom kind are written in with the scale note: "fT" for MEG kinds, "uV"
// for EEG kinds, unless the channel names a unit of its own (a planar gradiometer's "fT/cm");
// otherwise the unit the channel names (empty for one it does not know).
CString kindUnit(int kind, const CMDChannelqv* channel);

// True for a recording of EEG: its current trial holds EEG channels and no MEG channel. The
// display's defaults that name a channel type (the channel group box, the amplitude field)
// follow it.
bool isEegRecording(CMEGDataqv* data);

}  // namespace wave2d
