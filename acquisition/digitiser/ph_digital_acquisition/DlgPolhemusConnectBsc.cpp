// The basic Polhemus connection dialog.
#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectBsc.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhSession.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MessageMap.h"

namespace {

// Console for connecting to a Polhemus tracker and trying out its single, continuous, stylus and
// timed capture reads. Buttons change the device through shared ph helper functions, and the
// device answers with window messages that count frames, write them to the log and reset the state
// when output stops. The flags for connection, stylus, continuous, capture and export are bound to
// check boxes, so a data exchange from the controls overwrites them. Device calls are made under
// m_devMutex, which one thread takes again in nested calls such as connectDevice to configure, so
// it has to be recursive.
enum : int {
  IDC_CONNECT = 1107, IDC_DISCONNECT = 1109, IDC_STYLUS = 1112, IDC_STYLUS_STATION = 1110, IDC_TCP = 1163,
  IDC_READ_ONE = 1101, IDC_CONTINUOUS = 1104, IDC_CAPTURE = 1115, IDC_DURATION = 1117, IDC_MIN = 1121,
  IDC_SEC = 1123, IDC_FRAMES = 1108, IDC_ELAPSED = 1119, IDC_USE_SOCK_LIST = 1127, IDC_CLEAR = 1125,
  IDC_LOG = 1106,
};

using afxui::Control;
// The buttons with IDOK and IDCANCEL are "Exit" and "Peek Con...", so OnOK and OnCancel carry
// those actions. WS_GROUP on "min" and then on the frames box encloses the two radio buttons in
// one group, which DDX_Radio needs. A doubled ampersand shows as a single one.
const afxui::DialogTemplateRegistration registerBasic({
    .id = CDlgPolhemusConnectBsc::IDD,
    .caption = "Polhemus Connection (Basic)",
    .cx = 360,
    .cy = 262,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    .controls = {
        {IDC_CONNECT, Control::CheckBox, "Connect", 7, 7, 50, 14},
        {IDC_DISCONNECT, Control::PushButton, "Disconnect", 60, 7, 50, 14},
        {IDC_STYLUS, Control::CheckBox, "Stylus P&&O", 113, 7, 56, 14},
        {IDC_STYLUS_STATION, Control::Edit, "", 172, 7, 20, 14, ES_AUTOHSCROLL},
        {IDC_TCP, Control::CheckBox, "StartTCPExport()", 196, 7, 80, 14},
        {IDC_USE_SOCK_LIST, Control::CheckBox, "Use PDIsock DataList", 280, 7, 76, 14},
        {IDC_READ_ONE, Control::PushButton, "Read one data", 7, 25, 50, 14},
        {IDC_CONTINUOUS, Control::CheckBox, "Continuous P&&O", 60, 25, 62, 14},
        {IDC_CAPTURE, Control::CheckBox, "Start capture", 125, 25, 52, 14},
        {IDC_DURATION, Control::Edit, "", 180, 25, 24, 14, ES_AUTOHSCROLL},
        {IDC_MIN, Control::RadioButton, "min", 207, 27, 24, 10, WS_GROUP},
        {IDC_SEC, Control::RadioButton, "sec", 232, 27, 24, 10},
        {IDC_STATIC, Control::Text, "Frames Rxd", 258, 27, 36, 8},
        {IDC_FRAMES, Control::Edit, "", 296, 25, 30, 14, ES_READONLY | WS_GROUP},
        {IDC_ELAPSED, Control::Edit, "", 328, 25, 28, 14, ES_READONLY},
        {IDOK, Control::PushButton, "Exit", 7, 43, 50, 14},
        {IDCANCEL, Control::PushButton, "Peek Con...", 60, 43, 50, 14},
        {IDC_CLEAR, Control::PushButton, "Clear Display", 113, 43, 56, 14},
        {IDC_LOG, Control::Edit, "", 7, 62, 346, 193,
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPolhemusConnectBsc, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgPolhemusConnectBsc, CDialogEx)
  ON_BN_CLICKED(IDC_CONNECT, &CDlgPolhemusConnectBsc::OnConnect)
  ON_BN_CLICKED(IDC_DISCONNECT, &CDlgPolhemusConnectBsc::OnDisconnect)
  ON_BN_CLICKED(IDC_READ_ONE, &CDlgPolhemusConnectBsc::OnReadOne)
  ON_BN_CLICKED(IDC_CONTINUOUS, &CDlgPolhemusConnectBsc::OnContinuous)
  ON_BN_CLICKED(IDC_STYLUS, &CDlgPolhemusConnectBsc::OnStylus)
  ON_BN_CLICKED(IDC_CAPTURE, &CDlgPolhemusConnectBsc::OnCapture)
  ON_BN_CLICKED(IDC_TCP, &CDlgPolhemusConnectBsc::OnTcpExport)
  ON_BN_CLICKED(IDC_CLEAR, &CDlgPolhemusConnectBsc::OnClearDisplay)
  ON_MESSAGE(WM_PI_RAWDATA_READY, &CDlgPolhemusConnectBsc::OnRawDataReady)
  ON_MESSAGE(WM_PI_DATA_STARTED, &CDlgPolhemusConnectBsc::OnDataStarted)
  ON_MESSAGE(WM_PI_DATA_STOPPED, &CDlgPolhemusConnectBsc::OnDataStopped)
  ON_MESSAGE(WM_PI_RAWDATA_WARNING, &CDlgPolhemusConnectBsc::OnRawDataWarning)
  ON_WM_TIMER()
  ON_WM_SIZE()
END_MESSAGE_MAP()

BYTE* CDlgPolhemusConnectBsc::motionBuffer() {
  // One zeroed buffer for the whole process, made on the first call and kept until exit. Every
  // instance of this dialog gets the same memory, so a capture in one overwrites what another left
  // there.
  static std::unique_ptr<BYTE[]> g_pMotionBuf(new BYTE[BUFFER_SIZE]());
  return g_pMotionBuf.get();
}

CDlgPolhemusConnectBsc::CDlgPolhemusConnectBsc(CWnd* parent)
    : CDialogEx(IDD, parent), m_pDev(&m_pdiDev), m_pdiSer(7, 0, 1) {
  // Gives the devices the shared motion buffer before any connection is made.
  phPrepareDevices(devices(), motionBuffer(), BUFFER_SIZE);
  // Set before setupDataList, which can already write to the log.
  m_log.limit = 8192;
  setupDataList();
}

CDlgPolhemusConnectBsc::~CDlgPolhemusConnectBsc() {
  // Output still running would post to a window that is gone.
  m_pdiDev.StopContPno();
  // Both devices are stopped, not just the one m_pDev points to. The window is destroyed
  // afterwards, while the members its handlers use still exist.
  m_pdiFastrak.StopContPno();
  if (GetSafeHwnd()) DestroyWindow();
}

void CDlgPolhemusConnectBsc::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOG, m_edtLog);
  DDX_Check(pDX, IDC_CONNECT, m_bCnxReady);
  DDX_Check(pDX, IDC_STYLUS, m_bStylusOn);
  DDX_Text(pDX, IDC_STYLUS_STATION, m_nStylusStation);
  // Stations are numbered from 1 to 8; a value outside makes UpdateData fail, and startStylusPno
  // then returns before touching the device.
  DDV_MinMaxInt(pDX, m_nStylusStation, 1, 8);
  DDX_Check(pDX, IDC_TCP, m_bTcpExport);
  DDX_Check(pDX, IDC_CONTINUOUS, m_bContOn);
  DDX_Check(pDX, IDC_CAPTURE, m_bCaptureOn);
  DDX_Text(pDX, IDC_DURATION, m_nCaptureDuration);
  // Stores the position in the radio group: 0 for minutes, 1 for seconds. OnDataStarted multiplies
  // by 60 on 0.
  DDX_Radio(pDX, IDC_MIN, m_nCaptureUnit);
  DDX_Text(pDX, IDC_FRAMES, m_strFrames);
  DDX_Text(pDX, IDC_ELAPSED, m_strElapsed);
  DDX_Check(pDX, IDC_USE_SOCK_LIST, m_bUsePdiSockList);
}

BOOL CDlgPolhemusConnectBsc::OnInitDialog() {
  CDialogEx::OnInitDialog();
  phInitConsole(*this, m_edtLog);
  return TRUE;
}

void CDlgPolhemusConnectBsc::addMsg(const CString& text) { m_log.add(&m_edtLog, this, text, true); }

void CDlgPolhemusConnectBsc::addResult(const CString& what) { addMsg(phResultLine(what, *m_pDev)); }

// Bundles the two ways of logging for the helper functions. Both callbacks hold this dialog's
// pointer, so a helper must not keep them beyond the dialog's life.
PhLogTo CDlgPolhemusConnectBsc::logTo() {
  return {[this](const CString& line) { addMsg(line); }, [this](const CString& what) { addResult(what); }};
}

void CDlgPolhemusConnectBsc::connectDevice() {
  std::lock_guard lock(m_devMutex);
  // The result has three cases: 0 is not connected, 2 is connected and still to be configured, and
  // another nonzero value is connected with no configuration done here.
  const int connected = phConnect(devices(), m_strDevice, m_strCnx, this, logTo());
  m_bCnxReady = connected != 0;
  if (connected == 2) configure();
}

void CDlgPolhemusConnectBsc::setupDataList() {
  phSetupDataList(m_nTrackerType, m_pdiMDat, m_nFrameSize, [this](const CString& line) { addMsg(line); });
}

void CDlgPolhemusConnectBsc::configure() {
  // Already held when connectDevice calls this, so the same thread locks it a second time.
  std::lock_guard lock(m_devMutex);
  phConfigure(*m_pDev, m_nTrackerType, m_pdiMDat, m_nFrameSize, m_dwStationMap, logTo());
}

void CDlgPolhemusConnectBsc::readStationMap(bool log) {
  std::lock_guard lock(m_devMutex);
  if (log) phReadStationMap(*m_pDev, m_dwStationMap, logTo());
  else m_pDev->GetStationMap(m_dwStationMap);
}

void CDlgPolhemusConnectBsc::disconnectDevice() {
  std::lock_guard lock(m_devMutex);
  // The flag takes the helper's result, so a nonzero answer leaves the window showing a
  // connection.
  m_bCnxReady = phDisconnect(m_pdiDev, [this](const CString& line) { addMsg(line); });
}

void CDlgPolhemusConnectBsc::showFrames(const BYTE* frames, DWORD size) {
  long damaged = -1;
  // Of a long capture only the lines the log can hold are made.
  const long frameCount = m_nFrameSize > 0 ? long(size / DWORD(m_pdiMDat.frameSize())) : 0;
  const long firstText = frameCount > phparse::kMaxTextFrames ? frameCount - phparse::kMaxTextFrames : 0;
  phparse::walkFrames(
      frames, size, m_pdiMDat,
      [this](const CString& text, bool hadLineEnd, const CPhRxFloatSet&) {
        // A frame without text adds no line. Text without a line end gets one, so the next frame
        // starts on its own line.
        if (!text.IsEmpty()) addMsg(hadLineEnd ? text : text + "\r\n");
        return true;
      },
      damaged, firstText);
  // Counts calls, not frames: a capture of 100 frames shown in one go adds 1.
  ++m_nFramesDisplayed;
}

// Reads one set of frames and builds a point from the first two, the stylus and the reference. It
// returns 1 even when the read fails; the caller sees a failure by the empty text and the zeroed
// results.
int CDlgPolhemusConnectBsc::readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString& text) {
  std::lock_guard lock(m_devMutex);
  // A zero map means that it has not been read yet, so it is fetched once and then reused.
  if (!m_dwStationMap) m_pDev->GetStationMap(m_dwStationMap);
  point = CLxyzRxyz();
  pair.zeroPts();
  text.Empty();
  BYTE* frame = nullptr;
  DWORD size = 0;
  if (!m_pDev->ReadSinglePnoBuf(frame, size)) return 1;
  int index = 0;
  long damaged = -1;
  CPhRxFloatSet scratch;
  phparse::walkFrames(
      frame, size, m_pdiMDat,
      [&](const CString& line, bool hadLineEnd, const CPhRxFloatSet&) {
        text += hadLineEnd ? line : line + "\r\n";
        ++index;
        return true;
      },
      damaged, 0,
      [&]() -> CPhRxFloatSet& { return index == 0 ? pair.receiver1 : index == 1 ? pair.receiver2 : scratch; });
  ++m_nFramesDisplayed;
  if (index >= 2) {
    // makePoint is also given pair, so its two inputs are copied out first and stay unchanged
    // whatever it writes there. With a single frame this is skipped and point keeps its default
    // value.
    const CPhRxFloatSet stylus = pair.receiver1, reference = pair.receiver2;
    phparse::makePoint(stylus, reference, point, pair);
  }
  return 1;
}

void CDlgPolhemusConnectBsc::stopContinuousPno() {
  {
    std::lock_guard lock(m_devMutex);
    // The flag is cleared only if the device really stopped, so after a failure the box still
    // shows running output. The lock is released before the controls are refreshed.
    if (phStopOutput(*m_pDev, false, m_tStop, logTo())) m_bContOn = 0;
  }
  showData();
}

void CDlgPolhemusConnectBsc::startStylusPno() {
  std::unique_lock lock(m_devMutex);
  // With continuous output already running, the station checks and stylus setup are skipped and
  // stylus output is simply requested.
  if (!m_bContOn) {
    if (!UpdateData(TRUE)) return;
    readStationMap(true);
    const int station = m_nStylusStation;
    if (!phStationActive(m_dwStationMap, station)) {
      // Released before the message box, which waits for the user; any other thread needing the
      // device would wait with it.
      lock.unlock();
      AfxMessageBox(phInactiveStationText(station), MB_OK | MB_ICONERROR);
      m_bStylusOn = 0;
      showData();
      return;
    }
    phSetStylusPoint(*m_pDev, station, logTo());
  }
  // The flag takes the result of the start, so a refused start unticks the box when showData runs.
  m_bStylusOn = m_pDev->StartStylusPno(GetSafeHwnd());
  addResult(CString("StartStylusPno"));
  lock.unlock();
  showData();
}

void CDlgPolhemusConnectBsc::stopStylusPno() {
  {
    std::lock_guard lock(m_devMutex);
    if (phStopOutput(*m_pDev, true, m_tStop, logTo())) m_bStylusOn = 0;
  }
  showData();
}

void CDlgPolhemusConnectBsc::startCapture() {
  std::lock_guard lock(m_devMutex);
  phResetForCapture(*m_pDev, motionBuffer(), BUFFER_SIZE, logTo());
  // Forgets the previous capture's first frame, so the span worked out in OnDataStopped belongs to
  // the new one.
  m_pFirstCaptured = nullptr;
  m_dwFirstCapturedSize = 0;
  m_bCaptureOn = m_pDev->StartContPno(GetSafeHwnd());
  addResult(CString("Start Capture...\n"));
}

void CDlgPolhemusConnectBsc::stopCapture() {
  std::lock_guard lock(m_devMutex);
  // Taken before the timer and device calls, so the time they need does not count as capture time.
  m_tStop = phNowSeconds();
  if (m_uIDTimer) {
    if (!KillTimer(m_uIDTimer)) addMsg(CString("KillTimer error!\r\n"));
    // Cleared even if KillTimer failed, so a second call does not try the same id again. When the
    // timer ends a capture, m_bCaptureOn is still set at this point; OnDataStopped tests it to
    // show the result and then clears it.
    m_uIDTimer = 0;
  }
  m_pDev->StopContPno();
  addResult(CString("Stop Capture..."));
}

void CDlgPolhemusConnectBsc::stopTcpExport() {
  std::unique_lock lock(m_devMutex);
  CString line;
  if (phCancelTcpExport(*m_pDev, line)) {
    m_bTcpExport = 0;
    SetDlgItemText(IDC_TCP, CString("StartTCPExport()"));
  } else {
    // Cancelling failed, so the export still runs and the box the user has just cleared is ticked
    // again.
    m_bTcpExport = 1;
  }
  if (m_bUsePdiSockList) phRestoreSockList(*m_pDev, m_nTrackerType, m_pdiMDat, m_nFrameSize, logTo());
  lock.unlock();
  showData();
  addMsg(line);
}

void CDlgPolhemusConnectBsc::OnConnect() {
  connectDevice();
  // The box shows whether the tracker is connected, whatever the click made of it: taking the
  // box into the flag would call a connected tracker unconnected (and, after "Disconnect", the reverse).
  const int connected = m_bCnxReady;
  UpdateData(TRUE);
  m_bCnxReady = connected;
  showData();
  updateButtons();
}

void CDlgPolhemusConnectBsc::OnDisconnect() {
  disconnectDevice();
  const int connected = m_bCnxReady;
  UpdateData(TRUE);
  m_bCnxReady = connected;
  showData();
  updateButtons();
}

void CDlgPolhemusConnectBsc::OnReadOne() {
  std::unique_lock lock(m_devMutex);
  if (!m_dwStationMap) readStationMap(true);
  BYTE* frame = nullptr;
  DWORD size = 0;
  // The frame memory belongs to the device, so the lock is kept until its text has been made.
  if (m_pDev->ReadSinglePnoBuf(frame, size)) showFrames(frame, size);
  addResult(CString("Read Single Polhemus dataset \n"));
}

void CDlgPolhemusConnectBsc::OnContinuous() {
  // Goes by the flag, not the box, and the controls are not read here. showData then sets the box
  // to what the device did.
  if (m_bContOn) {
    stopContinuousPno();
    return;
  }
  {
    std::lock_guard lock(m_devMutex);
    m_bContOn = m_pDev->StartContPno(GetSafeHwnd());
    addResult(CString("StartContPno"));
  }
  showData();
}

void CDlgPolhemusConnectBsc::OnStylus() {
  if (m_bStylusOn) stopStylusPno();
  else startStylusPno();
  CString what;
  what.Format("Toggle StyPno:%d", m_bStylusOn);
  addResult(what);
}

void CDlgPolhemusConnectBsc::OnCapture() {
  // The box goes into the capture flag: set starts a capture, clear stops it.
  if (!UpdateData(TRUE)) return;
  // UpdateData has just put the clicked state into the flag, so unlike the two toggles above this
  // tests the wanted state, not the old one.
  if (m_bCaptureOn) startCapture();
  else stopCapture();
  CString what;
  what.Format("ToggleCapture:%d", m_bCaptureOn);
  addResult(what);
  showData();
}

void CDlgPolhemusConnectBsc::OnTcpExport() {
  if (!UpdateData(TRUE)) return;
  if (!m_bTcpExport) {
    stopTcpExport();
    return;
  }
  std::unique_lock lock(m_devMutex);
  CString line;
  if (phStartTcpExport(*m_pDev, line)) SetDlgItemText(IDC_TCP, CString("CancelTCPExport()"));
  else m_bTcpExport = 0;
  if (m_bUsePdiSockList) {
    phDefaultSockList(*m_pDev, m_pdiMDat, logTo());
    // The data list has been replaced, so the frame size has to follow it; otherwise showFrames
    // would work with a stale size.
    m_nFrameSize = m_pdiMDat.frameSize();
  }
  lock.unlock();
  showData();
  addMsg(line);
}

void CDlgPolhemusConnectBsc::OnClearDisplay() {
  m_log.clear(m_edtLog);
}

void CDlgPolhemusConnectBsc::OnOK() {
  // Answering No leaves the tracker connected when the dialog ends, though the destructor still
  // stops its output.
  if (AfxMessageBox("Close the connection?!", MB_YESNO) == IDYES) disconnectDevice();
  EndDialog(IDOK);
}

// Shows the newest frame without closing the dialog, since the base class is not called; other
// commands sent as IDCANCEL end up here too.
void CDlgPolhemusConnectBsc::OnCancel() {
  BYTE* frame = nullptr;
  DWORD size = 0;
  {
    std::lock_guard lock(m_devMutex);
    if (m_pDev->LastPnoPtr(frame, size)) {
      // Compares addresses, not contents: pressing again while the device still points to the same
      // frame adds no second copy to the log.
      if (frame != m_pLastPeek) {
        showFrames(frame, size);
        m_pLastPeek = frame;
      }
    } else {
      addResult(CString("ReadSinglePnoBuf"));
    }
  }
  updateButtons();
}

void CDlgPolhemusConnectBsc::OnTimer(UINT_PTR id) {
  (void)id;
  // The id is not looked at, so a second timer on this window would also end the capture unless a
  // test were added.
  stopCapture();
}

void CDlgPolhemusConnectBsc::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive before the log control is attached, and there is nothing to move
  // then.
  if (!m_edtLog.GetSafeHwnd()) return;
  CRect r;
  m_edtLog.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the size follows the window: a client area of 700 by 500 gives a
  // log of 680 by 395. Small windows stop at 0 instead of going negative.
  m_edtLog.MoveWindow(r.left, r.top, cx - 20 > 0 ? cx - 20 : 0, cy - 105 > 0 ? cy - 105 : 0);
}

