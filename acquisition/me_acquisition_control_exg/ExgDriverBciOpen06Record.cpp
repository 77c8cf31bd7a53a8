// The stream readers of the dongle driver: packets found by the protocol's scanner in whatever
// the port holds, decoded by its one decoder, written into the trials of the data set.
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen06Record.h"

#include "acquisition/common_hardware_measure/AcqStreamWriter.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/MeBoard.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"

#include <algorithm>

namespace {

// Values of one sample: 16 EEG, then X, Y, Z and the three analog channels (Cyton: 8 EEG first).
constexpr int kMaxValues = openbci::kMaxChannels + 6;

}  // namespace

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
  // The trial index is kept: with index 0 the triggers received in later trials would be filed
  // under the first.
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
  openbci::channelScales(m_pDevice ? m_pDevice->m_pChnlGeom : nullptr, eegCount, false, scale);

  const int firstExtra = daisy ? kFirstExtraDaisy : kFirstExtraCyton;
  // The analog channels of the 16-channel board leave the channel's position as it was.
  CAcqStreamWriter writer(*this, *data, trial, eegCount + 6, daisy ? eegCount + 3 : -1, m_stream.samples,
                          [this, firstExtra](int trialIndex, CMeAcqTrialqv* next) {
                            m_pTrial = next;
                            findSetStimTrigTrlData(trialIndex, next, firstExtra);
                          });
  const bool record = writer.recording();
  writer.start();

  m_stream.reset();

  double values[kMaxValues] = {};

  openbci::PacketScanner scanner;
  openbci::PairingState pairing(daisy);
  openbci::Sample sample;
  auto onPacket = [&](const uint8_t* packet) {
    if (writer.done()) return;
    // The decoder averages the auxiliary values of the two halves of a 16-channel sample.
    if (openbci::decodePacket(packet, pairing, sample) != openbci::DecodeResult::sample) return;
    for (int c = 0; c < eegCount; ++c) values[c] = sample.counts[c] * scale[c];
    for (int a = 0; a < 3; ++a) {
      values[eegCount + a] = sample.accel[a];
      values[eegCount + 3 + a] = sample.analog[a];
    }
    writer.write(values, sample.sampleNumber, daisy ? 2 : 1);
  };

  // What the port holds is taken in one read; when it holds nothing the reader sleeps a short
  // slice (the stop flag is looked at between slices), so that a steady stream costs about one
  // read per slice and the port's own reader is left to collect the bytes meanwhile.
  afx::Clock& clock = afx::clock();
  uint8_t buffer[4096];
  uint64_t lastByteUs = clock.nowUs();
  while (!writer.done() && !m_nAcqStop.load()) {
    const DWORD got = port->readx(buffer, sizeof buffer);
    if (got == 0) {
      if (scanner.pendingBytes() > 0 && clock.nowUs() - lastByteUs > uint64_t(kPacketRestTimeoutMs) * 1000) {
        scanner.reset();
        m_stream.bad.fetch_add(1);
      }
      clock.sleepForMs(kReadSliceMs);
      continue;
    }
    lastByteUs = clock.nowUs();
    scanner.feed(buffer, got, onPacket);
    m_stream.packets.store(pairing.packets);
    m_stream.lost.store(pairing.lostPackets);
    m_stream.bad.store(scanner.falseHeaders() + pairing.badPackets);
  }
  if (writer.done() && record) m_nAcqStop.store(1);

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
