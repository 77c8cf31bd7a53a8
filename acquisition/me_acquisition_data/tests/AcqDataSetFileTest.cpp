// The data-set file (.mega): its archive in three versions against byte fixtures, refusal of
// damaged files with the data set unchanged, the post-recording save, the recorder's index,
// the list cut after an early stop, and reading with the current trial.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "testsupport/TestSupport.h"

#include "acquisition/me_acquisition_data/tests/data/AcqDataSetFileFixture.inc"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

const char* const kNotAcq = "The opened file is not MEG acquisition file or corrupted!";

template <class Writer>
Bytes written(Writer write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  return file.Detach();
}

Bytes store(CMeAcqDataqv& d) {
  return written([&](CArchive& ar) { EXPECT_EQ(d.serializeqv(ar), 1); });
}

// The sections of the data set, without writing its trials: what a comparison needs.
Bytes sections(CMeAcqDataqv& d) {
  return written([&](CArchive& ar) {
    ar << CString("MEACQDATASETQV") << 20220918;
    EXPECT_EQ(d.serializeAcq20220918(ar), 1);
  });
}

int load(CMeAcqDataqv& d, const Bytes& bytes) {
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  return d.serializeqv(ar);
}

void append(Bytes& b, const unsigned char* data, size_t n) { b.insert(b.end(), data, data + n); }
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// The fixture of a version: the script's parts around default nested objects written by their
// own writers; starts[k] is the offset of part k.
struct Fixture {
  Bytes b;
  size_t starts[4] = {};
};