LRESULT CDlgPolhemusConnectBsc::OnDataStarted(WPARAM, LPARAM) {
  addMsg(CString("WM_PI_DATA_STARTED\r\n"));
  m_nFramesRxd = m_nFramesDropped = m_nBytes = 0;
  m_nFramesDisplayed = 0;
  if (m_bCaptureOn) {
    // A duration of 2 in minutes gives 120 seconds. 10 minutes would be 600, is reported as too
    // long for the buffer and cut to 300, so the timer gets 300000 ms.
    int seconds = m_nCaptureDuration * (m_nCaptureUnit == 0 ? 60 : 1);
    if (seconds > 300) {
      addMsg(phBufferShortText(seconds, "g_pMotionBuf", BUFFER_SIZE, 300));
      seconds = 300;
    }
    if (seconds < 1) seconds = 1;  // a zero or negative duration runs for one second
    m_uTimerPeriodMs = UINT(seconds) * 1000;
    // Started when the device reports data, not at the click, so waiting for the device does not
    // shorten the capture.
    m_uIDTimer = SetTimer(kCaptureTimer, m_uTimerPeriodMs);
    addMsg(phCaptureTimerLine(seconds, m_uIDTimer));
    if (!m_uIDTimer) {
      addMsg(CString("Timer error!\r\n"));
      // Without a timer nothing would end the capture on its own, so output is stopped at once.
      stopContinuousPno();
    }
  }
  m_tStart = phNowSeconds();
  updateButtons();
  showData();
  return 0;
}

