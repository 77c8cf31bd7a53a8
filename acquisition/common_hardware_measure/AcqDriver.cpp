// The driver base: configurations, timers, the trigger record and its network watcher.
#include "acquisition/common_hardware_measure/AcqDriver.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"
#include "afxui/Dialog.h"
#include "core/sensors/electric/StimTrig.h"
#include "outside/common_tool/DadodavozTimerx.h"
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"
#include "ui/RichInfo.h"

#include <new>
#include <system_error>

CDialog* CAcqDriver::s_pDlgManager = nullptr;
CStatic* CAcqDriver::s_pViewManager = nullptr;
// The boxes live as long as the process: drivers come and go, their windows stay.
CRichInfoqv& CAcqDriver::m_reDrvErr = *new CRichInfoqv;
CRichInfoqv& CAcqDriver::m_reDrvStat = *new CRichInfoqv;
CRichInfoqv& CAcqDriver::m_reDrvData = *new CRichInfoqv;
std::atomic<int> CAcqDriver::m_nSearchHdwrInbkgrnd{0};

// Allocation failure is not reported here: a timer that could not be created stays null, and the
// second is not tried after the first has failed. checkInitTimer can create either one later.
CAcqDriver::CAcqDriver() : m_sDriverName("Driver"), m_sPort2Device("Port?->Device?") {
  m_pTimer1 = new (std::nothrow) CDadodavozTimerx;
  if (m_pTimer1) m_pTimer2 = new (std::nothrow) CDadodavozTimerx;
}

CAcqDriver::~CAcqDriver() {
  // The watcher reads the client and the record: it ends before they go.
  m_nStopStimTrig.store(1);
  // Wakes a receive that is still waiting, so that the join below need not sit out its time-out.
  if (m_pTrigClient) m_pTrigClient->wake();
  if (m_threadStimTrig.joinable()) {
    if (m_threadStimTrig.get_id() == std::this_thread::get_id())
      m_threadStimTrig.detach();
    else
      m_threadStimTrig.join();
  }
  delete m_pConfigUser;
  delete m_pConfigDetect;
  delete m_pTimer1;
  delete m_pTimer2;
  delete m_pStimTrig;
  delete m_pTrigClient;
}

// A non-zero flag asks for that configuration; one that exists is kept with its contents. When the
// second allocation fails the result is 0, yet a user configuration just created stays.
int CAcqDriver::checkInitConfigUserDetect(int user, int detect) {
  if (user && !m_pConfigUser) {
    m_pConfigUser = new (std::nothrow) CHdwrConfigqv;
    if (!m_pConfigUser) return 0;
  }
  if (detect && !m_pConfigDetect) {
    m_pConfigDetect = new (std::nothrow) CHdwrConfigqv;
    if (!m_pConfigDetect) return 0;
  }
  return 1;
}

int CAcqDriver::cleanConfigUserDetect(int user, int detect) {
  if (user) {
    delete m_pConfigUser;
    // Nulling the pointer lets checkInitConfigUserDetect create a fresh one and keeps the
    // destructor from deleting it twice.
    m_pConfigUser = nullptr;
  }
  if (detect) {
    delete m_pConfigDetect;
    m_pConfigDetect = nullptr;
  }
  return 1;
}

// The contents are copied, so the caller keeps ownership of its object and gets back the driver's
// own.
CHdwrConfigqv* CAcqDriver::setConfigUser(CHdwrConfigqv* config) {
  if (!config) return nullptr;
  checkInitConfigUserDetect(1, 1);
  // The user pointer is tested instead of the call's result, because a failure to create the
  // detect configuration alone does not matter here.
  if (!m_pConfigUser) return nullptr;
  if (config != m_pConfigUser) *m_pConfigUser = *config;
  return m_pConfigUser;
}

int CAcqDriver::checkInitTimer(int first, int second) {
  if (first && !m_pTimer1) {
    m_pTimer1 = new (std::nothrow) CDadodavozTimerx;
    if (!m_pTimer1) return 0;
  }
  if (second && !m_pTimer2) {
    m_pTimer2 = new (std::nothrow) CDadodavozTimerx;
    if (!m_pTimer2) return 0;
  }
  return 1;
}

int CAcqDriver::cleanTimer(int first, int second) {
  if (first) {
    delete m_pTimer1;
    m_pTimer1 = nullptr;
  }
  if (second) {
    delete m_pTimer2;
    m_pTimer2 = nullptr;
  }
  return 1;
}

