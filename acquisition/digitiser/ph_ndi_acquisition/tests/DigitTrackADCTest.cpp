// The serial digitiser reader: dispatch by tracker kind, the optical trackers that are not
// available, pushed points and their ownership, the point ring, the stage dispatch with the
// track wrap, and Fastrak readings from a pty peer (blocking reads woken by a stop).
#include "acquisition/digitiser/ph_ndi_acquisition/DigitTrackADC.h"

#include "NdiTestUtil.h"
#include "acquisition/ports/serial_port/DigTrkCommandHandl.h"
#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"
#include "comm/testing/PtyPeer.h"
#include "outside/ph_digital_data/DigitData.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <random>
#include <thread>

namespace {

using Clk = std::chrono::steady_clock;

double msSince(Clk::time_point t0) { return std::chrono::duration<double, std::milli>(Clk::now() - t0).count(); }

// Status 1 marks the point as valid for sendNewPt, which also takes over the heap object, so a
// test must not use or delete it after sending.
CLxyzRxyz* validPoint(double x, double y, double z) {
  auto* p = new CLxyzRxyz;
  p->x = x;
  p->y = y;
  p->z = z;
  p->status = 1;
  return p;
}

// Base fixture with a reader already attached to an empty dataset, and message boxes recorded
// instead of shown. The settings member comes first so that it is in place before the reader is
// built and goes away after it.
struct Reader : ::testing::Test {
  comm::testing::TempSettings settings;  // port objects keep their last port name there
  CDigitTrackADCqv reader;
  CDigitDataqv ds;
  testsupport::MessageBoxRecorder boxes;
  void SetUp() override { reader.setRecordDataset(&ds); }
  // Pushes one point (kind 1) and dispatches it.
  int push(double x, double y = 0, double z = 0, float* out = nullptr) {
    // The result of push is that of processNewPt: 1 when the point was filed, 0 when the stage
    // took it without filing it. The queueing itself is expected to succeed, so push does not suit
    // the rest stage, where sendNewPt answers 0.
    EXPECT_EQ(reader.sendNewPt(validPoint(x, y, z), new CPhRxxFloatSet), 1);
    return reader.processNewPt(out);
  }
};

}  // namespace

TEST_F(Reader, KindsWithoutAPortAnswerEveryPortStepWithTheKindMessage) {
  reader.setTrackerKind(DIGIT_TRACK_FASTSCAN);
  CString text;
  EXPECT_EQ(reader.readNewPt(text), -2);
  struct Case {
    const char* step;
    std::function<int()> call;
  } cases[] = {
      {"checkInit", [&] { return reader.checkInit(); }},
      {"_01", [&] { return reader._01SerialPortCloseClean(); }},
      {"_02", [&] { return reader._02SerialPortOpenInit(); }},
      {"_03", [&] { return reader._03SerialPortSetting(); }},
      {"_04", [&] { return reader._04serialPortStopReading(); }},
      {"_06", [&] { return reader._06SerialPortReadyForRead(); }},
      {"_08", [&] { return reader._08SerialPortCloseCleanReset(); }},
      {"_09", [&] { return reader._09serialPortStartReading(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Clearing before each step makes the count of 1 apply to that step alone, so a step that
    // stays silent or complains twice fails.
    boxes.clear();
    EXPECT_EQ(c.call(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Wrong Digital Tracking system?!"));
  }
  // This one stays out of the table because only its result is checked, not a message.
  EXPECT_EQ(reader._07isReady4digit(), 0);
  boxes.clear();
  EXPECT_EQ(reader.setupDigitracker(), 0);
  EXPECT_EQ(boxes.last(), CString("Unsupported hardware!?"));
}

TEST_F(Reader, TheOpticalTrackersOpenThenSayTheyAreNotAvailableAndReadNothing) {
  const struct {
    int kind;
    const char* text;
  } cases[] = {{DIGIT_TRACK_ND_ACCEDO, "ND Accedo is not available!"},
               {DIGIT_TRACK_ND_AURORA, "ND Aurora is not available!"},
               {DIGIT_TRACK_ND_POLARIS, "ND Polaris is not available!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reader.setTrackerKind(c.kind);
    boxes.clear();
    // The stage is set to a known value so that the check after the refused start shows it was
    // left unchanged.
    ds.stage = DIGIT_STAGE_START;
    EXPECT_EQ(reader.checkInit(), 1);
    EXPECT_NE(reader.commandHandler(), nullptr);
    EXPECT_EQ(reader._02SerialPortOpenInit(), 0);
    EXPECT_EQ(reader._09serialPortStartReading(0), 0) << "it never counts as started";
    EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_START);
    EXPECT_EQ(reader.setupDigitracker(), 0);
    // The four calls since the clear, from checkInit to setupDigitracker, give exactly three
    // messages between them. Adding a step above this line may change that number.
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString(c.text), CString(c.text), CString(c.text)}));
    CString text;
    EXPECT_EQ(reader.readNewPt(text), -2);
    EXPECT_EQ(reader._06SerialPortReadyForRead(), 0);
    // The reset also removes the handler, so the next kind in the loop starts without the one made
    // for this kind.
    EXPECT_EQ(reader._08SerialPortCloseCleanReset(), 1);
    EXPECT_EQ(reader.commandHandler(), nullptr);
  }
}

// Runs the same step twice, first without a handler and then with the one made by checkInitCom4ND.
// The stage is put to sensor before each run so that the move to open or to start is visible.
TEST_F(Reader, PortSettingWithAnOpticalKindAndNoHandlerSaysSoAndReturnsToStageOpen) {
  reader.setTrackerKind(DIGIT_TRACK_ND_AURORA);
  ds.stage = DIGIT_STAGE_SENSOR;
  EXPECT_EQ(reader._03SerialPortSetting(), 0);
  EXPECT_EQ(boxes.last(), CString("Serial port   is NULL"));
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_OPEN);
  ds.stage = DIGIT_STAGE_SENSOR;
  ASSERT_EQ(reader.checkInitCom4ND(0), 1);
  testsupport::DialogScript script;
  script.then([](CDialog&) {});
  EXPECT_EQ(reader._03SerialPortSetting(), 1);  // the port object and its set-up dialog
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Serial port setting")});
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_START);
}

