/*
 * Exercises the basic tracker console against simulated trackers and a Fastrak peer on a pseudo
 * terminal. A rig makes the dialog; tests click its controls or call it directly, then check its
 * flags, the texts of its buttons and above all its log, which tells what was done and with which
 * result. Continuous reading, stylus mode and capture start and stop by way of messages, so their
 * effects are awaited by pumping. Where a simulated tracker is used, it is set up before the rig
 * and therefore outlives the dialog.
 */
#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectBsc.h"

#include "TrackerTestHost.h"
#include "pdi/testing/FastrakPtyPeer.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

// The tests find controls by these numbers. The two standard ids also belong to the console: IDOK
// is its "Exit" button and IDCANCEL its "Peek Con..." button.
enum {
  IDC_CONNECT = 1107, IDC_DISCONNECT = 1109, IDC_STYLUS = 1112, IDC_STYLUS_STATION = 1110, IDC_TCP = 1163,
  IDC_READ_ONE = 1101, IDC_CONTINUOUS = 1104, IDC_CAPTURE = 1115, IDC_DURATION = 1117, IDC_MIN = 1121,
  IDC_SEC = 1123, IDC_USE_SOCK_LIST = 1127, IDC_CLEAR = 1125, IDC_LOG = 1106,
};

// The dialog made as its openers make it, with every frame it was sent recorded.
struct BasicRig {
  // The object is made by this initialiser, before the constructor's body creates its window.
  std::unique_ptr<CDlgPolhemusConnectBsc> dlg = std::make_unique<CDlgPolhemusConnectBsc>();
  BasicRig() { dlg->Create(CDlgPolhemusConnectBsc::IDD); }
  // Stopping is not immediate, so messages are pumped until continuous reading, stylus and capture
  // are all off. The limit of 1000 ms keeps a failed test from hanging here. Only continuous
  // reading is stopped by this call.
  ~BasicRig() {
    dlg->stopContinuousPno();
    testsupport::pumpUntil([&] { return !dlg->m_bContOn && !dlg->m_bStylusOn && !dlg->m_bCaptureOn; }, 1000);
  }
  CString log() { return testsupport::textOf(*dlg, IDC_LOG); }
  // Find() gives −1 if the text is missing and 0 if it stands at the very start, so 0 counts as
  // found.
  bool logHas(const char* text) { return log().Find(text) >= 0; }
};

