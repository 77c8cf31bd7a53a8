// The cross-channel map controls of MEG sensors (CStatMEGCClCntMap, CStatMEGCClCntMapqv) and EEG
// electrodes (CStatEEGCxcCntMap, CStatEEGCxcCntMapqv). Over the 2D plane of the sensors they
// draw the links of channel pairs whose window mean is large enough (mode 0), a small wave of
// every pair of the seed row at its sensor (mode 1) or the seed row's window means
// interpolated into a colour field with contour lines (mode 2). Painting reads the class data
// of the control's own class, lays out no sensors and shows no message box: a failure is
// written into the picture.
#pragma once

#include "afxui/Controls.h"
#include "core/colour/ADRindex2Color.h"
#include "core/colour/MegIndex2Color.h"
#include "display/cc_wave/CxcWindowMeans.h"
#include "display/contourmap/DrawClips.h"
#include "outside/meg_data_show_2d_contour_map/ContourLineMap.h"
#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <functional>
#include <optional>
#include <vector>

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CMDChannelqv;
class CSnsCohDataqv;
class CBitmap;
class CDC;
class CMEGShowCCData2DFaceqv;

class CStatCxcCntMapCommon : public CStatic {
  DECLARE_DYNAMIC(CStatCxcCntMapCommon)
 public:
  explicit CStatCxcCntMapCommon(int kind);
  ~CStatCxcCntMapCommon() override;

  // ---- Data (also used by the hosting dialogs) ----
  // The list's current dataset and trial; the MEG control also lays out the plane when it is
  // not made (which may ask the user, so it is never called while painting). 1 with a trial.
  int checkCurrentTrial();
  int checkSensorPlane2D(int kind);
  // The dataset and trial of the list without laying out anything.
  int takeCurrentTrial();
  // The class data of dataClass, without making a class current.
  CSnsCohDataqv* classData() const;
  // The report of the link network's graph measures (see CCxcLinkGraph).
  CString graphTheoryReport(bool useThreshold, bool precise, bool activeOnly, int& total);

  // ---- Drawing ----
  int drawToMemory(CDC* dc, CRect client);
  int maskFrame(CDC* dc, int width, int height);
  int drawLinks(CDC* dc, int x0, int y0, int width, int height, int mirror, int kind);
  int drawLinksBySign(CDC* dc, int x0, int y0, int width, int height, int mirror, int kind);
  int drawLinksByColor(CDC* dc, int x0, int y0, int width, int height, int mirror, int kind);
  int drawLinksBySignColor(CDC* dc, int x0, int y0, int width, int height, int mirror, int kind);
  int drawWaves(CDC* dc, int x0, int y0, int width, int height, int mirror, int kind);
  int drawSensors(int mirror, int kind);
  int drawSensorLabels(int mirror, int kind);
  int drawSelectedChannelName(CDC* dc);
  int drawDataInfo(CDC* dc, CRect client);
  int selectSensorAtPoint(CPoint point, int mirror, int kind);
  // The label colour of a channel name by its region (second character) and side (first).
  static COLORREF labelColour(const CString& label);

