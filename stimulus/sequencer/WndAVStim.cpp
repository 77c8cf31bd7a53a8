// The stimulus window: creation, the operator's keys, the sign, and the run and stop threads.
#include "stimulus/sequencer/WndAVStim.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/Keyboard.h"
#include "afxui/MouseInput.h"
#include "afxui/WndClass.h"
#include "d3d11gl/DXGI.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimPara.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "stimulus/sound/SoundDeck/DSndCapture.h"

#include <algorithm>

namespace {

// Posted to the window by its threads so that showing, hiding and timers stay on its thread.
constexpr UINT kRunEndedMessage = 0x0400 + 20;   // the run ended without a stop request
constexpr UINT kStopDoneMessage = 0x0400 + 21;   // the stop thread saw the run end
constexpr UINT kRButtonDown = 0x0204;            // WM_RBUTTONDOWN

}  // namespace

CWndAVStimqv::CWndAVStimqv() = default;

CWndAVStimqv::~CWndAVStimqv() {
  if (m_bRunThreadGoing.load()) CStimPara8Stim::setRTStop(true);  // a run still going ends now
  joinRun();
  std::thread stop;
  {
    std::lock_guard<std::mutex> lock(m_threadLock);
    stop = std::move(m_stopThread);
  }
  if (stop.joinable()) stop.join();
  sndMonitorStop();
  if (m_hWnd) DestroyWindow();
}

void CWndAVStimqv::joinRun() {
  std::thread run;
  {
    std::lock_guard<std::mutex> lock(m_threadLock);
    run = std::move(m_runThread);
  }
  if (run.joinable()) run.join();
}

bool CWndAVStimqv::initStimModeWnd(CWnd* parent) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  return CreateEx(WS_EX_TOPMOST, nullptr, u"Quillon-AVSWndQV", WS_POPUP, 0, 0, width, height,
                  parent ? parent->GetSafeHwnd() : nullptr, 0) != FALSE;
}

bool CWndAVStimqv::startSignTimer() { return SetTimer(kTimerId, 600) != 0; }

namespace {
// The frames go to the stimulus window's GL surface, a window of its own over the same screen:
// it is kept above this window, which only takes the keys and the mouse.
void raiseStimulusOutput() {
  if (auto* window = dynamic_cast<CStimWindowOutput*>(d3d11gl::currentProvider())) window->raise();
}
void hideStimulusOutput() {
  if (auto* window = dynamic_cast<CStimWindowOutput*>(d3d11gl::currentProvider())) window->hide();
}
}  // namespace

int CWndAVStimqv::startStimModeWnd(CD3Dstimqv* presenter, CDirectSndDeviceqv* sound) {
  ShowWindow(SW_SHOW);
  m_bShown = true;
  SetForegroundWindow();
  SetFocus();
  raiseStimulusOutput();
  m_pD3Dstim = presenter;
  m_pDirectSndDevice = sound;
  m_nRunState = 1;
  startSignTimer();
  return 1;
}

int CWndAVStimqv::restoreWindow() {
  ShowWindow(SW_RESTORE);
  m_bShown = true;
  UpdateWindow();
  SetFocus();
  raiseStimulusOutput();
  m_nRunState = 1;
  startSignTimer();
  return 1;
}

int CWndAVStimqv::setPush_StartTime(double ms) {
  m_dPushStartTime = std::max(ms, 0.0);
  return 1;
}

int CWndAVStimqv::setInterSessionTime(double ms) {
  m_dInterSessionTime = std::max(ms, 0.0);
  return 1;
}

int CWndAVStimqv::reset() {
  m_nRunState = 1;
  m_ppAVSStimQueue = nullptr;
  m_nCurrentQueue = 0xFFFFFFFFu;
  m_nQueueCount = 0;
  return 1;
}

