// CStaticContourMap, CStaticContourMap01Process and CStaticContourMap02Waveform: the state of
// the contour-map control with its binding to the dataset list and the 2D projection of the
// sensors, its numeric routines and the settings of the topographic waves.
//
// The control is a static control inside a hosting dialog. It paints into its own memory
// bitmap; without a window (tests, benchmarks) it paints at the size that clientRect holds.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "outside/meg_data_show_2d_contour_map/ContourLineMap.h"
#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <vector>

class CArrayMEDataSetqv;
class CBitmap;
class CDC;
class CMDTrialqv;
class CMEGDataqv;

class CStaticContourMap : public CStatic {
  DECLARE_DYNAMIC(CStaticContourMap)
 public:
  CStaticContourMap() = default;
  ~CStaticContourMap() override;

  // Stores the list and takes its current dataset and that dataset's current trial. 0.
  int setDrawMEGData(CArrayMEDataSetqv* list);
  // megData and trial follow the list's current dataset and trial; 1 with a trial.
  int updateMEGData();
  // sensorRadius = radius, or 1 for radius <= 0; returns the stored value.
  int setSensorSize(int radius);
  // Makes sure the current trial's channels carry a 2D position of the type (-1: channelType;
  // 0 MEG, 1 EEG); force projects again even when the trial's plane is done. 1 or 0.
  int project2DPlane(int type, int force);

  // While alive, a message of the map (see mapMessage) is shown only when it was not shown
  // before: paint and timer handlers run inside one, so that a failure repeated on every
  // repaint or tick is reported once and written into the picture instead.
  class QuietMessages {
   public:
    explicit QuietMessages(CStaticContourMap& map) : m_map(map) { ++m_map.quietDepth; }
    ~QuietMessages() { --m_map.quietDepth; }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

   private:
    CStaticContourMap& m_map;
  };
  // The last failure of the map's data steps, written into the picture; empty after a
  // successful rebuild or value computation.
  const CString& lastMapError() const { return lastError; }

  // ---- State ----
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  int channelType = 0;
  int autoLevel = 1;
  int showSensors = 1;
  int showSensorNames = 1;
  int mirrorX = 0;
  int sensorRadius = 2;
  int useStdProjection = 0;
  int layoutSize = 100;
  double stdProjectionScale = 2.0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  RECT clientRect{0, 0, 0, 0};
  CDC* memDC = nullptr;          // owned
  CBitmap* memBitmap = nullptr;  // owned
  int frameMargin = 120;
  int mapType = 0;
  COLORREF textColour = RGB(255, 255, 255);
  int colourMode = 1;
  int showTimeInfo = 1;
  int levelCount = 16;
  double viewLevel = 449.0;
  CContourLineMapqv contourLines;
  CDataGridRect grid;
  int keepMinSearchRange = 0;
  int minSearchRange = 18;
  int workMode = 1;
  int sensorPenWidth = 1;
  int spatialNameColours = 0;
  int nameLength = 1;
  int showColourScale = 1;
  int waveMode = 0;
  COLORREF backgroundColour = RGB(0, 0, 0);
  COLORREF foregroundColour = RGB(255, 255, 255);
  int animating = 0;
  int animationPeriod = 100;
  int ellipseClip = 1;

 protected:
  // Shows a message box of the map (outside a QuietMessages scope always, inside it only the
  // first time) and keeps the text as lastMapError.
  void mapMessage(const CString& text);
  // Forgets which messages were shown, so that the next failure is shown again; the host's
  // own actions (binding, Apply, Reset) start afresh.
  void forgetMessages();
  void clearMapError() { lastError.Empty(); }
  // Whether the dataset is being worked on by a processing step.
  static bool datasetBusy(const CMEGDataqv* data);

  DECLARE_MESSAGE_MAP()

 private:
  friend class QuietMessages;
  int quietDepth = 0;
  CString lastError;
  std::vector<CString> shownMessages;
  // A projection that failed inside a quiet scope is not tried again for that trial until the
  // messages are forgotten: the dataset's own questions would come back on every repaint.
  const CMDTrialqv* failedProjectionTrial = nullptr;
  int failedProjectionType = -1;
};

// Numeric routines of the map: the interpolation radius and grid smoothing. The smoothing and
// relaxation routines are offered for callers; the map's own drawing does not use them.
class CStaticContourMap01Process : public CStaticContourMap {
  DECLARE_DYNAMIC(CStaticContourMap01Process)
 public:
  CStaticContourMap01Process() = default;
  ~CStaticContourMap01Process() override = default;

  // Over the n sensors, each one's smallest squared distance to another (10000 when none is
  // nearer than 100 units). With meanSpacing: max(6, mean of the square roots) x 1.6; without:
  // 0.3 x the square root of the smallest of them. 0 for n <= 0.
  static double estimateSearchRadius(const SnsrLocIndx* sensors, int n, bool meanSpacing);
  // The same over plain points, without the lower bound of 6.
  static double estimatePointSpacing(const GridPoint2D* points, int n, bool mean);
  // Each cell becomes the mean of the finite values of the (2 half + 1)-square around it
  // (infinity where none is finite); `copy` (the same shape) receives the original values.
  // Nothing for half <= 0. 0 for a missing array.
  static int smoothGridBoxMean(double** values, double** copy, int columns, int rows, int half);
  // Passes of v += 0.3625 (sum of the four neighbours - 4 v) over the interior cells, in
  // place; a result that is not a number becomes 0. 0 for a missing array.
  static int relaxGrid(double** values, int columns, int rows, int passes);
  // Such passes until the largest change of a pass is at most 0.01: 1; 0 when that does not
  // happen within maxRelaxPasses passes (values that do not settle).
  static int relaxGridUntilStable(double** values, int columns, int rows);
  static constexpr int maxRelaxPasses = 10000;
  // Passes that set each interior cell to the mean of its four neighbours, in place.
  static int averageGridNeighbours(double** values, int columns, int rows, int passes);
  static bool isInEllipse(double x, double y, double width, double height, double cx, double cy);
  // updateMEGData; when it fails, the message "There is no MEG data!". Its result.
  int checkMEGData();
  // viewLevel within 0..maxAbs of the grid. 1.
  int clampViewLevel();

 protected:
  DECLARE_MESSAGE_MAP()
};

// The settings of the topographic waves (drawn instead of the map in wave mode).
class CStaticContourMap02Waveform : public CStaticContourMap01Process {
  DECLARE_DYNAMIC(CStaticContourMap02Waveform)
 public:
  CStaticContourMap02Waveform();
  ~CStaticContourMap02Waveform() override = default;

  int wavesFromSensor = 0;
  INT64 waveBegin = 0;
  INT64 waveEnd = 20;
  double waveTimeZoom = 1.0;
  double waveAmplitudeZoom = 0.001;
  CPen wavePen;
  CPen waveColourPen;

 protected:
  DECLARE_MESSAGE_MAP()
};
