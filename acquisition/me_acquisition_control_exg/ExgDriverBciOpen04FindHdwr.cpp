/*
 * Searches the FTDI converters for the dongle, brings it onto the board's radio channel and
 * identifies the board by its reply to a reset; a second part runs a thread that posts what the
 * port receives. findAllComDevices prepares each dongle port, findCheckOneComDevice fills the
 * detected configuration from the reply, and the device is then created from the user's
 * configuration. The parts meet in shared atomic state: the acquisition step goes from 4 to 5 when
 * a search succeeds, and readOpenBciStatus refuses to start before that. The link state is 3 while
 * the status thread runs and 2 once it has ended.
 */
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen04FindHdwr.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "outside/common_tool/DadodavozTimerx.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

constexpr const char* kNoPort = "Cannot open OpenBci port!?Please check connections and turn them on!";
constexpr const char* kPartlyFound =
    "BLE Device is partially found. Please reset the power and remove Wi-Fi Shield (it it is attached),try again!";

// Find gives the index of the match, so 0 is a hit at the very start of the text and only a
// negative result means absent.
bool holds(const CStringA& text, const char* what) { return text.Find(what) >= 0; }

}  // namespace

CExgDriverBciOpen04FindHdwr::CExgDriverBciOpen04FindHdwr() = default;

// The status thread works on this object's buffers and flags, so it has to end before they are
// destroyed; a std::thread destroyed while still joinable would also terminate the program.
CExgDriverBciOpen04FindHdwr::~CExgDriverBciOpen04FindHdwr() { stopJoinSnsStatus(); }

void CExgDriverBciOpen04FindHdwr::progress(const CString& text) {
  if (m_progress)
    m_progress(text);
  else
    postStatus(text);
}

