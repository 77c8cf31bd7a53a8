/*
 * Checks the digitiser reader all the way from the console that supplies raw points to the dataset
 * that stores them. readNewPt() and sendNewPt() write points into a ring, and processNewPt() takes
 * them out, stores them by the dataset's stage and moves that stage on. The fixture's tests use
 * scripted points and exact counts, while the AdcPhComRun tests read frames from a simulated
 * tracker or a serial peer. The connection factory is static, so it is set before the reader makes
 * its console and emptied again for the tests that follow.
 */
#include "acquisition/digitiser/ph_digital_acquisition/AdcPhCom.h"

#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "outside/ph_digital_data/DigitData.h"
#include "pdi/PDI.h"
#include "pdi/SimTracker.h"
#include "pdi/testing/LibertyPtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using testsupport::MessageBoxRecorder;

namespace {

// A console that hands out scripted points (x = running number) and counts its calls.
class ScriptedConnection : public CPhConnectionCtl {
 public:
  // Lives outside the connection, so the counts can still be read after clean() has dropped the
  // connection.
  struct Counts {
    std::atomic<int> reads{0}, connects{0}, disconnects{0}, stops{0}, stylusStarts{0};
  };
  explicit ScriptedConnection(Counts& c) : m_c(c) {}
  bool create() override { return true; }
  void setOwner(CDialog*) override {}
  void show() override {}
  void connectDevice() override { ++m_c.connects; }
  void disconnectDevice() override { ++m_c.disconnects; }
  void stopCapture() override { ++m_c.stops; }
  void stopContinuousPno() override {}
  void stopTcpExport() override {}
  void startStylusPno() override { ++m_c.stylusStarts; }
  void stopStylusPno() override {}
  int readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString& text) override {
    // The number is taken before the counter goes up, so the first point has x = 0; with receiver
    // 2 left at zero, makePoint() gives that same x.
    const int n = m_c.reads++;
    pair.zeroPts();
    pair.receiver1.x = n;
    pair.receiver2.x = 0;
    phparse::makePoint(pair, point);
    text = CString("frame");
    return 1;
  }

 private:
  Counts& m_c;
};

// A console on a PDI device (the simulated USB tracker or a serial peer).
class PdiConnection : public CPhConnectionCtl {
 public:
  explicit PdiConnection(int comPort = 0) {
    if (comPort) m_serial.SetPDISerialPort(comPort);
    m_dev.SetSerialIF(&m_serial);
    m_list.Empty();
    // connectDevice() sends this list to the device and readPoint() decodes the frames with it, so
    // both must use the same list or the fields would be read at the wrong places.
    for (int i : {9, 8, 2, 4, 1}) m_list.Append(i);
  }
  bool create() override { return true; }
  void setOwner(CDialog*) override {}
  void show() override {}
  void connectDevice() override {
    if (m_dev.DiscoverCnx() > 0 || m_dev.CnxReady()) {
      m_dev.SetSDataList(-1, m_list);
      m_dev.SetPnoBuffer(m_buffer.data(), DWORD(m_buffer.size()));
    }
  }
  void disconnectDevice() override { m_dev.Disconnect(); }
  void stopCapture() override {}
  void stopContinuousPno() override { m_dev.StopContPno(); }
  void stopTcpExport() override {}
  void startStylusPno() override {}
  void stopStylusPno() override { m_dev.StopStylusPno(); }
  int readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString& text) override {
    // Zeroed first, so a failed read or a lone station leaves an invalid point, which the reader
    // refuses although this method returns 1.
    point.zeroPt();
    pair.zeroPts();
    BYTE* frame = nullptr;
    DWORD size = 0;
    if (!m_dev.ReadSinglePnoBuf(frame, size)) return 1;
    int index = 0;
    long damaged = -1;
    CPhRxFloatSet scratch;
    // The index goes up after each decoded station, so the last lambda gives receiver1 for the
    // first, receiver2 for the second and a scratch set for any more. With station 2 missing it
    // ends at 1 and makePoint() is not run, as there is nothing to subtract.
    phparse::walkFrames(
        frame, size, m_list,
        [&](const CString& line, bool, const CPhRxFloatSet&) {
          text += line;
          ++index;
          return true;
        },
        damaged, 0, [&]() -> CPhRxFloatSet& { return index == 0 ? pair.receiver1 : index == 1 ? pair.receiver2 : scratch; });
    if (index >= 2) phparse::makePoint(pair, point);
    return 1;
  }
  bool connected() const { return m_dev.CnxReady(); }

 private:
  // Declared before m_dev, so it is destroyed after the device that was given a pointer to it.
  CPDIser m_serial{PI_BAUD_115200, PI_PARITY_NONE, TRUE};
  CPDIdev m_dev;
  CPDImdat m_list;
  std::vector<BYTE> m_buffer = std::vector<BYTE>(65536);
};

class AdcPhComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CAdcPhCom::setConnectionFactory([this] { return std::make_unique<ScriptedConnection>(counts); });
  }
  // The factory is static and its lambda captures this fixture, so it must not stay set after the
  // test.
  void TearDown() override { CAdcPhCom::setConnectionFactory({}); }
  ScriptedConnection::Counts counts;
  MessageBoxRecorder boxes{IDNO};
  CDigitDataqv ds;
};

}  // namespace

TEST_F(AdcPhComTest, WithoutConsoleReadsGiveMinusTwoAndCreationFailureIsShown) {
  CAdcPhComqv reader;
  CString text;
  EXPECT_EQ(reader.readNewPt(text), -2);
  EXPECT_EQ(reader.sendNewPt(new CLxyzRxyz(), new CPhRxxFloatSet()), -2);  // both freed
  struct Failing : ScriptedConnection {
    using ScriptedConnection::ScriptedConnection;
    bool create() override { return false; }
  };
  CAdcPhCom::setConnectionFactory([this] { return std::make_unique<Failing>(counts); });
  EXPECT_EQ(reader.setupDigitracker(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("CReate for Polhemus failed "));
}

// The first point written and read is entry 0; stage 2 only starts the fiducials; stage 14
// still reads a frame but stores nothing.
TEST_F(AdcPhComTest, RingStartsAtEntryZeroAndStagesDispatch) {
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  EXPECT_EQ(ds.inUse, 1);
  ASSERT_EQ(reader.setupDigitracker(), 1);
  reader._01initDigitBuff();
  ds.stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
  CString text;
  ASSERT_EQ(reader.readNewPt(text), 1);
  EXPECT_EQ(text, CString("Polhemus2020 Read id:0 \n"));
  EXPECT_EQ(reader.writeIndex(), 0);
  EXPECT_EQ(reader.entry(0).text, CString("frame"));
  float out[3] = {-1, -1, -1};
  // This point is used up to start the fiducials: the read index moves to 0 and the stage to LEFT,
  // but nothing is stored. The second call also gives 0, for another reason: the ring is empty, so
  // the index stays.
  EXPECT_EQ(reader.processNewPt(out), 0);
  EXPECT_EQ(reader.readIndex(), 0);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_LEFT);
  EXPECT_EQ(reader.processNewPt(out), 0);  // nothing new
  EXPECT_EQ(reader.readIndex(), 0);

  ASSERT_EQ(reader.readNewPt(text), 1);
  ASSERT_EQ(reader.processNewPt(out), 1);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(ds.currentFiducial, 0);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_RIGHT);

  ds.stage = DIGIT_STAGE_REST;
  // The extra read shows that the console is still asked, and the unchanged write index that the
  // point is thrown away.
  const int reads = counts.reads;
  EXPECT_EQ(reader.readNewPt(text), 0);
  EXPECT_EQ(counts.reads, reads + 1);
  EXPECT_EQ(reader.writeIndex(), 1);
}

TEST_F(AdcPhComTest, SendNewPtStoresValidPointsOnly) {
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  ASSERT_EQ(reader.setupDigitracker(), 1);
  ds.stage = DIGIT_STAGE_SENSOR;
  auto* invalid = new CLxyzRxyz();
  invalid->zeroPt();
  EXPECT_EQ(reader.sendNewPt(invalid, new CPhRxxFloatSet()), 0);
  EXPECT_EQ(reader.writeIndex(), -1);
  EXPECT_EQ(reader.sendNewPt(nullptr, new CPhRxxFloatSet()), -2);
  auto* raw = new CPhRxxFloatSet();
  raw->zeroPts();
  raw->receiver1.x = 3;
  raw->receiver1.y = 4;
  raw->receiver2.y = 1;
  auto* pt = new CLxyzRxyz();
  // Receiver 1 minus receiver 2 gives (3, 4 - 1, 0) = (3, 3, 0), the x and y expected below.
  phparse::makePoint(*raw, *pt);
  EXPECT_EQ(reader.sendNewPt(pt, raw), 1);
  EXPECT_EQ(reader.entry(0).text, CString());
  float out[3];
  ASSERT_EQ(reader.processNewPt(out), 1);
  EXPECT_EQ(out[0], 3.0f);
  EXPECT_EQ(out[1], 3.0f);
  EXPECT_EQ(ds.sensors.lastIndex, 0);
}

