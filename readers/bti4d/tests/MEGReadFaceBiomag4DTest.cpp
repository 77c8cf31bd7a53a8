// The facade and the read pipeline: name check, finding the files from one chosen path, the
// questions asked, the hand-over of the new dataset and the clean-up on failure.
#include "readers/bti4d/MEGReadFaceBiomag4D.h"

#include "afxui/Document.h"
#include "core/geometry/Fiducial.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/tests/BtiFixtures.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

std::string str(const CString& s) { return s.toUtf8(); }

int16_t ten(int, int, int) { return 10; }

btifix::Config oneChannelConfig() {
  btifix::Config c;
  btifix::Channel trig;
  trig.name = "TRIGGER";
  trig.number = 3;
  trig.type = 5;
  c.channels = {trig};
  return c;
}

std::vector<uint8_t> oneChannelPdf() {
  btifix::Pdf p;
  p.epochs = {{50, 0.05f, {}}};
  p.refs = {{"TRIGGER", 3, 1.0f, 0}};
  p.sample = ten;
  return p.bytes();
}

// A recording folder; which files it holds is up to the test.
struct Recording {
  Recording() { doc.SetPathName(work.file("study.meg"), false); }
  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    testsupport::writeFileBytes(dir.path() + "/" + name, bytes);
  }
  CString path(const std::string& name) const { return dir.file(name); }
  ~Recording() {
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets[i]);
  }
  testsupport::TempDir dir;
  testsupport::TempDir work;
  CDocument doc;
  CPtrArray datasets;
  CMEGReadFaceBiomag4Dqv face;
};

std::string currentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

}  // namespace

TEST(MEGReadFaceBiomag4D, NameCheckAsksOnlyForUnknownNames) {
  struct Case {
    const char* path;
    bool asks;
  };
  const Case cases[] = {
      {"D:\\rec\\config", false},        {"/rec/CONFIG", false},      {"/rec/hs_file", false},
      {"/rec/c,rfhp0.1Hz", false},       {"D:\\rec\\e,rfhp1.0Hz,COH", false},
      {"/rec/c12,rfDC", false},          {"/rec/run.dat", true},      {"/rec,c,/run.dat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (int answer : {IDYES, IDNO}) {
      testsupport::MessageBoxRecorder boxes;
      boxes.answer(answer);
      CMEGReadFaceBiomag4D face;
      const int r = face.checkBiomag4Dformat(CString(c.path));
      if (!c.asks) {
        EXPECT_EQ(r, 1);
        EXPECT_EQ(boxes.count(), 0u);
        continue;
      }
      EXPECT_EQ(r, answer == IDYES ? 1 : 0);
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(str(boxes.last()), "The file may not be Biomag(BTI or 4D) MEG format! Would you like to continue?");
      EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
    }
  }
}

TEST(MEGReadFaceBiomag4D, ChoosingConfigFindsTheOtherFilesAndOffersEachDataFile) {
  Recording rec;
  rec.put("config", oneChannelConfig().bytes());
  rec.put("hs_file", btifix::headShape(1, {{0.07, 0, 0}, {0, -0.07, 0}, {0, 0.1, 0}}, {}));
  rec.put("c,rfDC", oneChannelPdf());
  rec.put("e,rfhp1.0Hz,COH", oneChannelPdf());
  auto* earlier = new CMEGDataqv;
  rec.datasets.Add(earlier);
  const std::string cwd = currentDirectory();
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);  // constrain the dewar: half the scale
  boxes.answer(IDNO);   // not c,rfDC
  boxes.answer(IDYES);  // e,rfhp1.0Hz,COH
  ASSERT_EQ(rec.face.readData2PA(rec.path("config"), &rec.datasets, &rec.doc, nullptr), 1);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(str(boxes.texts()[0]), "Would you like to constrain dewar size?");
  EXPECT_EQ(str(boxes.texts()[1]), "Open c,rfDC ?");
  EXPECT_EQ(str(boxes.texts()[2]), "Open e,rfhp1.0Hz,COH ?");
  EXPECT_EQ(currentDirectory(), cwd);  // the folder is listed, never entered

  ASSERT_EQ(rec.datasets.GetSize(), 2);
  EXPECT_EQ(rec.datasets[0], earlier);
  auto* data = static_cast<CMEGDataqv*>(rec.datasets[1]);
  ASSERT_EQ(data->getTotalTrial(), 1);
  EXPECT_EQ(data->getCurrentTrialIndx(), 0);
  ASSERT_NE(data->getCurrentTrialPt(), nullptr);  // opened for the caller
  EXPECT_EQ(data->getCurrentTrialPt()->getTotalSample(0), 50);
  double x, y, z;
  ASSERT_TRUE(data->getFidHeadMsr()->getLeftEar(x, y, z));
  EXPECT_NEAR(z, -35.0, 1e-9);  // 0.07 m at 500 per metre
}