  // ---- Contour field ----
  int initSensorLocations(int kind);
  int initGridPoints(int nx, int ny, int m);
  // 1.6 times the mean distance of each distinct sensor position to its nearest other one.
  static double estimateSensorSpacing2D(const SnsrLocIndx* sensors, int count);
  // Each grid cell's weights over the sensors within R of it, 1 - d / R + 1/8 normalised to a
  // sum of 1; a sensor's entry is its index in sensorCells (sensors at -1 have no data). The
  // cells' previous weights are released first.
  static void fillCellWeights(CDataGridRect& grid, const std::vector<int>& sensorCells, double R);
  // The mean of each entry the grid's cells weigh, taken once per entry by meanOf(entry, mean)
  // (false for an entry without values) before the cells weigh them; indexed by entry, empty for
  // an entry without values. The entries come from the cells themselves, so cells left from an
  // earlier build still find their means.
  static std::vector<std::optional<double>> cellEntryMeans(const CDataGridRect& grid,
                                                           const std::function<bool(int, double&)>& meanOf);
  // The grid's sensor extent from its sensors (left as it was without sensors).
  static void takeSensorExtent(CDataGridRect& grid);
  // An nx by ny grid over the sensor extent with m cells of margin on each side; 0 when the
  // cells between the margins or the extent are empty, or the grid cannot be made.
  static int spreadGridPoints(CDataGridRect& grid, int nx, int ny, int m);
  int initGridWeights();
  int computeGridValues();
  int buildGrid();
  int drawField(CDC* dc, int x0, int y0, int mirror);
  int maskGrid(CDC* dc, int x0, int y0, int width, int height, int mirror);
  int makeContourLines(double lowest, double highest, int levels);
  int drawContourLines(CDC* dc, int x0, int y0, int width, int height, int mirror);
  int drawHeadShape(CDC* dc);
  // The pixel rectangle the field image covers: the grid's cells mapped with the sensors'
  // own transform (left, top, right, bottom; mirrored as the sensors are).
  CRect fieldRect(int x0, int y0, int mirror) const;

  // Screen position of a 2D plane position, clamped into the picture.
  int screenX(double x, int mirror) const;
  int screenY(double y) const;
  void releaseMemory();
  // The text written into the picture by the last failed paint step; empty otherwise.
  const CString& lastMapError() const { return mapError; }

  // ---- Members ----
  int dataClass = 0;
  CMEGShowCCData2DFaceqv* owner = nullptr;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CWnd* viewWnd = nullptr;
  double waveStepX = 1.0;
  double waveScaleY = 0.001;
  double scaleX = 1.0, scaleY = 1.0;
  int frameMargin = 120;
  int bufferHeight = 0, bufferWidth = 0;
  RECT clientRect{0, 0, 0, 0};
  CDC* memDC = nullptr;
  CBitmap* memBitmap = nullptr;
  int showSensors = 1;
  int showLabels = 1;
  int radiology = 0;
  int sensorSize = 6;
  int autofit = 1;
  COLORREF textColor = RGB(255, 255, 0);
  COLORREF backColor = RGB(255, 255, 255);
  COLORREF foreColor = RGB(0, 0, 0);
  COLORREF highlightColor = RGB(255, 0, 0);
  CPen linkPen, positiveLinkPen, negativeLinkPen, colorLinkPen;
  CString selectedName = "No sensor is clicked!";
  CFont* labelFont = nullptr;
  int displayMode = 0;
  int showLinks = 1;
  int linkStyle = 1;
  int linkSignColors = 0;
  int colorLink = 1;
  int linksBySign = 1;  // the EEG control's choice between drawLinksBySign and drawLinks
  INT64 maxLinks = 200;
  INT64 linkCount = 0;
  double linkThreshold = 0.5;
  double linkColorTop = 1.0;
  int animating = 0, animationPeriod = 100;
  // The pairs' window sums carried from one animation tick to the next (see walkLinks).
  CCxcWindowMeans animationMeans;
  int showInfo = 1;
  int showHeadShape = 0;
  CDrawClipsqv clipHelper;
  CString dataName;
  int channelKind = 0;
  int projectionSize = 100;
  double projectionScale = 1.0;

  CDataGridRect grid;
  CContourLineMapqv contourLines;
  std::vector<int> sensorColumns;  // per grid sensor: its column in the seed row, -1 none
  int seedRow = -1;
  double contourThreshold = 100.0;
  int contourLevels = 16;
  int colorScale = 1;
  int fieldLineMode = 0;
  int gridMargin = 2;
  // The field image: its owned header (a bottom-up 32-bit DIB of the grid's size, made with
  // the pixels and freed when the grid's size changes) and its nx * ny pixels, bottom row first.
  BITMAPINFO* fieldHeader = nullptr;
  std::vector<RGBQUAD> fieldPixels;
  int fieldWidth = 0, fieldHeight = 0;
  CADRindex2Colorqv adrColours;
  CMegIndex2Colorqv megColours;
  CPen contourDashPen, contourSolidPen, contourRedPen, contourBluePen, contourDarkBluePen;

