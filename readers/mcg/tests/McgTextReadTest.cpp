// Tests of the .asc and .lvm readers, reached as the program reaches them: a path given to the
// facade, which makes the dataset and hands it to the reader.
#include "readers/mcg/McgTextRead.h"

#include "core/sensors/magnetic/MegOpm.h"
#include "readers/mcg/FaceMcgRead.h"
#include "readers/mcg/tests/ReaderFixture.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// One .asc block: its header line and one count a line.
std::string ascBlock(int position, int channel, int samples, const char* rate, const char* calibration,
                     const std::vector<int>& counts) {
  std::ostringstream out;
  out << "Position=" << position << ",     Channel=" << channel << "     NSamples=" << samples
      << "     FSampling=" << rate << "Hz     CalibrCoef_pT=" << calibration << "\r\n";
  for (int c : counts) out << c << "\r\n";
  return out.str();
}

std::vector<int> repeated(int n, int value) { return std::vector<int>(static_cast<size_t>(n), value); }

class AscRead : public ReaderTest {
 protected:
  int read(const std::string& text) { return face.sendPathReadData2HdPa(write("heart.asc", text), &datasets, &doc, nullptr); }
  CFaceMcgReadqv face;
};

TEST_F(AscRead, BlocksBecomeCalibratedMegChannelsOnTheFourQuadrantGrid) {
  const std::string text = ascBlock(1, 1, 5, "1000.0", "0.5", repeated(5, 10)) +
                           ascBlock(2, 5, 5, "1000.0", "0.25", {1, -2, 3, -4, 5}) +
                           ascBlock(3, 9, 5, "1000.0", "2", {0, 0, 0, 0, 7}) +
                           ascBlock(4, 3, 5, "1000.0", "1", {-1, -1, -1, -1, -1});
  ASSERT_EQ(read(text), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_TRUE(boxes.texts().empty());
  ASSERT_NE(trial(), nullptr);
  EXPECT_EQ(dataset()->getTotalTrial(), 1);
  EXPECT_EQ(names(), (std::vector<CString>{"Mcg1N1", "Mcg2N5", "Mcg3N9", "Mcg4N3"}));
  // Raw 10 at 0.5 pT a count is 5000 fT.
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[j], 5000.0);
  EXPECT_DOUBLE_EQ(channel(1)->getDataWave()[3], -1000.0);
  EXPECT_DOUBLE_EQ(channel(2)->getDataWave()[4], 14000.0);
  EXPECT_DOUBLE_EQ(channel(3)->getDataWave()[0], -1000.0);
  const std::vector<std::vector<double>> where = {{20, 120, 100}, {-60, 120, 60}, {-20, 120, -100}, {100, 120, -20}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(position(channel(i)), where[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(channel(i)->getChannelType(), 100);
    EXPECT_EQ(channel(i)->sourceIndex, i);
    EXPECT_EQ(channel(i)->getTotalSample(), 5);
    const CMEGSensorqv* sensor = channel(i)->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->hardwareType, CMEGSensor::hwOpm);
    ASSERT_NE(sensor->getOpmModel(), nullptr);
    const CMagVaporqv& cell = sensor->getOpmModel()->dewarCells[0];
    EXPECT_EQ(cell.coilShape, 1);
    EXPECT_DOUBLE_EQ(cell.oriP4[1], -0.999);
    EXPECT_DOUBLE_EQ(cell.oriP4[0], where[static_cast<size_t>(i)][0] * 0.001 / (std::fabs(where[static_cast<size_t>(i)][0]) + 0.1));
    // The direction form of the working cell follows the orientation.
    EXPECT_LT(sensor->getCoilWkHdDw(0, 0)->nmlDirXYZW[1], -0.99);
  }
  CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  EXPECT_EQ(info->samplesPerTrial, 5);
  EXPECT_DOUBLE_EQ(info->sampleRate, 1000.0);
  EXPECT_DOUBLE_EQ(info->orgSampleRate, 1000.0);
  EXPECT_DOUBLE_EQ(info->epochTime, 0.005);
  EXPECT_EQ(info->channels, 4);
  EXPECT_EQ(info->trials, 1);
  EXPECT_EQ(info->appName, CString("CardioMag 36 Channels"));
  EXPECT_EQ(info->deviceValue, 100);
  EXPECT_DOUBLE_EQ(dataset()->getShowZoomMEGSensor(), 0.01);
  EXPECT_DOUBLE_EQ(dataset()->getShowZoomMEGRef(), 0.01);
}

TEST_F(AscRead, UnevenBlocksWarnAndTakeTheLargestCountAndTheSmallestRate) {
  struct Case {
    int secondSamples;
    const char* secondRate;
    std::vector<CString> warnings;
  };
  const Case cases[] = {
      {998, "1000.0", {"Sample Changed!?"}},
      {1000, "1000.5", {}},
      {1000, "1002", {"Sampling rate Changed!?"}},
  };
  for (const Case& c : cases) {
    boxes.clear();
    const std::string text =
        ascBlock(1, 1, 1000, "1000.0", "1", repeated(1000, 3)) +
        ascBlock(1, 2, c.secondSamples, c.secondRate, "1", repeated(c.secondSamples, 4));
    ASSERT_EQ(read(text), 1) << c.secondSamples;
    CMEGDataqv* d = dataset(static_cast<int>(datasets.GetSize()) - 1);
    CMDTrialqv* t = d->getTrialqv(0);
    EXPECT_EQ(boxes.texts(), c.warnings) << c.secondRate;
    EXPECT_DOUBLE_EQ(d->getMEGRecordInfoqv()->sampleRate, 1000.0);
    ASSERT_EQ(t->getChannel(1)->getTotalSample(), 1000);
    const double* second = t->getChannel(1)->getDataWave();
    EXPECT_DOUBLE_EQ(second[c.secondSamples - 1], 4000.0);
    if (c.secondSamples < 1000) {
      EXPECT_DOUBLE_EQ(second[998], 0.0);
      EXPECT_DOUBLE_EQ(second[999], 0.0);
    }
  }
}

TEST_F(AscRead, EmptyBlocksAreDroppedAndAShortBlockDoesNotHideTheNextOne) {
  // The first block announces 4 counts but holds 2: its next header is read as a block again.
  const std::string text = ascBlock(1, 4, 4, "500", "1", {1, 2}) + ascBlock(2, 2, 0, "500", "1", {}) +
                           ascBlock(5, 1, 3, "500", "1", {7, 8, 9});
  ASSERT_EQ(read(text), 1);
  EXPECT_EQ(names(), (std::vector<CString>{"Mcg1N4", "Mcg5N1"}));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Sample Changed!?"}));
  EXPECT_EQ(channel(0)->getTotalSample(), 4);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[1], 2000.0);
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[2], 0.0);
  EXPECT_EQ(position(channel(0)), (std::vector<double>{20, 120, 60}));
  // Position 5 lies outside the grid: a MEG channel without a sensor position.
  EXPECT_EQ(channel(1)->getChannelType(), 100);
  EXPECT_EQ(channel(1)->getMEGSensorqv(), nullptr);
  EXPECT_DOUBLE_EQ(channel(1)->getDataWave()[2], 9000.0);
}