// The point's validity is its status, not its position or rotation flags.
TEST_F(AdcPhComTest, SendNewPtTellsValidityByTheStatus) {
  struct Case {
    int status;
    BYTE posFlag, rotFlag;
    int expected;
  };
  // The first case has its flags set but status 0 and is refused; the second has the reverse and
  // is stored. A new reader for each case keeps the write index starting at -1.
  for (const Case c : {Case{0, 1, 1, 0}, Case{1, 0, 0, 1}, Case{1, 1, 1, 1}}) {
    CAdcPhComqv reader;
    reader.setRecordDataset(&ds);
    ASSERT_EQ(reader.setupDigitracker(), 1);
    ds.stage = DIGIT_STAGE_SENSOR;
    auto* pt = new CLxyzRxyz();
    pt->zeroPt();
    pt->status = c.status;
    pt->flag[0] = c.posFlag;
    pt->flag[1] = c.rotFlag;
    EXPECT_EQ(reader.sendNewPt(pt, new CPhRxxFloatSet()), c.expected) << c.status << int(c.rotFlag);
    EXPECT_EQ(reader.writeIndex(), c.expected ? 0 : -1);
  }
}

// A writer 1,000 entries ahead is refused instead of overwriting unread points, so a reader
// running beside it sees every stored point once and in order.
TEST_F(AdcPhComTest, RingKeepsOrderAndNeverOverwritesUnreadEntries) {
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  ASSERT_EQ(reader.setupDigitracker(), 1);
  ds.stage = DIGIT_STAGE_TRACK;
  CString text;
  // With nobody taking points out, the ring fills exactly; the next read is refused and counted,
  // and the values 0 to kRingSize - 1 must still be intact.
  for (int i = 0; i < CAdcPhCom6Record::kRingSize; ++i) ASSERT_EQ(reader.readNewPt(text), 1);
  EXPECT_EQ(reader.readNewPt(text), 0);
  EXPECT_EQ(reader.droppedPoints(), 1);
  float out[3];
  for (int i = 0; i < CAdcPhCom6Record::kRingSize; ++i) {
    ASSERT_EQ(reader.processNewPt(out), 1);
    ASSERT_EQ(out[0], float(i));
  }

  reader._01initDigitBuff();
  ds.tracks.lastIndex = -1;
  counts.reads = 0;
  constexpr int kPoints = 20000;
  std::vector<float> seen;
  std::atomic<bool> done{false};
  std::thread consumer([&] {
    float o[3];
    while (true) {
      if (reader.processNewPt(o) == 1) {
        seen.push_back(o[0]);
      } else if (done.load()) {
        // The writer may store a last point between the empty result and the load of done, so the
        // ring is tried once more after done is seen. A point found then sends the loop round
        // again; only an empty ring ends it.
        if (reader.processNewPt(o) == 1) seen.push_back(o[0]); else break;
      } else {
        std::this_thread::yield();
      }
    }
  });
  int stored = 0;
  while (stored < kPoints) stored += reader.readNewPt(text) == 1;  // a refused point is read again later
  done = true;
  consumer.join();
  // The consumer has ended, so seen can be read without a lock. Equal counts show that no stored
  // point was lost, rising values that none came twice or out of order. Gaps are allowed, because
  // a refused read has already used up its scripted number.
  ASSERT_EQ(int(seen.size()), stored);
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i - 1], seen[i]) << i;
  EXPECT_GT(ds.trackWrapCount, 0);  // 20,000 track points went round the 9,000-entry list
}

