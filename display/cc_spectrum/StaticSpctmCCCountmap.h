// CStaticSpctmCCCountmap to CStaticSpctmCCCountmapqv: the map control of cross-channel spectra
// over the 2D sensor layout. By its map kind it draws links between channel pairs whose window
// mean is large enough (0), a small spectrogram of each pair of the main row at its sensor (1),
// or the main row's window means interpolated into a colour field with contour lines (2).
// Painting reads the control's own class, lays out no sensors and shows no message box: a
// failure is written into the picture.
#pragma once

#include "afxui/Controls.h"
#include "anatomy/image_process_basic/Basic2PassScale.h"
#include "core/colour/ADRindex2Color.h"
#include "display/contourmap/DrawClips.h"
#include "outside/meg_data_show_2d_contour_map/ContourLineMap.h"
#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <vector>

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CMDChannelqv;
class CSpctmTrlCCDataqv;
class CSpctmChnChnDataqv;
class CMEGSpctmCCDrawqv;
class CBitmap;
class CDC;

class CStaticSpctmCCCountmap : public CStatic {
  DECLARE_DYNAMIC(CStaticSpctmCCCountmap)
 public:
  CStaticSpctmCCCountmap();
  ~CStaticSpctmCCCountmap() override;

  // The list's current dataset and trial; true with a trial. Lays out nothing.
  bool checkCurrentTrial();
  // The class data of dataClass; null without it or while a worker rebuilds the dataset.
  CSpctmTrlCCDataqv* getCurrentClassData();
  // Lays the sensors of the type out on the 2D plane when that is not done (may ask the user,
  // so hosts call it before showing, never while painting). 0 for another type.
  int checkSensorPlane2D(int type);
  int autoFitColorRange(int type);
  int selectSensorAtPoint(CPoint point, bool setMain, int type);
  int selectSensorAtPointRadiology(CPoint point, bool setMain, int type);

  int drawSensors(int type);
  int drawSensorsRadiology(int type);
  int drawSensorLabels(int type);
  int drawSensorLabelsRadiology(int type);
  int drawSelectedChannelName();
  // The label colour of a channel name by its region (second character) and side (first).
  static COLORREF labelColour(const CString& label);

  // Screen position of a 2D plane position, unclamped (double) and clamped into the canvas.
  double planeToScreenX(double px, bool mirror) const;
  double planeToScreenY(double py) const;
  int screenX(double px, bool mirror) const;
  int screenY(double py) const;
  // The text the last paint wrote for a failure; empty otherwise.
  const CString& lastMapError() const { return mapError; }
  void releaseMemory();

  int* showLabelPtr = nullptr;
  int* showSensorPtr = nullptr;
  int* radiologyPtr = nullptr;
  int* sensorSizePtr = nullptr;
  int showInfo = 1;
  int showScaleBar = 1;
  int noseUp = 1;
  int showHeadShape = 0;
  int autoFitColor = 1;
  bool labelAtPoint = false;
  double scaleX = 1.0, scaleY = 1.0;
  INT64 canvasWidth = 0, canvasHeight = 0;
  INT64 margin = 120;
  INT64 timeWidth = 30;
  INT64 freqHeight = 30;
  INT64 stepX = 10, stepY = 10;
  // The hosts' animation timer period in milliseconds; the contour and link windows keep their
  // Speed here.
  int animationPeriod = 100;
  int dataClass = 0;
  int dataKind = 0;
  CBitmap* memBitmap = nullptr;
  CDC* memDC = nullptr;
  CMEGSpctmCCDrawqv* spctmDraw = nullptr;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  CWnd* viewWnd = nullptr;
  CString selChannelName = "No channel has been selected";
  CFont* textFont = nullptr;
  LOGFONTW textLogFont;
  COLORREF textColor = RGB(255, 255, 0);
  COLORREF backColor = RGB(0, 0, 0);
  COLORREF foreColor = RGB(255, 255, 255);
  CPen penLink, penPositive, penNegative, penMagenta;
  int mapKind = 0;
  int linkColorBySign = 1;
  double linkThreshold = 0.9;
  INT64 maxLinks = 100;
  INT64 linkCount = 0;
  CString selClassName;
  int plane2DSize = 100;
  int plane2DStd = 0;
  double plane2DStdScale = 2.0;
  int channelType = 0;

