// The QuSpin stream reader: receive buffers, per-sensor FIFOs, trial rows and trial switches.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver06Record.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"

#include <algorithm>
#include <cstring>

namespace {
// Read-speed lines gathered in one run before further ones are only counted.
constexpr int kReadSpeedLogCap = 64 * 1024;
// Room kept free at the end of a receive buffer: below it the buffer is compacted even when the
// port reports nothing waiting, so a read always has somewhere to go.
constexpr uint32_t kRxReserve = 1024;
}  // namespace

int parseQzfmStreamRecord(const unsigned char* p, uint32_t& n) {
  if (p[0] != '!' || p[8] != '\r' || p[9] != '\n') return 0;
  uint32_t v = 0;
  for (int i = 1; i <= 7; ++i) {
    if (p[i] < '0' || p[i] > '9') return 0;
    v = v * 10 + static_cast<uint32_t>(p[i] - '0');
  }
  n = v;
  return 1;
}

double qzfmStreamValue(uint32_t n, double outGain, double channelGain) {
  return (static_cast<double>(n) - static_cast<double>(kQzfmStreamZero)) * 0.01 * outGain * channelGain;
}

int CQuSpinDriver06Record::findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int start) {
  if (!trial) return 0;
  CMeAcgChannelqv** channels = trial->getAllChannelPt();
  for (int c = std::max(start, 0); c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = channels[c];
    if (ch && (ch->isTriggerChannel() || ch->geomType == CMeAcgChannel::kGeomStimTrig))
      return setTrlDataPts4StimTrg(trialIndex, c, ch->getDataWave(), ch->getBkData(), ch->getTotalSample());
  }
  return setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
}

int CQuSpinDriver06Record::isMonitRecordStream() {
  return m_pThreadStream.load() && m_nReadState.load() == 4 && m_nStopAcq.load() == 0 ? 1 : 0;
}

std::vector<QZFM_STREAM_COUNTS> CQuSpinDriver06Record::getStreamCounts() const {
  std::lock_guard<std::mutex> lock(m_mtxCounts);
  return m_countsShared;
}

int CQuSpinDriver06Record::sendStreamCommand(CUsbComBscqv* port, unsigned char command) {
  if (!port) return 0;
  if (port->writeCmdUc1Wait(command, 200) == 1) return 1;
  port->traceFtdError(0);
  postError(port->m_strComPort + CString(": ") + port->lastErrorText() + CString("\n"));
  return 0;
}

void CQuSpinDriver06Record::readSensorStream(int, QZFM4DTParamV1& sns, SensorStream& stream) {
  CUsbComBscqv* port = sns.m_pPort;
  if (!port) return;
  const uint64_t waiting = port->getNumBytes4read();
  if (waiting + 1 + sns.m_nStreamWritePos >= kQzfmRxBufSize || sns.m_nStreamWritePos + kRxReserve > kQzfmRxBufSize) {
    // The unparsed tail (less than one record) moves to the start of the buffer.
    const uint32_t left = sns.m_nStreamWritePos - sns.m_nStreamParsePos;
    std::memmove(sns.m_bufRx, sns.m_bufRx + sns.m_nStreamParsePos, left);
    sns.m_nStreamWritePos = left;
    sns.m_nStreamParsePos = 0;
  }
  DWORD position = sns.m_nStreamWritePos;
  port->readSynWait(sns.m_bufRx, position, kQzfmRxBufSize, 10, 20);
  sns.m_nStreamWritePos = std::min<uint32_t>(static_cast<uint32_t>(position), kQzfmRxBufSize);
  // A record is checked in place; out of step, one byte is skipped at a time.
  while (sns.m_nStreamWritePos - sns.m_nStreamParsePos >= kQzfmStreamRecordSize) {
    uint32_t n = 0;
    if (parseQzfmStreamRecord(sns.m_bufRx + sns.m_nStreamParsePos, n)) {
      stream.fifo.push_back(n);
      ++stream.counts.received;
      sns.m_nStreamParsePos += kQzfmStreamRecordSize;
    } else {
      ++sns.m_nStreamParsePos;
      ++stream.counts.skipped;
    }
  }
}

