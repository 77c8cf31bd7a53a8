// Discovery of the QZFM sensors among the FTDI converters and the status reader thread.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver02FindHdwr.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/DialogWorker.h"
#include "outside/common_tool/DadodavozTimerx.h"

#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Where one identification reports: the port-to-device text it sets, and whether it runs on a
// worker (status texts posted) or on the user-interface thread (appended).
struct DetectReport {
  // During discovery this points to a local copy, so the worker does not write the driver's
  // member.
  CString* portToDevice;
  bool onWorker;
};

// One pointer per thread, so identifications on different threads do not see each other's report.
// While it is null, status text is appended directly and no port text is set.
thread_local const DetectReport* t_report = nullptr;

void reportStatus(const CString& text) {
  if (t_report && t_report->onWorker)
    CAcqDriver02Prcs::postStatus(text);
  else
    CAcqDriver02Prcs::addInfoStatus(text);
}

// True when at least one of the strings occurs. Callers that need two strings together combine two
// calls.
bool holds(const std::string& text, std::initializer_list<const char*> any) {
  for (const char* s : any)
    if (text.find(s) != std::string::npos) return true;
  return false;
}

// Takes the bytes read since the last take into the record's received text.
void takeChunk(QZFM4DTParamV1& sns) {
  // The new bytes lie between the consumed and the write position: with 100 and 160, 60 bytes are
  // taken. The consumed position then moves up, so that no byte is taken twice.
  const char* from = reinterpret_cast<const char*>(sns.m_bufRx) + sns.m_nRxConsumed;
  sns.m_sRxChunk = CStringA(from, static_cast<int>(sns.m_nRxWritePos - sns.m_nRxConsumed));
  sns.m_sRxText += sns.m_sRxChunk;
  sns.m_nRxConsumed = sns.m_nRxWritePos;
}

}  // namespace

// The reader thread runs a method of this class, so it must have ended before this part of the
// object is destroyed. The base destructor's join would come too late for that.
CQuSpinDriver02FindHdwr::~CQuSpinDriver02FindHdwr() { stopStatusReader(); }

bool CQuSpinDriver02FindHdwr::stopStatusReader() {
  requestStop(m_nStopStatus);
  joinThread(m_threadStatus);
  m_pThreadStatus.store(nullptr);
  return true;
}

