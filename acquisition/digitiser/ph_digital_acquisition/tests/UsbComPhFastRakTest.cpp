/*
 * Drives the tracker reader end to end against simulated trackers and a pseudo-terminal peer. The
 * reader posts its notices to a host dialog, whose handler passes them back to the reader, so a
 * test must pump messages for frames, stops and timers to take effect. Parsing then runs on the
 * parser's worker, which has to be idle before parse counts or stored points are read. The
 * simulated tracker, the dataset and the message box recorder are created before the rig, so that
 * they outlive its shutdown.
 */
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"

#include "TrackerTestHost.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"
#include "pdi/testing/FastrakPtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using trackertest::HostDialog;

// A reader on a visible host that gets the tracker messages, as the acquisition dialog
// forwards them.
struct ReaderRig {
  // Declared before the reader, so the reader goes first on destruction and its pointers to the
  // dialog and the log stay valid for its lifetime.
  HostDialog host;
  CUsbComPhFastRakqv reader;
  std::vector<std::vector<unsigned char>> framesSeen;  // copies of every frame delivered
  int started = 0, stopped = 0;
  int framesWhileCont = 0;  // frames that came while continuous output was on (stylus off)
  ReaderRig() {
    reader.m_pDlgWnd = &host;
    reader.m_pLogCtrl = &host.log;
    host.onMessage = [this](UINT id, WPARAM w, LPARAM l) {
      switch (id) {
        case WM_PI_RAWDATA_READY: {
          const BYTE* p = reinterpret_cast<const BYTE*>(l);
          // Here w is the byte count and l the address of the frame. The bytes are copied so that
          // a test can compare them after the reader has moved on.
          framesSeen.emplace_back(p, p + w);
          // Counted before the reader handles the frame, so the flags are those in force on
          // arrival. They decide whether every frame is parsed or only every third.
          if (reader.m_nContOn && !reader.m_nStylusOn) ++framesWhileCont;
          reader.onRawDataReady(w, l);
          return true;
        }
        case WM_PI_DATA_STARTED: ++started; reader.onDataStarted(); return true;
        case WM_PI_DATA_STOPPED: ++stopped; reader.onDataStopped(); return true;
        case WM_PI_RAWDATA_ERROR: reader.onDataError(w, l); return true;
        case WM_PI_RAWDATA_WARNING: reader.onDataWarning(w, l); return true;
        case WM_TIMER:
          // Ends a timed capture. Other timers are swallowed as well, so the dialog's own handling
          // never sees WM_TIMER.
          if (w == CUsbComPhFastRak::kCaptureTimer) reader.StopCapture();
          return true;
        default: return false;
      }
    };
  }
  // Shuts down in order: stop the output, pump messages for up to a second until both flags are
  // clear, then let the worker finish. A parse still running afterwards would use a reader and a
  // dataset that are going away.
  ~ReaderRig() {
    reader.stopAll();
    testsupport::pumpUntil([&] { return !reader.m_nContOn && !reader.m_nStylusOn; }, 1000);
    CPhPnoParser::instance().waitIdle(3000);
  }
  CString log() { return host.logText(); }
};

TEST(UsbComPhFastRak, ConstructionStateAndDefaultDataList) {
  CUsbComPhFastRakqv r;
  // Constructing a reader makes it the current one; no window or tracker is needed for that.
  EXPECT_EQ(CUsbComPhFastRak::current(), &r);
  EXPECT_EQ(r.m_nStylusStation, 1);
  EXPECT_EQ(r.m_nCaptureSeconds, 180);
  EXPECT_EQ(r.m_nTrackerType, PI_TRK_UNKNOWN);
  EXPECT_EQ(r.m_strDevice, CString("No device"));
  EXPECT_EQ(r.m_strConnection, CString("No connection"));
  EXPECT_EQ(r.m_strElapsed, CString("00:00"));
  // The size of one frame with the five default items checked next, the same 42 bytes that the
  // parser tests use for a station.
  EXPECT_EQ(r.m_nFrameSize, 42);
  EXPECT_EQ(r.m_pdiMDat.items(), (std::vector<int>{9, 8, 2, 4, 1}));
  EXPECT_EQ(r.m_pdiSer.baudRate(), 7);
  EXPECT_EQ(r.m_pdiSer.port(), 1);
}

