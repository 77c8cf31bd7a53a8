// The driver contract of the dongle driver and its acquisition thread.
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen09Acq.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "afxui/Ui.h"

namespace {

constexpr const char* kDetectFailed = "Detect device failed?!";

}  // namespace

CExgDriverBciOpen09Acq::CExgDriverBciOpen09Acq() = default;

CExgDriverBciOpen09Acq::~CExgDriverBciOpen09Acq() {
  // The dialog is owned here and deleted first, while the driver is still whole; deleting a null
  // pointer does nothing.
  delete m_pDlgSetup;
  m_pDlgSetup = nullptr;
  // The reader uses this driver's layers: it ends before they go.
  m_nAcqStop.store(1);
  joinAcqThread();
}

int CExgDriverBciOpen09Acq::_01findConnectHdwr(CHdwrConfigqv* config, CFaceFtdiCdmqv* ftdi, CMeAcqDataqv* data) {
  setConfigUser(config);
  if (ftdi) m_pFtdi = ftdi;
  if (data) m_pData = data;
  // A new search replaces the records: no reader may still use them.
  if (m_bAcqThreadNoted.load()) return 0;
  // The reader has finished by now, but its thread object may still be joinable and is cleaned up
  // here.
  joinAcqThread();
  stopJoinSnsStatus();
  cleanDevice();
  // State 1 stands until the search succeeds, and readOpenBciStatus refuses to start in it.
  m_nLinkState.store(1);
  // The search waits for many seconds: on the user-interface thread it runs on a worker.
  auto search = [this] { return findAllComDevices(); };
  if (!(afxui::isUiThread() ? runOnWorker(search) : search())) return 0;
  // A search can succeed without a device when CreateDevice gives none, so both pointers are
  // checked before the link counts as ready.
  if (m_pPort && m_pDevice) {
    m_nLinkState.store(2);
    return 1;
  }
  AfxMessageBox(kDetectFailed);
  return 0;
}

// Connects through a port that is already known, with no search over the converters and no radio
// scan. Null arguments keep the configuration, port and data set earlier; a result of 1 leaves
// step 5 and link state 2, as after a full search.
int CExgDriverBciOpen09Acq::_02connectCom2Device(CHdwrConfigqv* config, CUsbComBscqv* port, CMeAcqDataqv* data) {
  if (config) setConfigUser(config);
  if (port) m_pPort = port;
  if (data) m_pData = data;
  if (!checkInitConfigUserDetect(1, 1)) return 0;
  if (m_bAcqThreadNoted.load()) return 0;
  joinAcqThread();
  foundFlag(*m_pConfigDetect) = 0;
  connectedFlag(*m_pConfigDetect) = 0;
  m_nBusy.store(1);
  m_nAcqStep.store(4);
  m_nLinkState.store(1);
  m_nSearchStop.store(0);
  // The port is taken once, so that the identification and the failure message speak of the same
  // one.
  CUsbComBscqv* target = m_pPort;
  auto identify = [this, target] { return findCheckOneComDevice(target); };
  const int found = target ? (afxui::isUiThread() ? runOnWorker(identify) : identify()) : 0;
  int result = 0;
  if (found) {
    // The status thread reads the geometry list of the device, so it is ended before the old
    // device is cleaned away.
    stopJoinSnsStatus();
    cleanDevice();
    if (CExgDeviceBci* device = CreateDevice(unsigned(m_pConfigUser->m_nHardwareType))) {
      device->m_bEnabled = 1;
      device->m_pDeviceDriver = this;
      device->Configure(m_pConfigUser);
    }
    registDriverInfo(1);
    if (m_pPort && m_pDevice) {
      m_nAcqStep.store(5);
      m_nLinkState.store(2);
      result = 1;
    } else {
      AfxMessageBox(kDetectFailed);
    }
  } else {
    CString text;
    text.Format("Can't connect:%s->%s", target ? target->m_strComPort : CString(), m_pConfigUser->m_sHardwareName);
    AfxMessageBox(text);
  }
  m_nBusy.store(0);
  return result;
}

int CExgDriverBciOpen09Acq::_03makeAcgSns() {
  const int type = configuredType();
  if (!m_pDevice || (type != int(kTypeCyton) && type != int(kTypeDaisy))) return 0;
  return m_pDevice->selectChnGeom2Link(type);
}

int CExgDriverBciOpen09Acq::_09CheckInitTrlChn(CMeAcqDataqv* data, int record) {
  if (data) m_pData = data;
  const int type = configuredType();
  if (!m_pDevice || !m_pData || (type != int(kTypeCyton) && type != int(kTypeDaisy))) return 0;
  // The trials are rebuilt: not while the reader writes into them.
  if (m_bAcqThreadNoted.load()) return 0;
  return m_pDevice->acgSns2chnl(m_pData, -1, -1, record);
}

