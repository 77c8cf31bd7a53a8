// What the wave-result drawer and the ICA component drawer share: the layout state of an overlay
// around one baseline and a grid of columns with one row per trace, its pens and font, the
// display mode, columns and overlay type, the baselines, the time grid, and the settings both
// archives store. Each drawer adds its own data and the archive's tag around these settings.
#pragma once

#include "analysis/wave_result/show/ResultViewFit.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <functional>
#include <vector>

class CArchive;
class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;

namespace waveresultdraw {

// Keeps a DC's pen, font and colours and puts them back.
class DcState {
 public:
  explicit DcState(CDC* dc);
  ~DcState();
  DcState(const DcState&) = delete;
  DcState& operator=(const DcState&) = delete;

 private:
  CDC* dc;
  CPen* pen;
  CFont* font;
  COLORREF text, back;
};

// A pixel coordinate held within +-10^6 before it becomes an int.
int px(INT64 v);

// The drawing scale kept where the decimation step stays finite and positive.
inline constexpr double kMinScale = 1e-4, kMaxScale = 1e3;

}  // namespace waveresultdraw

class CWaveResultDrawBase {
 public:
  CWaveResultDrawBase(const CWaveResultDrawBase&) = delete;
  CWaveResultDrawBase& operator=(const CWaveResultDrawBase&) = delete;
  virtual ~CWaveResultDrawBase();

  // The list the drawer shows, then updateMEGData's result.
  int setDrawMEGData(CArrayMEDataSetqv* list);
  // Re-reads the list's current dataset and trial and the drawer's own data of them; 1 when
  // there is something to draw.
  virtual int updateMEGData() = 0;