TEST(UsbComPhFastRak, AFailedCallIsABoxTitledError) {
  CUsbComPhFastRakqv r;
  testsupport::MessageBoxRecorder boxes;
  // The message is built from errno, so it is set right before the call, with nothing between that
  // could overwrite it. ENOENT is error 2.
  errno = ENOENT;
  EXPECT_EQ(r.errorMsg("CreateFile"), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().toUtf8(), std::string("CreateFile failed with error 2: ") + std::strerror(ENOENT));
  EXPECT_EQ(boxes.captions()[0], CString("Error"));
}

TEST(UsbComPhFastRak, ParseWithoutFramesIsLoggedAtOnce) {
  ReaderRig rig;
  BYTE b = 0;
  EXPECT_EQ(rig.reader.parseFrames(nullptr, 10, 0), 0);
  EXPECT_EQ(rig.reader.parseFrames(&b, 0, 1), 0);
  // The log control keeps its lines with CR LF, so the line's own "\n" reads as "\r\n".
  const CString line =
      CString("Start parsing no buf?! \r\n result: ") + rig.reader.m_pDev->GetLastResultStr() + CString("\r\n");
  EXPECT_EQ(rig.log(), line + line);
}

TEST(UsbComPhFastRak, GuiCallbackCountsTheParseTextOnly) {
  ReaderRig rig;
  rig.reader.m_parse.appendParseText(CString("abc"));
  // Zeroed after the text is added, so that the count below comes from addMsgCbGui alone.
  rig.reader.m_log.count = 0;
  rig.reader.addMsgCbGui();
  // Three is the length of "abc". The "guiCB:" line also reaches the log but is not counted, and
  // the parse text has been taken out of the buffer.
  EXPECT_EQ(rig.reader.m_log.count, 3);
  EXPECT_EQ(rig.reader.m_parse.parseText(), CString());
  EXPECT_NE(rig.log().Find(CString("guiCB:")), -1);
}

// Discovery by tracker kind: the device that connects, the connection text and the data list.
TEST(UsbComPhFastRak, ConnectsEachKindOfSimulatedTracker) {
  struct Case {
    ePiTrackerType type;
    const char* device;
    const char* connection;
    int frameSize;
    bool connected;
  };
  // The first two kinds keep the reader's 42-byte list. The FasTrak row takes its size from a
  // default CPDImdat instead, because that device has no frame count or timestamp.
  const Case cases[] = {
      {PI_TRK_LIBERTY, "None", "USB", 42, true},
      {PI_TRK_PATRIOT, "None", "USB", 42, true},
      {PI_TRK_FASTRAK, "FasTrak", "USB", CPDImdat().frameSize(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Opened before the rig, so the tracker is still there when the rig's destructor stops the
    // output.
    pdi::ScopedSimTracker sim(trackertest::twoStationTracker(c.type));
    ReaderRig rig;
    rig.reader.Connect();
    EXPECT_EQ(rig.reader.m_nConnected, c.connected ? 1 : 0);
    EXPECT_EQ(rig.reader.m_strDevice, CString(c.device));
    EXPECT_EQ(rig.reader.m_strConnection, CString(c.connection));
    EXPECT_EQ(rig.reader.m_nFrameSize, c.frameSize);
    // One bit per station, with station 1 in bit 0: stations 1 and 2 give 0b11.
    EXPECT_EQ(rig.reader.m_dwStationMap, 0x3u);
    // Tracker and reader must hold the same item list, or the frames would be decoded with the
    // wrong layout.
    EXPECT_EQ(sim.tracker().dataList(), rig.reader.m_pdiMDat);
    const CString log = rig.log();
    EXPECT_GE(log.Find("USB Connection: "), 0) << log.toUtf8();
    EXPECT_GE(log.Find("ActiveStationMap: 0x3\r\n"), 0);
    if (c.type == PI_TRK_FASTRAK) {
      EXPECT_EQ(rig.reader.m_pDev, &rig.reader.m_pdiFastrak);
      EXPECT_GE(log.Find("FasTrak does not support frame count or timestamp\r\n"), 0);
    }
    // A second connect does not discover again.
    rig.reader.Connect();
    EXPECT_GE(rig.log().Find("Already connected\r\n"), 0);
    rig.reader.Disconnect();
    EXPECT_EQ(rig.reader.m_nConnected, 0);
  }
}

TEST(UsbComPhFastRak, G4AsksForCalibrationFileAndStaysUnconnected) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker(PI_TRK_G4));
  testsupport::FileDialogScript files;
  // Scripts the answer to the file dialog in advance, so that Connect does not wait for a user.
  files.cancel();
  ReaderRig rig;
  rig.reader.Connect();
  EXPECT_EQ(rig.reader.m_nConnected, 0);
  // The device name is set even though the connection is given up after the cancelled dialog.
  EXPECT_EQ(rig.reader.m_strDevice, CString("G4 Device"));
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(rig.reader.m_strConnection.Left(6), CString("Link: "));
}

