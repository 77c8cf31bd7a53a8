// The simulated driver's contract steps, its start and stop, and the signal dialog's opening.
#include <chrono>
#include <new>
#include <thread>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"
#include "acquisition/me_acquisition_control_simulate/DlgSimulSignalSet.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/WinApp.h"

namespace {

// Section and key are where the link type is stored between sessions: with either string changed,
// manageAcqInitInfo no longer finds a stored value and loads its default 0.
constexpr const char* kProfileSection = "MEGEEG_ACQ_HARDWAR_VIRTUAL";
constexpr const char* kProfileKey = "HARDWARE_MODULE_VIRTUAL";

}  // namespace

// A null data keeps the data set of an earlier step, and an existing device record is reused, so
// repeating a step loses no device state.
int CDriverVirtual03Operate::checkConfigDevice(CMeAcqDataqv* data) {
  if (!checkInitConfigUserDetect(1, 1)) {
    AfxMessageBox("Initializing configuration failed!?");
    return 0;
  }
  if (data) m_pData = data;
  if (!m_pDevice) m_pDevice = new (std::nothrow) CDeviceVirtualqv;
  if (!m_pDevice) {
    AfxMessageBox("Initialize hardware error!?");
    return 0;
  }
  return 1;
}

int CDriverVirtual03Operate::_01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  // Checked here as well as in checkConfigDevice, because the copies below write through both
  // configuration pointers.
  if (!checkInitConfigUserDetect(1, 1)) {
    AfxMessageBox("Initializing configuration failed!?");
    return 0;
  }
  if (config) *m_pConfigUser = *config;
  *m_pConfigDetect = *m_pConfigUser;
  return checkConfigDevice(data);
}

int CDriverVirtual03Operate::_02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (!checkConfigDevice(data)) return 0;
  const CHdwrConfigqv* from = config ? config : m_pConfigDetect;
  // Stores the type without choosing a channel set; _03makeAcgSns makes that choice from the
  // detected configuration.
  m_pDevice->m_nLinkType = from->m_nHardwareType;
  return 1;
}

int CDriverVirtual03Operate::_03makeAcgSns() {
  if (!m_pDevice || !m_pConfigDetect || !m_pDevice->selectChnGeom2Link(m_pConfigDetect->m_nHardwareType)) {
    AfxMessageBox("Making sensor geometry error!?");
    return 0;
  }
  // checkHardwareGeom returns a channel count or a negative value: 31 gives 1, while -1 for
  // emptied sets gives 0.
  return m_pDevice->checkHardwareGeom() >= 1 ? 1 : 0;
}

int CDriverVirtual03Operate::_09CheckInitTrlChn(CMeAcqDataqv* data, int record) {
  if (data) m_pData = data;
  if (!m_pData || !m_pDevice) return 0;
  const int trials = m_pData->recordInfo.getTrials();
  const INT64 samples = m_pData->recordInfo.samplesPerTrial;
  CDadodavozArray<CAcqChnlGeomqv*>* set = m_pDevice->m_pChnlGeom;
  if (trials <= 0 || samples <= 0 || !set || set->Size() == 0) return 0;
  // A recording prepares the requested number of trials, monitoring a single one that the
  // generator refills. The trial count must be positive in both cases.
  const int prepared =
      record ? m_pData->acqInitDataTrlChnlGeom4Record(m_pData->recordFolder, m_pData->dataSetName, trials, samples, set,
                                                      nullptr)
             : m_pData->acqInitDataTrlChnlGeom4Monit(1, samples, set, nullptr);
  if (!prepared) return 0;
  CMeAcqTrialqv* first = m_pData->checkInitTrls4Acq(record, 0, 0);
  // m_pTrial changes under m_mxSignal here, as in the generator when it moves to the next trial.
  std::lock_guard lock(m_mxSignal);
  m_pTrial = first;
  return first ? 1 : 0;
}

CDadodavozArray<CAcqChnlGeomqv*>* CDriverVirtual03Operate::getHdwrAcg() {
  return m_pDevice ? m_pDevice->m_pChnlGeom : nullptr;
}

