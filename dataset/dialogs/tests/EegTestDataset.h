// Small datasets for the EEG dialog tests: trials of named channels of chosen types, with or
// without electrodes, kept in trial files in a temporary folder.
#pragma once

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace eegtest {

struct ChannelSpec {
  const char* name;
  int type;
  const char* typeName;
  bool electrode;
  double x = 0, y = 0, z = 0, impedance = 0;
};

// The channels of most tests: every kind the list filters on, and an EEG channel without an
// electrode last.
inline std::vector<ChannelSpec> standardChannels() {
  return {
      {"Fp1", 302, "EEG", true, 1, 2, 3, 5},        {"MEG1", 100, "MEG", false},
      {"VEOG", 310, "EOG", true, -4, 5.5, 6, 7},     {"iE1", 340, "iEEG", true, 10, 11, 12, 13},
      {"SE1", 350, "SEEG", true, 20, 21, 22, 23},    {"Cz", 302, "EEG", false},
  };
}

inline CMDTrialqv* makeTrial(const std::vector<ChannelSpec>& specs, const char* trialName) {
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(static_cast<int>(specs.size())), 1);
  const double samples[4] = {1, 2, 3, 4};
  for (size_t i = 0; i < specs.size(); ++i) {
    const ChannelSpec& s = specs[i];
    CMDChannelqv* c = t->getChannel(static_cast<int>(i));
    c->addData(4, samples);
    if (s.electrode) {
      EXPECT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    }
    c->setChannelType(s.type);
    c->setChannelTypeName(s.typeName);
    c->setChannelName(s.name, false);
    if (CEEGelectrodeqv* e = c->getEegElectrode(0)) {
      e->position[0] = s.x;
      e->position[1] = s.y;
      e->position[2] = s.z;
      e->impedance = s.impedance;
      e->direction[0] = 0.5;
      e->direction[1] = -0.5;
      e->direction[2] = 0.25;
      e->seegProbeId = 3;
      e->seegContactId = 8;
    }
  }
  t->setTrialName(trialName);
  return t;
}

// A dataset of `trials` trials of these channels, each in its own file; trial 0 is current and
// loaded, and every channel is shown in all trials.
inline void makeDataset(CMEGDataqv& d, const testsupport::TempDir& dir, const std::vector<ChannelSpec>& specs,
                        int trials = 2) {
  d.setTrialSlots(trials, true);
  for (int i = 0; i < trials; ++i) {
    const std::string name = "T" + std::to_string(i);
    CMDTrialqv* t = makeTrial(specs, name.c_str());
    CString path = dir.file(name + ".trl");
    EXPECT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
    delete t;
    datasettest::addTrialPath(d, path);
  }
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  d.getMEGRecordInfoqv()->samplesPerTrial = 4;
  d.setCurrentTrialIndx(0);
  CMDTrialqv* current = d.getTrialqv(0);
  ASSERT_NE(current, nullptr);
  ASSERT_EQ(d.checkInitChnlParam(current), 1);
}

inline CMDChannelqv* channel(CMEGDataqv& d, int index) { return d.getCurrentTrialPt()->getChannel(index); }
inline CEEGelectrodeqv* electrode(CMEGDataqv& d, int index) { return channel(d, index)->getEegElectrode(0); }

}  // namespace eegtest