TEST(UsbComPhFastRak, NothingFoundLeavesTheLinkLine) {
  ReaderRig rig;
  // No simulated tracker is in scope, so USB finds nothing either, and both ways of connecting
  // fail.
  rig.reader.m_pdiSer.SetPDISerialPort(250);  // no such port
  rig.reader.Connect();
  EXPECT_EQ(rig.reader.m_nConnected, 0);
  EXPECT_EQ(rig.reader.m_strConnection.Left(6), CString("Link: "));
  EXPECT_GE(rig.log().Find(rig.reader.m_strConnection), 0);
}

// Capture lengths: 0 s runs 1 s, 1 ... 300 s as asked, above 300 s for 300 s with the message.
TEST(UsbComPhFastRak, CaptureTimerPeriods) {
  struct Case {
    int seconds;
    UINT periodMs;
    bool message;
  };
  // Zero and negative lengths are raised to 1 s, and 301 is cut to 300 s with the message. At 42
  // bytes, 3 sensors and 240 frames a second, one second takes 30,240 bytes, so 300 seconds need
  // 9,072,000 of the 9,979,200 in the buffer.
  const Case cases[] = {{0, 1000, false}, {-5, 1000, false}, {1, 1000, false}, {20, 20000, false},
                        {300, 300000, false}, {301, 300000, true}, {500, 300000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    testsupport::MessageBoxRecorder boxes;
    ReaderRig rig;
    rig.reader.m_nCaptureSeconds = c.seconds;
    rig.reader.StartCaptureTimer();
    EXPECT_EQ(rig.reader.m_uTimerPeriodMs, c.periodMs);
    EXPECT_NE(rig.reader.m_uIDTimer, 0u);
    // Asserted, because last() below needs a box to exist.
    ASSERT_EQ(boxes.count(), c.message ? 1u : 0u);
    if (c.message) {
      // The text quotes the length that was asked for, such as 500, not the 300 s the timer is cut
      // to.
      CString want;
      want.Format(
          "!!!! NOT ENOUGH BUFFER TO RECORD %d seconds:\r\n\tg_pPhUsbBuf[BUFFER_SIZE=9979200] holds at most 300 "
          "seconds, 3 sensors, framesize 42 bytes at 240 frames per second\r\n",
          c.seconds);
      EXPECT_EQ(boxes.last(), want);
    }
    rig.reader.StopCaptureTimer();
    EXPECT_GE(rig.log().Find("stopped\r\n"), 0);
  }
}

TEST(UsbComPhFastRak, TimerWithoutWindowStopsOutputAndSaysSo) {
  testsupport::MessageBoxRecorder boxes;
  // Made without a rig, so there is no window to own the timer and the timer id stays 0.
  CUsbComPhFastRakqv r;
  r.m_nCaptureSeconds = 5;
  r.StartCaptureTimer();
  EXPECT_EQ(r.m_uIDTimer, 0u);
  ASSERT_EQ(boxes.count(), 1u);
  // Compares the fixed start only, as the rest of the text depends on the error.
  EXPECT_EQ(boxes.last().Left(20), CString("timer failed with er"));
}

// The stylus station must be in the active station map.
TEST(UsbComPhFastRak, StylusStationOutsideMapIsRefused) {
  auto tracker = trackertest::twoStationTracker();
  pdi::ScopedSimTracker sim(tracker);
  testsupport::MessageBoxRecorder boxes;
  ReaderRig rig;
  rig.reader.Connect();
  // The map after connecting is 0x3, stations 1 and 2, so station 3 has no bit in it.
  rig.reader.m_nStylusStation = 3;
  rig.reader.StartStyPno();
  EXPECT_EQ(rig.reader.m_nStylusOn, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Stylus Station 3 is not an active Station."));
  EXPECT_EQ(boxes.types()[0] & MB_ICONSTOP, UINT(MB_ICONSTOP));

  const float p[3] = {1, 2, 3}, e[3] = {0, 0, 0};
  // The station appears after Connect, and the next start accepts it without a new connection, so
  // the map has to be read again at each start.
  tracker->setStation(3, p, e);
  rig.reader.StartStyPno();
  EXPECT_EQ(rig.reader.m_nStylusOn, 1);
  EXPECT_EQ(tracker->stylusMode(3), PI_STYMODE_POINT);
  EXPECT_GE(rig.log().Find("SetStylusMode 3 PI_STYMODE_POINT result: "), 0);
  rig.reader.StopStyPno();
}

// Continuous output parses frames 3, 6, 9 ... only; stylus output parses every frame.
TEST(UsbComPhFastRak, ContinuousParsesEveryThirdFrameStylusEveryFrame) {
  auto tracker = trackertest::twoStationTracker();
  // A short period brings 30 frames quickly.
  tracker->setPeriodMs(2);
  pdi::ScopedSimTracker sim(tracker);
  ReaderRig rig;
  rig.reader.Connect();
  rig.reader.m_parse.parseWait = 3000;  // every request waits for the previous parse
  rig.reader.StartCont();
  ASSERT_EQ(rig.reader.m_nContOn, 1);
  // Frames arrive as window messages on this thread, so the count rises only while messages are
  // pumped.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.reader.m_nFramesRxd >= 30; }));
  rig.reader.StopCont();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.stopped == 1; }));
  CPhPnoParser::instance().waitIdle(3000);
  // The size is taken after the stopped notice, so that late frames are included.
  const int received = static_cast<int>(rig.framesSeen.size());
  EXPECT_EQ(rig.reader.m_nFramesRxd, received);
  // Frames still queued when output stopped are each parsed, as the flag is already off.
  EXPECT_EQ(rig.reader.framesParsed(), rig.framesWhileCont / 3 + (received - rig.framesWhileCont));
  EXPECT_GE(rig.framesWhileCont, 30);
  EXPECT_EQ(rig.reader.m_nContOn, 0);
  EXPECT_GE(rig.log().Find("OnDataStopped: time elapsed "), 0);

  rig.reader.StartStyPno();
  ASSERT_EQ(rig.reader.m_nStylusOn, 1);
  // The first start belonged to the continuous run. Waiting for the second makes sure the presses
  // fall into the stylus run.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.started == 2; }));
  for (int i = 0; i < 4; ++i) {
    tracker->pressStylus();
    const int want = i + 1;
    // Waits for the frame of one press before making the next. The target starts at 1 because a
    // new start resets the frame count.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.reader.m_nFramesRxd >= want; }));
  }
  CPhPnoParser::instance().waitIdle(3000);
  // Exactly four, so the parse count of the continuous run was reset as well.
  EXPECT_EQ(rig.reader.framesParsed(), 4);
  rig.reader.StopStyPno();
}