TEST_F(Reader, ResetRemovesBothPortObjectsAndReturnsToStageOpen) {
  comm::testing::PtyPeer peer(7, false);
  ASSERT_TRUE(peer.ok());
  reader.m_strPortName = CString("COM7");
  // The handler is made before the kind changes to Fastrak, so that both port objects exist at
  // once and the reset has two to remove. The port name has to match the number given to the peer,
  // here 7.
  ASSERT_EQ(reader.checkInitCom4ND(0), 1);
  reader.setTrackerKind(DIGIT_TRACK_FASTRAK_1999);
  ASSERT_EQ(reader._02SerialPortOpenInit(), 1);
  ASSERT_NE(reader.serialPort(), nullptr);
  ds.stage = DIGIT_STAGE_SHAPE;
  EXPECT_EQ(reader._07isReady4digit(), 0) << "a dataset is set";
  EXPECT_EQ(reader._08SerialPortCloseCleanReset(), 1);
  EXPECT_EQ(reader.serialPort(), nullptr);
  EXPECT_EQ(reader.commandHandler(), nullptr);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_OPEN);
  EXPECT_TRUE(boxes.texts().empty());
}

// The results tell the cases apart: -2 for a wrong kind or a null argument, 0 for an invalid point
// or one sent at rest, 1 for a queued point.
TEST_F(Reader, PushedPointsAreTakenOnlyFromTheirKindAndAlwaysFreed) {
  // Every path deletes both objects: the leak checker of the sanitizer run sees the rest.
  reader.setTrackerKind(DIGIT_TRACK_FASTRAK_1999);
  EXPECT_EQ(reader.sendNewPt(validPoint(1, 2, 3), new CPhRxxFloatSet), -2);
  reader.setTrackerKind(DIGIT_TRACK_FASTRAK_2020);
  EXPECT_EQ(reader.sendNewPt(nullptr, new CPhRxxFloatSet), -2);
  EXPECT_EQ(reader.sendNewPt(validPoint(1, 2, 3), nullptr), -2);
  auto* invalid = validPoint(1, 2, 3);
  invalid->status = 0;
  EXPECT_EQ(reader.sendNewPt(invalid, new CPhRxxFloatSet), 0);
  ds.stage = DIGIT_STAGE_REST;
  EXPECT_EQ(reader.sendNewPt(validPoint(1, 2, 3), new CPhRxxFloatSet), 0);
  // The ring is still empty after five refused points, so the first accepted one below lands at
  // index 0.
  EXPECT_EQ(reader.writeIndex(), -1);
  ds.stage = DIGIT_STAGE_SENSOR;
  EXPECT_EQ(reader.sendNewPt(validPoint(1, 2, 3), new CPhRxxFloatSet), 1);
  EXPECT_EQ(reader.writeIndex(), 0);
}

