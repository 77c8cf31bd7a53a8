// The reader of the NI driver: block reads of every task channel, scaled into the current
// trial, with the trial switches of a recording and the wrap of a monitoring trial.
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"

#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <algorithm>
#include <vector>

int CMeNicDaq9171Driver06Record::findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel) {
  if (!trial) return 0;
  for (int c = std::max(firstChannel, 0); c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = trial->channels[c];
    if (ch && ch->isTriggerChannel())
      return setTrlDataPts4StimTrg(trialIndex, c, ch->getDataWave(), ch->getBkData(), ch->getTotalSample());
  }
  return setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
}

int CMeNicDaq9171Driver06Record::s0ReadNi32SC1() {
  CMeAcqDataqv* data = m_pAcqData;
  if (!data || !m_hTask) {
    noteReaderError("NI reading: no dataset or no task to read.");
    return 0;
  }
  const bool record = data->recordMode != 0;
  const double rate = m_dTaskRate > 0.0 ? m_dTaskRate : m_dSampleRate;
  // Blocks of about 50 ms: one DAQmx call per block instead of one per sample.
  m_nSampsPerRead = samplesPerBlock(rate);
  CMeAcqTrialqv* trial = data->checkInitTrls4Acq(data->recordMode, 1, 0);
  const INT64 perTrial = trial ? trial->getTotalSample(-1) : 0;
  const int nch = m_nChnlsInTask;
  if (!trial || perTrial <= 0 || trial->getTotalChannel() < nch) {
    noteReaderError("Initializing Trial data failed?!");
    stopCleanTask(0);
    return 0;
  }
  m_pCurTrial = trial;
  clearReaderError();
  if (!m_bTaskStarted) {
    // Started here only when the reader runs without AcqStart, which asks on failure.
    const int32 status = DAQmxStartTask(m_hTask);
    if (status != 0) daqMxErrChk(status);
    if (status < 0) {
      noteReaderError("Start NI Reading error!");
      stopCleanTask(0);
      return 0;
    }
    m_bTaskStarted = true;
  }
  // The stop flag was cleared by AcqStart before this thread began: clearing it here would
  // lose a stop asked before the first read.
  data->reset4Acq();
  findSetStimTrigTrlData(0, trial, nch);
  const bool watcher = threadStartMonitRecordStiTrg() == 1;
  data->acqStatus.store(record ? kAcqRecording : kAcqMonitoring, std::memory_order_release);

  m_dSamplePeriod = 1.0 / rate;
  const int32 block = m_nSampsPerRead;
  std::vector<double> buffer(static_cast<size_t>(nch) * static_cast<size_t>(block));
  const double scale = m_pDevice ? m_pDevice->m_dScale : 1.0;
  // A block is due after block / rate seconds; one second more before the read counts as lost.
  const double timeout = static_cast<double>(block) / rate + 1.0;
  INT64 sample = 0;  // within the current trial
  INT64 total = 0;   // since the start, the dataset's monotonic counter
  int trialIndex = 0;
  bool failed = false;
  bool endedEarly = false;

  while (m_nStop.load(std::memory_order_acquire) == 0) {
    int32 got = 0;
    const int32 status = DAQmxReadAnalogF64(m_hTask, block, timeout, DAQmx_Val_GroupByChannel, buffer.data(),
                                            static_cast<uInt32>(buffer.size()), &got, nullptr);
    if (status < 0) {
      // A failed read (overflow, time-out, device gone) ends the run: its buffer holds no data.
      if (m_nStop.load(std::memory_order_acquire) == 0) {
        noteReaderError("NI reading stopped: " + daqmxErrorText(status));
        failed = true;
      }
      break;
    }
    if (status > 0) daqMxErrChk(status);
    CMeAcgChannelqv** channels = trial->channels;
    for (int32 s = 0; s < got && !endedEarly; ++s) {
      for (int c = 0; c < nch; ++c) {
        CMeAcgChannelqv* ch = channels[c];
        if (!ch) continue;
        ch->addData1(sample, scale * buffer[static_cast<size_t>(c) * static_cast<size_t>(got) + s]);
        ch->currentSample = sample;
      }
      setSmp4StimTrg(static_cast<uint64_t>(sample));
      ++sample;
      ++total;
      if (sample < perTrial) continue;
      // A full trial: monitoring overwrites it from its start, recording moves to the next.
      sample = 0;
      data->publishAcqSamples(total);
      if (!record) continue;
      if (++trialIndex >= data->trialCount) {
        data->acqStatus.store(kAcqRecordEnded, std::memory_order_release);
        m_nStop.store(1, std::memory_order_release);
        break;
      }
      trial = data->switchTrl4Record(trialIndex, 0);
      if (!trial) {
        // The next trial was not ready: the dataset says why; the run ends with a message.
        endedEarly = true;
        m_nStop.store(1, std::memory_order_release);
        noteReaderError("NI recording stopped early: " + data->getRecordStopText().toUtf8());
        break;
      }
      m_pCurTrial = trial;
      channels = trial->channels;
      findSetStimTrigTrlData(trialIndex, trial, nch);
    }
    data->publishAcqSamples(total);
    if (endedEarly) break;
  }

  // Without a trigger client no watcher runs, and there is nothing to wait for.
  if (watcher) threadStopMonitRecordStiTrg();
  // A run that stopped early stays marked so after its save.
  endAcqRun4Data(data, record, failed || endedEarly);
  stopCleanTask(0);
  return failed ? 0 : 1;
}
