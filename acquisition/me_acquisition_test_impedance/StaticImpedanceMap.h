// CStaticImpedanceMap ... CStaticImpedanceMapqv: the head map of the impedance dialog. The base
// holds the bindings, the measurement state of the one- and all-channel runs, the electrode
// table and the drawing settings; the layers add the electrodes and hit test, the latency text,
// and the memory surface with the painting.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "acquisition/me_acquisition_data_process/AcqFilterDataSet.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/afxui.h"

class CBitmap;
class CDC;
class CElectrodeStatusqv;
class CFaceAcqDataPrcsqv;
class CFaceMeAcqqv;
class CMeAcgChannelqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;

// The board's test current and series resistor, from which a sample spread becomes ohms.
constexpr double kImpedanceTestCurrentA = 6e-9;
constexpr double kImpedanceSeriesOhm = 2200.0;
// max(0, sigma x sqrt 2 (the test signal's peak, uV -> V) / test current - series resistor).
double impedanceOfSpread(double sigmaMicroVolt);

// The dialog's Type box lists "N Channel" at index 0 and "P Channel" at index 1; this gives
// the board driver's current mode that drives that input (CExgDriverBciOpen07Impedance's
// kImpedanceN or kImpedanceP), so that "N" never sends the P command.
int impedanceModeOfTypeIndex(uint32_t typeIndex);

// What the dialog and the painting show of one electrode, copied under the window lock.
struct ImpedanceReading {
  bool hasStatus = false;
  double impedance = 0.0;
  int windowSize = 0;
  int eegNumber = 0;
  COLORREF colour = 0;
};

// One good EEG measuring electrode of the map.
struct ImpedanceElectrode {
  double x = 0.0;
  double y = 0.0;
  int32_t channel = -1;
  int32_t spare = -1;
};

class CStaticImpedanceMap : public CStatic {
  DECLARE_DYNAMIC(CStaticImpedanceMap)
 public:
  // Messages the run thread and the host's data thread post to the notify window (the dialog).
  static constexpr UINT kMsgRunText = WM_APP + 651;     // wParam: CString* owned by the receiver
  static constexpr UINT kMsgNewData = WM_APP + 652;     // wParam: CString* caption, owned likewise

  CStaticImpedanceMap();
  ~CStaticImpedanceMap() override;

  // Measurement state.
  std::atomic<CMeAcqDataqv*> m_pData{nullptr};
  std::atomic<CMeAcqTrialqv*> m_pTrial{nullptr};
  CFaceAcqDataPrcsqv* m_pFacePrcs = nullptr;
  uint32_t m_nInputs = 0;
  std::atomic<int64_t> m_nLastPos{0};
  std::atomic<uint64_t> m_nRepeat{0};
  std::atomic<int64_t> m_nTakeTrial{0};  // trial index of the last take (a recording switches trials)
  std::atomic<int32_t> m_nStop{1};
  std::atomic<int32_t> m_nRunMode{0};
  std::atomic<int32_t> m_nChannel{0};
  std::atomic<uint64_t> m_nWindowLength{1000};
  std::atomic<int32_t> m_nChnlInterval{4000};
  // The run threads; a noted flag stays set from the start until the thread function is done.
  std::thread m_threadOne;
  std::thread m_threadAll;
  std::atomic<bool> m_bThreadOne{false};
  std::atomic<bool> m_bThreadAll{false};
  CFaceMeAcqqv* m_pFaceAcq = nullptr;
  CWnd* m_pParent = nullptr;
  // Set by the user-interface thread when the map is shown or hidden; the runs read it.
  std::atomic<int> m_nShown{0};
  // Receives the posted texts of the runs and of the data thread; null: nothing is posted.
  CWnd* m_pNotify = nullptr;

  // The filter's view of the bound data set and trial (the processing facade keeps them).
  CAcqFilterDataSet m_filterSource;
  CAcqFilterTrialLink m_filterTrial;

  // Drawing state.
  int32_t m_nElectrodes = 0;
  ImpedanceElectrode* m_pElectrodes = nullptr;
  int32_t m_nTableSlots = 0;
  double m_dXmin = 0, m_dXmax = 0, m_dYmin = 0, m_dYmax = 0;
  int32_t m_nLabelInfo = 1;
  int32_t m_nRadiology = 0;
  int32_t m_nSensorSize = 9;
  int32_t m_nVertical = 1;
  int32_t m_nScanSize = 100;
  double m_dScaleX = 1.0;
  double m_dScaleY = 1.0;
  CRect m_rcClient;
  CDC* m_pMemDC = nullptr;
  CBitmap* m_pMemBitmap = nullptr;
  int32_t m_nMargin = 120;
  COLORREF m_colorText = 0xFFFFFF;
  int32_t m_nPenWidth = 1;
  int32_t m_nMouseMode = 1;
  CString m_strInfo;
  int32_t m_nProjected = 0;