LRESULT CDlgPolhemusConnectBsc::OnRawDataReady(WPARAM size, LPARAM frameAddress) {
  const BYTE* frame = reinterpret_cast<const BYTE*>(frameAddress);
  const DWORD bytes = DWORD(size);
  addMsg(CString("WM_PI_RAWDATA_READY \r\n"));
  // Counts frame messages received. The number is passed to the helpers below and replaced by the
  // host's own count when a capture ends.
  ++m_nFramesRxd;
  m_nBytes += bytes;
  if (m_bCaptureOn) {
    phCaptureFrame(frame, bytes, int(m_nFramesRxd), m_pFirstCaptured, m_dwFirstCapturedSize, m_tStart, m_strFrames,
                   m_strElapsed, logTo(), [this](const BYTE* f, DWORD n) { showFrames(f, n); });
  } else if (phShowLiveFrame(frame, motionBuffer(), int(m_nFramesRxd), m_bContOn, m_bStylusOn, logTo())) {
    showFrames(frame, bytes);
    // Updated only for frames that are shown, so the frames box can lag behind the true count
    // during live output.
    m_strFrames.Format("%d", int(m_nFramesRxd));
  }
  showData();
  return 0;
}

LRESULT CDlgPolhemusConnectBsc::OnDataStopped(WPARAM, LPARAM) {
  // Written first, while the counters still hold what this window received; the host's count
  // replaces m_nFramesRxd further down.
  addMsg(phStoppedLine("WM_PI_DATA_STOPPED", m_tStop - m_tStart, int(m_nFramesRxd), int(m_nBytes),
                       int(m_nFramesDropped), int(m_nFramesDisplayed.load())));
  std::unique_lock lock(m_devMutex);
  const PhStopState stop = phReadStopState(*m_pDev, logTo());
  if (m_bCaptureOn) {
    if (stop.haveLast) showFrames(stop.last, stop.lastSize);
    if (stop.haveCount) m_nFramesRxd = stop.hostCount;
    else addMsg(CString("Error reading LastHostFrameCount\r\n"));
    m_strFrames.Format("%d", int(stop.hostCount));
    // Starts from the bytes received, and phCaptureSpan may replace it with the distance between
    // the first and last frame.
    DWORD bytes = m_nBytes;
    const BYTE* buf = motionBuffer();
    // The span is used only when both frames lie inside the buffer in capture order.
    phCaptureSpan(m_pFirstCaptured, m_dwFirstCapturedSize, stop, buf, BUFFER_SIZE, m_nTrackerType, bytes, logTo());
    // Limited to the buffer's size, because a long capture can receive more bytes than it holds
    // and the walk would run past its end.
    showFrames(buf, bytes <= BUFFER_SIZE ? bytes : BUFFER_SIZE);
  }
  if (m_bStylusOn) phClearStylusMode(*m_pDev, logTo());
  lock.unlock();
  // Cleared last, because the capture and stylus steps above depend on these flags. One stop
  // message ends all three modes.
  m_bContOn = m_bStylusOn = m_bCaptureOn = 0;
  updateButtons();
  showData();
  return 0;
}

