// CStimPara ... CStimParaqv: the parameters every paradigm item keeps (name, times, trials,
// colours, module code, self-random times, response packages, trigger package), the run state
// that all items and the stimulus window share, and the "STIMPARA" archive.
#pragma once

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "afx/Collections.h"
#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/items/stimulus_general/StimSelfRandom.h"

#include <atomic>
#include <memory>

class CArchive;
class CListCtrl;
class CInputRouteTrigPackageqv;
class CStimLogqv;
class CStimParaqv;
class CTriggerResponseFaceqv;

// Module codes of the modalities (m_nStimModule).
enum StimModuleCode : int {
  kStimModuleVisual = 1000,
  kStimModuleAuditory = 2000,
  kStimModuleVideo = 2600,
  kStimModuleSensory = 3000,
  kStimModuleMotor = 4000,
  kStimModuleParallel = 5000,
  kStimModuleLink = 6000,
  kStimModuleDecision = 7000,
};

// The basic parameters of one item, and the class-wide run state. Every class-wide value is
// one atomic value: the run thread polls what the window's message thread writes.
class CStimPara : public CObject {
  DECLARE_DYNAMIC(CStimPara)

 public:
  static constexpr int kRunTimeRspPkgs = 6;

  CStimPara();
  CStimPara(const CStimPara& other);  // the copy gets its own self-random object
  CStimPara& operator=(const CStimPara& other);
  ~CStimPara() override;

  virtual int setStimTime(float ms);
  virtual int setIntvlTime(float ms);
  // Times 300 ms, 30 trials, none shown, list id 0, name "Quillon", note "Non", black colours.
  virtual int _reset();
  // What the composite items reset to: times 300 ms, 30 trials, list id 0, the name and the
  // module code; the other fields stay.
  void resetItemBasics(const CString& name, int module);

  float getStimTime() const { return m_fStimTime; }
  float getIntvlTime() const { return m_fIntvlTime; }
  float getStimIntvlTotalTime() const { return m_fStimTime + m_fIntvlTime; }
  int getTrial() const { return m_nTrial; }
  int setTrial(int trials);
  int getListItemId() const { return m_nListItemId; }
  int setListItemId(int id);
  CString getStimName() const { return m_strStimName; }
  int setStimName(const CString& name);
  bool hasInterval() const { return m_bShowIntvl && m_fIntvlTime > 0.0f; }
  // The colour chooser (full open) on the current colour; true when a colour was chosen.
  bool setIntvlBckgrndColor();
  bool setStimColorBkgrnd();

  // Instance fields.
  bool m_bShowIntvl = true;
  bool m_bFlag2 = false;
  int m_nReserved1 = 0;
  int m_nListItemId = 0;
  int m_nTrial = 30;
  int m_nTrialShowed = 0;
  CString m_strStimName;
  CString m_strNote;
  COLORREF m_crIntvlBkgrnd = 0;
  COLORREF m_crStimBkgrnd = 0;
  int m_nStimModule = 0;
  int m_nReserved2 = 1;
  float m_fIntvlTime = 300.0f;
  float m_fStimTime = 300.0f;
  std::unique_ptr<CStimSelfRandomqv> m_pSelfRandom;  // created on demand
  bool m_bFlag3 = false;
  CTriggerPackageqv m_TriggerPackage;
  CResponsePackageqv* m_pDefaultNoActionRspPkg = nullptr;  // not owned
  CPtrArray m_arrResponsePkg;                              // CResponsePackageqv*, not owned
  int m_nCurrentRspPkg = 0;
  int m_nRspPkgAux = 0;
  CResponsePackageqv* m_pMatchedRspPkg = nullptr;  // not owned
  CResponsePackageqv m_arrRunTimeRspPkg[kRunTimeRspPkgs];

  // Class-wide run state, one copy per process.
  static std::atomic<int> s_nRTstatus;
  static std::atomic<DWORD> s_dwRTTimePoint;   // timeGetTime() ms from which the next wait counts
  static std::atomic<DWORD> s_dwRTWaitLength;  // ms
  static std::atomic<int> s_bRTStop;
  static std::atomic<int> s_bEnablePushStart;
  static std::atomic<int> s_bPushStartKeyPressed;
  static std::atomic<int> m_bMonitorSndInput;
  static std::atomic<int> m_bRouting;
  static std::atomic<CTriggerResponseFaceqv*> m_pTriggerResponseFaceqv;      // not owned
  static std::atomic<CInputRouteTrigPackageqv*> m_pInputRouteTrigPackageqv;  // not owned
  static std::atomic<CStimLogqv*> m_pStimLogqv;                              // not owned
  static std::atomic<DWORD> s_dwLogStimTimeP;
  static std::atomic<DWORD> s_dwLogStimIntvlP;
  static std::atomic<DWORD> s_dwLogResponseP;
  static std::atomic<CStimParaqv*> s_pStimParaqvCrntRunTime;  // not owned
  // The planned end (time point + wait length) of the last wait that ran out; see
  // CStimPara8Stim::scheduleNextWait.
  static std::atomic<DWORD> s_dwRTScheduledEnd;

