// A small monitoring data set and a fake board that writes samples into its one trial the way a
// board reader does (buffer index = sample % trial length, counter published after the write).
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/String.h"

namespace imptest {

constexpr double kPi = 3.14159265358979323846;

// One channel of the fixture: type code, name and 2D position.
struct ChannelRow {
  int type;
  const char* name;
  double x;
  double y;
};

class AcqRig {
 public:
  AcqRig(const std::vector<ChannelRow>& channels, INT64 samples, double rate = 250.0) : length(samples) {
    data.recordInfo.sampleRate = rate;
    data.recordInfo.samplesPerTrial = samples;
    data.recordMode = 0;
    data.trials = new CMeAcqTrialqv*[1]();
    data.trialCount = 1;
    trial = new CMeAcqTrialqv;
    data.trials[0] = trial;
    trial->allocateChannels(static_cast<int>(channels.size()));
    const std::vector<double> zeros(static_cast<size_t>(samples), 0.0);
    for (size_t i = 0; i < channels.size(); ++i) {
      CMeAcgChannelqv* c = trial->channels[i];
      c->channelType = channels[i].type;
      c->showName = channels[i].name;
      c->eeg2DPosX = channels[i].x;
      c->eeg2DPosY = channels[i].y;
      c->addData(samples, zeros.data());
    }
    // The positions above stand for a projected plane.
    trial->eegLayoutDone = 1;
    data.checkInitChnlParam(trial);
    data.acqStatus = kAcqMonitoring;
  }

  // Samples total .. total + count - 1 of every channel from signal(channel, sample), then the
  // counter published, as the reader does.
  void write(INT64 count, const std::function<double(int, INT64)>& signal) {
    for (INT64 g = total; g < total + count; ++g)
      for (int c = 0; c < trial->getTotalChannel(); ++c) trial->channels[c]->dataWave[g % length] = signal(c, g);
    total += count;
    data.publishAcqSamples(total);
  }

  CMeAcgChannelqv* channel(int i) const { return trial->channels[i]; }
  CElectrodeStatusqv* status(int i) const { return trial->channels[i]->getAcqDataStatus(1); }

  CMeAcqDataqv data;
  CMeAcqTrialqv* trial = nullptr;
  INT64 length;
  INT64 total = 0;
};

// A head of four measuring electrodes (and a trigger line) on a 100 x 100 plane.
inline std::vector<ChannelRow> fourElectrodes() {
  return {{302, "EEG-Fp1", 0, 0}, {302, "EEG-Fp2", 100, 0}, {600, "Trig", 0, 0}, {302, "EEG-O1", 0, 100},
          {303, "O2", 100, 100}};
}

// A sine of the given peak (uV) at f Hz on a 250 Hz time line.
inline double sine(double peak, double f, INT64 g, double rate = 250.0) {
  return peak * std::sin(2 * kPi * f * static_cast<double>(g) / rate);
}

}  // namespace imptest