// Stopping output ends the reader's thread and brings the stopped notice well inside 800 ms.
TEST(UsbComPhFastRak, StopEndsOutputWithin800Ms) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  ReaderRig rig;
  rig.reader.Connect();
  rig.reader.StartCont();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.reader.m_nFramesRxd >= 5; }));
  const auto t0 = std::chrono::steady_clock::now();
  rig.reader.StopCont();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.stopped == 1; }, 800));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
  // The clock starts before StopCont, so time spent inside that call counts too, not just the wait
  // for the notice.
  EXPECT_LT(ms.count(), 800);
}

// A capture: the first frame is parsed, then the whole capture from the buffer's start.
TEST(UsbComPhFastRak, CaptureParsesFirstFrameThenWholeCapture) {
  auto tracker = trackertest::twoStationTracker();
  tracker->setPeriodMs(2);
  pdi::ScopedSimTracker sim(tracker);
  ReaderRig rig;
  rig.reader.Connect();
  rig.reader.m_parse.parseWait = 3000;
  // A length of 0 is raised to the shortest capture, which the 1,000 ms period below confirms. The
  // host's WM_TIMER case then calls StopCapture.
  rig.reader.StartCapture(0);
  ASSERT_EQ(rig.reader.m_nCaptureOn, 1);
  // The 1-second timer ends it.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.stopped == 1; }, 4000));
  CPhPnoParser::instance().waitIdle(3000);
  EXPECT_EQ(rig.reader.m_uTimerPeriodMs, 1000u);
  EXPECT_EQ(rig.reader.m_nCaptureOn, 0);
  const CString log = rig.log();
  EXPECT_GE(log.Find("First Captured Frame:\r\n"), 0);
  EXPECT_GE(log.Find("\r\nCapture : "), 0) << log.toUtf8();
  ASSERT_FALSE(rig.framesSeen.empty());
  // First frame, last frame, the whole capture.
  EXPECT_EQ(rig.reader.framesParsed(), 3);
  // The capture has to begin at the start of the buffer, since the final parse runs over it as one
  // block.
  EXPECT_EQ(rig.reader.m_pFirstCaptured, rig.reader.m_pPnoBuf);
}