Fixture fixture(int version) {
  struct Parts {
    const unsigned char* data[4];
    size_t size[4];
  };
#define MEGA_PARTS(v) \
  Parts{{kMega##v##_0, kMega##v##_1, kMega##v##_2, kMega##v##_3}, \
        {sizeof(kMega##v##_0), sizeof(kMega##v##_1), sizeof(kMega##v##_2), sizeof(kMega##v##_3)}}
  const Parts p = version == 20200727 ? MEGA_PARTS(20200727) : version == 20220418 ? MEGA_PARTS(20220418) : MEGA_PARTS(20220918);
#undef MEGA_PARTS
  const Bytes marks = written([](CArchive& ar) { CMarkerManagerqv().serializeMLM(ar); });
  const Bytes filter = written([](CArchive& ar) { CFilterDcLtSettingqv().serializeqv(ar); });
  const Bytes record = written([](CArchive& ar) { CMEGRecordInfoqv().CMEGRecordInfo09File::serialize(ar); });
  const Bytes fiducials = written([](CArchive& ar) { CFiducialqv().serialize(ar); });
  const Bytes head = written([](CArchive& ar) { CHeadLocalizationqv().serializeqv(ar); });
  Fixture f;
  append(f.b, p.data[0], p.size[0]);
  append(f.b, head);
  for (int i = 0; i < 8; ++i) append(f.b, marks);
  f.starts[1] = f.b.size();
  append(f.b, p.data[1], p.size[1]);
  append(f.b, filter);
  append(f.b, filter);
  append(f.b, record);
  f.starts[2] = f.b.size();
  append(f.b, p.data[2], p.size[2]);
  append(f.b, marks);
  append(f.b, fiducials);
  append(f.b, fiducials);
  f.starts[3] = f.b.size();
  append(f.b, p.data[3], p.size[3]);
  return f;
}

const int kVersions[] = {20200727, 20220418, 20220918};

std::vector<int> flags(const int* values, int count) {
  return values ? std::vector<int>(values, values + count) : std::vector<int>{};
}

// The sample written at sample k of channel ch in trial t: exact in a double.
double code(int ch, int t, int k) { return ch * 1.0e6 + t * 1.0e3 + k; }

// A recorded data set in folder: `count` trials of two channels with `samples` codes each, in
// the slots, with paths folder/run_<i>.trla; recordFolder and dataSetName set for the save.
void recorded(CMeAcqDataqv& d, const testsupport::TempDir& folder, int count, int samples = 4) {
  datasettest::makeSlots(d, count, false);
  for (int t = 0; t < count; ++t) {
    CMeAcqTrialqv* trial = datasettest::putTrial(d, t);
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<double> wave;
      for (int k = 0; k < samples; ++k) wave.push_back(code(ch, t, k));
      trialtest::add(*trial, ch == 0 ? 100 : 302, ch == 0 ? "MEG001" : "EEG001", wave);
    }
    d.trialPaths.Add(folder.file("run_" + std::to_string(t) + ".trla"));
  }
  d.recordInfo.samplesPerTrial = samples;
  d.recordFolder = CString(folder.path().c_str());
  d.dataSetName = "run";
  d.sessionName = "session";
}

void expectCodes(const CMeAcqTrialqv* trial, int t, int samples = 4) {
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(trial->getTotalChannel(), 2);
  for (int ch = 0; ch < 2; ++ch) {
    const CMeAcgChannelqv* c = trial->getChannel(ch);
    ASSERT_EQ(c->totalSample, samples);
    for (int k = 0; k < samples; ++k) EXPECT_EQ(c->dataWave[k], code(ch, t, k)) << "trial " << t << " ch " << ch;
  }
}

// Writes the files of trials [from, to) as the recorder does.
void writeTrials(CMeAcqDataqv& d, int from, int to) {
  for (int t = from; t < to; ++t) {
    CFileException error;
    ASSERT_EQ(d.trials[t]->writeTrialFile(d.trialPaths[t], error), 1) << t;
  }
}

// The trial count of the .mega at path as a new data set opens it; -1 when it does not open.
int listedIn(const CString& path) {
  CMeAcqDataqv r;
  return r.openDataSetFile(path) == 1 ? r.trialCount : -1;
}

bool exists(const CString& path) { return fs::exists(afx::nativePath(path)); }

int failingRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

}  // namespace

// ---- The archive -----------------------------------------------------------------------------

TEST(AcqDataSetArchive, ReadsEveryVersionFieldByField) {
  for (const int version : kVersions) {
    SCOPED_TRACE(version);
    const bool current = version == 20220918;
    CMeAcqDataqv d;
    d.zoomAccelerometer = 77.0;  // kept by the versions without it
    d.zoomKind420 = 3.0;
    d.recordFolder = "/somewhere";
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(load(d, fixture(version).b), 1);
    EXPECT_EQ(boxes.count(), 0u);
    // Trial information: no slot block, so no trial is opened.
    EXPECT_EQ(d.trialCount, 3);
    EXPECT_EQ(d.currentTrial, 1);
    EXPECT_EQ(d.realTrialCount, 3);
    EXPECT_EQ(d.virtualTrialCount, 0);
    EXPECT_EQ(d.trialListText, CString("list"));
    EXPECT_EQ(d.sessionName, CString("session 7"));
    EXPECT_EQ(d.trialListValue, 2);
    EXPECT_EQ(d.workFolder, CString("/work/rec"));
    ASSERT_EQ(d.trialPaths.GetSize(), 3);
    EXPECT_EQ(d.trialPaths[2], CString("/rec/run_2.trla"));
    EXPECT_EQ(d.trials, nullptr);
    EXPECT_TRUE(d.recordFolder.IsEmpty());
    // Filter information.
    EXPECT_EQ(d.filterChangeCount, 5);
    EXPECT_EQ(d.spareFilterValue, 0x0102030405060708LL);
    // Display settings.
    EXPECT_EQ(d.showVirtualChannels, 0);
    EXPECT_EQ(d.showMEGSensorActive, 1);
    EXPECT_EQ(d.showSensor2DOverlap, 0);
    EXPECT_EQ(d.showMEGSensor, 1);
    EXPECT_EQ(d.showInfoInt1, 7);
    EXPECT_EQ(d.showInfoInt2, 8);
    EXPECT_EQ(d.zoomMEGSensor, 0.25);
    EXPECT_EQ(d.zoomMEGRef, 0.5);
    EXPECT_EQ(d.zoomEEGSensor, 0.75);
    EXPECT_EQ(d.zoomEEGRef, 1.25);
    EXPECT_EQ(d.zoomTrig, 170.0);
    EXPECT_EQ(d.zoomOthers, 0.002);
    EXPECT_EQ(d.zoomAccelerometer, current ? 64.0 : 77.0);
    EXPECT_EQ(d.zoomKind420, current ? 2.5 : 3.0);
    EXPECT_EQ(d.timeScaleX, 1.5);
    EXPECT_EQ(d.sensorSize2D, 6);
    EXPECT_EQ(d.showInfoValue1, 4.5);
    EXPECT_EQ(std::vector<double>(d.megMapColour, d.megMapColour + 4), (std::vector<double>{-0.1, 0.2, 0.3, -0.4}));
    EXPECT_EQ(d.showInfoInt3, 3);
    EXPECT_EQ(d.showInfoValue2, 1.1);
    EXPECT_EQ(d.showInfoValue3, 1.2);
    EXPECT_EQ(d.showInfoValue4, 1.3);
    EXPECT_EQ(d.showInfoValue5, 99.0);
    EXPECT_EQ(d.showInfoInt4, 256);
    EXPECT_EQ(d.displayChanged, 0);
    EXPECT_EQ(d.megOthersText, CString("others"));
    // Dewar region.
    EXPECT_EQ(std::vector<int>(d.dewarDisplay, d.dewarDisplay + 4), (std::vector<int>{1, 0x00112233, 0x00445566, 2}));
    EXPECT_EQ(std::vector<double>(d.dewarRegion, d.dewarRegion + 6),
              (std::vector<double>{-80.0, 80.0, 10.0, 110.0, -90.0, 95.0}));
    EXPECT_EQ(std::vector<double>(d.dewarExtent, d.dewarExtent + 3), (std::vector<double>{160.0, 100.0, 185.0}));
    // Channel flags: the older file has no enable flags, which start enabled.
    ASSERT_EQ(d.chnlParamCount, 3);
    EXPECT_EQ(flags(d.goodChnl, 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(flags(d.showChnl, 3), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(flags(d.selectChnl, 3), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(flags(d.enableChnl, 3), version == 20200727 ? (std::vector<int>{1, 1, 1}) : (std::vector<int>{1, 0, 0}));
    // Cut settings, EEG information, closing values.
    EXPECT_EQ(d.segmentsRemoved, 1);
    EXPECT_EQ(d.segmentHoldMode, 2);
    EXPECT_EQ(d.eegInfoInt1, 4);
    EXPECT_EQ(d.eegInfoValue1, 3.5);
    EXPECT_EQ(d.eegInfoInt2, 5);
    EXPECT_EQ(std::vector<double>(d.eegMapColour, d.eegMapColour + 4), (std::vector<double>{-2.0, 2.0, 1.5, -1.5}));
    EXPECT_EQ(d.eegInfoValue2, 0.5);
    EXPECT_EQ(d.eegInfoValue3, 90.0);
    EXPECT_EQ(d.selectBegin, 11);
    EXPECT_EQ(d.selectEnd, 22);
    EXPECT_EQ(d.acqInfoInt1, 3);
    EXPECT_EQ(d.acqInfoInt2, 4);
    EXPECT_EQ(d.acqInfoValue1, 2.75);
    EXPECT_EQ(d.markLineKind, 6);
    EXPECT_EQ(d.syncView, 0);
    EXPECT_EQ(d.syncPointCount, 12);
    EXPECT_EQ(d.invertHighlight, 1);
    EXPECT_EQ((std::vector<int>{d.acqInfoInt3, d.acqInfoInt4, d.acqInfoInt5, d.acqInfoInt6, d.acqInfoInt7}),
              (std::vector<int>{5, 6, 7, 8, 9}));
  }
}

TEST(AcqDataSetArchive, WritesTheCurrentVersionBackByteForByte) {
  const Bytes bytes = fixture(20220918).b;
  CMeAcqDataqv d;
  ASSERT_EQ(load(d, bytes), 1);
  EXPECT_EQ(store(d), bytes);
}

TEST(AcqDataSetArchive, RefusesForeignTagsAndVersions) {
  const Bytes good = fixture(20220918).b;
  struct Case {
    const char* name;
    size_t at;
    int value;
    const char* message;
  };
  const Case cases[] = {
      {"another tag", 4, 'X', kNotAcq},
      {"an unknown version", 32, 20220919, "Wrong MEG acquisition file format!!?"},
      {"a version of the data-set model", 32, 20190725, "Wrong MEG acquisition file format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    if (c.at == 4)
      b[c.at] = static_cast<BYTE>(c.value);
    else
      std::memcpy(b.data() + c.at, &c.value, 4);
    CMeAcqDataqv d;
    datasettest::oneChannelTrials(d, 2, 100, {1.0, 2.0});
    CMeAcqTrialqv* const kept = d.trials[1];
    const Bytes before = sections(d);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(load(d, b), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(d.trials[1], kept);
    EXPECT_EQ(sections(d), before);
  }
}

TEST(AcqDataSetArchive, EveryTruncationLeavesTheDataSetUnchanged) {
  for (const int version : kVersions) {
    SCOPED_TRACE(version);
    const Bytes full = fixture(version).b;
    CMeAcqDataqv d;
    datasettest::oneChannelTrials(d, 2, 100, {1.0, 2.0, 3.0});
    d.currentTrial = 1;
    d.megOthersText = "kept";
    d.zoomKind420 = 9.0;
    CMeAcqTrialqv* const kept = d.trials[1];
    const Bytes before = sections(d);
    testsupport::MessageBoxRecorder boxes;
    size_t thrown = 0;
    for (size_t n = 0; n < full.size(); ++n) {
      const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      // A read past the end goes on to the caller as the archive's exception, without a message
      // of the data set's own; a refused count or tag gives 0.
      boxes.clear();
      try {
        ASSERT_EQ(load(d, cut), 0) << n;
      } catch (const CArchiveException& e) {
        ++thrown;
        ASSERT_EQ(e.m_cause, CArchiveException::endOfFile) << n;
        ASSERT_EQ(boxes.count(), 0u) << n;
      }
      ASSERT_EQ(d.trialCount, 2) << n;
      ASSERT_EQ(d.trials[1], kept) << n;
      ASSERT_EQ(sections(d), before) << n;
    }
    EXPECT_GT(thrown, full.size() / 2);
  }
}

TEST(AcqDataSetFile, OpeningAFileThatEndsEarlyShowsTheArchivesOwnText) {
  testsupport::TempDir dir;
  const Bytes full = fixture(20220918).b;
  const std::string path = dir.path() + "/cut.mega";
  testsupport::writeFileBytes(path, Bytes(full.begin(), full.begin() + 60));
  CMeAcqDataqv d;
  datasettest::oneChannelTrials(d, 2, 100, {1.0, 2.0});
  const Bytes before = sections(d);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(d.openDataSetFile(CString(path.c_str())), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().Find(CString("Unexpected end of file")), 0) << boxes.last().toUtf8();
  EXPECT_EQ(sections(d), before);
}

TEST(AcqDataSetArchive, CountsTheDataContradictAreRefusedBeforeAllocating) {
  const Fixture f = fixture(20220918);
  // A count past the stored bytes raises the archive's end of file to the caller, a refusal
  // gives 0: either way nothing of the data set changes.
  const auto loadOrEnd = [](CMeAcqDataqv& d, const Bytes& bytes) {
    try {
      return load(d, bytes);
    } catch (const CArchiveException&) {
      return 0;
    }
  };
  // Offsets: the trial count after tag (32 bytes) and version; the path count after four ints
  // and four strings; the flag count after the display settings, the text and the region.
  const size_t trialCountAt = 36;
  const size_t pathCountAt = trialCountAt + 16 + (4 + 8) + (4 + 18) + 4 + (4 + 18);
  const size_t flagCountAt = f.starts[2] + 24 + 11 * 8 + 8 + 4 + 8 + 32 + 4 + 32 + 8 + (4 + 12) + 16 + 72;
  struct Case {
    const char* name;
    size_t at;
    long long value;
    size_t width;
  };
  const Case cases[] = {
      {"a billion trials", trialCountAt, 1 << 30, 4},
      // Past the stored bytes: the archive's end of file.
      {"paths the file cannot hold", pathCountAt, 1LL << 40, 8},
      {"a million paths", pathCountAt, 1 << 20, 8},
      {"a billion flags", flagCountAt, 1 << 30, 4},
  };
  // The offsets really are those fields.
  int stored = 0;
  std::memcpy(&stored, f.b.data() + trialCountAt, 4);
  ASSERT_EQ(stored, 3);
  std::memcpy(&stored, f.b.data() + pathCountAt, 4);
  ASSERT_EQ(stored, 3);
  std::memcpy(&stored, f.b.data() + flagCountAt, 4);
  ASSERT_EQ(stored, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = f.b;
    std::memcpy(b.data() + c.at, &c.value, c.width);
    CMeAcqDataqv d;
    datasettest::oneChannelTrials(d, 1, 100, {5.0});
    const Bytes before = sections(d);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(loadOrEnd(d, b), 0);
    if (c.at == trialCountAt) EXPECT_EQ(boxes.last(), CString(kNotAcq));
    EXPECT_EQ(sections(d), before);
  }
  // Negative counts are read as stored: no slots, no paths, no flag tables.
  {
    Bytes b = f.b;
    const int minusOne = -1;
    std::memcpy(b.data() + trialCountAt, &minusOne, 4);
    CMeAcqDataqv d;
    testsupport::MessageBoxRecorder boxes;
    loadOrEnd(d, b);
    EXPECT_EQ(d.trialCount, -1);
    EXPECT_EQ(d.trials, nullptr);
    for (const CString& text : boxes.texts()) EXPECT_NE(text, CString(kNotAcq));
  }
  {
    Bytes b = f.b;
    const long long minusOne = -1;
    std::memcpy(b.data() + pathCountAt, &minusOne, 8);
    CMeAcqDataqv d;
    testsupport::MessageBoxRecorder boxes;
    loadOrEnd(d, b);
    for (const CString& text : boxes.texts()) EXPECT_NE(text, CString(kNotAcq));
  }
  {
    // A writer with a negative flag count stores the four array flags and no array after them:
    // the file reads on past them, with no flag table.
    for (int k = 0; k < 4; ++k) {
      std::memcpy(&stored, f.b.data() + flagCountAt + 4 + k * 16, 4);
      ASSERT_EQ(stored, 1);
    }
    Bytes b(f.b.begin(), f.b.begin() + static_cast<std::ptrdiff_t>(flagCountAt));
    for (const int value : {-5, 1, 1, 1, 1}) append(b, reinterpret_cast<const unsigned char*>(&value), 4);
    b.insert(b.end(), f.b.begin() + static_cast<std::ptrdiff_t>(flagCountAt + 4 + 4 * 16), f.b.end());
    CMeAcqDataqv plain;
    const int plainRead = loadOrEnd(plain, f.b);
    CMeAcqDataqv d;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(loadOrEnd(d, b), plainRead);
    EXPECT_EQ(plainRead, 1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
    EXPECT_EQ(d.goodChnl, nullptr);
    EXPECT_EQ(d.enableChnl, nullptr);
    EXPECT_EQ(d.getTotalTrial(), plain.getTotalTrial());
  }
  {
    // Only a flag of 1 brings its array: a good-channel flag of 2 has none after it, and the
    // array starts as a new data set's.
    Bytes b = f.b;
    const int two = 2;
    std::memcpy(b.data() + flagCountAt + 4, &two, 4);
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(flagCountAt + 8),
            b.begin() + static_cast<std::ptrdiff_t>(flagCountAt + 20));
    CMeAcqDataqv d;
    testsupport::MessageBoxRecorder boxes;
    loadOrEnd(d, b);
    ASSERT_EQ(d.chnlParamCount, 3);
    EXPECT_EQ(flags(d.goodChnl, 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(flags(d.showChnl, 3), (std::vector<int>{1, 1, 0}));
  }
}

// ---- The post-recording save and reading back ------------------------------------------------

TEST(AcqDataSetFile, SavesAfterRecordingAndOpensWithTheCurrentTrial) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 3);
  d.currentTrial = 2;
  d.dataSetName = "run.mega";
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(d.saveDataset4Record(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(d.dataSetName, CString("run"));
  EXPECT_TRUE(d.recordFolder.IsEmpty());
  EXPECT_EQ(d.dataSetFilePath, dir.file("run.mega"));
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(exists(d.trialPaths[t])) << t;
  // A second save needs a new recording set-up.
  EXPECT_EQ(d.saveDataset4Record(), 0);
  EXPECT_EQ(boxes.last(), CString("Please setup fold first!"));

  CMeAcqDataqv r;
  boxes.clear();
  ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(r.trialCount, 3);
  EXPECT_EQ(r.currentTrial, 2);
  EXPECT_EQ(r.sessionName, CString("session"));
  EXPECT_EQ(r.dataSetFilePath, dir.file("run.mega"));
  ASSERT_NE(r.trials, nullptr);
  EXPECT_EQ(r.trials[0], nullptr);  // the others load on demand
  expectCodes(r.trials[2], 2);
  EXPECT_EQ(r.trials[2]->trialFilePath, dir.file("run_2.trla"));
}

TEST(AcqDataSetFile, EveryLayerOfTheDataSetLoadsTrialsThatLiveInTheirFiles) {
  testsupport::TempDir dir;
  {
    CMeAcqDataqv d;
    recorded(d, dir, 3);
    d.currentTrial = 2;
    ASSERT_EQ(d.saveDataset4Record(), 1);
  }
  CMeAcqDataqv r;
  ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
  ASSERT_EQ(r.trials[0], nullptr);
  testsupport::MessageBoxRecorder boxes;
  // The data set's own trial getter, as the layers below the recording layer reach it.
  CMeAcqData& base = r;
  expectCodes(base.getTrialRecord(0, 0), 0);
  EXPECT_EQ(r.currentTrial, 0);
  // Counting over every trial loads each of them in turn.
  int real = -1, virt = -1;
  EXPECT_EQ(r.getTrialRecordVirtual(real, virt, 2), 3);
  EXPECT_EQ(real, 3);
  EXPECT_EQ(virt, 0);
  EXPECT_EQ(r.currentTrial, 2);
  EXPECT_EQ(r.getTrialComments(1), 1);
  expectCodes(r.trials[1], 1);
  // The processing layer prepares a trial that is on disk.
  EXPECT_EQ(r.prepareRawData4DcOffFiltDatset(nullptr, 0), 1);
  expectCodes(r.trials[0], 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqDataSetFile, NamesEndingInTheExtensionLoseItOthersKeepTheirLetters) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {{"run.mega", "run.mega"}, {"run.MEGA", "run.MEGA.mega"}, {"runa", "runa.mega"},
                        {"run.meg", "run.meg.mega"}, {"mega", "mega.mega"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    CMeAcqDataqv d;
    recorded(d, dir, 1);
    d.dataSetName = c.name;
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(d.saveDataset4Record(), 1);
    EXPECT_TRUE(exists(dir.file(c.file)));
  }
}

TEST(AcqDataSetFile, SaveRefusesWithoutFolderOrName) {
  struct Case {
    const char* folder;
    const char* name;
    const char* message;
  };
  const Case cases[] = {{"", "run", "Please setup fold first!"}, {"/tmp", "", "Please setup name first!"}};
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    d.recordFolder = c.folder;
    d.dataSetName = c.name;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.saveDataset4Record(), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(d.acqStatus.load(), kAcqSaving);
  }
}

TEST(AcqDataSetFile, AFailedTrialWriteFailsTheSaveAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 2);
  testsupport::MessageBoxRecorder boxes(IDNO);
  ASSERT_EQ(d.saveDataset4Record(), 1);
  const Bytes before = testsupport::readFileBytes(dir.path() + "/run.mega");
  // The second trial's folder is gone: its write fails, no other file is chosen.
  recorded(d, dir, 2);
  d.trialPaths.SetAt(1, dir.file("gone/run_1.trla"));
  boxes.clear();
  EXPECT_EQ(d.saveDataset4Record(), 0);
  EXPECT_EQ(boxes.last(), CString("Save trial data error!"));
  EXPECT_EQ(d.acqStatus.load(), kAcqSaving);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/run.mega"), before);
}

TEST(AcqDataSetFile, AFailedRenameLeavesTheOldFileIntact) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 1);
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(d.saveDataset4Record(), 1);
  const Bytes before = testsupport::readFileBytes(dir.path() + "/run.mega");
  recorded(d, dir, 2);
  CMeAcqData09File::renameFunction = &failingRename;
  const int result = d.saveDataset4Record();
  CMeAcqData09File::renameFunction = &::rename;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.last(), CString("Save trail data error!"));
  EXPECT_EQ(d.acqStatus.load(), kAcqSaving);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/run.mega"), before);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3u);  // the .mega and two trial files: no temporary left
}

TEST(AcqDataSetFile, WaitsForTheSaveWorkerWithoutAskingBeforeNineSeconds) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 1);
  int worker = 0;
  d.saveThread = &worker;
  std::thread done([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    std::atomic_ref<void*>(d.saveThread).store(nullptr, std::memory_order_release);
  });
  testsupport::MessageBoxRecorder boxes;
  const auto start = std::chrono::steady_clock::now();
  const int result = d.saveDataset4Record();
  const auto waited = std::chrono::steady_clock::now() - start;
  done.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_GE(waited, std::chrono::milliseconds(400));
}

TEST(AcqDataSetFile, AsksAfterNineSecondsAndSavesWhenTheUserStopsWaiting) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 1);
  int worker = 0;
  d.saveThread = &worker;  // a save worker that never ends
  testsupport::MessageBoxRecorder boxes(IDNO);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(d.saveDataset4Record(), 1);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to wait for Trial-saving?"));
  EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
  EXPECT_GE(waited, std::chrono::milliseconds(9000));
  EXPECT_LT(waited, std::chrono::milliseconds(9000 + 2000));
  d.saveThread = nullptr;
}

// ---- The recorder's index and an early stop ----------------------------------------------------

TEST(AcqDataSetFile, TheRecordersIndexListsOnlyWrittenTrialsAndChangesNothing) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 4);
  d.currentTrial = 3;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(d.saveDataset4RecordTrials(0), 1);
  for (const int written : {1, 2}) {
    SCOPED_TRACE(written);
    writeTrials(d, written - 1, written);
    ASSERT_EQ(d.saveDataset4RecordTrials(written), 1);
    CMeAcqDataqv r;
    ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
    EXPECT_EQ(r.trialCount, written);
    EXPECT_EQ(r.trialPaths.GetSize(), written);
    EXPECT_EQ(r.currentTrial, written - 1);
    expectCodes(r.trials[written - 1], written - 1);
  }
  EXPECT_EQ(boxes.count(), 0u);
  // The recording's data set is as it was.
  EXPECT_EQ(d.trialCount, 4);
  EXPECT_EQ(d.currentTrial, 3);
  EXPECT_EQ(d.recordFolder, CString(dir.path().c_str()));
  EXPECT_TRUE(d.dataSetFilePath.IsEmpty());
  EXPECT_EQ(d.recordedTrials.load(), 2);
  // More trials than have paths, or no place for the file, are refused.
  EXPECT_EQ(d.saveDataset4RecordTrials(5), 0);
  EXPECT_EQ(d.saveDataset4RecordTrials(-1), 0);
  d.dataSetName.Empty();
  EXPECT_EQ(d.saveDataset4RecordTrials(1), 0);
}