int CAcqDriver::checkInitStimTrigRecord() {
  m_nTrialStimTrig.store(0);
  m_nSmpPrevStimTrig.store(0);
  m_nSmpStimTrig.store(0);
  m_nUnnamedStimTrig = 0;
  {
    // The watcher writes through these pointers under the same lock, so once they are null here it
    // can no longer reach the old arrays.
    std::lock_guard<std::mutex> lock(m_lockStimTrig);
    m_pWaveStimTrig = nullptr;
    m_pBackupStimTrig = nullptr;
    m_nSmpCountStimTrig = -1;
  }
  if (!m_pStimTrig) m_pStimTrig = new (std::nothrow) CStimTrigqv;
  return 0;
}

int CAcqDriver::cleanStimTrig() {
  // Only while no watcher reads the record.
  if (m_bStimTrigRunning.load()) return 0;
  delete m_pStimTrig;
  m_pStimTrig = nullptr;
  return 1;
}

int CAcqDriver::setupStimRspTrig() {
  if (!m_pStimTrig) m_pStimTrig = new (std::nothrow) CStimTrigqv;
  if (!m_pStimTrig) return 0;
  return m_pStimTrig->setupTrig();
}

int CAcqDriver::setSmp4StimTrg(uint64_t sample) {
  // The plain load and store are enough for the previous index because one thread, the reader,
  // advances both. After samples 41 and 42 the pair is previous 41, current 42.
  m_nSmpPrevStimTrig.store(m_nSmpStimTrig.load(std::memory_order_relaxed), std::memory_order_relaxed);
  // The release store pairs with the watcher's acquire load: a watcher that sees this index also
  // sees the previous index stored before it.
  m_nSmpStimTrig.store(sample, std::memory_order_release);
  return 1;
}

int CAcqDriver::setTrlDataPts4StimTrg(int trial, int channel, double* wave, double* backup, int64_t samples) {
  // Trial, channel, arrays and length change as one unit for the watcher, which never pairs the
  // new arrays with the old length.
  std::lock_guard<std::mutex> lock(m_lockStimTrig);
  m_nTrialStimTrig.store(trial);
  m_nChnlStimTrig.store(channel);
  m_pWaveStimTrig = wave;
  m_pBackupStimTrig = backup;
  m_nSmpCountStimTrig = samples;
  return 1;
}

int CAcqDriver::waitReceiveValue2StimTrig() {
  CAcqWinsockClientqv* client = m_pTrigClient;
  CStimTrigqv* record = m_pStimTrig;
  if (!client || !record) return 0;
  record->ready4MonitRecord();
  // The stop flag is cleared by the start, before this thread runs: a stop that comes before
  // the first receive is not lost.
  while (m_nStopStimTrig.load() == 0) {
    int code = 0;
    // A receive that brings no code leads back to the stop test, so a stop takes effect when the
    // receive returns, through wake or its time-out.
    if (!client->receiveTrigIntegerV(code)) continue;
    // Locked after the receive, not around it, so that a reader switching trials never waits for
    // the network.
    std::lock_guard<std::mutex> lock(m_lockStimTrig);
    const uint64_t sample = m_nSmpStimTrig.load(std::memory_order_acquire);
    record->addNewTrg(code, m_nTrialStimTrig.load(), m_nChnlStimTrig.load(), m_nSmpPrevStimTrig.load(), sample);
    // With a length of 1000, sample 999 is written and sample 1000 is not; the code has been filed
    // in the record in either case.
    const bool inTrial = m_nSmpCountStimTrig < 0 || sample < static_cast<uint64_t>(m_nSmpCountStimTrig);
    if (m_pWaveStimTrig && m_pBackupStimTrig && inTrial) {
      m_pBackupStimTrig[sample] = static_cast<double>(code);
      m_pWaveStimTrig[sample] = static_cast<double>(code);
    }
  }
  return 1;
}

