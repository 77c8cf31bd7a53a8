// The frequency-data wave drawer: the frequency data of one trial's channels over the frequency
// points, overlaid on one baseline or stacked in columns, with grid, frequency axis, names,
// values and the selection; pointer mapping, the sweep and the settings archive.
#pragma once

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <algorithm>
#include <utility>
#include <vector>

class CArrayMEDataSetqv;
class CFreqDataChnlqv;
class CFreqDataTrialqv;
class CMDTrialqv;
class CMEGDataqv;

class CWaveFreqDataDraw {
 public:
  CWaveFreqDataDraw();
  CWaveFreqDataDraw(const CWaveFreqDataDraw&) = delete;
  CWaveFreqDataDraw& operator=(const CWaveFreqDataDraw&) = delete;
  ~CWaveFreqDataDraw() = default;

  int setDrawMEGData(CArrayMEDataSetqv* list);
  // The list's current dataset and trial and the reference channel data; 1 when found.
  int updateMEGData();
  unsigned getDisplayMode() const { return displayMode; }
  int getDisplayColumn() const { return displayColumns; }
  int setDisplayColumn(int n);
  int getOverlayType() const { return overlayType + 1; }
  int setOverlayType(int t);
  INT64 getSelect(INT64& first, INT64& last);
  int setSelect(INT64 a, INT64 b);
  int getCurrentDrawChannelNo();
  // 1 when updateMEGData finds its data (a current dataset and trial and a channel with data of
  // the drawer's kind), else 0; the name is not used. No window of the program calls it.
  int showChannel(const CString& name);
  // The name bar from the dataset's longest channel name measured in the drawer's font on dc:
  // width min(rect width / 4, text width) and at least 6, height the text height. 1, or 0
  // without dc or data.
  int setChannelNameOffSet(CDC* dc, CRect rect);
  // The font dialog preset with the font, the text colour and the size; OK takes the chosen
  // font, colour and size over. 0 either way.
  int setupFont();
  // The trial's frequency-data header of the kind; null without one.
  CFreqDataTrialqv* header();
  // Frequency in Hz of point i: i fs / L, the bin of numpy's rfftfreq (0 without a header).
  double frequencyOf(INT64 i);
  static CString frequencyText(double hz);
  // Point spacing and amplitude scale as drawn: finite, within 1e-6 .. 1e6.
  double shownSpacing() const;
  double shownAmpScale() const;

  int formatWord = 1;
  unsigned displayMode = 1;
  CArrayMEDataSetqv* datasets = nullptr;
  CMEGDataqv* data = nullptr;
  CMDTrialqv* trial = nullptr;
  CFreqDataChnlqv* reference = nullptr;
  CPen highlightPen, wavePen, axisPen, minorGridPen, majorGridPen, framePen;
  COLORREF backgroundColour = RGB(255, 255, 255);
  COLORREF textBkColour = RGB(255, 255, 255);
  COLORREF textColour = RGB(0, 0, 0);
  CFont font;
  int fontPointSize = 120;
  LOGFONT logFont;
  int channelsWithData = 0;
  int firstFitPending = 1;
  int gridOn = 1, baselinesOn = 1, namesOn = 1, valuesOn = 1, highlightOn = 1;
  INT64 firstPoint = 0;
  INT64 gridStep = 20, majorGridSpacing = 100, columnGap = 6, bottomMargin = 20, nameWidth = 40, nameHeight = 20;
  INT64 baseline = 300;
  double ampScale = 1.0;
  double pointSpacing = 1.0;
  int tickIntervals = 5;
  int displayColumns = 1;
  int spareWord = 30;
  int channelsPerColumn = 1, columnWidth = 10, rowHeight = 10, valueWidth = 0;
  int overlayType = 0;
  int kind = 0;
  int dataPart = 2;
  INT64 selectX1 = 0, selectX2 = 0;
  INT64 selectFirst = 0, selectLast = 0;
  // Rows of each column scrolled out above the display and the rows that fit in it (column
  // layout): rows stay a text line apart, so a trial of many channels scrolls instead of
  // crowding them into one band.
  int firstRow = 0;
  int visibleRows = 1;

 protected:
  // The drawn channels of the trial in index order (shown in all trials, good when only good
  // ones are drawn, with data of the kind and a buffer of the part): index, values and count.
  struct Curve {
    int channel;
    const double* values;
    INT64 count;
  };
  std::vector<Curve> curves();
};

class CWaveFreqDataDraw01Bkgrnd : public CWaveFreqDataDraw {
 public:
  int setDisplayMode(unsigned mode);
  int drawbackground(CDC* dc, CRect rect);
  int drawMarksLine(CDC*, CRect) { return 1; }
  INT64 getDrawBeginSampleIDX() const { return firstPoint; }
  INT64 setDrawBeginSampleIDX(INT64 idx);
  INT64 addDrawBeginSampleIDXTime(double dx);
  INT64 addBaseLineY(INT64 dy);
  // The ticks of a frequency axis from x0 towards x1 (which it shortens to the last point
  // drawn): the pixel of each tick and the point under it. Empty without a header of two
  // points or more.
  std::vector<std::pair<int, INT64>> axisTicks(int x0, int& x1);

