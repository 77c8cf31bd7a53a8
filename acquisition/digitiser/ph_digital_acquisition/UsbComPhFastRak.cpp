// The USB tracker reader.
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhSession.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "outside/ph_digital_data/DigitData.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<CUsbComPhFastRak*> g_currentReader{nullptr};
constexpr UINT kMsgRefreshInfo = 3143;
}  // namespace

CUsbComPhFastRak::CUsbComPhFastRak()
    : m_pTrackerNames{u"PI_TRK_LIBERTY", u"PI_TRK_PATRIOT", u"PI_TRK_LATUS", u"PI_TRK_MINUTEMAN", u"PI_TRK_PALATUS",
                      u"PI_TRK_SCOUT",   u"PI_TRK_G4",      u"PI_TRK_FASTRAK", u"PI_TRK_FT3",     u"PI_TRK_UNKNOWN"},
      m_pDev(&m_pdiDev),
      m_pdiSer(7, 0, 1),
      m_buffer(new BYTE[kBufferSize]()) {
  // m_buffer is declared after m_pPnoBuf, so it does not exist yet when that member is
  // initialised; the raw pointer is set here, before the devices are given the block.
  m_pPnoBuf = m_buffer.get();
  phPrepareDevices(devices(), m_pPnoBuf, kBufferSize);
  m_log.limit = 8192;
  // The message is posted, not sent, so the code that calls onText does not wait for the dialog.
  // The lambda holds this, which is why the destructor waits for the parser and then clears it.
  m_parse.onText = [this] {
    if (m_pDlgWnd && m_pDlgWnd->GetSafeHwnd()) ::PostMessage(m_pDlgWnd->GetSafeHwnd(), kMsgRefreshInfo, 0, 0);
  };
  g_currentReader.store(this);
}

CUsbComPhFastRak::~CUsbComPhFastRak() {
  // A parse still running reads this reader: let it end first.
  m_parse.stopParsing = 1;
  CPhPnoParser::instance().waitIdle(2000);
  m_parse.onText = nullptr;
  m_pDlgWnd = nullptr;
  m_pLogCtrl = nullptr;
  // Clears the pointer only if it still names this reader: with A built, then B, destroying A
  // leaves B as the current one. The exchange needs a variable for the expected value.
  CUsbComPhFastRak* self = this;
  g_currentReader.compare_exchange_strong(self, nullptr);
}

CUsbComPhFastRak* CUsbComPhFastRak::current() { return g_currentReader.load(); }

void CUsbComPhFastRak::AddMsg(const CString& text) { m_log.add(m_pLogCtrl, m_pDlgWnd, text, true); }

void CUsbComPhFastRak::AddResultMsg(const char* what) { AddResultMsg(CString(what)); }

void CUsbComPhFastRak::AddResultMsg(const CString& what) { AddMsg(phResultLine(what, *m_pDev)); }

PhLogTo CUsbComPhFastRak::logTo() {
  return {[this](const CString& line) { AddMsg(line); }, [this](const CString& what) { AddResultMsg(what); }};
}

// The window checks come before takeParseText(), so with a hidden or absent log or dialog the
// parser's text is left where it is.
void CUsbComPhFastRak::addMsgCbGui() {
  if (!m_pLogCtrl || !m_pLogCtrl->GetSafeHwnd() || !m_pLogCtrl->IsWindowVisible()) return;
  if (!m_pDlgWnd || !m_pDlgWnd->IsWindowVisible()) return;
  // The log's count grows by the parse text alone, not by its "guiCB:" heading.
  const CString parsed = m_parse.takeParseText();
  m_log.add(m_pLogCtrl, m_pDlgWnd, CString("guiCB:\n") + parsed, true, parsed.GetLength());
}

int CUsbComPhFastRak::updateData(int save) {
  if (!m_pDlgWnd || !m_pDlgWnd->GetSafeHwnd()) return 0;
  return m_pDlgWnd->UpdateData(save);
}