// Opens the matching ports on the calling thread, identifies their sensors on a worker, and then
// enters the results into the list and the device back on the calling thread. Returns 1 only when
// at least one sensor was entered.
int CQuSpinDriver02FindHdwr::detectDevices() {
  // The calling thread keeps serving the user interface while it waits below, so this method can
  // be entered again before the first call is done.
  if (m_bDetecting) return 0;  // a discovery is already waiting for its worker
  // The status reader reads the records and ports that a new discovery replaces.
  stopStatusReader();
  cleanSnsParam();
  if (!checkInitConfigUserDetect(1, 1)) return 0;
  m_pConfigDetect->m_nHardwareType = LINK_QUSPIN_OPM;
  if (CQuSpinDeviceqv* device = getDevice(0))
    device->cleanQuspinGeom();
  else
    getDevice(1);
  if (!isSearchHdwrBkgrnd()) {
    setInfoErr(CString("QuSpinZFMs \n\n"));
    setInfoStatus(CString("QuSpinZFMs \n\n"));
    setSnsData(CString("QuSpinZFMs \n\n"));
  }
  m_nReadState.store(1);
  m_nHwStage.store(0);
  CFaceFtdiCdmqv* face = getFaceFtdiCdm(1);
  if (!face) return 0;

  // Only converters with the sensors' descriptor are opened and written.
  const int listed = face->findOpenAllDvcPortAllInfo(1);
  std::vector<int> sensorPorts;
  for (int i = 0; i < listed && i < face->size(); ++i) {
    CUsbComBscqv* port = face->getUsbCom(i);
    if (!port || !isQzfmConverter(*port)) continue;
    // A port that is already open is used as it is. One that cannot be opened is passed over, and
    // the search goes on with the others.
    if (!port->m_ftHandle && !port->openIdxSnDsLc()) continue;
    port->config4Qzfm();
    port->setConfig();
    sensorPorts.push_back(i);
  }
  if (sensorPorts.empty()) {
    AfxMessageBox("Cannot open any QZFM!?, Please check connections and turn them on!");
    return 0;
  }

  // The record is owned here until the sensor list takes it over, so an early return deletes what
  // was found so far.
  struct Found {
    int portIndex;
    std::unique_ptr<QZFM4DTParamV1> record;
  };
  std::vector<Found> found;
  bool portMissing = false;
  // The worker changes this copy, and the member is updated after the wait.
  CString portToDevice = m_sPort2Device;
  const bool reboot = m_logConfig.m_nDetectVariant == 0;
  const bool firstOnly = m_nFindFirstOnly == 1;
  auto work = [&] {
    const DetectReport report{&portToDevice, true};
    t_report = &report;
    for (int i : sensorPorts) {
      CUsbComBscqv* port = face->getUsbCom(i);
      if (!port) {
        portMissing = true;
        break;
      }
      if (QZFM4DTParamV1* r = detectQzfm(port, reboot)) found.push_back({i, std::unique_ptr<QZFM4DTParamV1>(r)});
      // Ends after the first matching port, whether or not a sensor answered there.
      if (firstOnly) break;
    }
    // The report is a local of this function object's call, so the pointer must not outlive it.
    t_report = nullptr;
  };
  // Identification takes seconds per sensor: it runs on a worker while this thread keeps the
  // user interface going.
  m_bDetecting = true;
  CDialogWorker worker;
  if (!worker.start(nullptr, 0, work)) {
    const DetectReport report{&portToDevice, false};
    t_report = &report;
    work();
    t_report = nullptr;
  }
  // The work refers to locals of this method, so the method may not go on to use them or return
  // before the worker is done.
  worker.wait();
  m_bDetecting = false;
  m_sPort2Device = portToDevice;
  if (portMissing) return 0;

  CQuSpinDeviceqv* device = getDevice(0);
  int j = 0;
  for (Found& f : found) {
    // Ownership passes from the unique_ptr to the sensor list, which cleanSnsParam empties.
    QZFM4DTParamV1* r = f.record.release();
    CUsbComBscqv* port = face->getUsbCom(f.portIndex);
    r->m_sDescription = CString(port->m_szDescription);
    r->m_nPortIndex = f.portIndex;
    r->m_pPort = port;
    r->m_holdPort = face->holdUsbCom(f.portIndex);
    m_arrSnsParam.Add(r);
    // The list was emptied at the start, so j is also the record's index in m_arrSnsParam.
    if (device) device->addAcgSns(j, r);
    ++j;
  }
  if (found.empty()) {
    m_nReadState.store(0);
    m_nHwStage.store(3);
    return 0;
  }
  // startStatusReader asks for a read state of at least 2 and a stage of at least 5, so these two
  // values are what allow reading to start.
  m_nReadState.store(2);
  m_nHwStage.store(5);
  if (device) {
    device->m_nHwFound = 1;
    if (m_pConfigDetect) {
      device->m_sHardwareName = m_pConfigDetect->m_sSection;
      device->m_nHardwareUid = m_pConfigDetect->m_nHardwareUid;
    }
  }
  return 1;
}

QZFM4DTParamV1* CQuSpinDriver02FindHdwr::detectQzfm01Reboot(CUsbComBscqv* port) { return detectHere(port, true); }

QZFM4DTParamV1* CQuSpinDriver02FindHdwr::detectQzfm02ReadSt(CUsbComBscqv* port) { return detectHere(port, false); }

// Identifies on the calling thread. The previous report is put back afterwards, so a call made
// within another identification does not disturb it.
QZFM4DTParamV1* CQuSpinDriver02FindHdwr::detectHere(CUsbComBscqv* port, bool reboot) {
  const DetectReport report{&m_sPort2Device, false};
  const DetectReport* outer = std::exchange(t_report, &report);
  QZFM4DTParamV1* r = detectQzfm(port, reboot);
  t_report = outer;
  return r;
}

