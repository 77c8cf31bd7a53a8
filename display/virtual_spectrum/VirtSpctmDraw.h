// CVirtSpctmDraw to CVirtSpctmDrawqv: the virtual spectrum drawer's layers, its settings with
// their defaults, pens and font, the binding to the current trial's virtual spectrum set, the
// colour tables a colour count selects, the colour bars and background items, and the archive
// "VIRTSPCTMDRAW" (written in 20120218, read in 20120218 and 20080120).
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "core/colour/ADRindex2Color.h"

class CArchive;
class CArrayMEDataSetqv;
class CDC;
class CFaceVirtChnlSpctmqv;
class CMDTrialqv;
class CMEGDataqv;

// The tables a colour count selects: the one-sided table and the two-sided pair.
using VirtSpctmTables = ContourRamps;

class CVirtSpctmDraw {
 public:
  CVirtSpctmDraw();
  CVirtSpctmDraw(const CVirtSpctmDraw&) = delete;
  CVirtSpctmDraw& operator=(const CVirtSpctmDraw&) = delete;
  ~CVirtSpctmDraw() = default;

  // Stores the list and refreshes; 1 when a spectrum set was found. Without a list the dataset
  // found before stays and the trial and spectrum set are taken from it again.
  int setDrawMEGData(CArrayMEDataSetqv* list);
  int updateMEGData();

  // 256, 512 and 768 select those tables, any other count the 1024-entry table and the
  // 768-entry pair.
  VirtSpctmTables tables() const;
  // Entry i of a table of n entries, i clamped to 0 .. n - 1.
  static COLORREF entry(const DWORD* table, int n, INT64 i);

  CADRindex2Colorqv colorMap;
  INT32 colorCount = 765;
  bool drawTimeGrid = false;
  INT64 gridStep = 20;
  INT64 gridMajorSpan = 100;
  INT64 selectLineX = 1;
  INT64 reservedA = 1;
  INT64 columnGap = 6;
  INT64 bottomMargin = 20;
  INT64 nameWidth = 40;
  INT64 topMargin = 20;
  INT64 linkedBeginSample = 0;
  INT64 linkedBeginBand = 0;
  INT32 viewMode = 0;
  double showMax = 1.0;
  double showMin = -1.0;
  double dataMax = 2.0;
  double dataMin = -2.0;
  CPen penRed, penText, penBaseLine, penGridMinor, penGridMajor, penSpare, penScale;
  COLORREF backColor = 0xFFFFFF;
  COLORREF textBackColor = 0xFFFFFF;
  COLORREF textColor = 0x000000;
  CFont font;
  LOGFONT logFont{};
  INT32 reservedB = 1;
  INT32 reservedC = 4;
  INT32 visibleChannelCount = 0;
  INT32 selectedRow = 0;
  CArrayMEDataSetqv* dataSetList = nullptr;  // not owned
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlSpctmqv* spectrumSet = nullptr;
  INT32 verticalStdBar = 1;
  INT32 polarityView = 1;
  double selectHigh = 1.0;
  double selectLow = 0.0;
  INT32 horizontalBar = 1;
  bool refitPending = true;
  bool reservedD = true;
  INT64 reservedE[4] = {0, 0, 0, 0};
  bool showSelect = true;
  bool showInfo = false;
  bool showTitle = true;
  double zoom = 1.0;
  INT64 originX = 0;
  INT64 originY = 0;
  INT64 firstTimePoint = 0;
  INT64 firstBand = 0;
  INT32 showSource = 0;
  INT64 resized = 0;
  INT64 verticalDrag = 0;

 protected:
  // The current dataset, trial and spectrum set from the list; 0 when one of them is missing.
  int refresh();
};

class CVirtSpctmDraw2Bkgrnd : public CVirtSpctmDraw {
 public:
  CVirtSpctmDraw2Bkgrnd() = default;

