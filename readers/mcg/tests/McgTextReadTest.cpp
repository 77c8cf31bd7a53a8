// Tests of the .asc and .lvm readers, reached as the program reaches them: a path given to the
// facade, which makes the dataset and hands it to the reader.
#include "readers/mcg/McgTextRead.h"

#include "core/sensors/magnetic/MegOpm.h"
#include "readers/mcg/FaceMcgRead.h"
#include "readers/mcg/tests/LvmWriter.h"
#include "readers/mcg/tests/ReaderFixture.h"
#include "testsupport/Mutate.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// One .asc block: its header line and one count a line.
std::string ascBlock(int position, int channel, int samples, const char* rate, const char* calibration,
                     const std::vector<int>& counts) {
  // The announced sample count is independent of the counts written, so a test can announce more
  // than the block holds. Rate and calibration are passed as text to allow values such as "nan" or
  // "1e999".
  std::ostringstream out;
  out << "Position=" << position << ",     Channel=" << channel << "     NSamples=" << samples
      << "     FSampling=" << rate << "Hz     CalibrCoef_pT=" << calibration << "\r\n";
  for (int c : counts) out << c << "\r\n";
  return out.str();
}

std::vector<int> repeated(int n, int value) { return std::vector<int>(static_cast<size_t>(n), value); }

class AscRead : public ReaderTest {
 protected:
  // Writes the text under a fixed name and reads it through the facade, so the messages expected
  // below speak of the file "heart". The result is 1 for a file that was read and 0 for one that
  // was refused.
  int read(const std::string& text) { return face.sendPathReadData2HdPa(write("heart.asc", text), &datasets, &doc, nullptr); }
  CFaceMcgReadqv face;
};

// Each block becomes one channel, in file order, named "Mcg", its position, "N" and its channel
// number. The four blocks use a different calibration each, so a factor taken from the wrong block
// would show in the values.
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
  // Count -4 at 0.25 pT is -1 pT, thus -1000 fT. In the next block 7 at 2 pT gives 14000 fT.
  EXPECT_DOUBLE_EQ(channel(1)->getDataWave()[3], -1000.0);
  EXPECT_DOUBLE_EQ(channel(2)->getDataWave()[4], 14000.0);
  EXPECT_DOUBLE_EQ(channel(3)->getDataWave()[0], -1000.0);
  // The position number picks the quadrant by the signs of the first and third coordinate: 1 is
  // plus and plus, 2 minus and plus, 3 minus and minus, 4 plus and minus. The second coordinate is
  // 120 for these channels.
  const std::vector<std::vector<double>> where = {{20, 120, 100}, {-60, 120, 60}, {-20, 120, -100}, {100, 120, -20}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(position(channel(i)), where[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(channel(i)->getChannelType(), 100);
    EXPECT_EQ(channel(i)->sourceIndex, i);
    EXPECT_EQ(channel(i)->getTotalSample(), 5);
    const CMEGSensorqv* sensor = channel(i)->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->hardwareType, CMEGSensor::hwOpm);
    // Asserted before the next line dereferences the model, so a missing one ends the test with a
    // message instead of a crash.
    ASSERT_NE(sensor->getOpmModel(), nullptr);
    const CMagVaporqv& cell = sensor->getOpmModel()->dewarCells[0];
    EXPECT_EQ(cell.coilShape, 1);
    EXPECT_DOUBLE_EQ(cell.oriP4[1], -0.999);
    // The first component takes the sign of x and stays below 0.001 in size: x = 20 gives 0.02 /
    // 20.1, about 0.000995. The added 0.1 keeps the divisor above 0 even for x = 0. The
    // orientation is thus almost wholly along the negative second axis.
    EXPECT_DOUBLE_EQ(cell.oriP4[0], where[static_cast<size_t>(i)][0] * 0.001 / (std::fabs(where[static_cast<size_t>(i)][0]) + 0.1));
    // The direction form of the working cell follows the orientation.
    EXPECT_LT(sensor->getCoilWkHdDw(0, 0)->nmlDirXYZW[1], -0.99);
  }
  CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  EXPECT_EQ(info->samplesPerTrial, 5);
  EXPECT_DOUBLE_EQ(info->sampleRate, 1000.0);
  EXPECT_DOUBLE_EQ(info->orgSampleRate, 1000.0);
  // The epoch is the sample count over the rate: 5 / 1000 Hz = 0.005 s.
  EXPECT_DOUBLE_EQ(info->epochTime, 0.005);
  EXPECT_EQ(info->channels, 4);
  EXPECT_EQ(info->trials, 1);
  EXPECT_EQ(info->appName, CString("CardioMag 36 Channels"));
  EXPECT_EQ(info->deviceValue, 100);
  EXPECT_DOUBLE_EQ(dataset()->getShowZoomMEGSensor(), 0.01);
  EXPECT_DOUBLE_EQ(dataset()->getShowZoomMEGRef(), 0.01);
}

