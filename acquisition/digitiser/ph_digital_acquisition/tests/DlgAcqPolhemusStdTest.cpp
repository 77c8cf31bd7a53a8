/*
 * Runs the standard acquisition dialog against a simulated tracker with two stations, the stylus
 * and the reference. A test places the stations, clicks to read, waits until the process-wide
 * parser is idle, and then checks the point and the stage in the dataset. That stage decides which
 * list takes a point, and tests also set it by hand to reach a case quickly. The remaining tests
 * cover the restart questions, the configuration files, the logged messages, the data managers and
 * the fitting of the log, whose height is also checked as plain arithmetic on rectangles.
 */
#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusStd.h"

#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"
#include "pdi/SimTracker.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// Holds one dataset, one simulated tracker and one dialog for each test. The dialog starts without
// a reader; "Open" makes it, so tests that need the tracker click that first.
class StdDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    CPhAcqConfig::setSettingsFolder(CString((dir.path() + "/cfg").c_str()));
    face.addNewDigitTrackRecords();
    ds = face.getCurrentDataset(-1, true);
    dlg.m_pFace = &face;
    dlg.m_pDataset = ds;
    ASSERT_TRUE(dlg.Create(CDlgAcqPolhemusStd::IDD));
    dlg.ShowWindow(SW_SHOW);
    dlg.updateControls();
  }
  // The parser is shared by the whole process and may still be working on the last reading.
  // Waiting for it, for at most 3000 ms, keeps it from handing results to a window that is already
  // gone.
  void TearDown() override {
    CPhPnoParser::instance().waitIdle(3000);
    dlg.DestroyWindow();
    CPhAcqConfig::setSettingsFolder(CString());
  }
  bool enabled(int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != 0; }
  void command(int id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Station 1 is the stylus and station 2 the reference. The reference has no rotation, and the
  // expected points are plain differences of the coordinates.
  void setStations(const float stylus[3], const float ref[3]) {
    const float e1[3] = {5, 6, 7}, e0[3] = {0, 0, 0};
    sim->setStation(1, stylus, e1);
    sim->setStation(2, ref, e0);
  }

  // The order of these members matters: the scope needs the tracker at construction, and the
  // dialog, declared last, is destroyed before either of them.
  std::shared_ptr<pdi::SimTracker> sim = std::make_shared<pdi::SimTracker>(PI_TRK_LIBERTY);
  pdi::ScopedSimTracker scope{sim};
  testsupport::TempDir dir;
  MessageBoxRecorder boxes{IDNO};
  CDigitTrackFaceqv face;
  CDigitDataqv* ds = nullptr;
  CDlgAcqPolhemusStd dlg;
};

}  // namespace

TEST_F(StdDialog, InitialControlsAndTexts) {
  EXPECT_EQ(testsupport::itemsOf(dlg, 30109),
            (std::vector<CString>{CString("Click-Read"), CString("Stylus Send"), CString("Continue Send"),
                                  CString("Cap-Time Send")}));
  // Selections count from zero, so 1 is "Stylus Send"; the later read mode 2 is "Continue Send".
  EXPECT_EQ(testsupport::selectionOf(dlg, 30109), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, 30102), 1);
  EXPECT_EQ(testsupport::textOf(dlg, 30110), CString("180"));
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("AcqStd"));
  EXPECT_TRUE(enabled(30105));
  for (int id : {30025, 30107, 30031, 30108, 30035, 30040, 30104}) EXPECT_FALSE(enabled(id)) << id;
  // The button is disabled before "Open", but the command can still arrive, and the handler then
  // answers with a message.
  command(30025);
  EXPECT_EQ(boxes.last(), CString("Please initialize device first!"));
  // 500 lies above the upper limit of 300, so typing it is enough to bring up the box.
  testsupport::typeInto(dlg, 30110, CString("500"));
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 300."));
}

