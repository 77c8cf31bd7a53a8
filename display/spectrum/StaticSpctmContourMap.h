// CStaticSpctmContourMap ... CStaticSpctmContourMap07Operation: the layers of the spectral map
// control: its settings and data binding, the frame from layout units to pixels, the sensor
// layout, the interpolation grid with its patches, the field of one spectral value per sensor
// over the drawer's time-frequency window, the contour lines, the automatic colour range, the
// sensor pick and the commands of its context menu.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "anatomy/image_process_basic/Basic2PassScale.h"
#include "core/colour/ADRindex2Color.h"
#include "display/contourmap/DrawClips.h"
#include "display/spectrum/FieldPictureScale.h"
#include "outside/meg_data_show_2d_contour_map/ContourLineMap.h"
#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <cstdint>
#include <vector>

class CArrayMEDataSetqv;
class CBitmap;
class CDC;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmDrawqv;
class CSpctmChnlqv;
struct BITMAPINFO;

// The spacing of sensors in a layout: with fromMean 1.6 times the mean distance of a sensor to
// its nearest neighbour, otherwise 0.3 times the smallest such distance taken no larger than
// 100 (so at most 30); 0 for fewer than two sensors.
double getPatchRadius(const SnsrLocIndx* sensors, int n, bool fromMean);

class CStaticSpctmContourMap : public CStatic {
  DECLARE_DYNAMIC(CStaticSpctmContourMap)
 public:
  CStaticSpctmContourMap();
  ~CStaticSpctmContourMap() override;

  // Drops the memory bitmap and DC, so that the next paint makes them at the client size.
  void releaseMemoryDC();

  int* m_showNames = nullptr;
  int* m_showSensors = nullptr;
  int* m_radiology = nullptr;
  int m_noseUp = 1;
  int m_showColorScale = 1;
  int m_showInfo = 1;
  int m_autofitColor = 1;
  bool m_nameAtPoint = false;
  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  int* m_sensorSize = nullptr;
  INT64 m_width = 0;
  INT64 m_height = 0;
  INT64 m_margin = 120;
  INT64 m_flagWidth = 30;
  INT64 m_flagHeight = 30;
  INT64 m_stepTime = 10;
  INT64 m_stepFreq = 10;
  int m_spctmClass = 0;
  int m_component = 0;
  CBitmap* m_bitmap = nullptr;  // owned
  CDC* m_memDC = nullptr;       // owned
  CMEGSpctmDrawqv* m_drawer = nullptr;
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CMEGDataqv* m_crntData = nullptr;
  CMDTrialqv* m_crntTrial = nullptr;
  CWnd* m_hostLink = nullptr;
  CString m_caption = "No channel has been selected";
  CFont* m_nameFont = nullptr;  // owned
  LOGFONTW m_nameLogFont;
  COLORREF m_nameColor = RGB(255, 255, 125);
  int m_namePointSize = 120;
  COLORREF m_bkColor = RGB(0, 0, 0);
  COLORREF m_penColor = RGB(255, 255, 255);
  int m_displayMode = 0;
  CPoint m_menuPoint;
  int m_workMode = 1;
  int m_sensorPenWidth = 1;
  int m_spatialNameColor = 0;
  int m_nameLength = 1;
  int m_showFlags = 1;
  int m_showHead = 0;
  CDataGridRect m_grid;
  int m_stdProjection = 0;
  int m_layoutSize = 100;
  double m_projectionScale = 2.0;
  int m_gridMargin = 2;
  int m_patchFromMean = 1;
  double m_contourStep = 300.0;
  int m_contourLevels = 16;
  int m_chnlType = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The data binding, the frame and the 2D layout of the sensors.
class CStaticSpctmContourMap01Process : public CStaticSpctmContourMap {
  DECLARE_DYNAMIC(CStaticSpctmContourMap01Process)
 public:
  // The list's current dataset and its current trial; 0 without either.
  int checkCurrentTrial();
  // Makes the trial's 2D layout of the type when it is not made yet (the standard projection
  // with m_stdProjection, else the other one scaled to m_layoutSize). 0 with "Contourmap
  // Channel Type Error!?" for a type other than 0 (MEG) or 1 (EEG).
  int checkSensorPlane(int channelType);
  // The layout position of a channel for the type, and whether the channel is a measure channel
  // of the type.
  bool layoutPosition(const CMDChannelqv* channel, int channelType, double& x, double& y) const;
  static bool isMeasureChannel(const CMDChannelqv* channel, int channelType);
  // A layout position's pixel in the frame (neurological or radiological x), clamped to the
  // bitmap.
  CPoint framePixel(double x, double y, bool radiology) const;
  // The box of a sensor's flag: from its unclamped x, flag size, clamped to the bitmap.
  CRect flagBox(double x, double y, bool radiology) const;