int CUsbComPhFastRak::errorMsg(const char* what) {
  // Saved first, because the calls that build the text may change errno.
  const int err = errno;
  CString text;
  text.Format("%s failed with error %d: %s", what, err, std::strerror(err));
  MessageBoxW(nullptr, text, CString("Error"), MB_OK | MB_ICONERROR);
  return 0;
}

int CUsbComPhFastRak::parseFrames(const BYTE* frames, DWORD size, int single) {
  // A request without frames is said in the log at once, like every other refused step.
  if (!frames || size == 0) {
    AddResultMsg("Start parsing no buf?! \n");
    return 0;
  }
  m_parse.dataList = m_pdiMDat;
  m_parse.lastResultText = m_pDev->GetLastResultStr();
  return CPhPnoParser::instance().startParsePnoBuf(m_parse, frames, size, single);
}

// Record layer.

CUsbComPhFastRak02DataRecord::CUsbComPhFastRak02DataRecord() { _01initDigitBuff(); }

int CUsbComPhFastRak02DataRecord::setRecordDataset(CDigitDataqv* ds) {
  m_parse.dataset = ds;
  if (ds) ds->inUse = 1;
  return 1;
}

// m_pFirstCaptured is dropped along with the zeroed bytes, since onDataStopped() would otherwise
// take cleared memory as the start of a capture.
int CUsbComPhFastRak02DataRecord::_01initDigitBuff() {
  std::memset(m_pPnoBuf, 0, kBufferSize);
  m_pFirstCaptured = nullptr;
  m_dwFirstCapturedSize = 0;
  return 1;
}

void CUsbComPhFastRak02DataRecord::clearAndInvalidate() {
  _01initDigitBuff();
  phInvalidateViewer(m_parse.dataset);
}

// Zero asks about the sensor list, any other value about the shape list. An answer other than
// kPhListGoOn goes straight back with the buffer untouched; without a dataset nothing is asked.
int CUsbComPhFastRak02DataRecord::checkList(int which) {
  CDigitDataqv* ds = m_parse.dataset;
  if (!ds) return 1;
  const int asked = phAskListForNewDigit(*ds, which == 0);
  if (asked != kPhListGoOn) return asked;
  clearAndInvalidate();
  return 1;
}

int CUsbComPhFastRak02DataRecord::xCheckSensorData4NewDigit() { return checkList(0); }
int CUsbComPhFastRak02DataRecord::xCheckShapeData4NewDigit() { return checkList(1); }

// Yes empties the fiducial list and leaves the frame buffer alone. With no dataset, no names or
// another answer, the list stays and the buffer and viewer are cleared instead. The result is 1 on
// both paths.
int CUsbComPhFastRak02DataRecord::xCheckFiducialData4NewDigit() {
  CDigitDataqv* ds = m_parse.dataset;
  if (ds && ds->fiducialNames.GetSize() > 0 &&
      AfxMessageBox("Would you like to delete all recorded fiducial points?", MB_YESNO) == IDYES) {
    // Locked only after the question is answered, so the points are not held while the box is
    // open.
    std::lock_guard lock(ds->pointsMutex());
    ds->currentFiducial = -1;
    ds->fiducials.lastIndex = -1;
    ds->fiducialNames.RemoveAll();
  } else {
    clearAndInvalidate();
  }
  return 1;
}

int CUsbComPhFastRak02DataRecord::xCheckTrackData4NewDigit() {
  if (AfxMessageBox("Initialize buff?", MB_YESNO) == IDYES) _01initDigitBuff();
  return 1;
}

// Port control.

CUsbComPhFastRak06PortCtl::CUsbComPhFastRak06PortCtl() {
  _01initDigitBuff();
  SetupDataList();
}

HWND CUsbComPhFastRak06PortCtl::window() const { return m_pDlgWnd ? m_pDlgWnd->GetSafeHwnd() : nullptr; }

// Any result but 0 counts as connected, and only 2 also configures the device: 1 gives
// m_nConnected = 1 and no SetupDevice(). SetupDevice() locks m_devMutex again on this thread,
// which works because the mutex is recursive.
void CUsbComPhFastRak06PortCtl::Connect() {
  std::lock_guard lock(m_devMutex);
  const int connected = phConnect(devices(), m_strDevice, m_strConnection, nullptr, logTo());
  m_nConnected = connected != 0;
  if (connected == 2) SetupDevice();
}