 protected:
  void drawTimeDmnScaleBar(CDC* dc, CRect area);
  void drawXfreqScale(CDC* dc, int x0, int x1, int y);
  void drawSelectLineTime(CDC* dc, CRect area);
  // Where drawSelectLineTime puts the selection on area: one line at x1 (single) or the band
  // from x1 to x2. False when nothing is drawn (no header of two points or more).
  bool selectionPixels(const CRect& area, int& x1, int& x2, bool& single);
  // Line from the curve points k = from .. count-1 at x = left + (k - firstPoint) spacing.
  void drawCurve(CDC* dc, const Curve& c, int left, int right, double base, bool clampY, CRect area);
  void drawCurveFast(CDC* dc, const Curve& c, int left, int right, double base);
};

class CWaveFreqDataDraw02Overlay : public CWaveFreqDataDraw01Bkgrnd {
 public:
  int drawOverlay(CDC* dc, CRect area);
  int drawOverlay_All(CDC* dc, CRect area) { return drawOverlay(dc, area); }

 protected:
  void overlayCurves(CDC* dc, CRect area);
  void overlayInfo(CDC* dc, CRect area);
};

class CWaveFreqDataDraw03Column : public CWaveFreqDataDraw02Overlay {
 public:
  // Layout of the columns on r; 0 without data.
  int columnLayout(CRect r);
  CRect columnArea(int c, int left, CRect r) const;
  int curvesRight(const CRect& area) const { return area.right - (valuesOn ? valueWidth : 0); }
  // The areas in which draw puts the curves and the selection line of the display mode on
  // rect: the overlay area (modes 0 and 2) and each column's area (modes 1 and 2), the columns
  // laid out on `part` from `columnsLeft`. With layout the column layout is run on the part
  // first (laidOut tells whether it could be); without it the last layout's sizes are used.
  // The pointer tests use these areas, so that they hit what is drawn.
  struct Areas {
    bool overlayShown = false;
    CRect overlay;
    int columnsLeft = 0;
    CRect part;
    bool laidOut = false;
    std::vector<CRect> columns;
  };
  Areas drawnAreas(CRect rect, bool layout);

 protected:
  // Row and column of each drawn channel in turn: rows 1 .. perColumn run down one column
  // before the next column begins.
  struct ColumnSlots {
    int perColumn;
    int row = 0, column = 0;
    std::pair<int, int> next() {
      if (row == perColumn) {
        row = 0;
        ++column;
      }
      ++row;
      return {row, column};
    }
  };
  void drawColumns(CDC* dc, int left, CRect r, bool fast);
  void drawBaselines(CDC* dc, int left);
  void drawNames(CDC* dc, int left);
  void drawValues(CDC* dc, int left);
  // Each shown curve's text from text(curve, column, x) at x on its row's baseline, red for the
  // current channel; an empty text is left out.
  template <class Text>
  void drawRowTexts(CDC* dc, Text text);

 public:
  // The baseline of row `row` (1-based, counted from the first row of the column) and whether
  // the row is inside the display.
  int rowBaseline(int row) const { return static_cast<int>(nameHeight) + (row - firstRow) * rowHeight; }
  bool rowShown(int row) const { return row > firstRow && row <= firstRow + visibleRows; }
  // The least distance of two rows: a name's text height and a small gap.
  int minimumRowHeight() const;
  // The last first row that still fills the display (0 when every row fits).
  int lastFirstRow() const { return std::max(channelsPerColumn - visibleRows, 0); }
};

class CWaveFreqDataDraw04Movie : public CWaveFreqDataDraw03Column {
 public:
  int initWaveFormMovie(CDC* dc, CRect rect);
  unsigned drawWaveFormMovie(CDC* dc, CRect rect);

  INT64 sweepStep = 0;
  std::vector<double> sweepBuffer;
};

class CWaveFreqDataDraw09File : public CWaveFreqDataDraw04Movie {
 public:
  // "VIRTSNSWAVEDRAW" version 20120214, the twenty settings fields.
  int serializeqv(CArchive& ar);
};

class CWaveFreqDataDrawqv : public CWaveFreqDataDraw09File {
 public:
  int draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list);
  int autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitX, bool fitY);
  // Fits the current data into rect: the point spacing so that the curves span every frequency
  // point of the header from the first one, and the amplitude scale so that nine in ten
  // channels keep their curves inside their own row (inside half the area in overlay mode).
  // 1 when fitted, 0 without data.
  int fitToData(CRect rect);
  INT64 getSampleID4Mouse(CDC* dc, CPoint pt, CRect rect, int& status);
  INT64 setMarkPt4Mouse(INT64 x, CRect rect);
  int isSelectLine(INT64 x, CRect rect);
  int setShowLatencyX(double);

 private:
  // The point under x in the drawn areas a (0 when no curve area holds it); inColumn tells
  // whether a column's area held it.
  INT64 pointUnder(INT64 x, const Areas& a, bool& inColumn);
};
