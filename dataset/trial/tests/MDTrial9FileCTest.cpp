// Tests of reading and writing a trial file picked in a file dialog, with files in temporary
// folders.
#include "dataset/trial/MDTrial9FileC.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Labels and patterns alternate between the bars and a double bar ends the list. Filter index 1
// counts from one, so it stands for the *.trl pair. Both the save and the open dialog are compared
// with this same string.
const CString filter("MEG EEG Trial(*.trl)|*.trl|All Files(*.*)|*.*||");

// A trial of two named channels with distinct samples.
void fill(CMDTrialqv& trial) {
  // A failed ASSERT leaves only this helper, which is why it returns void; the calling test still
  // runs on.
  ASSERT_EQ(trial.allocateChannels(2), 1);
  const double a[] = {1.5, -2.25, 3.0};
  const double b[] = {7.0, 8.5};
  trial.getChannel(0)->setChannelName(CString("MLC11"), false);
  trial.getChannel(0)->addData(3, a);
  trial.getChannel(1)->setChannelName(CString("EEG Fz"), false);
  trial.getChannel(1)->addData(2, b);
  {
    // The identity is a copy, so it has to be set back whole. Fields not changed here go back as
    // they were read.
    CTrialIdentity identity = trial.getTrialIdentity();
    identity.name = "Trial7";
    identity.filePath = "C:\\study\\Trial7.trl";
    trial.setTrialIdentity(identity);
  }
}

// Copies the samples out, so tests compare values and not pointers. The channel must exist, as
// nothing here checks for null.
std::vector<double> samples(CMDTrialqv& trial, int i) {
  CMDChannelqv* c = trial.getChannel(i);
  return std::vector<double>(c->getDataWave(), c->getDataWave() + c->getTotalSample());
}

// Writes a filled trial to path through the save dialog.
void saveTo(const CString& path) {
  CMDTrialqv trial;
  fill(trial);
  FileDialogScript dialogs;
  // The answer has to be scripted before saveTrialStd runs, because the dialog is asked for inside
  // that call.
  dialogs.choose(path);
  ASSERT_EQ(trial.saveTrialStd(), 1);
}

TEST(TrialStdFiles, SavedTrialReadsBackAndKeepsTheReadersPath) {
  TempDir dir;
  CMDTrialqv writer;
  fill(writer);
  MessageBoxRecorder boxes;
  {
    // Each dialog script lives in its own block, so the reader's script starts from no requests
    // and both counts are exactly one.
    FileDialogScript dialogs;
    dialogs.choose(dir.file("copy"));
    ASSERT_EQ(writer.saveTrialStd(), 1);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filter, filter);
    EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.fileName.IsEmpty());
    EXPECT_TRUE(r.defaultExtension.IsEmpty());
  }
  // Saving to another name is an export: the writer keeps the path that fill gave it and does not
  // take over the chosen one.
  EXPECT_EQ(writer.getTrialPath(), CString("C:\\study\\Trial7.trl"));
  ASSERT_TRUE(fs::is_regular_file(dir.path() + "/copy.trl"));

  CMDTrialqv reader;
  // This path differs from both the chosen file and the path in the writer's identity, so the last
  // check can tell if either replaced it. The trial name, in contrast, does come from the file.
  reader.setTrialPath("/data/own.trl");
  {
    FileDialogScript dialogs;
    dialogs.choose(dir.file("copy.trl"));
    ASSERT_EQ(reader.openTrialStd(), 1);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.filter, filter);
    EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.fileName.IsEmpty());
  }
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(reader.getTotalChannel(), 2);
  EXPECT_EQ(reader.getChannelName(0), CString("MLC11"));
  EXPECT_EQ(reader.getChannelName(1), CString("EEG Fz"));
  EXPECT_EQ(samples(reader, 0), (std::vector<double>{1.5, -2.25, 3.0}));
  EXPECT_EQ(samples(reader, 1), (std::vector<double>{7.0, 8.5}));
  EXPECT_EQ(reader.getTrialName(), CString("Trial7"));
  EXPECT_EQ(reader.getTrialPath(), CString("/data/own.trl"));
}