TEST(AcqDataSetFile, AnEarlyStopListsTheWrittenTrialsAndDeletesThePreparedOnes) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 4);
  testsupport::MessageBoxRecorder boxes;
  // Every trial was prepared on disk; two were recorded.
  writeTrials(d, 0, 4);
  ASSERT_EQ(d.saveDataset4RecordTrials(2), 1);
  d.acqStatus = kAcqRecordEndedEarly;
  ASSERT_EQ(d.truncateRecordTrials(2), 1);
  EXPECT_EQ(d.trialCount, 2);
  EXPECT_EQ(d.trialPaths.GetSize(), 2);
  EXPECT_FALSE(exists(dir.file("run_2.trla")));
  EXPECT_FALSE(exists(dir.file("run_3.trla")));
  ASSERT_EQ(d.saveDataset4Record(), 1);
  EXPECT_EQ(listedIn(dir.file("run.mega")), 2);

  // A last trial neither in memory nor on disk is not listed either.
  testsupport::TempDir other;
  CMeAcqDataqv e;
  recorded(e, other, 3);
  delete e.trials[2];
  e.trials[2] = nullptr;
  ASSERT_EQ(e.saveDataset4Record(), 1);
  EXPECT_EQ(e.trialCount, 2);
  EXPECT_EQ(listedIn(other.file("run.mega")), 2);
  // No cut while a run writes, nor past the trials.
  e.acqStatus = kAcqRecording;
  EXPECT_EQ(e.truncateRecordTrials(0), 0);
  e.acqStatus = kAcqSaved;
  EXPECT_EQ(e.truncateRecordTrials(3), 0);
}