CAVSStimQueueqv* CWndAVStimqv::currentElement() const {
  const unsigned j = m_nCurrentQueue.load();
  if (!m_ppAVSStimQueue || j >= m_nQueueCount.load()) return nullptr;
  return m_ppAVSStimQueue[j];
}

// ---- drawing ----

template <typename Draw>
int CWndAVStimqv::drawOnScreen(Draw&& draw) {
  if (!m_hStimEvent.ResetEvent()) return 0;
  int result = 0;
  if (CDC* dc = m_pD3Dstim->getDCback(1)) {
    draw(dc);
    if (m_pD3Dstim->releaseDCback()) {
      m_pD3Dstim->_06present();
      result = 1;
    }
  }
  m_hStimEvent.SetEvent();
  return result;
}

int CWndAVStimqv::showUsage() {
  if (m_nRunState.load() != 1 || !m_pD3Dstim) return 1;
  return drawOnScreen([this](CDC* dc) {
    if (!m_pStimInfoData) return;
    CRect rect;
    GetClientRect(&rect);
    m_pStimInfoData->m_pCtlKeys = m_pCtlKeys;
    m_pStimInfoData->showStartStopResetSign(dc, rect);
  });
}

int CWndAVStimqv::showVisualProgressInfo() {
  if (!m_pD3Dstim) return 0;
  return drawOnScreen([this](CDC* dc) {
    const DWORD count = m_nQueueCount.load(), current = m_nCurrentQueue.load();
    // The text stands at the corner whatever the rectangle: the window's geometry is not read
    // on the run thread.
    if (m_pStimInfoData) {
      m_pStimInfoData->showVisualProgressInfo(dc, CRect(), count, current);
    } else {
      dc->TextOut(0, 0, CStimInfoDataqv::progressText(count, current));
    }
  });
}

CFont* CWndAVStimqv::prepareVisualProgressInfo() {
  if (!m_pD3Dstim) return nullptr;
  drawOnScreen([this](CDC* dc) {
    if (m_pStimInfoData) m_pStimInfoData->getFont(dc);
  });
  return nullptr;
}

int CWndAVStimqv::endVisualProgressInfo(CFont* font) {
  if (!m_pD3Dstim) return 0;
  return drawOnScreen([this, font](CDC* dc) {
    if (m_pStimInfoData) m_pStimInfoData->setFont(font, dc);
  });
}

// ---- start and stop ----

int CWndAVStimqv::checkQueueRunnable() {
  for (unsigned j = 0; j < m_nQueueCount.load(); ++j) {
    CAVSStimQueueqv* e = m_ppAVSStimQueue[j];
    CAssembleAVSStimqv* entry = e ? e->m_pAVSStim : nullptr;
    if (!entry || !entry->getStimFace()) continue;  // skipped by the run loop
    if (!CAssembleAVSStim09File::facadeKind(entry->getStimMode()).create) {
      CString text;
      text.Format(u"%s items cannot be presented here: the queue cannot run.",
                  CAssembleAVSStim::modeNameOf(entry->getStimMode()).GetString());
      AfxMessageBox(text);
      return static_cast<int>(j);
    }
  }
  return -1;
}

int CWndAVStimqv::startStim() {
  const int state = m_nRunState.load();
  if (state == 3) return 0;
  if (state == 2) {
    CStimPara7PushStart::setPushStartKeyPressed(1);
    return 0;
  }
  if (!m_ppAVSStimQueue || m_nQueueCount.load() == 0) {
    m_strStatus = CString("Stimulation queue error");
    return 0;
  }
  if (m_bRunThreadGoing.load()) return 0;  // the previous run is still ending
  if (checkQueueRunnable() >= 0) {
    m_strStatus = CString("Stimulation queue error");
    return 0;
  }
  KillTimer(kTimerId);
  m_nRunState = 2;
  CStimPara7PushStart::setPushStartKeyPressed(0);
  joinRun();  // a run that has ended
  // The output's GL context (the stimulus window's or a headless one) is held by the thread
  // that drew last (preparations, the sign): it is let go here so that the run thread can take
  // it for the stimuli.
  if (auto* output = d3d11gl::currentProvider()) output->releaseContext();
  m_hStimEvent.ResetEvent();
  m_bRunThreadGoing = true;
  std::lock_guard<std::mutex> lock(m_threadLock);
  m_runThread = std::thread([this] { runThread(); });
  return 1;
}

