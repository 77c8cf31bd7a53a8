// The stream readers of the controller on the Wi-Fi shield: whole packets from the stream
// connection, decoded by the board protocol's one decoder, written into the trials of the data
// set. The run ends on a stop, when the board's stream is switched off, when a recording has
// filled its trials, or with a state and a message when the connection closes, fails or falls
// silent.
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim06Record.h"

#include "acquisition/common_hardware_measure/AcqStreamWriter.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeSocketServerTcpqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/MeBoard.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/Clock.h"

#include <algorithm>

namespace {

// Values of one sample: 16 EEG, then X, Y, Z and the three analog channels (Cyton: 8 EEG first).
constexpr int kMaxValues = openbci::kMaxChannels + 6;

}  // namespace

CString CFaceBoardShim06Record::readEndMessage() const {
  std::lock_guard lock(m_endMutex);
  return m_sReadEndMessage;
}

void CFaceBoardShim06Record::setReadEnd(ReadEnd end, const CString& message) {
  {
    std::lock_guard lock(m_endMutex);
    m_sReadEndMessage = message;
  }
  m_nReadEnd.store(end);
  if (!message.IsEmpty()) postError(message);
}

int CFaceBoardShim06Record::s0ReadStream() {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board) return 0;
  if (board->m_nLinkType == kTypeCyton) return s0ReadCyton();
  if (board->m_nLinkType == kTypeDaisy) return s0ReadDaisy();
  return 0;
}

int CFaceBoardShim06Record::s0ReadCyton() { return readStream(false); }
int CFaceBoardShim06Record::s0ReadDaisy() { return readStream(true); }

int CFaceBoardShim06Record::findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel) {
  if (!trial) return setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
  for (int c = std::max(firstChannel, 0); c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = trial->channels[c];
    if (ch && ch->isTriggerChannel())
      return setTrlDataPts4StimTrg(trialIndex, c, ch->dataWave, ch->bkData, std::min(ch->totalSample, ch->bkDataSample));
  }
  return setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
}

int CFaceBoardShim06Record::readStream(bool daisy) {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  CMeAcqDataqv* data = m_pAcqData;
  CMeAcqTrialqv* trial = m_pAcqTrial;
  if (!board || !data || !trial) return 0;
  m_stream.reset();
  setReadEnd(kEndNone, CString());
  if (!board->isSessionPrepared() || !board->m_pSockServer) {
    setReadEnd(kEndNotPrepared, CString("The Wi-Fi shield's session is not prepared."));
    return 0;
  }
  const int started = board->start_streamAcq();
  if (started != wifiBoardOk && started != wifiBoardStreamRunning) {
    setReadEnd(kEndSocketFailed, CString("The Wi-Fi shield did not start its stream."));
    return 0;
  }
  // Waits on the connection last one slice each, so that a stop is seen within a slice.
  CMeSocketServerTcpqv* server = board->m_pSockServer;
  const int32_t serverTimeoutMs = server->m_nTimeoutMs;
  server->m_nTimeoutMs = std::max(1, m_nReadSliceMs);

  // Microvolts per count of each EEG channel at the gain of its settings record (24 without one).
  const int eegCount = daisy ? 16 : 8;
  double scale[openbci::kMaxChannels];
  openbci::channelScales(board->m_pChnlGeom, eegCount, true, scale);

  const int firstExtra = daisy ? kFirstExtraDaisy : kFirstExtraCyton;
  CAcqStreamWriter writer(*this, *data, trial, eegCount + 6, 0, m_stream.samples,
                          [this, firstExtra](int trialIndex, CMeAcqTrialqv* next) {
                            m_pAcqTrial = next;
                            findSetStimTrigTrlData(trialIndex, next, firstExtra);
                          });
  const bool record = writer.recording();
  writer.start();

  double values[kMaxValues] = {};
  openbci::PairingState pairing(daisy);
  openbci::Sample sample;
  auto onPacket = [&](const uint8_t* packet) {
    if (openbci::decodePacket(packet, pairing, sample) != openbci::DecodeResult::sample) return;
    for (int c = 0; c < eegCount; ++c) values[c] = sample.counts[c] * scale[c];
    for (int a = 0; a < 3; ++a) {
      values[eegCount + a] = sample.accel[a];
      values[eegCount + 3 + a] = sample.analog[a];
    }
    writer.write(values, sample.sampleNumber, daisy ? 2 : 1);
  };

  afx::Clock& clock = afx::clock();
  uint64_t lastDataUs = clock.nowUs();
  uint8_t buffer[openbci::kPacketSize];
  ReadEnd end = kEndStopped;
  CString message;
  while (!writer.done() && board->isStreaming() && !m_nAcqStop.load()) {
    // One packet per call: the socket layer reads the connection in large pieces and hands out
    // the whole packets it holds, so that each is written as soon as it is complete.
    const int n = board->recvData(buffer, int(sizeof buffer));
    if (n > 0) {
      lastDataUs = clock.nowUs();
      onPacket(buffer);
      m_stream.packets.store(pairing.packets, std::memory_order_relaxed);
      m_stream.lost.store(pairing.lostPackets, std::memory_order_relaxed);
      m_stream.bad.store(server->falseHeaders() + pairing.badPackets, std::memory_order_relaxed);
      // The connection is drained: rest, so that the next read takes what came meanwhile at once.
      if (m_nReadPaceUs > 0 && server->m_queue.size() < openbci::kPacketSize && !server->lastReadFilled() &&
          !writer.done() && !m_nAcqStop.load())
        server->pauseUnlessClosed(m_nReadPaceUs);
      continue;
    }
    const MeStreamState state = board->streamState();
    if (n == -1 && state == MeStreamState::timedOut) {
      if (clock.nowUs() - lastDataUs < uint64_t(std::max(0, m_nNoDataTimeoutMs)) * 1000) continue;
      end = kEndNoData;
      message.Format("No stream data came from the Wi-Fi shield for %d ms.", m_nNoDataTimeoutMs);
      break;
    }
    // Closed on this side while asked to stop: an ordinary end.
    if (state == MeStreamState::stopped && (m_nAcqStop.load() || !board->isStreaming())) break;
    // Only the 8-channel reader notes the socket's error text.
    if (!daisy) traceWifiError();
    end = state == MeStreamState::closedByPeer ? kEndPeerClosed : kEndSocketFailed;
    message = CString(server->streamMessage());
    if (message.IsEmpty()) message = CString("The stream connection of the Wi-Fi shield failed.");
    break;
  }
  if (writer.done() && record) {
    end = kEndTrialsDone;
    m_nAcqStop.store(1);
  }
  server->m_nTimeoutMs = serverTimeoutMs;

  // Without a watcher there is nothing to wait for.
  if (hasStimTrigThread() || isStimTrigWatcherRunning()) threadStopMonitRecordStiTrg();
  // A recording is saved as far as it got, whatever ended it.
  endAcqRun4Data(data, record);
  if (pairing.lostPackets > 0) {
    CString text;
    text.Format("Wi-Fi shield: %llu of %llu packets lost", (unsigned long long)pairing.lostPackets,
                (unsigned long long)(pairing.packets + pairing.lostPackets));
    postStatus(text);
  }
  setReadEnd(end, message);
  if (board->isStreaming()) board->stop_streamAcq();
  return 1;
}