  // Measurement (the new-data step, the runs).
  // Appends samples first .. min(end, n) - 1 of the channel to its status window (newest
  // window-length kept) and updates its impedance; 0 without change.
  int addImpedanceSamples(CMeAcgChannelqv* channel, INT64 first, INT64 end);
  int measureImpedanceOne();
  int measureImpedanceAll();
  // Takes the samples written since the last take into the measured channel; 1 when taken.
  int takeNewSamples(CMeAcqDataqv* data);
  // Rebinds the data set (null: refreshes the trial of the one held).
  void bindData(CMeAcqDataqv* data);
  // Starts a run thread; 0 when one is noted or no thread could start.
  int startRunOne();
  int startRunAll();
  bool isRunNoted() const { return m_bThreadOne.load() || m_bThreadAll.load(); }
  // Stop flag 1 and the runs woken.
  void requestStop();
  // Marks the map shown or hidden; hiding wakes the runs, which then end.
  void setShown(bool shown);
  // Waits until the run mode is 0 or timeoutMs passed on the clock, then joins finished run
  // threads; true when no run is active any more.
  bool waitRunEnd(uint64_t timeoutMs);
  // The thread function is done: its noted flag is cleared and waiters are told.
  void noteThreadEnd(bool all);
  // Stops, wakes and joins every run thread (destruction).
  void stopAndJoin();
  // Joins the run threads whose functions are done.
  void joinFinished();
  // The channel's electrode status, made under the window lock when asked and missing.
  CElectrodeStatusqv* statusOf(CMeAcgChannelqv* channel, bool create);
  // The electrode values of a channel, copied under the window lock.
  ImpedanceReading readElectrode(CMeAcgChannelqv* channel, bool create);
  // Empties a status window (run thread) under the window lock.
  void clearWindow(CElectrodeStatusqv* status, int measuring);
  // Posts an owned copy of text to the notify window; the text is freed when it cannot go.
  void postText(UINT message, const CString& text);

 protected:
  // Waits until ready() or the deadline on the clock, woken by stops and hides.
  bool waitRun(uint64_t deadlineUs, const std::function<bool()>& ready);
  bool stopOrHidden() const { return m_nStop.load() != 0 || m_nShown.load() == 0; }
  void endRun();
  int startRun(std::thread& thread, std::atomic<bool>& noted, UINT (*body)(LPVOID));

  std::mutex m_windowLock;
  std::mutex m_runLock;
  std::condition_variable m_runCv;
};

UINT impedanceOneThread(LPVOID map);
UINT impedanceAllThread(LPVOID map);

class CStaticImpedanceMap02Electrodes : public CStaticImpedanceMap {
  DECLARE_DYNAMIC(CStaticImpedanceMap02Electrodes)
 public:
  int ensureElectrodePlane(int force);
  int prepareElectrodes();
  int buildElectrodeTable();
  int freeElectrodeTable();
  int drawElectrodes(bool mirror);
  int drawElectrodeLabels(bool mirror);
  int hitElectrode(POINT point, bool mirror, bool toggleSelect, bool toggleShow);
  // Screen position of an electrode (lift: pixels the row is moved up, as the labels are).
  CPoint screenPosition(const ImpedanceElectrode& e, bool mirror, int lift = 0) const;
  // The client rectangle the positions are computed for (the window's, or a test's).
  int clientWidth() const { return m_rcClient.Width(); }
  int clientHeight() const { return m_rcClient.Height(); }
};

class CStaticImpedanceMap03Impedance : public CStaticImpedanceMap02Electrodes {
  DECLARE_DYNAMIC(CStaticImpedanceMap03Impedance)
 public:
  int drawLatencyText(CDC* dc);
  // The latency text of the data set's selection.
  CString latencyText();
};

class CStaticImpedanceMapqv : public CStaticImpedanceMap03Impedance {
  DECLARE_DYNAMIC(CStaticImpedanceMapqv)
 public:
  CStaticImpedanceMapqv() = default;
  ~CStaticImpedanceMapqv() override;

  int renderMap(CDC* paintDC);
  // Discards the memory surface and its bitmap (Apply, a size change).
  void discardSurface();

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