void CWndAVStimqv::runThread() {
  showPreface();
  CStimPara6log::logRecordBegin(m_strRunCaption);
  if (m_bMonitorSnd) sndMonitorStart();
  // A background sound to be played once starts here as well as a looping one: called only
  // for a looping sound, a sound the host set to play once would never be played.
  playBackgroundSndLoop();
  // The clock's resolution needs no raising here (m_bTimePeriod, m_nTimePeriod are kept for
  // the host): the waits sleep on the afx clock to their deadline.
  if (m_bShowProgress) {
    CFont* font = prepareVisualProgressInfo();
    stimAsynThreadBegin(true);
    endVisualProgressInfo(font);
  } else {
    stimAsynThreadBegin(false);
  }
  sndMonitorStop();
  if (m_pBkgrndSnd) stopPlayBackgroundSnd();
  CStimPara6log::logRecordEnd(m_strRunCaption);
  showEndnote();
  const bool stopped = CStimPara8Stim::getRTStop() != 0;
  // A context this thread still holds (GL work after its last frame) goes back before it ends,
  // so that the window's thread can draw the sign again.
  if (auto* output = d3d11gl::currentProvider()) output->releaseContext();
  m_bRunThreadGoing = false;
  m_hStimEvent.SetEvent();
  if (!stopped) PostMessage(kRunEndedMessage);
}

void CWndAVStimqv::stimAsynThreadBegin(bool progress) {
  m_nRunState = 3;
  CAVSStimQueueqv** queue = m_ppAVSStimQueue;
  const unsigned count = m_nQueueCount.load();
  for (int s = 0; s < m_nSessions; ++s) {
    if (CStimPara8Stim::getRTStop()) break;
    const DWORD lead = static_cast<DWORD>(s == 0 ? m_dPushStartTime : m_dInterSessionTime);
    // Every session starts its own schedule at the moment it begins; each later onset is then
    // due at that moment plus the waits before it, however late earlier onsets came.
    if (queue[0] && queue[0]->m_pAVSStim && queue[0]->m_pAVSStim->getStimFace()) {
      CStimPara8Stim::setRTStimTimePoint(timeGetTime());
      CStimPara8Stim::setRTNextWaitTime(lead);
    }
    for (unsigned j = 0; j < count; ++j) {
      if (CStimPara8Stim::getRTStop()) break;
      m_nCurrentQueue = j;
      CAVSStimQueueqv* e = queue[j];
      const bool hasFace = e && e->m_pAVSStim && e->m_pAVSStim->getStimFace();
      DWORD t1 = timeGetTime();
      const int stimOk = hasFace ? e->sendStim(t1) : 0;
      if (!stimOk && m_bStopOnStimFail) break;
      if (hasFace) CStimPara8Stim::scheduleNextWait(static_cast<DWORD>(e->m_nStimWait));
      if (progress) showVisualProgressInfo();
      DWORD t2 = timeGetTime();
      const int intvlOk = hasFace ? e->sendInterval(t2) : 0;
      if (!intvlOk && m_bStopOnIntvlFail) break;
      if (hasFace) CStimPara8Stim::scheduleNextWait(static_cast<DWORD>(e->m_nIntvlWait));
    }
    CStimPara8Stim::waitPrevious2End();
  }
  m_nRunState = 4;
}

