// CWndAVStimqv: the full-screen window in which a paradigm runs. It shows the operator's
// blinking start and stop sign while idle, plays the run queue on a run thread when the start
// key is pressed, collects keyboard and mouse responses and stops on the stop key.
#pragma once

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/Event.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Wnd.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CAVSStimQueueqv;
class CD3Dstimqv;
class CDSndCaptureqvStream;
class CFont;
class CDirectSndDeviceqv;
class CStimFaceqvAuditoryqv;
class CStimFaceqvVisualqv;
class CStimInfoDataqvx;
class CStimWndCtlKeyqv;

class CWndAVStimqv : public CWnd {
 public:
  static constexpr UINT kTimerId = 600;
  static constexpr UINT kClosedMessage = 0x0400 + 9;  // WM_USER + 9, to the owner

  CWndAVStimqv();
  ~CWndAVStimqv() override;  // ends and joins the run and stop threads

  // The top-most pop-up window over the primary screen; true when created.
  bool initStimModeWnd(CWnd* parent);
  // Shows the window with its sign and waits for the operator's keys; 1.
  int startStimModeWnd(CD3Dstimqv* presenter, CDirectSndDeviceqv* sound);
  int restoreWindow();
  // Starts a run on the run thread: 1 when started; 0 while running, when a start is pending
  // (the push-start key is marked), or without a queue ("Stimulation queue error").
  int startStim();
  // Requests the stop and starts the stop thread, which waits for the run to end, then hides
  // the window and tells the owner; 1.
  int stopStim();
  // The start and stop keys (virtual-key codes): 1 when the key was one of them.
  int processFlowCntrlKeys(UINT key, UINT repeat, UINT flags);
  int processKeyboardResponse(UINT key, UINT repeat, UINT flags);
  // Microphone monitoring during a run (when the class-wide switch is on): the monitor thread
  // reads the capture stream into the sound package and lets the current item check it.
  int sndMonitorStart();  // 1 when the monitor runs, 0 when off or the stream cannot be made
  int sndMonitorStop();   // ends and joins the monitor thread; 0
  int sndMonitorTrigCheck();
  // Background sound during a run (WndAVStimNotes.cpp). playBackgroundSndLoop: 1 when none is
  // to be played; otherwise the item is prepared and its loop started (or, not looping, the
  // sound presented once): that result. stopPlayBackgroundSnd: stops and cleans the item, 1;
  // 0 without one.
  int playBackgroundSndLoop();
  int stopPlayBackgroundSnd();
  int setBackgroundSndPlayInfo(bool play, bool loop);
  // The notes before and after a run: the visual note shown, then the auditory notice sound
  // played, each when its switch and item are set; the number of notes given (0 to 2).
  int showPreface();
  int showEndnote();
  // Drawing on the stimulus screen through the presenter's back buffer, each between a reset
  // and a set of m_hStimEvent (0 when the reset fails); 1 when the frame was presented.
  // showUsage: the operator's sign over the client area, only while idle (else 1 at once).
  int showUsage();
  // "count --> current" at the top-left corner in the info font.
  int showVisualProgressInfo();
  // Selects the info font into the back buffer; null (the previous font is not kept).
  CFont* prepareVisualProgressInfo();
  // Selects the font back into the back buffer.
  int endVisualProgressInfo(CFont* font);
  int setPush_StartTime(double ms);
  int setInterSessionTime(double ms);
  int reset();
  int addReferenceStim() { return ++m_nReferenceStim; }
  int removeReferenceStim() { return --m_nReferenceStim; }
  // Waits (at most timeoutMs) until no run thread is going; true when none is.
  bool waitRunEnded(DWORD timeoutMs);

  // Host settings.
  int m_nSessions = 1;
  std::atomic<unsigned> m_nQueueCount{0};
  CAVSStimQueueqv** m_ppAVSStimQueue = nullptr;  // not owned
  int m_bShowProgress = 0;
  CWnd* m_pOwnerWnd = nullptr;
  int m_bStopOnStimFail = 0;
  int m_bStopOnIntvlFail = 0;
  CString m_strRunCaption;
  int m_bTimePeriod = 1;
  int m_nTimePeriod = 1;
  CStimInfoDataqvx* m_pStimInfoData = nullptr;  // not owned
  CStimWndCtlKeyqv* m_pCtlKeys = nullptr;       // not owned
  bool m_bMonitorSnd = false;
  // Background sound (set through setBackgroundSndPlayInfo) and notes; the items are the host's.
  int m_bLoopBkgrndSnd = 0;
  int m_bPlayBkgrndSnd = 0;
  CStimFaceqvAuditoryqv* m_pBkgrndSnd = nullptr;
  CStimFaceqvVisualqv* m_pPrefaceVisual = nullptr;
  int m_bPrefaceVisual = 0;
  CStimFaceqvVisualqv* m_pEndnoteVisual = nullptr;
  int m_bEndnoteVisual = 0;
  CStimFaceqvAuditoryqv* m_pPrefaceAuditory = nullptr;
  int m_bPrefaceAuditory = 0;
  CStimFaceqvAuditoryqv* m_pEndnoteAuditory = nullptr;
  int m_bEndnoteAuditory = 0;

  // Run state.
  std::atomic<int> m_nRunState{1};  // 1 idle, 2 start requested, 3 running, 4 ended
  std::atomic<unsigned> m_nCurrentQueue{0xFFFFFFFFu};
  int m_nReferenceStim = 0;
  double m_dPushStartTime = 10.0;
  double m_dInterSessionTime = 10.0;
  CString m_strStatus;
  CD3Dstimqv* m_pD3Dstim = nullptr;
  CDirectSndDeviceqv* m_pDirectSndDevice = nullptr;
  CResponsePackageqv m_KeyboardPkg, m_MousePkg, m_SoundPkg;
  // Reset while a drawing holds the back buffer, and by a run from its start (its progress
  // drawings set it again); set once the run has ended.
  CEvent m_hStimEvent{TRUE, TRUE};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Key presses of the window (they come here before any handler): the key's code.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void onKey(UINT key, UINT repeat, UINT flags);
  void onMouse(bool left, CPoint point);

 private:
  // The first entry of the queue that cannot run here (its item kind is not available), or
  // -1; its message is shown.
  int checkQueueRunnable();
  void runThread();
  // Plays every session of the queue on the absolute schedule.
  void stimAsynThreadBegin(bool progress);
  void stopThread();
  void joinRun();
  bool startSignTimer();
  template <typename Draw>
  int drawOnScreen(Draw&& draw);
  CAVSStimQueueqv* currentElement() const;
  int giveNotes(CStimFaceqvVisualqv* visual, int showVisual, CStimFaceqvAuditoryqv* auditory, int playAuditory);

  std::mutex m_threadLock;  // the thread objects
  std::thread m_runThread;
  std::thread m_stopThread;
  std::atomic<bool> m_bRunThreadGoing{false};

  void sndMonitorThread();
  std::unique_ptr<CDSndCaptureqvStream> m_pSndCapture;  // made on the first monitored run
  std::thread m_monitorThread;
  std::atomic<int> m_bSndMonitorRunning{0};
  std::mutex m_monitorLock;  // with m_monitorWake: a stop wakes the monitor's wait at once
  std::condition_variable m_monitorWake;
  std::atomic<bool> m_bShown{false};  // the window is shown (read by the monitor thread)
};
