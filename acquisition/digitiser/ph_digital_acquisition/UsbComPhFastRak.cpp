// The USB tracker reader.
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "outside/ph_digital_data/DigitData.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {
std::atomic<CUsbComPhFastRak*> g_currentReader{nullptr};
constexpr UINT kMsgRefreshInfo = 3143;
long long nowSeconds() { return static_cast<long long>(std::time(nullptr)); }
uint32_t wordAt(const BYTE* frame, int offset) {
  uint32_t v;
  std::memcpy(&v, frame + offset, 4);
  return v;
}
}  // namespace

CUsbComPhFastRak::CUsbComPhFastRak()
    : m_pTrackerNames{u"PI_TRK_LIBERTY", u"PI_TRK_PATRIOT", u"PI_TRK_LATUS", u"PI_TRK_MINUTEMAN", u"PI_TRK_PALATUS",
                      u"PI_TRK_SCOUT",   u"PI_TRK_G4",      u"PI_TRK_FASTRAK", u"PI_TRK_FT3",     u"PI_TRK_UNKNOWN"},
      m_pDev(&m_pdiDev),
      m_pdiSer(7, 0, 1),
      m_buffer(new BYTE[kBufferSize]()) {
  m_pPnoBuf = m_buffer.get();
  m_pdiDev.Trace(1, 0);
  m_pdiFastrak.EmulateLibertyPno(1);
  m_pdiFastrak.Trace(1, 9);
  m_pdiFastrak.Log(1);
  m_pdiSer.SetPDISerialPort(1);
  m_pdiSer.SetBaudRate(7);
  m_pdiDev.SetPnoBuffer(m_pPnoBuf, kBufferSize);
  m_pdiG4.SetPnoBuffer(m_pPnoBuf, kBufferSize);
  m_pdiFastrak.SetPnoBuffer(m_pPnoBuf, kBufferSize);
  m_log.limit = 8192;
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
  CUsbComPhFastRak* self = this;
  g_currentReader.compare_exchange_strong(self, nullptr);
}

CUsbComPhFastRak* CUsbComPhFastRak::current() { return g_currentReader.load(); }

void CUsbComPhFastRak::AddMsg(const CString& text) { m_log.add(m_pLogCtrl, m_pDlgWnd, text, true); }

void CUsbComPhFastRak::AddResultMsg(const char* what) { AddResultMsg(CString(what)); }

void CUsbComPhFastRak::AddResultMsg(const CString& what) {
  CString line;
  line.Format("%s result: %s\r\n", what, m_pDev->GetLastResultStr());
  AddMsg(line);
}

void CUsbComPhFastRak::addMsgCbGui() {
  if (!m_pLogCtrl || !m_pLogCtrl->GetSafeHwnd() || !m_pLogCtrl->IsWindowVisible()) return;
  if (!m_pDlgWnd || !m_pDlgWnd->IsWindowVisible()) return;
  AddMsg(CString("guiCB:\n") + m_parse.takeParseText());
}

int CUsbComPhFastRak::updateData(int save) {
  if (!m_pDlgWnd || !m_pDlgWnd->GetSafeHwnd()) return 0;
  return m_pDlgWnd->UpdateData(save);
}

int CUsbComPhFastRak::errorMsg(const char* what) {
  const int err = errno;
  CString text;
  text.Format("%s failed with error %d: %s", what, err, std::strerror(err));
  AfxMessageBox(text, MB_OK | MB_ICONERROR);
  return 0;
}