TEST(UsbComPhFastRak, GetLastDataTwiceParsesOnce) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  ReaderRig rig;
  rig.reader.Connect();
  rig.reader.m_parse.parseWait = 3000;
  rig.reader.readOnePnoBuf();
  CPhPnoParser::instance().waitIdle(3000);
  // Taken once the first read has been parsed, so the later difference comes from the two requests
  // for the last data alone.
  const int before = rig.reader.framesParsed();
  rig.reader.onGetLastData();
  CPhPnoParser::instance().waitIdle(3000);
  rig.reader.onGetLastData();
  CPhPnoParser::instance().waitIdle(3000);
  // The first request parses the stored frame again and the second finds nothing new. Waiting in
  // between keeps the second from being turned away merely because the parser was busy.
  EXPECT_EQ(rig.reader.framesParsed(), before + 1);
  EXPECT_GE(rig.log().Find("Get and parse last data.."), 0);
}

// A click read at the sensor stage stores stylus − reference.
TEST(UsbComPhFastRak, OneReadStoresSensorPoint) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_SENSOR;
  ReaderRig rig;
  rig.reader.setRecordDataset(&ds);
  EXPECT_EQ(ds.inUse, 1);
  // Connect is not called in this test, so set4ClickRead has to make the reader ready to read by
  // itself.
  ASSERT_EQ(rig.reader.set4ClickRead(), 1);
  rig.reader.onOneRead();
  CPhPnoParser::instance().waitIdle(3000);
  ASSERT_EQ(ds.sensors.lastIndex, 0);
  const CLxyzRxyz& p = ds.sensors.entries[0].point;
  // Stylus minus reference: 10.5 − 0.5, −3 − 1 and 7.25 + 2.
  EXPECT_NEAR(p.x, 10.0, 1e-5);
  EXPECT_NEAR(p.y, -4.0, 1e-5);
  EXPECT_NEAR(p.z, 9.25, 1e-5);
  EXPECT_GE(rig.log().Find("Read Single Polhemus dataset "), 0);
}

