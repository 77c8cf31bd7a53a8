#include "readers/ctf/MEGReaderFace.h"

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ctffixture;

std::string shown(const testsupport::MessageBoxRecorder& boxes) {
  std::string all;
  for (const CString& t : boxes.texts()) all += t.toUtf8() + " | ";
  return all;
}

// Two trials of channels x samples, value 100 t + 10 c + s, chosen in the open-file dialog.
struct Chosen {
  testsupport::TempDir dir;
  testsupport::TempDir trials;
  CDocument doc;
  CPtrArray array;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;

  explicit Chosen(int samples, int trialCount = 2) {
    doc.SetPathName(trials.file("Session.meg"), false);
    const std::string folder = dir.path() + "/run01.ds";
    std::filesystem::create_directory(folder);
    Resource res = threeChannels();
    res.samples = samples;
    res.trials = trialCount;
    res.averaged = 4;  // not applied by these reads
    testsupport::writeFileBytes(folder + "/run01.res4", res.bytes());
    std::vector<std::vector<int>> blocks;
    for (int t = 0; t < trialCount; ++t) blocks.push_back(trialValues(t, 3, samples));
    testsupport::writeFileBytes(folder + "/run01.meg4", samplePart(blocks));
    files.choose(CString(folder + "/run01.meg4"));
  }
  ~Chosen() {
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  }
  CMEGDataqv& dataset() { return *static_cast<CMEGDataqv*>(array[0]); }
  std::vector<double> samples(int t, int c) {
    CMDTrialqv* trial = dataset().getTrialqv(t);
    if (!trial || !trial->getChannel(c) || !trial->getChannel(c)->getDataWave()) return {};
    CMDChannelqv* ch = trial->getChannel(c);
    return std::vector<double>(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
  }
};

// Unlike the plain read, resampling does not scale averaged data by 2 / trials averaged.
TEST(CtfResampling, KeepsEveryFactorthSample) {
  std::vector<double> plain;  // the plain read of 20 samples, halved for 4 trials averaged
  for (int s = 0; s < 20; ++s) plain.push_back(0.5 * (110 + s));
  struct Case {
    int factor;
    std::vector<double> channel1;  // trial 1, channel 1
    double rate;
  };
  const Case cases[] = {
      {7, {110, 117}, 600.0 / 7},  // 20 / 7 = 2 samples kept; samples 14 to 19 dropped
      {1, plain, 600.0},           // the plain read
      {5000, {110}, 30.0},         // the factor is at most the trial's length: sample 0 only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    Chosen rec(20);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readResampling(&rec.array, c.factor, &rec.doc), 1) << shown(rec.boxes);
    const CMEGRecordInfo& info = *rec.dataset().getMEGRecordInfoqv();
    EXPECT_EQ(rec.samples(1, 1), c.channel1);
    EXPECT_EQ(info.samplesPerTrial, static_cast<INT64>(c.channel1.size()));
    EXPECT_EQ(info.orgSamplesPerTrial, static_cast<INT64>(c.channel1.size()));
    EXPECT_DOUBLE_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.preTrigPts, 1);
  }
}

TEST(CtfSelection, KeepsOneRangeOfEveryTrial) {
  {
    Chosen rec(20);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readSelectSample(&rec.array, 5, 7, &rec.doc), 1) << shown(rec.boxes);
    EXPECT_EQ(rec.samples(1, 1), (std::vector<double>{115, 116, 117}));
    // Channel 0's proper gain is negative.
    EXPECT_EQ(rec.samples(0, 0), (std::vector<double>{-5, -6, -7}));
    EXPECT_EQ(rec.dataset().getMEGRecordInfoqv()->samplesPerTrial, 3);
  }
  {
    Chosen rec(20);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readSelectSample(&rec.array, -50, 1, &rec.doc), 1);
    EXPECT_EQ(rec.samples(0, 1), (std::vector<double>{10, 11}));
  }
  for (const auto& range : {std::pair<int, int>{0, 19}, std::pair<int, int>{0, 10000}, std::pair<int, int>{9, 3}}) {
    SCOPED_TRACE(range.first);
    Chosen rec(20);
    CMEGReaderFaceqv face;
    EXPECT_EQ(face.readSelectSample(&rec.array, range.first, range.second, &rec.doc), 0);
    EXPECT_EQ(rec.boxes.count(), 0u) << shown(rec.boxes);
    EXPECT_FALSE(face.hasReader());
    // The dataset stays for the caller to delete.
    EXPECT_EQ(rec.array.GetSize(), 1);
  }
}

TEST(CtfSplitting, CutsEveryTrialIntoEqualPieces) {
  Chosen rec(10);
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readTrialSplit(&rec.array, 3, &rec.doc), 1) << shown(rec.boxes);
  CMEGDataqv& dataset = rec.dataset();
  const CMEGRecordInfo& info = *dataset.getMEGRecordInfoqv();
  ASSERT_EQ(dataset.getTotalTrial(), 6);
  EXPECT_EQ(info.samplesPerTrial, 3);
  EXPECT_EQ(info.trialsDone, 6);
  EXPECT_EQ(info.trials, 2);
  // Dataset trial 4 is source trial 1, samples 3 to 5; sample 9 of every trial is dropped.
  EXPECT_EQ(rec.samples(4, 1), (std::vector<double>{113, 114, 115}));
  EXPECT_EQ(rec.samples(2, 2), (std::vector<double>{26, 27, 28}));
  EXPECT_EQ(rec.samples(0, 0), (std::vector<double>{0, -1, -2}));
}

