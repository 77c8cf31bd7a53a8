// Datasets for the wave-analysis tests: the channels of the statistics reference, kept in trial
// files in a temporary folder.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/trial/MDTrialqv.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wavefix {

#include "analysis/wave_result/analyze/tests/data/WaveStatisticGoldens.inc"

// Doubles in [-1, 1), bit for bit those of the reference script.
inline std::vector<double> uniform(int n, uint64_t seed) {
  std::vector<double> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    uint64_t z = seed + static_cast<uint64_t>(i + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    out[static_cast<size_t>(i)] = static_cast<double>(z >> 11) * 0x1p-53 * 2.0 - 1.0;
  }
  return out;
}

inline std::vector<double> channelSamples(const ChannelSpec& c) {
  std::vector<double> x = uniform(kSamples, c.seed);
  for (double& v : x) {
    const double y = c.skewed ? 2.0 * v * v * v + v : v;
    v = y * c.scale + c.shift;
  }
  return x;
}

// The reference channels as MEG measuring channels, then an EEG channel "Cz".
inline CMDTrialqv* makeTrial(const std::string& name) {
  auto* t = new CMDTrialqv;
  const int n = static_cast<int>(std::size(kChannels));
  EXPECT_EQ(t->allocateChannels(n + 1), 1);
  for (int i = 0; i <= n; ++i) {
    CMDChannelqv* c = t->getChannel(i);
    const std::vector<double> x = i < n ? channelSamples(kChannels[i]) : uniform(kSamples, 99);
    c->addData(static_cast<INT64>(x.size()), x.data());
    c->backup2RawData();
    c->setChannelType(i < n ? 100 : 302);
    c->setChannelName(CString(i < n ? kChannels[i].name : "Cz"), false);
  }
  t->setTrialName(CString(name.c_str()));
  return t;
}

// A dataset of `trials` trials in files; trial 0 current; every channel good and shown.
inline void makeDataset(CMEGDataqv& d, const testsupport::TempDir& dir, int trials) {
  d.setTrialSlots(trials, true);
  for (int i = 0; i < trials; ++i) {
    const std::string name = "T" + std::to_string(i);
    CMDTrialqv* t = makeTrial(name);
    CString path = dir.file(name + ".trl");
    EXPECT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
    delete t;
    datasettest::addTrialPath(d, path);
  }
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  d.getMEGRecordInfoqv()->samplesPerTrial = kSamples;
  d.getMEGRecordInfoqv()->sampleRate = 1000.0;
  d.setSessionName("Study");
  d.setCurrentTrialIndx(0);
  CMDTrialqv* current = d.getTrialqv(0);
  ASSERT_NE(current, nullptr);
  ASSERT_EQ(d.checkInitChnlParam(current), 1);
}

}  // namespace wavefix