TEST(AcqDataSetFile, TrialsTheRecorderWroteAreNotWrittenAgain) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 2);
  testsupport::MessageBoxRecorder boxes;
  writeTrials(d, 0, 2);
  ASSERT_EQ(d.saveDataset4RecordTrials(2), 1);
  const auto stamp = fs::last_write_time(dir.path() + "/run_0.trla");
  d.trials[0]->getChannel(0)->dataWave[0] = -1;  // would show in the file if it were rewritten
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(d.saveDataset4Record(), 1);
  EXPECT_EQ(fs::last_write_time(dir.path() + "/run_0.trla"), stamp);
  CMeAcqDataqv r;
  ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
  expectCodes(r.trials[0], 0);
}

TEST(AcqDataSetFile, AnOpenedTrialIsWrittenAgainOnlyWhenItChanged) {
  testsupport::TempDir dir;
  {
    CMeAcqDataqv d;
    recorded(d, dir, 2);
    d.currentTrial = 1;
    ASSERT_EQ(d.saveDataset4Record(), 1);
  }
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edited" : "unchanged");
    CMeAcqDataqv r;
    ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
    ASSERT_NE(r.trials[1], nullptr);
    const auto stamp = fs::last_write_time(dir.path() + "/run_1.trla");
    if (edit) r.trials[1]->getChannel(0)->dataWave[2] = -7.5;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r.recordFolder = CString(dir.path().c_str());
    r.dataSetName = "run";
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(r.saveDataset4Record(), 1);
    EXPECT_EQ(fs::last_write_time(dir.path() + "/run_1.trla") != stamp, edit);
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(dir.file("run.mega")), 1);
    EXPECT_EQ(back.trials[1]->getChannel(0)->dataWave[2], edit ? -7.5 : code(0, 1, 2));
  }
}

