// The digitiser dataset: fiducial, sensor, shape and track point lists with their last indexes,
// the acquisition stage, the fiducial names, and the operations the acquisition readers call to
// store a new point (chain CDigitData ... CDigitData8Input -> CDigitData9File -> CDigitDataqv),
// and the point lists as the slice displays draw them.
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "core/geometry/LxyzRxyz.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CDlgDigitDataManager;
class CWnd;

// Acquisition stages of a dataset.
enum eDigitStage {
  DIGIT_STAGE_OPEN = 0,
  DIGIT_STAGE_START = 1,
  DIGIT_STAGE_FIDUCIAL_BEGIN = 2,
  DIGIT_STAGE_LEFT = 3,
  DIGIT_STAGE_RIGHT = 4,
  DIGIT_STAGE_FRONT = 5,
  DIGIT_STAGE_TOP = 6,
  DIGIT_STAGE_BACK = 7,
  DIGIT_STAGE_BOTTOM = 8,
  DIGIT_STAGE_FIDUCIAL_DONE = 9,
  DIGIT_STAGE_SENSOR = 10,
  DIGIT_STAGE_SHAPE = 11,
  DIGIT_STAGE_TRACK = 12,
  DIGIT_STAGE_STOPPED = 13,
  DIGIT_STAGE_REST = 14,
};

// One stored point with the raw station pair it was made from.
struct CDigitPtEntry {
  CLxyzRxyz point;
  CPhRxxFloatSet raw;
};

// A point list of fixed capacity; lastIndex −1 = empty.
struct CDigitPtList {
  explicit CDigitPtList(int capacity) : entries(size_t(capacity)) {}
  int capacity() const { return static_cast<int>(entries.size()); }
  std::vector<CDigitPtEntry> entries;
  int lastIndex = -1;
};

class CDigitData {
 public:
  static constexpr int kFiducials = 6;
  static constexpr int kSensors = 720;
  static constexpr int kShapes = 9000;
  static constexpr int kTracks = 9000;

  CDigitData();
  virtual ~CDigitData();
  CDigitData(const CDigitData&) = delete;
  CDigitData& operator=(const CDigitData&) = delete;

  // Announces the newest point (kept process-wide); every manager window on screen refreshes.
  static void setNewPo(CLxyzRxyz point);
  static CLxyzRxyz newestPo();
  static int newPoCount();

  // The read-write members the readers use. The stage is read and written by the parse
  // thread and the dialogs, so it is atomic.
  int inUse = 0;
  std::atomic<int> stage{DIGIT_STAGE_OPEN};
  int currentFiducial = -1;
  CStringArray fiducialNames;
  CDigitPtList fiducials{kFiducials};
  CDigitPtList sensors{kSensors};
  CDigitPtList shapes{kShapes};
  CDigitPtList tracks{kTracks};
  int sensorLimit = kSensors;
  int sensorLimitInUse = 0;
  int trackWrapCount = 0;
  CWnd* viewer = nullptr;
  CString name;

  // Held while a point is written into a list (and while a reader wraps or resets a list from
  // its own thread), so that a manager window copies the points whole.
  std::mutex& pointsMutex() const { return m_pointsMutex; }

 private:
  mutable std::mutex m_pointsMutex;
};

// Dataset layers without operations of their own here.
class CDigitData2List : public CDigitData {};
class CDigitData5Manager : public CDigitData2List {
 public:
  CDigitData5Manager();
  ~CDigitData5Manager() override;

  // Refresh the manager windows of one list: every manager on screen that shows it refreshes
  // (from any thread). On the window thread the dataset's own manager of that list is also
  // made on first use and shown. Each counts its calls; 1.
  int showDlgDataManagerFdc();
  int showDlgDataManagerSns();
  int showDlgDataManagerShp();
  int showDlgDataManagerTrk();
  // The dataset's own manager of a list (eDigitList), null until first shown.
  CDlgDigitDataManager* dataManager(int list) const;
  std::atomic<int> managerRefreshes[4] = {0, 0, 0, 0};

 private:
  int showManager(int list);
  std::unique_ptr<CDlgDigitDataManager> m_pDlgManager[4];
};

class CDigitData8Input : public CDigitData5Manager {
 public:
  // Each stores the point with its raw stations after the list's last point; nonzero once
  // stored (the last index then names it), 0 when the list is full (nothing changes).
  // A fiducial goes to the slot after the current fiducial index, which then names it, and the
  // stage advances by one (3 ... 8, then 9); the sixth fiducial ends the fiducials. The fiducial
  // list's last index and the name list ("Left" ... "Bottom", one per slot up to it) follow it.
  int addInputRawData2FiducialPoints(CLxyzRxyz& point, CPhRxxFloatSet& raw);
  int addInputRawData2SensorPoints(CLxyzRxyz& point, CPhRxxFloatSet& raw);
  int addInputRawData2ShapePoints(CLxyzRxyz& point, CPhRxxFloatSet& raw);
  int addInputRawData2TrackPoints(CLxyzRxyz& point, CPhRxxFloatSet& raw);
};

class CDigitData9File : public CDigitData8Input {
 public:
  // The transform from tracker to head coordinates (a 4 x 4 row-major matrix, identity at
  // start) as record "DIGITTRANSFORMPARM" version 20270101 inside the caller's archive. On a
  // wrong tag or version: "CDigitData9File:: wrong file format!", 0, the matrix unchanged.
  int _00serializeTransformParm(CArchive& ar);
  double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// A digitised point as the displays read it: location[0] the point as stored (tracker frame,
// stylus relative to the reference), location[1] the same point in head coordinates (mm), that
// is under the dataset's transform.
class CDigitPtqv {
 public:
  CLxyzRxyz location[2];
};

class CDigitDataqv : public CDigitData9File {
 public:
  // Each fills `count` with the number of stored points of the list (its last index + 1) and
  // returns them as display records, null when the list is empty. The array stays valid until
  // the next call for the same list.
  CDigitPtqv* getShapePts(int& count);
  CDigitPtqv* getSensorPts(int& count);
  CDigitPtqv* getFiducialPts(int& count);

  // How the displays draw the points: radius of a head-shape and of a sensor point (pixels),
  // half-length of a fiducial cross (voxels, times the zoom), size and pen width of the
  // tracking pointer (pixels), and the pointer's style (1 circle, 2 with a cross, 3 with a
  // direction line).
  float shapeRadius = 2, sensorRadius = 3, fiducialCrossSize = 4;
  float pointerSize = 8, pointerPenWidth = 1;
  int pointerStyle = 1;

 private:
  CDigitPtqv* view(const CDigitPtList& list, std::vector<CDigitPtqv>& out, int& count) const;

  std::vector<CDigitPtqv> m_shapeView, m_sensorView, m_fiducialView;
};