// Starting fiducials or track points empties the ring also when no dataset is set, so no point
// of an earlier run is filed into the next dataset.
TEST_F(Reader, FiducialAndTrackStartsEmptyTheRingWithoutADataset) {
  reader.setTrackerKind(DIGIT_TRACK_FASTRAK_2020);
  ds.stage = DIGIT_STAGE_SENSOR;
  // Each start function runs in turn through a member pointer. The point is queued at the sensor
  // stage and not dispatched, so if it survived the start, processNewPt would file it as a sensor
  // once the dataset is back.
  for (auto start : {&CDigitTrackADCqv::xCheckFiducialData4NewDigit, &CDigitTrackADCqv::xCheckTrackData4NewDigit}) {
    reader.setRecordDataset(&ds);
    ASSERT_EQ(reader.sendNewPt(validPoint(1, 2, 3), new CPhRxxFloatSet), 1);
    reader.setRecordDataset(nullptr);
    EXPECT_EQ((reader.*start)(), 1);
    EXPECT_EQ(reader.writeIndex(), -1);
    reader.setRecordDataset(&ds);
    float out[3];
    EXPECT_EQ(reader.processNewPt(out), 0);
  }
  // No sensor was filed in either round, which a check of the ring indices alone would not prove.
  EXPECT_EQ(ds.sensors.lastIndex, -1);
}

TEST_F(Reader, TheRingWrapsAtOneThousandAndKeepsItsOrder) {
  reader.setTrackerKind(DIGIT_TRACK_FASTRAK_2020);
  ds.stage = DIGIT_STAGE_TRACK;
  float out[3];
  for (int i = 0; i < 2500; ++i) {
    ASSERT_EQ(push(i, 0, 0, out), 1) << i;
    ASSERT_EQ(out[0], float(i));
  }
  // 2500 points go twice round the 1000 slots and 500 further, so the last index is 499. The
  // formula does not hold for a multiple of 1000: it would give -1, the value of an empty ring.
  EXPECT_EQ(reader.writeIndex(), 2500 % 1000 - 1);
  EXPECT_EQ(reader.readIndex(), reader.writeIndex());
  EXPECT_EQ(reader.processNewPt(out), 0) << "no entry left";
  // Points queue up ahead of their dispatch and come out in order.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(reader.sendNewPt(validPoint(100 + i, 0, 0), new CPhRxxFloatSet), 1);
  // The three points were all queued before the first dispatch, so the read index has to follow on
  // its own and not jump to the newest entry.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(reader.processNewPt(out), 1);
    EXPECT_EQ(out[0], float(100 + i));
  }
  EXPECT_EQ(reader._01initDigitBuff(), 1);
  EXPECT_EQ(reader.writeIndex(), -1);
  EXPECT_EQ(reader.readIndex(), -1);
}

// Walks one dataset through the stages in order, each part relying on the stage the part before
// left behind. Changing a count of points therefore shifts everything after it.
TEST_F(Reader, PointsGoIntoTheDatasetByStage) {
  reader.setTrackerKind(DIGIT_TRACK_FASTRAK_2020);
  float out[3] = {0, 0, 0};
  // At these stages a point is taken out of the ring but filed nowhere, and it does not move the
  // stage on.
  for (int s : {DIGIT_STAGE_OPEN, DIGIT_STAGE_START, DIGIT_STAGE_STOPPED}) {
    ds.stage = s;
    EXPECT_EQ(push(1), 0);
    EXPECT_EQ(ds.stage.load(), s);
  }
  ds.stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
  EXPECT_EQ(push(1), 0) << "the first point only begins the fiducials";
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_LEFT);
  // The six fiducials get the indices 0 to 5, and the sixth ends the stage by itself.
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(push(10 + i, 1, 2, out), 1);
    EXPECT_EQ(out[0], float(10 + i));
    EXPECT_EQ(ds.currentFiducial, i);
  }
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  // The point after the last fiducial only moves the stage on to sensors. It is not filed itself,
  // which is why the 720 pushes below end at index 719 and not earlier.
  EXPECT_EQ(push(1), 0);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_SENSOR);
  for (int i = 0; i < 720; ++i) ASSERT_EQ(push(i, 0.5, 0.25, out), 1) << i;
  EXPECT_EQ(out[1], 0.5f);
  EXPECT_EQ(ds.sensors.lastIndex, 719);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_SHAPE) << "a full sensor list goes on with the shape";
  for (int i = 0; i < 9000; ++i) ASSERT_EQ(push(i), 1) << i;
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_TRACK);
  // Tracking goes round: the list starts again after its last slot.
  for (int i = 0; i < 9005; ++i) ASSERT_EQ(push(i, 0, 0, out), 1) << i;
  EXPECT_EQ(ds.trackWrapCount, 1);
  // The 9005th point, with x = 9004, is expected at index 5 after one wrap. A plain remainder by
  // 9000 would give 4, so don't derive this number that way.
  EXPECT_EQ(ds.tracks.lastIndex, 5);
  EXPECT_EQ(out[0], 9004.0f);
  EXPECT_EQ(ds.tracks.entries[5].point.x, 9004.0);
}