TEST(MEGReadFaceBiomag4D, AReadThatGivesNoTrialFailsWithItsReasonAndLeavesTheArrayAsItWas) {
  std::vector<uint8_t> damaged = oneChannelPdf();
  for (size_t i = damaged.size() - 8; i < damaged.size(); ++i) damaged[i] = 0x7F;  // beyond the end
  btifix::Pdf empty;
  empty.epochs = {{0, 0.05f, {}}};
  empty.refs = {{"TRIGGER", 3, 1.0f, 0}};
  btifix::Pdf unknownFormat;
  unknownFormat.format = 102;
  unknownFormat.epochs = {{50, 0.05f, {}}};
  unknownFormat.refs = {{"TRIGGER", 3, 1.0f, 0}};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> dataFiles;
    const char* chosen;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"every data file declined", {{"c,rfDC", oneChannelPdf()}}, "config",
       {"Would you like to constrain dewar size?", "Open c,rfDC ?",
        "No BTI (4D) data file was chosen: nothing was read."}},
      {"no data file in the folder", {}, "config",
       {"Would you like to constrain dewar size?", "Could not find a BTI (4D) data file for reading data?!"}},
      {"damaged trailer", {{"c,rfDC", damaged}}, "c,rfDC",
       {"Would you like to constrain dewar size?",
        "Can't read BTI (4D) data file c,rfDC: its last 8 bytes do not point at a header inside the file."}},
      {"an epoch without points", {{"c,rfDC", empty.bytes()}}, "c,rfDC",
       {"Would you like to constrain dewar size?", "Can't read BTI (4D) data file c,rfDC: an epoch of it holds no samples."}},
      {"data format of no known kind", {{"c,rfDC", unknownFormat.bytes()}}, "c,rfDC",
       {"Would you like to constrain dewar size?",
        "Can't read BTI (4D) data file c,rfDC: its data format 102 is none of 1 (16-bit integers), 2 (32-bit "
        "integers), 3 (32-bit floats) and 4 (64-bit floats)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording rec;
    rec.put("config", oneChannelConfig().bytes());
    for (const auto& [name, bytes] : c.dataFiles) rec.put(name, bytes);
    auto* earlier = new CMEGDataqv;
    rec.datasets.Add(earlier);
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(rec.face.readData2PA(rec.path(c.chosen), &rec.datasets, &rec.doc, nullptr), 0);
    std::vector<std::string> got;
    for (const CString& t : boxes.texts()) got.push_back(str(t));
    EXPECT_EQ(got, c.texts);
    ASSERT_EQ(rec.datasets.GetSize(), 1);
    EXPECT_EQ(rec.datasets[0], earlier);
  }
}

