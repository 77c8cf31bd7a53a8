// The stream writer of the acquisition drivers (see AcqStreamWriter.h).
#include "acquisition/common_hardware_measure/AcqStreamWriter.h"

#include <algorithm>

#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

// The trial is dereferenced here and must not be null. With 8 values and a trial of 6 channels, 6
// are written per sample, while the held sample keeps all 8.
CAcqStreamWriter::CAcqStreamWriter(CAcqDriver& driver, CMeAcqDataqv& data, CMeAcqTrialqv* trial, int values,
                                   int positioned, std::atomic<uint64_t>& samples, NextTrial nextTrial)
    : m_driver(driver),
      m_data(data),
      m_trial(trial),
      m_samples(samples),
      m_nextTrial(std::move(nextTrial)),
      m_values(values),
      m_positioned(positioned),
      m_perTrial(trial->getTotalSample(-1)),
      m_channels(trial->getAllChannelPt()),
      m_channelCount(std::min(trial->getTotalChannel(), values)),
      m_bRecord(data.recordMode != 0),
      m_trialTotal(data.getTotalTrial()),
      m_held(static_cast<size_t>(std::max(values, 0)), 0.0),
      m_bDone(m_perTrial <= 0) {}

void CAcqStreamWriter::start() {
  // The reset comes before the state is published, and the first trial is handed over before the
  // watcher starts.
  m_data.reset4Acq();
  m_data.acqStatus.store(m_bRecord ? kAcqRecording : kAcqMonitoring, std::memory_order_release);
  if (m_nextTrial) m_nextTrial(0, m_trial);
  m_driver.threadStartMonitRecordStiTrg();
}

void CAcqStreamWriter::write(const double* values, uint8_t number, int step) {
  if (m_bHaveSample) {
    // The cast keeps the difference modulo 256: from 254 to 2 in steps of 1 it is 4, so 3 samples
    // (255, 0 and 1) are missing. A loss of a full 256 numbers cannot be seen. The step must not
    // be 0.
    const int missing = int(uint8_t(number - m_lastNumber)) / step - 1;
    for (int k = 0; k < missing && !m_bDone; ++k) m_bDone = !emit(m_held.data());
  }
  m_bHaveSample = true;
  m_lastNumber = number;
  // Copied only after the gap is filled, since the repeats need the previous sample. The caller
  // must supply as many values as the writer was built for.
  std::copy(values, values + m_held.size(), m_held.begin());
  if (!m_bDone) m_bDone = !emit(values);
}

bool CAcqStreamWriter::emit(const double* v) {
  for (int c = 0; c < m_channelCount; ++c) {
    CMeAcgChannelqv* ch = m_channels[c];
    if (!ch) continue;
    ch->addData1(m_position, v[c]);
    if (m_positioned < 0 || c < m_positioned) ch->currentSample = m_position;
  }
  m_driver.setSmp4StimTrg(uint64_t(m_position));
  ++m_position;
  // Published after the channels hold the sample, so the count does not run ahead of the data.
  m_data.publishAcqSamples(++m_total);
  m_samples.fetch_add(1);
  if (m_position < m_perTrial) return true;
  m_position = 0;
  if (!m_bRecord) return true;  // a monitor overwrites its one trial cyclically
  if (++m_trialIndex >= m_trialTotal) return false;
  CMeAcqTrialqv* next = m_data.switchTrl4Record(m_trialIndex, 0);
  if (!next) return false;  // the data set has noted that the recording ended early
  m_trial = next;
  // Channels and count are taken again for each trial, as the next one may have fewer or more.
  m_channels = next->getAllChannelPt();
  m_channelCount = std::min(next->getTotalChannel(), m_values);
  if (m_nextTrial) m_nextTrial(m_trialIndex, next);
  return true;
}