// ---- Opening ----------------------------------------------------------------------------------

TEST(AcqDataSetFile, AMovedDataSetFindsItsTrialsBesideIt) {
  testsupport::TempDir dir;
  const std::string from = dir.path() + "/a";
  const std::string to = dir.path() + "/b";
  fs::create_directory(from);
  {
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    recorded(d, dir, 2);
    for (int t = 0; t < 2; ++t) d.trialPaths.SetAt(t, CString((from + "/run_" + std::to_string(t) + ".trla").c_str()));
    d.recordFolder = from.c_str();
    d.currentTrial = 1;
    ASSERT_EQ(d.saveDataset4Record(), 1);
  }
  fs::rename(from, to);
  CMeAcqDataqv r;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(r.openDataSetFile(CString((to + "/run.mega").c_str())), 1);
  EXPECT_EQ(boxes.count(), 0u);
  expectCodes(r.trials[1], 1);
  for (int t = 0; t < 2; ++t)
    EXPECT_EQ(r.trialPaths[t], CString((to + "/run_" + std::to_string(t) + ".trla").c_str())) << t;
}

TEST(AcqDataSetFile, TheCurrentIndexIsBroughtInsideTrialsAndPaths) {
  struct Case {
    int trials;
    int paths;
    int current;
    int loaded;
    const char* message;
  };
  const Case cases[] = {
      {5, 3, 1, 1, "File path and trial error!"},
      {5, 3, 4, 2, "File path and trial error!"},
      {4, 4, 9, 3, nullptr},
      {4, 4, -2, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    testsupport::TempDir dir;
    CMeAcqDataqv d;
    testsupport::MessageBoxRecorder boxes;
    recorded(d, dir, c.paths);
    ASSERT_EQ(d.saveDataset4Record(), 1);
    // The stored counts and index, written by the archive itself.
    CMeAcqDataqv e;
    ASSERT_EQ(e.openDataSetFile(dir.file("run.mega")), 1);
    datasettest::makeSlots(e, c.trials, false);
    for (int t = 0; t < c.paths; ++t) e.trialPaths.Add(dir.file("run_" + std::to_string(t) + ".trla"));
    e.currentTrial = c.current;
    const Bytes bytes = written([&](CArchive& ar) {
      ar << CString("MEACQDATASETQV") << 20220918;
      EXPECT_EQ(e.serializeAcq20220918(ar), 1);
    });
    boxes.clear();
    CMeAcqDataqv r;
    ASSERT_EQ(load(r, bytes), 1);
    if (c.message)
      EXPECT_EQ(boxes.last(), CString(c.message));
    else
      EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(r.currentTrial, c.loaded);
    expectCodes(r.trials[c.loaded], c.loaded);
  }
}

TEST(AcqDataSetFile, AMissingCurrentTrialFailsTheOpenWithTheDataSetUnchanged) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  testsupport::MessageBoxRecorder boxes;
  recorded(d, dir, 2);
  d.currentTrial = 1;
  ASSERT_EQ(d.saveDataset4Record(), 1);
  fs::remove(dir.path() + "/run_1.trla");
  CMeAcqDataqv r;
  datasettest::oneChannelTrials(r, 1, 100, {7.0});
  r.megOthersText = "before";
  CMeAcqTrialqv* const kept = r.trials[0];
  const Bytes before = sections(r);
  boxes.clear();
  EXPECT_EQ(r.openDataSetFile(dir.file("run.mega")), 0);
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[boxes.count() - 2], CString("Open trial data failed "));
  EXPECT_EQ(boxes.last(), CString("Serialize trial error!"));
  EXPECT_EQ(r.trials[0], kept);
  EXPECT_EQ(sections(r), before);
  // No path at all for trials with slots.
  CMeAcqDataqv e;
  datasettest::makeSlots(e, 2, false);
  const Bytes none = store(e);
  boxes.clear();
  CMeAcqDataqv s;
  EXPECT_EQ(load(s, none), 0);
  EXPECT_EQ(boxes.texts().front(), CString("No trial path for opening trial!"));
}