TEST_F(AdcPhComTest, ResetStageQuestionAndPortSteps) {
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  ds.stage = DIGIT_STAGE_SENSOR;
  // No keeps the stage where it is; each Yes below moves it to the stage belonging to that step.
  boxes.answer(IDNO);
  EXPECT_EQ(reader._02SerialPortOpenInit(), 1);
  EXPECT_EQ(counts.connects, 1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_SENSOR);
  boxes.answer(IDYES);
  EXPECT_EQ(reader._09serialPortStartReading(0), 1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_OPEN);
  EXPECT_EQ(counts.stops, 1);
  boxes.answer(IDYES);
  EXPECT_EQ(reader._03SerialPortSetting(), 1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_START);
  EXPECT_EQ(reader._06SerialPortReadyForRead(), 0);
  EXPECT_EQ(reader._07isReady4digit(), 0);
  EXPECT_EQ(counts.stylusStarts, 1);
  for (const CString& t : boxes.texts()) EXPECT_EQ(t, CString("Reset stage?"));
  // Three boxes for five port steps: the last two ask nothing.
  EXPECT_EQ(boxes.count(), 3u);
  reader.clean();
  EXPECT_EQ(counts.disconnects, 1);
  EXPECT_EQ(reader.connection(), nullptr);
}

TEST_F(AdcPhComTest, NewDigitChecks) {
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  // Indices count from 0, so 719 means 720 sensors and a full list. Refusing to delete then brings
  // a second box, a result of 0 and the REST stage.
  ds.sensors.lastIndex = 719;
  boxes.answer(IDNO);
  EXPECT_EQ(reader.xCheckSensorData4NewDigit(), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Would you like to delete all recorded sensor points?"));
  EXPECT_EQ(boxes.texts()[1], CString("The maximum sensor points is 720!,it is full!"));
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_REST);
  ds.shapes.lastIndex = 8999;
  boxes.clear();
  boxes.answer(IDNO);
  EXPECT_EQ(reader.xCheckShapeData4NewDigit(), 0);
  EXPECT_EQ(boxes.last(), CString("The maximum sensor points is 9000!,it is full!"));
  boxes.answer(IDYES);
  EXPECT_EQ(reader.xCheckShapeData4NewDigit(), 1);
  EXPECT_EQ(ds.shapes.lastIndex, -1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_REST);
  ds.sensors.lastIndex = -1;
  EXPECT_EQ(reader.xCheckSensorData4NewDigit(), 1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_SENSOR);
  ds.fiducialNames.Add(CString("nasion"));
  ds.currentFiducial = 4;
  ds.fiducials.lastIndex = 4;
  EXPECT_EQ(reader.xCheckFiducialData4NewDigit(), 1);
  EXPECT_EQ(ds.currentFiducial, -1);
  EXPECT_EQ(ds.fiducials.lastIndex, -1);
  EXPECT_EQ(ds.fiducialNames.GetSize(), 0);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_BEGIN);
  EXPECT_EQ(reader.xCheckTrackData4NewDigit(), 1);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_TRACK);
}

// A whole digitisation on the simulated tracker: each point is stylus − reference; the six
// fiducials run the stage from 3 to 9, 720 sensors to 11, 9,000 shape points to 12, and track
// points wrap at 9,000. One station alone gives no point.
TEST(AdcPhComRun, DigitiserSessionOnSimulatedTracker) {
  auto sim = std::make_shared<pdi::SimTracker>(PI_TRK_LIBERTY);
  pdi::ScopedSimTracker scope(sim);
  MessageBoxRecorder boxes(IDNO);
  CAdcPhCom::setConnectionFactory([] { return std::make_unique<PdiConnection>(); });
  CDigitDataqv ds;
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  ASSERT_EQ(reader._02SerialPortOpenInit(), 1);
  ASSERT_TRUE(static_cast<PdiConnection*>(reader.connection())->connected());

  int n = 0;
  auto point = [&](bool expectStored) {
    ++n;
    // The coordinates change with n by different periods, so neighbouring points differ. For n = 1
    // the stylus is at (0.37, -0.25, 3.5) and the reference at (0.125, 0.5, -2), which gives
    // (0.245, -0.75, 5.5). The stylus angles are not zero, so the check also shows that they do
    // not enter the position.
    const float stylus[3] = {float(n % 97) * 0.37f, -1.25f + float(n % 13), 3.5f}, e1[3] = {10, 20, 30};
    const float ref[3] = {0.125f, float(n % 7) * 0.5f, -2.0f}, e2[3] = {0, 0, 0};
    sim->setStation(1, stylus, e1);
    sim->setStation(2, ref, e2);
    CString text;
    float out[3] = {0, 0, 0};
    if (reader.readNewPt(text) != 1) return false;
    const int r = reader.processNewPt(out);
    if (!expectStored) return r == 0;
    if (r != 1) return false;
    EXPECT_NEAR(out[0], stylus[0] - ref[0], 1e-5);
    EXPECT_NEAR(out[1], stylus[1] - ref[1], 1e-5);
    EXPECT_NEAR(out[2], stylus[2] - ref[2], 1e-5);
    return true;
  };

  reader.xCheckFiducialData4NewDigit();
  ASSERT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_BEGIN);
  ASSERT_TRUE(point(false));
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(ds.stage.load(), DIGIT_STAGE_LEFT + i);
    ASSERT_TRUE(point(true));
  }
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  // One more unstored point carries the stage from the finished fiducials to the sensors.
  ASSERT_TRUE(point(false));
  ASSERT_EQ(ds.stage.load(), DIGIT_STAGE_SENSOR);
  for (int i = 0; i < 720; ++i) ASSERT_TRUE(point(true)) << i;
  EXPECT_EQ(ds.sensors.lastIndex, 719);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_SHAPE);
  for (int i = 0; i < 9000; ++i) ASSERT_TRUE(point(true)) << i;
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_TRACK);
  // One more than the list holds, so it wraps exactly once.
  for (int i = 0; i < 9001; ++i) ASSERT_TRUE(point(true)) << i;
  EXPECT_EQ(ds.trackWrapCount, 1);
  EXPECT_LT(ds.tracks.lastIndex, 9000);

  // Frames now carry one station; PdiConnection leaves the point at zero and the reader stores
  // nothing.
  sim->removeStation(2);
  CString text;
  EXPECT_EQ(reader.readNewPt(text), 0);
  CAdcPhCom::setConnectionFactory({});
}