int CWndAVStimqv::stopStim() {
  const int state = m_nRunState.load();
  if (state == 1) KillTimer(kTimerId);
  if (state == 3 || state == 2) CStimPara8Stim::setRTStop(true);
  std::lock_guard<std::mutex> lock(m_threadLock);
  if (m_stopThread.joinable()) return 1;  // a stop is under way
  m_stopThread = std::thread([this] { stopThread(); });
  return 1;
}

void CWndAVStimqv::stopThread() {
  // The window is hidden only once the run has ended: the stop request ends every wait of the
  // run at once, so this takes no longer than the item being presented.
  joinRun();
  PostMessage(kStopDoneMessage);
}

bool CWndAVStimqv::waitRunEnded(DWORD timeoutMs) {
  const uint64_t end = afx::processClock().nowUs() + uint64_t(timeoutMs) * 1000;
  while (m_bRunThreadGoing.load()) {
    if (afx::processClock().nowUs() > end) return false;
    afx::processClock().sleepUntilUs(afx::processClock().nowUs() + 1000);
  }
  joinRun();
  return true;
}

// ---- sound monitoring ----

int CWndAVStimqv::sndMonitorStart() {
  if (!CStimPara4SndInput::getMonitorSnd()) return 0;
  if (m_monitorThread.joinable()) return 1;
  if (!m_pSndCapture) m_pSndCapture = std::make_unique<CDSndCaptureqvStream>();
  m_bSndMonitorRunning = 1;
  m_monitorThread = std::thread([this] { sndMonitorThread(); });
  return 1;
}

void CWndAVStimqv::sndMonitorThread() {
  CDSndCaptureqvStream* stream = m_pSndCapture.get();
  m_SoundPkg.initSoundMonitor();
  if (!m_SoundPkg.getSndBuffer() || !stream->initCapture2stream(m_SoundPkg.m_wfxCapture,
                                                                static_cast<DWORD>(m_SoundPkg.m_nSndBufferLength)) ||
      !stream->startCaptureStream()) {
    m_bSndMonitorRunning = 0;
    return;
  }
  // The capture device delivers in periods of a few milliseconds: the thread sleeps between
  // two reads instead of polling without pause.
  constexpr uint64_t kReadEveryUs = 2000;
  afx::Clock& clock = afx::clock();
  while (m_bSndMonitorRunning.load() && m_bShown.load()) {
    const int ringSize = m_SoundPkg.getSndRingSize();
    // A write index at the ring's end is its start: the new bytes go there.
    const int oldWrite = m_SoundPkg.m_nSndWriteIndex >= ringSize ? 0 : m_SoundPkg.m_nSndWriteIndex;
    int writePos = oldWrite;
    if (stream->getRecordNewStreamData(m_SoundPkg.getSndBuffer(), static_cast<DWORD>(ringSize), writePos, false)) {
      // The new samples are those from the old write index to the new one: only they are examined.
      m_SoundPkg.m_nSndReadIndex = oldWrite;
      m_SoundPkg.m_nSndWriteIndex = writePos;
      sndMonitorTrigCheck();
    }
    std::unique_lock<std::mutex> lock(m_monitorLock);
    clock.waitUntil(lock, m_monitorWake, clock.nowUs() + kReadEveryUs, [&] { return !m_bSndMonitorRunning.load(); });
  }
  stream->stopCaptureStream();
  m_bSndMonitorRunning = 0;
}

int CWndAVStimqv::sndMonitorStop() {
  {
    std::lock_guard<std::mutex> lock(m_monitorLock);
    m_bSndMonitorRunning = 0;
  }
  m_monitorWake.notify_all();
  if (m_monitorThread.joinable()) m_monitorThread.join();
  return 0;
}

int CWndAVStimqv::sndMonitorTrigCheck() {
  CAVSStimQueueqv* e = currentElement();
  if (m_SoundPkg.hasValideNewSndData() && m_nRunState.load() == 3 && e) e->checkResponse(&m_SoundPkg);
  return 0;
}