// Open connects the simulated tracker; Start begins the fiducials; Click Read points become
// six fiducials (stage 3 to 9), then sensors; each point is stylus − reference.
TEST_F(StdDialog, DigitiserRunOnSimulatedTracker) {
  const float s0[3] = {1, 2, 3}, r0[3] = {0.5f, 0.25f, -1};
  setStations(s0, r0);
  testsupport::clickButton(dlg, 30105);
  ASSERT_NE(dlg.m_pReader, nullptr);
  ASSERT_TRUE(dlg.m_pReader->m_nConnected);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_START);
  EXPECT_TRUE(enabled(30025));
  EXPECT_TRUE(enabled(30105));  // "Open" stays: a second one only logs "Already connected"
  testsupport::clickButton(dlg, 30104);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_LEFT);
  // Places both stations for step n, reads once and returns the expected difference. For n = 1 the
  // stylus is at (1.5, −1.25, 10) and the reference at (0.125, 0.5, −3), which gives (1.375,
  // −1.75, 13). As x changes with n, a point left over from the step before would be noticed.
  auto clickRead = [&](int n) {
    const float stylus[3] = {1.5f * n, -2.25f + n, 10.0f}, ref[3] = {0.125f, 0.5f * n, -3.0f};
    setStations(stylus, ref);
    testsupport::clickButton(dlg, 30101);
    // The point is stored by way of the parser, so the dataset may be checked only after this
    // wait.
    CPhPnoParser::instance().waitIdle(3000);
    return std::array<float, 3>{stylus[0] - ref[0], stylus[1] - ref[1], stylus[2] - ref[2]};
  };
  for (int i = 0; i < 6; ++i) {
    // Each fiducial moves the stage on by one, so slot i is filled while the stage is
    // DIGIT_STAGE_LEFT + i.
    ASSERT_EQ(ds->stage.load(), DIGIT_STAGE_LEFT + i);
    const auto want = clickRead(i + 1);
    const CLxyzRxyz& p = ds->fiducials.entries[size_t(i)].point;
    EXPECT_NEAR(p.x, want[0], 1e-5);
    EXPECT_NEAR(p.y, want[1], 1e-5);
    EXPECT_NEAR(p.z, want[2], 1e-5);
  }
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  // The index of the last fiducial counts from zero: 5 stands for six points.
  EXPECT_EQ(ds->currentFiducial, 5);
  boxes.clear();
  command(30107);  // Sensor: all fiducials there, no question with Auto-Set IM
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_SENSOR);
  // The sensor list takes 720 points, and the last one moves the stage on to shapes. ASSERT ends
  // the run at the first mismatch and so avoids hundreds of follow-up failures. The last x is 1.5
  // × 719 − 0.125 = 1078.375, which a float holds exactly.
  for (int i = 0; i < 720; ++i) {
    const auto want = clickRead(i);
    ASSERT_EQ(ds->sensors.lastIndex, i);
    ASSERT_NEAR(ds->sensors.entries[size_t(i)].point.x, want[0], 1e-5);
  }
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_SHAPE);
  for (int i = 0; i < 3; ++i) clickRead(i);
  EXPECT_EQ(ds->shapes.lastIndex, 2);
  // One station alone makes no point.
  sim->removeStation(2);
  // A reading with no reference has nothing to subtract, so the index of the last shape must stay
  // at 2.
  testsupport::clickButton(dlg, 30101);
  CPhPnoParser::instance().waitIdle(3000);
  EXPECT_EQ(ds->shapes.lastIndex, 2);
  testsupport::clickButton(dlg, 30040);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_STOPPED);
}

// Recorded fiducials carry their names, so "Fiducial" asks before starting the set again: after
// a full set and after a partial one, Yes starts again at stage 3 in slot 0; No keeps the set.
TEST_F(StdDialog, FiducialRestartAsksAndStartsAtTheFirstSlot) {
  const float s0[3] = {1, 2, 3}, r0[3] = {0, 0, 0};
  setStations(s0, r0);
  testsupport::clickButton(dlg, 30105);
  ASSERT_TRUE(dlg.m_pReader && dlg.m_pReader->m_nConnected);
  boxes.clear();
  testsupport::clickButton(dlg, 30104);
  EXPECT_EQ(boxes.count(), 0u);  // nothing recorded yet: no question
  // With the reference at the origin, the stored x is the argument itself, so each value tells
  // which reading filled a slot.
  auto clickRead = [&](float x) {
    const float stylus[3] = {x, 1, 2}, ref[3] = {0, 0, 0};
    setStations(stylus, ref);
    testsupport::clickButton(dlg, 30101);
    CPhPnoParser::instance().waitIdle(3000);
  };
  const char* names[] = {"Left", "Right", "Front", "Top", "Back", "Bottom"};
  for (int i = 0; i < 6; ++i) clickRead(float(10 + i));
  ASSERT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  ASSERT_EQ(ds->fiducialNames.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ds->fiducialNames[i], CString(names[i])) << i;
  // "Open" on the live connection starts the dataset's stages over.
  testsupport::clickButton(dlg, 30105);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_START);
  // "Open" put the stage back to the start but kept the six points, so the stage is set again by
  // hand to match them.
  ds->stage = DIGIT_STAGE_FIDUCIAL_DONE;

  struct Restart {
    int recorded;  // fiducials taken before "Fiducial"
    int answer;
  };
  // The cases build on each other and must keep this order. No leaves the six points in place for
  // the second case to delete, and the third starts from the empty set and records two of its own.
  for (const Restart r : {Restart{6, IDNO}, Restart{6, IDYES}, Restart{2, IDYES}}) {
    SCOPED_TRACE(r.recorded);
    if (r.recorded < 6) {
      ASSERT_EQ(ds->currentFiducial, -1);
      // With two points the x values are 20 and 21, and the stage goes from 3 to 5.
      for (int i = 0; i < r.recorded; ++i) clickRead(float(20 + i));
      ASSERT_EQ(ds->stage.load(), DIGIT_STAGE_LEFT + r.recorded);
    }
    boxes.clear();
    boxes.answer(r.answer);
    command(30025);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Would you like to delete all recorded fiducial points?"));
    // The stage returns to the first fiducial for either answer; the answer decides only whether
    // the recorded points stay.
    EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_LEFT);
    if (r.answer == IDNO) {
      EXPECT_EQ(ds->currentFiducial, 5);
      EXPECT_EQ(ds->fiducialNames.GetSize(), 6);
      continue;
    }
    EXPECT_EQ(ds->currentFiducial, -1);
    EXPECT_EQ(ds->fiducialNames.GetSize(), 0);
    // The new x is 36 after a full set and 32 after the partial one. Neither occurs among the
    // earlier readings, so slot 0 must have been written again.
    clickRead(30.0f + float(r.recorded));
    EXPECT_EQ(ds->currentFiducial, 0);
    EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_RIGHT);
    EXPECT_NEAR(ds->fiducials.entries[0].point.x, 30.0 + r.recorded, 1e-5);
    ASSERT_EQ(ds->fiducialNames.GetSize(), 1);
    EXPECT_EQ(ds->fiducialNames[0], CString("Left"));
    int count = 0;
    // The count comes back through the argument. It must be 1, which shows that slots of the
    // deleted set are no longer counted.
    ds->getFiducialPts(count);
    EXPECT_EQ(count, 1);
    // Back to a fresh set for the next case.
    boxes.answer(IDYES);
    command(30025);
  }
}