TEST(DlgPolhemusConnectBsc, TemplateAndInitialState) {
  BasicRig rig;
  auto& d = *rig.dlg;
  EXPECT_TRUE(d.IsWindowVisible());
  // The doubled ampersand belongs to the stored caption; Windows draws it as a single one.
  const std::pair<int, const char*> texts[] = {
      {IDC_CONNECT, "Connect"},         {IDC_DISCONNECT, "Disconnect"}, {IDC_STYLUS, "Stylus P&&O"},
      {IDC_TCP, "StartTCPExport()"},    {IDC_READ_ONE, "Read one data"}, {IDC_CONTINUOUS, "Continuous P&&O"},
      {IDC_CAPTURE, "Start capture"},   {IDC_MIN, "min"},               {IDC_SEC, "sec"},
      {IDC_USE_SOCK_LIST, "Use PDIsock DataList"}, {IDOK, "Exit"},      {IDCANCEL, "Peek Con..."},
      {IDC_CLEAR, "Clear Display"},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(testsupport::textOf(d, id), CString(text)) << id;
  EXPECT_EQ(testsupport::textOf(d, IDC_STYLUS_STATION), CString("1"));
  EXPECT_EQ(testsupport::textOf(d, IDC_DURATION), CString("10"));
  EXPECT_EQ(testsupport::checkOf(d, IDC_SEC), 1);
  EXPECT_EQ(d.m_strTitle, CString("Polhemus connection (Basic)"));
  EXPECT_EQ(d.m_strCnx, CString("No connection"));
  EXPECT_EQ(d.m_strDevice, CString("No device"));
  EXPECT_EQ(d.m_nFrameSize, 42);
}

// The console shows icon 1100 (big and small) and its log in a fixed-pitch font.
TEST(DlgPolhemusConnectBsc, IconAndFixedPitchLog) {
  BasicRig rig;
  EXPECT_EQ(afxui::iconResourceId(rig.dlg->GetIcon(TRUE)), 1100u);
  EXPECT_EQ(afxui::iconResourceId(rig.dlg->GetIcon(FALSE)), 1100u);
  EXPECT_TRUE(trackertest::showsFixedPitch(*rig.dlg->GetDlgItem(IDC_LOG)));
  EXPECT_FALSE(trackertest::showsFixedPitch(*rig.dlg->GetDlgItem(IDC_CONNECT)));
}

TEST(DlgPolhemusConnectBsc, ConnectTwiceAndDisconnect) {
  auto tracker = trackertest::twoStationTracker();
  pdi::ScopedSimTracker sim(tracker);
  BasicRig rig;
  auto& d = *rig.dlg;
  testsupport::clickButton(d, IDC_CONNECT);
  EXPECT_EQ(d.m_bCnxReady, 1);
  EXPECT_EQ(testsupport::checkOf(d, IDC_CONNECT), 1);
  EXPECT_TRUE(rig.logHas("USB Connection: ")) << rig.log().toUtf8();
  EXPECT_TRUE(rig.logHas(" : PI_TRK_LIBERTY \r\n"));
  EXPECT_TRUE(rig.logHas("PdiMData nItemCount:5 \r\n"));
  EXPECT_TRUE(rig.logHas("ActiveStationMap: 0x3\r\n"));
  // The data list must also have reached the tracker, because it decides how the frames are laid
  // out.
  EXPECT_EQ(tracker->dataList(), d.m_pdiMDat);
  // The second click unticks the box, but the dialog stays connected and shows it.
  testsupport::clickButton(d, IDC_CONNECT);
  EXPECT_TRUE(rig.logHas("Already connected\r\n"));
  EXPECT_EQ(d.m_bCnxReady, 1);
  EXPECT_EQ(testsupport::checkOf(d, IDC_CONNECT), 1);
  testsupport::clickButton(d, IDC_DISCONNECT);
  EXPECT_EQ(d.m_bCnxReady, 0);
  EXPECT_EQ(testsupport::checkOf(d, IDC_CONNECT), 0);
  EXPECT_TRUE(rig.logHas("Disconnect result: "));
  testsupport::clickButton(d, IDC_DISCONNECT);
  EXPECT_TRUE(rig.logHas("Already disconnected\r\n"));
}

TEST(DlgPolhemusConnectBsc, G4CancelledCalibrationLeavesUnconnected) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker(PI_TRK_G4));
  testsupport::FileDialogScript files;
  // The G4 needs a calibration file, and the scripted file dialog is cancelled. The device and
  // link names are already set by then, so they don't show that a connection exists; m_bCnxReady
  // does.
  files.cancel();
  BasicRig rig;
  rig.dlg->connectDevice();
  EXPECT_EQ(rig.dlg->m_bCnxReady, 0);
  EXPECT_EQ(rig.dlg->m_strDevice, CString("G4 Device"));
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(rig.dlg->m_strCnx.Left(6), CString("Link: "));
}

TEST(DlgPolhemusConnectBsc, FastrakGetsDefaultListAndFramesShowItsItems) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker(PI_TRK_FASTRAK));
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  ASSERT_EQ(d.m_bCnxReady, 1);
  // The console switches to its separate Fastrak device and to a default data list, in place of
  // the five items seen with the Liberty.
  EXPECT_EQ(d.m_pDev, &d.m_pdiFastrak);
  EXPECT_EQ(d.m_pdiMDat, CPDImdat());
  EXPECT_TRUE(rig.logHas("FasTrak does not support frame count or timestamp\r\n"));
  testsupport::clickButton(d, IDC_READ_ONE);
  // The columns have a fixed width, so the blanks are part of the expected text.
  EXPECT_TRUE(rig.logHas("Sensor 1|    10.500   -3.000    7.250|     1.000    2.000    3.000|  \r\n"))
      << rig.log().toUtf8();
  EXPECT_TRUE(rig.logHas("Sensor 2|  "));
}