 protected:
  // A message of a paint shows once until a paint succeeds: painting again behind a message box
  // must not open another one.
  void paintMessage(const CString& text);
  // An exception raised while drawing sensors, names or the head outline, or while picking:
  // "Draw sensor error !" (once per paint, as paintMessage shows it) and 0.
  int sensorDrawError();
  CString m_lastPaintMessage;
  bool m_inPaint = false;
  DECLARE_MESSAGE_MAP()
};

// The sensor layout taken into the grid.
class CStaticSpctmContourMap02Basic : public CStaticSpctmContourMap01Process {
  DECLARE_DYNAMIC(CStaticSpctmContourMap02Basic)
 public:
  // (X, Y, channel) of every channel good for all trials and measuring for the type, with their
  // bounds and the inverse projection scale. "There is no MEG data!" without a trial; 0 when no
  // channel qualifies.
  int getSensorLocations(int channelType);

 protected:
  DECLARE_MESSAGE_MAP()
};

// The sensors that contribute to each grid point.
class CStaticSpctmContourMap03Patch : public CStaticSpctmContourMap02Basic {
  DECLARE_DYNAMIC(CStaticSpctmContourMap03Patch)
 public:
  // Every sensor nearer than the patch radius R to a grid point, weighted 1 - d / R + 0.125
  // and normalised; 0 without grid or sensors, or for R <= 0.
  // The patches are kept between calls: as long as the sensor locations, the grid points and
  // the flag stay the same, the cells are pointed at the kept patches again, nothing is made.
  int initPatch(bool fromMean);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The patches of the last initPatch and what they were made from; the grid's cells borrow
  // their arrays.
  struct Patches {
    std::vector<SnsrLocIndx> sensors;
    std::vector<GridPoint2D> points;
    int columns = 0, rows = 0;
    bool fromMean = false, made = false;
    std::vector<int> counts, channels;
    std::vector<double> weights;
  };
  bool samePatchInputs(bool fromMean) const;
  Patches m_patches;
};

// The grid over the sensor layout and the whole map.
class CStaticSpctmContourMap04Grid : public CStaticSpctmContourMap03Patch {
  DECLARE_DYNAMIC(CStaticSpctmContourMap04Grid)
 public:
  // The number of grid cells across the sensors, whatever the unit of the layout.
  static constexpr int gridCells = 100;

  // nx x ny points, the sensors' bounds from point `margin` to point n - margin; 0 without
  // sensors or memory.
  int initGrid(int nx, int ny, int margin);

 protected:
  DECLARE_MESSAGE_MAP()
};

// The field of the drawer's window and its picture.
class CStaticSpctmContourMap05Field : public CStaticSpctmContourMap04Grid {
  DECLARE_DYNAMIC(CStaticSpctmContourMap05Field)
 public:
  CStaticSpctmContourMap05Field() = default;
  ~CStaticSpctmContourMap05Field() override;

  // The mean of each sensor's component over the window m_flagWidth x m_flagHeight points from
  // the drawer's begin, spread by the patches and scaled to the sensors' span. 0 without data,
  // when the sensor values or the grid values have no span (the field then stays unscaled).
  int computeField();
  // Sensor layout, grid of gridCells + 2 m_gridMargin points a side, patches and field anew.
  // 0 when a step fails (also for sensors without an extent in x).
  int rebuildMap();
  // The drawer's standard range from what the flags of all sensors show. 1.
  int autofitColorRange(int channelType);
  // The grid as a picture: absolute values on the single ramp, or signed values on the pair.
  int drawFieldAbsolute(CDC* dc, int x0, int y0, int unused1, int unused2, bool mirror);
  int drawFieldPolarity(CDC* dc, int x0, int y0, int unused1, int unused2, bool mirror);
  int checkInitFieldBitmap(int nx, int ny);
  int cleanFieldBitmap();

  CADRindex2Colorqv m_colorMap;
  CDrawClipsqv m_clip;
  BITMAPINFO* m_fieldBmpInfo = nullptr;  // owned
  RGBQUAD* m_fieldPixels = nullptr;      // owned
  int m_fieldPixWidth = 0;
  int m_fieldPixHeight = 0;