// The extension counts as present when it occurs anywhere in the name: old.trl.bak stays as it is,
// although it ends in .bak.
TEST(TrialStdFiles, SaveAddsTheExtensionOnlyWhenTheNameLacksIt) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {
      {"x", "x.trl"},
      {"x.TRL", "x.TRL.trl"},  // the test is case-sensitive
      {"old.trl.bak", "old.trl.bak"},
      {"y.trl", "y.trl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // A fresh folder per case lets the listing be compared whole, so a second file left beside the
    // expected one would fail too.
    TempDir dir;
    saveTo(dir.file(c.chosen));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{c.written});
  }
}

TEST(TrialStdFiles, AnExistingFileUnderTheAddedExtensionIsReplacedOnlyWhenTheUserAgrees) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "agreed" : "declined");
    TempDir dir;
    const std::string target = dir.path() + "/x.trl";
    // Two bytes mark the old content. A saved trial is longer, so the size alone tells later
    // whether the file was replaced.
    testsupport::writeFileBytes(target, {9, 9});
    CMDTrialqv trial;
    fill(trial);
    MessageBoxRecorder boxes;
    boxes.answer(answer);
    FileDialogScript dialogs;
    // The chosen name x does not exist, but x.trl does. The question can therefore come only after
    // the extension was added, from saveTrialStd and not from the dialog's own overwrite prompt.
    dialogs.choose(dir.file("x"));
    EXPECT_EQ(trial.saveTrialStd(), answer == IDYES ? 1 : 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("x.trl already exists.\nDo you want to replace it?"));
    // The low four bits of a message box type hold the button set; masking leaves out icon and
    // other flags.
    EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
    // Compares two conditions: after No the size must still be 2, after Yes it must not be.
    EXPECT_EQ(testsupport::readFileBytes(target).size() == 2, answer == IDNO);
  }
}

TEST(TrialStdFiles, CancelledOrUnusableChoicesFailSilently) {
  TempDir dir;
  CMDTrialqv trial;
  fill(trial);
  MessageBoxRecorder boxes;
  FileDialogScript dialogs;
  dialogs.cancel();
  EXPECT_EQ(trial.openTrialStd(), 0);
  dialogs.cancel();
  EXPECT_EQ(trial.saveTrialStd(), 0);
  // Unlike the cancelled dialogs above, this choice reaches the file code: the file to open is
  // missing, and below the folder to save into is.
  dialogs.choose(dir.file("missing.trl"));
  EXPECT_EQ(trial.openTrialStd(), 0);
  dialogs.choose(dir.file("no/such/folder/x.trl"));
  EXPECT_EQ(trial.saveTrialStd(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // The failed opens must not have emptied the trial, and the failed save must not have created
  // the missing folders.
  EXPECT_EQ(trial.getTotalChannel(), 2);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(TrialStdFiles, UnreadableFilesReportTheFailedRead) {
  TempDir dir;
  saveTo(dir.file("good.trl"));
  const std::vector<BYTE> good = testsupport::readFileBytes(dir.path() + "/good.trl");
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    std::vector<CString> messages;
  };
  // An empty message list means that only the last message is checked. The first case fixes the
  // whole sequence: the reader's own complaint, then the general one that each failed read ends
  // with.
  const Case cases[] = {
      {"another kind of file",
       testsupport::Bytes().str("MEGCHANNELQV").i32(20190730).b,
       {CString("The opened file is not trial or corrupted!"), CString("Open trail data error!")}},
      {"cut off inside the channels",
       std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
       {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::writeFileBytes(dir.path() + "/bad.trl", c.bytes);
    CMDTrialqv trial;
    // The trial is filled before the read so that a failure which had already cleared or partly
    // replaced its channels would show below.
    fill(trial);
    trial.setTrialPath("/data/own.trl");
    MessageBoxRecorder boxes;
    FileDialogScript dialogs;
    dialogs.choose(dir.file("bad.trl"));
    EXPECT_EQ(trial.openTrialStd(), 0);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.last(), CString("Open trail data error!"));
    if (!c.messages.empty()) {
      EXPECT_EQ(boxes.texts(), c.messages);
    }
    EXPECT_EQ(trial.getTrialPath(), CString("/data/own.trl"));
    // The trial keeps what it held.
    ASSERT_EQ(trial.getTotalChannel(), 2);
    EXPECT_EQ(samples(trial, 0), (std::vector<double>{1.5, -2.25, 3.0}));
  }
}

}  // namespace
