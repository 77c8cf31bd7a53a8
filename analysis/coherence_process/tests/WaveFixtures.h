// Small datasets for the waveform cross-channel tests: trials of channels whose samples follow
// a rule, kept in trial files in a temporary folder, every channel good and shown.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wavetest {

using Rule = std::function<double(int trial, int channel, INT64 t)>;

inline CMDTrialqv* makeTrial(int trial, int channels, INT64 samples, const Rule& rule) {
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(channels), 1);
  std::vector<double> v(static_cast<size_t>(samples));
  for (int c = 0; c < channels; ++c) {
    for (INT64 s = 0; s < samples; ++s) v[static_cast<size_t>(s)] = rule(trial, c, s);
    CMDChannelqv* channel = t->getChannel(c);
    channel->addData(samples, v.data());
    channel->setChannelType(100);
    channel->setChannelName(CString(("C" + std::to_string(c)).c_str()), false);
  }
  t->setTrialName(CString(("T" + std::to_string(trial)).c_str()));
  return t;
}

// `trials` trials in files; trial 0 current and loaded; the last `virtualTrials` are virtual.
inline void makeDataset(CMEGDataqv& d, const testsupport::TempDir& dir, int trials, int channels, INT64 samples,
                        const Rule& rule, int virtualTrials = 0, double rate = 1000.0) {
  d.setTrialSlots(trials, true);
  for (int i = 0; i < trials; ++i) {
    CMDTrialqv* t = makeTrial(i, channels, samples, rule);
    CTrialIdentity identity = t->getTrialIdentity();
    identity.virtualTrial = i >= trials - virtualTrials ? 1 : 0;
    t->setTrialIdentity(identity);
    CString path = dir.file("T" + std::to_string(i) + ".trl");
    EXPECT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
    delete t;
    datasettest::addTrialPath(d, path);
  }
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  d.getMEGRecordInfoqv()->samplesPerTrial = samples;
  d.getMEGRecordInfoqv()->sampleRate = rate;
  d.setTrialRecordVirtual(trials - virtualTrials, virtualTrials);
  d.setCurrentTrialIndx(0);
  CMDTrialqv* current = d.getTrialqv(0);
  ASSERT_NE(current, nullptr);
  ASSERT_EQ(d.checkInitChnlParam(current), 1);
  for (int c = 0; c < channels; ++c) {
    d.setGoodChnl4Alltrials(c, 1);
    d.setShowChnl4Alltrials(c, 1);
  }
}

// One trial built in memory, current, with no file behind it (a run over the current trial
// needs none).
inline void makeMemoryDataset(CMEGDataqv& d, int channels, INT64 samples, const Rule& rule, double rate = 1000.0) {
  ASSERT_EQ(d.initMEGData(1, channels, 0), 1);
  CMDTrialqv* t = d.getMDTrial(0);
  for (int c = 0; c < channels; ++c) {
    std::vector<double> v(static_cast<size_t>(samples));
    for (INT64 s = 0; s < samples; ++s) v[static_cast<size_t>(s)] = rule(0, c, s);
    CMDChannelqv* channel = t->getChannel(c);
    channel->addData(samples, v.data());
  }
  d.getMEGRecordInfoqv()->samplesPerTrial = samples;
  d.getMEGRecordInfoqv()->sampleRate = rate;
  ASSERT_EQ(d.checkInitChnlParam(t), 1);
  for (int c = 0; c < channels; ++c) {
    d.setGoodChnl4Alltrials(c, 1);
    d.setShowChnl4Alltrials(c, 1);
  }
}

}  // namespace wavetest