  int getDisplayMode() const { return displayMode; }
  // 0 overlay, 1 columns, 2 both; another mode is refused with a message.
  int setDisplayMode(unsigned mode);
  // The font dialog on the text font and colour; on OK the chosen font, colour and point size
  // are taken. 0 in every case.
  int setupFont();
  int getDisplayColumn() const { return displayColumn; }
  int setDisplayColumn(int columns);
  int getOverlayType() const { return overlayType + 1; }
  int setOverlayType(int type);
  // The name column's edge and the overlay's baseline, when baselines are shown.
  int drawbackground(CDC* dc, CRect rect);
  // The vertical time grid: a minor line every grid step (at least one pixel), a major one
  // after each major span.
  int drawTimeDmnScaleBar(CDC* dc, CRect rect);
  // The column layout of the drawer's rows, and the baselines of its drawn rows; 0 without data.
  int _calculateColumnBlockH(CRect rect);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect);
  // The names and the values of the rows in the column layout; each drawer writes its own.
  virtual int _drawColumnChannelName(CDC*, CRect) { return 0; }
  virtual int _drawColumnDataValues(CDC*, CRect) { return 0; }

  int reservedFlag = 1;
  int displayMode = 1;  // 0 overlay, 1 columns, 2 overlay beside columns
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* curData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  CPen tracePen, baseLinePen, gridMinorPen, gridMajorPen, axisPen;
  COLORREF backColor = RGB(255, 255, 255);
  COLORREF textBkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  CFont* font = nullptr;
  int fontPointSize = 120;
  CRect lastRect;
  int firstFit = 1;
  int showGrid = 1;
  int showBaseLines = 1;
  int showNames = 1;
  int showValues = 1;
  INT64 beginSample = 0;
  INT64 gridStep = 20;
  INT64 gridMajorSpan = 100;
  INT64 columnGap = 6;
  INT64 bottomMargin = 20;
  INT64 nameWidth = 40;
  INT64 nameHeight = 20;
  INT64 baseLineY = 300;
  double pixelsPerSample = 1.0;
  int displayColumn = 1;
  int reservedWidth = 30;
  int rowsPerColumn = 1;
  int columnWidth = 10;
  int rowHeight = 10;
  int valueWidth = 0;
  int overlayType = 0;
  // The fit to the view (not archived): the column count follows the view while autoColumns is
  // set (a count the user chooses clears it); the share of a row above its baseline that the
  // traces take (a trace stays in its row's band); the geometry last fitted to.
  int autoColumns = 0;
  double rowAbove = 1.0;
  waveview::FittedGeometry fitted;
  // The step-wise drawing's next step and the last drawn offset of each of its slots.
  INT64 movieStep = 0;
  std::vector<double> movieLastY;

 protected:
  // A trace of the step-wise drawing: its samples, how many there are, and its slot in
  // movieLastY.
  struct MovieTrace {
    const double* values;
    INT64 count;
    size_t slot;
    double gain = 1.0;  // over the drawing's factor
  };
  CWaveResultDrawBase();
  // The rows the column layout is made for, and the rows given a baseline; read after
  // updateMEGData found data.
  virtual int columnRows() const { return 0; }
  virtual int baselineRows() const { return columnRows(); }
  // The scale held within kMinScale..kMaxScale (1 when not finite), so that the pixel to sample
  // divisions stay finite.
  void clampScale();
  INT64 traceLeft(INT64 left, int column) const { return left + nameWidth + column * (nameWidth + columnWidth + columnGap); }
  INT64 traceRight(INT64 left, int column) const {
    return traceLeft(left, column) + columnWidth - (showValues ? valueWidth : 0);
  }
  INT64 rowBase(int row) const { return nameHeight + (row + 1) * static_cast<INT64>(rowHeight); }
  // The column and row of drawn row r of the column layout; false past the columns shown.
  bool cellOf(int r, int& column, int& row) const;
  // The baselines of the first `rows` drawn rows of the columns in the baseline pen; none when
  // baselines are hidden.
  void drawRowBaselines(CDC* dc, CRect rect, int rows);
  // Where the name of a row's trace starts (the name column left of the trace) and where its
  // value starts (right of the trace), at the row's text line; held within the pixel range.
  CPoint rowNamePoint(CRect rect, int column, int row) const;
  CPoint rowValuePoint(CRect rect, int column, int row) const;
  // The names (valuePlace false) or values of the first `rows` drawn rows in the drawer's font
  // on the text background, red for a row where isCurrent(r), up to the last row the columns
  // show; a row whose text(r) is empty is left blank.
  void writeRowTexts(CDC* dc, CRect rect, int rows, bool valuePlace, const std::function<CString(int)>& text,
                     const std::function<bool(int)>& isCurrent);
  // The start of one step of the step-wise drawing in the columns: the step's x on the first
  // column; after a full column the next span of samples, with the names and values drawn anew
  // by redrawTexts; the baselines by drawBaselines and the grid of every column; the sample the
  // step shows, from 0 again past maxSample, in `sample`. The step's x comes back.
  INT64 startMovieStep(CDC* dc, CRect rect, INT64 maxSample, INT64& movieStep, const std::function<void()>& redrawTexts,
                       const std::function<void()>& drawBaselines, INT64& sample);
  // One step of the step-wise drawing over maxSample samples (0 when there are none): the scale
  // held, movieLastY sized to `slots` offsets, startMovieStep with the column texts and
  // baselines; then in the plain columns a white
  // cursor bar after the step's x on each column reached and, in the trace pen, each trace's
  // segment from its last offset to its sample at the step times factor (held within +-1e9), row
  // after row up to the last column shown. The step's sample comes back.
  unsigned drawMovieStep(CDC* dc, CRect rect, INT64 maxSample, size_t slots, double factor,
                         const std::function<std::vector<MovieTrace>()>& traces);
  // The step-wise drawing started again at step 0 with `slots` offsets at 0; 1.
  int restartMovie(size_t slots);
  // The fit of the drawing to the view for traces of maxSample samples (0 when there are none):
  // with fitScale the scale that puts them across the view (across the columns in the column
  // layout), held after each fit when clampEach; the baseline at half the view's height on the
  // first fit of the overlay, else with fitBaseLine.
  int fitViewTo(CRect rect, INT64 maxSample, bool fitScale, bool fitBaseLine, bool clampEach);
  // The name column as wide as the longest name in the drawer's font (at least 6 pixels, at
  // most a quarter of the view) and the name row as high; 0 without a DC.
  int fitNameColumn(CDC* dc, CRect rect, const CString& longestName);
  // The first drawn sample moved to `sample`, held within the `total` samples of the data.
  int setBeginSample(INT64 sample, INT64 total);
  // The samples `pixels` move across at the drawing scale: at least one either way.
  INT64 samplesForPixels(INT64 pixels);
  // The sample under pixel column x: in the overlay right of the names, in the columns on a
  // column's trace; 0 elsewhere.
  INT64 sampleAtX(INT64 x, CRect rect);
  // The sample under a point on a trace, with hit 1 where the layout reports trace hits (the
  // overlay and the plain columns); false when the point is on no trace.
  bool traceSampleAt(CPoint point, CRect rect, int& hit, INT64& sample);
  // In the plain columns, the drawn row (of `rows`) whose name strip holds the point: the first
  // of its column whose band reaches down to the point; -1 for none.
  int nameRowAt(CPoint point, CRect rect, int rows) const;
  // The settings after an archive's tag and version. `selection` (the selection's two pixel
  // positions, after the baseline) is stored by the drawers whose archive holds it; null for
  // the others. Loading reads every value before it takes any, and holds the grid step, the
  // column count, the first sample and the scale to usable values.
  void storeSettings(CArchive& ar, const INT64* selection) const;
  void loadSettings(CArchive& ar, INT64* selection);
  // The settings archive: the tag and version, then the settings. Loading says badTag (or the
  // version message) for another archive and returns 0 without taking any value.
  int serializeSettings(CArchive& ar, const char* tag, int version, const char* badTag, INT64* selection);
};
