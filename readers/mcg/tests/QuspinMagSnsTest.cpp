// Tests of the QuSpin reader: V3 and V7 sensor files joined into one dataset, the questions
// and file choosers on the way, and the files it refuses.
#include "readers/mcg/QuspinMagSns.h"

#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "readers/mcg/FaceMcgRead.h"
#include "readers/mcg/tests/LvmWriter.h"
#include "readers/mcg/tests/ReaderFixture.h"
#include "testsupport/Mutate.h"

#include <filesystem>

namespace {

// Answers the multiple-selection chooser with the given paths (none: cancel) and keeps the
// requests.
class MultiFileScript {
 public:
  MultiFileScript() {
    m_previous = afxui::setFileDialogHandler([this](FileDialogRequest& r, CString& chosen) {
      requests.push_back(r);
      if (answers.empty() || answers.front().empty()) {
        if (!answers.empty()) answers.erase(answers.begin());
        return static_cast<int>(IDCANCEL);
      }
      r.paths = answers.front();
      answers.erase(answers.begin());
      chosen = r.paths.front();
      r.filterIndex = 2;
      return static_cast<int>(IDOK);
    });
  }
  ~MultiFileScript() { afxui::setFileDialogHandler(m_previous); }
  std::vector<std::vector<CString>> answers;
  std::vector<FileDialogRequest> requests;

 private:
  FileDialogHandler m_previous;
};

std::string v3File(const char* name, const char* period, int rows, double value) {
  std::string s = std::string("Operator\tX\r\nStart time\t12:00\r\nSample period(s)\t") + period +
                  "\r\nMag name" + name + "\r\nEnd_of_Header\r\nTime\tData\r\n";
  for (int i = 0; i < rows; ++i) s += std::to_string(i * 0.005) + "\t" + std::to_string(value) + "\r\n";
  return s;
}

// Rows of time, value and filtered value; `step` seconds apart.
std::string v7File(const char* sensor, const char* channel, int rows, double step, double value) {
  std::string s = std::string("QuSpin QZFM Gen-2 data\r\n") + sensor + " " + channel +
                  "\tMag#1\tFLT\r\nTime\tMagnetic Field (nT)\tFiltered\r\n";
  for (int i = 0; i < rows; ++i)
    s += std::to_string(i * step) + "\t" + std::to_string(value + i) + " " + std::to_string(-value) + "\r\n";
  return s;
}

class QuspinRead : public ReaderTest {
 protected:
  CFaceMcgReadqv face;
  MultiFileScript files;
};

TEST_F(QuspinRead, TwoV3FilesJoinIntoOneTrialPaddedToTheLongerFile) {
  const CString a = write("a.dat", v3File(" QZFM-A1", "0.005", 1000, 1.5));
  const CString b = write("b.dat", v3File(" QZFM-B2", "0.005", 1200, -2.0));
  files.answers = {{a, b}};
  boxes.answer(IDYES);  // V3, asked because the ending is unknown
  boxes.answer(IDYES);  // more files
  ASSERT_EQ(face.sendPathReadData2HdPa(a, &datasets, &doc, nullptr), 1);
  // V3 files have no filtered values or times, so no channel question is asked.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Is this QuSpin QZFM data V3?",
                                                 "Select more files to read into channels(sensors)?"}));
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_TRUE(files.requests[0].flags & OFN_ALLOWMULTISELECT);
  EXPECT_EQ(files.requests[0].filter, CString("QuSpin MagSns (*.lvm; *.txt)|*.lvm;*.txt|All Files(*.*)|*.*||"));
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(names(), (std::vector<CString>{" QZFM-A1", " QZFM-B2"}));
  ASSERT_EQ(channel(0)->getTotalSample(), 1200);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[999], 1500.0);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[1000], 0.0);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[1199], 0.0);
  EXPECT_DOUBLE_EQ(channel(1)->getDataWave()[1199], -2000.0);
  // Index 0 lies off the grid row, index 1 on the grid's first point.
  EXPECT_EQ(position(channel(0)), (std::vector<double>{-580, 10, -60}));
  EXPECT_EQ(position(channel(1)), (std::vector<double>{20, 10, 60}));
  const CMEGSensorqv* sensor = channel(0)->getMEGSensorqv();
  EXPECT_EQ(sensor->hardwareType, CMEGSensor::hwSquid);
  ASSERT_NE(sensor->getSquidModel(), nullptr);
  EXPECT_EQ(sensor->getSquidModel()->dewarCoils[0].auxInt1, 2);
  CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  // The period is read in single precision, as the file's reader always read it.
  EXPECT_NEAR(info->sampleRate, 200.0, 1e-4);
  EXPECT_EQ(info->samplesPerTrial, 1200);
  EXPECT_EQ(info->channels, 2);
  EXPECT_NEAR(info->epochTime, 6.0, 1e-6);
  EXPECT_EQ(info->appName, CString("Quspin 2 QZFM"));
  EXPECT_EQ(info->deviceValue, 2000);
}

