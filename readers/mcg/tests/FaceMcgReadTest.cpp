// Tests of the MCG and QuSpin reader facade: the format by ending or by the user's answers,
// the dispatch and its file chooser.
#include "readers/mcg/FaceMcgRead.h"

#include "readers/mcg/QuspinMagSns.h"
#include "readers/mcg/tests/ReaderFixture.h"
#include "testsupport/AllocFailure.h"

namespace {

// GoogleTest builds a new fixture for each test, so a file list or other state left in the facade
// by one test can't reach the next.
class FaceMcgRead : public ReaderTest {
 protected:
  CFaceMcgReadqv face;
};

TEST_F(FaceMcgRead, KnownEndingsNeedNoQuestion) {
  struct Case {
    const char* path;
    int format;
  };
  // The upper-case variants pin that an ending matches in either case; .txt goes straight to V7,
  // while V3 is reached only through the questions tested below.
  const Case cases[] = {
      {"/d/a.asc", CFaceMcgRead::fmtAsc}, {"/d/a.ASC", CFaceMcgRead::fmtAsc},  {"C:\\d\\a.lvm", CFaceMcgRead::fmtLvm},
      {"/d/a.txt", CFaceMcgRead::fmtQuspinV7}, {"/d/a.TXT", CFaceMcgRead::fmtQuspinV7},
  };
  for (const Case& c : cases) EXPECT_EQ(face.checkMcgFileFormat(c.path), c.format) << c.path;
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(FaceMcgRead, OtherEndingsAskForTheLayout) {
  const CString v3 = "Is this QuSpin QZFM data V3?";
  const CString v7 = "Is this MCG data V7?";
  const CString none = "The file does not like MCG or Quspin-Mag format! Would you like to continue?";
  struct Case {
    std::vector<int> answers;
    int format;
    std::vector<CString> questions;
  };
  const Case cases[] = {
      {{IDYES}, CFaceMcgRead::fmtQuspinV3, {v3}},
      {{IDNO, IDYES}, CFaceMcgRead::fmtQuspinV7, {v3, v7}},
      // The answer to the last question changes nothing.
      {{IDNO, IDNO, IDYES}, CFaceMcgRead::fmtNone, {v3, v7, none}},
      {{IDNO, IDNO, IDNO}, CFaceMcgRead::fmtNone, {v3, v7, none}},
  };
  for (const Case& c : cases) {
    // Without this the texts of the previous case would still be recorded and the comparison with
    // this case's questions would fail.
    boxes.clear();
    for (int a : c.answers) boxes.answer(a);
    EXPECT_EQ(face.checkMcgFileFormat("/d/a.dat"), c.format);
    EXPECT_EQ(boxes.texts(), c.questions);
  }
}

TEST_F(FaceMcgRead, ARefusedFormatOrNoArrayReadsNothing) {
  // The text has a header and a sample as in the .asc tests, so the 0 below comes from the refused
  // format of a .dat path and not from its content.
  const CString path = write("a.dat", "Position=1,     Channel=1     NSamples=1     FSampling=1Hz     CalibrCoef_pT=1\r\n1\r\n");
  boxes.answer(IDNO);
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  EXPECT_EQ(face.sendPathReadData2HdPa(path, &datasets, &doc, nullptr), 0);
  EXPECT_EQ(datasets.GetSize(), 0);
  EXPECT_EQ(face.sendPathReadData2HdPa(write("a.asc", "x"), nullptr, &doc, nullptr), 0);
  // No sensor file has been chosen, so there is nothing to read; cleaning still answers 1, and a
  // read after it gives 0 again.
  EXPECT_EQ(face.opmQuSpin02ReadData2PA(&datasets, &doc), 0);
  EXPECT_EQ(face.cleanQuSpin(), 1);
  EXPECT_EQ(face.opmQuSpin02ReadData2PA(&datasets, &doc), 0);
  EXPECT_EQ(datasets.GetSize(), 0);
}

TEST_F(FaceMcgRead, TheOpenDialogOffersTheMcgFilesAndReadsTheChoice) {
  const CString path =
      write("h.asc", "Position=1,     Channel=2     NSamples=2     FSampling=250Hz     CalibrCoef_pT=1\r\n3\r\n4\r\n");
  testsupport::FileDialogScript chooser;
  // The scripted answers are used in order: the first dialog is cancelled and must leave the array
  // empty, the second returns the path.
  chooser.cancel();
  chooser.choose(path);
  EXPECT_EQ(face.showDlgReadData2PA(&datasets, &doc, nullptr), 0);
  EXPECT_EQ(datasets.GetSize(), 0);
  ASSERT_EQ(face.showDlgReadData2PA(&datasets, &doc, nullptr), 1);
  ASSERT_EQ(chooser.requests().size(), 2u);
  const FileDialogRequest& r = chooser.requests()[0];
  EXPECT_TRUE(r.open);
  // Filter indexes count from 1, so this is the *.asc entry.
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(r.filter, CString("MCG Files(*.asc)|*.asc|MCG Data (*.lvm)|*.lvm|All Files(*.*)|*.*||"));
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(names(), (std::vector<CString>{"Mcg1N2"}));
  // The second sample is 4, times the coefficient 1 gives 4 pT, and the wave holds 1000 times
  // that.
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[1], 4000.0);
}

TEST_F(FaceMcgRead, ADatasetThatCannotBeMadeIsReported) {
  const CString asc = write("a.asc", "Position=1,     Channel=1     NSamples=1     FSampling=1Hz     CalibrCoef_pT=1\r\n1\r\n");
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(face.sendPathReadData2HdPa(asc, &datasets, &doc, nullptr), 0);
    // Proves that the 0 came from the forced allocation failure and not from some other refusal.
    EXPECT_TRUE(fail.happened());
  }
  CQuspinMagSnsqv reader;
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(reader.openReadMagSnsDataSet2HdPa(write("q.txt", ""), &datasets, &doc, CQuspinMagSns::kLayoutV7), 0);
    EXPECT_TRUE(fail.happened());
  }
  // One message from each reader and nothing else, so the dataset is allocated before any question
  // about further files; the two spaces are part of the text.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Out of  memory!", "Out of  memory!"}));
  EXPECT_EQ(datasets.GetSize(), 0);
}

// A dataset made for an .asc or .lvm file is the caller's from the moment it is appended, also
// when the read then fails; the caller discards it with its array.
TEST_F(FaceMcgRead, ADatasetOfAFailedReadStaysInTheCallersArray) {
  // A local array, because this test deletes the datasets itself.
  CPtrArray mine;
  EXPECT_EQ(face.sendPathReadData2HdPa(write("a.asc", "no header here\r\n"), &mine, &doc, nullptr), 0);
  EXPECT_EQ(face.sendPathReadData2HdPa(write("b.lvm", "Channels\t2\r\n"), &mine, &doc, nullptr), 0);
  ASSERT_EQ(mine.GetSize(), 2);
  for (INT_PTR i = 0; i < mine.GetSize(); ++i) {
    auto* d = static_cast<CMEGDataqv*>(mine.GetAt(i));
    EXPECT_EQ(d->getTotalTrial(), 0);
    // The array holds untyped pointers and doesn't free what they point to; the cast above lets
    // the destructor run.
    delete d;
  }
}

}  // namespace
