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

struct Recording {
  const char* file;     // below the test data folder
  const char* summary;  // the independent reader's summary
  bool neuroscan;
};

const Recording kRecordings[] = {
    {"neuroscan/scan41_short.cnt", "neuroscan/scan41_short.mne.json", true},
    {"brainvision/test_NO.vhdr", "brainvision/test_NO.mne.json", false},
    {"brainvision/ant_CA_208/test_CA_208.vhdr", "brainvision/ant_CA_208/test_CA_208.mne.json", false},
    {"brainvision/ant_NA_271/test-na-271.vhdr", "brainvision/ant_NA_271/test-na-271.mne.json", false},
    {"brainvision/dig_test/bv_dig_test.vhdr", "brainvision/dig_test/bv_dig_test.mne.json", false},
};

// The independent reader's description of a marker class: BrainVision markers as
// "type/description", which is the class's match key; Neuroscan events as their code, which is
// the class's name.
std::string descriptionOf(const CMarkerDataqv& cls, bool neuroscan) {
  return (neuroscan ? cls.m_strName : cls.m_strSourceName).toUtf8();
}

class RealRecordings : public ::testing::TestWithParam<Recording> {};

TEST_P(RealRecordings, AgreeWithTheIndependentReader) {
  SORAVEX_REQUIRE_TESTDATA(data);
  const Recording& r = GetParam();
  mnesummary::Summary mne;
  ASSERT_TRUE(mnesummary::load(data + "/" + r.summary, mne));
  ReadFrame f;
  CEegReadNxFaceqv face;
  const CString path((data + "/" + r.file).c_str());
  ASSERT_EQ(r.neuroscan ? face.readNeuroScanData2PA(path, &f.datasets, &f.document, nullptr)
                        : face.readBrainVisionData2PA(path, &f.datasets, &f.document, nullptr),
            1)
      << f.boxes.last();
  EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
  CMEGDataqv* d = f.dataset();
  ASSERT_EQ(d->getTotalTrial(), 1);
  ASSERT_EQ(d->getTotalChannel(0), mne.channels);
  EXPECT_DOUBLE_EQ(d->getMEGRecordInfoqv()->sampleRate, mne.rate);
  EXPECT_EQ(d->getMEGRecordInfoqv()->samplesPerTrial, mne.samples);

  // Names, and every channel's first samples and statistics in microvolts within 1e-9
  // relative: both readers scale the same stored values, the summary through volts and back.
  for (int i = 0; i < mne.channels; ++i) {
    const mnesummary::Channel& m = mne.channelList[static_cast<size_t>(i)];
    SCOPED_TRACE(m.name);
    CMDChannelqv* c = f.channel(0, i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getSensorTypeName(), CString(m.name.c_str()));
    const std::vector<double> v = f.samples(0, i);
    ASSERT_EQ(static_cast<long long>(v.size()), mne.samples);
    auto near = [](double got, double want, const char* what) {
      EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want))) << what;
    };
    for (size_t k = 0; k < m.first.size(); ++k) near(v[k], m.first[k], "first samples");
    const Stats s = statsOf(v);
    near(s.mean, m.mean, "mean");
    near(s.std, m.std, "std");
    near(s.min, m.min, "min");
    near(s.max, m.max, "max");

    // The summary calls every channel of these recordings EEG. This system names the kind of
    // an electric channel after its name (the formats leave the kind to the reader): "EOG" in
    // HEOG, VEOG, VEOGR gives EOG, "EMG" in EMGleft EMG, "ECG" ECG; the standard electrode
    // tables may give the others a type of their own. All are electrodes.
    ASSERT_EQ(m.type, "eeg");
    EXPECT_TRUE(c->isEEGChannel());
    const std::string& name = m.name;
    if (name.find("EOG") != std::string::npos) EXPECT_EQ(c->getChannelType(), 310);
    if (name.find("EMG") != std::string::npos) EXPECT_EQ(c->getChannelType(), 320);
    if (!r.neuroscan && name.find("ECG") != std::string::npos) EXPECT_EQ(c->getChannelType(), 330);
  }

  // Every annotation is a marker point at the same sample (onset x rate, the first sample
  // being 0) and of the same length. Stimuli are in the trigger manager, other markers in the
  // marker manager.
  std::vector<std::pair<std::string, const MarkTrigClass*>> points;
  for (CMarkerManagerqv* manager : {d->getTrigManager(), d->getMarkerManager()}) {
    for (int k = 0; k < manager->getTotalMarkqv(); ++k) {
      const CMarkerDataqv* cls = manager->getMarker(k, false);
      const bool stimulus = r.neuroscan || cls->m_strName.Find("Stimulus") >= 0;
      EXPECT_EQ(manager == d->getTrigManager(), stimulus) << descriptionOf(*cls, r.neuroscan);
      for (int p = 0; p < cls->getTotalTrgMrkPts(); ++p) points.push_back({descriptionOf(*cls, r.neuroscan), cls->getMarkPt(p)});
    }
  }
  ASSERT_EQ(points.size(), mne.annotations.size());
  std::vector<bool> used(points.size(), false);
  for (const mnesummary::Annotation& a : mne.annotations) {
    const long long sample = std::llround(a.onset * mne.rate);
    const long long length = std::llround(a.duration * mne.rate);
    bool found = false;
    for (size_t k = 0; k < points.size() && !found; ++k) {
      if (used[k] || points[k].first != a.description) continue;
      if (points[k].second->ptBegin != sample || points[k].second->ptEnd - points[k].second->ptBegin != length) continue;
      EXPECT_NEAR(points[k].second->timeBegin, a.onset * 1000.0, 1e-6);
      used[k] = found = true;
    }
    EXPECT_TRUE(found) << a.description << " at " << sample << " for " << length << " samples";
  }
}

INSTANTIATE_TEST_SUITE_P(All, RealRecordings, ::testing::ValuesIn(kRecordings),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                           std::string name = info.param.file;
                           name = name.substr(name.rfind('/') + 1);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