TEST(CtfSplitting, OnePieceIsThePlainRead) {
  Chosen rec(4);
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readTrialSplit(&rec.array, 1, &rec.doc), 1) << shown(rec.boxes);
  EXPECT_EQ(rec.dataset().getTotalTrial(), 2);
  EXPECT_EQ(rec.samples(1, 1), (std::vector<double>{55, 55.5, 56, 56.5}));  // averaged 4: halved
}

TEST(CtfReducedReads, ATrialMissingFromThePartsFailsTheRead) {
  // Three trials whose parts add up to three trials' bytes, but the third trial fits neither
  // part: no reduced read may report the dataset as read.
  struct Case {
    const char* name;
    int (*read)(CMEGReaderFaceqv&, Chosen&);
  };
  const Case cases[] = {
      {"resampling", [](CMEGReaderFaceqv& f, Chosen& r) { return f.readResampling(&r.array, 2, &r.doc); }},
      {"selection", [](CMEGReaderFaceqv& f, Chosen& r) { return f.readSelectSample(&r.array, 2, 5, &r.doc); }},
      {"splitting", [](CMEGReaderFaceqv& f, Chosen& r) { return f.readTrialSplit(&r.array, 2, &r.doc); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chosen rec(20, 3);
    const std::string folder = rec.dir.path() + "/run01.ds";
    std::vector<int> half(30, 7);  // half a trial of 3 channels x 20 samples
    std::vector<int> first = trialValues(0, 3, 20), second = trialValues(1, 3, 20);
    first.insert(first.end(), half.begin(), half.end());
    second.insert(second.end(), half.begin(), half.end());
    testsupport::writeFileBytes(folder + "/run01.meg4", samplePart({first}));
    testsupport::writeFileBytes(folder + "/run01.1_meg4", samplePart({second}));
    CMEGReaderFaceqv face;
    EXPECT_EQ(c.read(face, rec), 0);
    EXPECT_EQ(rec.boxes.last().toUtf8(), "The CTF sample files do not hold every trial of the dataset!");
    EXPECT_EQ(rec.array.GetSize(), 1);  // for the caller to delete
  }
}

TEST(CtfReducedReads, ATrialThatDoesNotFitItsPartIsReadFromTheNext) {
  // The first part ends with half a trial; the second trial is read whole from the second part.
  std::vector<double> resampled;
  for (int s = 0; s < 20; s += 2) resampled.push_back(110 + s);
  struct Case {
    const char* name;
    int (*read)(CMEGReaderFaceqv&, Chosen&);
    std::vector<double> trial0, trial1;  // channel 1
  };
  const Case cases[] = {
      {"resampling", [](CMEGReaderFaceqv& f, Chosen& r) { return f.readResampling(&r.array, 2, &r.doc); },
       {10, 12, 14, 16, 18, 20, 22, 24, 26, 28}, resampled},
      {"selection", [](CMEGReaderFaceqv& f, Chosen& r) { return f.readSelectSample(&r.array, 5, 7, &r.doc); },
       {15, 16, 17}, {115, 116, 117}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chosen rec(20, 2);
    const std::string folder = rec.dir.path() + "/run01.ds";
    std::vector<int> first = trialValues(0, 3, 20);
    first.insert(first.end(), 30, 7);  // half a trial of 3 channels x 20 samples
    testsupport::writeFileBytes(folder + "/run01.meg4", samplePart({first}));
    testsupport::writeFileBytes(folder + "/run01.1_meg4", samplePart({trialValues(1, 3, 20)}));
    CMEGReaderFaceqv face;
    ASSERT_EQ(c.read(face, rec), 1) << shown(rec.boxes);
    EXPECT_EQ(rec.samples(0, 1), c.trial0);
    EXPECT_EQ(rec.samples(1, 1), c.trial1);
  }
}

TEST(CtfReducedReads, CancelCreatesNothing) {
  testsupport::FileDialogScript files;
  files.cancel();
  files.cancel();
  files.cancel();
  CPtrArray array;
  CMEGReaderFaceqv face;
  EXPECT_EQ(face.readResampling(&array, 2, nullptr), 0);
  EXPECT_EQ(face.readSelectSample(&array, 0, 1, nullptr), 0);
  EXPECT_EQ(face.readTrialSplit(&array, 2, nullptr), 0);
  EXPECT_EQ(array.GetSize(), 0);
  ASSERT_EQ(files.requests().size(), 3u);
  for (const FileDialogRequest& r : files.requests()) EXPECT_EQ(r.filter.toUtf8(), CMEGReaderFaceqv::kOpenFilter);
}

}  // namespace
