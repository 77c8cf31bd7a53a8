/*
 * Drives the professional acquisition dialog through button clicks and window messages, and checks
 * the dataset's stage, the controls and the message boxes after each action. Points come from a
 * connection through the reader to the dialog, which stores them in the dataset and passes their x
 * to a callback that fills a vector shared under a mutex. With stylus drive off, a worker produces
 * the points, so the tests pump messages until a condition holds. The connection factory and the
 * settings folder are static settings, so they are set before the window is created and reset
 * after it is destroyed.
 */
#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusPro.h"

#include "acquisition/digitiser/ph_digital_acquisition/AdcPhCom.h"
#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectPro.h"
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"
#include "TrackerTestHost.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using testsupport::MessageBoxRecorder;

namespace {

// Points with x = 1, 2, 3, ... and the reference at the origin.
class CountingConnection : public CPhConnectionCtl {
 public:
  // Creation succeeds and the other calls do nothing, so points reach the dialog only through
  // readPoint() or through messages that a test sends itself.
  bool create() override { return true; }
  void setOwner(CDialog*) override {}
  void show() override {}
  void connectDevice() override {}
  void disconnectDevice() override {}
  void stopCapture() override {}
  void stopContinuousPno() override {}
  void stopTcpExport() override {}
  void startStylusPno() override {}
  void stopStylusPno() override {}
  // Each call succeeds and gives a new x: the counter goes up before use, so the first point has x
  // = 1. It is a plain int, so calls must not overlap.
  int readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString&) override {
    pair.zeroPts();
    // Zeroing must come before x is set, or it would wipe the count; it also leaves the second
    // receiver, the reference, at zero.
    pair.receiver1.x = ++m_n;
    phparse::makePoint(pair, point);
    return 1;
  }

 private:
  int m_n = 0;
};

// While polling, the callback adds points as the test's thread reads the count, so each access to
// the vector takes this lock.
std::mutex g_pointsMutex;
std::vector<float> g_points;

// The dialog takes a plain function pointer, which can't carry the fixture along; that is why the
// points are kept at namespace scope.
int onPoint(float x, float, float) {
  std::lock_guard lock(g_pointsMutex);
  g_points.push_back(x);
  return 1;
}

size_t pointCount() {
  std::lock_guard lock(g_pointsMutex);
  return g_points.size();
}

class ProDialog : public ::testing::Test {
 protected:
  // The factory and the folder come first, then the dataset with its name, then the dialog's
  // pointers, and only then the window. The name must be set before Create() for the title to be
  // tested as "AcqPro:subject".
  void SetUp() override {
    CAdcPhCom::setConnectionFactory([] { return std::make_unique<CountingConnection>(); });
    CPhAcqConfig::setSettingsFolder(CString((dir.path() + "/cfg").c_str()));
    {
      std::lock_guard lock(g_pointsMutex);
      // The vector outlives each fixture, so points of an earlier test would otherwise count in
      // this one.
      g_points.clear();
    }
    face.addNewDigitTrackRecords();
    ds = face.getCurrentDataset(-1, true);
    ds->name = CString("subject");
    dlg.m_pReader = &reader;
    dlg.m_pDataset = ds;
    dlg.m_pFace = &face;
    dlg.m_pCallback = &onPoint;
    ASSERT_TRUE(dlg.Create(CDlgAcqPolhemusPro::IDD));
    dlg.ShowWindow(SW_SHOW);
    dlg.updateControls();
  }
  // The window goes first, while the factory and the folder it was made with are still in force.
  // An empty factory and an empty folder then undo the two static settings for the tests that
  // follow.
  void TearDown() override {
    dlg.DestroyWindow();
    CAdcPhCom::setConnectionFactory({});
    CPhAcqConfig::setSettingsFolder(CString());
  }
  bool enabled(int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != 0; }
  // A command that reaches the handler while its button is disabled (an accelerator, a
  // front end).
  void command(int id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  testsupport::TempDir dir;
  // A question with no scripted answer gets No, so a test queues only the answers that differ or
  // whose order matters.
  MessageBoxRecorder boxes{IDNO};
  CDigitTrackFaceqv face;
  CDigitDataqv* ds = nullptr;
  CAdcPhComqv reader;
  // The dialog is declared last and so destroyed first, while the reader and the face it points to
  // still exist.
  CDlgAcqPolhemusPro dlg;
};

}  // namespace