TEST(AcqDataSetFile, TheSampleNoticeNeedsBothTheFactorAndTheCountChanged) {
  struct Case {
    long long factor;
    long long perTrial;
    bool notice;
  };
  const Case cases[] = {{1, 4, false}, {2, 4, false}, {1, 8, false}, {2, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor * 100 + c.perTrial);
    testsupport::TempDir dir;
    CMeAcqDataqv d;
    testsupport::MessageBoxRecorder boxes;
    recorded(d, dir, 1);
    d.recordInfo.resampleRatio = c.factor;
    d.recordInfo.samplesPerTrial = c.perTrial;
    ASSERT_EQ(d.saveDataset4Record(), 1);
    boxes.clear();
    CMeAcqDataqv r;
    ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
    if (c.notice) {
      EXPECT_EQ(boxes.last(), CString("Sample has been changed: 8->4, Please re-sample and check the data"));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    expectCodes(r.trials[0], 0);
  }
}

TEST(AcqDataSetFile, ATrialSavedUnderANewNameIsListedUnderIt) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 2);
  d.trialPaths.SetAt(0, dir.file("gone/run_0.trla"));
  // The file cannot be made: the cause is shown, a new file is offered and chosen.
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDOK);
  boxes.answer(IDYES);
  testsupport::FileDialogScript files;
  files.choose(dir.file("chosen.trla"));
  ASSERT_EQ(d.saveDataset4Record(), 1);
  EXPECT_EQ(d.trialPaths[0], dir.file("chosen.trla"));
  // The .mega written by that save names the file the trial is in.
  CMeAcqDataqv r;
  ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
  EXPECT_EQ(r.trialPaths[0], dir.file("chosen.trla"));
  expectCodes(r.trials[0], 0);
}