int CQuSpinDriver06Record::s0ReadStream2MeDataset() {
  CMeAcqDataqv* data = m_pAcqData;
  CMeAcqTrialqv* trial = m_pTrial;
  const int sensors = getMagsnsTotal();
  if (!data || !trial || sensors <= 0) return 0;
  const int64_t perTrial = trial->getTotalSample(0);
  if (perTrial <= 0 || trial->getTotalChannel() < sensors) return 0;
  const bool record = data->recordMode != 0;
  const double outGain = m_dOutGain;
  const uint64_t lead = m_nFifoCapacity.load();
  m_streams.assign(static_cast<size_t>(sensors), SensorStream{});
  {
    std::lock_guard<std::mutex> lock(m_mtxCounts);
    m_countsShared.assign(static_cast<size_t>(sensors), QZFM_STREAM_COUNTS{});
  }

  // Every port is prepared and its stream started before the dataset says a run is on: a run
  // that fails here would otherwise leave the data set marked as recording or monitoring.
  // A failure leaves the streams already started as they are.
  for (int k = 0; k < sensors; ++k) {
    QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(k)];
    CUsbComBscqv* port = sns ? sns->m_pPort : nullptr;
    bool ok = port != nullptr;
    if (ok) {
      sns->m_nStreamWritePos = 0;
      sns->m_nStreamParsePos = 0;
      sns->m_nSamplesRead = 0;
      ok = port->stopCleanRestart4ReadS() == 1 && port->purgeRT2clearBuf() == 1;
      if (!ok) {
        port->traceFtdError(0);
        postError(port->m_strComPort + CString(": ") + port->lastErrorText() + CString("\n"));
      }
    }
    if (ok) ok = sendStreamCommand(port, '7') == 1;
    if (!ok) return 0;
  }

  data->reset4Acq();
  m_nStopAcq.store(0);
  data->acqStatus.store(record ? kAcqRecording : kAcqMonitoring, std::memory_order_release);
  findSetStimTrigTrlData(0, trial, sensors);
  threadStartMonitRecordStiTrg();

  CMeAcgChannelqv** channels = trial->getAllChannelPt();
  int trialIndex = 0;
  int64_t pos = 0;        // row of the current trial
  int64_t completed = 0;  // trials filled
  CString speedLog;
  uint64_t speedLinesOmitted = 0;
  bool running = true;
  while (running && m_nStopAcq.load() == 0) {
    for (int k = 0; k < sensors; ++k)
      if (QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(k)])
        readSensorStream(k, *sns, m_streams[static_cast<size_t>(k)]);

    uint64_t lo = UINT64_MAX, hi = 0;
    for (const SensorStream& s : m_streams) {
      lo = std::min<uint64_t>(lo, s.fifo.size());
      hi = std::max<uint64_t>(hi, s.fifo.size());
    }
    // A row goes in once every sensor has its value: rows never mix a sensor's samples into
    // another sensor's time.
    uint64_t rows = lo;
    while (rows > 0 && running) {
      const int64_t now = std::min<int64_t>(static_cast<int64_t>(rows), perTrial - pos);
      for (int k = 0; k < sensors; ++k) {
        SensorStream& s = m_streams[static_cast<size_t>(k)];
        CMeAcgChannelqv* ch = channels[k];
        QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(k)];
        for (int64_t r = 0; r < now; ++r) {
          const uint32_t n = s.fifo.front();
          s.fifo.pop_front();
          if (ch) {
            ch->addData1(pos + r, qzfmStreamValue(n, outGain, ch->geomScale));
            ch->currentSample = pos + r + 1;
          }
        }
        s.counts.stored += static_cast<uint64_t>(now);
        if (sns) sns->m_nSamplesRead += static_cast<uint64_t>(now);
      }
      rows -= static_cast<uint64_t>(now);
      pos += now;
      setSmp4StimTrg(static_cast<uint64_t>(pos));
      data->publishAcqSamples(completed * perTrial + pos);
      if (pos < perTrial) continue;
      pos = 0;
      ++completed;
      if (!record) continue;  // monitoring fills the same trial again
      ++trialIndex;
      CMeAcqTrialqv* next = trialIndex < data->trialCount ? data->switchTrl4Record(trialIndex, 1) : nullptr;
      if (!next) {
        int recording = kAcqRecording;
        data->acqStatus.compare_exchange_strong(recording, kAcqRecordEnded, std::memory_order_acq_rel);
        m_nStopAcq.store(1);
        running = false;
        break;
      }
      trial = next;
      m_pTrial = trial;
      channels = trial->getAllChannelPt();
      findSetStimTrigTrlData(trialIndex, trial, sensors);
    }

    // What a sensor holds beyond the allowed lead over the slowest goes, oldest first.
    for (SensorStream& s : m_streams)
      while (s.fifo.size() > lead) {
        s.fifo.pop_front();
        ++s.counts.dropped;
      }

    if (m_nLogReadSpeed.load() && hi - lo > 1) {
      if (speedLog.GetLength() < kReadSpeedLogCap) {
        CString line;
        line.Format("Read stream:%llu->%llu \n", static_cast<unsigned long long>(lo), static_cast<unsigned long long>(hi));
        speedLog += line;
      } else {
        ++speedLinesOmitted;
      }
    }
    std::lock_guard<std::mutex> lock(m_mtxCounts);
    for (int k = 0; k < sensors; ++k) m_countsShared[static_cast<size_t>(k)] = m_streams[static_cast<size_t>(k)].counts;
  }

  threadStopMonitRecordStiTrg();
  setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
  // Values still queued when the run ended are counted with the dropped ones.
  {
    std::lock_guard<std::mutex> lock(m_mtxCounts);
    for (int k = 0; k < sensors; ++k) {
      SensorStream& s = m_streams[static_cast<size_t>(k)];
      s.counts.dropped += s.fifo.size();
      s.fifo.clear();
      m_countsShared[static_cast<size_t>(k)] = s.counts;
    }
  }
  CString dropped;
  for (int k = 0; k < sensors; ++k) {
    const QZFM_STREAM_COUNTS& c = m_streams[static_cast<size_t>(k)].counts;
    if (c.dropped == 0) continue;
    CString line;
    line.Format("QZFM %d: %llu of %llu stream records dropped\n", k + 1, static_cast<unsigned long long>(c.dropped),
                static_cast<unsigned long long>(c.received));
    dropped += line;
  }
  if (!dropped.IsEmpty()) postStatus(dropped);
  if (!speedLog.IsEmpty()) {
    if (speedLinesOmitted) {
      CString more;
      more.Format("Read stream: %llu more lines omitted\n", static_cast<unsigned long long>(speedLinesOmitted));
      speedLog += more;
    }
    m_logConfig.m_strLogText += speedLog;
  }

  endAcqRun4Data(data, record);

  for (int k = 0; k < sensors; ++k) {
    QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(k)];
    if (!sns || !sns->m_pPort) continue;
    sns->m_pPort->purgeRT2clearBuf();
    sendStreamCommand(sns->m_pPort, '8');
  }
  return 1;
}
