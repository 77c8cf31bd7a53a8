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
struct VirtSpctmTables {
  const DWORD* single = nullptr;
  int length = 0;
  const DWORD* negative = nullptr;
  const DWORD* positive = nullptr;
  int pairLength = 0;
};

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

class CVirtSpctmDraw3OneChnl : public CVirtSpctmDraw2Bkgrnd {
 public:
  CVirtSpctmDraw3OneChnl();
};

class CVirtSpctmDraw3OneChnl01Std : public CVirtSpctmDraw3OneChnl {
 public:
  CVirtSpctmDraw3OneChnl01Std() = default;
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
};

class CVirtSpctmDraw8Show : public CVirtSpctmDraw4MColumns {
 public:
  CVirtSpctmDraw8Show() = default;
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
