// The stream readers of the dongle driver: packets found by the protocol's scanner in whatever
// the port holds, decoded by its one decoder, written into the trials of the data set.
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen06Record.h"

#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"

#include <algorithm>

namespace {

// Values of one sample: 16 EEG, then X, Y, Z and the three analog channels (Cyton: 8 EEG first).
constexpr int kMaxValues = openbci::kMaxChannels + 6;

}  // namespace

CExgDriverBciOpen06Record::StreamCounts CExgDriverBciOpen06Record::streamCounts() const {
  StreamCounts c;
  c.packets = m_nStreamPackets.load();
  c.samples = m_nStreamSamples.load();
  c.lostPackets = m_nStreamLost.load();
  c.badPackets = m_nStreamBad.load();
  return c;
}

int CExgDriverBciOpen06Record::s6ReadStream() {
  if (!m_pDevice) return 0;
  if (m_pDevice->GetType() == kTypeCyton) return s6ReadStreamCyton();
  if (m_pDevice->GetType() == kTypeDaisy) return s6ReadStreamDaisy();
  return 0;
}

int CExgDriverBciOpen06Record::s6ReadStreamCyton() { return readStream(false); }
int CExgDriverBciOpen06Record::s6ReadStreamDaisy() { return readStream(true); }

int CExgDriverBciOpen06Record::findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel) {
  if (!trial) return 0;
  // The channels looked through are those of the trial being filled, which the readers pass.
  CMeAcqTrialqv* current = m_pTrial ? m_pTrial : trial;
  for (int c = std::max(firstChannel, 0); c < current->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = current->channels[c];
    if (ch && ch->isTriggerChannel())
      return setTrlDataPts4StimTrg(trialIndex, c, ch->dataWave, ch->bkData, std::min(ch->totalSample, ch->bkDataSample));
  }
  return setTrlDataPts4StimTrg(trialIndex, 0, nullptr, nullptr);
}