// Sends the commands, then reads and parses in rounds until the flags decide. The caller owns the
// record returned. On null the record has already been deleted.
QZFM4DTParamV1* CQuSpinDriver02FindHdwr::detectQzfm(CUsbComBscqv* port, bool reboot) {
  if (!port || !checkInitConfigUserDetect(1, 1)) return nullptr;
  auto sns = std::unique_ptr<QZFM4DTParamV1>(new (std::nothrow) QZFM4DTParamV1);
  if (!sns) return nullptr;

  port->purgeRT2clearBuf();
  // A failed write is traced and the identification goes on, so the replies decide the result.
  if (port->writeCmdUc1('8') != 1) port->traceFtdError(0);
  if (reboot) {
    if (port->writeCmdUc1('e') != 1) {
      port->traceFtdError(0);
      port->resetDevice();
    }
    // The wait applies only after a reboot command. Without one, reading starts at once.
    afx::clock().sleepForMs(5000);
  }

  std::memset(sns->m_bufRx, 0, sizeof sns->m_bufRx);
  sns->m_sRxText.Empty();
  sns->m_sRxChunk.Empty();
  sns->m_nRxWritePos = 0;
  sns->m_nRxConsumed = 0;
  QZFM_STATUS_FLAGS& st = sns->m_status;
  for (int attempt = 0; attempt < m_nReadRounds; ++attempt) {
    // Both positions go back together, because takeChunk takes their difference as a length.
    // Nothing is lost, as the bytes of each read were taken right after it.
    if (sns->m_nRxWritePos > kQzfmRxBufSize - 1) sns->m_nRxWritePos = sns->m_nRxConsumed = 0;
    const DWORD got = port->readSynWait(sns->m_bufRx, sns->m_nRxWritePos, kQzfmRxBufSize, 10, 20);
    if (got > 0) {
      takeChunk(*sns);
      reportStatus(CString(sns->m_sRxChunk));
    } else if (!reboot) {
      // Spaces out the rounds when nothing arrived. The total waiting time is bounded by
      // m_nReadRounds.
      afx::clock().sleepForMs(300);
    }
    // The tests below must run before the parser, which removes tokens and lines from this same
    // string.
    const std::string& text = sns->m_sRxText.str();
    if (reboot) {
      if (holds(text, {"#START"}) && holds(text, {"QuSpin"})) st.m_nStarted = 1;
      if (holds(text, {"#DSP"}) && holds(text, {"#Init"})) st.m_nDsp = 1;
      if (holds(text, {"|"}) && holds(text, {"~"})) st.m_nInit = 1;
    } else if (holds(text, {"|10", "|11", "|20", "|21", "|30", "|31", "|40", "|41", "~04", "~05", "~06", "~07",
                            "~08", "~09"})) {
      // A sensor that was not restarted sends no start-up text, so a single state token or value
      // tag is enough to set all three flags and accept it in this round.
      st.m_nStarted = st.m_nDsp = st.m_nInit = 1;
    }
    parseString2SnsStatus(sns->m_sRxText, sns.get());

    // Both flags set means a sensor was found. Only one of them set ends the identification in
    // this round, and with neither the next round reads on.
    if (st.m_nStarted == 1) {
      if (st.m_nDsp != 1) return nullptr;
      if (t_report && t_report->portToDevice) *t_report->portToDevice = port->m_strComPort + CString("->QZFM");
      if (reboot) {
        port->purgeRT2clearBuf();
        port->resetDevice();
      }
      return sns.release();
    }
    if (st.m_nDsp == 1) return nullptr;
  }
  return nullptr;
}

// Returns 0 only for a null argument. A read without data still counts as 1.
int CQuSpinDriver02FindHdwr::readQzfmStatS(CUsbComBscqv* port, QZFM4DTParamV1* sns) {
  if (!port || !sns) return 0;
  if (sns->m_nRxWritePos > kQzfmRxBufSize - 1) sns->m_nRxWritePos = sns->m_nRxConsumed = 0;
  // The port is read before the lock is taken, so a thread that shows the status does not wait for
  // the port, only for the parsing.
  if (port->readSynWait(sns->m_bufRx, sns->m_nRxWritePos, kQzfmRxBufSize, 10, 20) == 0) return 1;
  std::lock_guard<std::mutex> lock(sns->m_mtxStatus);
  takeChunk(*sns);
  // The reader starts no read while a pause is set, so this applies when the pause was set during
  // the read above. The chunk is then also kept as the reply to the command.
  if (m_nPauseMs.load() >= 100) sns->m_sCmdReply = CString(sns->m_sRxChunk);
  parseString2SnsStatus(sns->m_sRxText, sns);
  return 1;
}