// ---- keys and mouse ----

int CWndAVStimqv::processFlowCntrlKeys(UINT key, UINT, UINT) {
  const UINT start = m_pCtlKeys ? static_cast<UINT>(m_pCtlKeys->m_nStartKey) : VK_RETURN;
  const UINT stop = m_pCtlKeys ? static_cast<UINT>(m_pCtlKeys->m_nStopKey) : VK_ESCAPE;
  if (key == start) {
    CStimPara8Stim::setRTStop(false);
    startStim();
    return 1;
  }
  if (key == stop) {
    CStimPara8Stim::setRTStop(true);
    stopStim();
    return 1;
  }
  return 0;
}

int CWndAVStimqv::processKeyboardResponse(UINT key, UINT, UINT) {
  CAVSStimQueueqv* e = currentElement();
  if (m_nRunState.load() != 3 || !e) return 0;
  m_KeyboardPkg.recordKeystroke(key);
  CStimPara3InputRouteTrig::inputRouteTrig(&m_KeyboardPkg);
  e->checkResponse(&m_KeyboardPkg);
  m_KeyboardPkg.resetResponsePkg();
  return 0;
}

void CWndAVStimqv::onKey(UINT key, UINT repeat, UINT flags) {
  if (m_nRunState.load() == 3) {
    processKeyboardResponse(key, repeat, flags);
    processFlowCntrlKeys(key, repeat, flags);
    CString line;
    line.Format(u"Keyboard:%c (RepCnt:%d  Flag:%d) \n", static_cast<int>(key), static_cast<int>(repeat),
                static_cast<int>(flags));
    DWORD t = timeGetTime();
    CStimPara6log::logRecordResponse(line, &t);
    return;
  }
  processFlowCntrlKeys(key, repeat, flags);
}

void CWndAVStimqv::onMouse(bool left, CPoint point) {
  CAVSStimQueueqv* e = currentElement();
  if (m_nRunState.load() != 3 || !e) return;
  if (left) m_MousePkg.recordLeftMouseDown(point);
  else m_MousePkg.recordRightMouseDown(point);
  CStimPara3InputRouteTrig::inputRouteTrig(&m_MousePkg);
  e->checkResponse(&m_MousePkg);
  m_MousePkg.resetResponsePkg();
  DWORD t = timeGetTime();
  CStimPara6log::logRecordResponse(CString(left ? "Mouse Left Down" : "Mouse Right Down"), &t);
}

BOOL CWndAVStimqv::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)) {
    WindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;  // the key is taken: no character message follows it
  }
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CWndAVStimqv::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Keys are compared by their key codes, so that function and arrow keys work too.
      onKey(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>(lParam >> 16));
      return 0;
    case WM_LBUTTONDOWN:
    case kRButtonDown:
      onMouse(message == WM_LBUTTONDOWN,
              CPoint(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)));
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId) {
        if (m_nRunState.load() == 1) showUsage();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      ::SetCursor(nullptr);  // no cursor over the stimulus screen
      return TRUE;
    case kRunEndedMessage:
      joinRun();
      if (!CStimPara8Stim::getRTStop()) {
        m_nRunState = 1;
        startSignTimer();
        showUsage();
      }
      return 0;
    case kStopDoneMessage: {
      std::thread stop;
      {
        std::lock_guard<std::mutex> lock(m_threadLock);
        stop = std::move(m_stopThread);
      }
      if (stop.joinable()) stop.join();
      KillTimer(kTimerId);
      if (IsWindowVisible()) ShowWindow(SW_HIDE);
      hideStimulusOutput();  // its last frame would stay over the operator's screen
      m_bShown = false;
      if (m_pOwnerWnd) {
        m_pOwnerWnd->UpdateWindow();
        m_pOwnerWnd->SetActiveWindow();
        m_pOwnerWnd->SendMessage(kClosedMessage, 0, 0);
      }
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