int CAcqDriver::threadStartMonitRecordStiTrg() {
  if (!m_pTrigClient) return 0;
  // A thread whose function has returned is still joinable, and assigning over a joinable
  // std::thread terminates the process, so a finished watcher must be joined here too.
  if (m_threadStimTrig.joinable()) {
    // The previous watcher ends within one receive time-out once asked to stop.
    if (m_threadStimTrig.get_id() == std::this_thread::get_id()) return 0;
    m_nStopStimTrig.store(1);
    m_pTrigClient->wake();
    m_threadStimTrig.join();
  }
  // Cleared after the join; any earlier, the previous watcher could miss its stop and run on, and
  // the join would not return.
  m_nStopStimTrig.store(0);
  // Set before the thread exists. Set afterwards, it could overwrite the false of a watcher that
  // ended at once, and the driver would look busy for good.
  m_bStimTrigRunning.store(true);
  try {
    m_threadStimTrig = std::thread([this] {
      waitReceiveValue2StimTrig();
      m_bStimTrigRunning.store(false);
    });
  } catch (const std::system_error&) {
    m_bStimTrigRunning.store(false);
    return 0;
  }
  return 1;
}

int CAcqDriver::endAcqRun4Data(CMeAcqDataqv* data, bool record, bool endedEarly) {
  if (!data) return 0;
  if (!record) {
    data->acqStatus.store(kAcqMonitEnded, std::memory_order_release);
    return 1;
  }
  // A reader whose next trial was refused finds the data set already marked "ended early"
  // (the switch marks it): that mark must survive the save.
  if (data->acqStatus.load(std::memory_order_acquire) == kAcqRecordEndedEarly) endedEarly = true;
  // The exchange moves the state on only from kAcqRecording, so a mark that another thread has set
  // in the meantime is not overwritten at this step.
  int running = kAcqRecording;
  if (endedEarly) data->acqStatus.store(kAcqRecordEndedEarly, std::memory_order_release);
  else data->acqStatus.compare_exchange_strong(running, kAcqRecordEnded, std::memory_order_acq_rel);
  // The recorder's queued jobs write the trial and data-set files: they end before the
  // triggers change the data set.
  data->joinRecorder();
  data->setAcqStimTrig2Data(m_pStimTrig);
  const int saved = data->saveAllTrials();
  // The data-set file is written only after every trial was saved. If either save fails, the state
  // does not become kAcqSaved and the result is 0.
  const int listed = saved == 1 ? data->saveDataset4Record() : 0;
  if (endedEarly) data->acqStatus.store(kAcqRecordEndedEarly, std::memory_order_release);
  else if (saved == 1 && listed == 1) data->acqStatus.store(kAcqSaved, std::memory_order_release);
  return saved == 1 && listed == 1 ? 1 : 0;
}

int CAcqDriver::threadStopMonitRecordStiTrg() {
  m_nStopStimTrig.store(1);
  if (m_pTrigClient) m_pTrigClient->wake();
  afx::Clock& clock = afx::clock();
  // The flag is polled instead of joining at once, which limits the wait to about a second. The
  // first sleep comes before the first test, so a call takes at least 100 ms even with no watcher.
  for (int i = 0; i < 10; ++i) {
    clock.sleepForMs(100);
    if (!m_bStimTrigRunning.load()) break;
  }
  // A watcher that outlasted the wait is left joinable, for the next start or the destructor to
  // join. The return value is 1 in that case too; isStimTrigWatcherRunning tells the difference.
  if (m_threadStimTrig.joinable() && !m_bStimTrigRunning.load() &&
      m_threadStimTrig.get_id() != std::this_thread::get_id())
    m_threadStimTrig.join();
  return 1;
}

CString CAcqDriver::getRtStimTrigInfo() {
  if (!m_pStimTrig) return CString();
  return m_pStimTrig->getRtStimTrigInfo();
}

// The millisecond count is 32 bits wide and wraps to 0 after about 49.7 days, so compare two
// stamps by their unsigned difference, not by size.
unsigned long CAcqDriver::getTimeStampMs() { return static_cast<unsigned long>(timeGetTime()); }

CDialog* CAcqDriver::getDlgManager() { return s_pDlgManager; }

CStatic* CAcqDriver::getViewManager() { return s_pViewManager; }

// Queues the message and returns without waiting for it to be handled; 0 means no dialog is set or
// the post was refused.
int CAcqDriver::amPostMessage(unsigned message, WPARAM first, LPARAM second) {
  if (!s_pDlgManager) return 0;
  return s_pDlgManager->PostMessage(message, first, second) ? 1 : 0;
}

int CAcqDriverqv::setupDlgWifiStimTrig(CWnd* parent) {
  // Created on first use and kept until the destructor. The watcher cannot start while this
  // pointer is null.
  if (!m_pTrigClient) m_pTrigClient = new (std::nothrow) CAcqWinsockClientqv;
  if (!m_pTrigClient) return 0;
  return m_pTrigClient->showDlgAcqClient(parent);
}
