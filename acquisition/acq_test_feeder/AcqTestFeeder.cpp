// The test feeder: the driver protocol of a recording or monitoring run, paced by absolute
// deadlines of the sample clock on the clock in use, against a modelled hardware buffer.
#include "acquisition/acq_test_feeder/AcqTestFeeder.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"

namespace acqfeed {

namespace {

constexpr INT64 kNsPerSecond = 1000000000;

INT64 monotonicNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<INT64>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

double cpuSecondsNow() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

INT64 statusField(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  INT64 kb = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0) {
      kb = std::strtoll(line + n, nullptr, 10);
      break;
    }
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

}  // namespace

INT64 residentBytes() { return statusField("VmRSS:"); }
INT64 peakResidentBytes() { return statusField("VmHWM:"); }

CAcqTestFeeder::CAcqTestFeeder(CMeAcqDataqv& data, const FeederConfig& config) : data_(data), config_(config) {}

int CAcqTestFeeder::prepare() {
  // Analog channels without a sensor object: the geometry needs no hardware description.
  CDadodavozArray<CAcqChnlGeomqv*> list;
  std::vector<CAcqChnlGeomqv> geoms(static_cast<size_t>(std::max(config_.channels, 0)));
  for (auto& g : geoms) {
    g.m_nGeomType = CMeAcgChannel::kGeomAnalog;
    list.Add(&g);
  }
  data_.recordMode = config_.record ? 1 : 0;
  data_.recordInfo.sampleRate = config_.rate;
  data_.recordInfo.samplesPerTrial = config_.samplesPerTrial;
  data_.recordInfo.trials = config_.record ? config_.trials : 1;
  if (config_.record)
    prepared_ = data_.acqInitDataTrlChnlGeom4Record(config_.folder, config_.name, config_.trials, config_.samplesPerTrial,
                                                    &list, nullptr);
  else
    prepared_ = data_.acqInitDataTrlChnlGeom4Monit(1, config_.samplesPerTrial, &list, nullptr);
  return prepared_;
}

FeederResult CAcqTestFeeder::run() {
  FeederResult r;
  if (prepared_ < 0) prepare();
  r.prepared = prepared_;
  if (prepared_ != 1) return r;
  const bool record = config_.record;
  const INT64 n = config_.samplesPerTrial;
  const int trialTotal = record ? config_.trials : 1;
  const INT64 planned = record ? n * trialTotal : n;
  const INT64 total = config_.totalSamples >= 0 ? (record ? std::min(config_.totalSamples, planned) : config_.totalSamples)
                                                : planned;
  // Samples released per 1 ms block (at least one).
  const INT64 block = std::max<INT64>(1, static_cast<INT64>(config_.rate / 1000.0 + 0.5));
  const double blockUs = static_cast<double>(block) * 1e6 / config_.rate;
  const INT64 fifo = static_cast<INT64>(config_.fifoSeconds * config_.rate);
  const bool paced = config_.pace != Pace::kAsFastAsPossible;
  std::mt19937 random(config_.seed);
  std::uniform_real_distribution<double> jitter(0.0, config_.jitterMaxMs * 1e3);
  // The sample clock runs on the clock in use: the monotonic clock, or a test's virtual clock.
  afx::Clock& clock = afx::clock();

  // The start of a run (step 1 of the protocol).
  CMeAcqTrialqv* trial = data_.checkInitTrls4Acq(data_.recordMode, 0, 0);
  data_.reset4Acq();
  data_.acqStatus.store(record ? kAcqRecording : kAcqMonitoring, std::memory_order_release);
  const double cpu0 = cpuSecondsNow();
  const INT64 wall0 = monotonicNs();
  const uint64_t t0 = clock.nowUs();
  int index = 0;
  INT64 pos = 0;  // sample of the current trial
  INT64 g = 0;    // global sample
  INT64 lostUntil = 0;
  INT64 k = 0;    // block number
  while (trial && g < total && !stop_.load(std::memory_order_relaxed)) {
    const INT64 count = std::min({block, total - g, n - pos});
    if (paced) {
      // The hardware has the block at its deadline; waiting is absolute, so lateness stays.
      const uint64_t due = t0 + static_cast<uint64_t>(std::llround(static_cast<double>(k + 1) * blockUs));
      if (config_.pace == Pace::kJitter && config_.jitterMaxMs > 0)
        clock.sleepUntilUs(clock.nowUs() + static_cast<uint64_t>(jitter(random)));
      uint64_t now = clock.nowUs();
      if (now < due) {
        clock.sleepUntilUs(due);
        now = due;
      }
      r.maxLagMs = std::max(r.maxLagMs, static_cast<double>(now - due) * 1e-3);
      // Samples the hardware has produced by now against what the reader has taken.
      const INT64 produced = static_cast<INT64>(static_cast<double>(now - t0) * config_.rate / 1e6);
      const INT64 waiting = std::min(produced, total) - g;
      if (waiting > fifo) {
        const INT64 lost = waiting - fifo;
        if (g + lost > lostUntil) {
          r.overrunSamples += g + lost - std::max(lostUntil, g);
          lostUntil = g + lost;
          ++r.overrunEvents;
        }
      }
    }
    // One value per channel and sample, written into the current trial (step 2).
    for (int c = 0; c < trial->channelCount; ++c) {
      CMeAcgChannelqv* ch = trial->channels[c];
      if (!ch) continue;
      for (INT64 j = 0; j < count; ++j) ch->addData1(pos + j, code(c, g + j));
    }
    pos += count;
    g += count;
    ++k;
    data_.publishAcqSamples(g);
    written_.store(g, std::memory_order_release);
    r.samples = g;
    if (pos < n) continue;
    // A full trial (step 3).
    pos = 0;
    if (!record) continue;
    if (++index >= trialTotal || g >= total) break;
    const INT64 s0 = monotonicNs();
    // Paced, the next trial must be ready (the hardware does not wait); unpaced, the feeder
    // waits for it, so that the run measures how fast the recorder can go.
    trial = data_.switchTrl4Record(index, paced ? 0 : 1);
    r.switchNs.push_back(static_cast<double>(monotonicNs() - s0));
    if (!trial) r.endedEarly = true;
    else ++r.switches;
  }
  r.seconds = static_cast<double>(monotonicNs() - wall0) * 1e-9;
  r.cpuSeconds = cpuSecondsNow() - cpu0;
  // The end of the run (step 4).
  if (record) {
    int running = kAcqRecording;
    data_.acqStatus.compare_exchange_strong(running, kAcqRecordEnded, std::memory_order_acq_rel);
    if (config_.runEndSequence) {
      // The recorder's last jobs write the data-set file: they end before the triggers change it.
      data_.joinRecorder();
      CStimTrigqv* noStimulus = nullptr;
      data_.setAcqStimTrig2Data(noStimulus);
      r.saveAllResult = data_.saveAllTrials();
      r.dataSetResult = r.saveAllResult == 1 ? data_.saveDataset4Record() : 0;
      if (r.saveAllResult == 1 && r.dataSetResult == 1) data_.acqStatus.store(kAcqSaved, std::memory_order_release);
    }
  } else {
    data_.acqStatus.store(kAcqMonitEnded, std::memory_order_release);
  }
  r.finalStatus = data_.acqStatus.load(std::memory_order_acquire);
  return r;
}

}  // namespace acqfeed