TEST_F(StdDialog, StageQuestionsAndModes) {
  testsupport::clickButton(dlg, 30105);
  ASSERT_TRUE(dlg.m_pReader && dlg.m_pReader->m_nConnected);
  boxes.clear();
  ds->stage = DIGIT_STAGE_FIDUCIAL_DONE;
  ds->currentFiducial = 5;
  command(30031);  // Auto-Set IM: continuous without a question
  EXPECT_EQ(dlg.m_nReadMode, 2);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_SHAPE);
  EXPECT_EQ(testsupport::selectionOf(dlg, 30109), 2);
  // With the box cleared, a change of mode could bring a question. None comes below, because the
  // mode is already the wanted one.
  testsupport::setChecked(dlg, 30102, 0);
  boxes.clear();
  ds->stage = DIGIT_STAGE_FIDUCIAL_DONE;
  command(30031);  // mode already 2: no question
  EXPECT_EQ(boxes.count(), 0u);

  // Index 3 is below 5, so the count question appears. No must leave both the stage and the read
  // mode as they were.
  ds->stage = DIGIT_STAGE_FIDUCIAL_DONE;
  ds->currentFiducial = 3;
  boxes.answer(IDNO);
  command(30107);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Fiducial points are less than 5! Continue to digitize sensors?"));
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  EXPECT_EQ(dlg.m_nReadMode, 2);
}

TEST_F(StdDialog, ConfigFilesThroughTheDialog) {
  FileDialogScript files;
  // The two names are handed out in this order: the first save takes "guide.GCI" and the second
  // "other".
  files.choose(dir.file("guide.GCI"));
  files.choose(dir.file("other"));
  testsupport::clickButton(dlg, 30010);  // no path yet: as "Save as config"
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/guide.GCI"));
  testsupport::clickButton(dlg, 30011);
  // A name without an extension gets ".gci", while the capital letters of the first name were
  // kept.
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/other.gci"));
  ASSERT_FALSE(files.requests().empty());
  CPhAcqConfig foreign;
  {
    testsupport::writeFileBytes(dir.path() + "/old.gci", {0xFF, 0xFE, 0xFF, 1, 'G', 0, 0x61, 0x1B, 0x32, 0x01});
  }
  files.choose(dir.file("old.gci"));
  // The file exists and can be read, so it is its content that is refused.
  testsupport::clickButton(dlg, 30008);
  EXPECT_EQ(boxes.last(), CString("Wrong file format!"));
}

