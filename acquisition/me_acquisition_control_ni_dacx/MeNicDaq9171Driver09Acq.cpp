// The driver-interface steps of the NI driver, its settings file and its setup dialog.
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"

#include "acquisition/me_acquisition_control_ni_dacx/DlgNiSetup.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afxui/ModelessDialog.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "outside/common_tool/DadodavozTimerx.h"

#include <new>

// The config's hardware type becomes the device's link type, the value by which channel geometry
// and tasks are chosen later. Without a config or a device nothing is copied.
void CMeNicDaq9171Driver09Acq::copyConfig2Device(CHdwrConfigqv* config) {
  if (!config || !m_pDevice) return;
  m_pDevice->m_nLinkType = config->m_nHardwareType;
  m_pDevice->m_nHardwareUid = config->m_nHardwareUid;
  m_pDevice->m_sHardwareName = config->m_sHardwareName;
}

int CMeNicDaq9171Driver09Acq::manageAcqInitInfo(int save) {
  if (!m_pConfigDetect) return 0;
  m_pConfigDetect->m_sSection = CString("MeAcqDriverNI9205DAQ9171ConfigSection");
  return m_pConfigDetect->manageInitInfo(save);
}

int CMeNicDaq9171Driver09Acq::_01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  // A null data keeps the dataset of an earlier call, so a repeated connect may leave the argument
  // out.
  if (data) m_pAcqData = data;
  data = m_pAcqData;
  setConfigUser(config);
  if (!getDevice(1)) return 0;
  if (!config) return 0;
  copyConfig2Device(config);
  m_nLinkState.store(1, std::memory_order_release);
  // The question comes up only when detectDevice returns 0; a Yes goes on without a detected card.
  if (!detectDevice() && AfxMessageBox("No NI Daq card/device connected? Continue?", MB_YESNO) != IDYES) return 0;
  if (_02connectCom2Device(config, data)) {
    m_nLinkState.store(2, std::memory_order_release);
    return 1;
  }
  AfxMessageBox("connect NI devices and USB connection  failed ?!");
  return 0;
}

// Needs a dataset, a config and a device, and asks for the device to be created if there is none.
// The states are stored last, so they report a connection only after the settings are copied.
int CMeNicDaq9171Driver09Acq::_02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (data) m_pAcqData = data;
  if (!m_pAcqData) return 0;
  CHdwrConfigqv* inUse = setConfigUser(config);
  if (!inUse) return 0;
  if (!getDevice(1)) return 0;
  copyConfig2Device(inUse);
  m_nAcqState.store(kNiAcqConnected, std::memory_order_release);
  m_nLinkState.store(2, std::memory_order_release);
  return 1;
}

int CMeNicDaq9171Driver09Acq::_03makeAcgSns() {
  if (!m_pDevice) return 0;
  const int link = m_pDevice->m_nLinkType;
  // Geometry is selected for the same link the task is then built for, so the two stay matched.
  // The geometry count is also the method's result, which makes 0 the failure value.
  const int geoms = m_pDevice->selectChnGeom2Link(link);
  if (geoms <= 0) {
    AfxMessageBox("No channel created?!");
    return 0;
  }
  if (!creatTask4PinChnlTimeClock(link)) {
    AfxMessageBox("Prepare card for channels failed?!");
    return 0;
  }
  return geoms;
}

int CMeNicDaq9171Driver09Acq::_09CheckInitTrlChn(CMeAcqDataqv* data, int record) {
  if (data) m_pAcqData = data;
  if (!m_pDevice || !m_pAcqData) return 0;
  if (!m_pDevice->acgSns2chnl(m_pAcqData, -1, -1, record)) {
    AfxMessageBox("Creating Trial failed?!");
    return 0;
  }
  m_pCurTrial = m_pAcqData->getTrialRecord(-1, 1);
  if (!m_pCurTrial || m_pCurTrial->getTotalChannel() <= 0) {
    AfxMessageBox("Initializing Trial data failed?!");
    return 0;
  }
  return m_pCurTrial->getTotalChannel();
}

CDadodavozArray<CAcqChnlGeomqv*>* CMeNicDaq9171Driver09Acq::getHdwrAcg() {
  return m_pDevice ? m_pDevice->m_pChnlGeom : nullptr;
}