TEST(AcqDataSetFile, AReaderNeverSeesAPartlyWrittenIndex) {
  testsupport::TempDir dir;
  CMeAcqDataqv d;
  recorded(d, dir, 3);
  writeTrials(d, 0, 3);
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(d.saveDataset4RecordTrials(1), 1);
  std::atomic<bool> stop{false};
  std::atomic<int> writes{0};
  // The recorder's worker rewrites the index while the reader opens it again and again.
  std::thread worker([&] {
    for (int i = 0; !stop.load(); ++i) {
      if (d.saveDataset4RecordTrials(1 + i % 3) != 1) return;
      ++writes;
    }
  });
  // At least 40 opens, and on until the worker has replaced the index a few times (each write
  // waits for the disk, so a fast reader could finish before the first one).
  int opened = 0, reads = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (reads < 40 || (writes.load() < 3 && std::chrono::steady_clock::now() < deadline)) {
    const int listed = listedIn(dir.file("run.mega"));
    if (listed >= 1 && listed <= 3) ++opened;
    ++reads;
  }
  stop = true;
  worker.join();
  EXPECT_EQ(opened, reads);
  EXPECT_GE(writes.load(), 3);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqDataSetFile, TrialsStoredUnderWindowsPathsAreFoundBesideTheDataSet) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  recorded(d, dir, 2);
  writeTrials(d, 0, 2);
  // The index of a recording made elsewhere, its trial files now beside it.
  for (int t = 0; t < 2; ++t) d.trialPaths.SetAt(t, CString(("D:\\recordings\\run_" + std::to_string(t) + ".trla").c_str()));
  d.currentTrial = 1;
  testsupport::writeFileBytes(dir.path() + "/run.mega", sections(d));
  CMeAcqDataqv r;
  ASSERT_EQ(r.openDataSetFile(dir.file("run.mega")), 1);
  EXPECT_EQ(boxes.count(), 0u);
  expectCodes(r.trials[1], 1);
  EXPECT_EQ(r.trialPaths[0], dir.file("run_0.trla"));
  EXPECT_EQ(r.trialPaths[1], dir.file("run_1.trla"));
}