// Stylus station 3 is refused with map 0x3 and accepted with 0x7; the edit takes 1 ... 8.
TEST(DlgPolhemusConnectBsc, StylusStationCheckedAgainstMap) {
  auto tracker = trackertest::twoStationTracker();
  pdi::ScopedSimTracker sim(tracker);
  testsupport::MessageBoxRecorder boxes;
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  // Bit 0 of the map stands for station 1. With stations 1 and 2 the map is 0x3, and station 3
  // would need bit 2, which is 0x4.
  testsupport::typeInto(d, IDC_STYLUS_STATION, "3");
  testsupport::clickButton(d, IDC_STYLUS);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Stylus Station 3 is not an active Station."));
  EXPECT_EQ(boxes.types()[0] & MB_ICONERROR, UINT(MB_ICONERROR));
  EXPECT_EQ(d.m_bStylusOn, 0);
  // A refused start must also untick the box that the click has just ticked.
  EXPECT_EQ(testsupport::checkOf(d, IDC_STYLUS), 0);

  const float p[3] = {1, 2, 3}, e[3] = {0, 0, 0};
  // The station is added after connecting, and the next click accepts it, so the check does not
  // rest on the map logged at connection time.
  tracker->setStation(3, p, e);
  testsupport::clickButton(d, IDC_STYLUS);
  EXPECT_EQ(d.m_bStylusOn, 1);
  EXPECT_TRUE(rig.logHas("SetStylusMode 3 PI_STYMODE_POINT result: "));
  EXPECT_TRUE(rig.logHas("Toggle StyPno:1 result: "));
  // The caption changes only once the start has been reported through messages, while m_bStylusOn
  // is set within the click.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::textOf(d, IDC_STYLUS) == CString("Stop stylus"); }));
  tracker->pressStylus();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_nFramesRxd >= 1; }));
  testsupport::clickButton(d, IDC_STYLUS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::textOf(d, IDC_STYLUS) == CString("Start stylus"); }));
  EXPECT_EQ(tracker->stylusMode(1), PI_STYMODE_MOUSE);

  boxes.clear();
  // The boxes are cleared before typing, so exactly one message may come from typing and starting
  // together.
  testsupport::typeInto(d, IDC_STYLUS_STATION, "9");
  d.startStylusPno();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 8."));
}

TEST(DlgPolhemusConnectBsc, ReadPointTwoStationsAndOne) {
  auto tracker = trackertest::twoStationTracker();
  pdi::ScopedSimTracker sim(tracker);
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  CLxyzRxyz point;
  CPhRxxFloatSet pair;
  CString text;
  // The point is station 1 minus station 2: z is 7.25 − (−2.0) = 9.25. The direction is the
  // stylus's own angle, so 3.0 comes through unchanged.
  EXPECT_EQ(d.readPoint(point, pair, text), 1);
  EXPECT_EQ(point.status, 1);
  EXPECT_NEAR(point.x, 10.0, 1e-5);
  EXPECT_NEAR(point.y, -4.0, 1e-5);
  EXPECT_NEAR(point.z, 9.25, 1e-5);
  EXPECT_NEAR(point.dirZ, 3.0, 1e-6);
  EXPECT_EQ(pair.receiver1.receiver, 1);
  EXPECT_EQ(pair.receiver2.receiver, 2);
  EXPECT_NEAR(pair.receiver2.z, -2.0, 1e-6);
  EXPECT_EQ(text.Find("Sensor 1|  "), 0);
  EXPECT_GT(text.Find("Sensor 2|  "), 0);

  // Removing the station and clearing the stored map makes the next read work with one station.
  tracker->removeStation(2);
  d.m_dwStationMap = 0;
  // The return value is still 1 without a usable point. A caller has to look at point.status,
  // which is 0 here although receiver 1 holds its data.
  EXPECT_EQ(d.readPoint(point, pair, text), 1);
  EXPECT_EQ(point.status, 0);
  EXPECT_EQ(pair.receiver1.receiver, 1);
  EXPECT_NEAR(pair.receiver1.x, 10.5, 1e-6);
  EXPECT_EQ(pair.receiver2.receiver, 0);

  // Even a failing device gives 1; the status and the zeroed point show that nothing was read.
  tracker->setBroken(true);
  EXPECT_EQ(d.readPoint(point, pair, text), 1);
  EXPECT_EQ(point.status, 0);
  EXPECT_EQ(point.x, 0.0);
}

