// Datasets built in memory for the processing tests: trials of channels of given kinds whose raw
// and working samples follow a formula, with the record information that goes with them.
#pragma once

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace proctest {

// Channel kinds of the sensor type codes.
inline constexpr unsigned kMeg = 100;   // MEG measurement channel
inline constexpr unsigned kRef = 10;    // MEG reference (an MEG/EEG channel, not a measurement one)
inline constexpr unsigned kEeg = 302;   // EEG measurement channel
inline constexpr unsigned kTrig = 600;  // stimulus/trigger channel

using Wave = std::function<double(int trial, int channel, INT64 sample)>;

// trials trials of channels whose kinds are `types`, each `samples` samples of wave(t, c, i)
// in the working and (with raw) the raw samples; recorded at `rate` with `pre` pre-trigger
// samples; trial 0 current, every trial loaded (no files).
inline std::unique_ptr<CMEGDataqv> makeDataset(int trials, const std::vector<unsigned>& types, INT64 samples,
                                               double rate, INT64 pre, const Wave& wave, bool raw = true) {
  auto data = std::make_unique<CMEGDataqv>();
  const int channels = static_cast<int>(types.size());
  if (!data->initMEGData(trials, channels, samples)) return nullptr;
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data->getMDTrial(t);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      ch->setChannelType(static_cast<int>(types[c]));
      double* x = ch->getDataWave();
      for (INT64 i = 0; i < samples; ++i) x[i] = wave(t, c, i);
    }
    if (raw) trial->backupAllChnlData();
  }
  data->checkInitChnlParam(data->getMDTrial(0));
  CMEGRecordInfoqvProqv& info = *data->getMEGRecordInfoqv();
  info.samplesPerTrial = info.orgSamplesPerTrial = samples;
  info.preTrigPts = info.orgPreTrigPts = pre;
  info.sampleRate = info.orgSampleRate = rate;
  info.trials = trials;
  return data;
}

// The trials written to files of the folder, so that the dataset can make trials of its own
// there; every trial stays loaded, trial 0 current.
inline void giveFiles(CMEGDataqv& data, const std::string& folder, const std::string& name) {
  CStringArray paths;
  for (int t = 0; t < data.getTotalTrial(); ++t) paths.Add(CString(folder + "/" + name + "_T" + std::to_string(t) + ".trl"));
  data.setTrialFilePaths(paths);
  CDatasetFiles files = data.getDatasetFiles();
  files.datasetFilePath = CString(folder + "/" + name);
  files.trialFolder = CString(folder + "/");
  files.sessionName = CString(name);
  data.setDatasetFiles(files);
  data.saveTrialFiles();
  data.saveAllTrials();
  data.getTrialqv(0);
}

// A sine of amplitude a at f Hz.
inline double sine(double a, double f, double rate, INT64 i, double phase = 0) {
  return a * std::sin(2 * M_PI * f * static_cast<double>(i) / rate + phase);
}

inline std::vector<double> samplesOf(const CMEGDataqv& data, int trial, int channel) {
  const CMDChannelqv* ch = data.getMDTrial(trial)->getChannel(channel);
  return std::vector<double>(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
}

inline double mean(const std::vector<double>& x) {
  double s = 0;
  for (double v : x) s += v;
  return x.empty() ? 0 : s / static_cast<double>(x.size());
}

// Amplitude of the f Hz component of x[first, last) by least squares on a sine and a cosine.
inline double amplitudeAt(const std::vector<double>& x, double f, double rate, size_t first, size_t last) {
  double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
  for (size_t i = first; i < last; ++i) {
    const double w = 2 * M_PI * f * static_cast<double>(i) / rate;
    const double s = std::sin(w), c = std::cos(w);
    ss += s * s;
    cc += c * c;
    sc += s * c;
    xs += x[i] * s;
    xc += x[i] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
  return std::hypot(a, b);
}

}  // namespace proctest
