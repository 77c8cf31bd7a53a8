// The QuSpin driver's facade steps and the start and stop of monitoring and recording.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09Acq.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_mxg/DlgSetupQuSpinMagsns.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "outside/common_tool/DadodavozTimerx.h"

#include <memory>
#include <system_error>

namespace {
// The acquisition thread waits for the status reader in steps of 500 ms: at least three, and
// at most this many before it gives up.
constexpr int kStatusWaitSteps = 20;
}  // namespace

CQuSpinDriver09Acq::~CQuSpinDriver09Acq() {
  // The reader uses this layer's members: it ends before they go.
  requestStop(m_nStopAcq);
  joinAcquisition();
}

// Geometries of the sensors found, in list order, after the list was emptied; the sensors
// beyond the table's 21 places get none.
static int relinkSensorGeoms(CQuSpinDeviceqv& device, CDadodavozArray<QZFM4DTParamV1*>& sensors) {
  int added = 0;
  for (uint32_t j = 0; j < sensors.Size(); ++j)
    if (QZFM4DTParamV1* sns = sensors[j]) added += device.addAcgSns(static_cast<int>(j), sns);
  return added;
}

int CQuSpinDriver09Acq::_01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  // The stream reader uses the sensor records and ports a new search replaces.
  if (m_pThreadStream.load()) return 0;
  setConfigUser(config);
  if (data) m_pAcqData = data;
  // The sensors point at the device record's geometries: both go together.
  stopStatusReader();
  cleanSnsParam();
  cleanDevice();
  const int found = detectDevices();
  if (found == 1 && getMagsnsTotal() > 0 && m_pDevice) return 1;
  if (found == 1) AfxMessageBox("Detect QuSpin QZFM: 0. Please check the connection!");
  return 0;
}

int CQuSpinDriver09Acq::_02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (m_pThreadStream.load()) return 0;
  if (data) m_pAcqData = data;
  CQuSpinDeviceqv* device = getDevice(0);
  if (device) {
    for (uint32_t i = 0; i < m_arrSnsParam.Size(); ++i)
      if (QZFM4DTParamV1* sns = m_arrSnsParam[i]) sns->m_pSnsGeom = nullptr;
    device->cleanQuspinGeom();
  }
  setConfigUser(config);
  CFaceFtdiCdmqv* face = getFaceFtdiCdm(0);
  if (!face || face->size() <= 0) return 0;
  // The sensors the first step found are connected again as they are: detecting the first
  // port anew would list its sensor twice and leave the others without channels.
  if (getMagsnsTotal() > 0 && device) return relinkSensorGeoms(*device, m_arrSnsParam) > 0 ? 1 : 0;

  CUsbComBscqv* port = face->getUsbCom(0);
  QZFM4DTParamV1* sns = nullptr;
  if (port) sns = m_logConfig.m_nDetectVariant == 0 ? detectQzfm01Reboot(port) : detectQzfm02ReadSt(port);
  if (!sns) {
    CString text;
    text.Format("Can't connect:%-s>%s", port ? port->m_strComPort.GetString() : CString().GetString(),
                m_pConfigUser ? m_pConfigUser->m_sHardwareName.GetString() : CString().GetString());
    AfxMessageBox(text);
    return 0;
  }
  sns->m_sDescription = CString(port->m_szDescription);
  sns->m_nPortIndex = 0;
  sns->m_pPort = port;
  sns->m_holdPort = face->holdUsbCom(0);
  const uint32_t before = m_arrSnsParam.Size();
  m_arrSnsParam.Add(sns);
  if (m_arrSnsParam.Size() == before) {
    delete sns;
    return 0;
  }
  if (!device) device = getDevice(1);
  if (device) device->addAcgSns(0, sns);
  return 1;
}

int CQuSpinDriver09Acq::_03makeAcgSns() {
  if (!m_pDevice) return 0;
  return m_pDevice->selectChnGeom2Link(LINK_QUSPIN_OPM) >= 1 ? 1 : 0;
}

int CQuSpinDriver09Acq::_09CheckInitTrlChn(CMeAcqDataqv* data, int record) {
  if (data) m_pAcqData = data;
  if (!m_pDevice || !m_pConfigDetect || !m_pAcqData) return 0;
  if (m_pConfigDetect->m_nHardwareType != LINK_QUSPIN_OPM) return 0;
  return m_pDevice->acgSns2chnl(m_pAcqData, -1, -1, record);
}

