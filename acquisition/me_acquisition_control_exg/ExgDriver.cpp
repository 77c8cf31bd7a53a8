/*
 * Manages what the board driver keeps between commands: the device records, the timer interval,
 * the last dongle found and the buffered sensor-status text. The configured type decides which
 * record getDevice returns, and the channel parameters are read through that record. Two threads
 * may be running, so cleanup joins them before the data they use goes. The status text has its own
 * mutex, as it is filled and drained separately.
 */
#include "acquisition/me_acquisition_control_exg/ExgDriver.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/MessageBox.h"
#include "afxui/WinApp.h"
#include "outside/common_tool/DadodavozTimerx.h"

#include <cstring>

CString CExgDriver::s_sOpenBciSnLast;
CString CExgDriver::s_sOpenBciDscLast;
unsigned int CExgDriver::s_uOpenBciLocIDLast = 0;
int CExgDriver::s_nOpenBciFindIdxLast = 0;

namespace {

// The timer interval of a rate: two sample periods in whole milliseconds.
int intervalMs(double rate) { return static_cast<int>(2000.0 / rate); }

}  // namespace

CExgDriver::CExgDriver() : m_snsBuffer(kSnsBufferSize), m_replyBuffer(kReplyBufferSize) {
  m_sPort2Device = "Com?->OpenBci?";
  for (int i = 0; i < kChannels; ++i) m_arrGains.Add(24u);
  if (!m_pTimer2) checkInitTimer(0, 1);
  if (m_pTimer2) m_pTimer2->setInterval(intervalMs(m_dSampleRate));
  registDriverInfo(0);
}

// Both threads are joined before the records are deleted. The port's identity is saved on the way,
// for the next driver's constructor to load.
CExgDriver::~CExgDriver() {
  m_sPort2Device = "USB->Com->Ble";
  m_nAcqStop.store(1);
  stopJoinSnsStatus();
  if (m_thrAcq.joinable()) m_thrAcq.join();
  registDriverInfo(1);
  cleanDevice();
  m_arrGains.Clear(true);
}

// The flag is raised before join, which blocks until the thread ends, so the status thread must
// not call this itself. Repeated calls do no harm, thanks to the joinable test.
void CExgDriver::stopJoinSnsStatus() {
  m_nSnsStop.store(1);
  if (m_thrSnsStatus.joinable()) m_thrSnsStatus.join();
  m_bSnsThreadNoted.store(false);
}

int32_t& CExgDriver::foundFlag(CHdwrConfigqv& config) { return config.m_nReserved2; }
int32_t& CExgDriver::connectedFlag(CHdwrConfigqv& config) { return config.m_nReserved3; }

int CExgDriver::configuredType() const { return m_pConfigUser ? m_pConfigUser->m_nHardwareType : -1; }

// Deletes both records first, so device pointers handed out earlier become invalid. An unknown
// type leaves no device and returns null.
CExgDeviceBci* CExgDriver::CreateDevice(unsigned int type) {
  cleanDevice();
  if (type == kTypeCyton) {
    m_dSampleRate = 250.0;
    setAcqIntvlTimer();
    m_pDeviceCyton = new CExgDeviceBciOpenCyton();
    m_pDevice = m_pDeviceCyton;
  } else if (type == kTypeDaisy) {
    m_dSampleRate = 125.0;
    setAcqIntvlTimer();
    m_pDeviceDaisy = new CExgDeviceBciOpenDaisy();
    m_pDevice = m_pDeviceDaisy;
  }
  return m_pDevice;
}

// Unlike CreateDevice, this keeps the other type's record alive and leaves the rate and timer
// alone. With create at 0, a missing record gives null. Another configured type also returns null,
// but m_pDevice stays as it was.
CExgDeviceBci* CExgDriver::getDevice(int create) {
  const int type = configuredType();
  if (type == int(kTypeCyton)) {
    if (!m_pDeviceCyton && create) m_pDeviceCyton = new CExgDeviceBciOpenCyton();
    m_pDevice = m_pDeviceCyton;
  } else if (type == int(kTypeDaisy)) {
    if (!m_pDeviceDaisy && create) m_pDeviceDaisy = new CExgDeviceBciOpenDaisy();
    m_pDevice = m_pDeviceDaisy;
  } else {
    return nullptr;
  }
  return m_pDevice;
}