TEST_F(ProDialog, StartsWithStageOneTitleAndTrackerEntry) {
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_START);
  EXPECT_EQ(testsupport::textOf(dlg, 0), CString());
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("AcqPro:subject"));
  EXPECT_EQ(testsupport::itemsOf(dlg, 30097), std::vector<CString>{CString("PH FastRak2020")});
  EXPECT_EQ(testsupport::checkOf(dlg, 30098), 1);
  EXPECT_TRUE(enabled(30032));
  // Before a start, the stage buttons, "Rest" and "Stop" are disabled; only "Start" leads on.
  for (int id : {30025, 30023, 30031, 30042, 30035, 30040}) EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(ProDialog, StopBeforeStartAndStylusDriveStart) {
  // The "Stop" button is disabled here, so the command is sent straight to the handler, which must
  // refuse it by itself.
  command(30040);
  EXPECT_EQ(boxes.last(), CString("The program is not reading the port!"));
  boxes.clear();
  testsupport::clickButton(dlg, 30032);  // stylus drive: no polling
  EXPECT_FALSE(dlg.polling());
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_BEGIN);
  EXPECT_FALSE(enabled(30025));
  EXPECT_TRUE(enabled(30032));
  // Whether a box appears is left open: the loop passes on an empty list but fails on a text other
  // than this question.
  for (const CString& t : boxes.texts()) EXPECT_EQ(t, CString("Reset stage?"));
}

// "Sensor" at stage 5 with four fiducials asks the stage question, then the count question.
TEST_F(ProDialog, SensorAsksBothQuestionsInOrder) {
  testsupport::clickButton(dlg, 30032);
  // Stage and count are set by hand, without taking points. The stage is short of a finished
  // fiducial set and 4 is less than 5, so both questions are due.
  ds->stage = DIGIT_STAGE_FRONT;
  ds->currentFiducial = 4;
  boxes.clear();
  // Answers are used up in the order they are queued, so each must match the question at its
  // place.
  boxes.answer(IDNO);   // Reset stage? (start reading in stylus mode)
  boxes.answer(IDYES);  // stage question
  boxes.answer(IDNO);   // count question
  command(30023);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.texts()[1], CString("Fiducial points have not defined! Continue to digitize sensors?"));
  EXPECT_EQ(boxes.texts()[2], CString("Fiducial points are less than 5! Continue to digitize sensors?"));
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FRONT);
  // Only the first question has a queued answer; the second falls back to the recorder's No. The
  // stage has been reset by then, which is why it ends at DIGIT_STAGE_OPEN and not at the front
  // point.
  boxes.answer(IDYES);
  command(30042);  // "Track": "Reset stage?" Yes, then the stage question (No) ends it
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_OPEN);
}

TEST_F(ProDialog, StylusMessagesStoreAndReportPoints) {
  testsupport::clickButton(dlg, 30032);
  ASSERT_NE(reader.connection(), nullptr);
  ds->stage = DIGIT_STAGE_SENSOR;
  // The message carries two heap objects as its parameters. The test gives them up on sending and
  // must not delete or read them afterwards.
  auto* raw = new CPhRxxFloatSet();
  raw->zeroPts();
  raw->receiver1.x = 7;
  auto* pt = new CLxyzRxyz();
  phparse::makePoint(*raw, *pt);
  dlg.SendMessage(CDlgAcqPolhemusPro::WM_NEW_POINT, reinterpret_cast<WPARAM>(pt), reinterpret_cast<LPARAM>(raw));
  // SendMessage() returns after the handler has run, so the callback can be checked without
  // pumping.
  ASSERT_EQ(pointCount(), 1u);
  EXPECT_EQ(g_points[0], 7.0f);
  // A zeroed point is not reported, yet its message is still logged; hence one point but
  // "SendData" twice.
  auto* bad = new CLxyzRxyz();
  bad->zeroPt();
  dlg.SendMessage(CDlgAcqPolhemusPro::WM_NEW_POINT, reinterpret_cast<WPARAM>(bad),
                  reinterpret_cast<LPARAM>(new CPhRxxFloatSet()));
  EXPECT_EQ(pointCount(), 1u);
  EXPECT_EQ(dlg.logText(), CString("SendDataSendData"));
}