 private:
  void copyFrom(const CStimPara& other);
};

class CStimPara00SelfRandom : public CStimPara {
  DECLARE_DYNAMIC(CStimPara00SelfRandom)

 public:
  // The self-random object; with `create` made with its defaults when missing ("Is memory
  // enough?!" and null when that fails).
  CStimSelfRandomqv* getSelfRandom(int create);
  // 0 without object or when not applied; else 1 with overthrow on, 2 with it off.
  int hasSelfRandomStimTime() const;
  float hasSelfRandomStimIntvl() const;
  // A drawn time, or -1.0 when not applied.
  float getSelfRandomStimTime() const;
  float getSelfRandomStimIntvl() const;
  // "None", "No Apply", "%f~%f" or "OT(%f~%f)".
  CString getSelfRandomInfoStimTime() const;
  CString getSelfRandomInfoStimIntvl() const;
};

class CStimPara1Response : public CStimPara00SelfRandom {
  DECLARE_DYNAMIC(CStimPara1Response)

 public:
  CStimPara1Response();

  virtual int checkResponse(CResponsePackageqv* pkg);

  int addResonsePackage(CResponsePackageqv* pkg);  // 0 for null, else 1
  int getTotalResponsePkgs() const { return static_cast<int>(m_arrResponsePkg.GetSize()); }
  // -1: the current one; an index outside the list is clamped and becomes current. Null for an
  // empty list.
  CResponsePackageqv* getResponsePkg(int index);
  // Removes (does not delete) the package at the index (-1: the current one); the current index.
  int deleteResponsePkg(int index);
  CResponsePackageqv* getSelectedResponsePkg(CListCtrl* list);
  int deleteSelectedResponsePkg(CListCtrl* list);
  CResponsePackageqv* getDefaultNoActionResponsePkg() const { return m_pDefaultNoActionRspPkg; }
  int setDefaultNoActionResponsePkg(CResponsePackageqv* pkg);
  int setListID2CurentResponsePkg(int listId);
  CString getResponseDevices() const;
  int resetRunTimeRspPkg();
  int _releaseResponse();
};

class CStimPara2Trigger : public CStimPara1Response {
  DECLARE_DYNAMIC(CStimPara2Trigger)

 public:
  ~CStimPara2Trigger() override;

  virtual CString getTriggerInfo();

  // The item's trigger through the facade: the number of routes that sent it. 0 when nothing
  // went out (no facade, package disabled, every route failed); the recording log then gets
  // "No Trig \n" or "trigger not sent \n".
  int sendTrig();
  int sendTrigX(CTriggerPackageqv* pkg);
  CTriggerPackageqv* getTriggerPackage() { return &m_TriggerPackage; }
  int setTriggerPackage(CTriggerPackageqv* pkg);
  int setTrgValue2TrgPkg(int nt, int pp, int sp, int usb);
  int getTrigPkgValue(int& nt, int& pp, int& sp, int& usb);
  // The trigger a settings dialog shows: the package's first value when positive, else its
  // second when positive; otherwise `shown` keeps what it holds.
  template <class T>
  void showTrigger(T& shown) {
    int nt = 0, pp = 0, sp = 0, usb = 0;
    getTrigPkgValue(nt, pp, sp, usb);
    if (nt > 0)
      shown = static_cast<T>(nt);
    else if (pp > 0)
      shown = static_cast<T>(pp);
  }
  int setupTriggerPkg();
  int setupTriggerPkgX(CTriggerPackageqv* pkg);
  int _releaseTrigger();

  static int seTriggerResponseFace(CTriggerResponseFaceqv* face);
  static CTriggerResponseFaceqv* getTriggerResponseFaceqv();
};

class CStimPara3InputRouteTrig : public CStimPara2Trigger {
  DECLARE_DYNAMIC(CStimPara3InputRouteTrig)

 public:
  // Stores the package and takes over its routing switch (routing off for null); 0.
  static int setInputRouteTrigPackageqv(CInputRouteTrigPackageqv* pkg);
  static CInputRouteTrigPackageqv* getInputRouteTrigPackageqv();
  static int setRouting4Input(int on);
  static int getRouting4Input();
  static int inputRouteTrig(CResponsePackageqv* pkg);
  // The input-route dialog on `pkg`; true on OK (the routing switch taken from the dialog).
  static int setupInputRouteTrigPkg(CInputRouteTrigPackageqv* pkg);
};

class CStimPara4SndInput : public CStimPara3InputRouteTrig {
  DECLARE_DYNAMIC(CStimPara4SndInput)

 public:
  static int setMonitorSnd(int on);
  static int getMonitorSnd();
};

