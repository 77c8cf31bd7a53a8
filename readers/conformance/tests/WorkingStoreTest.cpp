// The EEG readers' trials as the dataset's working store makes them from the mapped recording:
// every real recording and small fixture read gives the dataset it gave when every sample was
// read into memory (kept here as fingerprints of its trials, markers, channel flags, record and
// messages), and so does the read into memory that is left when the file cannot be mapped; the
// trial is made again the same after another trial was opened, and nothing is written while
// it opens.
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/eeg_reader/EdfRead.h"
#include "readers/eeg_nx/BrainVisionRead.h"
#include "readers/eeg_nx/NeuroScanRead.h"
#include "readers/eeg_nx/tests/EegFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Format { brainVision, neuroscan, edf };
enum class Root { testData, readers, edf };

struct Recording {
  const char* file;
  Format format;
  Root root;
  // What today's read of every sample into memory gave: the fingerprint of its trials and of
  // everything else the read leaves in the dataset.
  unsigned long long trials;
  unsigned long long rest;
};

#define BV "eeg_nx/tests/data/brainvision/"
#define NS "eeg_nx/tests/data/neuroscan/"
const Recording kRecordings[] = {
    {"brainvision/test_NO.vhdr", Format::brainVision, Root::testData, 2719812639498947363ull, 15565134002591396605ull},
    {"brainvision/ant_CA_208/test_CA_208.vhdr", Format::brainVision, Root::testData, 6102771279583630987ull, 11561865494478064040ull},
    {"brainvision/ant_NA_271/test-na-271.vhdr", Format::brainVision, Root::testData, 14466932661219977707ull, 10889400694963176613ull},
    {"brainvision/dig_test/bv_dig_test.vhdr", Format::brainVision, Root::testData, 14894375070000105864ull, 15313228315886278925ull},
    {"neuroscan/scan41_short.cnt", Format::neuroscan, Root::testData, 4450675601511749085ull, 10576398348764798230ull},
    {BV "vamp.ahdr", Format::brainVision, Root::readers, 18446459845332476545ull, 12148749313087156679ull},
    {BV "points_mux_i16_more.vhdr", Format::brainVision, Root::readers, 2520123522075592221ull, 18432723574764757489ull},
    {BV "points_mux_i16_fewer.vhdr", Format::brainVision, Root::readers, 2520123522075592221ull, 16355269678756407078ull},
    {BV "points_mux_i32_more.vhdr", Format::brainVision, Root::readers, 13544961147772340388ull, 17766960783218884359ull},
    {BV "points_mux_i32_fewer.vhdr", Format::brainVision, Root::readers, 13544961147772340388ull, 18371762906232127132ull},
    {BV "points_mux_f32_more.vhdr", Format::brainVision, Root::readers, 10258380960149038392ull, 6465323492284118812ull},
    {BV "points_mux_f32_fewer.vhdr", Format::brainVision, Root::readers, 10258380960149038392ull, 3007105930894424389ull},
    {BV "points_vec_i16_more.vhdr", Format::brainVision, Root::readers, 2520123522075592221ull, 12541437930680970505ull},
    {BV "points_vec_i16_fewer.vhdr", Format::brainVision, Root::readers, 2520123522075592221ull, 6354504402311150446ull},
    {BV "points_vec_i32_more.vhdr", Format::brainVision, Root::readers, 13544961147772340388ull, 12170973736277725535ull},
    {BV "points_vec_i32_fewer.vhdr", Format::brainVision, Root::readers, 13544961147772340388ull, 271527541457393092ull},
    {BV "points_vec_f32_more.vhdr", Format::brainVision, Root::readers, 13818608053992941965ull, 7914350359517083270ull},
    {BV "points_vec_f32_fewer.vhdr", Format::brainVision, Root::readers, 10258380960149038392ull, 14977470675014715933ull},
    {BV "cut_mux_f32_half.vhdr", Format::brainVision, Root::readers, 54776774777146574ull, 18124573099192762750ull},
    {BV "cut_mux_i32_frames.vhdr", Format::brainVision, Root::readers, 9135576461252676034ull, 2162566262387959700ull},
    {BV "cut_vec_i16.vhdr", Format::brainVision, Root::readers, 7685504993608763288ull, 6075316718258756372ull},
    {NS "scan8.cnt", Format::neuroscan, Root::readers, 15541211646928776243ull, 15805093986219180700ull},
    {NS "scan8_clipped.cnt", Format::neuroscan, Root::readers, 7680969979755988603ull, 12708586111604890058ull},
    {"sample.edf", Format::edf, Root::edf, 5232016007526375567ull, 2997665487549359319ull},
    {"sample.bdf", Format::edf, Root::edf, 1369122728097213457ull, 13563113355129749229ull},
    {"subsecond_start.edf", Format::edf, Root::edf, 8877167419823266843ull, 221242778737412837ull},
};