  // The frequency scale bar at the top left; 0 without a current spectrum or its range.
  int drawSpctmScaleBar(CDC* dc, CRect rect, int kind);
  // The selection band of one column's map area, inverted, with its latency readout.
  int drawSpctmSelectLine(CDC* dc, CRect rect, int kind);
  // Moves linkedBeginSample by step within the set's time points; the new value, 0 when the
  // refresh fails.
  int addDrawBeginSampleIDXSpctm(INT64 step, int kind);
  // The "pro" colour bar.
  int drawSpctmColorScale(CDC* dc, CRect rect, int kind, int blocks);

 protected:
  enum class BarStyle { standardVertical, standardHorizontal, pro };
  int drawBar(CDC* dc, CRect rect, int blocks, BarStyle style);
};

// One time-frequency table to be drawn as cells: T time points (rows) by B bands (columns).
struct VirtSpctmCells {
  const double* const* table = nullptr;
  INT64 timePoints = 0;
  INT64 bands = 0;
};

// The one-channel map: square cells of `zoom` pixels, time to the right from `firstTimePoint` at
// `originX`, bands upwards from `firstBand` at `originY`. Every drawing operation takes the
// table kind (0 real, 1 imaginary, 2 derived), refreshes the data first and returns 0 when that
// fails, the device context is null or the data to draw are missing.
class CVirtSpctmDraw3OneChnl : public CVirtSpctmDraw2Bkgrnd {
 public:
  CVirtSpctmDraw3OneChnl();

  // Fills with backColor, then the window view for viewMode 0 or 1, else the peak view.
  int drawOneSpctmColumn(CDC* dc, CRect rect, int kind);
  // The current channel's table, or the summary's mean, minimum or maximum table (showSource 1,
  // 2, 3), through the one-sided table inside the window showMin .. showMax.
  int drawOneSpctmColumnWindView(CDC* dc, CRect rect, int kind);
  // The current channel's table through the two-sided pair, beyond the window only.
  int drawOneSpctmColumnPeakView(CDC* dc, CRect rect, int kind);
  // The selection, its readouts, the info labels and the title (latencies and frequencies).
  int drawOneSpctmSelectInfo(CDC* dc, CRect rect, int kind);
  int drawOneSpctmSelectInfo_RTcw(CDC* dc, CRect rect, int kind);
  // As above with time-point indexes in place of latencies.
  int drawOneSpctmSelectInfo_Acum(CDC* dc, CRect rect, int kind);
  // The time and frequency axes with ticks and end labels.
  int drawOneSpctmMeasures(CDC* dc, CRect rect, int kind);
  // The time point and band under a point of the map (not clamped); 1, 0 when the refresh fails.
  int getSpctmOneSelect4MousePt(CPoint point, INT64& time, INT64& band, int kind);
  // firstTimePoint and firstBand from the column layout's linked begin; 1.
  int linkContourmap2OneShow();
  // Wave columns are not drawn by the spectrum drawer.
  int drawOneWaveColumn(CDC* dc, CRect rect, int kind);
  int drawOneWaveColumn_RTcw(CDC* dc, CRect rect, int kind);
  int drawOneWaveColumn_Acum(CDC* dc, CRect rect, int kind);

 protected:
  // Places the map of T time points by B bands in the rectangle when refitPending is set.
  void refitMap(CRect rect, INT64 timePoints, INT64 bands);
  // Writes the cells of the table with the colour the view gives each value, row by row into
  // one picture that is then copied to the device context; 1.
  enum class CellView { window, peak, absolute, polarity };
  int paintCells(CDC* dc, CRect rect, const VirtSpctmCells& cells, CellView view);
  // The current channel's own table of the kind, refitted and painted in the view.
  int drawChannelTable(CDC* dc, CRect rect, int kind, CellView view);
  // The colour of a value in the window view and in the peak view.
  COLORREF windowColour(double v, const VirtSpctmTables& t) const;
  COLORREF peakColour(double v, const VirtSpctmTables& t) const;
  // The selection and readouts; indexes selects the index texts.
  int drawSelectInfo(CDC* dc, CRect rect, int kind, bool indexes);
};

class CVirtSpctmDraw3OneChnl01Std : public CVirtSpctmDraw3OneChnl {
 public:
  CVirtSpctmDraw3OneChnl01Std() = default;