// Polling: the worker reads, stores and reports every point in order; "Stop" ends it.
TEST_F(ProDialog, PollingRunsUntilStop) {
  // The box chooses the mode: ticked is stylus drive, cleared makes "Start" poll through the
  // worker.
  testsupport::setChecked(dlg, 30098, 0);
  ASSERT_EQ(dlg.m_bStylusDrive, 0);
  testsupport::clickButton(dlg, 30032);
  ASSERT_TRUE(dlg.polling());
  EXPECT_TRUE(enabled(30025));
  EXPECT_FALSE(enabled(30032));
  // The points come from the worker, so the test waits for a number of them and not for a fixed
  // time.
  ASSERT_TRUE(testsupport::pumpUntil([] { return pointCount() >= 6; }));
  testsupport::clickButton(dlg, 30040);
  EXPECT_FALSE(dlg.polling());
  EXPECT_EQ(dlg.readingStatus(), -2);
  EXPECT_TRUE(enabled(30032));
  EXPECT_GE(ds->currentFiducial, 5);  // six fiducials from the first points after stage 2
  std::lock_guard lock(g_pointsMutex);
  // The connection counts upwards, so a repeated or reordered point breaks the strict order. A
  // skipped one would not.
  for (size_t i = 1; i < g_points.size(); ++i) EXPECT_LT(g_points[i - 1], g_points[i]);
}

TEST_F(ProDialog, StageHighlightTable) {
  // A count of 0 means that the stage marks no button; the other columns of such a row are
  // fillers. Stage 9, for example, marks three buttons in green, the first being 30023 with
  // "Sensor".
  struct Case {
    int stage, count, first;
    const char* text;
    COLORREF colour;
  } cases[] = {
      {0, 0, 0, nullptr, 0},
      {1, 1, 30032, "Start", CPhAcqStage::kGreen},
      {4, 1, 30025, "Right", CPhAcqStage::kRed},
      {9, 3, 30023, "Sensor", CPhAcqStage::kGreen},
      {12, 1, 30042, "Track", CPhAcqStage::kRed},
      {13, 0, 0, nullptr, 0},
      {14, 1, 30035, "Rest", CPhAcqStage::kGreen},
  };
  for (const Case& c : cases) {
    const CPhAcqStageMark m = CPhAcqStage::markOf(c.stage, CPhAcqStage::kPro);
    EXPECT_EQ(m.count, c.count) << c.stage;
    if (!c.count) continue;
    EXPECT_EQ(m.buttons[0], c.first) << c.stage;
    EXPECT_STREQ(m.texts[0], c.text) << c.stage;
    EXPECT_EQ(m.colour, c.colour) << c.stage;
  }
  const CPhAcqStageMark s = CPhAcqStage::markOf(9, CPhAcqStage::kStd);
  EXPECT_STREQ(s.texts[2], "TrackNavigate");
  EXPECT_EQ(CPhAcqStage::markOf(0, CPhAcqStage::kStd).buttons[0], 30105);
  // The timer message is sent by hand, so the ticks don't depend on time. Five are needed, because
  // a single tick would also give 1 without showing the wrap.
  for (int i = 0; i < 5; ++i) dlg.SendMessage(WM_TIMER, CDlgAcqPolhemusPro::kInfoTimer, 0);
  EXPECT_EQ(dlg.m_nBlink, 1);  // 1, 2, 3, 0, 1
}

TEST_F(ProDialog, ExitWritesSettings) {
  testsupport::clickButton(dlg, 30024);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // A fresh object reads the settings back, so the values must have gone through the folder set in
  // SetUp().
  CPhAcqConfig c;
  EXPECT_EQ(c.readSettings(nullptr), 1);
  EXPECT_EQ(c.m_nSaveCount, 1);
}

// One console at a time: "Port Setting..." opens the professional console, and "Tracker... "
// then asks before closing it and opens the reader's own console.
TEST_F(ProDialog, ConsolesReplaceEachOther) {
  // This click makes the reader's connection, whose show() does nothing here. The professional
  // console can therefore open without the question about another window.
  testsupport::clickButton(dlg, 30021);
  ASSERT_NE(reader.connection(), nullptr);
  testsupport::clickButton(dlg, 30039);
  ASSERT_NE(dlg.m_pDlgConnectPro, nullptr);
  EXPECT_TRUE(dlg.m_pDlgConnectPro->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);  // the scripted console is never on screen
  boxes.answer(IDYES);
  testsupport::clickButton(dlg, 30021);
  EXPECT_EQ(boxes.last(), CString("Close another hardware window?"));
  EXPECT_FALSE(dlg.m_pDlgConnectPro->IsWindowVisible());
  EXPECT_EQ(dlg.m_pDlgConnectPro->m_bCnxReady, 0);
}

