#include "readers/ctf/MEGReaderFace.h"

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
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

  std::string folder;

  explicit Chosen(int samples, int trialCount = 2, int preTrig = 1) {
    doc.SetPathName(trials.file("Session.meg"), false);
    folder = dir.path() + "/run01.ds";
    std::filesystem::create_directory(folder);
    Resource res = threeChannels();
    res.samples = samples;
    res.trials = trialCount;
    res.preTrig = preTrig;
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
  void text(const std::string& name, const std::string& content) const {
    testsupport::writeFileBytes(folder + "/" + name, std::vector<unsigned char>(content.begin(), content.end()));
  }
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
    INT64 preTrigger;  // the trigger at sample 1, at the nearest kept sample
  };
  const Case cases[] = {
      {7, {110, 117}, 600.0 / 7, 0},  // 20 / 7 = 2 samples kept; samples 14 to 19 dropped
      {1, plain, 600.0, 1},           // the plain read
      {5000, {110}, 30.0, 0},         // the factor is at most the trial's length: sample 0 only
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
    EXPECT_EQ(info.preTrigPts, c.preTrigger);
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

// Marks of the marker file (times from the trigger), bad segments (times from the trial's start)
// and a class of trials, in a recording of 2 trials of 20 samples at 600 Hz with the trigger at
// sample 6.
struct MarkedPoint {
  int trial;
  INT64 sample;
  double ms;
};

std::vector<MarkedPoint> pointsOf(CMarkerManagerqv& manager) {
  std::vector<MarkedPoint> out;
  const CMarkerDataqv* cls = manager.getTotalMarkqv() > 0 ? manager.getMarker(0, false) : nullptr;
  for (INT_PTR i = 0; cls && i < cls->getTotalTrgMrkPts(); ++i)
    out.push_back({cls->pointAt(i)->trial, cls->pointAt(i)->ptBegin, cls->pointAt(i)->timeBegin});
  return out;
}

void writeMarks(const Chosen& rec) {
  // Marks at samples 6 (the trigger), 13 and 19 of trial 1, at 0 and 10 ms and 7/600 s later.
  rec.text("MarkerFile.mrk",
           "PATH OF DATASET:\n/x\n\nNUMBER OF MARKERS:\n1\n\nCLASSGROUPID:\n+0\nNAME:\nstim\nCOMMENT:\nc\n"
           "COLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n+1\nNUMBER OF SAMPLES:\n3\nLIST OF SAMPLES:\n"
           "TRIAL NUMBER\t\tTIME FROM SYNC POINT (in seconds)\n+1  +0.000000\n+1  +0.011667\n+1  +0.021667\n");
  // A bad segment of trial 0 over samples 3 to 16.
  rec.text("bad.segments", "0 0.005 0.026667\n");
  rec.text("ClassFile.cls",
           "PATH OF DATASET:\n/x\n\nNUMBER OF CLASSES:\n1\n\nCLASSGROUPID:\n3\nNAME:\nBAD\nCOMMENT:\nc\n"
           "COLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n1\nNUMBER OF TRIALS:\n1\nLIST OF TRIALS:\nTRIAL NUMBER\n+1\n");
}

void expectPoints(const std::vector<MarkedPoint>& got, const std::vector<MarkedPoint>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].trial, expected[i].trial);
    EXPECT_EQ(got[i].sample, expected[i].sample);
    if (!std::isnan(expected[i].ms)) {
      EXPECT_NEAR(got[i].ms, expected[i].ms, 1e-3);
    }
  }
}