  // Fills with backColor, then the polarity map when polarityView is set, else the absolute map.
  int drawOneSpctmColumnStd(CDC* dc, CRect rect, int kind);
  // |value| through the one-sided table inside selectLow .. selectHigh.
  int drawOneSpctmColumn01AbsoluteValue(CDC* dc, CRect rect, int kind);
  // |value| through the negative or positive table by the value's sign.
  int drawOneSpctmColumn2PolarityValue(CDC* dc, CRect rect, int kind);
};

class CVirtSpctmDraw4MColumns : public CVirtSpctmDraw3OneChnl01Std {
 public:
  CVirtSpctmDraw4MColumns() = default;

  INT32 columnCount = 3;
  INT32 reservedF = 30;
  INT32 drawBaseLine = 1;
  INT32 drawChannelName = 1;
  INT32 rowsPerColumn = 3;
  INT32 columnWidth = 3;
  INT32 rowHeight = 3;

  // The column window view for viewMode 2 or 3, else the column peak view.
  int drawColumnSpctmB(CDC* dc, CRect rect, int kind);
  // Every shown spectrum as one row of a column, one pixel per time point and band.
  int drawColumnSpctmWindView(CDC* dc, CRect rect, int kind);
  int drawColumnSpctmPeakView(CDC* dc, CRect rect, int kind);
  // Layout pass: rowsPerColumn, rowHeight and columnWidth from the visible channel count.
  int _calculateColumnBlockH(CDC* dc, CRect rect, int kind);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect, int kind);
  int _drawColumnChannelName(CDC* dc, CRect rect, int kind);
  // The time grid on one column's map area.
  int _drawTimeDmnScaleBar(CDC* dc, CRect rect, int kind);

 protected:
  // The left edge of column c's map area and of its names, for a layout whose left edge is left.
  INT64 columnMapLeft(INT64 left, INT64 c) const;
  INT64 columnNameLeft(INT64 left, INT64 c) const;
  // columnCount, never below 1.
  INT64 columns() const;
};

class CVirtSpctmDraw8Show : public CVirtSpctmDraw4MColumns {
 public:
  CVirtSpctmDraw8Show() = default;

  // The one-channel map with its selection and readouts; 1 even when nothing could be drawn.
  int showSpctmOne(CDC* dc, CRect rect, int kind);
  // Every spectrum of the set in rows and columns; 1, 0 when the refresh fails.
  int showSpctmMC(CDC* dc, CRect rect, int kind);
  // The time point and band under a pointer in a map column (1), or the channel whose name is
  // under it (made current, its index in time; 2); -1 when the refresh fails.
  int getChnl_TimeFreqPts4MouseInMC(CDC* dc, CPoint point, CRect rect, INT64& time, INT64& band, int kind);
  // The time point and band under a pointer in the current spectrum centred at one pixel per
  // cell, clamped into its table; 1, 0 without data.
  int getSampleID4MouseSpctmX(CDC* dc, CPoint point, CRect rect, INT64& time, INT64& band, int kind);
};

class CVirtSpctmDraw9File : public CVirtSpctmDraw8Show {
 public:
  static constexpr INT32 kVersion = 20120218;

  CVirtSpctmDraw9File() = default;

  // Storing writes the tag, 20120218 and the body, flushes, 1. Loading: 1 when a known version
  // was read; 0 with a message for another tag or version, the settings unchanged. A record cut
  // short throws CArchiveException with the settings as they were.
  int serializeqv(CArchive& ar);

 private:
  int serialize20120218(CArchive& ar);
};

class CVirtSpctmDrawqv : public CVirtSpctmDraw9File {
 public:
  CVirtSpctmDrawqv() = default;

  // The horizontal bar along the bottom, else the standard or "pro" vertical bar at the right;
  // 1.
  int showSpctmColorScale(CDC* dc, CRect rect, int kind, int blocks);
  int drawSpctmColorScaleStdVtc(CDC* dc, CRect rect, int kind, int blocks);
  int drawSpctmColorScaleStdHrz(CDC* dc, CRect rect, int kind, int blocks);
  int drawSpctmColorScalePro(CDC* dc, CRect rect, int kind, int blocks);
};