LRESULT CDlgPolhemusConnectBsc::OnRawDataWarning(WPARAM code, LPARAM deviceError) {
  addMsg(phReceivedLine("WM_PI_RAWDATA_WARNING", DWORD(code), DWORD(deviceError)));
  return 0;
}

void CDlgPolhemusConnectBsc::updateButtons() {
  if (!GetSafeHwnd()) return;
  // A single read is barred while any output runs. Capture excludes the other two, but continuous
  // and stylus output may run together, so with continuous on the stylus button stays enabled and
  // capture is greyed.
  const bool any = m_bCaptureOn || m_bContOn || m_bStylusOn;
  SetDlgItemText(IDC_CAPTURE, CString(m_bCaptureOn ? "Stop Capture" : "Start capture"));
  GetDlgItem(IDC_CAPTURE)->EnableWindow(!m_bContOn && !m_bStylusOn);
  SetDlgItemText(IDC_CONTINUOUS, CString(m_bContOn ? "Discontinue read..." : "Continue read..."));
  GetDlgItem(IDC_CONTINUOUS)->EnableWindow(!m_bCaptureOn);
  SetDlgItemText(IDC_STYLUS, CString(m_bStylusOn ? "Stop stylus" : "Start stylus"));
  GetDlgItem(IDC_STYLUS)->EnableWindow(!m_bCaptureOn);
  SetDlgItemText(IDC_READ_ONE, CString(any ? "Cannot read" : "Read one data"));
  GetDlgItem(IDC_READ_ONE)->EnableWindow(!any);
  CString title;
  title.Format(m_bCnxReady ? "Polhemus %s <-> %s (Basic)" : "Polhemus %s -x- %s (Basic)", m_strCnx, m_strDevice);
  m_strTitle = title;
  SetWindowText(title);
}