int CUsbComPhFastRak::parseFrames(const BYTE* frames, DWORD size, int single) {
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

int CUsbComPhFastRak02DataRecord::xCheckFiducialData4NewDigit() {
  CDigitDataqv* ds = m_parse.dataset;
  if (ds && ds->fiducialNames.GetSize() > 0 &&
      AfxMessageBox("Would you like to delete all recorded fiducial points?", MB_YESNO) == IDYES) {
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

void CUsbComPhFastRak06PortCtl::Connect() {
  std::lock_guard lock(m_devMutex);
  m_strDevice = "None";
  m_strConnection = "None";
  if (m_pDev->CnxReady()) {
    AddMsg(CString("Already connected\r\n"));
    m_nConnected = 1;
    return;
  }
  const int result = phDiscoverCnx(m_pDev, m_pdiDev, m_pdiFastrak, m_pdiG4, m_pdiSer, m_strDevice, nullptr,
                                   [this] { AddResultMsg("DiscoverCnx"); });
  const int type = m_pDev->TrackerType();
  const CString name = m_pTrackerNames[type >= 0 && type < 10 ? type : 9];
  AddMsg(phConnectionLine(result, m_pDev->GetLastResultStr(), name, m_strConnection));
  m_nConnected = m_pDev->CnxReady();
  if (m_nConnected) SetupDevice();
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
  m_nTrackerType = m_pDev->TrackerType();
  SetupDataList();
  const BOOL set = m_pDev->SetSDataList(-1, m_pdiMDat);
  AddResultMsg("SetSDataList");
  if (!set) {
    m_pDev->GetSDataList(1, m_pdiMDat);
    AddResultMsg("GetSDataList");
  }
  CPDIbiterr bit;
  m_pDev->GetBITErrs(bit);
  AddResultMsg("GetBITErrs");
  char16_t text[200];
  bit.Parse(text, 200);
  CString line;
  line.Format("BIT Errors: %s\r\n", CString(text));
  AddMsg(line);
  if (!bit.IsClear()) {
    m_pDev->ClearBITErrs();
    AddResultMsg("ClearBITErrs");
  }
  UpdateStationMap();
}

void CUsbComPhFastRak06PortCtl::UpdateStationMap() {
  std::lock_guard lock(m_devMutex);
  m_pDev->GetStationMap(m_dwStationMap);
  AddResultMsg("GetStationMap");
  CString line;
  line.Format("ActiveStationMap: %#x\r\n", unsigned(m_dwStationMap));
  AddMsg(line);
}

void CUsbComPhFastRak06PortCtl::ToggleCont() {
  if (m_nContOn) StopCont();
  else StartCont();
}

void CUsbComPhFastRak06PortCtl::StartCont() {
  {
    std::lock_guard lock(m_devMutex);
    m_nContOn = m_pDev->StartContPno(window());
    AddResultMsg("StartContPno");
  }
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::StopCont() {
  {
    std::lock_guard lock(m_devMutex);
    m_tStop = nowSeconds();
    if (m_pDev->StopContPno()) m_nContOn = 0;
    AddResultMsg("StopContPno");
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

void CUsbComPhFastRak06PortCtl::StartStyPno() {
  std::unique_lock lock(m_devMutex);
  if (!m_nContOn) {
    updateData(TRUE);
    UpdateStationMap();
    const int station = m_nStylusStation;
    if (station < 1 || station > 32 || !(m_dwStationMap & (1u << (station - 1)))) {
      CString t;
      t.Format("Stylus Station %d is not an active Station.", station);
      lock.unlock();
      AfxMessageBox(t, MB_OK | MB_ICONSTOP);
      m_nStylusOn = 0;
      return;
    }
    ClearStyMode();
    m_pDev->SetSStylusMode(station, PI_STYMODE_POINT);
    CString what;
    what.Format("SetStylusMode %d PI_STYMODE_POINT", station);
    AddResultMsg(what);
  }
  m_nStylusOn = m_pDev->StartStylusPno(window());
  AddResultMsg("StartStylusPno");
  lock.unlock();
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::StopStyPno() {
  {
    std::lock_guard lock(m_devMutex);
    m_tStop = nowSeconds();
    if (m_pDev->StopStylusPno()) m_nStylusOn = 0;
    AddResultMsg("StopStylusPno");
  }
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::ClearStyMode() {
  std::lock_guard lock(m_devMutex);
  m_pDev->SetSStylusMode(-1, PI_STYMODE_MOUSE);
  AddResultMsg("SetSStylusMode -1 PI_STYMODE_MOUSE");
}

void CUsbComPhFastRak06PortCtl::ToggleCapture() {
  if (m_nCaptureOn) StopCapture();
  else StartCapture(m_nCaptureSeconds);
  CString what;
  what.Format("ToggleCapture:%d", m_nCaptureOn);
  AddResultMsg(what);
  updateData(FALSE);
}

void CUsbComPhFastRak06PortCtl::StartCapture(int seconds) {
  std::lock_guard lock(m_devMutex);
  m_nCaptureSeconds = seconds;
  m_pDev->SetPnoBuffer(m_pPnoBuf, kBufferSize);
  m_pDev->ResetHostFrameCount();
  m_pDev->ResetFrameCount();
  AddResultMsg("ResetFrameCount");
  m_pDev->ResetTimeStamp();
  AddResultMsg("ResetTimeStamp");
  m_pFirstCaptured = nullptr;
  m_dwFirstCapturedSize = 0;
  if (m_pDev->StartContPno(window())) m_nCaptureOn = 1;
  AddResultMsg("Start Capture...\n");
}

void CUsbComPhFastRak06PortCtl::StopCapture() {
  std::lock_guard lock(m_devMutex);
  m_tStop = nowSeconds();
  StopCaptureTimer();
  m_pDev->StopContPno();
  AddResultMsg("Stop Capture...");
}

void CUsbComPhFastRak06PortCtl::StartCaptureTimer() {
  int seconds = m_nCaptureSeconds;
  UINT periodMs;
  if (seconds > kMaxCaptureSeconds) {
    CString t;
    t.Format(
        "!!!! NOT ENOUGH BUFFER TO RECORD %d seconds:\r\n\tg_pPhUsbBuf[BUFFER_SIZE=%d] holds at most %d seconds, %d "
        "sensors, framesize %d bytes at %d frames per second\r\n",
        seconds, int(kBufferSize), kMaxCaptureSeconds, 3, 42, 240);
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
  CString line;
  line.Format("CDlgPolhemusConnectBsc::StartCaptureTimer %d seconds: m_uIDTimer = 0x%x\r\n", seconds,
              unsigned(m_uIDTimer));
  AddMsg(line);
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

LRESULT CUsbComPhFastRak06PortCtl::onRawDataReady(WPARAM size, LPARAM frameAddress) {
  const BYTE* frame = reinterpret_cast<const BYTE*>(frameAddress);
  const DWORD bytes = static_cast<DWORD>(size);
  ++m_nFramesRxd;
  m_nBytes += int(bytes);
  if (m_nCaptureOn) {
    if (!m_pFirstCaptured) {
      m_pFirstCaptured = frame;
      m_dwFirstCapturedSize = bytes;
      AddMsg(CString("First Captured Frame:\r\n"));
      parseFrames(frame, bytes, 0);
    } else if (m_nFramesRxd % 10 == 0) {
      m_strFrameCount.Format("%d", m_nFramesRxd);
      m_strElapsed = phMinSec(nowSeconds() - m_tStart);
      AddMsg(CString("Capture") + m_strElapsed + "\n");
      updateData(FALSE);
    }
    return 0;
  }
  if (frame == m_pPnoBuf && m_nFramesRxd >= 2) {
    CString line;
    line.Format("Wrapping at frame %d\r\n", m_nFramesRxd);
    AddMsg(line);
  }
  if (m_nContOn && !m_nStylusOn && m_nFramesRxd % 3 != 0) return 0;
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
  m_tStart = nowSeconds();
  updateData(FALSE);
  return 0;
}

LRESULT CUsbComPhFastRak06PortCtl::onDataStopped() {
  CString line;
  line.Format(
      "OnDataStopped: time elapsed %s,  %d frames collected, %d bytes, %d frames dropped, %d frames displayed\r\n",
      phMinSec(m_tStop - m_tStart), m_nFramesRxd, m_nBytes, m_nFramesDropped, framesParsed());
  AddMsg(line);
  std::unique_lock lock(m_devMutex);
  DWORD hostCount = 0;
  const BOOL haveCount = m_pDev->LastHostFrameCount(hostCount);
  if (!haveCount) AddResultMsg("LastHostFrameCount");
  BYTE* last = nullptr;
  DWORD lastSize = 0;
  const BOOL haveLast = m_pDev->LastPnoPtr(last, lastSize);
  lock.unlock();
  if (m_nCaptureOn) {
    if (haveLast) parseFrames(last, lastSize, 0);
    if (haveCount) m_nFramesRxd = int(hostCount);
    else AddMsg(CString("Error reading LastHostFrameCount\r\n"));
    m_strFrameCount.Format("%d", m_nFramesRxd);
    DWORD bytes = DWORD(m_nBytes);
    // Frames of the capture lie inside the buffer; a last frame outside it (or before the
    // first) is not used for the span.
    if (m_pFirstCaptured && haveLast && last >= m_pFirstCaptured && last + lastSize <= m_pPnoBuf + kBufferSize &&
        m_dwFirstCapturedSize >= 16 && lastSize >= 16) {
      const int frames = int(wordAt(last, 8) - wordAt(m_pFirstCaptured, 8));
      const int ms = int(wordAt(last, 12) - wordAt(m_pFirstCaptured, 12));
      bytes = DWORD(last - m_pFirstCaptured) + lastSize;
      if (m_nTrackerType == 0 || m_nTrackerType == 1 || m_nTrackerType == 2 || m_nTrackerType == 4) {
        CString t;
        t.Format("\r\nCapture : % 05d|  % 10d mSec / %d Sec , Byte Count = %d, HostFrameCount %d", frames, ms,
                 ms / 1000, int(bytes), int(hostCount));
        AddMsg(t);
      }
      parseFrames(m_pFirstCaptured, bytes, 0);
    }
  }
  if (m_nStylusOn) ClearStyMode();
  m_nStylusOn = 0;
  m_nContOn = 0;
  m_nCaptureOn = 0;
  updateData(FALSE);
  return 0;
}

LRESULT CUsbComPhFastRak06PortCtl::onDataError(WPARAM code, LPARAM deviceError) {
  CString line;
  line.Format("onDataError received: %s\r\n", CPDIdev::ResultStr(DWORD(code), DWORD(deviceError)));
  AddMsg(line);
  const DWORD family = DWORD(code) >> 16;
  if ((family == 0x2001 || family == 0x2004) && m_nContOn) StopCont();
  if (DWORD(code) == PI_DATA_WARN_FRAME_DROPPED) ++m_nFramesDropped;
  return 0;
}

LRESULT CUsbComPhFastRak06PortCtl::onDataWarning(WPARAM code, LPARAM deviceError) {
  CString line;
  line.Format("onDataWarning received: %s\r\n", CPDIdev::ResultStr(DWORD(code), DWORD(deviceError)));
  AddMsg(line);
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
  const char* address = "0.0.0.0";
  const USHORT port = 7234;
  CString line;
  if (m_pDev->StartTCPExport(address, port)) {
    line.Format("StartTCPExport( %s, %hd ) SUCCESS\r\n", address, port);
  } else {
    line.Format("StartTCPExport( %s, %hd ) FAIL\r\n", address, port);
    m_nTcpExportOn = 0;
  }
  if (m_nSocketDataList) {
    m_pdiMDat = CPDImdat();
    m_pDev->SetSDataList(-1, m_pdiMDat);
    AddResultMsg("SetSDataList to default");
  }
  AddMsg(line);
}

void CUsbComPhFastRak06PortCtl::stopSockExport() {
  updateData(TRUE);
  std::unique_lock lock(m_devMutex);
  CString line;
  if (m_pDev->CancelTCPExport()) {
    line = "CancelTCPExport() SUCCESS\r\n";
    m_nTcpExportOn = 0;
  } else {
    line = "CancelTCPExport() FAIL\r\n";
    m_nTcpExportOn = 1;
  }
  if (m_nSocketDataList) {
    SetupDataList();
    m_pDev->SetSDataList(-1, m_pdiMDat);
    AddResultMsg("SetSDataList");
  }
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
    parseFrames(frame, size, 1);
    m_pLastParsed = frame;
    AddMsg(CString("Get and parse last data..\n"));
  }
  updateData(FALSE);
  return 0;
}