// The log lines of stimuli, intervals and responses.
class CStimPara6log : public CStimPara4SndInput {
  DECLARE_DYNAMIC(CStimPara6log)

 public:
  // Each writes its line when the log records (time from *t, else the clock) and returns 1.
  virtual int logRecordStim(DWORD* t);
  virtual int logRecordIntvl(DWORD* t);
  virtual int logRecordStimBP(DWORD* t);
  virtual int logRecordIntvlBP(DWORD* t);

  static int setStimLogqv(CStimLogqv* log);
  static CStimLogqv* getStimLogqv();
  static int isLogRecording();
  static int setLogRecording(bool on);
  static int logRecordBegin(const CString& caption);
  static int logRecordEnd(const CString& caption);
  static int logRecordResponse(const CString& text, DWORD* t);

  // While one lives, the log takes no lines from the calling thread (isLogRecording is 0 there);
  // other threads keep logging and the log's own switch stays as it is.
  class ThreadLogPause {
   public:
    ThreadLogPause();
    ~ThreadLogPause();
    ThreadLogPause(const ThreadLogPause&) = delete;
    ThreadLogPause& operator=(const ThreadLogPause&) = delete;

   private:
    bool m_previous;
  };

 protected:
  // Appends a line to the log when it records.
  static void appendLogLine(const CString& line);

 private:
  static int prepareLogfile(CStimLogqv* log);
  static int openLogFile();
  static int renewLogFile();
  static int closeLogFile();
  static int logFileSetupNew();
};

class CStimPara7PushStart : public CStimPara6log {
  DECLARE_DYNAMIC(CStimPara7PushStart)

 public:
  static int setEnablePushStart(int on);  // the previous switch
  static int setPushStartKeyPressed(int pressed);  // the enable switch
  static int isPushStartKeyPressed();
};

// The shared wait between presentations.
class CStimPara8Stim : public CStimPara7PushStart {
  DECLARE_DYNAMIC(CStimPara8Stim)

 public:
  virtual int sendStim(DWORD& t) = 0;
  virtual int sendInterval(DWORD& t) = 0;

  static int setRTStimTimePoint(DWORD t);
  static DWORD getRTStimTimePoint();
  static int setRTNextWaitTime(DWORD ms);
  static DWORD getRTNextWaitTime();
  static int setRTStop(bool stop);
  static int getRTStop();
  static int setStimStatus(int status);
  static int getStimStatus();
  // Waits until the wait length has passed since the time point (a time point ahead of the clock
  // is waited for): 1 then, 0 when a stop is requested first. Sleeps on the clock in use in slices of at most 1 ms, checking the stop
  // request after each, and spins only for the last half millisecond.
  static int waitPrevious2End();
  // The wait of a frame onset: it ends just before the planned onset (time point + wait
  // length), so that the frame flips at the first vertical blank at or after the plan, also at
  // one falling exactly on it. The plan, not the flip, is where the next wait counts from, so
  // quantised onsets do not drift. 0 when stopped.
  static int waitOnsetFrame();
  // The planned end of the last wait that ran out (its time point plus its wait length).
  static DWORD getRTScheduledEnd();
  // Counts the next wait from the planned end of the previous one instead of from a stamp
  // taken after the onset, so that a run keeps the schedule t0 + sum of the durations however
  // late single onsets come; 1.
  static int scheduleNextWait(DWORD ms);
};

class CStimPara9File : public CStimPara8Stim {
  DECLARE_DYNAMIC(CStimPara9File)

 public:
  static constexpr const char* kTag = "STIMPARA";
  static constexpr int kVersion20070402 = 20070402;
  static constexpr int kVersion20140908 = 20140908;

  virtual int serialize(CArchive& ar) = 0;

  // The file name of a path without folder and extension.
  static CString getFileName4FilePath(const CString& path);

 protected:
  // Stores or loads the record. 1; 0 for a wrong tag or version (with its message) or a damaged
  // or truncated record, which leave the item unchanged. Loading never changes the class-wide
  // run state: the stored routing, monitoring, wait and stop values are read and dropped.
  int serializeParaqv(CArchive& ar);

 private:
  // What a load reads, put in place only when the whole record was read.
  struct LoadedBody;
  int _01serializeStimParaBasic(CArchive& ar, LoadedBody* loaded, bool withTrialShowed);
  int _02serializeStimSelfRandom(CArchive& ar, LoadedBody* loaded);
  int serialize20070402(CArchive& ar, LoadedBody& loaded);
  int serialize20140908(CArchive& ar, LoadedBody* loaded);
};

class CStimParaqv : public CStimPara9File {
  DECLARE_DYNAMIC(CStimParaqv)

 public:
  // Stores the item now running; gives the run status.
  static int setStimParaCurrentRunTime(CStimParaqv* item);
  static CStimParaqv* getStimParaCurrentRunTime();
  // The "Basic Stimulation Setup" dialog on this item (name locked when asked); true on OK.
  bool showBasicStimSetup(bool lockName);
};
