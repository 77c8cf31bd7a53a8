// The simulated driver: sampling rates, amplitude factors and the generator thread.
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <new>
#include <random>

#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "afxui/Controls.h"

namespace {

constexpr double kRates[] = {150.0, 300.0, 600.0, 1200.0};
constexpr const char* kRateTexts[] = {"150Hz", "300Hz", "600Hz", "1200Hz"};
constexpr double kPi = 3.14159265358979323846;

uint32_t secondsSeed() { return static_cast<uint32_t>(std::time(nullptr)); }

// The low 32 bits of the wall clock in 100-nanosecond ticks.
uint32_t tickSeed() {
  const auto ns = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(ns).count() / 100);
}

}  // namespace

CDriverVirtual::CDriverVirtual() { m_sPort2Device = "Virtual Port->Virtual Device"; }

CDriverVirtual::~CDriverVirtual() {
  delete m_pDevice;
  m_pDevice = nullptr;
  delete[] m_pAmp;
  m_pAmp = nullptr;
}

int CDriverVirtual::setCombSamplingRate(CComboBox& box) {
  box.ResetContent();
  for (const char* text : kRateTexts) box.AddString(CString(text));
  box.SetCurSel(m_nSmpRateIdx);
  return 1;
}

double CDriverVirtual::getSmpRate4scale(int& index, CComboBox* box) {
  if (index == -1 && box) index = box->GetCurSel();
  if (index < 0) index = 0;
  if (index > 3) index = 3;
  m_nSmpRateIdx = index;
  m_dSmpRate = kRates[index];
  return m_dSmpRate;
}

int CDriverVirtual::drawAmpFactors(int n, CRand15& random) {
  if (n != m_nAmpCount) {
    delete[] m_pAmp;
    m_pAmp = nullptr;
    m_nAmpCount = 0;
  }
  if (n <= 0) return 0;
  if (!m_pAmp) {
    m_pAmp = new (std::nothrow) double[static_cast<size_t>(n)];
    if (!m_pAmp) return 0;
    m_nAmpCount = n;
    for (int k = 0; k < n; ++k) m_pAmp[k] = 1.0;
  }
  for (int k = 0; k < n; ++k) m_pAmp[k] = m_nRdmAmpSns ? static_cast<double>(random.next() % 200 + 1) : 1.0;
  return 1;
}

int CDriverVirtual::randomAmpSns(int n) {
  CRand15 random(secondsSeed());
  std::lock_guard lock(m_mxSignal);
  return drawAmpFactors(n, random);
}

int CDriverVirtual::cleanRdmAmpSns() {
  std::lock_guard lock(m_mxSignal);
  delete[] m_pAmp;
  m_pAmp = nullptr;
  m_nAmpCount = 0;
  return 1;
}

int CDriverVirtual::findSetStimTrigTrlData(int trial, CMeAcqTrialqv* t, int start) {
  if (!t) return 0;
  for (int c = start < 0 ? 0 : start; c < t->channelCount; ++c) {
    CMeAcgChannelqv* ch = t->channels[c];
    if (ch && ch->geomType == CMeAcgChannel::kGeomStimTrig)
      return setTrlDataPts4StimTrg(trial, c, ch->getDataWave(), ch->getBkData(), ch->getTotalSample());
  }
  return setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
}

double CDriverVirtual::periodicValue(int type, INT64 i, double phaseStep, double squareStep) {
  switch (type) {
    case kCosine: return std::cos(static_cast<double>(i) * phaseStep);
    case kSquare: {
      const auto half = static_cast<INT64>(std::floor(static_cast<double>(i) * squareStep));
      return half % 2 == 0 ? 1.0 : -1.0;
    }
    default: return std::sin(static_cast<double>(i) * phaseStep);
  }
}