TEST_F(AscRead, AFileWithoutBlocksGivesADatasetWithoutTrial) {
  ASSERT_EQ(read("no header here\r\n12\r\n"), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(dataset()->getTotalTrial(), 0);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(AscRead, RefusedFilesLeaveNothingInTheArray) {
  // Missing: no message.
  EXPECT_EQ(face.sendPathReadData2HdPa(dir.file("missing.asc"), &datasets, &doc, nullptr), 0);
  EXPECT_TRUE(boxes.texts().empty());
  // Not openable as a file.
  std::filesystem::create_directory(dir.path() + "/folder.asc");
  const CString folder = dir.file("folder.asc");
  EXPECT_EQ(face.sendPathReadData2HdPa(folder, &datasets, &doc, nullptr), 0);
  CString expected;
  expected.Format("Can't open file %s, error = %u\n", folder, 5u);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{expected}));
  // A header announcing far more counts than the file holds.
  boxes.clear();
  EXPECT_EQ(read(ascBlock(1, 1, 2000000000, "1000", "1", {1, 2, 3})), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Reading trigger error!"}));
  EXPECT_EQ(datasets.GetSize(), 0);
}

TEST_F(AscRead, AFileThatFailsWhileReadingSaysSo) {
  // The memory file of the process opens but refuses a read at offset 0.
  std::filesystem::create_symlink("/proc/self/mem", dir.path() + "/broken.asc");
  EXPECT_EQ(face.sendPathReadData2HdPa(dir.file("broken.asc"), &datasets, &doc, nullptr), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Reading trigger error!"}));
  EXPECT_EQ(datasets.GetSize(), 0);
}

// ---- .lvm -----------------------------------------------------------------------------------

std::string lvmHeader(int channels, const std::string& samples, const std::string& titles) {
  return "LabVIEW Measurement\t\r\nWriter_Version\t2\r\nOperator\tChannels lab\r\nDate\t2021/05/04\r\n"
         "***End_of_Header***\t\r\n\r\nChannels\t" +
         std::to_string(channels) + "\t\r\nSamples\t" + samples + "\r\nDate\t2021/05/04\r\n" +
         "Delta_X\t0.001\t0.001\r\n" + titles + "\r\n";
}

std::string sixteen(const char* count) {
  std::string s;
  for (int i = 0; i < 16; ++i) s += std::string(i ? "\t" : "") + count;
  return s;
}

class LvmRead : public ReaderTest {
 protected:
  int read(const std::string& text) { return face.sendPathReadData2HdPa(write("heart.lvm", text), &datasets, &doc, nullptr); }
  CFaceMcgReadqv face;
};

TEST_F(LvmRead, ColumnsBecomeATimeChannelAndMegChannelsOnTheSixteenPointGrid) {
  const std::string text =
      lvmHeader(3, sixteen("4"), "X_Value\tcDAQ1Mod1/ai0\tother\tcDAQ1Mod1/ai1\tcDAQ1Mod1/ai2\tComment") +
      "0.000\t0.0027\t-0.0054\t0\r\n0.001\t0.0027\t0\t0\r\n0.002\t0\t0\t0.0027\r\n0.003\t0\t0\t0\r\n";
  ASSERT_EQ(read(text), 1);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(names(), (std::vector<CString>{"Time", "ai0", "ai1", "ai2"}));
  EXPECT_EQ(channel(0)->getChannelType(), 700);
  EXPECT_EQ(channel(0)->getGeomType(), 0);
  EXPECT_EQ(channel(0)->getMEGSensorqv(), nullptr);
  const std::vector<std::vector<double>> where = {{20, 120, 60}, {60, 120, 60}, {20, 120, 20}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(channel(i)->getChannelType(), 100);
    EXPECT_EQ(position(channel(i)), where[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(channel(i)->getMEGSensorqv()->getOpmModel()->dewarCells[0].auxInt1, 2);
  }
  // Every column, the time included, is divided by 0.0027 and multiplied by 1000.
  EXPECT_NEAR(channel(0)->getDataWave()[1], 0.001 / 0.0027 * 1000, 1e-3);
  EXPECT_NEAR(channel(1)->getDataWave()[0], 1000.0, 1e-3);
  EXPECT_NEAR(channel(2)->getDataWave()[0], -2000.0, 1e-3);
  EXPECT_NEAR(channel(3)->getDataWave()[2], 1000.0, 1e-3);
  CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  EXPECT_EQ(info->channels, 4);
  EXPECT_EQ(info->samplesPerTrial, 4);
  // Rows read over the time they span.
  EXPECT_NEAR(info->sampleRate, 4 / 0.003, 1e-2);
}

TEST_F(LvmRead, RatesComeFromTheRowsAndRowsMissingAtTheEndStayZero) {
  std::string rows;
  for (int i = 0; i < 1000; ++i) rows += std::to_string(i / 1000.0) + "\t0.0027\r\n";
  ASSERT_EQ(read(lvmHeader(1, sixteen("1000"), "X_Value\tcDAQ1Mod1/ai0") + rows), 1);
  EXPECT_NEAR(dataset()->getMEGRecordInfoqv()->sampleRate, 1000 / 0.999, 1e-2);

  ASSERT_EQ(read(lvmHeader(1, sixteen("6"), "X_Value\tcDAQ1Mod1/ai0") + "0\t0.0027\r\n0.5\t0.0027\r\n"), 1);
  CMDTrialqv* t = dataset(1)->getTrialqv(0);
  ASSERT_EQ(t->getChannel(1)->getTotalSample(), 6);
  EXPECT_NEAR(t->getChannel(1)->getDataWave()[1], 1000.0, 1e-3);
  EXPECT_DOUBLE_EQ(t->getChannel(1)->getDataWave()[2], 0.0);
  EXPECT_DOUBLE_EQ(dataset(1)->getMEGRecordInfoqv()->sampleRate, 4.0);
}

TEST_F(LvmRead, MalformedHeadersAndRowsAreRefusedWithoutADataset) {
  const std::string title = "X_Value\tcDAQ1Mod1/ai0\tcDAQ1Mod1/ai1";
  const std::string rows = "0\t1\t2\r\n0.001\t1\t2\r\n";
  std::string fifteen = sixteen("2");
  fifteen.erase(fifteen.rfind('\t'));
  std::string uneven = sixteen("2");
  uneven.back() = '3';
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"fifteen sample counts", lvmHeader(2, fifteen, title) + rows},
      {"unequal sample counts", lvmHeader(2, uneven, title) + rows},
      {"no sensor column", lvmHeader(0, sixteen("2"), title) + rows},
      {"no column titles", lvmHeader(2, sixteen("2"), "Comment") + rows},
      {"a row with a value missing", lvmHeader(2, sixteen("2"), title) + "0\t1\t2\r\n0.001\t1\r\n"},
      {"a row with a value too many", lvmHeader(2, sixteen("2"), title) + "0\t1\t2\t3\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.text), 0) << c.what;
    EXPECT_EQ(datasets.GetSize(), 0) << c.what;
  }
  EXPECT_TRUE(boxes.texts().empty());
  // A table far larger than the file.
  EXPECT_EQ(read(lvmHeader(2, sixteen("100000000"), title) + rows), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Reading trigger error!"}));
  EXPECT_EQ(datasets.GetSize(), 0);
}

}  // namespace
