// The driver steps of the controller on the Wi-Fi shield and its reader threads.
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim09Acq.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"

#include <pthread.h>

#include <cstring>

namespace {

constexpr const char* kDetectFailed = "Detect device failed?!";
constexpr const char* kConnectFailed = "connect Wifi to device failed ?!";
constexpr const char* kStopSnsStatus = "Please stop reading sensor-status!";
constexpr const char* kAskStopSnsStatus = "Reading sensor-status in progress, Stop it?";

bool servedType(int type) { return type == CFaceBoardShim::kTypeCyton || type == CFaceBoardShim::kTypeDaisy; }

}  // namespace

CFaceBoardShim09Acq::~CFaceBoardShim09Acq() {
  // The reader uses every layer of this object: it ends before they go.
  m_nAcqStop.store(1);
  joinAcqThreads();
}

int CFaceBoardShim09Acq::_01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (data) m_pAcqData = data;
  if (config) setConfigUser(config);
  // The boards are made anew: no reader may still use the old ones.
  if (m_bReading.load()) return 0;
  joinAcqThreads();
  cleanDevice();
  CMeBoardqvWifiOBqv* board = getDevice(1);
  if (!board) return 0;
  board->m_nLinkType = configuredType();
  m_nLinkState.store(1);
  showDlgOpenBciSetting(config, data);
  if (!detectDevices()) {
    AfxMessageBox(kDetectFailed);
    return 0;
  }
  if (!_02prepare2connectWifishield(config, data)) {
    AfxMessageBox(kConnectFailed);
    return 0;
  }
  m_nLinkState.store(2);
  return 1;
}

int CFaceBoardShim09Acq::_02prepare2connectWifishield(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (config) setConfigUser(config);
  if (data) m_pAcqData = data;
  if (!servedType(configuredType())) return 0;
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board || !checkInitConfigUserDetect(1, 1)) return 0;
  // A new session closes the stream connection the reader reads.
  if (m_bReading.load()) return 0;
  foundFlag(*m_pConfigDetect) = 0;
  connectedFlag(*m_pConfigDetect) = 0;
  m_nAcqStep.store(4);
  m_nLinkState.store(1);
  m_nBusy.store(1);
  if (prepare_session() != 1) {
    m_nBusy.store(0);
    return 0;
  }
  CHdwrConfigqv& user = *m_pConfigUser;
  std::strncpy(user.m_szDeviceId, board->m_strShieldIp.c_str(), sizeof user.m_szDeviceId - 1);
  user.m_szDeviceId[sizeof user.m_szDeviceId - 1] = 0;
  portWord(user) = board->m_nShieldPort;
  board->m_bFound = 1;
  foundFlag(*m_pConfigDetect) = 1;
  connectedFlag(*m_pConfigDetect) = 1;
  m_nAcqStep.store(5);
  m_nLinkState.store(2);
  m_nBusy.store(0);
  return 1;
}

int CFaceBoardShim09Acq::_03makeAcgSns() {
  CMeBoardqvWifiOBqv* board = sessionBoard();
  return board ? board->selectChnGeom2Link(static_cast<DEVICE_LINK_TYPE>(board->m_nLinkType)) : 0;
}

int CFaceBoardShim09Acq::setupAcg(CWnd* parent, CDialog* dlg) {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  return board ? board->setup(parent, dlg) : 0;
}

CDadodavozArray<CAcqChnlGeomqv*>* CFaceBoardShim09Acq::getHdwrAcg() {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  return board ? board->m_pChnlGeom : nullptr;
}

int CFaceBoardShim09Acq::_09CheckInitTrlChn(CMeAcqDataqv* data, bool record) {
  if (data) m_pAcqData = data;
  if (!m_pConfigUser || !m_pAcqData) return 0;
  CMeBoardqvWifiOBqv* board = sessionBoard();
  if (!board) return 0;
  // The trials are rebuilt: not while the reader writes into them.
  if (m_bReading.load()) return 0;
  return board->acgSns2chnl(m_pAcqData, -1, -1, record ? 1 : 0);
}

int CFaceBoardShim09Acq::manageAcqInitInfo(bool save) {
  if (!m_pConfigUser) return 0;
  m_pConfigUser->m_sSection = kConfigSection;
  return m_pConfigUser->manageInitInfo(save ? 1 : 0);
}

int CFaceBoardShim09Acq::AcqMonit(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, CWnd*) {
  return startAcq(trigger, data, trial, false);
}

int CFaceBoardShim09Acq::AcqRecord(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, CWnd*) {
  return startAcq(trigger, data, trial, true);
}

int CFaceBoardShim09Acq::startAcq(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, bool record) {
  if (trigger) m_pStartTrig = trigger;
  if (data) m_pAcqData = data;
  if (trial) m_pAcqTrial = trial;
  if (!m_pAcqData) return 0;
  // One reader at a time; one that has ended is joined before the next.
  if (m_bReading.load()) return 0;
  joinAcqThreads();
  m_pAcqTrial = m_pAcqData->checkInitTrls4Acq(m_pAcqData->recordMode, 0, 0);
  if (!m_pAcqTrial) return 0;
  if (!servedType(configuredType())) return 0;
  CMeBoardqvWifiOBqv* board = sessionBoard();
  if (!board) return 0;
  if (!is_prepared() && prepare_session() != 1) return 0;
  if (!board->isSessionPrepared()) return 0;
  if (m_nLinkState.load() == 3) {
    m_nSnsStop.store(1);
    afx::clock().sleepForMs(kSnsStopWaitMs);
    if (m_nLinkState.load() != 2 || m_nSnsBusy.load()) {
      if (!record) {
        AfxMessageBox(kStopSnsStatus);
      } else if (AfxMessageBox(kAskStopSnsStatus, MB_YESNO) == IDYES) {
        m_nSnsStop.store(1);
      }
      return 0;
    }
  }
  hideShieldDialog();
  // Cleared here rather than by the reader, so that a stop asked right after the start is kept.
  m_nAcqStop.store(0);
  m_bReading.store(true);
  // Set before the thread runs, so that whoever started it sees the run at once.
  m_nAcqStep.store(record ? 21 : 19);
  std::thread& slot = record ? m_thrRecord : m_thrMonit;
  slot = std::thread([this, record] { readerThreadRun(record); });
  return 1;
}

void CFaceBoardShim09Acq::readerThreadRun(bool record) {
  // Named so that its share of the process can be told apart (benchmarks, top -H).
  pthread_setname_np(pthread_self(), kReaderThreadName);
  s0ReadStream();
  m_nAcqStep.store(record ? 22 : 20);
  m_bReading.store(false);
}

int CFaceBoardShim09Acq::AcqStop() {
  m_nAcqStop.store(1);
  return getDevice(0) ? 1 : 0;
}

int CFaceBoardShim09Acq::joinAcqThreads() {
  int left = 0;
  for (std::thread* t : {&m_thrMonit, &m_thrRecord}) {
    if (!t->joinable()) continue;
    if (t->get_id() == std::this_thread::get_id()) {
      ++left;
      continue;
    }
    t->join();
  }
  return left == 0 ? 1 : 0;
}