// The first block has 1000 samples at 1000 Hz and the second varies. Two missing samples already
// warn, while rates get some tolerance: 1000.5 Hz passes silently and 1002 Hz warns. A warning
// does not stop the read, which still returns 1.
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
    // The datasets of earlier cases stay in the array, so the current one is the last.
    CMEGDataqv* d = dataset(static_cast<int>(datasets.GetSize()) - 1);
    CMDTrialqv* t = d->getTrialqv(0);
    EXPECT_EQ(boxes.texts(), c.warnings) << c.secondRate;
    EXPECT_DOUBLE_EQ(d->getMEGRecordInfoqv()->sampleRate, 1000.0);
    ASSERT_EQ(t->getChannel(1)->getTotalSample(), 1000);
    const double* second = t->getChannel(1)->getDataWave();
    // The block's own last count, 4 at 1 pT, must still be in its place at 4000 fT, whether or not
    // padding follows it.
    EXPECT_DOUBLE_EQ(second[c.secondSamples - 1], 4000.0);
    // A block of 998 samples fills indices 0 to 997; the two up to the common length of 1000 are
    // zeros.
    if (c.secondSamples < 1000) {
      EXPECT_DOUBLE_EQ(second[998], 0.0);
      EXPECT_DOUBLE_EQ(second[999], 0.0);
    }
  }
}

// The block for position 2 announces no samples and gives no channel. It also does not count as a
// changed sample number, since no message appears. The channels that remain keep the position and
// channel numbers of their own headers in their names.
TEST_F(AscRead, EmptyBlocksAreDroppedAndAPositionOffTheGridHasNoSensor) {
  const std::string text = ascBlock(1, 4, 3, "500", "1", {1, 2, 3}) + ascBlock(2, 2, 0, "500", "1", {}) +
                           ascBlock(5, 1, 3, "500", "1", {7, 8, 9});
  ASSERT_EQ(read(text), 1);
  EXPECT_EQ(names(), (std::vector<CString>{"Mcg1N4", "Mcg5N1"}));
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_DOUBLE_EQ(channel(0)->getDataWave()[1], 2000.0);
  // Channel 4 of position 1 lies 40 below channel 1 of the same position, which the grid test
  // above finds at third coordinate 100.
  EXPECT_EQ(position(channel(0)), (std::vector<double>{20, 120, 60}));
  // Position 5 lies outside the grid: a MEG channel without a sensor position.
  EXPECT_EQ(channel(1)->getChannelType(), 100);
  // Code that uses the sensor of a MEG channel has to allow for null: the channel type alone does
  // not promise a position.
  EXPECT_EQ(channel(1)->getMEGSensorqv(), nullptr);
  EXPECT_DOUBLE_EQ(channel(1)->getDataWave()[2], 9000.0);
}

// The expected wave of a block announcing 1000 samples but holding the counts 1 to 10 at 1 pT:
// 1000 to 10000 fT, followed by 990 zeros.
std::vector<double> tenThenZeros() {
  std::vector<double> v(1000, 0.0);
  for (int i = 0; i < 10; ++i) v[static_cast<size_t>(i)] = 1000.0 * (i + 1);
  return v;
}