TEST_F(QuspinRead, AV3PeriodNotAboveZeroReadsAt200HzAndUnreadableRowsGiveZero) {
  CQuspinMagSnsqv reader;
  const CString path = write("p.dat", v3File(" S", "0", 2, 1.0) + "0.010\tnot a number\r\n");
  ASSERT_EQ(reader.openReadMagSnsDataSet2HdPa(path, &datasets, &doc, CQuspinMagSns::kLayoutV3), 1);
  EXPECT_DOUBLE_EQ(dataset()->getMEGRecordInfoqv()->sampleRate, 200.0);
  ASSERT_EQ(channel(0)->getTotalSample(), 3);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[1], 1000.0);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[2], 0.0);
}

TEST_F(QuspinRead, ThreeV7FilesWithTimingAndFilteredChannels) {
  const CString a = write("run_SENSOR01.txt", v7File("QZFM-01", "BZ1", 5, 0.004, 1.0));
  const CString b = write("run_SENSOR02.txt", v7File("QZFM-02", "BZ2", 4, 0.004, 2.0));
  const CString c = write("run_SENSOR03.txt", v7File("QZFM-03", "BZ3", 5, 0.002, 3.0));
  files.answers = {{a, b, c}};
  CString first;
  ASSERT_EQ(face.opmQuSpin01SelectFile(first), 3);
  EXPECT_EQ(first, a);
  boxes.answer(IDYES);  // timing
  boxes.answer(IDYES);  // filtered
  boxes.answer(IDNO);   // file names
  ASSERT_EQ(face.opmQuSpin02ReadData2PA(&datasets, &doc), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Keep one timing sensor?", "Keep filtered data ?",
                                                 "Add file name to channel ?"}));
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(names(), (std::vector<CString>{"BZ1", "BZ1_Flt", "BZ1_Tim", "BZ2", "BZ2_Flt", "BZ2_Tim", "BZ3",
                                           "BZ3_Flt", "BZ3_Tim"}));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dataset()->isShowChnl4Alltrials(i), i % 3 != 2) << i;
  ASSERT_EQ(channel(0)->getTotalSample(), 5);
  EXPECT_NEAR(channel(0)->getDataWave()[4], 5000.0, 1e-3);
  EXPECT_NEAR(channel(1)->getDataWave()[4], -1000.0, 1e-3);
  EXPECT_NEAR(channel(2)->getDataWave()[4], 0.016, 1e-6);
  EXPECT_NEAR(channel(3)->getDataWave()[3], 5000.0, 1e-3);
  EXPECT_DOUBLE_EQ(channel(3)->getDataWave()[4], 0.0);
  EXPECT_EQ(position(channel(0)), (std::vector<double>{-580, 10, -60}));
  EXPECT_EQ(position(channel(1)), (std::vector<double>{20, 10, 60}));
  EXPECT_EQ(position(channel(8)), (std::vector<double>{-20, 10, 20}));
  EXPECT_EQ(channel(4)->getMEGSensorqv()->hardwareType, CMEGSensor::hwOpm);
  CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  EXPECT_EQ(info->channels, 9);
  EXPECT_EQ(info->samplesPerTrial, 5);
  // The largest rate: 5 rows 2 ms apart (4 intervals over 0.008 s).
  EXPECT_NEAR(info->sampleRate, 500.0, 1e-2);
  EXPECT_EQ(info->appName, CString("Quspin 3 QZFM"));
}