 protected:
  int drawField(CDC* dc, int x0, int y0, bool mirror, bool polarity);
  // Where drawField puts the field: the cells scaled to width x height with their upper-left
  // corner at (x, y) (scaled), or the cells themselves stretched from the origin given.
  struct FieldPicture {
    int x = 0, y = 0, width = 0, height = 0;
    bool scaled = false;
  };
  // The cells' colours into m_fieldPixels and, for a scaled picture, the scaler's rows of them
  // (kept while the cells and the size stay); false when drawField draws nothing.
  bool prepareFieldPicture(int x0, int y0, bool mirror, bool polarity, FieldPicture& picture);
  void drawFieldPicture(CDC* dc, const FieldPicture& picture);
  // The whole scaled picture of the last prepareFieldPicture, rows bottom up (made once for its
  // cells); or row y of it (pixels x0 .. x1 - 1 into out) without keeping it.
  void makeScaledField();
  void scaledFieldRow(int y, int x0, int x1, std::uint32_t* out) const { m_scaler.scaleColumns(y, x0, x1, out); }
  // A channel's spectrum plane (time points of nf frequency points each).
  struct Plane {
    const double* data;
    INT64 nt, nf;
    int channel;
  };
  // The mean of each plane over the clamped window tb..te x fb..fe (ends included, 0 for an
  // empty window) into means[channel].
  static void windowMeans(const std::vector<Plane>& planes, INT64 tb, INT64 te, INT64 fb, INT64 fe, double* means);
  spctmdraw::FieldPictureScaler m_scaler;
  std::vector<std::uint32_t> m_scaledField;
  std::vector<std::uint32_t> m_scaledFrom;  // the cells the scaler's rows were made from
  int m_scaledColumns = 0, m_scaledWidth = 0, m_scaledHeight = 0;
  bool m_scaledFieldMade = false;  // m_scaledField holds the picture of m_scaledFrom
  long long m_scaledRowsMade = 0;  // counts the scaler's rows made
  // The working memory of computeField, kept from one window to the next.
  std::vector<Plane> m_planes;
  std::vector<double> m_windowMeans;
  std::vector<char> m_hasMean;
  std::vector<std::uint16_t> m_usedMean;
  // The spectrum of the class of a channel when it is shown for all trials and measuring for
  // the type; null otherwise.
  CSpctmChnlqv* shownSpectrum(int index, int channelType);
  DECLARE_MESSAGE_MAP()
};

// The contour lines of the field.
class CStaticSpctmContourMap06Lines : public CStaticSpctmContourMap05Field {
  DECLARE_DYNAMIC(CStaticSpctmContourMap06Lines)
 public:
  CStaticSpctmContourMap06Lines();
  ~CStaticSpctmContourMap06Lines() override;

  // computeField, and the lines in the display modes with lines (1, 2). 1 or 0.
  int updateFieldAndLines();
  // The levels of the step, the largest magnitude and the count traced on the grid; 0 without a
  // field or with levels below 1.
  int buildContourLines(double step, double maximum, int levels);
  int drawContourLines(CDC* dc, int x0, int y0, int width, int height, bool mirror);
  // Deletes the 34 pens. 1.
  int releaseLinePens();

  CContourLineMapqv m_contourLines;
  CPen* m_redPens[16] = {};
  CPen* m_bluePens[16] = {};
  CPen* m_dashPen = nullptr;
  CPen* m_boldPen = nullptr;
  int m_colorLines = 1;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The sensor pick and the commands of the context menu.
class CStaticSpctmContourMap07Operation : public CStaticSpctmContourMap06Lines {
  DECLARE_DYNAMIC(CStaticSpctmContourMap07Operation)
 public:
  enum : UINT {
    IDM_CONTOURMAP = 2132,
    ID_SWITCH_VISIBILITY = 2122, ID_SWITCH_SELECTION = 2123, ID_SET_BAD_SENSOR = 2124, ID_CLEAN_SELECTION = 2125,
  };
  // A point packed as the pick takes it: x in the low, y in the high 32 bits.
  static INT64 packPoint(CPoint p) {
    return static_cast<INT64>(static_cast<UINT64>(static_cast<UINT32>(p.y)) << 32 | static_cast<UINT32>(p.x));
  }
  // The first measure channel of the type whose pixel lies within the sensor size of the point
  // becomes current (its name the caption); select and view switch its selected and shown
  // flags. 1 when one was hit (also 1 without a sensor size), 0 when none was.
  int pickSensor(INT64 point, int select, int view, int channelType);
  int pickSensorRadiology(INT64 point, int select, int view, int channelType);

 protected:
  afx_msg void OnSetBadSensor();
  afx_msg void OnSwitchSelection();
  afx_msg void OnCleanSelection();
  afx_msg void OnSwitchVisibility();
  int pick(INT64 point, int select, int view, int channelType, bool radiology);
  bool usableTrial();
  DECLARE_MESSAGE_MAP()
};