int CExgDriverBciOpen06Record::readStream(bool daisy) {
  CUsbComBscqv* port = m_pPort;
  CMeAcqDataqv* data = m_pData;
  CMeAcqTrialqv* trial = m_pTrial;
  if (!port || !data || !trial) return 0;
  if (port->purgeRT2clearBuf() != 1) return 0;
  if (port->writeCmdUc1Wait(UCHAR(openbci::kCmdStartStream), kCommandWaitMs) != 1) {
    port->traceFtdError(0);
    return 0;
  }

  // Microvolts per count of each EEG channel from its settings record (gain 24 without one).
  const int eegCount = daisy ? 16 : 8;
  double scale[openbci::kMaxChannels];
  ACQ_CHNL_GEOM_LIST* list = m_pDevice ? m_pDevice->m_pChnlGeom : nullptr;
  for (int c = 0; c < eegCount; ++c) {
    OPENBCIPARAMV1 param;
    const bool known = list && uint32_t(c) < list->Size() && (*list)[uint32_t(c)] && param.readFrom(*(*list)[uint32_t(c)]);
    scale[c] = openbci::microVoltsPerCount(known && param.m_nGain >= 1 ? param.m_nGain : 24);
  }

  const int64_t perTrial = trial->getTotalSample(-1);
  CMeAcgChannelqv** channels = trial->getAllChannelPt();
  int channelCount = std::min(trial->getTotalChannel(), eegCount + 6);
  const bool record = data->recordMode != 0;
  const int trialTotal = data->getTotalTrial();
  const int firstExtra = daisy ? kFirstExtraDaisy : kFirstExtraCyton;
  data->reset4Acq();
  data->acqStatus.store(record ? kAcqRecording : kAcqMonitoring, std::memory_order_release);
  findSetStimTrigTrlData(0, trial, firstExtra);
  threadStartMonitRecordStiTrg();

  m_nStreamPackets.store(0);
  m_nStreamSamples.store(0);
  m_nStreamLost.store(0);
  m_nStreamBad.store(0);

  double values[kMaxValues] = {};
  double held[kMaxValues] = {};  // the last sample written, repeated for packets lost
  double heldAccel[3] = {};      // 16 channels: the accelerometer reading of both halves
  double pendingAnalog[3] = {};  // 16 channels: the analog words of the even half
  bool haveSample = false;
  uint8_t lastNumber = 0;
  int64_t i = 0;  // sample within the trial
  int64_t total = 0;
  int trialIndex = 0;
  bool done = perTrial <= 0;

  // Writes one sample at i and moves on; false when the run has ended (trials used up).
  auto emit = [&](const double* v) {
    for (int c = 0; c < channelCount; ++c) {
      CMeAcgChannelqv* ch = channels[c];
      if (!ch) continue;
      ch->addData1(i, v[c]);
      // The analog channels of the 16-channel board leave the channel's position as it was.
      if (!daisy || c < eegCount + 3) ch->currentSample = i;
    }
    setSmp4StimTrg(uint64_t(i));
    ++i;
    data->publishAcqSamples(++total);
    m_nStreamSamples.fetch_add(1);
    if (i < perTrial) return true;
    i = 0;
    if (!record) return true;
    if (++trialIndex >= trialTotal) return false;
    CMeAcqTrialqv* next = data->switchTrl4Record(trialIndex, 0);
    if (!next) return false;  // the data set has noted that the recording ended early
    trial = next;
    m_pTrial = next;
    channels = trial->getAllChannelPt();
    channelCount = std::min(trial->getTotalChannel(), eegCount + 6);
    findSetStimTrigTrlData(trialIndex, trial, firstExtra);
    return true;
  };

  openbci::PacketScanner scanner;
  openbci::PairingState pairing(daisy);
  openbci::Sample sample;
  auto onPacket = [&](const uint8_t* packet) {
    if (done) return;
    const openbci::DecodeResult result = openbci::decodePacket(packet, pairing, sample);
    if (result == openbci::DecodeResult::dropped) return;
    const uint8_t footer = packet[openbci::kPacketSize - 1];
    const uint8_t* aux = packet + 26;
    auto word = [&](int a) { return double(openbci::int16At(aux + 2 * a)); };
    if (result == openbci::DecodeResult::pending) {
      if ((packet[1] & 1) == 0) {  // the first half of a 16-channel sample
        if (footer == openbci::kFooterAccel && openbci::int16At(aux) != 0)
          for (int a = 0; a < 3; ++a) heldAccel[a] = word(a) * openbci::kAccelGPerCount;
        for (int a = 0; a < 3; ++a) pendingAnalog[a] = footer == openbci::kFooterAnalog ? word(a) : 0.0;
      } else {
        std::fill(pendingAnalog, pendingAnalog + 3, 0.0);  // its first half was lost
      }
      return;
    }
    for (int c = 0; c < eegCount; ++c) values[c] = sample.counts[c] * scale[c];
    double* accel = values + eegCount;
    double* analog = accel + 3;
    if (!daisy) {
      for (int a = 0; a < 3; ++a) {
        accel[a] = sample.accel[a];
        analog[a] = sample.analog[a];
      }
    } else if (footer == openbci::kFooterAccel) {
      if (openbci::int16At(aux) != 0)
        for (int a = 0; a < 3; ++a) heldAccel[a] = (heldAccel[a] + word(a) * openbci::kAccelGPerCount) / 2;
      for (int a = 0; a < 3; ++a) {
        accel[a] = heldAccel[a];
        analog[a] = pendingAnalog[a] = 0.0;
      }
    } else if (footer == openbci::kFooterAnalog) {
      for (int a = 0; a < 3; ++a) {
        accel[a] = 0.0;
        analog[a] = pendingAnalog[a] = (pendingAnalog[a] + word(a)) / 2;
      }
    } else {
      for (int a = 0; a < 3; ++a) accel[a] = analog[a] = pendingAnalog[a] = 0.0;
    }
    // Samples lost on the way keep their places in time: the last sample is repeated for them.
    if (haveSample) {
      const int step = daisy ? 2 : 1;
      const int missing = int(uint8_t(sample.sampleNumber - lastNumber)) / step - 1;
      for (int k = 0; k < missing && !done; ++k) done = !emit(held);
    }
    haveSample = true;
    lastNumber = sample.sampleNumber;
    std::copy(values, values + kMaxValues, held);
    if (!done) done = !emit(values);
  };

  // What the port holds is taken in one read; when it holds nothing the reader sleeps a short
  // slice (the stop flag is looked at between slices), so that a steady stream costs about one
  // read per slice and the port's own reader is left to collect the bytes meanwhile.
  afx::Clock& clock = afx::clock();
  uint8_t buffer[4096];
  uint64_t lastByteUs = clock.nowUs();
  while (!done && !m_nAcqStop.load()) {
    const DWORD got = port->readx(buffer, sizeof buffer);
    if (got == 0) {
      if (scanner.pendingBytes() > 0 && clock.nowUs() - lastByteUs > uint64_t(kPacketRestTimeoutMs) * 1000) {
        scanner.reset();
        m_nStreamBad.fetch_add(1);
      }
      clock.sleepForMs(kReadSliceMs);
      continue;
    }
    lastByteUs = clock.nowUs();
    scanner.feed(buffer, got, onPacket);
    m_nStreamPackets.store(pairing.packets);
    m_nStreamLost.store(pairing.lostPackets);
    m_nStreamBad.store(scanner.falseHeaders() + pairing.badPackets);
  }
  if (done && record) m_nAcqStop.store(1);

  // Without a watcher there is nothing to wait for.
  if (hasStimTrigThread() || isStimTrigWatcherRunning()) threadStopMonitRecordStiTrg();
  endAcqRun4Data(data, record);
  if (pairing.lostPackets > 0) {
    CString text;
    text.Format("%s: %llu of %llu packets lost", m_sPort2Device.GetString(), (unsigned long long)pairing.lostPackets,
                (unsigned long long)(pairing.packets + pairing.lostPackets));
    postStatus(text);
  }
  port->purgeW2clearBuf();
  if (port->writeCmdUc1Wait(UCHAR(openbci::kCmdStopStream), kCommandWaitMs) != 1) port->traceFtdError(0);
  return 1;
}