TEST_F(QuspinRead, AFacadeSelectionReadTwiceJoinsOnlyItsOwnFilesAndTagsThem) {
  const CString a = write("x_ABCDEFGH.txt", v7File("QZFM-01", "BZ", 3, 0.01, 1.0));
  files.answers = {{a}};
  CString first;
  ASSERT_EQ(face.opmQuSpin01SelectFile(first), 1);
  boxes.answer(IDNO);
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  ASSERT_EQ(face.opmQuSpin02ReadData2PA(&datasets, &doc), 1);
  EXPECT_EQ(names(), (std::vector<CString>{"BZABCDEFGH"}));
  ASSERT_EQ(face.opmQuSpin02ReadData2PA(&datasets, &doc), 1);
  ASSERT_EQ(datasets.GetSize(), 2);
  EXPECT_EQ(dataset(1)->getTrialqv(0)->getTotalChannel(), 1);
}

TEST_F(QuspinRead, FilesWithoutSensorDataAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string text;
    int layout;
    const char* message;
  };
  const Case cases[] = {
      {"flat.txt", v7File("Q", "BZ", 4, 0.0, 1.0), CQuspinMagSns::kLayoutV7,
       "Can't read QuSpin file flat: its rows give no time span to take a sampling rate from."},
      {"empty.txt", v7File("Q", "BZ", 0, 0.1, 1.0), CQuspinMagSns::kLayoutV7,
       "Can't read QuSpin file empty: it holds no data row."},
      {"head.dat", "Sample period(s)\t0.01\r\nEnd_of_Header\r\n", CQuspinMagSns::kLayoutV3,
       "Can't read QuSpin file head: it ends before its data."},
      {"rows.dat", v3File(" S", "0.005", 0, 1.0), CQuspinMagSns::kLayoutV3,
       "Can't read QuSpin file rows: it holds no data row."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    boxes.answer(IDNO);  // no more files
    CQuspinMagSnsqv reader;
    const INT_PTR before = datasets.GetSize();
    EXPECT_EQ(reader.openReadMagSnsDataSet2HdPa(write(c.name, c.text), &datasets, &doc, c.layout), 0);
    // The dataset appended before the read stays in the caller's array, without a trial.
    ASSERT_EQ(datasets.GetSize(), before + 1);
    EXPECT_EQ(dataset(static_cast<int>(before))->getTotalTrial(), 0);
    EXPECT_EQ(boxes.texts().back(), CString(c.message));
  }
}

TEST_F(QuspinRead, ALabviewFileOfOneSensorIsReadWhole) {
  // V7: the field and the filtered field, in nanotesla, kept in femtotesla.
  lvmfix::Lvm v7;
  v7.names = {"BZ7", "BZ7 filtered"};
  v7.units = {"nT", "nT"};
  v7.deltaX = 0.004;
  v7.segments = {{{1.5, -1.5}, {2.5, -2.5}, {3.5, -3.5}}};
  boxes.answer(IDNO);   // no more files
  boxes.answer(IDYES);  // timing
  boxes.answer(IDYES);  // filtered
  boxes.answer(IDNO);   // file names
  CQuspinMagSnsqv reader;
  ASSERT_EQ(reader.openReadMagSnsDataSet2HdPa(write("sensor7.lvm", v7.text()), &datasets, &doc, CQuspinMagSns::kLayoutV7),
            1);
  EXPECT_EQ(names(), (std::vector<CString>{"BZ7", "BZ7_Flt", "BZ7_Tim"}));
  ASSERT_EQ(channel(0)->getTotalSample(), 3);
  EXPECT_NEAR(channel(0)->getDataWave()[2], 3.5e6, 1e-6);
  EXPECT_NEAR(channel(1)->getDataWave()[1], -2.5e6, 1e-6);
  EXPECT_EQ(channel(0)->getUnitShortName(), CString("fT"));
  EXPECT_NEAR(channel(2)->getDataWave()[2], 0.008, 1e-12);
  EXPECT_DOUBLE_EQ(dataset()->getMEGRecordInfoqv()->sampleRate, 250.0);
  // V3: the field alone, here as the sensor's output volts (2.7 V per nT).
  lvmfix::Lvm v3;
  v3.names = {"QZFM-3"};
  v3.units = {"V"};
  v3.xColumns = "No";
  v3.segments = {{{2.7}, {5.4}}};
  boxes.answer(IDNO);
  CQuspinMagSnsqv other;
  ASSERT_EQ(other.openReadMagSnsDataSet2HdPa(write("sensor3.lvm", v3.text()), &datasets, &doc, CQuspinMagSns::kLayoutV3),
            1);
  CMDTrialqv* t = dataset(1)->getTrialqv(0);
  ASSERT_EQ(t->getTotalChannel(), 1);
  EXPECT_EQ(t->getChannel(0)->getSensorTypeName(), CString("QZFM-3"));
  EXPECT_NEAR(t->getChannel(0)->getDataWave()[1], 2e6, 1e-6);
  EXPECT_DOUBLE_EQ(dataset(1)->getMEGRecordInfoqv()->sampleRate, 1000.0);
}