CDadodavozArray<CAcqChnlGeomqv*>* CExgDriverBciOpen09Acq::getHdwrAcg() { return m_pDevice ? m_pDevice->m_pChnlGeom : nullptr; }

int CExgDriverBciOpen09Acq::setupAcg(CWnd* parent, CDialog* owner) { return m_pDevice ? m_pDevice->setup(parent, owner) : 0; }

int CExgDriverBciOpen09Acq::manageAcqInitInfo(int save) {
  if (!m_pConfigUser) return 0;
  // The section is set before the call, so that loading and saving both use this driver's own
  // section.
  m_pConfigUser->m_sSection = kConfigSection;
  return m_pConfigUser->manageInitInfo(save);
}

int CExgDriverBciOpen09Acq::AcqMonit(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv*, CWnd*) {
  return startAcq(trigger, data, false);
}

int CExgDriverBciOpen09Acq::AcqRecord(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv*, CWnd*) {
  return startAcq(trigger, data, true);
}

// Starts the reader thread, once the data set, an open port, a trial and a free link are all
// there. The record argument does not reach the reader: acqThreadRun takes that from the data
// set's recordMode.
int CExgDriverBciOpen09Acq::startAcq(CStimTrigqv* trigger, CMeAcqDataqv* data, bool record) {
  if (trigger) m_pStartTrig = trigger;
  if (data) m_pData = data;
  if (!m_pData) return 0;
  // One reader at a time: a run still going is not started twice.
  if (m_bAcqThreadNoted.load()) return 0;
  // The previous run has ended but may not have been joined, which must happen before m_thrAcq is
  // assigned again.
  joinAcqThread();
  m_pTrial = m_pData->checkInitTrls4Acq(m_pData->recordMode, 0, 0);
  if (!m_pPort || !m_pPort->isOpen() || !m_pTrial) return 0;
  const int state = m_nLinkState.load();
  if (state == 3 || state == 4) {
    m_nSnsStop.store(1);
    // The wait goes in steps of 10 ms up to 1000 ms, about 100 looks at the mark, and ends early
    // once the status thread has cleared it.
    for (uint64_t waited = 0; waited < kSnsStopWaitMs && m_bSnsThreadNoted.load(); waited += 10)
      afx::clock().sleepForMs(10);
    if (m_nLinkState.load() != 2 || m_bSnsThreadNoted.load()) {
      if (!record) {
        AfxMessageBox("Please stop reading sensor-status!");
      } else if (AfxMessageBox("Reading sensor-status in progress, Stop it?", MB_YESNO) == IDYES) {
        m_nSnsStop.store(1);
      }
      // Whatever the answer, this start is given up; the caller starts again after the status
      // thread has ended.
      return 0;
    }
  }
  // The sensor-status thread has ended by itself: it is joined before the reader uses the port.
  if (m_thrSnsStatus.joinable() && !m_bSnsThreadNoted.load()) m_thrSnsStatus.join();
  // Cleared here, not by the reader, so that a stop asked right after the start is kept.
  m_nAcqStop.store(0);
  // Marked before the thread is created, so that a second start is refused even if the new thread
  // has not run yet.
  m_bAcqThreadNoted.store(true);
  m_thrAcq = std::thread([this] { acqThreadRun(); });
  if (m_pDlgSetup && m_pDlgSetup->IsWindowVisible()) m_pDlgSetup->ShowWindow(SW_HIDE);
  return 1;
}

void CExgDriverBciOpen09Acq::acqThreadRun() {
  // The step shows the kind of run and its phase: recording goes from 21 to 22, monitoring from 19
  // to 20.
  const bool record = m_pData && m_pData->recordMode != 0;
  m_nAcqStep.store(record ? 21 : 19);
  s6ReadStream();
  m_nAcqStep.store(record ? 22 : 20);
  // Cleared last, since other operations take a cleared mark to mean that the reader no longer
  // touches the port or the trials.
  m_bAcqThreadNoted.store(false);
}

int CExgDriverBciOpen09Acq::AcqStop() {
  m_nAcqStop.store(1);
  return m_pPort ? 1 : 0;
}

int CExgDriverBciOpen09Acq::joinAcqThread() {
  if (m_thrAcq.joinable()) {
    // A thread cannot join itself, so a call from the acquisition thread returns 0 and leaves the
    // join to another thread.
    if (m_thrAcq.get_id() == std::this_thread::get_id()) return 0;
    m_thrAcq.join();
  }
  return 1;
}
