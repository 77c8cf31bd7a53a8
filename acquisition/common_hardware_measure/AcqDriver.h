// CAcqDriver ... CAcqDriverqv: the base of every instrument driver: the configurations of an
// acquisition, two timers, the log settings, the stimulus-trigger record with its network
// watcher, and the three text boxes that all drivers of the process share.
#pragma once

#include "acquisition/common_hardware_measure/LogConfigAcqqv.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class CAcqWinsockClientqv;
class CDadodavozTimerx;
class CDialog;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CRichInfoqv;
class CStatic;
class CStimTrigqv;
class CWnd;

// Message the text boxes handle by appending the posted text (WM_APP + 600).
inline constexpr unsigned kMsgAcqDriverAddInfo = 33368;

class CAcqDriver {
 public:
  CAcqDriver();
  virtual ~CAcqDriver();
  CAcqDriver(const CAcqDriver&) = delete;
  CAcqDriver& operator=(const CAcqDriver&) = delete;

  int checkInitConfigUserDetect(int user, int detect);
  int cleanConfigUserDetect(int user, int detect);
  // Assigns `config` to the user configuration (creating both when missing); null for a null
  // config or when the user configuration cannot be created.
  CHdwrConfigqv* setConfigUser(CHdwrConfigqv* config);
  int checkInitTimer(int first, int second);
  int cleanTimer(int first, int second);
  // Clears the trigger state and creates the trigger record when missing; returns 0.
  int checkInitStimTrigRecord();
  int cleanStimTrig();
  int setupStimRspTrig();

  // Reader thread: once per sample (the index within the current trial).
  int setSmp4StimTrg(uint64_t sample);
  // Reader thread: at each trial switch; null arrays when the trial has no trigger channel.
  // `samples` bounds the index the watcher writes at (-1: the arrays' length is not known and
  // the index is trusted).
  int setTrlDataPts4StimTrg(int trial, int channel, double* wave, double* backup, int64_t samples = -1);
  // The trigger watcher's body: files every received code in the trigger record and writes it
  // into the trigger channel at the reader's current sample, until stopped.
  int waitReceiveValue2StimTrig();
  int threadStartMonitRecordStiTrg();
  // Asks the watcher to stop, wakes its receive and waits in 100 ms steps (at most ten) until it
  // has ended, then joins it. Returns 1.
  int threadStopMonitRecordStiTrg();
  // The end of a reader's run. Monitoring: the data set's state becomes "monitoring ended".
  // Recording: "recording ended" (or "ended early" when `endedEarly`), the recorder's queued
  // jobs joined, the triggers handed over, every trial and the data-set file saved, then
  // "saved" (a recording that ended early keeps that state). 1 when the saves worked.
  int endAcqRun4Data(CMeAcqDataqv* data, bool record, bool endedEarly = false);
  CString getRtStimTrigInfo();
  unsigned long getTimeStampMs();

  static CDialog* getDlgManager();
  static CStatic* getViewManager();
  static int amPostMessage(unsigned message, WPARAM first, LPARAM second);

  // True while a watcher thread is held and has not yet ended.
  bool isStimTrigWatcherRunning() const { return m_bStimTrigRunning.load(); }
  bool hasStimTrigThread() const { return m_threadStimTrig.joinable(); }

  int32_t m_nUnnamed0 = 8;  // words no base operation reads
  int32_t m_nUnnamed1 = 0;
  int32_t m_nUnnamed2 = 0;
  CString m_sDriverName;
  int32_t m_nUnnamed3 = 1;
  int32_t m_nUnnamed4 = 0;
  int32_t m_nUnnamed5 = 0;
  int32_t m_nFindFirstOnly = 0;
  CDadodavozTimerx* m_pTimer1 = nullptr;  // owned
  CDadodavozTimerx* m_pTimer2 = nullptr;  // owned
  CLogConfigAcqqv m_logConfig;
  int32_t m_nUnnamed6 = 0;
  int32_t m_nReadRounds = 3;
  CString m_sPort2Device;
  CHdwrConfigqv* m_pConfigUser = nullptr;    // owned
  CHdwrConfigqv* m_pConfigDetect = nullptr;  // owned
  CStimTrigqv* m_pStimTrig = nullptr;        // owned
  CAcqWinsockClientqv* m_pTrigClient = nullptr;  // owned
  // Shared between the user-interface thread, the reader and the watcher.
  std::atomic<int32_t> m_nStopStimTrig{0};
  std::atomic<int32_t> m_nTrialStimTrig{0};
  std::atomic<int32_t> m_nChnlStimTrig{0};
  std::atomic<uint64_t> m_nSmpPrevStimTrig{0};
  std::atomic<uint64_t> m_nSmpStimTrig{0};
  uint64_t m_nUnnamedStimTrig = 0;
  // The trigger channel's arrays of the current trial (not owned), with their length; guarded
  // by m_lockStimTrig so that the watcher never writes into a trial the reader has left.
  double* m_pWaveStimTrig = nullptr;
  double* m_pBackupStimTrig = nullptr;
  int64_t m_nSmpCountStimTrig = -1;
  std::mutex m_lockStimTrig;
  std::thread m_threadStimTrig;

  // Process-wide; the host program sets the two pointers.
  static CDialog* s_pDlgManager;
  static CStatic* s_pViewManager;
  static CRichInfoqv& m_reDrvErr;
  static CRichInfoqv& m_reDrvStat;
  static CRichInfoqv& m_reDrvData;
  static std::atomic<int> m_nSearchHdwrInbkgrnd;

 private:
  std::atomic<bool> m_bStimTrigRunning{false};
};

// Text services of the shared boxes. The set, add and show forms are for the user-interface
// thread; the post forms for reader and worker threads (each posts its own copy of the text,
// which the box frees once it has appended it). While hardware is searched in the background
// every form but the last two does nothing and returns 0.
class CAcqDriver02Prcs : public CAcqDriver {
 public:
  static int addInfoErr(CString text);
  static int addInfoStatus(CString text);
  static int addSnsData(CString text);
  static int setInfoErr(CString text);
  static int setInfoStatus(CString text);
  static int setSnsData(CString text);
  static int showError();
  static int showStatus();
  static int showData();
  static int postError(CString text);
  static int postStatus(CString text);
  static int postSnsData(CString text);
  static int setSearchHdwr2Bkgrnd(int on);
  static int isSearchHdwrBkgrnd();
};

class CAcqDriver09File : public CAcqDriver02Prcs {};

class CAcqDriverqv : public CAcqDriver09File {
 public:
  // The trigger client's settings dialog (the client is created when missing; 0 when that
  // fails).
  int setupDlgWifiStimTrig(CWnd* parent);
};