TEST_F(Reader, TheStageChecksAskBeforeDeletingAndRefuseAFullList) {
  // A last index of 3 means four recorded points, and -1 means an empty list, so the Yes below has
  // something to delete.
  ds.sensors.lastIndex = 3;
  boxes.answer(IDYES);
  EXPECT_EQ(reader.xCheckSensorData4NewDigit(), 1);
  EXPECT_EQ(ds.sensors.lastIndex, -1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_REST) << "a deletion leaves the stage to the caller";
  EXPECT_EQ(boxes.last(), CString("Would you like to delete all recorded sensor points?"));

  struct Case {
    bool sensors;
    int last;
    const char* full;
  } cases[] = {{true, 719, "The maximum sensor points is 720!,it is full!"},
               {false, 8999, "The maximum sensor points is 9000!,it is full!"}};
  // Each list is tried twice with the answer No. At its last index, 719 or 8999 counted from zero,
  // the check refuses with 0; at index 2 it keeps the points, answers 1 and sets the stage.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    boxes.clear();
    (c.sensors ? ds.sensors : ds.shapes).lastIndex = c.last;
    boxes.answer(IDNO);
    EXPECT_EQ(c.sensors ? reader.xCheckSensorData4NewDigit() : reader.xCheckShapeData4NewDigit(), 0);
    EXPECT_EQ(boxes.last(), CString(c.full));
    (c.sensors ? ds.sensors : ds.shapes).lastIndex = 2;
    boxes.answer(IDNO);
    EXPECT_EQ(c.sensors ? reader.xCheckSensorData4NewDigit() : reader.xCheckShapeData4NewDigit(), 1);
    EXPECT_EQ(ds.stage.load(), c.sensors ? DIGIT_STAGE_SENSOR : DIGIT_STAGE_SHAPE);
    EXPECT_EQ((c.sensors ? ds.sensors : ds.shapes).lastIndex, 2) << "kept";
  }
  ds.currentFiducial = 4;
  ds.fiducials.lastIndex = 4;
  ds.fiducialNames.Add(CString("nasion"));
  // Starting the fiducials clears the current index, the points and their names together, and it
  // sets the stage itself, unlike the confirmed sensor deletion above.
  EXPECT_EQ(reader.xCheckFiducialData4NewDigit(), 1);
  EXPECT_EQ(ds.currentFiducial, -1);
  EXPECT_EQ(ds.fiducials.lastIndex, -1);
  EXPECT_EQ(ds.fiducialNames.GetSize(), 0);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_BEGIN);
  EXPECT_EQ(reader.xCheckTrackData4NewDigit(), 1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_TRACK);
}

namespace {

// Adds a Fastrak on a pseudo terminal, opened, made ready and started in that order. A failed
// ASSERT in SetUp keeps the test body from running, so the tests can rely on a started port. As a
// member of the derived fixture, the peer is destroyed before the reader.
struct FastrakOnPeer : Reader {
  comm::testing::PtyPeer peer{7, false};
  void SetUp() override {
    Reader::SetUp();
    ASSERT_TRUE(peer.ok());
    reader.setTrackerKind(DIGIT_TRACK_FASTRAK_1999);
    reader.m_strPortName = CString("COM7");
    ASSERT_EQ(reader._02SerialPortOpenInit(), 1);
    ASSERT_EQ(reader._06SerialPortReadyForRead(), 1);
    ASSERT_EQ(reader._09serialPortStartReading(0), 1);
  }
};

}  // namespace