void PrintTo(const Recording& r, std::ostream* os) { *os << r.file; }

using eegfix::InMemory;

unsigned long long fnv(const std::string& text, unsigned long long h = 0xcbf29ce484222325ull) {
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// A fingerprint of what the marker manager stores.
unsigned long long managerFingerprint(CMarkerManagerqv& manager) {
  CMemFile file;
  try {
    CArchive ar(&file, CArchive::store);
    if (!manager.serializeMLM(ar)) return 0;
    ar.Close();
  } catch (const CException&) {
    return 0;
  }
  const std::vector<unsigned char> bytes = file.Detach();
  return fnv(std::string(bytes.begin(), bytes.end()));
}

struct Fingerprints {
  unsigned long long trials = 0;
  unsigned long long rest = 0;
};

// One read of a recording into a dataset bound to a document in a fresh folder, its first
// trial opened as the program's reader facades do.
struct StoreRead {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes{IDOK};
  CDocument document;
  CPtrArray datasets;
  std::string folder;  // the recording's folder, which message texts name

  StoreRead() { document.SetPathName(dir.file("study.sdoc"), false); }
  ~StoreRead() {
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
  }
  int read(const Recording& r, const std::string& root, bool inMemory = false) {
    folder = root;
    const CString path((root + "/" + r.file).c_str());
    int ok = 0;
    switch (r.format) {
      case Format::brainVision:
        ok = inMemory ? InMemory<CBrainVisionRead>().readBrainVision(path, &datasets, &document)
                      : CBrainVisionRead().readBrainVision(path, &datasets, &document);
        break;
      case Format::neuroscan:
        ok = inMemory ? InMemory<CNeuroScanRead>().readNeuroScanCnt(path, &datasets, &document)
                      : CNeuroScanRead().readNeuroScanCnt(path, &datasets, &document);
        break;
      case Format::edf:
        ok = inMemory ? InMemory<CEdfRead>().readEdf(path, &datasets, &document)
                      : CEdfRead().readEdf(path, &datasets, &document);
        break;
    }
    if (ok && datasets.GetSize() == 1) dataset().openTrial(0);
    return ok;
  }
  CMEGDataqv& dataset() { return *static_cast<CMEGDataqv*>(datasets.GetAt(0)); }

  Fingerprints fingerprints() {
    CMEGDataqv& d = dataset();
    Fingerprints f;
    std::string trials = std::to_string(d.getTotalTrial());
    for (int t = 0; t < d.getTotalTrial(); ++t) {
      CMDTrialqv* trial = d.getTrialqv(t);
      trials += " " + std::to_string(trial ? eegfix::storedFingerprint(*trial) : 0);
    }
    f.trials = fnv(trials);
    const CMEGRecordInfo& info = *d.getMEGRecordInfoqv();
    char record[160];
    std::snprintf(record, sizeof record, "%d %lld %lld %.17g %.17g", info.channels,
                  static_cast<long long>(info.samplesPerTrial), static_cast<long long>(info.orgSamplesPerTrial),
                  info.sampleRate, info.orgSampleRate);
    std::string rest = record;
    rest += " " + std::to_string(managerFingerprint(*d.getTrigManager()));
    rest += " " + std::to_string(managerFingerprint(*d.getMarkerManager()));
    const int channels = d.getTotalChannel(0);
    rest += " " + std::to_string(channels) + ":";
    for (int c = 0; c < channels; ++c) rest += d.isShowChnl4Alltrials(c) ? "1" : "0";
    for (const CString& text : boxes.texts()) {
      std::string said = text.toUtf8();
      for (size_t at; (at = said.find(folder)) != std::string::npos;) said.replace(at, folder.size(), "<data>");
      rest += "|" + said;
    }
    f.rest = fnv(rest);
    return f;
  }

  // The files in the test's folder; the document itself is never written by a read.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    return names;
  }
};