// A worker reads points while the window's thread reads and peeks on the same device.
TEST(DlgPolhemusConnectBsc, ReadPointFromWorkerBesideWindowReads) {
  auto tracker = trackertest::twoStationTracker();
  pdi::ScopedSimTracker sim(tracker);
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  // Both values are written by the worker and read by the window's thread, hence the atomics.
  std::atomic<int> valid{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      CLxyzRxyz point;
      CPhRxxFloatSet pair;
      CString text;
      d.readPoint(point, pair, text);
      // If reads from the two threads mixed their frames, a coordinate would be off. All 50 points
      // must therefore match in status, x and z.
      if (point.status == 1 && std::abs(point.x - 10.0) < 1e-5 && std::abs(point.z - 9.25) < 1e-5) ++valid;
    }
    done = true;
  });
  // The window's thread keeps reading and peeking until the worker is done, so the two compete for
  // the device during the whole run.
  while (!done) {
    testsupport::clickButton(d, IDC_READ_ONE);
    testsupport::clickButton(d, IDCANCEL);
  }
  // The worker uses the rig and the counters by reference, so it must have ended before they go
  // out of scope.
  worker.join();
  EXPECT_EQ(valid.load(), 50);
  EXPECT_EQ(testsupport::textOf(d, IDC_READ_ONE), CString("Read one data"));
}

TEST(DlgPolhemusConnectBsc, ContinuousButtonsAndStopWithin800Ms) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  testsupport::clickButton(d, IDC_CONTINUOUS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_nFramesRxd >= 5; }));
  // A peek during continuous reading must not disturb it: the captions still show the running
  // state and capture stays disabled.
  testsupport::clickButton(d, IDCANCEL);
  EXPECT_EQ(testsupport::textOf(d, IDC_CONTINUOUS), CString("Discontinue read..."));
  EXPECT_EQ(testsupport::textOf(d, IDC_READ_ONE), CString("Cannot read"));
  EXPECT_FALSE(d.GetDlgItem(IDC_CAPTURE)->IsWindowEnabled());
  EXPECT_EQ(d.m_strTitle, CString("Polhemus USB <-> None (Basic)"));
  testsupport::clickButton(d, IDC_CONTINUOUS);
  // The reader stops on its own time; the caption has to change back within 800 ms.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::textOf(d, IDC_READ_ONE) == CString("Read one data"); },
                                     800));
  EXPECT_EQ(testsupport::textOf(d, IDC_CONTINUOUS), CString("Continue read..."));
}

// Every third continuous frame is shown.
TEST(DlgPolhemusConnectBsc, ContinuousShowsEveryThirdFrame) {
  auto tracker = trackertest::twoStationTracker();
  tracker->setPeriodMs(2);
  pdi::ScopedSimTracker sim(tracker);
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  testsupport::clickButton(d, IDC_CONTINUOUS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_nFramesRxd >= 12; }));
  // The division drops the remainder: 12, 13 and 14 received frames all mean 4 displayed.
  EXPECT_EQ(d.m_nFramesDisplayed.load(), d.m_nFramesRxd / 3);
  d.stopContinuousPno();
}