void CUsbComPhFastRak06PortCtl::Disconnect() {
  std::lock_guard lock(m_devMutex);
  m_nConnected = phDisconnect(m_pdiDev, [this](const CString& line) { AddMsg(line); });
}

void CUsbComPhFastRak06PortCtl::SetupDataList() {
  phSetupDataList(m_nTrackerType, m_pdiMDat, m_nFrameSize, [this](const CString& line) { AddMsg(line); });
}

void CUsbComPhFastRak06PortCtl::SetupDevice() {
  std::lock_guard lock(m_devMutex);
  phConfigure(*m_pDev, m_nTrackerType, m_pdiMDat, m_nFrameSize, m_dwStationMap, logTo());
}

void CUsbComPhFastRak06PortCtl::UpdateStationMap() {
  std::lock_guard lock(m_devMutex);
  phReadStationMap(*m_pDev, m_dwStationMap, logTo());
}

void CUsbComPhFastRak06PortCtl::ToggleCont() {
  if (m_nContOn) StopCont();
  else StartCont();
}

// The inner block ends the lock before updateData(), so the device is not held while the dialog is
// refreshed. The flag takes the library's result, so a refused start leaves it 0.
void CUsbComPhFastRak06PortCtl::StartCont() {
  {
    std::lock_guard lock(m_devMutex);
    m_nContOn = m_pDev->StartContPno(window());
    AddResultMsg("StartContPno");
  }
  updateData(FALSE);
}