// Without a device record nothing is stored or loaded, yet the result is still 2 or 1; 0 means
// that there is no application object.
int CDriverVirtual03Operate::manageAcqInitInfo(int save) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    AfxMessageBox("Get App error!?");
    return 0;
  }
  const CString section(kProfileSection);
  const CString key(kProfileKey);
  if (save) {
    if (m_pDevice) app->WriteProfileInt(section.GetString(), key.GetString(), m_pDevice->m_nLinkType);
    return 2;
  }
  if (m_pDevice)
    m_pDevice->m_nLinkType = static_cast<int32_t>(app->GetProfileInt(section.GetString(), key.GetString(), 0));
  return 1;
}

int CDriverVirtual03Operate::cleanDevice() {
  // The set returned by getHdwrAcg is a member of this record, so a pointer obtained earlier
  // dangles after this.
  delete m_pDevice;
  m_pDevice = nullptr;
  return 1;
}

int CDriverVirtual03Operate::setupAcg(CWnd* parent, CDialog* owner) {
  return m_pDevice ? m_pDevice->setup(parent, owner) : 0;
}

CDriverVirtualqv::CDriverVirtualqv() = default;

CDriverVirtualqv::~CDriverVirtualqv() {
  // Stop comes before join because monitoring has no end of its own. The thread uses this object,
  // so it must be gone before the members and the base's factor array are.
  AcqStop();
  joinGenerator();
  if (m_pDlgSignal && m_pDlgSignal->GetSafeHwnd()) m_pDlgSignal->DestroyWindow();
  delete m_pDlgSignal;
  m_pDlgSignal = nullptr;
}

int CDriverVirtualqv::startGenerator(CMeAcqDataqv* data, CWnd*) {
  if (data) m_pData = data;
  if (!m_pData) return 0;
  // One generator at a time: a second one would write the same trials.
  if (m_bRunning.load(std::memory_order_acquire)) return 0;
  // A finished thread stays joinable, and destroying a joinable std::thread terminates the
  // process, so the old one is joined before m_pThread is replaced.
  joinGenerator();
  CMeAcqTrialqv* first = m_pData->checkInitTrls4Acq(m_pData->recordMode, 0, 0);
  {
    std::lock_guard lock(m_mxSignal);
    m_pTrial = first;
  }
  // Without a trial to fill no run could start: say so instead of reporting a start.
  if (!first) return 0;
  // The stop flag is cleared here, before the thread runs, so a stop asked at once is kept.
  m_nStop.store(0, std::memory_order_release);
  // Set before the thread exists, so a second start is refused even if the new thread has not been
  // scheduled yet.
  m_bRunning.store(true, std::memory_order_release);
  try {
    m_pThread = std::make_unique<std::thread>([this] {
      makeWave4MonitRecord();
      m_nStop.store(1, std::memory_order_release);
      m_bRunning.store(false, std::memory_order_release);
    });
  } catch (...) {
    // Creating the thread can throw; a flag left set would make each later start return 0.
    m_bRunning.store(false, std::memory_order_release);
    return 0;
  }
  return 1;
}

int CDriverVirtualqv::AcqStop() {
  {
    // Setting the flag under the generator's wait mutex keeps it from falling between the
    // generator's test of the flag and its sleep, where the notification would be lost.
    std::lock_guard pace(m_mxPace);
    m_nStop.store(1, std::memory_order_release);
  }
  m_cvPace.notify_all();
  return 1;
}

void CDriverVirtualqv::joinGenerator() {
  if (m_pThread && m_pThread->joinable()) m_pThread->join();
  m_pThread.reset();
}

bool CDriverVirtualqv::waitGeneratorEnd(int timeoutMs) {
  // Measured on the steady clock rather than afx::clock(), so the timeout also expires while the
  // process clock stands still. A timeout of 0 just polls, and on false the thread stays unjoined.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_bRunning.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  joinGenerator();
  return true;
}

int CDriverVirtualqv::setupSimulSgnl(CWnd* parent) {
  if (!m_pDlgSignal) {
    auto* dlg = new (std::nothrow) CDlgSimulSignalSet(parent);
    if (!dlg) return 0;
    dlg->m_pDriver = this;
    dlg->m_pView = getViewManager();
    // The dialog is kept in m_pDlgSignal after creation succeeds, so a failure leaves the pointer
    // null and the next call tries again.
    if (!dlg->Create(CDlgSimulSignalSet::IDD, parent)) {
      delete dlg;
      return 0;
    }
    m_pDlgSignal = dlg;
  }
  m_pDlgSignal->ShowWindow(SW_SHOW);
  // Reloaded at each opening, since the kept dialog may still show values that the driver no
  // longer has.
  m_pDlgSignal->loadFromDriver();
  return 1;
}
