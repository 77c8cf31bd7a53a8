// Real Neuroscan and BrainVision recordings read end to end through the facade and compared
// with the independent reader's summaries beside them.
#include "readers/eeg_nx/EegReadNxFace.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "readers/eeg_nx/tests/EegFixtures.h"
#include "readers/eeg_nx/tests/MneSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eegfix::ReadFrame;

struct Stats {
  double mean = 0, std = 0, min = 0, max = 0;
};

Stats statsOf(const std::vector<double>& v) {
  Stats s;
  if (v.empty()) return s;
  s.min = s.max = v[0];
  for (double x : v) {
    s.mean += x;
    s.min = std::min(s.min, x);
    s.max = std::max(s.max, x);
  }
  s.mean /= static_cast<double>(v.size());
  for (double x : v) s.std += (x - s.mean) * (x - s.mean);
  s.std = std::sqrt(s.std / static_cast<double>(v.size()));  // the summary's std divides by n
  return s;
}

// Names, first samples and statistics of every channel within a relative tolerance.
void compareChannels(ReadFrame& f, const mnesummary::Summary& mne, double tolerance) {
  for (int i = 0; i < mne.channels; ++i) {
    const mnesummary::Channel& m = mne.channelList[static_cast<size_t>(i)];
    SCOPED_TRACE(m.name);
    CMDChannelqv* c = f.channel(0, i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getSensorTypeName(), CString(m.name.c_str()));
    const std::vector<double> v = f.samples(0, i);
    ASSERT_EQ(static_cast<long long>(v.size()), mne.samples);
    auto near = [&](double got, double want, const char* what) {
      EXPECT_NEAR(got, want, tolerance * std::max(1.0, std::abs(want))) << what;
    };
    for (size_t k = 0; k < m.first.size(); ++k) near(v[k], m.first[k], "first samples");
    const Stats s = statsOf(v);
    near(s.mean, m.mean, "mean");
    near(s.std, m.std, "std");
    near(s.min, m.min, "min");
    near(s.max, m.max, "max");
  }
}

TEST(RealRecordings, NeuroscanContinuous) {
  SORAVEX_REQUIRE_TESTDATA(data);
  mnesummary::Summary mne;
  ASSERT_TRUE(mnesummary::load(data + "/neuroscan/scan41_short.mne.json", mne));
  ReadFrame f;
  CEegReadNxFaceqv face;
  const CString path((data + "/neuroscan/scan41_short.cnt").c_str());
  ASSERT_EQ(face.readNeuroScanData2PA(path, &f.datasets, &f.document, nullptr), 1);
  EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  CMEGDataqv* d = f.dataset();
  ASSERT_EQ(d->getTotalTrial(), 1);
  EXPECT_EQ(d->getTotalChannel(0), mne.channels);
  EXPECT_DOUBLE_EQ(d->getMEGRecordInfoqv()->sampleRate, mne.rate);
  compareChannels(f, mne, 1e-9);

  // The summary calls every channel EEG; ours names VEOGR and HEOG as EOG channels by their names.
  for (int i = 0; i < mne.channels; ++i) {
    const std::string& name = mne.channelList[static_cast<size_t>(i)].name;
    const bool eog = name.find("EOG") != std::string::npos;
    EXPECT_EQ(f.channel(0, i)->getChannelType() == 310, eog) << name;
    EXPECT_TRUE(f.channel(0, i)->isEEGChannel()) << name;
  }

  // One trigger class for each event of the table. The independent reader puts each event one
  // sample earlier: it counts the event's sample from (offset - data start) / (2 n) - 1, while
  // this reader takes the sample as the event table gives it. Its descriptions are the stimulus
  // codes of the records, which this reader does not keep (its classes are named Event<type>_<k>).
  CMarkerManagerqv* trig = d->getTrigManager();
  ASSERT_EQ(trig->getTotalMarkqv(), static_cast<int>(mne.annotations.size()));
  for (int k = 0; k < trig->getTotalMarkqv(); ++k) {
    CMarkerDataqv* cls = trig->getMarker(k, false);
    CString name;
    name.Format("Event2_%d", k);
    EXPECT_EQ(cls->m_strName, name);
    const MarkTrigClass* p = cls->getMarkPt(0);
    ASSERT_NE(p, nullptr);
    const long long mneSample = std::llround(mne.annotations[static_cast<size_t>(k)].onset * mne.rate);
    EXPECT_EQ(p->ptBegin, mneSample + 1) << "event " << k;
    EXPECT_NEAR(p->timeBegin, static_cast<double>(p->ptBegin) / mne.rate * 1000.0, 1e-9);
    EXPECT_EQ(p->trial, 0);
  }
}

TEST(RealRecordings, BrainVision) {
  SORAVEX_REQUIRE_TESTDATA(data);
  mnesummary::Summary mne;
  ASSERT_TRUE(mnesummary::load(data + "/brainvision/test_NO.mne.json", mne));
  ReadFrame f;
  CEegReadNxFaceqv face;
  const CString path((data + "/brainvision/test_NO.vhdr").c_str());
  ASSERT_EQ(face.readBrainVisionData2PA(path, &f.datasets, &f.document, nullptr), 1);
  EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  CMEGDataqv* d = f.dataset();
  ASSERT_EQ(d->getTotalTrial(), 1);
  EXPECT_EQ(d->getTotalChannel(0), mne.channels);
  EXPECT_DOUBLE_EQ(d->getMEGRecordInfoqv()->sampleRate, mne.rate);
  EXPECT_EQ(d->getMEGRecordInfoqv()->samplesPerTrial, mne.samples);
  // Floats times a resolution of 1 are kept exactly; the summary went through volts and back.
  compareChannels(f, mne, 1e-12);

  // The summary calls EMGright and EMGleft EEG channels; this reader gives them the EMG kind.
  EXPECT_EQ(f.channel(0, 63)->getChannelType(), 320);
  EXPECT_EQ(f.channel(0, 64)->getChannelType(), 320);
  EXPECT_EQ(f.channel(0, 0)->getChannelType(), 302);

  // "New Segment" is no stimulus: it goes to the marker manager. BrainVision positions count from
  // 1; the independent reader turns position 1 into onset 0 s, this reader keeps the stored
  // position as the sample, so the point lies one sample (0.2 ms) later.
  ASSERT_EQ(mne.annotations.size(), 1u);
  EXPECT_EQ(d->getTrigManager()->getTotalMarkqv(), 0);
  ASSERT_EQ(d->getMarkerManager()->getTotalMarkqv(), 1);
  CMarkerDataqv* cls = d->getMarkerManager()->getMarker(0, false);
  EXPECT_EQ(cls->m_strName, "New Segment");
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 1);
  const MarkTrigClass* p = cls->getMarkPt(0);
  EXPECT_EQ(p->ptBegin, std::llround(mne.annotations[0].onset * mne.rate) + 1);
  EXPECT_EQ(p->ptEnd - p->ptBegin, std::llround(mne.annotations[0].duration * mne.rate));
  EXPECT_NEAR(p->timeBegin, 0.2, 1e-6);
}

}  // namespace