// The flag falls only when phStopOutput() reports success; after a failure ToggleCont() tries to
// stop again instead of starting.
void CUsbComPhFastRak06PortCtl::StopCont() {
  {
    std::lock_guard lock(m_devMutex);
    if (phStopOutput(*m_pDev, false, m_tStop, logTo())) m_nContOn = 0;
  }
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::ToggleStyPno() {
  if (m_nStylusOn) StopStyPno();
  else StartStyPno();
  CString what;
  what.Format("Toggle StyPno:%d", m_nStylusOn);
  AddResultMsg(what);
  updateData(FALSE);
}

// While continuous output runs, the station check and the stylus point setting are skipped.
// Otherwise the dialog's values and the station map are fetched first, since the check needs the
// current station number and the current map.
void CUsbComPhFastRak06PortCtl::StartStyPno() {
  std::unique_lock lock(m_devMutex);
  if (!m_nContOn) {
    updateData(TRUE);
    UpdateStationMap();
    const int station = m_nStylusStation;
    if (!phStationActive(m_dwStationMap, station)) {
      const CString t = phInactiveStationText(station);
      // The box is modal, so the device is released first; otherwise a thread waiting to read
      // points would be blocked until the user answers.
      lock.unlock();
      AfxMessageBox(t, MB_OK | MB_ICONSTOP);
      m_nStylusOn = 0;
      return;
    }
    phSetStylusPoint(*m_pDev, station, logTo());
  }
  m_nStylusOn = m_pDev->StartStylusPno(window());
  AddResultMsg("StartStylusPno");
  lock.unlock();
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::StopStyPno() {
  {
    std::lock_guard lock(m_devMutex);
    if (phStopOutput(*m_pDev, true, m_tStop, logTo())) m_nStylusOn = 0;
  }
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::ClearStyMode() {
  std::lock_guard lock(m_devMutex);
  phClearStylusMode(*m_pDev, logTo());
}

void CUsbComPhFastRak06PortCtl::ToggleCapture() {
  if (m_nCaptureOn) StopCapture();
  else StartCapture(m_nCaptureSeconds);
  // After a stop the line can still show 1: StopCapture() leaves m_nCaptureOn set, and
  // onDataStopped() clears it once it has dealt with the capture.
  CString what;
  what.Format("ToggleCapture:%d", m_nCaptureOn);
  AddResultMsg(what);
  updateData(FALSE);
}

// The buffer and the first-frame pointer are reset before output starts, so no frame of an earlier
// capture can pass for the start of this one. The timer is set in onDataStarted(), so the wait for
// the output to begin does not shorten the capture.
void CUsbComPhFastRak06PortCtl::StartCapture(int seconds) {
  std::lock_guard lock(m_devMutex);
  m_nCaptureSeconds = seconds;
  phResetForCapture(*m_pDev, m_pPnoBuf, kBufferSize, logTo());
  m_pFirstCaptured = nullptr;
  m_dwFirstCapturedSize = 0;
  if (m_pDev->StartContPno(window())) m_nCaptureOn = 1;
  AddResultMsg("Start Capture...\n");
}

void CUsbComPhFastRak06PortCtl::StopCapture() {
  std::lock_guard lock(m_devMutex);
  // Taken before the stop calls, so the time they need is not counted in the span that
  // onDataStopped() logs.
  m_tStop = phNowSeconds();
  StopCaptureTimer();
  m_pDev->StopContPno();
  AddResultMsg("Stop Capture...");
}

void CUsbComPhFastRak06PortCtl::StartCaptureTimer() {
  int seconds = m_nCaptureSeconds;
  UINT periodMs;
  // The limit keeps a reserve: at 240 frames/s, 3 stations and 42 bytes, 300 s fill 9,072,000 of
  // the 9,979,200 bytes. A request for 400 s is cut to a period of 300,000 ms, while
  // m_nCaptureSeconds keeps 400.
  if (seconds > kMaxCaptureSeconds) {
    const CString t = phBufferShortText(seconds, "g_pPhUsbBuf", kBufferSize, kMaxCaptureSeconds);
    AddMsg(t);
    AfxMessageBox(t);
    seconds = kMaxCaptureSeconds;
    periodMs = UINT(seconds) * 1000;
  } else if (seconds >= 1) {
    periodMs = UINT(seconds) * 1000;
    if (periodMs < 10) periodMs = 10;
  } else {
    seconds = 1;
    periodMs = 1000;
  }
  m_uTimerPeriodMs = periodMs;
  m_uIDTimer = m_pDlgWnd && m_pDlgWnd->GetSafeHwnd() ? m_pDlgWnd->SetTimer(kCaptureTimer, periodMs) : 0;
  AddMsg(phCaptureTimerLine(seconds, m_uIDTimer));
  // An id of 0 means that SetTimer failed or that there is no window. Nothing would then end the
  // capture by time, so the output is stopped before the modal error box opens.
  if (!m_uIDTimer) {
    StopCont();
    AddMsg(CString("Timer error!\r\n"));
    errorMsg("timer");
  }
}

void CUsbComPhFastRak06PortCtl::StopCaptureTimer() {
  if (!m_uIDTimer) return;
  CString line;
  if (m_pDlgWnd && m_pDlgWnd->GetSafeHwnd() && m_pDlgWnd->KillTimer(m_uIDTimer))
    line.Format("Timer %x stopped\r\n", unsigned(m_uIDTimer));
  else
    line = "KillTimer error!\r\n";
  AddMsg(line);
}

// The message carries the byte count in WPARAM and the frame's address in LPARAM. Counting comes
// first, so the first frame after onDataStarted() has number 1, and frames that phShowLiveFrame()
// turns down still count.
LRESULT CUsbComPhFastRak06PortCtl::onRawDataReady(WPARAM size, LPARAM frameAddress) {
  const BYTE* frame = reinterpret_cast<const BYTE*>(frameAddress);
  const DWORD bytes = static_cast<DWORD>(size);
  ++m_nFramesRxd;
  m_nBytes += int(bytes);
  if (m_nCaptureOn) {
    if (phCaptureFrame(frame, bytes, m_nFramesRxd, m_pFirstCaptured, m_dwFirstCapturedSize, m_tStart, m_strFrameCount,
                       m_strElapsed, logTo(), [this](const BYTE* f, DWORD n) { parseFrames(f, n, 0); }))
      updateData(FALSE);
    return 0;
  }
  if (!phShowLiveFrame(frame, m_pPnoBuf, m_nFramesRxd, m_nContOn, m_nStylusOn, logTo())) return 0;
  parseFrames(frame, bytes, 0);
  m_strFrameCount.Format("%d", m_nFramesRxd);
  updateData(FALSE);
  return 0;
}

LRESULT CUsbComPhFastRak06PortCtl::onDataStarted() {
  AddMsg(CString("onDataStarted\r\n"));
  m_nFramesRxd = 0;
  m_nFramesDropped = 0;
  m_parse.framesParsed = 0;
  m_nBytes = 0;
  if (m_nCaptureOn) StartCaptureTimer();
  // Set after StartCaptureTimer(), which opens a message box when more than 300 s are asked for;
  // the wait at that box is left out of the measured time.
  m_tStart = phNowSeconds();
  updateData(FALSE);
  return 0;
}

// The closing line is logged first, with the counts of the messages received, because a capture
// may then replace m_nFramesRxd by the host count. Only the device read needs the lock; parsing
// runs without it.
LRESULT CUsbComPhFastRak06PortCtl::onDataStopped() {
  AddMsg(phStoppedLine("OnDataStopped", m_tStop - m_tStart, m_nFramesRxd, m_nBytes, m_nFramesDropped, framesParsed()));
  std::unique_lock lock(m_devMutex);
  const PhStopState stop = phReadStopState(*m_pDev, logTo());
  lock.unlock();
  if (m_nCaptureOn) {
    if (stop.haveLast) parseFrames(stop.last, stop.lastSize, 0);
    if (stop.haveCount) m_nFramesRxd = int(stop.hostCount);
    else AddMsg(CString("Error reading LastHostFrameCount\r\n"));
    m_strFrameCount.Format("%d", m_nFramesRxd);
    DWORD bytes = DWORD(m_nBytes);
    // Frames of the capture lie inside the buffer; a last frame outside it (or before the
    // first) is not used for the span.
    if (phCaptureSpan(m_pFirstCaptured, m_dwFirstCapturedSize, stop, m_pPnoBuf, kBufferSize, m_nTrackerType, bytes,
                      logTo()))
      parseFrames(m_pFirstCaptured, bytes, 0);
  }
  if (m_nStylusOn) ClearStyMode();
  // The flags are cleared last, since the steps above choose their work by them.
  m_nStylusOn = 0;
  m_nContOn = 0;
  m_nCaptureOn = 0;
  updateData(FALSE);
  return 0;
}

LRESULT CUsbComPhFastRak06PortCtl::onDataError(WPARAM code, LPARAM deviceError) {
  AddMsg(phReceivedLine("onDataError", DWORD(code), DWORD(deviceError)));
  // The upper 16 bits select the group: 0x20010005 gives 0x2001 and stops continuous output if it
  // is on. The dropped-frame count tests the whole code instead.
  const DWORD family = DWORD(code) >> 16;
  if ((family == 0x2001 || family == 0x2004) && m_nContOn) StopCont();
  if (DWORD(code) == PI_DATA_WARN_FRAME_DROPPED) ++m_nFramesDropped;
  return 0;
}

LRESULT CUsbComPhFastRak06PortCtl::onDataWarning(WPARAM code, LPARAM deviceError) {
  AddMsg(phReceivedLine("onDataWarning", DWORD(code), DWORD(deviceError)));
  return 0;
}

int CUsbComPhFastRak06PortCtl::readOnePnoBuf() {
  std::lock_guard lock(m_devMutex);
  if (!m_dwStationMap) m_pDev->GetStationMap(m_dwStationMap);
  BYTE* frame = nullptr;
  DWORD size = 0;
  if (!m_pDev->ReadSinglePnoBuf(frame, size)) return 1;
  return parseFrames(frame, size, 1);
}

int CUsbComPhFastRak06PortCtl::readLastPnoBuf() {
  std::lock_guard lock(m_devMutex);
  BYTE* frame = nullptr;
  DWORD size = 0;
  if (!m_pDev->LastPnoPtr(frame, size)) return 0;
  return parseFrames(frame, size, 1);
}

int CUsbComPhFastRak06PortCtl::stopAll() {
  StopCapture();
  StopCaptureTimer();
  StopCont();
  StopStyPno();
  return m_nConnected;
}

void CUsbComPhFastRak06PortCtl::startSockExport() {
  updateData(TRUE);
  std::lock_guard lock(m_devMutex);
  m_nTcpExportOn = 1;
  CString line;
  if (!phStartTcpExport(*m_pDev, line)) m_nTcpExportOn = 0;
  if (m_nSocketDataList) phDefaultSockList(*m_pDev, m_pdiMDat, logTo());
  AddMsg(line);
}

void CUsbComPhFastRak06PortCtl::stopSockExport() {
  updateData(TRUE);
  std::unique_lock lock(m_devMutex);
  CString line;
  m_nTcpExportOn = phCancelTcpExport(*m_pDev, line) ? 0 : 1;
  if (m_nSocketDataList) phRestoreSockList(*m_pDev, m_nTrackerType, m_pdiMDat, m_nFrameSize, logTo());
  lock.unlock();
  updateData(FALSE);
  AddMsg(line);
}

int CUsbComPhFastRak06PortCtl::resetTracker() {
  updateData(TRUE);
  std::unique_lock lock(m_devMutex);
  const CString line = m_pDev->ResetTracker() ? CString("ResetTracker() SUCCESS\r\n") : CString("ResetTracker() FAIL\r\n");
  lock.unlock();
  updateData(FALSE);
  AddMsg(line);
  return 0;
}

// Complete layer.

CUsbComPhFastRakqv::CUsbComPhFastRakqv() {
  _01initDigitBuff();
  SetupDataList();
}

int CUsbComPhFastRakqv::set4ClickRead() {
  Connect();
  StopCapture();
  StopCaptureTimer();
  StopCont();
  StopStyPno();
  return m_nConnected;
}

// The dialog is set before anything starts, because window() hands its handle to the device.
// StopCont() has to come before StartStyPno(), which skips its station check while m_nContOn is
// set.
int CUsbComPhFastRakqv::set4StylusSend(CDialog* dlg) {
  m_pDlgWnd = dlg;
  Connect();
  StopCapture();
  StopCaptureTimer();
  StopCont();
  StartStyPno();
  return m_nConnected;
}

int CUsbComPhFastRakqv::set4ContinueReceive(CDialog* dlg) {
  m_pDlgWnd = dlg;
  Connect();
  StopCapture();
  StopCaptureTimer();
  StopStyPno();
  StartCont();
  return m_nConnected;
}

int CUsbComPhFastRakqv::onOneRead() {
  {
    std::lock_guard lock(m_devMutex);
    // The map is read only while it is still 0; UpdateStationMap() locks the same recursive mutex
    // again.
    if (!m_dwStationMap) UpdateStationMap();
    BYTE* frame = nullptr;
    DWORD size = 0;
    if (m_pDev->ReadSinglePnoBuf(frame, size)) parseFrames(frame, size, 1);
  }
  AddMsg(CString("Read Single Polhemus dataset \n"));
  return 0;
}

int CUsbComPhFastRakqv::OnToggleContinuousRead() {
  if (m_nContOn) StopCont();
  else StartCont();
  updateData(FALSE);
  return 0;
}

int CUsbComPhFastRakqv::onToggleStylusSend() {
  ToggleStyPno();
  updateData(FALSE);
  return 0;
}

int CUsbComPhFastRakqv::onToggleCapture() {
  updateData(TRUE);
  ToggleCapture();
  return 0;
}

int CUsbComPhFastRakqv::onGetLastData() {
  BYTE* frame = nullptr;
  DWORD size = 0;
  BOOL ok;
  {
    std::lock_guard lock(m_devMutex);
    ok = m_pDev->LastPnoPtr(frame, size);
  }
  if (!ok) {
    AddMsg(CString("Get Last dataset: none \n"));
  } else if (frame != m_pLastParsed) {
    // Reached only if the address differs from the one parsed last, so asking twice for the same
    // frame does not parse it twice.
    parseFrames(frame, size, 1);
    m_pLastParsed = frame;
    AddMsg(CString("Get and parse last data..\n"));
  }
  updateData(FALSE);
  return 0;
}