// A LabVIEW file of more channels than one sensor's holds one sensor in each: a whole-head file
// of 224 channels gives 224 channels (V7: no filtered channel, none being in the file), named
// after its columns; a channel in a unit of no field ("1|0") keeps its values and its unit.
TEST_F(QuspinRead, ALabviewFileOfManySensorsGivesOneChannelEach) {
  lvmfix::Lvm many;
  for (int k = 0; k < 222; ++k) many.names.push_back("QZFM" + std::to_string(k));
  many.names.push_back("Trig1");
  many.names.push_back("Trig2");
  many.units.assign(222, "nT");
  many.units.push_back("1|0");
  many.units.push_back("1|0");
  many.segments.resize(1);
  for (int r = 0; r < 3; ++r) {
    std::vector<double> row;
    for (int k = 0; k < 222; ++k) row.push_back(0.001 * (k + 1) * (r + 1));
    row.push_back(r % 2);
    row.push_back(1);
    many.segments[0].push_back(row);
  }
  for (int layout : {CQuspinMagSns::kLayoutV7, CQuspinMagSns::kLayoutV3}) {
    SCOPED_TRACE(layout);
    boxes.clear();
    boxes.answer(IDNO);  // no more files
    if (layout == CQuspinMagSns::kLayoutV7) {
      boxes.answer(IDNO);   // no timing channel
      boxes.answer(IDYES);  // filtered channels
      boxes.answer(IDNO);   // no file names
    }
    CQuspinMagSnsqv reader;
    const int before = static_cast<int>(datasets.GetSize());
    ASSERT_EQ(reader.openReadMagSnsDataSet2HdPa(write("whole.lvm", many.text()), &datasets, &doc, layout), 1)
        << (boxes.texts().empty() ? std::string() : boxes.texts().back().toUtf8());
    CMDTrialqv* t = dataset(before)->getTrialqv(0);
    ASSERT_EQ(t->getTotalChannel(), 224);
    EXPECT_EQ(dataset(before)->getMEGRecordInfoqv()->channels, 224);
    EXPECT_EQ(t->getChannel(0)->getSensorTypeName(), CString("QZFM0"));
    EXPECT_EQ(t->getChannel(221)->getSensorTypeName(), CString("QZFM221"));
    // In femtotesla, as every MEG channel.
    EXPECT_NEAR(t->getChannel(9)->getDataWave()[2], 0.001 * 10 * 3 * 1e6, 1e-6);
    EXPECT_EQ(t->getChannel(9)->getChannelType(), 100);
    for (int k : {222, 223}) {
      CMDChannelqv* c = t->getChannel(k);
      EXPECT_EQ(c->getSensorTypeName(), CString(k == 222 ? "Trig1" : "Trig2"));
      EXPECT_EQ(c->getChannelType(), 632);
      EXPECT_FALSE(c->isMEGChannel());
      EXPECT_EQ(c->getUnitShortName(), CString("1|0"));
    }
    EXPECT_NEAR(t->getChannel(222)->getDataWave()[1], 1.0, 1e-12);
    EXPECT_NEAR(t->getChannel(223)->getDataWave()[0], 1.0, 1e-12);
  }
}