// The worker reports through locals captured by reference, so the join before the return is what
// keeps them valid for its whole life. The caller alternates between handling events and waiting
// at most 10,000 us (10 ms) for the result.
int CExgDriverBciOpen04FindHdwr::runOnWorker(const std::function<int()>& work) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  int result = 0;
  std::thread worker([&] {
    const int r = work();
    std::lock_guard<std::mutex> lock(mutex);
    result = r;
    done = true;
    cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  while (!done) {
    // The lock is released while events are handled: an event handler may take long, and the
    // worker needs the mutex to hand over its result.
    lock.unlock();
    afxui::processEvents();
    lock.lock();
    afx::clock().waitUntil(lock, cv, afx::clock().nowUs() + 10'000, [&] { return done; });
  }
  lock.unlock();
  worker.join();
  return result;
}

int CExgDriverBciOpen04FindHdwr::findAllComDevices() {
  if (!checkInitConfigUserDetect(1, 1)) return 0;
  stopJoinSnsStatus();
  // Both flags are cleared first, so that after the loop they can only stand for a board
  // identified in this search.
  foundFlag(*m_pConfigDetect) = 0;
  connectedFlag(*m_pConfigDetect) = 0;
  m_nAcqStep.store(4);
  m_nBusy.store(1);
  m_nSearchStop.store(0);
  // Each exit from here on goes through this helper, so that the busy mark is cleared on failure
  // as well as on success.
  auto done = [this](int result) {
    m_nBusy.store(0);
    return result;
  };
  if (!m_pFtdi || m_pFtdi->findOpenAllDvcPortAllInfo(1) <= 0) {
    AfxMessageBox(kNoPort);
    return done(0);
  }
  bool found = false;
  const int count = m_pFtdi->size();
  for (int i = 0; i < count && !found && !searchStopped(); ++i) {
    UsbComRecord record = m_pFtdi->holdUsbCom(i);
    // Only the dongle is written to: other converters may carry other instruments.
    if (!record || record->m_dwDeviceID != openbci::kDongleDeviceId) {
      // In single-port mode the first record that is not the dongle ends the search instead of
      // being passed over.
      if (m_nSinglePort == 1) break;
      continue;
    }
    // Remembered so that a failed attempt closes only a port which this search opened itself.
    const bool wasOpen = record->isOpen() != 0;
    if (!wasOpen && !record->openIdxSnDsLc()) continue;
    CString step;
    step.Format("Searching the dongle on %s", record->m_strComPort);
    progress(step);
    // The held record keeps the object behind the raw m_pPort pointer alive; on failure the raw
    // pointer is cleared before the hold is dropped.
    m_holdPort = record;
    m_pPort = record.get();
    m_pPort->setLatency(1);
    m_pPort->config4OpenBci();
    m_pPort->setConfig();
    // The dongle answers a status request at once; "Failure" there means the board is on
    // another radio channel, found by the channel scan, after which the poll time is set.
    const int polled = scanPollTimeSetCkstat(m_pPort, 0, 0, 0);
    bool ok = polled || m_nDongleAnswered;
    if (ok) {
      progress("Scanning the radio channels");
      ok = scanR2bChannel(m_pPort) != 0;
    }
    // The poll is repeated only if the first one failed. A dongle that answered "Failure" gives
    // polled 0 but ok true, goes through the channel scan, and must then pass this second poll.
    if (ok && !polled) ok = scanPollTimeSetCkstat(m_pPort, 0, 0, 0) != 0;
    if (ok) {
      progress("Identifying the board");
      ok = findCheckOneComDevice(m_pPort) != 0;
    }
    if (ok) {
      found = true;
    } else {
      if (!wasOpen) record->closeDvc();
      m_pPort = nullptr;
      m_holdPort.reset();
    }
  }
  if (!found || !foundFlag(*m_pConfigDetect) || !connectedFlag(*m_pConfigDetect)) return done(0);

  // A configured Daisy is lowered to the 8 channels that were found. The opposite case is left
  // alone: a Daisy board with Cyton configured is run as an 8-channel device and gets the
  // 8-channel command below.
  if (m_pConfigDetect->m_nHardwareType == int(kTypeCyton) && m_pConfigUser->m_nHardwareType == int(kTypeDaisy)) {
    AfxMessageBox("The device only has 8 channels!!!");
    m_pConfigUser->m_nHardwareType = int(kTypeCyton);
  }
  const int type = m_pConfigUser->m_nHardwareType;
  if (CExgDeviceBci* device = CreateDevice(unsigned(type))) {
    device->Configure(m_pConfigUser);
    device->selectChnGeom2Link(type);
    device->m_bEnabled = 1;
    device->m_pDeviceDriver = this;
    m_pPort->writeCmdUc1Wait(UCHAR(device->GetType() == kTypeDaisy ? openbci::kCmdUse16Channels
                                                                    : openbci::kCmdUse8Channels),
                             160);
    m_pPort->writeCmdUc1Wait(UCHAR(openbci::kCmdChannelsDefault), 160);
  }
  registDriverInfo(1);
  // Step 5 is what lets readOpenBciStatus run; a failed search leaves the step at 4.
  m_nAcqStep.store(5);
  return done(1);
}

// Resets the board and reads its greeting to tell Cyton from Daisy. On success the detected
// configuration, the device label and the port's spare fields are filled; it returns 0 when the
// reset cannot be sent, the pause is cut short or no reply comes.
int CExgDriverBciOpen04FindHdwr::findCheckOneComDevice(CUsbComBscqv* port) {
  if (!port) return 0;
  if (port->writeCmdUc1(UCHAR(openbci::kCmdStopStream)) != 1) port->traceFtdError(0);
  if (port->writeCmdUc1(UCHAR(openbci::kCmdSoftReset)) != 1) {
    port->traceFtdError(0);
    return 0;
  }
  m_nReadAttempts = 10;
  if (!pauseMs(5000)) return 0;
  CStringA reply;
  for (int attempt = 0; attempt < m_nReadAttempts && !searchStopped(); ++attempt) {
    std::fill(m_replyBuffer.begin(), m_replyBuffer.end(), 0);
    // Each read starts at the front of the buffer, while the text is gathered in reply, so an end
    // mark split over two reads is still found.
    DWORD position = 0;
    const DWORD got = port->readSynWait(m_replyBuffer.data(), position, DWORD(m_replyBuffer.size()), 500, 5000);
    if (got == 0) {
      pauseMs(500);
      continue;
    }
    reply += CStringA(m_replyBuffer.data(), int(position));
    if (holds(reply, openbci::kReplyEnd)) break;
  }
  if (reply.IsEmpty()) return 0;

  bool found = holds(reply, openbci::kReplyBoardName) && holds(reply, openbci::kReplyBoardCode);
  // A reply that reports a communication timeout leaves the choice to the user: Yes gives up this
  // attempt, and any other answer accepts the board as found.
  if (!found && holds(reply, openbci::kReplyFailure) && holds(reply, openbci::kReplyCommTimeout))
    found = AfxMessageBox(kPartlyFound, MB_YESNO) != IDYES;
  if (found) {
    foundFlag(*m_pConfigDetect) = 1;
    connectedFlag(*m_pConfigDetect) = 1;
    const bool daisy = holds(reply, openbci::kReplyDaisy);
    m_pConfigDetect->m_nHardwareType = daisy ? int(kTypeDaisy) : int(kTypeCyton);
    m_sPort2Device.Format(daisy ? "%s->OpenBci Daisy" : "%s->OpenBci Cyton", port->m_strComPort);
    port->m_strSpare = CString(reply);
    port->m_nSpare = m_pConfigDetect->m_nHardwareType;
    port->purgeRT2clearBuf();
  }
  port->resetDevice();
  return found ? 1 : 0;
}

int CExgDriverBciOpen04FindHdwr::readOpenBciStatus() {
  if (!m_pDevice || !m_pDevice->IsEnabled()) return 0;
  if (m_nAcqStep.load() <= 4) {
    AfxMessageBox("Please find hardware first!");
    return 0;
  }
  const int state = m_nLinkState.load();
  if (state <= 1) {
    AfxMessageBox("Please select hardware first!");
    return 0;
  }
  // A call while a reader is active acts as a stop request: it sets both stop flags and returns 0,
  // and a later call can start the thread.
  if (state == 3 || state == 4) {
    m_nSnsStop.store(1);
    m_nAcqStop.store(1);
    AfxMessageBox("Reading in progress! Killing it...");
    return 0;
  }
  // A thread whose loop has ended stays joinable until it is joined, and assigning a new thread
  // over it would terminate the program.
  if (m_bSnsThreadNoted.load() || m_thrSnsStatus.joinable()) {
    AfxMessageBox("Killing existing thread!, wait and try again!");
    m_nSnsStop.store(1);
    afx::clock().sleepForMs(500);
    if (m_thrSnsStatus.joinable()) m_thrSnsStatus.join();
    m_bSnsThreadNoted.store(false);
  }
  ACQ_CHNL_GEOM_LIST* list = m_pDevice->m_pChnlGeom;
  if (!m_pPort || !m_pPort->isOpen() || !list || list->Size() == 0) {
    AfxMessageBox("No Serial port or channel");
    return 0;
  }
  m_nSnsDelay.store(0);
  m_nSnsStop.store(0);
  // The loop runs only while the link state is 3, so the state is set before the thread exists;
  // otherwise the thread could end at once.
  m_nLinkState.store(3);
  m_bSnsThreadNoted.store(true);
  m_thrSnsStatus = std::thread([this] { snsStatusLoop(); });
  if (m_pTimer2) m_pTimer2->start();
  return 1;
}

void CExgDriverBciOpen04FindHdwr::snsStatusLoop() {
  ACQ_CHNL_GEOM_LIST* list = m_pDevice ? m_pDevice->m_pChnlGeom : nullptr;
  while (list && m_nLinkState.load() == 3 && !m_nSnsStop.load()) {
    for (uint32_t i = 0; i < list->Size() && !m_nSnsStop.load(); ++i) {
      const int delay = m_nSnsDelay.load();
      if (delay < 1)
        readOpenBciStatusChnl(m_pPort, (*list)[i]);
      else
        afx::clock().sleepForMs(uint64_t(delay));
    }
  }
  // The state goes back to 2 before the mark is cleared, because startAcq waits for the mark and
  // then expects to find state 2.
  m_nLinkState.store(2);
  m_bSnsThreadNoted.store(false);
}

int CExgDriverBciOpen04FindHdwr::readOpenBciStatusChnl(CUsbComBscqv* port, CAcqChnlGeomqv* geometry) {
  if (!port || !geometry) return 0;
  // A full buffer is started again from the front, with both positions set to 0 together so that
  // the consumed position never lies beyond the write position.
  if (m_nSnsWritePos > kSnsBufferSize - 1) {
    m_nSnsWritePos = 0;
    m_nSnsConsumed = 0;
  }
  DWORD position = m_nSnsWritePos;
  port->readSynWait(m_snsBuffer.data(), position, DWORD(m_snsBuffer.size()), 20, 160);
  m_nSnsWritePos = position;
  // Only the new bytes are posted: with 100 consumed and a write position of 140, the 40 bytes
  // from offset 100 go out.
  if (m_nSnsWritePos > m_nSnsConsumed) {
    appendSnsStatus(reinterpret_cast<const char*>(m_snsBuffer.data()) + m_nSnsConsumed,
                    m_nSnsWritePos - m_nSnsConsumed);
    m_nSnsConsumed = m_nSnsWritePos;
  }
  return 1;
}