 protected:
  bool flag(const int* p) const { return p && *p; }
  bool radiology() const { return flag(radiologyPtr); }
  // The measuring channel of the type at a trial index; null otherwise.
  CMDChannelqv* shownChannel(INT64 index, int type) const;
  double planeX(const CMDChannelqv& ch, int type) const;
  double planeY(const CMDChannelqv& ch, int type) const;
  // The main row's cells with the valid flag set, as (cell index, channel).
  template <class Visit>
  int forShownChannels(int type, Visit visit);
  int sensors(int type, bool mirror);
  int labels(int type, bool mirror);
  int pick(CPoint point, bool setMain, int type, bool mirror);
  // The unmirrored or mirrored patch rectangle of a sensor at (x, y) before clamping.
  void patchRect(int x, int y, int& left, int& bottom, int& right, int& top) const;
  void infoText(const CString& text, int x, int y, bool opaque, COLORREF colour);
  int textWidth(const CString& text) const;
  int textHeight(const CString& text) const;
  void paintFailure(const CString& text);
  // The patch and window sizes in use: typed values held in 1..4096.
  INT64 heldTimeWidth() const;
  INT64 heldFreqHeight() const;
  CString mapError;
};

// The info texts of the three map kinds, right-aligned at the top (patch and contour window)
// or at the bottom (link map's data and windows).
class CStaticSpctmCCCountmap01Info : public CStaticSpctmCCCountmap {
 public:
  int drawPatchInfo();
  int drawLinkInfo();
  int drawContourInfo();
};

// The links between the pairs whose window mean reaches the threshold, up to maxLinks.
class CStaticSpctmCCCountmap02Coherence : public CStaticSpctmCCCountmap01Info {
 public:
  int drawLinks(int type);
  int drawLinksBySign(int type);

 protected:
  int links(int type, bool bySign);
};

// The small spectrogram of each shown pair at its sensor.
class CStaticSpctmCCCountmap04Patch : public CStaticSpctmCCCountmap02Coherence {
 public:
  int drawPatches(int type);
  int drawPatchesRadiology(int type);

 protected:
  int patches(int type, bool mirror);
};

class CStaticSpctmCCCountmap05Grid : public CStaticSpctmCCCountmap04Patch {
 public:
  int initSensorLocations(int type);
  int initGridPoints(int nx, int ny, int gridMarginCells);
  int initGridWeights(int radiusMode);
  int computeGridValues();
  int checkGridValues();

  CDataGridRect grid;
  std::vector<int> sensorCells;  // per grid sensor: its cell in the main row, -1 none
  int seedRow = -1;
  double gridUnit = 2.0;
  int gridMargin = 2;
  int radiusByMean = 1;
  double contourThreshold = 300.0;
  int contourLevels = 16;
  int fieldLineMode = 0;
  int colorLines = 1;
};

class CStaticSpctmCCCountmap06Field : public CStaticSpctmCCCountmap05Grid {
 public:
  int drawFieldAbsolute(CDC* dc, int x, int y, int mirror);
  int drawFieldPolarity(CDC* dc, int x, int y, int mirror);
  int clipOutsideHead(CDC* dc, int x, int y, int width, int height, int mirror);
  // The pixel rectangle the field image covers: the grid's cells mapped with the sensors' own
  // transform.
  CRect fieldRect(bool mirror) const;

  // The image buffer for the grid's size: the header and pixels are made anew only when the
  // size changed. 1, or 0 for an empty grid.
  int checkFieldBitmap(int nx, int ny);

  CADRindex2Colorqv colorMap;
  CDrawClipsqv fieldClips;
  // Scales the field image; StretchDIBits draws it where the scaler declines.
  CBitmapHighQualityDrawqv hqDraw;
  // Owned header (a bottom-up 32-bit DIB of the grid's size, with room for 256 colour entries)
  // and the pixels, bottom row first.
  BITMAPINFO* fieldBmi = nullptr;
  std::vector<RGBQUAD> fieldPixels;
  int fieldWidth = 0, fieldHeight = 0;

 protected:
  int drawField(CDC* dc, bool polarity, bool mirror);
  void releaseFieldBitmap();
};

class CStaticSpctmCCCountmap07Lines : public CStaticSpctmCCCountmap06Field {
 public:
  CStaticSpctmCCCountmap07Lines();
  ~CStaticSpctmCCCountmap07Lines() override;
  int computeContourLines(double lowest, double highest, int levels);
  int drawContourLines(CDC* dc, int x, int y, int width, int height, int mirror);
  int drawHeadOutline(CDC* dc);
  // The contour map: field, lines or both by fieldLineMode, with mask, sensors and texts.
  int drawContourMap();

  CContourLineMapqv contourMap;
  CPen redPens[16], bluePens[16];
  CPen penDash, penSolid;
};

class CStaticSpctmCCCountmapqv : public CStaticSpctmCCCountmap07Lines {
  DECLARE_DYNAMIC(CStaticSpctmCCCountmapqv)
 public:
  // The picture of the map kind in the memory bitmap (made at the first call with the
  // client's size and kept).
  int drawToMemory(CDC* dc, CRect client);
  // The arrow keys (and keypad 4, 6, 8, 2) move the drawer's window by the steps; 1 when moved.
  int moveWindowByKey(UINT key);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The paint: "No MEG data", the processing notice, or the memory picture.
  void paintTo(CDC& dc, CRect client);

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM flags);
  DECLARE_MESSAGE_MAP()
};