TEST_F(FastrakOnPeer, EachPointIsTheStylusLessTheReference) {
  // Starting the port leaves the stage at open, where points are not filed, so the test sets the
  // track stage itself.
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_OPEN);
  ds.stage = DIGIT_STAGE_TRACK;
  // The fixed seed repeats the same stations on each run, and the braces below draw their values
  // from left to right, so a failing round can be reproduced.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> pos(-60, 60), ang(-179, 179);
  CString text;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const nditest::Station stylus{pos(gen), pos(gen), pos(gen), ang(gen), ang(gen), ang(gen)};
    const nditest::Station reference{pos(gen), pos(gen), pos(gen), ang(gen), ang(gen), ang(gen)};
    const std::string bytes = nditest::fastrakReading(stylus, reference);
    ASSERT_LE(bytes.size(), 100u);
    ASSERT_TRUE(peer.send(bytes));
    ASSERT_EQ(reader.readNewPt(text), 1);
    float out[3];
    ASSERT_EQ(reader.processNewPt(out), 1);
    // What the tracker printed, to its two decimals.
    double printed[6];
    // The starred fields skip the angles and are not counted by sscanf, so six is the full number
    // of positions from both lines.
    ASSERT_EQ(std::sscanf(bytes.c_str(), "01 %lf %lf %lf %*f %*f %*f\r\n02 %lf %lf %lf", &printed[0], &printed[1],
                          &printed[2], &printed[3], &printed[4], &printed[5]),
              6);
    const CLxyzRxyz& p = ds.tracks.entries[size_t(ds.tracks.lastIndex)].point;
    // The comparison uses the printed text, not the random stations. Two decimals can shift each
    // value by 0.005 and the difference by 0.01, far more than the tolerance allows. A printed
    // 1.00 less 0.50 must give 0.50.
    EXPECT_NEAR(p.x, printed[0] - printed[3], 1e-5);
    EXPECT_NEAR(p.y, printed[1] - printed[4], 1e-5);
    EXPECT_NEAR(p.z, printed[2] - printed[5], 1e-5);
    EXPECT_NEAR(out[0], printed[0] - printed[3], 1e-4);  // as float
    // The direction is the stylus's own azimuth to one decimal, with nothing taken off for the
    // reference: 12.34 is expected as 12.3.
    EXPECT_NEAR(p.dirX, std::round(stylus.az * 10) / 10, 1e-5);
  }
  EXPECT_EQ(ds.tracks.lastIndex, 39);
}

TEST_F(FastrakOnPeer, AtRestAReadingIsTakenAndDropped) {
  ds.stage = DIGIT_STAGE_REST;
  ASSERT_TRUE(peer.send(nditest::fastrakReading({1, 2, 3, 0, 0, 0}, {0, 0, 0, 0, 0, 0})));
  CString text;
  // The result 0 means a reading arrived but was not queued, as opposed to 1 for a queued point
  // and a negative value when nothing was read.
  EXPECT_EQ(reader.readNewPt(text), 0);
  EXPECT_EQ(reader.writeIndex(), -1);
}

TEST_F(FastrakOnPeer, AReadWaitsForTheTrackerUntilAStopWakesIt) {
  CString text;
  // The read blocks on its own thread. The future waits in its destructor for that thread, so the
  // read has to end before the test can return, and text must not be touched here until then.
  auto reading = std::async(std::launch::async, [&] { return reader.readNewPt(text); });
  EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "it blocks";
  const auto t0 = Clk::now();
  EXPECT_EQ(reader._04serialPortStopReading(), 1);
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_LE(reading.get(), 0);
  // The time covers the stop and the waking of the reader together.
  EXPECT_LT(msSince(t0), 500.0);
  // A stopped port answers at once and says it read nothing; starting again reads again.
  EXPECT_EQ(reader.readNewPt(text), -1);
  // After a stop the start step alone is enough; the port does not have to be opened or made ready
  // again.
  ASSERT_EQ(reader._09serialPortStartReading(0), 1);
  ds.stage = DIGIT_STAGE_SENSOR;
  ASSERT_TRUE(peer.send(nditest::fastrakReading({1, 2, 3, 0, 0, 0}, {0.5, 0.5, 0.5, 0, 0, 0})));
  EXPECT_EQ(reader.readNewPt(text), 1);
}

TEST_F(FastrakOnPeer, AStepOnTheDeviceDuringABlockedReadInterruptsItInsteadOfWaiting) {
  CString text;
  auto reading = std::async(std::launch::async, [&] { return reader.readNewPt(text); });
  // Gives the other thread time to get into its blocking read, so that the step below really meets
  // a read in progress.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto t0 = Clk::now();
  EXPECT_EQ(reader._06SerialPortReadyForRead(), 1);
  // The time is taken before waiting for the reader, so it limits how long the step itself may be
  // held up by the blocked read.
  EXPECT_LT(msSince(t0), 500.0);
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_LE(reading.get(), 0);
  // The interruption does not stay: the next read takes the next reading.
  ds.stage = DIGIT_STAGE_SENSOR;
  ASSERT_TRUE(peer.send(nditest::fastrakReading({1, 2, 3, 0, 0, 0}, {0.5, 0.5, 0.5, 0, 0, 0})));
  // No start step is needed here, in contrast to the case after a stop: the interruption ends the
  // one read and leaves the port started.
  EXPECT_EQ(reader.readNewPt(text), 1);
}
