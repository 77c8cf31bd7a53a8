// A CTF dataset folder read through the facade: a folder whose name is not its files' (renamed at
// a site) is read through the one resource file it holds; with none, several, or one without
// its sample file the message names the folder and what is missing. Sample files cut short are
// read as far as whole trials go, and the message says how many were dropped.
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
namespace fs = std::filesystem;

struct Read {
  int result = -1;
  int trials = 0;
  std::vector<CString> boxes;
};

class CtfDatasetFolder : public ::testing::Test {
 protected:
  // Writes run<name>.res4 and .meg4 (three trials) into the folder.
  void writeRun(const std::string& folder, const std::string& name, int trialsInSamples = 3) {
    fs::create_directories(folder);
    Resource res = threeChannels();
    res.trials = 3;
    testsupport::writeFileBytes(folder + "/" + name + ".res4", res.bytes());
    std::vector<std::vector<int>> trials;
    for (int t = 0; t < trialsInSamples; ++t) trials.push_back(trialValues(t, 3, res.samples));
    testsupport::writeFileBytes(folder + "/" + name + ".meg4", samplePart(trials));
  }
  Read read(const std::string& path) {
    testsupport::TempDir trialFolder;
    CDocument doc;
    doc.SetPathName(trialFolder.file("Session.meg"), false);
    testsupport::MessageBoxRecorder boxes;
    CPtrArray array;
    CMEGReaderFaceqv face;
    Read r;
    r.result = face.readCTFMEGData2HdPa(CString(path.c_str()), &array, &doc, nullptr);
    if (array.GetSize() == 1) {
      auto* d = static_cast<CMEGDataqv*>(array[0]);
      r.trials = d->getTotalTrial();
      // Every trial that was kept holds its samples.
      for (int t = 0; t < r.trials; ++t) {
        CMDTrialqv* trial = d->getTrialqv(t);
        EXPECT_TRUE(trial && trial->getChannel(0) && trial->getChannel(0)->getDataWave()) << t;
        if (trial && trial->getChannel(1) && trial->getChannel(1)->getDataWave())
          EXPECT_EQ(std::abs(trial->getChannel(1)->getDataWave()[0]), 100 * t + 10) << t;
      }
    }
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
    if (r.result != 1) EXPECT_EQ(array.GetSize(), 0);
    r.boxes = boxes.texts();
    return r;
  }
  testsupport::TempDir dir;
};

TEST_F(CtfDatasetFolder, ARenamedFolderIsReadThroughItsOneResourceFile) {
  const std::string renamed = dir.path() + "/rec.ds";
  writeRun(renamed, "run01");
  // The folder itself, and the sample file the folder's name would give.
  for (const std::string& path : {renamed, renamed + "/", renamed + "/rec.meg4"}) {
    SCOPED_TRACE(path);
    const Read r = read(path);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.trials, 3);
    EXPECT_TRUE(r.boxes.empty()) << r.boxes.front().toUtf8();
  }
  // A folder of its files' name, as always.
  writeRun(dir.path() + "/run02.ds", "run02");
  EXPECT_EQ(read(dir.path() + "/run02.ds").result, 1);
}

TEST_F(CtfDatasetFolder, AFolderWithoutOneReadableRunSaysWhatIsMissing) {
  const std::string none = dir.path() + "/none.ds";
  fs::create_directories(none);
  testsupport::writeFileBytes(none + "/notes.txt", {'x'});
  const std::string two = dir.path() + "/two.ds";
  writeRun(two, "a");
  writeRun(two, "b");
  const std::string alone = dir.path() + "/alone.ds";
  writeRun(alone, "run01");
  fs::remove(alone + "/run01.meg4");
  const std::string sameName = dir.path() + "/same.ds";
  writeRun(sameName, "same");
  fs::remove(sameName + "/same.meg4");
  struct Case {
    std::string path;
    std::vector<std::string> said;  // parts of the one message
  } cases[] = {
      {none, {none, "no resource file"}},
      {two, {two, "2 resource files", "a.res4, b.res4", "none named two.res4"}},
      {alone, {alone, "run01.res4", "run01.meg4"}},
      {sameName, {sameName, "same.res4", "same.meg4"}},
      {sameName + "/same.res4", {sameName, "same.meg4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Read r = read(c.path);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.boxes.size(), 1u);
    for (const std::string& part : c.said) EXPECT_GE(r.boxes[0].Find(CString(part.c_str())), 0) << r.boxes[0].toUtf8();
  }
}

TEST_F(CtfDatasetFolder, SampleFilesCutShortAreReadAsFarAsWholeTrialsGo) {
  const std::string folder = dir.path() + "/run01.ds";
  writeRun(folder, "run01");
  const std::string meg4 = folder + "/run01.meg4";
  const std::vector<unsigned char> whole = testsupport::readFileBytes(meg4);
  const size_t trialBytes = 3 * 3 * 4;
  struct Case {
    size_t cut;  // bytes kept
    int result, trials;
    const char* said;  // part of the one message, or none
  } cases[] = {
      {whole.size(), 1, 3, nullptr},
      {whole.size() - 1, 1, 2, "hold 2 of the 3 trials"},
      {8 + trialBytes, 1, 1, "the last 2 trials were dropped"},
      {8 + trialBytes - 4, 0, 0, "holds no whole trial"},
      {8, 0, 0, "holds no whole trial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    testsupport::writeFileBytes(meg4, std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(c.cut)));
    const Read r = read(meg4);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.trials, c.trials);
    if (!c.said) {
      EXPECT_TRUE(r.boxes.empty());
      continue;
    }
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_GE(r.boxes[0].Find(CString(c.said)), 0) << r.boxes[0].toUtf8();
  }
}

}  // namespace
