// Tests of the EEG reader facade: extension checks, reader choice, file dialogs and the hand-over
// of the new dataset.
#include "readers/eeg_nx/EegReadNxFace.h"

#include "readers/eeg_nx/EegNxRead.h"

#include "readers/eeg_nx/tests/EegFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eegfix::NsElectrode;
using eegfix::NsFile;
using eegfix::ReadFrame;

// Three samples of two channels and an event table without events. FailedReadsLeaveTheArrayAsItWas
// cuts these bytes to 500, which ends inside the 900-byte header.
std::vector<unsigned char> smallCnt() {
  NsFile ns;
  ns.electrodes = {NsElectrode{"Cz"}, NsElectrode{"Pz"}};
  return ns.cnt({{1, 2}, {3, 4}, {5, 6}}, 2, {}).b;
}

// A minimal header with no [Common Infos] section, data format or marker file; the tests still
// expect it to be read. It names s.eeg, so a test has to write that file into the same folder
// before the read.
const std::string kVhdr =
    "Brain Vision Data Exchange Header File Version 1.0\nDataFile=s.eeg\nNumberOfChannels=1\nSamplingInterval=1000\n"
    "[Channel Infos]\nCh1=Cz,,1,uV\n";

TEST(EegReadNxFace, ExtensionChecks) {
  struct Case {
    const char* path;
    bool neuroscan;
    bool asks;
    int answer;
    int result;
  };
  // No file is written for these paths, so the expected results rest on the name alone. Case does
  // not matter, .eeg is accepted by both checks, and for a foreign extension the user's answer
  // decides: No gives 0, Yes gives 1. The answer field is unused where nothing is asked.
  const std::vector<Case> cases = {
      {"/d/a.cnt", true, false, 0, 1},   {"/d/a.CNT", true, false, 0, 1},  {"/d/a.Avg", true, false, 0, 1},
      {"/d/a.EEG", true, false, 0, 1},   {"/d/a.txt", true, true, IDNO, 0}, {"/d/a.txt", true, true, IDYES, 1},
      {"/d/a.vhdr", false, false, 0, 1}, {"/d/a.VMRK", false, false, 0, 1}, {"/d/a.eeg", false, false, 0, 1},
      {"/d/a.cnt", false, true, IDNO, 0}, {"/d/a.hdr", false, true, IDYES, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new recorder for each case keeps the count to that case's own boxes.
    testsupport::MessageBoxRecorder boxes;
    if (c.asks) boxes.answer(c.answer);
    CEegReadNxFaceqv face;
    const int r = c.neuroscan ? face.checkNxFileFormat(CString(c.path)) : face.checkBrainVisionFileFormat(CString(c.path));
    EXPECT_EQ(r, c.result);
    // Has to be an ASSERT: the checks below read the last box and the first type, which exist only
    // if a box was shown.
    ASSERT_EQ(boxes.count(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(boxes.last(), c.neuroscan ? "The file does not like Neuroscan format! Would you like to continue?"
                                          : "The file does not like BrainVision format! Would you like to continue?");
      EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
    }
  }
}

TEST(EegReadNxFace, UpperCaseCntIsReadAsContinuous) {
  ReadFrame f;
  CEegReadNxFaceqv face;
  ASSERT_EQ(face.readNeuroScanData2PA(f.write("REC.CNT", smallCnt()), &f.datasets, &f.document, nullptr), 1);
  ASSERT_EQ(f.datasets.GetSize(), 1);
  EXPECT_EQ(f.dataset()->getTotalTrial(), 1);
  // Index 1 is the second electrode, Pz, with one value from each of the three frames.
  EXPECT_EQ(f.samples(0, 1).size(), 3u);
  EXPECT_EQ(f.dataset()->getCurrentTrialIndx(), 0);
}

TEST(EegReadNxFace, SecondReadOpensTrialZeroOfEveryDataset) {
  ReadFrame f;
  CEegReadNxFaceqv face;
  ASSERT_EQ(face.readNeuroScanData2PA(f.write("a.cnt", smallCnt()), &f.datasets, &f.document, nullptr), 1);
  f.write("s.eeg", std::vector<unsigned char>(8, 0));
  ASSERT_EQ(face.readBrainVisionData2PA(f.writeText("s.vhdr", kVhdr), &f.datasets, &f.document, nullptr), 1);
  ASSERT_EQ(f.datasets.GetSize(), 2);
  // The loop goes back to the first dataset too: the second read must not leave it without a
  // loaded trial.
  for (int i = 0; i < 2; ++i) {
    CMEGDataqv* d = f.dataset(i);
    EXPECT_EQ(d->getCurrentTrialIndx(), 0);
    EXPECT_NE(d->getCurrentTrialPt(), nullptr) << "trial 0 of dataset " << i << " is loaded";
  }
}

TEST(EegReadNxFace, FailedReadsLeaveTheArrayAsItWas) {
  ReadFrame f;
  CEegReadNxFaceqv face;
  // One good read comes first, so the failures are tested against an array that already holds
  // something. The pointer kept here shows at the end that the same dataset is still there, not
  // merely that the size is 1.
  ASSERT_EQ(face.readNeuroScanData2PA(f.write("a.cnt", smallCnt()), &f.datasets, &f.document, nullptr), 1);
  CMEGDataqv* first = f.dataset();
  // A marker file read as a header: it parses as version 2 and lists no channels.
  f.write("s.eeg", std::vector<unsigned char>(8, 0));
  const CString marker =
      f.writeText("s.vmrk", "Brain Vision Data Exchange Marker File Version 1.0\nDataFile=s.eeg\nMk1=New Segment,,1,1,0\n");
  EXPECT_EQ(face.readBrainVisionData2PA(marker, &f.datasets, &f.document, nullptr), 0);
  // A damaged Neuroscan file.
  std::vector<unsigned char> cut = smallCnt();
  // 500 bytes stop short of the electrode table, which starts at byte 900.
  cut.resize(500);
  EXPECT_EQ(face.readNeuroScanData2PA(f.write("b.avg", cut), &f.datasets, &f.document, nullptr), 0);
  // Another extension the user goes on with reaches no reader and reads nothing, and says so.
  f.boxes.answer(IDYES);
  const CString other = f.write("c.dat", smallCnt());
  EXPECT_EQ(face.readNeuroScanData2PA(other, &f.datasets, &f.document, nullptr), 0);
  EXPECT_EQ(f.boxes.last(), other + " is not read: the Neuroscan reader takes files ending in .cnt, .eeg or .avg.");
  ASSERT_EQ(f.datasets.GetSize(), 1);
  EXPECT_EQ(f.dataset(), first);
  // A null array with a valid path: 0 and no message.
  f.boxes.clear();
  EXPECT_EQ(face.readNeuroScanData2PA(f.dir.file("a.cnt"), nullptr, &f.document, nullptr), 0);
  EXPECT_EQ(face.readBrainVisionData2PA(f.dir.file("s.vhdr"), nullptr, &f.document, nullptr), 0);
  EXPECT_EQ(f.boxes.count(), 0u);
}

// A format reader that fails without saying why: the shared frame adds nothing to the array and
// no message of its own; the format's messages are the only ones.
TEST(EegReadNxFace, TheFrameAddsNoMessageToAFailedRead) {
  // Stands in for a format reader, overriding only the step that readInto() leaves to the format.
  // The file handed over is a good recording, so the 0 comes from this override.
  struct SilentFailure : CEegNxRead {
    int readFile() override { return 0; }
  };
  ReadFrame f;
  SilentFailure reader;
  EXPECT_EQ(reader.readInto(f.write("a.cnt", smallCnt()), &f.datasets, &f.document), 0);
  EXPECT_EQ(f.datasets.GetSize(), 0);
  EXPECT_EQ(f.boxes.count(), 0u);
}

TEST(EegReadNxFace, OpenDialogsAskForTheFileFirst) {
  ReadFrame f;
  testsupport::FileDialogScript dialogs;
  CEegReadNxFaceqv face;
  // Each answer is scripted just before the call that uses it. Cancelling must return 0 and add
  // nothing, so the four calls end with two datasets.
  dialogs.cancel();
  EXPECT_EQ(face.openReadNeuroScanData2PA(&f.datasets, &f.document, nullptr), 0);
  dialogs.choose(f.write("a.cnt", smallCnt()));
  EXPECT_EQ(face.openReadNeuroScanData2PA(&f.datasets, &f.document, nullptr), 1);
  dialogs.cancel();
  EXPECT_EQ(face.openReadBrainVisionData2PA(&f.datasets, &f.document, nullptr), 0);
  f.write("s.eeg", std::vector<unsigned char>(8, 0));
  dialogs.choose(f.writeText("s.vhdr", kVhdr));
  EXPECT_EQ(face.openReadBrainVisionData2PA(&f.datasets, &f.document, nullptr), 1);
  EXPECT_EQ(f.datasets.GetSize(), 2);

  const auto& requests = dialogs.requests();
  // The indexing below needs all four requests, cancelled ones included: 0 and 1 come from the
  // Neuroscan dialog, 2 and 3 from the BrainVision one.
  ASSERT_EQ(requests.size(), 4u);
  for (const FileDialogRequest& r : requests) {
    EXPECT_TRUE(r.open);
    // Filter indexes count from 1, so the EEG pattern is preselected and not "All Files".
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
  }
  // Filters are pairs of label and pattern separated by bars and closed by a double bar. Only the
  // first request of each kind is compared.
  EXPECT_EQ(requests[0].filter, "EEG EMG ECG Files(*.avg; *.cnt; *.eeg)|*.avg; *.cnt; *.eeg|All Files(*.*)|*.*||");
  EXPECT_EQ(requests[2].filter,
            "BrainVision EEG Files(*.vhdr; *.vmrk; *.eeg)|*.vhdr; *.vmrk; *.eeg|All Files(*.*)|*.*||");
}

}  // namespace