 protected:
  // b and e of the selection held inside the data; false when e < b.
  bool window(const CSnsCohDataqv& data, INT64& b, INT64& e) const;
  double windowMean(const CSnsCohDataqv& data, INT64 row, INT64 col) const;
  CMDChannelqv* measuringChannel(INT64 index, int kind) const;
  double planeX(const CMDChannelqv& ch) const;
  double planeY(const CMDChannelqv& ch) const;
  // The common walk of the link drawings: pen(m) selects the pen of a window mean.
  template <class PenOf>
  int walkLinks(CDC* dc, int mirror, int kind, PenOf penOf);
  void paintFailure(const CString& text);
  CString mapError;
};

// The MEG control's chain of layers. What each layer draws (links and the mask, small waves,
// grid, field, lines) is written once in CStatCxcCntMapCommon for both twins; the layers keep
// the chain's classes, so that a control answers for each of them.
class CStatMEGCClCntMap : public CStatCxcCntMapCommon {
  DECLARE_DYNAMIC(CStatMEGCClCntMap)
 public:
  CStatMEGCClCntMap() : CStatCxcCntMapCommon(0) {}
};

class CStatMEGCClCntMap02Coherence : public CStatMEGCClCntMap {
  DECLARE_DYNAMIC(CStatMEGCClCntMap02Coherence)
};

class CStatMEGCClCntMap03Waveform : public CStatMEGCClCntMap02Coherence {
  DECLARE_DYNAMIC(CStatMEGCClCntMap03Waveform)
};

class CStatMEGCClCntMap04Grid : public CStatMEGCClCntMap03Waveform {
  DECLARE_DYNAMIC(CStatMEGCClCntMap04Grid)
};

class CStatMEGCClCntMap06Field : public CStatMEGCClCntMap04Grid {
  DECLARE_DYNAMIC(CStatMEGCClCntMap06Field)
};

class CStatMEGCClCntMap07Lines : public CStatMEGCClCntMap06Field {
  DECLARE_DYNAMIC(CStatMEGCClCntMap07Lines)
};

class CStatMEGCClCntMapqv : public CStatMEGCClCntMap07Lines {
  DECLARE_DYNAMIC(CStatMEGCClCntMapqv)
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The EEG twin's chain.
class CStatEEGCxcCntMap : public CStatCxcCntMapCommon {
  DECLARE_DYNAMIC(CStatEEGCxcCntMap)
 public:
  CStatEEGCxcCntMap() : CStatCxcCntMapCommon(1) {}
};

class CStatEEGCxcCntMap02Coherence : public CStatEEGCxcCntMap {
  DECLARE_DYNAMIC(CStatEEGCxcCntMap02Coherence)
};

class CStatEEGCxcCntMap03Waveform : public CStatEEGCxcCntMap02Coherence {
  DECLARE_DYNAMIC(CStatEEGCxcCntMap03Waveform)
};

class CStatEEGCxcCntMap04Grid : public CStatEEGCxcCntMap03Waveform {
  DECLARE_DYNAMIC(CStatEEGCxcCntMap04Grid)
};

class CStatEEGCxcCntMap06Field : public CStatEEGCxcCntMap04Grid {
  DECLARE_DYNAMIC(CStatEEGCxcCntMap06Field)
};

class CStatEEGCxcCntMap07Line : public CStatEEGCxcCntMap06Field {
  DECLARE_DYNAMIC(CStatEEGCxcCntMap07Line)
};

class CStatEEGCxcCntMapqv : public CStatEEGCxcCntMap07Line {
  DECLARE_DYNAMIC(CStatEEGCxcCntMapqv)
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The paint of both controls: the texts of missing data, else the memory picture.
void paintCxcCntMap(CStatCxcCntMapCommon& map);