TEST(MEGReadFaceBiomag4D, ADataFileChosenDirectlyIsReadWithoutQuestion) {
  Recording rec;
  rec.put("config", oneChannelConfig().bytes());
  rec.put("c,rfDC", oneChannelPdf());
  rec.put("c,rfhp0.1Hz", oneChannelPdf());
  testsupport::MessageBoxRecorder boxes(IDNO);
  ASSERT_EQ(rec.face.readData2PA(rec.path("c,rfhp0.1Hz"), &rec.datasets, &rec.doc, nullptr), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(str(boxes.texts()[0]), "Would you like to constrain dewar size?");
  EXPECT_EQ(str(boxes.texts()[1]), "Fiducial points cannot been set!?");
  EXPECT_EQ(static_cast<CMEGDataqv*>(rec.datasets[0])->getTotalTrial(), 1);
}

TEST(MEGReadFaceBiomag4D, AFolderWithoutConfigLeavesTheArrayAsItWas) {
  struct Case {
    const char* what;
    const char* chosen;
    std::vector<std::string> texts;
  };
  Recording probe;
  const std::string missing = probe.dir.path() + "/run.dat";
  const Case cases[] = {
      {"data file without config", "c,rfDC",
       {"Would you like to constrain dewar size?", "Could not find BTI (4D) config file for reading data?!"}},
      {"missing file", "run.dat",
       {"The file may not be Biomag(BTI or 4D) MEG format! Would you like to continue?",
        "Would you like to constrain dewar size?", "Find file:" + missing + " error \n",
        "Could not find BTI (4D) config file for reading data?!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording& rec = probe;
    rec.put("c,rfDC", oneChannelPdf());
    rec.put("xconfig.txt", oneChannelConfig().bytes());  // a name that only contains config
    auto* earlier = new CMEGDataqv;
    rec.datasets.Add(earlier);
    testsupport::MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(rec.face.readData2PA(rec.path(c.chosen), &rec.datasets, &rec.doc, nullptr), 0);
    std::vector<std::string> got;
    for (const CString& t : boxes.texts()) got.push_back(str(t));
    EXPECT_EQ(got, c.texts);
    ASSERT_EQ(rec.datasets.GetSize(), 1);
    EXPECT_EQ(rec.datasets[0], earlier);
    delete earlier;
    rec.datasets.RemoveAll();
  }
}

TEST(MEGReadFaceBiomag4D, AConfigurationThatNamesNoChannelOfTheDataFileFailsTheRead) {
  std::vector<uint8_t> cut = oneChannelConfig().bytes();
  cut.resize(100);  // header cut short
  btifix::Config other = oneChannelConfig();
  other.channels[0].number = 9;  // another system's channel numbers
  struct Case {
    const char* what;
    std::vector<uint8_t> config;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"config cut short", cut,
       {"Would you like to constrain dewar size?",
        "Can't read BTI (4D) config file config: it is damaged or cut short."}},
      {"no channel number in common", other.bytes(),
       {"Would you like to constrain dewar size?", "Creating Original Channel reference failed!?",
        "Creating original channel error!?",
        "Can't read BTI (4D) data file c,rfDC: none of its channels has a record in the configuration."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording rec;
    rec.put("config", c.config);
    rec.put("c,rfDC", oneChannelPdf());
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(rec.face.readData2PA(rec.path("c,rfDC"), &rec.datasets, &rec.doc, nullptr), 0);
    std::vector<std::string> got;
    for (const CString& t : boxes.texts()) got.push_back(str(t));
    EXPECT_EQ(got, c.texts);
    EXPECT_EQ(rec.datasets.GetSize(), 0);
  }
}

TEST(MEGReadFaceBiomag4D, OpenDialogReadsTheChosenFileAndCancelReadsNothing) {
  Recording rec;
  rec.put("config", oneChannelConfig().bytes());
  rec.put("c,rfDC", oneChannelPdf());
  testsupport::FileDialogScript files;
  files.cancel();
  files.choose(rec.path("c,rfDC"));
  {
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(rec.face.openReadData2PA(&rec.datasets, &rec.doc, nullptr), 0);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(rec.datasets.GetSize(), 0);
  }
  {
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(rec.face.openReadData2PA(&rec.datasets, &rec.doc, nullptr), 1);
    ASSERT_EQ(rec.datasets.GetSize(), 1);
  }
  ASSERT_EQ(files.requests().size(), 2u);
  const FileDialogRequest& r = files.requests()[0];
  EXPECT_TRUE(r.open);
  EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_EQ(str(r.filter),
            "EEG EMG ECG Files(*.edf; *.bdf;*.meg;*.meg4;*.res4;*.eeg;*.infods; config; hs_file)|*.edf; *.bdf; "
            "*.meg;*.meg4;*.res4;*.eeg;*.infods; config; hs_file|EEG EMG ECG Data File(*.edf)|*.edf|EEG EMG "
            "ECG(*.bdf)|*.bdf|CTF MEG File (*.meg4)|*.meg4|CTF Dataset (*.ds)|*.ds|Biomag (BTI or 4D) MEG Data "
            "(config;hs_file)|config;hs_file|All Files(*.*)|*.*||");
}

TEST(MEGReadFaceBiomag4D, OutOfMemoryBeforeTheDatasetExistsLeavesTheArrayAlone) {
  // Allocation 1 is the reader object, allocation 2 the new dataset.
  for (int skip : {0, 1}) {
    SCOPED_TRACE(skip);
    Recording rec;
    rec.put("config", oneChannelConfig().bytes());
    rec.put("c,rfDC", oneChannelPdf());
    testsupport::MessageBoxRecorder boxes(IDNO);
    int result = -1;
    {
      allocfail::FailNothrowAllocation fail(skip);
      result = rec.face.readData2PA(rec.path("c,rfDC"), &rec.datasets, &rec.doc, nullptr);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(str(boxes.last()), "Out of  memory!");
    EXPECT_EQ(rec.datasets.GetSize(), 0);
  }
}

TEST(MEGReadFaceBiomag4D, ASuccessfulReadOpensTheFirstTrialOfEveryDatasetInTheArray) {
  Recording rec;
  rec.put("config", oneChannelConfig().bytes());
  btifix::Pdf two;
  two.epochs = {{20, 0.02f, {}}, {20, 0.02f, {}}};
  two.refs = {{"TRIGGER", 3, 1.0f, 0}};
  two.sample = ten;
  rec.put("c,rfDC", two.bytes());
  testsupport::MessageBoxRecorder boxes(IDNO);  // two trials, not one
  ASSERT_EQ(rec.face.readData2PA(rec.path("c,rfDC"), &rec.datasets, &rec.doc, nullptr), 1);
  auto* first = static_cast<CMEGDataqv*>(rec.datasets[0]);
  ASSERT_EQ(first->getTotalTrial(), 2);
  EXPECT_EQ(first->getCurrentTrialIndx(), 0);
  ASSERT_EQ(first->openTrial(1), 1);
  ASSERT_EQ(rec.face.readData2PA(rec.path("c,rfDC"), &rec.datasets, &rec.doc, nullptr), 1);
  ASSERT_EQ(rec.datasets.GetSize(), 2);
  EXPECT_EQ(first->getCurrentTrialIndx(), 0);
  EXPECT_EQ(static_cast<CMEGDataqv*>(rec.datasets[1])->getCurrentTrialIndx(), 0);
}