// 6 minutes ask for 360 s: the buffer line, and a 300-second timer.
TEST(DlgPolhemusConnectBsc, LongCaptureIsCutTo300Seconds) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  testsupport::typeInto(d, IDC_DURATION, "6");
  testsupport::clickButton(d, IDC_MIN);
  testsupport::clickButton(d, IDC_CAPTURE);
  ASSERT_EQ(d.m_bCaptureOn, 1);
  EXPECT_TRUE(rig.logHas("ToggleCapture:1 result: "));
  // The timer is not there yet when the click returns; it appears while messages are pumped.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_uIDTimer != 0; }));
  EXPECT_EQ(d.m_uTimerPeriodMs, 300000u);
  // Three sensors with 42 bytes at 240 frames make 30240 bytes a second. 360 seconds would take
  // 10886400 bytes, more than the buffer's 9979200.
  EXPECT_TRUE(rig.logHas(
      "!!!! NOT ENOUGH BUFFER TO RECORD 360 seconds:\r\n\tg_pMotionBuf[BUFFER_SIZE=9979200] holds at most 300 "
      "seconds, 3 sensors, framesize 42 bytes at 240 frames per second\r\n"));
  EXPECT_TRUE(rig.logHas("CDlgPolhemusConnectBsc::StartCaptureTimer 300 seconds: m_uIDTimer = 0x1\r\n"));
  EXPECT_EQ(testsupport::textOf(d, IDC_CAPTURE), CString("Stop Capture"));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_nFramesRxd >= 12; }));
  // The cleared box clears the capture flag at once, so the stopped message shows no capture.
  testsupport::clickButton(d, IDC_CAPTURE);
  EXPECT_EQ(d.m_bCaptureOn, 0);
  EXPECT_TRUE(rig.logHas("Stop Capture... result: "));
  EXPECT_TRUE(rig.logHas("ToggleCapture:0 result: "));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.logHas("WM_PI_DATA_STOPPED"); }));
  // Messages queued behind the stop are handled first; otherwise the missing capture line could
  // merely be late.
  afxui::processEvents();
  EXPECT_FALSE(rig.logHas("\r\nCapture : "));
  EXPECT_EQ(testsupport::textOf(d, IDC_CAPTURE), CString("Start capture"));
}

TEST(DlgPolhemusConnectBsc, ShortCaptureEndsByTimer) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  // A duration of 0 does not mean an endless capture: the timer is set to one second.
  testsupport::typeInto(d, IDC_DURATION, "0");
  testsupport::clickButton(d, IDC_CAPTURE);
  ASSERT_EQ(d.m_bCaptureOn, 1);
  // The timer needs one second; 4000 ms leaves room for a slow machine.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.m_bCaptureOn; }, 4000));
  EXPECT_EQ(d.m_uTimerPeriodMs, 1000u);
  EXPECT_EQ(d.m_bCaptureOn, 0);
}