TEST(CtfReducedReads, TheTriggerAndTheMarkedPointsFollowTheirSamples) {
  const double none = std::nan("");
  {
    SCOPED_TRACE("resampled by 3");
    Chosen rec(20, 2, 6);
    writeMarks(rec);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readResampling(&rec.array, 3, &rec.doc), 1) << shown(rec.boxes);
    CMEGDataqv& d = rec.dataset();
    EXPECT_EQ(d.getMEGRecordInfoqv()->preTrigPts, 2);
    // The times stay; the samples are the nearest of the 6 kept (0, 3, ..., 15); sample 19 was
    // cut off.
    expectPoints(pointsOf(*d.getTrigManager()), {{1, 2, 0.0}, {1, 4, 11.667}});
    expectPoints(pointsOf(*d.getSegmentManager()), {{0, 1, 5.0}});
    expectPoints(pointsOf(*d.getClassManager()), {{1, 0, none}});
  }
  {
    SCOPED_TRACE("samples 4 to 15");
    Chosen rec(20, 2, 6);
    writeMarks(rec);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readSelectSample(&rec.array, 4, 15, &rec.doc), 1) << shown(rec.boxes);
    CMEGDataqv& d = rec.dataset();
    EXPECT_EQ(d.getMEGRecordInfoqv()->preTrigPts, 2);
    expectPoints(pointsOf(*d.getTrigManager()), {{1, 2, 0.0}, {1, 9, 11.667}});
    // The segment is cut to the range: samples 0 to 11 of it.
    expectPoints(pointsOf(*d.getSegmentManager()), {{0, 0, 0.0}});
    EXPECT_EQ(d.getSegmentManager()->getMarker(0, false)->pointAt(0)->ptEnd, 11);
  }
  {
    SCOPED_TRACE("samples 10 to 19, after the trigger");
    Chosen rec(20, 2, 6);
    writeMarks(rec);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readSelectSample(&rec.array, 10, 19, &rec.doc), 1) << shown(rec.boxes);
    CMEGDataqv& d = rec.dataset();
    // The time axis starts at the range's first sample, and the times follow it.
    EXPECT_EQ(d.getMEGRecordInfoqv()->preTrigPts, 0);
    expectPoints(pointsOf(*d.getTrigManager()), {{1, 3, 5.0}, {1, 9, 15.0}});
  }
  {
    SCOPED_TRACE("split into 3");
    Chosen rec(20, 2, 6);
    writeMarks(rec);
    CMEGReaderFaceqv face;
    ASSERT_EQ(face.readTrialSplit(&rec.array, 3, &rec.doc), 1) << shown(rec.boxes);
    CMEGDataqv& d = rec.dataset();
    ASSERT_EQ(d.getTotalTrial(), 6);
    // Pieces of 6 samples, each a trial whose time starts at its first sample; sample 19 was cut
    // off.
    EXPECT_EQ(d.getMEGRecordInfoqv()->preTrigPts, 0);
    expectPoints(pointsOf(*d.getTrigManager()), {{4, 0, 0.0}, {5, 1, 1.667}});
    // The segment covers pieces 0, 1 and 2 of trial 0; the class, every piece of trial 1.
    expectPoints(pointsOf(*d.getSegmentManager()), {{0, 3, 5.0}, {1, 0, 0.0}, {2, 0, 0.0}});
    EXPECT_EQ(d.getSegmentManager()->getMarker(0, false)->pointAt(2)->ptEnd, 4);
    expectPoints(pointsOf(*d.getClassManager()), {{3, 0, none}, {4, 0, none}, {5, 0, none}});
  }
}

TEST(CtfReducedReads, ATrialMissingFromThePartsIsDroppedAndSaid) {
  // Three trials whose parts add up to three trials' bytes, but the third trial fits neither
  // part: every reduced read holds the two whole trials, and the message says one was dropped.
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
    EXPECT_EQ(c.read(face, rec), 1);
    ASSERT_EQ(rec.boxes.count(), 1u);
    EXPECT_EQ(rec.boxes.last().toUtf8(),
              "The CTF sample files hold 2 of the 3 trials of the dataset (they are cut short): the last 1 trials were "
              "dropped.");
    ASSERT_EQ(rec.array.GetSize(), 1);
    EXPECT_EQ(rec.dataset().getMEGRecordInfoqv()->trials, 2);
    EXPECT_GE(rec.dataset().getTotalTrial(), 2);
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