// A sensor's LabVIEW file cut short inside its last row keeps its whole rows, and says so once.
TEST_F(QuspinRead, ALabviewFileCutShortKeepsItsWholeRows) {
  lvmfix::Lvm two;
  two.names = {"a", "b"};
  two.segments = {{{1, 2}, {4, 5}, {7, 8}}};
  std::string cut = two.text();
  cut.resize(cut.size() - 14);  // inside the last row's second value
  boxes.answer(IDNO);
  CQuspinMagSnsqv reader;
  ASSERT_EQ(reader.openReadMagSnsDataSet2HdPa(write("s.lvm", cut), &datasets, &doc, CQuspinMagSns::kLayoutV7), 1);
  CMDChannelqv* c = dataset(0)->getTrialqv(0)->getChannel(0);
  ASSERT_EQ(c->getTotalSample(), 2);
  EXPECT_NEAR(c->getDataWave()[1], 4000.0, 1e-9);
  std::vector<CString> said;
  for (const CString& t : boxes.texts())
    if (t.Find("?") < 0) said.push_back(t);
  EXPECT_EQ(said, (std::vector<CString>{"The LabVIEW measurement file s is cut short: its last segment ends after 2 of "
                                        "the 3 rows its header announces, inside a row; the 2 whole rows are read and "
                                        "the rest were dropped."}));
}

TEST_F(QuspinRead, DamagedCopiesAreRefusedWithAMessageOrReadWhole) {
  lvmfix::Lvm lvm;
  lvm.names = {"BZ7", "BZ7 filtered"};
  lvm.units = {"nT", "nT"};
  lvm.segments.resize(3);  // three segments of 10 rows
  for (int i = 0; i < 30; ++i) lvm.segments[static_cast<size_t>(i / 10)].push_back({0.5 * i, -0.5 * i});
  struct Case {
    const char* name;
    std::string text;
    int layout;
  };
  const Case cases[] = {
      {"v3.dat", v3File(" QZFM-A1", "0.005", 40, 1.5), CQuspinMagSns::kLayoutV3},
      {"v7.txt", v7File("QZFM-01", "BZ1", 40, 0.004, 1.0), CQuspinMagSns::kLayoutV7},
      {"lab.lvm", lvm.text(), CQuspinMagSns::kLayoutV7},
  };
  int refused = 0;
  for (const Case& c : cases) {
    for (const testsupport::Mutant& m : testsupport::makeTextMutants(c.text, 100, 79)) {
      SCOPED_TRACE(std::string(c.name) + ": " + m.what);
      clearDatasets();
      // No more files, then the channel questions answered Yes or No by turns.
      testsupport::MessageBoxRecorder shown(IDNO);
      shown.answer(IDNO);
      for (int q = 0; q < 3; ++q) shown.answer(m.bytes.size() % 2 ? IDYES : IDNO);
      CQuspinMagSnsqv reader;
      const int result = reader.openReadMagSnsDataSet2HdPa(write(c.name, std::string(m.bytes.begin(), m.bytes.end())),
                                                           &datasets, &doc, c.layout);
      refused += result == 0;
      expectRefusedOrWhole(result, shown, 1);
    }
  }
  EXPECT_GT(refused, 0);
}