// Continuous output at the shape stage: the dataset's shape manager, opened on the window
// thread, follows the points that the parse thread stores, one row per point.
TEST(UsbComPhFastRak, ShapeManagerFollowsContinuousPoints) {
  auto tracker = trackertest::twoStationTracker();
  tracker->setPeriodMs(2);
  pdi::ScopedSimTracker sim(tracker);
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_SHAPE;
  // Opened while the list is still empty, so every row seen later was added by following the
  // points.
  ds.showDlgDataManagerShp();
  CDlgDigitDataManager* m = ds.dataManager(DIGIT_LIST_SHAPE);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(testsupport::rowsOf(*m, CDlgDigitDataManager::kIdList), 0);
  ReaderRig rig;
  rig.reader.setRecordDataset(&ds);
  rig.reader.Connect();
  rig.reader.StartCont();
  // The parse thread stores the points, but rows appear only while this thread pumps messages.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::rowsOf(*m, CDlgDigitDataManager::kIdList) >= 5; }));
  rig.reader.StopCont();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.stopped == 1; }));
  CPhPnoParser::instance().waitIdle(3000);
  // After waitIdle the list no longer grows, but refreshes may still be queued. Pumping on lets
  // the rows catch up with lastIndex + 1.
  ASSERT_TRUE(testsupport::pumpUntil(
      [&] { return testsupport::rowsOf(*m, CDlgDigitDataManager::kIdList) == ds.shapes.lastIndex + 1; }));
  EXPECT_EQ(testsupport::cellOf(*m, CDlgDigitDataManager::kIdList, 0, 0), CString("Shape 1"));
  EXPECT_EQ(testsupport::cellOf(*m, CDlgDigitDataManager::kIdList, 0, 1), CString("10.000"));
  EXPECT_EQ(testsupport::cellOf(*m, CDlgDigitDataManager::kIdList, 0, 2), CString("-4.000"));
  EXPECT_EQ(testsupport::cellOf(*m, CDlgDigitDataManager::kIdList, 0, 3), CString("9.250"));
  EXPECT_EQ(testsupport::cellOf(*m, CDlgDigitDataManager::kIdList, 0, 4), CString("1.000"));
  EXPECT_GT(ds.managerRefreshes[DIGIT_LIST_SHAPE].load(), 1);
}

// Frames exported on TCP port 7234 are the frames the reader received, in order.
TEST(UsbComPhFastRak, TcpExportStreamEqualsAcquiredFrames) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  ReaderRig rig;
  rig.reader.Connect();
  // Port 7234 is fixed; another test process may hold it for a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    rig.reader.startSockExport();
    if (rig.reader.m_nTcpExportOn) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(rig.reader.m_nTcpExportOn, 1) << rig.log().toUtf8();
  EXPECT_GE(rig.log().Find("StartTCPExport( 0.0.0.0, 7234 ) SUCCESS\r\n"), 0);
  // Connects before output starts, so the client is already waiting when the first block is sent.
  const int client = trackertest::connectTcp(7234);
  ASSERT_GE(client, 0);
  rig.reader.StartCont();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.framesSeen.size() >= 20; }));
  rig.reader.StopCont();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.stopped == 1; }));
  // Joins the frames into one run of bytes, since a TCP stream keeps no frame boundaries.
  std::vector<unsigned char> acquired;
  for (const auto& f : rig.framesSeen) acquired.insert(acquired.end(), f.begin(), f.end());
  // Gives up after the default 3 seconds if fewer bytes come, so missing blocks show as a short
  // stream and not as a hang.
  const std::vector<unsigned char> stream = trackertest::readStream(client, acquired.size());
  close(client);
  // The client was accepted at the first block; it may have missed none, so the stream is the
  // acquired bytes (a block sent before the accept would be missing at the start only).
  ASSERT_GE(stream.size(), acquired.size() - acquired.size() / 2);
  // Compares from the end backwards, so bytes may be missing at the front but nowhere else. With
  // 840 bytes acquired and 798 received, the last 798 must match.
  EXPECT_TRUE(std::equal(stream.rbegin(), stream.rend(), acquired.rbegin()));
  rig.reader.stopSockExport();
  EXPECT_EQ(rig.reader.m_nTcpExportOn, 0);
  EXPECT_GE(rig.log().Find("CancelTCPExport() SUCCESS\r\n"), 0);
}