int CMeNicDaq9171Driver09Acq::AcqStart(CMeAcqDataqv* data, CWnd* wnd) {
  (void)wnd;
  if (data) m_pAcqData = data;
  // A finished thread stays joinable until it is joined, and assigning a new std::thread over a
  // joinable one terminates the program. A reader still joinable after this call is treated as a
  // run in progress.
  joinEndedReader();
  if (m_threadReader.joinable()) {
    AfxMessageBox("Monitoring/Recording in progress..., No change!");
    return 0;
  }
  if (!m_pAcqData) return 0;
  m_pCurTrial = m_pAcqData->checkInitTrls4Acq(m_pAcqData->recordMode, 0, 0);
  if (!m_pDevice) return 0;
  const int pins = checkDaqLinkChnl();
  // An equal count passes: 32 pins need a trial of at least 32 channels.
  if (!m_pCurTrial || m_pCurTrial->getTotalChannel() < pins) {
    AfxMessageBox("Channels in trial should more than DAQ pines?!");
    return 0;
  }
  if (!m_hTask || pins <= 0) {
    AfxMessageBox("Prepare card for channels failed?!");
    return 0;
  }
  // Link state 3 has to fall back to 2 before a start. The stop flag is raised, one second is
  // allowed, and the start is refused if the state is not 2 or the status thread pointer is still
  // set.
  if (m_nLinkState.load(std::memory_order_acquire) == 3) {
    m_nStopSnsStatus.store(1, std::memory_order_release);
    afx::clock().sleepForMs(1000);
    if (m_nLinkState.load(std::memory_order_acquire) != 2 || m_pThreadSnsStatus) {
      AfxMessageBox("Please stop reading sensor-status!");
      return 0;
    }
  }
  // The task starts here, on the user's thread, so that the question can be asked; the reader
  // thread never shows a box.
  m_bTaskStarted = false;
  const int32 status = DAQmxStartTask(m_hTask);
  if (status != 0) daqMxErrChk(status);
  // DAQmx uses negative codes for errors and positive ones for warnings, so a warning still counts
  // as started. After an error the user may go on, with m_bTaskStarted left false.
  if (status < 0) {
    if (AfxMessageBox("Start NI Reading error!, Continue?", MB_YESNO) != IDYES) return 0;
  } else {
    m_bTaskStarted = true;
  }
  const bool record = m_pAcqData->recordMode != 0;
  // These flags are set before the thread exists. Set afterwards, they could overwrite the ended
  // state of a run that finishes at once.
  m_nStop.store(0, std::memory_order_release);
  m_nAcqState.store(record ? kNiAcqRecording : kNiAcqMonitoring, std::memory_order_release);
  m_bReaderRunning.store(true, std::memory_order_release);
  // The mode is captured by value, so the ended state matches the mode the run began with even if
  // recordMode changes meanwhile.
  m_threadReader = std::thread([this, record] {
    s0ReadNi32SC1();
    // The ended state is stored before the running flag drops, so a thread that sees the flag
    // false through an acquire load sees the ended state too.
    m_nAcqState.store(record ? kNiAcqRecordEnded : kNiAcqMonitEnded, std::memory_order_release);
    m_bReaderRunning.store(false, std::memory_order_release);
  });
  checkInitTimer(0, 1);
  if (m_pTimer2) m_pTimer2->start();
  return 1;
}

// Raises the flag and returns without waiting, so the reader may still be finishing a block. The
// thread itself is joined later, at the next start or on destruction.
int CMeNicDaq9171Driver09Acq::AcqStop() {
  if (!m_pDevice) return 0;
  m_nStop.store(1, std::memory_order_release);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CMeNicDaq9171Driver09File

CMeNicDaq9171Driver09File::~CMeNicDaq9171Driver09File() = default;

int CMeNicDaq9171Driver09File::serializeNi(CArchive& ar) { return CMeDeviceNI9205File::serializeNiSetting(ar, m_pDevice); }

int CMeNicDaq9171Driver09File::openChnlDataStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     CString(CMeDeviceNI9205File::kSettingFilter));
  // The filter index counts from 1, so this picks the first filter.
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return CMeDeviceNI9205File::loadNiSettingFile(dialog.GetPathName(), m_pDevice);
}

int CMeNicDaq9171Driver09File::saveChnlDataStd() {
  CFileDialog dialog(FALSE, CString(), CString(CMeDeviceNI9205File::kSettingDefaultName),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(CMeDeviceNI9205File::kSettingFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return CMeDeviceNI9205File::saveNiSettingFile(CMeDeviceNI9205File::niSettingSaveName(dialog.GetPathName()), m_pDevice);
}

// ---------------------------------------------------------------------------------------------
// CMeNicDaq9171Driverqv

CMeNicDaq9171Driverqv::~CMeNicDaq9171Driverqv() {
  // The reader ends before any part of the driver goes.
  stopJoinReader();
  if (m_pDlgSetup) {
    // The driver owns the setup dialog: the window is destroyed first, then the object behind it.
    m_pDlgSetup->DestroyWindow();
    delete m_pDlgSetup;
  }
}

int CMeNicDaq9171Driverqv::showSetupDialog() {
  // The dialog is made once and reused; later calls only set the driver again, show the window and
  // refresh its contents.
  if (!m_pDlgSetup) {
    auto* dialog = afxui::makeModeless<CDlgNiSetupqv>([this](CDlgNiSetupqv& made) { made.m_pDriver = this; });
    if (!dialog) return 0;
    m_pDlgSetup = dialog;
  }
  m_pDlgSetup->m_pDriver = this;
  m_pDlgSetup->ShowWindow(SW_SHOWNORMAL);
  m_pDlgSetup->refresh();
  return 1;
}

int CMeNicDaq9171Driverqv::setupAcg(CWnd* parent, CDialog* owner) {
  return m_pDevice ? m_pDevice->setup(parent, owner) : 0;
}

int CMeNicDaq9171Driverqv::setCombSamplingRate(CComboBox& combo) { return setupSampRate(combo); }

int CMeNicDaq9171Driverqv::showDlgNiDaqSetting(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  m_pAcqData = data;
  CHdwrConfigqv* inUse = setConfigUser(config);
  getDevice(1);
  // Tasks and the pin list are rebuilt only when the config asks for another link than the device
  // has. The old pin map is emptied first because it belongs to the old link.
  if (m_pDevice && inUse && inUse->m_nHardwareType != m_pDevice->m_nLinkType) {
    m_arrPin2Chnl.RemoveAll();
    copyConfig2Device(inUse);
    creatTask4PinChnlTimeClock(inUse->m_nHardwareType);
    detectDevice();
    checkDaqLinkChnl();
  }
  // Runs for an unchanged link as well, so the geometry is selected before the dialog refreshes.
  if (m_pDevice) m_pDevice->selectChnGeom2Link(m_pDevice->m_nLinkType);
  return showSetupDialog();
}