TEST_F(QuspinRead, CancelledSelectionsReadNothing) {
  // The facade's selection: Yes to the cancel question, then No and the hint.
  files.answers = {{}, {}};
  CString first = "unchanged";
  boxes.answer(IDYES);
  EXPECT_EQ(face.opmQuSpin01SelectFile(first), 0);
  boxes.answer(IDNO);
  EXPECT_EQ(face.opmQuSpin01SelectFile(first), 0);
  EXPECT_EQ(first, CString("unchanged"));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Do you like to cancel file selection?",
                                                 "Do you like to cancel file selection?",
                                                 "Please use Import Single sensor to import one file!"}));
  EXPECT_EQ(face.opmQuSpin02ReadData2PA(&datasets, &doc), 0);
  // More files asked for from a path, then none chosen.
  files.answers = {{}};
  boxes.clear();
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  EXPECT_EQ(face.sendPathReadData2HdPa(write("one.txt", v7File("Q", "BZ", 3, 0.1, 1.0)), &datasets, &doc, nullptr), 0);
  // The dataset appended for the path stays in the array, without a trial.
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(dataset(0)->getTotalTrial(), 0);
  // A selection for one call: nothing chosen, nothing appended.
  files.answers = {{}};
  boxes.answer(IDYES);
  EXPECT_EQ(face.showDlgPickOpmFileReadData2PA(&datasets, &doc, first), 0);
  EXPECT_EQ(datasets.GetSize(), 1);
}

TEST_F(QuspinRead, ASelectionForOneCallNamesTheDocumentAfterTheFirstFile) {
  const CString a = write("heart01.txt", v7File("QZFM-01", "BZ", 3, 0.01, 1.0));
  files.answers = {{a}};
  CString first;
  ASSERT_EQ(face.showDlgPickOpmFileReadData2PA(&datasets, &doc, first), 1);
  EXPECT_EQ(first, a);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), CString("heart01.meg"));
  EXPECT_EQ(doc.GetPathName(), dir.file("heart01.meg"));
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(trial()->getTotalChannel(), 1);
}

TEST_F(QuspinRead, FilesOfThePathsFolderWithTheSameEnding) {
  CQuspinMagSnsqv reader;
  write("b.TXT", "x");
  write("a.txt", "x");
  write("c.lvm", "x");
  std::filesystem::create_directory(dir.path() + "/d.txt");
  boxes.answer(IDYES);
  ASSERT_EQ(reader.setPathSelectAllSameFiles(dir.file("a.txt"), true), 2);
  EXPECT_EQ(reader.getFiles().GetAt(0), dir.file("a.txt"));
  EXPECT_EQ(reader.getFiles().GetAt(1), dir.file("b.TXT"));
  EXPECT_EQ(reader.setPathSelectAllSameFiles(dir.file("c.lvm"), false), 1);
  // A pattern takes its first matching file (a folder is no sensor file); with Yes every file
  // of the match's folder with the pattern's ending.
  ASSERT_EQ(reader.setPathSelectAllSameFiles(dir.file("?.TXT"), false), 1);
  EXPECT_EQ(reader.getFiles().GetAt(0), dir.file("a.txt"));
  boxes.answer(IDYES);
  EXPECT_EQ(reader.setPathSelectAllSameFiles(dir.file("b*.txt"), true), 2);
  EXPECT_EQ(reader.getFiles().GetAt(0), dir.file("a.txt"));
  EXPECT_EQ(reader.setPathSelectAllSameFiles(dir.file("*.vhdr"), false), 0);
  CString missing;
  missing.Format("Find file:%s error \n", dir.file("*.vhdr"));
  EXPECT_EQ(boxes.last(), missing);
}

TEST_F(QuspinRead, AtMost1024FilesOfAFolderAreTaken) {
  for (int i = 0; i < 1025; ++i) write("s" + std::to_string(10000 + i) + ".txt", "");
  CQuspinMagSnsqv reader;
  boxes.answer(IDYES);
  EXPECT_EQ(reader.setPathSelectAllSameFiles(dir.file("s10000.txt"), true), 1024);
  EXPECT_EQ(boxes.last(), CString("Too many files !!!"));
}

}  // namespace

namespace {

TEST_F(QuspinRead, TheChoosersFilterIsRememberedAcrossReaders) {
  const CString a = write("a.txt", "");
  files.answers = {{a}, {a}};
  CQuspinMagSnsqv first;
  ASSERT_EQ(first.selectDlgFiles(), 1);
  CQuspinMagSnsqv second;
  ASSERT_EQ(second.selectDlgFiles(), 1);
  ASSERT_EQ(files.requests.size(), 2u);
  // The script picks the second filter every time.
  EXPECT_EQ(files.requests[1].filterIndex, 2);
}

}  // namespace