int CExgDriver::cleanDevice() {
  // The sensor-status thread walks the device's geometries: it ends before the records go.
  stopJoinSnsStatus();
  m_chnlParams.clear();
  m_pDevice = nullptr;
  delete m_pDeviceCyton;
  m_pDeviceCyton = nullptr;
  delete m_pDeviceDaisy;
  m_pDeviceDaisy = nullptr;
  return 1;
}

int CExgDriver::setAcqIntvlTimer() {
  if (!m_pTimer2 && !checkInitTimer(0, 1)) return 0;
  if (!m_pTimer2) return 0;
  // The test keeps a zero rate out of the division: 250 Hz gives 2000 / 250 = 8 ms, 125 Hz gives
  // 16 ms.
  if (m_dSampleRate > 0) m_pTimer2->setInterval(intervalMs(m_dSampleRate));
  return 1;
}

int CExgDriver::loadDefaultChnlSet() {
  for (int i = 0; i < kChannels; ++i) {
    std::memcpy(m_szChnlSet[i], "060110", 7);
    std::memcpy(m_szImpedance[i], "00", 3);
  }
  return 1;
}

OPENBCIPARAMV1* CExgDriver::getChnlParam(int index) {
  getDevice(0);
  return m_pDevice ? channelParamOf(m_pDevice->m_pChnlGeom, index, m_chnlParams) : nullptr;
}

int CExgDriver::storeChnlParam(int index) { return storeChannelParamOf(m_chnlParams, index); }

int CExgDriver::registDriverInfo(int save) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    AfxMessageBox("Get App error!?");
    return 0;
  }
  const CString section(kProfileSection);
  if (save) {
    // Without a port nothing is written, so the entries of the last dongle survive a session that
    // found none.
    if (m_pPort) {
      s_sOpenBciSnLast = CString(m_pPort->m_szSerialNumber);
      s_sOpenBciDscLast = CString(m_pPort->m_szDescription);
      s_uOpenBciLocIDLast = m_pPort->m_dwLocationID;
      s_nOpenBciFindIdxLast = m_pPort->m_nDeviceIndex;
      app->WriteProfileString(section, CString(kKeySerial), s_sOpenBciSnLast);
      app->WriteProfileString(section, CString(kKeyDescription), s_sOpenBciDscLast);
      app->WriteProfileInt(section, CString(kKeyLocation), int(s_uOpenBciLocIDLast));
      app->WriteProfileInt(section, CString(kKeyFindIndex), s_nOpenBciFindIdxLast);
    }
  } else {
    s_sOpenBciSnLast = app->GetProfileString(section, CString(kKeySerial), u"");
    s_sOpenBciDscLast = app->GetProfileString(section, CString(kKeyDescription), u"");
    s_uOpenBciLocIDLast = app->GetProfileInt(section, CString(kKeyLocation), 0);
    s_nOpenBciFindIdxLast = int(app->GetProfileInt(section, CString(kKeyFindIndex), 0));
  }
  return 1;
}

double CExgDriver::getCmbSampleRate() {
  // Without a device the answer is 125.0 too.
  return m_pDevice && m_pDevice->GetType() == kTypeCyton ? 250.0 : 125.0;
}

void CExgDriver::appendSnsStatus(const char* bytes, size_t count) {
  if (!bytes || count == 0) return;
  std::lock_guard<std::mutex> lock(m_snsTextMutex);
  m_sSnsStatus += CStringA(bytes, int(count));
  if (m_sSnsStatus.GetLength() <= kSnsStatusTextCap) return;
  // Drop the oldest text, whole lines where a line break lies in the part to drop.
  int drop = m_sSnsStatus.GetLength() - kSnsStatusTextCap;
  // The search starts at the cut and moves on to the next line break: 5 characters over, with a
  // break at 9, drops 10. Without a break, or with one just at the very end, the cut falls
  // mid-line, as going further would empty the text.
  const int lineEnd = m_sSnsStatus.Find('\n', drop);
  if (lineEnd >= 0 && lineEnd < m_sSnsStatus.GetLength() - 1) drop = lineEnd + 1;
  m_sSnsStatus.Delete(0, drop);
}

// Copying and emptying under one lock means text appended in between cannot be lost.
CStringA CExgDriver::takeSnsStatus() {
  std::lock_guard<std::mutex> lock(m_snsTextMutex);
  CStringA text = m_sSnsStatus;
  m_sSnsStatus.Empty();
  return text;
}

CStringA CExgDriver::peekSnsStatus() const {
  std::lock_guard<std::mutex> lock(m_snsTextMutex);
  return m_sSnsStatus;
}