TEST_F(StdDialog, RefreshBlinksOnlyWhenVisible) {
  dlg.SendMessage(WM_TIMER, CDlgAcqPolhemusStd::kInfoTimer, 0);
  EXPECT_EQ(dlg.m_nBlink, 1);
  EXPECT_EQ(dlg.m_nStripStatus, -1);  // no reader
  dlg.ShowWindow(SW_HIDE);
  // The same message changes nothing now: a hidden dialog leaves its blink counter alone.
  dlg.SendMessage(WM_TIMER, CDlgAcqPolhemusStd::kInfoTimer, 0);
  EXPECT_EQ(dlg.m_nBlink, 1);
  EXPECT_EQ(CPhAcqStage::markOf(13, CPhAcqStage::kStd).count, 0);
}

TEST_F(StdDialog, MessagesAreLoggedAndStrayPointsFreed) {
  // Both objects are given up with the message, as no reader is there to expect them. Messages are
  // handled within SendMessage(), so the two log entries stand in the order of sending.
  dlg.SendMessage(3142, reinterpret_cast<WPARAM>(new CLxyzRxyz()), reinterpret_cast<LPARAM>(new CPhRxxFloatSet()));
  dlg.SendMessage(0x85C, 0, 0);
  EXPECT_EQ(dlg.logText(), CString("SendData(?, should not happen!!!):\r\nWM_TRACK_NATIVEDATA_READY \r\n"));
}

// The four data buttons show the dataset's own manager of each list, with its caption and rows.
TEST_F(StdDialog, DataButtonsShowTheDatasetsManagers) {
  CPhRxxFloatSet raw;
  CLxyzRxyz p;
  p.zeroPt();
  p.x = 2.5;
  // The same point is added twice, and only the track list grows: it shows two rows while the
  // other three managers stay empty.
  ds->addInputRawData2TrackPoints(p, raw);
  ds->addInputRawData2TrackPoints(p, raw);
  const struct {
    int button, list;
    const char* caption;
    int rows;
  } cases[] = {
      {30009, DIGIT_LIST_FIDUCIAL, "Digital Fiducial Manager", 0},
      {30012, DIGIT_LIST_SENSOR, "Digital Sensor Manager", 0},
      {30013, DIGIT_LIST_SHAPE, "Digital Shape Manager", 0},
      {30014, DIGIT_LIST_TRACK, "Digital Track Manager", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    command(c.button);
    CDlgDigitDataManager* m = ds->dataManager(c.list);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsWindowVisible());
    CString caption;
    m->GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.caption));
    EXPECT_EQ(testsupport::rowsOf(*m, CDlgDigitDataManager::kIdList), c.rows);
  }
  // Row 1 is the second point, and x is shown with three decimals.
  EXPECT_EQ(testsupport::cellOf(*ds->dataManager(DIGIT_LIST_TRACK), CDlgDigitDataManager::kIdList, 1, 1),
            CString("2.500"));
}

// The log keeps its top and is fitted from the window's frame: client bottom − (log top − window
// top) + half the frame's height, so that it ends inside the client area of a framed window too.
TEST(AcqLogFit, HeightFollowsTheWindowFrame) {
  // All rectangles are in screen coordinates. For the framed case the client is 296 high, the log
  // starts 100 below the window's top and the frame adds 330 − 296 = 34, so the height is 296 −
  // 100 + 17 = 213. In the last case 300 − 320 is negative, and the result is 0.
  const struct {
    const char* name;
    CRect window, client, log;
    int height;
  } cases[] = {
      // Caption 26, borders 4: frame height 34; the log's top 70 below the client's.
      {"framed", CRect(100, 100, 500, 430), CRect(104, 130, 496, 426), CRect(111, 200, 480, 300), 213},
      {"no frame", CRect(0, 0, 400, 300), CRect(0, 0, 400, 300), CRect(7, 50, 390, 80), 250},
      {"log below the client", CRect(0, 0, 400, 300), CRect(0, 0, 400, 300), CRect(7, 320, 390, 330), 0},
  };
  for (const auto& c : cases) {
    const int h = phLogFitHeight(c.window, c.client, c.log);
    EXPECT_EQ(h, c.height) << c.name;
    // The bound applies only if there is room for a log at all. In the framed case the log ends at
    // 70 + 213 = 283, inside the 296 of the client area.
    if (h > 0) EXPECT_LE(c.log.top - c.client.top + h, c.client.Height()) << c.name;
  }
}

TEST_F(StdDialog, ResizingFitsTheLogToTheClientArea) {
  dlg.MoveWindow(0, 0, 700, 520);
  CRect client, log;
  dlg.GetClientRect(&client);
  dlg.GetDlgItem(30099)->GetWindowRect(&log);
  // GetWindowRect() gives screen coordinates, which must be converted before they can be compared
  // with the client rectangle.
  dlg.ScreenToClient(&log);
  EXPECT_EQ(log.Width(), client.Width() - 25);
  EXPECT_GT(log.Height(), 0);
  EXPECT_LE(log.bottom, client.bottom);
}