// "Exit" while polling asks first; Yes stops the worker, then the settings are written.
TEST_F(ProDialog, ExitWhilePollingAsksAndStops) {
  testsupport::setChecked(dlg, 30098, 0);
  testsupport::clickButton(dlg, 30032);
  ASSERT_TRUE(dlg.polling());
  boxes.clear();
  // The answer is queued before the click, because the question is asked and answered inside it.
  boxes.answer(IDYES);
  testsupport::clickButton(dlg, 30024);
  ASSERT_FALSE(boxes.texts().empty());
  EXPECT_EQ(boxes.texts()[0], CString("Would you like to stop digitalization?"));
  EXPECT_FALSE(dlg.polling());
  EXPECT_FALSE(dlg.IsWindowVisible());
}

// "Fiducial Data" and "Sensor Data" while polling the simulated tracker through the reader's
// basic console: each opens its own manager once, and its rows follow the points stored.
TEST_F(ProDialog, PointManagersListThePolledPoints) {
  // An empty factory takes out the counting connection. This must happen before "Start", which
  // makes the reader's connection.
  CAdcPhCom::setConnectionFactory({});
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker());
  testsupport::setChecked(dlg, 30098, 0);
  testsupport::clickButton(dlg, 30032);
  ASSERT_TRUE(dlg.polling());
  testsupport::clickButton(dlg, 30009);
  ASSERT_NE(dlg.m_pDlgFiducials, nullptr);
  CDlgDigitDataManager* fid = dlg.m_pDlgFiducials.get();
  CString caption;
  fid->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Digital Fiducial Manager"));
  EXPECT_EQ(fid->m_strKind, CString("Fiducial"));
  EXPECT_EQ(fid->m_pLink, fid);
  EXPECT_TRUE(fid->IsWindowVisible());
  const int list = CDlgDigitDataManager::kIdList;
  // Rows are filled while messages are pumped, so the list reaches its six fiducials some time
  // after it opens.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::rowsOf(*fid, list) == 6; }));
  EXPECT_EQ(testsupport::cellOf(*fid, list, 0, 0), CString("Left"));
  EXPECT_EQ(testsupport::cellOf(*fid, list, 5, 0), CString("Bottom"));
  // Cells show stylus minus reference with three decimals: the third coordinate is 7.25 − (−2.0) =
  // 9.250.
  EXPECT_EQ(testsupport::cellOf(*fid, list, 5, 1), CString("10.000"));
  EXPECT_EQ(testsupport::cellOf(*fid, list, 5, 3), CString("9.250"));

  testsupport::clickButton(dlg, 30012);
  ASSERT_NE(dlg.m_pDlgSensors, nullptr);
  CDlgDigitDataManager* sns = dlg.m_pDlgSensors.get();
  sns->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Digital Sensor Manager"));
  // Sensors keep arriving while polling, so only a lower bound can be checked here. The exact
  // comparison waits until "Stop" has ended the worker.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::rowsOf(*sns, list) >= 3; }));
  testsupport::clickButton(dlg, 30040);
  ASSERT_FALSE(dlg.polling());
  testsupport::clickButton(dlg, 30012);  // the same manager, brought up to date
  EXPECT_EQ(dlg.m_pDlgSensors.get(), sns);
  // lastIndex counts from zero, so the number of rows is one more.
  EXPECT_EQ(testsupport::rowsOf(*sns, list), ds->sensors.lastIndex + 1);
  EXPECT_EQ(testsupport::cellOf(*sns, list, 0, 0), CString("Sensor 1"));

  testsupport::clickButton(dlg, 30013);
  ASSERT_NE(dlg.m_pDlgShapes, nullptr);
  dlg.m_pDlgShapes->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Digital Shape Manager"));
  EXPECT_EQ(afxui::iconResourceId(dlg.m_pDlgShapes->GetIcon(TRUE)), 30109u);
  EXPECT_EQ(dlg.m_pDlgShapes->m_pLink, nullptr);
  // The managers go with the dialog's window.
  dlg.DestroyWindow();
  // From here on fid and sns no longer point to live managers and must not be used.
  EXPECT_EQ(dlg.m_pDlgFiducials, nullptr);
  EXPECT_EQ(dlg.m_pDlgShapes, nullptr);
}