// The same reads over a serial link to a Liberty on a pty.
TEST(AdcPhComRun, SerialTrackerOnPty) {
  // The port number must match the one given to PdiConnection below.
  pdi::testing::LibertyPtyPeer peer(9);
  ASSERT_TRUE(peer.ok());
  pdi::StationValues a, b;
  a.station = 1;
  a.position[0] = 4.0f;
  a.position[1] = 2.5f;
  b.station = 2;
  b.position[0] = 1.5f;
  peer.setStation(a);
  peer.setStation(b);
  MessageBoxRecorder boxes(IDNO);
  CAdcPhCom::setConnectionFactory([] { return std::make_unique<PdiConnection>(9); });
  CDigitDataqv ds;
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  ASSERT_EQ(reader._02SerialPortOpenInit(), 1);
  // The TRACK stage stores points at once, without the fiducial start that would use up the first.
  reader.xCheckTrackData4NewDigit();
  CString text;
  float out[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(reader.readNewPt(text), 1);
    ASSERT_EQ(reader.processNewPt(out), 1);
    // (4, 2.5) minus (1.5, 0) gives 2.5 on both axes.
    EXPECT_NEAR(out[0], 2.5f, 1e-5);
    EXPECT_NEAR(out[1], 2.5f, 1e-5);
  }
  EXPECT_EQ(ds.tracks.lastIndex, 2);
  reader.clean();
  CAdcPhCom::setConnectionFactory({});
}

// Without a factory of its own the reader's console is the basic connection dialog, and its
// single reads make points of the simulated tracker.
TEST(AdcPhComRun, BasicConnectionDialogIsTheDefaultConsole) {
  auto sim = std::make_shared<pdi::SimTracker>(PI_TRK_LIBERTY);
  // Stylus minus reference is (2, 3, 4), of which x and z are checked.
  const float s[3] = {3, 4, 5}, r[3] = {1, 1, 1}, e[3] = {0, 0, 0};
  sim->setStation(1, s, e);
  sim->setStation(2, r, e);
  pdi::ScopedSimTracker scope(sim);
  MessageBoxRecorder boxes(IDNO);
  CAdcPhCom::setConnectionFactory({});
  CDigitDataqv ds;
  CAdcPhComqv reader;
  reader.setRecordDataset(&ds);
  ASSERT_EQ(reader._02SerialPortOpenInit(), 1);
  ASSERT_NE(reader.connection(), nullptr);
  reader.xCheckTrackData4NewDigit();
  CString text;
  float out[3];
  ASSERT_EQ(reader.readNewPt(text), 1);
  ASSERT_EQ(reader.processNewPt(out), 1);
  EXPECT_NEAR(out[0], 2.0f, 1e-5);
  EXPECT_NEAR(out[2], 4.0f, 1e-5);
  reader.clean();
}
