// A small dataset for the detector tests: given trials of channels, one channel type for all,
// the current dataset of its list; every channel good and shown in all trials.
#pragma once

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Holds the temporary directory, the document and the list behind the dataset. Members are
// destroyed in reverse order, so the directory outlives the document and the list. list() points
// into this object, so nothing that uses it may outlive the fixture.
class Recording {
 public:
  // `trials` is indexed by trial, channel and sample. It needs at least one trial with one
  // channel, since trials[0][0] is read, and each later trial needs at least as many channels as
  // the first; extra ones are ignored.
  explicit Recording(const std::vector<std::vector<std::vector<double>>>& trials, double preTrigPts = 0,
                     double rate = 1000, int type = 101) {
    m_doc.SetPathName(m_dir.file("Run1.meg"), false);
    m_data = new CMEGDataqv();
    m_list.addNewData(m_data);
    m_list.setCurrentSession(0);
    // The checks here are EXPECT because the fatal ASSERT macros return from the function and
    // cannot be used in a constructor.
    EXPECT_EQ(m_data->setDocument(&m_doc, true), 1);
    CMEGRecordInfoqvProqv* info = m_data->getMEGRecordInfoqv();
    info->sampleRate = rate;
    info->orgSampleRate = rate;
    // Taken from the first trial only, whereas each channel below gets the length of its own data.
    // The tests use that for later trials that are too short to search.
    info->samplesPerTrial = static_cast<INT64>(trials[0][0].size());
    info->preTrigPts = static_cast<INT64>(preTrigPts);
    const int channels = static_cast<int>(trials[0].size());
    for (const auto& chans : trials) {
      auto* trial = new CMDTrialqv();
      EXPECT_EQ(trial->allocateChannels(channels), 1);
      for (int c = 0; c < channels; ++c) {
        CMDChannelqv* ch = trial->getChannel(c);
        EXPECT_EQ(ch->initData(static_cast<INT64>(chans[c].size()), true), 1);
        std::copy(chans[c].begin(), chans[c].end(), ch->getDataWave());
        ch->setChannelType(type);
        CString name;
        name.Format("M%d", c);
        ch->setChannelName(name, false);
        ch->setChannelName(name, true);
      }
      EXPECT_EQ(m_data->addTrial(trial, 0), 1);
    }
    std::vector<int> ones(static_cast<size_t>(channels), 1);
    EXPECT_EQ(m_data->setChannelFlags(channels, ones.data(), ones.data(), ones.data(), nullptr), 1);
    EXPECT_NE(m_data->getTrialqv(0), nullptr);
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  CMEGDataqv* data() const { return m_data; }
  CArrayMEDataSetqv* list() { return &m_list; }
  CMarkerManagerqv* patterns() const { return m_data->getPatternMkManager(); }
  CMarkerManagerqv* thresholds() const { return m_data->getThreshodMkManager(); }

 private:
  testsupport::TempDir m_dir;
  CDocument m_doc;
  CArrayMEDataSetqv m_list;
  CMEGDataqv* m_data = nullptr;
};