int CQuSpinDriver09Acq::setupAcg(CWnd* parent, CDialog* dlg) { return m_pDevice ? m_pDevice->setup(parent, dlg) : 0; }

int CQuSpinDriver09Acq::manageAcqInitInfo(int mode) {
  if (!m_pConfigDetect) return 0;
  m_pConfigDetect->m_sSection = "MeAcqDeviceQuSpinV1ConfigSection";
  return m_pConfigDetect->manageInitInfo(mode);
}

CDadodavozArray<CAcqChnlGeomqv*>* CQuSpinDriver09Acq::getHdwrAcg() { return m_pDevice ? m_pDevice->m_pChnlGeom : nullptr; }

int CQuSpinDriver09Acq::checkHideStatusDlg() {
  if (m_pDlgSetup && m_pDlgSetup->GetSafeHwnd() && m_pDlgSetup->IsWindowVisible()) m_pDlgSetup->ShowWindow(SW_HIDE);
  return 0;
}

int CQuSpinDriver09Acq::AcqMonit(CMeAcqDataqv* data, CWnd*) { return startAcquisition(data, true); }

int CQuSpinDriver09Acq::AcqStart(CMeAcqDataqv* data, CWnd*) { return startAcquisition(data, false); }

int CQuSpinDriver09Acq::AcqStop() {
  requestStop(m_nStopAcq);
  return 1;
}

bool CQuSpinDriver09Acq::joinAcquisition() {
  joinThread(m_threadStream);
  m_pThreadStream.store(nullptr);
  return true;
}

int CQuSpinDriver09Acq::startAcquisition(CMeAcqDataqv* data, bool monitorChecks) {
  // One acquisition at a time: a second reader would share the ports with the first.
  if (m_pThreadStream.load()) return 0;
  joinAcquisition();
  if (data) m_pAcqData = data;
  if (!m_pAcqData) return 0;
  m_pTrial = m_pAcqData->checkInitTrls4Acq(m_pAcqData->recordMode, 0, 0);
  if (monitorChecks && (!m_pDevice || m_pDevice->m_nHwFound == 0)) return 0;
  int open = 0;
  for (int i = 0; i < getMagsnsTotal(); ++i) {
    QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(i)];
    if (sns && sns->m_pPort && sns->m_pPort->isOpen()) ++open;
  }
  if (open == 0) {
    AfxMessageBox("No Serial port is opend?!");
    return 0;
  }
  if (!m_pTrial || m_pTrial->getTotalChannel() < open) {
    AfxMessageBox("Channels in trial should more than QZFM?!");
    return 0;
  }
  if (m_nReadState.load() == 3) {
    requestStop(m_nStopStatus);
    afx::clock().sleepForMs(1000);
    if (m_pThreadStatus.load() && AfxMessageBox("Wait for status-reading to end?!", MB_YESNO) == IDYES) return 0;
  }
  checkHideStatusDlg();

  {
    std::lock_guard<std::mutex> lock(m_mtxWake);
    m_nStopAcq.store(0);
  }
  // Registered before it runs, so that a thread that ends at once still clears it.
  m_threadStream = std::make_unique<std::thread>();
  m_pThreadStream.store(m_threadStream.get());
  try {
    *m_threadStream = std::thread([this] { runAcquisition(); });
  } catch (const std::system_error&) {
    m_pThreadStream.store(nullptr);
    m_threadStream.reset();
    return 0;
  }
  if (m_pTimer2) m_pTimer2->start();
  return 1;
}

void CQuSpinDriver09Acq::runAcquisition() {
  // The status reader shares the ports: it has ended before the stream reader touches them.
  if (m_nReadState.load() == 3 || m_pThreadStatus.load()) {
    int waits = 0;
    while (waits < 3 || m_pThreadStatus.load() || m_nReadState.load() == 3) {
      if (waits >= kStatusWaitSteps || m_nStopAcq.load()) {
        postError(CString("The status reader did not end: no acquisition started.\n"));
        m_pThreadStream.store(nullptr);
        return;
      }
      m_nPauseMs.store(0);
      requestStop(m_nStopStatus);
      sleepUnlessStopped(m_nStopAcq, 500);
      ++waits;
    }
  }
  m_nReadState.store(4);
  s0ReadStream2MeDataset();
  m_nReadState.store(2);
  m_pThreadStream.store(nullptr);
}