// A Fastrak on a serial line (pty peer on COM1): connects as FasTrak over serial and reads a
// point.
TEST(UsbComPhFastRak, FastrakOnPtyPeer) {
  // Port 1 is the reader's default serial port. No simulated USB tracker is in scope, so discovery
  // goes on to the serial line.
  pdi::testing::FastrakPtyPeer peer(1);
  ASSERT_TRUE(peer.ok());
  peer.setStation(1, {12.0f, -4.5f, 3.0f}, {90.0f, 0.0f, -45.0f});
  peer.setStation(2, {2.0f, 0.5f, -1.0f}, {0, 0, 0});
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_SHAPE;
  ReaderRig rig;
  rig.reader.setRecordDataset(&ds);
  rig.reader.Connect();
  ASSERT_EQ(rig.reader.m_nConnected, 1) << rig.log().toUtf8();
  EXPECT_EQ(rig.reader.m_strDevice, CString("FasTrak"));
  EXPECT_EQ(rig.reader.m_strConnection, CString("Serial"));
  EXPECT_GE(rig.log().Find("Serial Connection: "), 0);
  rig.reader.onOneRead();
  CPhPnoParser::instance().waitIdle(3000);
  ASSERT_EQ(ds.shapes.lastIndex, 0);
  // Stylus minus reference: 12 − 2, −4.5 − 0.5 and 3 + 1. The point lands in the shape list
  // because of the stage set above.
  EXPECT_NEAR(ds.shapes.entries[0].point.x, 10.0, 1e-5);
  EXPECT_NEAR(ds.shapes.entries[0].point.y, -5.0, 1e-5);
  EXPECT_NEAR(ds.shapes.entries[0].point.z, 4.0, 1e-5);
}

TEST(UsbComPhFastRak, NewDigitChecksAskAndClear) {
  testsupport::MessageBoxRecorder boxes;
  CDigitDataqv ds;
  CUsbComPhFastRakqv r;
  r.setRecordDataset(&ds);
  EXPECT_EQ(r.xCheckSensorData4NewDigit(), 1);  // empty: no question
  EXPECT_EQ(boxes.count(), 0u);
  // Index 719 is the 720th point, so the list is full. Answering no then keeps the points, returns
  // 0 and adds a second box saying so.
  ds.sensors.lastIndex = 719;
  boxes.answer(IDNO);
  EXPECT_EQ(r.xCheckSensorData4NewDigit(), 0);
  EXPECT_EQ(boxes.texts()[0], CString("Would you like to delete all recorded sensor points?"));
  EXPECT_EQ(boxes.texts()[1], CString("The maximum sensor points is 720!,it is full!"));
  boxes.answer(IDYES);
  EXPECT_EQ(r.xCheckSensorData4NewDigit(), 1);
  // An answer of yes empties the list by setting lastIndex back to -1.
  EXPECT_EQ(ds.sensors.lastIndex, -1);
  ds.shapes.lastIndex = 8999;
  boxes.answer(IDNO);
  EXPECT_EQ(r.xCheckShapeData4NewDigit(), 0);
  EXPECT_EQ(boxes.last(), CString("The maximum sensor points is 9000!,it is full!"));
  // Fiducials keep their state in three places, the names, the current index and the list. The
  // check must reset them together.
  ds.fiducialNames.Add(CString("left"));
  ds.currentFiducial = 0;
  ds.fiducials.lastIndex = 0;
  boxes.answer(IDYES);
  EXPECT_EQ(r.xCheckFiducialData4NewDigit(), 1);
  EXPECT_EQ(ds.currentFiducial, -1);
  EXPECT_EQ(ds.fiducials.lastIndex, -1);
  EXPECT_EQ(ds.fiducialNames.GetSize(), 0);
  // Plants a non-zero byte, so that the zero read back proves the frame buffer was cleared.
  r.m_pPnoBuf[5] = 7;
  boxes.answer(IDYES);
  EXPECT_EQ(r.xCheckTrackData4NewDigit(), 1);
  EXPECT_EQ(boxes.last(), CString("Initialize buff?"));
  EXPECT_EQ(r.m_pPnoBuf[5], 0);
}

}  // namespace