int CDriverVirtual::makeWave4MonitRecord() {
  CMeAcqDataqv* data = m_pData;
  if (!data) return 0;
  const bool record = data->recordMode != 0;
  // Monitoring keeps no trial files, so only a recording checks them.
  if (record && !data->acqCheckTrls4Record()) return 0;
  CMeAcqTrialqv* trial = m_pTrial;
  const double fs = data->recordInfo.sampleRate;
  const INT64 perTrial = data->recordInfo.samplesPerTrial;
  const int trialTotal = data->trialCount;
  if (!trial || !(fs > 0.0) || perTrial <= 0) return 0;
  // The factors before the state: a failure leaves the data set as it was.
  if (!randomAmpSns(CDeviceVirtual::kSignalChannels)) return 0;
  data->reset4Acq();
  data->acqStatus.store(record ? kAcqRecording : kAcqMonitoring, std::memory_order_release);
  {
    std::lock_guard lock(m_mxSignal);
    m_dPhaseStep = 2.0 * kPi * m_dFrequency / fs;
    m_dSquareStep = 2.0 * m_dFrequency / fs;
  }
  std::mt19937 twister(tickSeed());
  std::normal_distribution<double> gauss(0.0, 0.5);
  // The factors' generator is reseeded every sample (see below); the noise has its own, so that
  // it is not one value for a whole second.
  CRand15 random;
  CRand15 noise(tickSeed());
  findSetStimTrigTrlData(0, trial, CDeviceVirtual::kSignalChannels);
  // Without a trigger client no watcher starts, and there is none to stop (stopping waits).
  const bool watching = threadStartMonitRecordStiTrg() == 1;

  m_nSmpCount.store(0, std::memory_order_relaxed);
  afx::Clock& clock = afx::clock();
  const uint64_t t0 = clock.nowUs();
  const double periodUs = 1e6 / fs;
  INT64 total = 0;  // samples since the start
  INT64 i = 0;      // sample within the trial
  int j = 0;        // trial index
  while (!m_nStop.load(std::memory_order_acquire)) {
    // Sample `total` is due one period after the one before it, on absolute deadlines, so that
    // late wake-ups never add up.
    const uint64_t due = t0 + static_cast<uint64_t>(std::llround(static_cast<double>(total + 1) * periodUs));
    if (clock.nowUs() < due) {
      std::unique_lock pace(m_mxPace);
      clock.waitUntil(pace, m_cvPace, due, [this] { return m_nStop.load(std::memory_order_acquire) != 0; });
    }
    if (m_nStop.load(std::memory_order_acquire)) break;
    {
      std::lock_guard lock(m_mxSignal);
      double v;
      switch (m_nSignalType) {
        case kGaussian: v = gauss(twister); break;
        case kNoise: v = static_cast<double>(noise.next()) / (CRand15::kMax + 1.0); break;
        default: v = periodicValue(m_nSignalType, i, m_dPhaseStep, m_dSquareStep); break;
      }
      // The factors drawn in one second repeat the same sequence.
      random.seed(secondsSeed());
      const int channels = trial->channelCount < CDeviceVirtual::kSignalChannels ? trial->channelCount
                                                                                  : CDeviceVirtual::kSignalChannels;
      for (int k = 0; k < channels; ++k) {
        CMeAcgChannelqv* ch = trial->channels[k];
        if (m_nRdmAmpSpatiotemporal && k < m_nAmpCount) m_pAmp[k] = static_cast<double>(random.next() % 200 + 1);
        if (!ch) continue;
        const double factor = k < m_nAmpCount ? m_pAmp[k] : 1.0;
        double value = 0.0;
        if (ch->geomType == CMeAcgChannel::kGeomMEGSensor) value = v * m_dAmpMeg * factor;
        else if (ch->geomType == CMeAcgChannel::kGeomEEGElectrode) value = v * m_dAmpEeg * factor;
        ch->addData1(i, value);
      }
    }
    setSmp4StimTrg(static_cast<uint64_t>(i));
    m_nSmpCount.fetch_add(1, std::memory_order_relaxed);
    ++i;
    ++total;
    data->publishAcqSamples(total);
    if (i < perTrial) continue;
    i = 0;
    if (!record) continue;
    ++j;
    // A generated sample cannot be lost, so the switch may wait for the recorder to have the
    // next trial ready instead of ending the recording.
    CMeAcqTrialqv* next = j < trialTotal ? data->switchTrl4Record(j, 1) : nullptr;
    if (!next) {
      int running = kAcqRecording;
      data->acqStatus.compare_exchange_strong(running, kAcqRecordEnded, std::memory_order_acq_rel);
      break;
    }
    trial = next;
    {
      std::lock_guard lock(m_mxSignal);
      m_pTrial = trial;
    }
    findSetStimTrigTrlData(j, trial, CDeviceVirtual::kSignalChannels);
  }
  if (watching || hasStimTrigThread()) threadStopMonitRecordStiTrg();
  setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
  endAcqRun4Data(data, record);
  return 1;
}