void CQuSpinDriver02FindHdwr::runStatusReader() {
  while (m_nReadState.load() == 3 && m_nStopStatus.load() == 0) {
    const int n = getMagsnsTotal();
    // Keeps the loop from spinning while the list is empty.
    if (n == 0) sleepUnlessStopped(m_nStopStatus, 20);
    for (int i = 0; i < n && m_nStopStatus.load() == 0; ++i) {
      QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(i)];
      // The pause takes the place of one sensor's read and is tested anew for each sensor: a pause
      // of 100 ms with three sensors makes a round of 300 ms without reading.
      if (const int pause = m_nPauseMs.load(); pause >= 1)
        sleepUnlessStopped(m_nStopStatus, static_cast<uint64_t>(pause));
      else if (sns)
        readQzfmStatS(sns->m_pPort, sns);
    }
  }
  // A state that someone else has set since (discovery, closing, the stream reader) stays.
  int32_t running = 3;
  m_nReadState.compare_exchange_strong(running, 2);
  m_pThreadStatus.store(nullptr);
}

int CQuSpinDriver02FindHdwr::readQzfmStat() { return startStatusReader(true); }

int CQuSpinDriver02FindHdwr::checkStartReadQzfmStat() { return startStatusReader(false); }

// With ask set, a reader that is already running leads to a question, and Yes only requests the
// stop and returns 0, so a new start needs another call. Without ask, a running reader simply
// counts as success.
int CQuSpinDriver02FindHdwr::startStatusReader(bool ask) {
  if (!m_pDevice || m_pDevice->m_nHwFound == 0) return 0;
  if (m_nHwStage.load() < 5) {
    AfxMessageBox("Please find hardware first!");
    return 0;
  }
  const int state = m_nReadState.load();
  if (state < 2) {
    AfxMessageBox("Please select hardware first!");
    return 0;
  }
  if (state == 3 || state == 4) {
    if (!ask) return 1;
    if (AfxMessageBox("Reading in progress! Killing it...", MB_YESNO) == IDYES) {
      requestStop(m_nStopStatus);
      return 0;
    }
    return 1;
  }
  // A reader that is ending sets the state back to 2 before it clears this pointer, so the pointer
  // can still be set although the state no longer says reading.
  if (m_pThreadStatus.load()) {
    if (!ask) return 1;
    AfxMessageBox("Killing existing thread!, wait and try again!");
    requestStop(m_nStopStatus);
    afx::clock().sleepForMs(500);
  }
  // The thread object of a reader that has ended (or was just told to) is joined before a new
  // one starts; its loop ends within one read once stopped.
  joinThread(m_threadStatus);
  m_pThreadStatus.store(nullptr);

  // One open port is enough to start. Sensors with a closed port stay in the list.
  int open = 0;
  for (int i = 0; i < getMagsnsTotal(); ++i) {
    QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(i)];
    if (sns && sns->m_pPort && sns->m_pPort->isOpen()) ++open;
  }
  if (open == 0) {
    AfxMessageBox("No port is opend?!");
    return 0;
  }
  {
    // The stop flag is cleared only after the old thread was joined, as that thread could
    // otherwise miss its stop, and before the new one starts, whose loop would otherwise end at
    // once.
    std::lock_guard<std::mutex> lock(m_mtxWake);
    m_nStopStatus.store(0);
  }
  m_nPauseMs.store(0);
  // Must be set before the thread starts, because the loop runs only while the state is 3.
  m_nReadState.store(3);
  // Registered before it runs, so that a reader that ends at once still clears it.
  m_threadStatus = std::make_unique<std::thread>();
  m_pThreadStatus.store(m_threadStatus.get());
  try {
    *m_threadStatus = std::thread([this] { runStatusReader(); });
  } catch (const std::system_error&) {
    // Goes back to the state after discovery, so that a later call can try to start again.
    m_pThreadStatus.store(nullptr);
    m_threadStatus.reset();
    m_nReadState.store(2);
    return 0;
  }
  if (m_pTimer2) m_pTimer2->start();
  return 1;
}

int CQuSpinDriver02FindHdwr::closeAllPorts() {
  // State 0 ends the reader's loop, and the reader leaves it in place because it changes only a 3
  // to a 2. With the stage at 3, startStatusReader refuses until a discovery has succeeded again.
  m_nReadState.store(0);
  m_nHwStage.store(3);
  // No reader may be inside a port while it is closed.
  stopStatusReader();
  return m_pFaceFtdi ? m_pFaceFtdi->closeAllPorts() : 0;
}