// TCP export on port 7234: the stream is the frames sent; with "Use PDIsock DataList" the list
// becomes the default one.
TEST(DlgPolhemusConnectBsc, TcpExportStreamsFramesAndCancels) {
  auto tracker = trackertest::twoStationTracker();
  pdi::ScopedSimTracker sim(tracker);
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  testsupport::clickButton(d, IDC_USE_SOCK_LIST);
  // Port 7234 is fixed; another test process may hold it for a moment.
  for (int attempt = 0; attempt < 50 && !d.m_bTcpExport; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    testsupport::clickButton(d, IDC_TCP);
  }
  ASSERT_EQ(d.m_bTcpExport, 1) << rig.log().toUtf8();
  EXPECT_TRUE(rig.logHas("StartTCPExport( 0.0.0.0, 7234 ) SUCCESS\r\n"));
  EXPECT_TRUE(rig.logHas("SetSDataList to default result: "));
  EXPECT_EQ(testsupport::textOf(d, IDC_TCP), CString("CancelTCPExport()"));
  // Ticking the box changes the tracker's own list as well, so the exported frames have the
  // default layout.
  EXPECT_EQ(tracker->dataList(), CPDImdat());
  const int client = trackertest::connectTcp(7234);
  ASSERT_GE(client, 0);
  CLxyzRxyz point;
  CPhRxxFloatSet pair;
  CString text;
  // Single reads are not exported; continuous frames are.
  testsupport::clickButton(d, IDC_CONTINUOUS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_nFramesRxd >= 6; }));
  // The reader is stopped before the stream is read, so what is checked below was sent by the
  // frames already counted.
  d.stopContinuousPno();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.m_bContOn; }));
  // In the default layout a station takes 34 bytes, so four frames of two stations make 272 bytes.
  const std::vector<unsigned char> stream = trackertest::readStream(client, 34 * 2 * 4);
  close(client);
  ASSERT_GE(stream.size(), 34u * 2u * 4u);
  // Liberty-form frames of the default list: station 1 at (10.5, -3, 7.25).
  EXPECT_EQ(stream[2], 1);
  float x;
  // Copying the four bytes avoids reading a float from an address that may not be aligned. The
  // value 10.5 is exact in a float, so it can be compared for equality.
  std::memcpy(&x, stream.data() + 8, 4);
  EXPECT_EQ(x, 10.5f);
  testsupport::clickButton(d, IDC_TCP);
  EXPECT_EQ(d.m_bTcpExport, 0);
  EXPECT_TRUE(rig.logHas("CancelTCPExport() SUCCESS\r\n"));
  EXPECT_EQ(testsupport::textOf(d, IDC_TCP), CString("StartTCPExport()"));
  // Cancelling brings back the console's own data list and with it the frame size of 42 bytes.
  EXPECT_EQ(d.m_nFrameSize, 42);  // rebuilt
}

TEST(DlgPolhemusConnectBsc, ExitAsksAndDisconnectsOnYes) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  testsupport::MessageBoxRecorder boxes;
  BasicRig rig;
  auto& d = *rig.dlg;
  d.connectDevice();
  // No keeps the connection but still hides the window, which is why it is shown again before the
  // second attempt. Yes then disconnects.
  boxes.answer(IDNO);
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(boxes.last(), CString("Close the connection?!"));
  EXPECT_EQ(d.m_bCnxReady, 1);
  EXPECT_FALSE(d.IsWindowVisible());
  d.ShowWindow(SW_SHOW);
  boxes.answer(IDYES);
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(d.m_bCnxReady, 0);
}

// The Fastrak on a serial pty peer.
TEST(DlgPolhemusConnectBsc, FastrakOnPtyPeerReadsPoint) {
  pdi::testing::FastrakPtyPeer peer(1);
  ASSERT_TRUE(peer.ok());
  // The reference stands at x = 2, so the point's x is 12 − 2 = 10. The angles are those of
  // station 1, so the first one stays 90.
  peer.setStation(1, {12.0f, -4.5f, 3.0f}, {90.0f, 0.0f, -45.0f});
  peer.setStation(2, {2.0f, 0.5f, -1.0f}, {0, 0, 0});
  BasicRig rig;
  auto& d = *rig.dlg;
  // No simulated tracker is set up in this test, so the connection is made over the serial line
  // that the peer answers.
  d.connectDevice();
  ASSERT_EQ(d.m_bCnxReady, 1) << rig.log().toUtf8();
  EXPECT_EQ(d.m_strCnx, CString("Serial"));
  EXPECT_TRUE(rig.logHas("Serial Connection: "));
  CLxyzRxyz point;
  CPhRxxFloatSet pair;
  CString text;
  d.readPoint(point, pair, text);
  EXPECT_EQ(point.status, 1);
  EXPECT_NEAR(point.x, 10.0, 1e-5);
  EXPECT_NEAR(point.dirX, 90.0, 1e-5);
}

}  // namespace
