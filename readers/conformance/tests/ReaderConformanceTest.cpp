// Every real recording of the test data read through its reader's facade, as the program reads
// it, and compared with the independent reader's summary beside it: names, channel kinds,
// rate and lengths, every channel's samples in the summary's units, and every marker.
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/conformance/tests/MneSummary.h"
#include "readers/ctf/MEGReaderFace.h"
#include "readers/eeg_nx/EegReadNxFace.h"
#include "readers/mcg/FaceMcgRead.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Reader { ctf, neuroscan, brainVision, bti, mcg };

// A marker of ours that the independent reader reads from the file but keeps as no annotation.
struct ExtraMarker {
  const char* description;
  long long sample, length;
};

// Where a recording lies: the shared real recordings, or the small ones that scripts/ write
// beside the readers' tests (those need no test data folder).
enum class Root { testData, fixtures };

struct Recording {
  const char* file;     // below its root folder
  const char* summary;  // the independent reader's summary
  Reader reader;
  std::vector<ExtraMarker> extra = {};
  Root root = Root::testData;
  // A read that drops part of the file says so in one message, which holds this text.
  const char* dropped = nullptr;
};

#define BV "eeg_nx/tests/data/brainvision/"
#define NS "eeg_nx/tests/data/neuroscan/"
const Recording kRecordings[] = {
    {"ctf/somMDYO-18av.ds/somMDYO-18av.meg4", "ctf/somMDYO-18av.mne.json", Reader::ctf},
    {"neuroscan/scan41_short.cnt", "neuroscan/scan41_short.mne.json", Reader::neuroscan},
    {"brainvision/test_NO.vhdr", "brainvision/test_NO.mne.json", Reader::brainVision},
    {"brainvision/ant_CA_208/test_CA_208.vhdr", "brainvision/ant_CA_208/test_CA_208.mne.json", Reader::brainVision},
    {"brainvision/ant_NA_271/test-na-271.vhdr", "brainvision/ant_NA_271/test-na-271.mne.json", Reader::brainVision},
    {"brainvision/dig_test/bv_dig_test.vhdr", "brainvision/dig_test/bv_dig_test.mne.json", Reader::brainVision},
    // The run's header holds one fixed event, "Trigger" at latency 0 for one step; the
    // independent reader reads the header's event table but makes no annotation of it.
    {"bti/4Dsim/c,rfDC", "bti/4Dsim/c_rfDC.mne.json", Reader::bti, {{"Trigger", 0, 0}}},
    // A continuous CTF run (not averaged) with every channel kind, each with gains of its own.
    {"ctf/tests/data/cont1200.ds/cont1200.meg4", "ctf/tests/data/cont1200.mne.json", Reader::ctf, {}, Root::fixtures},
    // A continuous run laid out as a whole-head system writes one: its channel order, a clock
    // whose Q gain is far from 1, EEG electrodes without digitised positions, ADC channels of
    // both voltage kinds, third-order gradients with their coefficients, pre-trigger samples, a
    // run description and online filters before the channel table.
    {"ctf/tests/data/cont1200sys.ds/cont1200sys.meg4", "ctf/tests/data/cont1200sys.mne.json", Reader::ctf, {},
     Root::fixtures},
    // BrainVision: a V-Amp recording, whose frames hold the amplifier's status channel after the
    // channels its header lists (skipped without a word: it holds no signal).
    {BV "vamp.ahdr", BV "vamp.mne.json", Reader::brainVision, {}, Root::fixtures},
    // Header sample counts that the data file contradicts: the data file decides.
    {BV "points_mux_i16_more.vhdr", BV "points_mux_i16_more.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_mux_i16_fewer.vhdr", BV "points_mux_i16_fewer.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_mux_i32_more.vhdr", BV "points_mux_i32_more.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_mux_i32_fewer.vhdr", BV "points_mux_i32_fewer.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_mux_f32_more.vhdr", BV "points_mux_f32_more.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_mux_f32_fewer.vhdr", BV "points_mux_f32_fewer.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_vec_i16_more.vhdr", BV "points_vec_i16_more.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_vec_i16_fewer.vhdr", BV "points_vec_i16_fewer.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_vec_i32_more.vhdr", BV "points_vec_i32_more.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_vec_i32_fewer.vhdr", BV "points_vec_i32_fewer.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_vec_f32_more.vhdr", BV "points_vec_f32_more.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    {BV "points_vec_f32_fewer.vhdr", BV "points_vec_f32_fewer.mne.json", Reader::brainVision, {}, Root::fixtures, "but the data file decides"},
    // Sample files cut short: every whole frame is read (a vectorized file keeps its whole
    // channels), and what was dropped is said.
    {BV "cut_mux_f32_half.vhdr", BV "cut_mux_f32_half.mne.json", Reader::brainVision, {}, Root::fixtures, "is cut short"},
    {BV "cut_mux_i32_frames.vhdr", BV "cut_mux_i32_frames.mne.json", Reader::brainVision, {}, Root::fixtures,
     "but the data file decides"},
    {BV "cut_vec_i16.vhdr", BV "cut_vec_i16.mne.json", Reader::brainVision, {}, Root::fixtures, "is cut short"},
    // A version 2 header whose channels name their unit (nV, uV, mV, V) but leave the resolution
    // empty: one unit per stored count.
    {BV "resolution_empty.vhdr", BV "resolution_empty.mne.json", Reader::brainVision, {}, Root::fixtures},
    // Neuroscan: a continuous file cut down from the shared one, and a copy of it clipped inside
    // its samples (its last frame partial, its event table gone); the independent reader
    // refuses the clipped copy, so the summary is its reading of the whole frames of the other.
    {NS "scan8.cnt", NS "scan8.mne.json", Reader::neuroscan, {}, Root::fixtures},
    {NS "scan8_clipped.cnt", NS "scan8_clipped.mne.json", Reader::neuroscan, {}, Root::fixtures, "is cut short"},
    // The same with a pad-key and a keyboard response and two events filed before the first
    // sample, in a type 2 table and in a type 3 table (positions in sample frames).
    {NS "scan8_events.cnt", NS "scan8_events.mne.json", Reader::neuroscan, {}, Root::fixtures,
     "lie before the start of its data"},
    {NS "scan8_events3.cnt", NS "scan8_events3.mne.json", Reader::neuroscan, {}, Root::fixtures,
     "lie before the start of its data"},
    // LabVIEW measurement files of two OPM sensor outputs, whole and cut short inside the 40th of
    // the 64 rows its last segment announces; the independent reading is NumPy's of the text.
    {"mcg/tests/data/qzfm.lvm", "mcg/tests/data/qzfm.mne.json", Reader::mcg, {}, Root::fixtures},
    {"mcg/tests/data/qzfm_cut.lvm", "mcg/tests/data/qzfm_cut.mne.json", Reader::mcg, {}, Root::fixtures, "is cut short"},
    // A whole-head OPM file of 224 channels: 222 fields in nT and two digital lines in "1|0".
    {"mcg/tests/data/qzfm224.lvm", "mcg/tests/data/qzfm224.mne.json", Reader::mcg, {}, Root::fixtures},
};

void PrintTo(const Recording& r, std::ostream* os) { *os << r.file; }

// A document in a fresh folder, the datasets one read makes, and the boxes it shows.
struct ReadFrame {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes{IDNO};  // 4D/BTi asks whether to constrain the dewar: no
  CDocument document;
  CPtrArray datasets;

  ReadFrame() { document.SetPathName(dir.file("study.sdoc"), false); }
  ~ReadFrame() {
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
  }
  int read(const Recording& r, const CString& path) {
    switch (r.reader) {
      case Reader::ctf:
        return CMEGReaderFaceqv().readCTFMEGData2HdPa(path, &datasets, &document, nullptr);
      case Reader::neuroscan:
        return CEegReadNxFaceqv().readNeuroScanData2PA(path, &datasets, &document, nullptr);
      case Reader::brainVision:
        return CEegReadNxFaceqv().readBrainVisionData2PA(path, &datasets, &document, nullptr);
      case Reader::bti:
        return CMEGReadFaceBiomag4Dqv().readData2PA(path, &datasets, &document, nullptr);
      case Reader::mcg:
        return CFaceMcgReadqv().sendPathReadData2HdPa(path, &datasets, &document, nullptr);
    }
    return 0;
  }
  CMEGDataqv* dataset() { return static_cast<CMEGDataqv*>(datasets.GetAt(0)); }
};

// The boxes a successful read of the recording may show: 4D/BTi always asks about the dewar.
bool expectedBox(const Recording& r, const CString& text) {
  return r.reader == Reader::bti && text == CString("Would you like to constrain dewar size?");
}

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

// Every channel's samples of every trial, end to end: the independent reader lays the trials
// of a CTF dataset after each other as one run. Trial by trial, since reaching a trial may page
// another out.
std::vector<std::vector<double>> samplesOf(CMEGDataqv& d, int channels) {
  std::vector<std::vector<double>> out(static_cast<size_t>(channels));
  for (int t = 0; t < d.getTotalTrial(); ++t) {
    CMDTrialqv* trial = d.getTrialqv(t);
    for (int i = 0; i < channels; ++i) {
      CMDChannelqv* c = trial ? trial->getChannel(i) : nullptr;
      if (!c || !c->getDataWave()) return {};
      out[static_cast<size_t>(i)].insert(out[static_cast<size_t>(i)].end(), c->getDataWave(),
                                         c->getDataWave() + c->getTotalSample());
    }
  }
  return out;
}

// Whether our channel kind is the summary's. The independent reader calls every electrode of
// Neuroscan and BrainVision files "eeg"; this system names an electrode's kind after its name
// where the format leaves the kind open ("EOG" in HEOG or VEOGR gives EOG, "EMG" EMG, "ECG" ECG;
// the standard electrode tables give some a type of their own): all are in the EEG family.
// CTF's axial gradiometers and 4D's magnetometers are both "mag" there, MEG measuring channels
// here; the 4D utility and external channels ("misc") are neither MEG nor EEG channels.
bool kindAgrees(const std::string& mneType, const CMDChannelqv& c) {
  if (mneType == "mag" || mneType == "grad") return c.isMEGMeasureChannel() != 0;
  if (mneType == "ref_meg") return c.isMEGReferenceChannel();
  if (mneType == "eeg" || mneType == "eog" || mneType == "ecg" || mneType == "emg") return c.isEEGChannel() != 0;
  // 600 is the trigger channel, 601 and 602 the other stimulus kinds (4D's response channel).
  if (mneType == "stim") return c.getChannelType() >= 600 && c.getChannelType() <= 602;
  if (mneType == "misc") return !c.isMEGChannel() && c.isEEGChannel() == 0;
  return false;
}

// The independent reader's description of a marker: BrainVision markers as "type/description",
// the class's match key; Neuroscan events as their code, the class's name.
std::string descriptionOf(const Recording& r, const CMarkerDataqv& cls) {
  return (r.reader == Reader::brainVision ? cls.m_strSourceName : cls.m_strName).toUtf8();
}

class ReaderConformance : public ::testing::TestWithParam<Recording> {};

TEST_P(ReaderConformance, AgreesWithTheIndependentReader) {
  const Recording& r = GetParam();
  std::string data = SORAVEX_READER_FIXTURES;
  if (r.root == Root::testData) {
    SORAVEX_REQUIRE_TESTDATA(shared);
    data = shared;
  }
  mnesummary::Summary mne;
  ASSERT_TRUE(mnesummary::load(data + "/" + r.summary, mne)) << r.summary;
  ReadFrame f;
  ASSERT_EQ(f.read(r, CString((data + "/" + r.file).c_str())), 1) << f.boxes.last().toUtf8();
  int notes = 0;
  for (const CString& text : f.boxes.texts()) {
    if (expectedBox(r, text)) continue;
    if (r.dropped && text.toUtf8().find(r.dropped) != std::string::npos) {
      ++notes;
      continue;
    }
    ADD_FAILURE() << "unexpected box: " << text.toUtf8();
  }
  EXPECT_EQ(notes, r.dropped ? 1 : 0) << "what was dropped is said once";
  ASSERT_EQ(f.datasets.GetSize(), 1);
  CMEGDataqv& d = *f.dataset();
  const CMEGRecordInfo& info = *d.getMEGRecordInfoqv();
  ASSERT_GE(d.getTotalTrial(), 1);
  ASSERT_EQ(d.getTotalChannel(0), mne.channels);
  // 4D/BTi: the rate is the epoch's points over its duration, the independent reader takes
  // 1 / sample period; both are single-precision fields of the header (2e-8 apart here).
  EXPECT_NEAR(info.sampleRate, mne.rate, 1e-7 * mne.rate);
  EXPECT_EQ(static_cast<long long>(info.samplesPerTrial) * d.getTotalTrial(), mne.samples);

  std::vector<std::vector<double>> waves = samplesOf(d, mne.channels);
  ASSERT_EQ(static_cast<int>(waves.size()), mne.channels) << "a trial or channel without samples";
  CMDTrialqv* first = d.getTrialqv(0);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < mne.channels; ++i) {
    const mnesummary::Channel& m = mne.channelList[static_cast<size_t>(i)];
    SCOPED_TRACE(m.name);
    std::vector<double>& v = waves[static_cast<size_t>(i)];
    CMDChannelqv* c = first->getChannel(i);
    ASSERT_NE(c, nullptr);
    // A CTF channel is found by the part of its recorded name before the "-"; the recorded
    // name is the file's.
    EXPECT_EQ((r.reader == Reader::ctf ? c->recordedName : c->getSensorTypeName()).toUtf8(), m.name);
    EXPECT_TRUE(kindAgrees(m.type, *c)) << "summary kind " << m.type << ", ours " << c->getChannelType();
    if (r.reader == Reader::neuroscan || r.reader == Reader::brainVision) {
      if (m.name.find("EOG") != std::string::npos) {
        EXPECT_EQ(c->getChannelType(), 310);
      }
      if (m.name.find("EMG") != std::string::npos) {
        EXPECT_EQ(c->getChannelType(), 320);
      }
      if (r.reader == Reader::brainVision && m.name.find("ECG") != std::string::npos) {
        EXPECT_EQ(c->getChannelType(), 330);
      }
    }

    ASSERT_EQ(static_cast<long long>(v.size()), mne.samples);
    // A sample times its channel's unit factor is in the channel's unit, the summary's for MEG
    // and EEG channels (femtotesla, microvolts). A CTF dataset keeps the recorded counts, times
    // 2 / trials averaged for averaged data (a convention of this system that the independent
    // reader does not share), and each channel a factor that undoes both; readers of
    // calibrated formats keep the unit itself, with factor 1.
    const double factor = c->getUnitFactor();
    for (double& x : v) x *= factor;
    // Both readers scale the same stored values; the summary went through SI units and back.
    auto near = [](double got, double want, const char* what) {
      EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want))) << what;
    };
    for (size_t k = 0; k < m.first.size(); ++k) near(v[k], m.first[k], "first samples");
    const Stats s = statsOf(v);
    near(s.mean, m.mean, "mean");
    near(s.std, m.std, "std");
    near(s.min, m.min, "min");
    near(s.max, m.max, "max");
  }

  // Every annotation is a marker point at the same sample (onset x rate, the first sample
  // being 0) and of the same length, and no marker is left over. Stimuli go to the trigger
  // manager, other markers to the marker manager.
  std::vector<std::pair<std::string, const MarkTrigClass*>> points;
  for (CMarkerManagerqv* manager : {d.getTrigManager(), d.getMarkerManager()}) {
    for (int k = 0; k < manager->getTotalMarkqv(); ++k) {
      const CMarkerDataqv* cls = manager->getMarker(k, false);
      if (r.reader == Reader::neuroscan || r.reader == Reader::brainVision) {
        const bool stimulus = r.reader == Reader::neuroscan || cls->m_strName.Find("Stimulus") >= 0;
        EXPECT_EQ(manager == d.getTrigManager(), stimulus) << descriptionOf(r, *cls);
      }
      for (int p = 0; p < cls->getTotalTrgMrkPts(); ++p) points.push_back({descriptionOf(r, *cls), cls->getMarkPt(p)});
    }
  }
  std::vector<mnesummary::Annotation> expected = mne.annotations;
  for (const ExtraMarker& e : r.extra)
    expected.push_back({static_cast<double>(e.sample) / mne.rate, static_cast<double>(e.length) / mne.rate, e.description});
  ASSERT_EQ(points.size(), expected.size());
  std::vector<bool> used(points.size(), false);
  for (const mnesummary::Annotation& a : expected) {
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

INSTANTIATE_TEST_SUITE_P(Recordings, ReaderConformance, ::testing::ValuesIn(kRecordings),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                           std::string name = info.param.file;
                           name = name.substr(name.rfind('/') + 1);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
