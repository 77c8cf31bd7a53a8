// A small dataset of two trials of two channels with active and control spectra on a 2 x 2 grid,
// for the tests of the processing dialogs.
#pragma once

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace spctmprcs {

using Values = std::vector<double>;

constexpr INT64 kT = 2, kF = 2;

inline void setPlanes(CSpctmChnlqv* s, const Values& v) {
  ASSERT_EQ(s->initSpctmSpace(kT, kF, 1, 1, 1), 1);
  for (int p = 0; p < 3; ++p) std::copy(v.begin(), v.end(), s->getSpctmDataPtr(p));
}

inline Values real(CSpctmChnlqv* s) {
  if (!s) return {};
  const double* p = s->getSpctmDataPtr(0);
  return p ? Values(p, p + kT * kF) : Values{};
}

// Two trials of two channels; trial t channel c: active 10 (c + 1) + t + k, control k + 1 with k
// the element index; channel 1 of trial 1 has no control spectrum.
struct Dataset {
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv();
  Dataset() {
    doc.SetPathName(dir.file("Run1.meg"), false);
    list.addNewData(data);
    list.setCurrentSession(0);
    EXPECT_EQ(data->setDocument(&doc, true), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000;
    data->getMEGRecordInfoqv()->orgSampleRate = 1000;
    data->getMEGRecordInfoqv()->samplesPerTrial = 8;
    for (int t = 0; t < 2; ++t) {
      auto* added = new CMDTrialqv();
      EXPECT_EQ(added->allocateChannels(2), 1);
      for (int c = 0; c < 2; ++c) EXPECT_EQ(added->getChannel(c)->initData(8, true), 1);
      EXPECT_EQ(data->addTrial(added, 0), 1);
      CMDTrialqv* trial = data->getTrialqv(t);
      if (!trial) {
        ADD_FAILURE() << "trial " << t;
        return;
      }
      for (int c = 0; c < 2; ++c) {
        Values a, ctl;
        for (int k = 0; k < 4; ++k) {
          a.push_back(10.0 * (c + 1) + t + k);
          ctl.push_back(k + 1.0);
        }
        setPlanes(trial->getChannel(c)->getSpctmChnlA(true), a);
        if (!(t == 1 && c == 1)) setPlanes(trial->getChannel(c)->getSpctmChnlC(true), ctl);
      }
      CSpctmTrialqv* h = trial->getSpctmTrialA(true);
      h->m_timePt = kT;
      h->m_freqPt = kF;
      h->m_freqLow = 3;
    }
    EXPECT_NE(data->getTrialqv(0), nullptr);
  }
  CSpctmChnlqv* result(int t, int c) { return data->getTrialqv(t)->getChannel(c)->getSpctmChnlR(false); }
};

}  // namespace spctmprcs