std::string rootOf(const Recording& r) {
  switch (r.root) {
    case Root::testData: return testsupport::testDataDir();
    case Root::readers: return SORAVEX_READER_FIXTURES;
    case Root::edf: return SORAVEX_EDF_FIXTURES;
  }
  return std::string();
}

class WorkingStore : public ::testing::TestWithParam<Recording> {};

TEST_P(WorkingStore, ReadsTheDatasetThatReadingEverySampleGave) {
  const Recording& r = GetParam();
  const std::string root = rootOf(r);
  if (root.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set: no real recordings";
  for (const bool inMemory : {false, true}) {
    SCOPED_TRACE(inMemory ? "read into memory" : "mapped");
    StoreRead f;
    ASSERT_EQ(f.read(r, root, inMemory), 1) << f.boxes.last().toUtf8();
    const Fingerprints got = f.fingerprints();
    EXPECT_EQ(got.trials, r.trials) << "trials";
    EXPECT_EQ(got.rest, r.rest) << "markers, flags, record or messages";
    // Only the mapped read leaves the trial to the recording.
    const CDatasetTrials& store = f.dataset().getTrialStore();
    EXPECT_EQ(store.slots.origin(0) == CTrialSlots::Origin::recording, !inMemory);
  }
}

TEST_P(WorkingStore, TheTrialIsTheSameAfterAnotherTrialWasOpenAndIsWrittenOnlyAtSave) {
  const Recording& r = GetParam();
  const std::string root = rootOf(r);
  if (root.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set: no real recordings";
  StoreRead f;
  ASSERT_EQ(f.read(r, root), 1) << f.boxes.last().toUtf8();
  EXPECT_TRUE(f.written().empty());
  CMEGDataqv& d = f.dataset();
  ASSERT_EQ(d.getTotalTrial(), 1);
  const unsigned long long before = eegfix::storedFingerprint(*d.getTrialqv(0));
  ASSERT_NE(before, 0u);
  // The recording holds the trial: nothing is left to save, and its samples are in the mapping.
  EXPECT_FALSE(d.hasUnsavedTrials());
  const CDatasetTrials& store = d.getTrialStore();
  ASSERT_EQ(store.slots.origin(0), CTrialSlots::Origin::recording);
  ASSERT_NE(store.recording, nullptr);
  const CRecordedTrial* recorded = store.recording->trial(store.slots.recordedIndex(0));
  ASSERT_NE(recorded, nullptr);
  EXPECT_TRUE(recorded->bytes->mapped());

  // A second trial (a changed copy, kept in memory) is opened: the recorded one goes, and is
  // made again when it opens.
  std::unique_ptr<CMDTrialqv> other = copyOfTrial(*d.getTrialqv(0));
  ASSERT_NE(other, nullptr);
  other->getChannel(0)->getDataWave()[0] += 1.0;
  ASSERT_EQ(d.addTrial(other.release(), 1), 1);
  EXPECT_EQ(d.getCurrentTrialIndx(), 1);
  EXPECT_EQ(d.getMDTrial(0), nullptr);
  ASSERT_NE(d.getTrialqv(0), nullptr);
  EXPECT_EQ(eegfix::storedFingerprint(*d.getTrialqv(0)), before);
  ASSERT_NE(d.getTrialqv(1), nullptr);
  EXPECT_EQ(d.getMDTrial(0), nullptr);
  ASSERT_NE(d.getTrialqv(0), nullptr);
  EXPECT_EQ(eegfix::storedFingerprint(*d.getTrialqv(0)), before);
  EXPECT_TRUE(f.written().empty());

  // Save writes the recorded trial's file, which holds that trial.
  ASSERT_EQ(d.saveTrialFiles(), 1);
  CMDTrialqv saved;
  CString path = d.getTrialFilePath(0);
  ASSERT_EQ(saved.openTrialData(path, nullptr, CString()), 1);
  EXPECT_EQ(eegfix::storedFingerprint(saved), before);
}

INSTANTIATE_TEST_SUITE_P(Recordings, WorkingStore, ::testing::ValuesIn(kRecordings),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                           std::string name = info.param.file;
                           name = name.substr(name.rfind('/') + 1);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