// A block ends early at a line that is no integer or at the file's end: it keeps the counts it
// holds, the rest stay 0, and the line that ended it is read as the next block's header.
TEST_F(AscRead, AShortBlockKeepsWhatItHoldsAndTheBlocksAfterIt) {
  const std::string good = ascBlock(1, 1, 3, "500", "1", {1, 2, 3});
  std::string cut = good + ascBlock(1, 2, 3, "500", "1", {4, 5, 6});
  // Removes "6" with its CR and LF, so the file ends right after the line of count 5, and the
  // third sample of the last block has to be 0.
  cut.resize(cut.size() - 3);  // the last count and its line end
  struct Case {
    const char* what;
    std::string text;
    std::vector<CString> names;
    std::vector<std::vector<double>> values;
  };
  // In the first case the header of the following block ends the short one and must not be lost.
  // The second channel announces 3 samples but is 4 long, because the channels of a trial share
  // the largest announced count.
  const Case cases[] = {
      {"a block shorter than announced, then the next block", ascBlock(1, 4, 4, "500", "1", {1, 2}) + good,
       {"Mcg1N4", "Mcg1N1"}, {{1000, 2000, 0, 0}, {1000, 2000, 3000, 0}}},
      {"the file cut inside its last block", cut, {"Mcg1N1", "Mcg1N2"}, {{1000, 2000, 3000}, {4000, 5000, 0}}},
      // Far fewer bytes than the announced count: still the values it holds, then zeros.
      {"one block announcing 1000 that holds 10", ascBlock(1, 1, 1000, "500", "1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
       {"Mcg1N1"}, {tenThenZeros()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // RemoveAll drops the pointers without deleting what they point to, so the datasets of the
    // previous case are deleted first, through their real type. An empty array also lets the size
    // check below see this case alone.
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
    datasets.RemoveAll();
    boxes.clear();
    ASSERT_EQ(read(c.text), 1);
    ASSERT_EQ(datasets.GetSize(), 1);
    EXPECT_EQ(names(), c.names);
    for (size_t i = 0; i < c.values.size(); ++i) {
      // The length checked is the announced one, or the largest of them, not the number of counts
      // found in the file.
      ASSERT_EQ(channel(static_cast<int>(i))->getTotalSample(), static_cast<INT64>(c.values[i].size()));
      for (size_t j = 0; j < c.values[i].size(); ++j)
        EXPECT_DOUBLE_EQ(channel(static_cast<int>(i))->getDataWave()[j], c.values[i][j]) << i << " " << j;
    }
  }
}

// What cannot be read is refused with its reason; the dataset the facade made stays in the
// caller's array, without a trial, for the caller to discard.
TEST_F(AscRead, AFileThatCannotBeReadIsRefusedWithItsReason) {
  const std::string good = ascBlock(1, 1, 3, "500", "1", {1, 2, 3});
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // The block number in a reason is the block's place in the file, counted from 1, not its
  // position: the last two cases report block 1 with Position=2. One bad block refuses the whole
  // file, even after a good one. A nan rate needs care because it compares false with any number,
  // so a test for "not above 0" catches it where "0 or less" would not. 1e999 exceeds the range of
  // a double and reads as infinite.
  const Case cases[] = {
      {"no block", "no header here\r\n12\r\n", "it holds no data block"},
      {"a rate of 0", good + ascBlock(2, 1, 3, "0", "1", {1, 2, 3}),
       "block 2 (Position=2, Channel=1) has no sampling rate above 0"},
      {"a rate that is no number", ascBlock(2, 1, 3, "nan", "1", {1, 2, 3}),
       "block 1 (Position=2, Channel=1) has no sampling rate above 0"},
      {"an infinite calibration", ascBlock(2, 1, 3, "500", "1e999", {1, 2, 3}),
       "block 1 (Position=2, Channel=1) has no usable calibration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    // The facade appends a dataset even for a refused file, so the old size is the index of the
    // one this call adds.
    const INT_PTR before = datasets.GetSize();
    EXPECT_EQ(read(c.text), 0);
    ASSERT_EQ(datasets.GetSize(), before + 1);
    EXPECT_EQ(dataset(static_cast<int>(before))->getTotalTrial(), 0);
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().back(), CString("Can't read MCG file heart: ") + CString(c.reason) + CString("."));
  }
}

TEST_F(AscRead, RefusedFilesAddNoTrial) {
  // Missing: no message.
  EXPECT_EQ(face.sendPathReadData2HdPa(dir.file("missing.asc"), &datasets, &doc, nullptr), 0);
  // A path that does not exist returns 0 silently, unlike the folder below, which exists but
  // cannot be opened and is reported.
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
  // As doubles, the announced 2000000000 samples would take 16 GB, for a file of three counts.
  // This is refused, whereas a block announcing 1000 and holding 10 is read and padded with zeros.
  EXPECT_EQ(read(ascBlock(1, 1, 2000000000, "1000", "1", {1, 2, 3})), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Reading trigger error!"}));
  // Each call appended its dataset before reading; none holds a trial.
  ASSERT_EQ(datasets.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dataset(i)->getTotalTrial(), 0) << i;
}

// Covers a file that opens and then fails on its first read, which an ordinary file on disk hardly
// does on demand. The link relies on the /proc file system of Linux. The failure gives the same
// message as the block with far too large a count.
TEST_F(AscRead, AFileThatFailsWhileReadingSaysSo) {
  // The memory file of the process opens but refuses a read at offset 0.
  std::filesystem::create_symlink("/proc/self/mem", dir.path() + "/broken.asc");
  EXPECT_EQ(face.sendPathReadData2HdPa(dir.file("broken.asc"), &datasets, &doc, nullptr), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Reading trigger error!"}));
  ASSERT_EQ(datasets.GetSize(), 1);
  EXPECT_EQ(dataset()->getTotalTrial(), 0);
}

// ---- .lvm -----------------------------------------------------------------------------------

// Rows of `channels` values: row r, channel c holds (r + 1) x (c + 1) x 0.0027 (volts).
std::vector<std::vector<double>> rows(size_t count, size_t channels, size_t first = 0) {
  std::vector<std::vector<double>> out(count, std::vector<double>(channels));
  for (size_t r = 0; r < count; ++r)
    for (size_t c = 0; c < channels; ++c) out[r][c] = static_cast<double>((first + r + 1) * (c + 1)) * 0.0027;
  return out;
}

// The sound file that many tests below start from and change in one respect: three voltage
// channels in one segment of four rows. Several of them search its text for exact pieces, so a
// change here or in the writer's number format affects them too.
lvmfix::Lvm threeSensors() {
  lvmfix::Lvm f;
  f.names = {"cDAQ1Mod1/ai0", "cDAQ1Mod1/ai1", "cDAQ1Mod1/ai2"};
  f.units = {"Volts", "Volts", "Volts"};
  f.segments = {rows(4, 3)};
  return f;
}

class LvmRead : public ReaderTest {
 protected:
  int read(const std::string& text) { return face.sendPathReadData2HdPa(write("heart.lvm", text), &datasets, &doc, nullptr); }
  CFaceMcgReadqv face;
};

// The file has three columns of data but four channels result, because the time axis becomes
// channel 0. Sensor names lose the part before the slash.
TEST_F(LvmRead, ColumnsBecomeATimeChannelAndMegChannelsOnTheSixteenPointGrid) {
  ASSERT_EQ(read(threeSensors().text()), 1);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(names(), (std::vector<CString>{"Time", "ai0", "ai1", "ai2"}));
  EXPECT_EQ(channel(0)->getChannelType(), 700);
  EXPECT_EQ(channel(0)->getGeomType(), 0);
  EXPECT_EQ(channel(0)->getMEGSensorqv(), nullptr);
  // The time channel takes no grid point: the first sensor, channel 1, gets the first one. Hence
  // the index i - 1 below.
  const std::vector<std::vector<double>> where = {{20, 120, 60}, {60, 120, 60}, {20, 120, 20}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(channel(i)->getChannelType(), 100);
    EXPECT_EQ(position(channel(i)), where[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(channel(i)->getMEGSensorqv()->getOpmModel()->dewarCells[0].auxInt1, 2);
  }
  // Volts of the 2.7 V/nT sensors in femtotesla; the time stays in seconds.
  EXPECT_NEAR(channel(0)->getDataWave()[3], 0.003, 1e-12);
  // Row 1 of the first sensor is 0.0027 V, which is 0.001 nT or 1000 fT. Row 2 of the second is 2
  // x 2 x 0.0027 V and gives 4000 fT, and row 4 of the third gives 12000 fT.
  EXPECT_NEAR(channel(1)->getDataWave()[0], 1000.0, 1e-9);
  EXPECT_NEAR(channel(2)->getDataWave()[1], 4000.0, 1e-9);
  EXPECT_NEAR(channel(3)->getDataWave()[3], 12000.0, 1e-9);
  CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  // The count includes the time channel.
  EXPECT_EQ(info->channels, 4);
  EXPECT_EQ(info->samplesPerTrial, 4);
  // The file's own interval, not rows over the time they span (which would give 1333 Hz).
  EXPECT_DOUBLE_EQ(info->sampleRate, 1000.0);
}

// The cases differ in notation and not in content, so one set of expectations serves them all.
// Without an X column the times must come from the interval in the header, and without unit labels
// the values still have to be taken as volts.
TEST_F(LvmRead, EveryWayLabviewWritesTheFileReadsToTheSameChannels) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*change)(lvmfix::Lvm&);
  };
  const Case cases[] = {
      {"as written", [](lvmfix::Lvm&) {}},
      {"line feeds only", [](lvmfix::Lvm& f) { f.lineEnd = "\n"; }},
      {"no X column", [](lvmfix::Lvm& f) { f.xColumns = "No"; }},
      {"an X column per channel", [](lvmfix::Lvm& f) { f.xColumns = "Multi"; }},
      {"decimal commas", [](lvmfix::Lvm& f) { f.decimal = ','; }},
      {"comma separated", [](lvmfix::Lvm& f) { f.separator = ','; }},
      {"no comment column", [](lvmfix::Lvm& f) { f.commentColumn = false; }},
      {"no unit labels", [](lvmfix::Lvm& f) { f.units.clear(); }},
      {"two segments, each with its header",
       [](lvmfix::Lvm& f) { f.segments = {rows(2, 3), rows(2, 3, 2)}; }},
      {"two segments under the first header only",
       [](lvmfix::Lvm& f) {
         f.multiHeadings = false;
         // The second segment has one row and no header of its own. It starts at row 4 of the
         // sequence, so the joined channels hold the same four samples as the unchanged file.
         f.segments = {rows(3, 3), rows(1, 3, 3)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one change does not carry over into the next.
    lvmfix::Lvm f = threeSensors();
    c.change(f);
    boxes.clear();
    ASSERT_EQ(read(f.text()), 1) << (boxes.texts().empty() ? std::string() : boxes.texts().back().toUtf8());
    CMEGDataqv* d = dataset(static_cast<int>(datasets.GetSize()) - 1);
    CMDTrialqv* t = d->getTrialqv(0);
    ASSERT_EQ(t->getTotalChannel(), 4);
    EXPECT_EQ(t->getChannel(3)->getSensorTypeName(), CString("ai2"));
    ASSERT_EQ(t->getChannel(0)->getTotalSample(), 4);
    EXPECT_DOUBLE_EQ(d->getMEGRecordInfoqv()->sampleRate, 1000.0);
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(t->getChannel(0)->getDataWave()[j], 0.001 * j, 1e-12) << j;
      // Here `c` is the channel number and hides the case of the outer loop. Channel 3 in the last
      // row is expected at 1000 x 4 x 3 = 12000 fT.
      for (int c = 1; c <= 3; ++c) EXPECT_NEAR(t->getChannel(c)->getDataWave()[j], 1000.0 * (j + 1) * c, 1e-9) << j;
    }
  }
}

TEST_F(LvmRead, RowsOfAnyWidthAreReadWhole) {
  // 200 channels: rows far longer than the 2047 bytes of a header line.
  lvmfix::Lvm f;
  for (int i = 0; i < 200; ++i) f.names.push_back("cDAQ1Mod1/ai" + std::to_string(i));
  f.segments = {rows(3, 200)};
  ASSERT_EQ(read(f.text()), 1);
  // The 200 sensors and the time channel.
  ASSERT_EQ(trial()->getTotalChannel(), 201);
  EXPECT_EQ(channel(200)->getSensorTypeName(), CString("ai199"));
  // The last cell of the last row: a row cut at the header line limit would lose it or split it in
  // two.
  EXPECT_NEAR(channel(200)->getDataWave()[2], 1000.0 * 3 * 200, 1e-6);
  // Past the sixteen grid points a channel is a MEG channel without a position.
  EXPECT_EQ(channel(17)->getChannelType(), 100);
  EXPECT_EQ(channel(17)->getMEGSensorqv(), nullptr);
}

TEST_F(LvmRead, ValuesAreScaledByTheirChannelsUnit) {
  struct Case {
    const char* unit;
    double femtotesla;  // of the value 0.0027
  };
  // A voltage is divided by 2.7 V per nT, so 0.0027 V is 0.001 nT or 1000 fT, and the same number
  // in mV is 1 fT. Field units are converted directly: 0.0027 nT is 2700 fT, and 0.0027 T is
  // 2.7e12 fT.
  const Case cases[] = {{"Volts", 1000}, {"V", 1000}, {"mV", 1}, {"nT", 2700}, {"pT", 2.7},
                        {"fT", 0.0027}, {"T", 2.7e12}, {"uT", 2.7e6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    lvmfix::Lvm f;
    f.names = {"cDAQ1Mod1/ai0"};
    f.units = {c.unit};
    f.segments = {{{0.0027}}};
    ASSERT_EQ(read(f.text()), 1);
    CMEGDataqv* d = dataset(static_cast<int>(datasets.GetSize()) - 1);
    // The tolerance is relative because the expected values run from 0.0027 to 2.7e12.
    EXPECT_NEAR(d->getTrialqv(0)->getChannel(1)->getDataWave()[0], c.femtotesla, 1e-9 * c.femtotesla);
  }
}

// A channel in a unit of no magnetic field ("1|0" of a digital line, "Amps") measures none: it is
// read as a miscellaneous channel without a sensor, its values and its unit as the file gives
// them, beside the sensors in femtotesla.
TEST_F(LvmRead, ChannelsInAUnitOfNoFieldKeepTheirValuesAndTheirUnit) {
  lvmfix::Lvm f = threeSensors();
  // Units are judged per channel: the first stays a sensor scaled to femtotesla while its
  // neighbours are left alone.
  f.units = {"Volts", "1|0", "Amps"};
  ASSERT_EQ(read(f.text()), 1);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(names(), (std::vector<CString>{"Time", "ai0", "ai1", "ai2"}));
  EXPECT_EQ(channel(1)->getChannelType(), 100);
  EXPECT_NEAR(channel(1)->getDataWave()[0], 1000.0, 1e-9);
  const struct {
    int index;
    const char* unit;
  } others[] = {{2, "1|0"}, {3, "Amps"}};
  for (const auto& o : others) {
    SCOPED_TRACE(o.unit);
    CMDChannelqv* c = channel(o.index);
    EXPECT_EQ(c->getChannelType(), 632);
    EXPECT_FALSE(c->isMEGChannel());
    EXPECT_EQ(c->getMEGSensorqv(), nullptr);
    EXPECT_EQ(c->getUnitShortName(), CString(o.unit));
    EXPECT_DOUBLE_EQ(c->getUnitFactor(), 1.0);
    // The channel index also gives the expected value, as sensor n holds n times 0.0027 per row:
    // channel 3 in row 2 is 2 x 3 x 0.0027 = 0.0162, unscaled.
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(c->getDataWave()[j], (j + 1) * o.index * 0.0027, 1e-12) << j;
  }
}

TEST_F(LvmRead, AFileNotAsLabviewWritesItIsRefusedWithItsReason) {
  lvmfix::Lvm f = threeSensors();
  // Replaces the first occurrence alone. The check that the piece was found matters: if the
  // writer's format changed, a case would otherwise hand the reader a sound file and fail for a
  // reason hard to see.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string good = f.text();
  lvmfix::Lvm twoSegments = f;
  twoSegments.segments = {rows(2, 3), rows(2, 3)};
  std::string otherChannels = twoSegments.text();
  // Searching from the end hits the column title in the second segment, so the two segments
  // disagree about their third channel while each is sound in itself. The name replaced is 13
  // characters long.
  otherChannels.replace(otherChannels.rfind("cDAQ1Mod1/ai2"), 13, "cDAQ1Mod1/ai9");
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // Each text departs from the sound file in one point, and the reason must name that point.
  // Announced channel counts are held against the sample counts and intervals listed, so a huge
  // number is refused by comparison, and one beyond an int is quoted in full. The first row has
  // four cells, the time and three voltages, so dropping one leaves "3 values, not 4". An extra
  // title makes six columns: X, three sensors, the added one and the comment.
  const Case cases[] = {
      {"no LabVIEW first line", good.substr(good.find('\n') + 1), "its first line is not \"LabVIEW Measurement\""},
      {"billions of channels", replaced(good, "Channels\t3", "Channels\t2147483647"),
       "its segment header announces 2147483647 channels but lists 3 sample counts and 3 sample intervals"},
      {"a channel count beyond an int", replaced(good, "Channels\t3", "Channels\t99999999999"),
       "its segment header announces 99999999999 channels but lists 3 sample counts and 3 sample intervals"},
      {"a negative channel count", replaced(good, "Channels\t3", "Channels\t-1"),
       "its Channels line gives no channel count"},
      {"fewer sample counts than channels", replaced(good, "Samples\t4\t4\t4", "Samples\t4\t4"),
       "its segment header announces 3 channels but lists 2 sample counts and 3 sample intervals"},
      {"unequal sample counts", replaced(good, "Samples\t4\t4\t4", "Samples\t4\t4\t5"),
       "its channels hold different numbers of samples"},
      {"a row with a value missing", replaced(good, "\t0.005400\t0.008100", "\t0.005400"),
       "row 1 of a segment holds 3 values, not 4"},
      {"a row with a value too many", replaced(good, "\t0.005400\t0.008100", "\t0.005400\t0.008100\t1\t2"),
       "row 1 of a segment holds 6 values, not 4"},
      {"a cell that is no number", replaced(good, "0.005400", "0.00x400"),
       "row 1 of a segment holds \"0.00x400\", which is no number"},
      {"cut inside the file header", good.substr(0, good.find("Operator")),
       "its file header does not end with ***End_of_Header***"},
      {"cut inside the segment header", good.substr(0, good.find("X0")),
       "a segment header does not end with ***End_of_Header***"},
      {"an interval of 0", replaced(good, "Delta_X\t0.001000\t0.001000\t0.001000", "Delta_X\t0\t0\t0"),
       "its Delta_X line holds an interval that is not above 0"},
      {"unequal intervals", replaced(good, "Delta_X\t0.001000\t0.001000\t0.001000", "Delta_X\t0.001\t0.001\t0.002"),
       "its channels are sampled at different intervals"},
      {"a spectrum", replaced(good, "X_Dimension\tTime", "X_Dimension\tFrequency"),
       "its X dimension is \"Frequency\", not time"},
      {"titles of other columns", replaced(good, "\tComment", "\tai3\tComment"),
       "its column titles name 6 columns, not the 4 of its 3 channels"},
      {"segments of other channels", otherChannels, "its segments do not hold the same channels at the same interval"},
      {"an unknown separator", replaced(good, "Separator\tTab", "Separator\tSemicolon"),
       "its separator \"Semicolon\" is neither Tab nor Comma"},
      {"commas for both", replaced(replaced(good, "Separator\tTab", "Separator\tComma"), "Decimal_Separator\t.",
                                   "Decimal_Separator\t,"),
       "it separates both its columns and its decimals with commas"},
      {"cut after its column titles", good.substr(0, good.find("Comment") + 9), "it holds no samples"},
      {"no samples at all", replaced(good.substr(0, good.find("Comment") + 9), "Samples\t4\t4\t4", "Samples\t0\t0\t0"),
       "it holds no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    const INT_PTR before = datasets.GetSize();
    EXPECT_EQ(read(c.text), 0);
    ASSERT_EQ(datasets.GetSize(), before + 1);
    EXPECT_EQ(dataset(static_cast<int>(before))->getTotalTrial(), 0);
    // One message per refusal, where the .asc test above looks at the last message alone.
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].toUtf8(), std::string("Can't read LabVIEW measurement file heart: ") + c.reason + ".");
  }
}

// A file cut short (its last segment short of the rows its header announces, its last line cut
// inside a row), or a segment short of its rows before the next one: the whole rows are read,
// none is made up, and one message says what was dropped. A last line without its line end is
// the last row when it holds every value and completes its segment; in a segment short of its
// rows it is a row cut short, however well its numbers read.
TEST_F(LvmRead, FilesCutShortKeepTheirWholeRowsAndSayWhatWasDropped) {
  const std::string good = threeSensors().text();
  lvmfix::Lvm two = threeSensors();
  // The second segment continues with rows 4 to 6, so the six rows joined still form one unbroken
  // sequence.
  two.segments = {rows(3, 3), rows(3, 3, 3)};
  std::string shortFirst = two.text();
  // The first match lies in the first segment's header, which then announces 5 rows while 3
  // follow. The second header stays correct, so the shortage is in the middle of the file and not
  // at its end.
  shortFirst.replace(shortFirst.find("Samples\t3\t3\t3"), 14, "Samples\t5\t5\t5");
  std::string announced = good;
  // The single segment now announces one row more than the four it holds.
  announced.replace(announced.find("Samples\t4\t4\t4"), 14, "Samples\t5\t5\t5");
  const std::string prefix = "The LabVIEW measurement file heart ";
  struct Case {
    const char* what;
    std::string text;
    size_t rows;
    std::string said;  // empty: nothing
  } cases[] = {
      {"fewer rows than announced", announced, 4,
       "is cut short: its last segment ends after 4 of the 5 rows its header announces; the 4 whole rows are read and "
       "the rest were dropped."},
      {"cut inside the last row's last value", announced.substr(0, announced.size() - 4), 3,
       "is cut short: its last segment ends after 3 of the 5 rows its header announces, inside a row; the 3 whole rows "
       "are read and the rest were dropped."},
      {"cut inside the last row's first value", good.substr(0, good.rfind("0.003000") + 4), 3,
       "is cut short: its last segment ends after 3 of the 4 rows its header announces, inside a row; the 3 whole rows "
       "are read and the rest were dropped."},
      {"a first segment short of its rows", shortFirst, 6,
       "holds a segment with 3 of the 5 rows its header announces; the rows it holds are read."},
      {"no line end after the last row", good.substr(0, good.size() - 2), 4, ""},
      {"no line end after a row short of the announced ones", announced.substr(0, announced.size() - 2), 3,
       "is cut short: its last segment ends after 3 of the 5 rows its header announces, inside a row; the 3 whole rows "
       "are read and the rest were dropped."},
      {"whole", good, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier datasets are removed so that the channels looked at next belong to this case.
    clearDatasets();
    boxes.clear();
    ASSERT_EQ(read(c.text), 1) << (boxes.texts().empty() ? std::string() : boxes.texts().back().toUtf8());
    ASSERT_EQ(channel(0)->getTotalSample(), static_cast<INT64>(c.rows));
    // The rows read are the file's: the last sensor's last value is that row's.
    const double volts = static_cast<double>(c.rows) * 3 * 0.0027;
    // The last sensor holds 3000 fT per row number: 4 rows end at 12000 and the 6 rows of two
    // segments at 18000. A partial row read as a whole one would miss this.
    EXPECT_NEAR(channel(3)->getDataWave()[c.rows - 1], volts / 0.0027 * 1000, 1e-6);
    if (c.said.empty()) {
      EXPECT_TRUE(boxes.texts().empty());
      continue;
    }
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].toUtf8(), prefix + c.said);
  }
}

// Changes two sound files in many small ways and accepts two outcomes: a refusal or a complete
// read. The second file combines line feeds, no X column, decimal commas and two segments, so that
// damage also reaches the code for those forms.
TEST_F(LvmRead, DamagedCopiesAreRefusedWithAMessageOrReadWhole) {
  lvmfix::Lvm plain = threeSensors();
  plain.segments = {rows(40, 3)};
  lvmfix::Lvm other = plain;
  other.lineEnd = "\n";
  other.xColumns = "No";
  other.decimal = ',';
  other.multiHeadings = true;
  other.segments = {rows(20, 3), rows(20, 3, 20)};
  int refused = 0;
  for (const lvmfix::Lvm* fixture : {&plain, &other}) {
    for (const testsupport::Mutant& m : testsupport::makeTextMutants(fixture->text(), 150, 77)) {
      SCOPED_TRACE(m.what);
      clearDatasets();
      // A new recorder for each mutant, so that the messages checked belong to this read alone.
      testsupport::MessageBoxRecorder shown(IDNO);
      const int result = read(std::string(m.bytes.begin(), m.bytes.end()));
      refused += result == 0;
      expectRefusedOrWhole(result, shown, 0);
    }
  }
  // Guards the test itself: if no mutant were refused, the damage would not be reaching the checks
  // of the reader.
  EXPECT_GT(refused, 0);
}

TEST_F(AscRead, DamagedCopiesAreRefusedWithAMessageOrReadWhole) {
  std::string text;
  // Four blocks of 50 samples, one for each position of the grid. Position p holds the count 10 x
  // p at 0.5 pT, thus 5000 x p fT, so the blocks differ in value as well as in name.
  for (int p = 1; p <= 4; ++p) text += ascBlock(p, p + 2, 50, "1000.0", "0.5", repeated(50, 10 * p));
  int refused = 0;
  for (const testsupport::Mutant& m : testsupport::makeTextMutants(text, 300, 78)) {
    SCOPED_TRACE(m.what);
    clearDatasets();
    testsupport::MessageBoxRecorder shown(IDNO);
    const int result = read(std::string(m.bytes.begin(), m.bytes.end()));
    // The comparison adds 1 for a refused copy and 0 for one that was read.
    refused += result == 0;
    expectRefusedOrWhole(result, shown, 0);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
