// The acquisition dialog through its facade: opening on the current dataset, the controls'
// texts, points sent by message in stylus-drive mode, the reading thread on a Fastrak pty peer
// (start twice, stop), the stage questions, the optical trackers, guide files (bytes, Save As
// names, wrong versions, truncation) and the settings file.
#include "acquisition/digitiser/ph_ndi_acquisition/DlgDigitDataAcquirePolhemus.h"

#include "NdiTestUtil.h"
#include "acquisition/digitiser/ph_ndi_acquisition/DigitTrackADC.h"
#include "acquisition/digitiser/ph_ndi_acquisition/FaceNdiPhAcq.h"
#include "comm/testing/PtyPeer.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqConfig.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using D = CDlgDigitDataAcquirePolhemus;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;

namespace {

// The callback has no argument for its owner, so the points it receives are kept at file scope;
// they outlive a test, and SetUp empties the list. The mutex is needed because the reading thread
// may append while the test's own thread polls the count.
std::mutex g_pointsMutex;
std::vector<std::array<float, 3>> g_points;

// Handed to the dialog as a plain function pointer. Coordinates arrive as float although the
// dataset holds double, so tests either use values a float holds exactly, such as 0.5, or compare
// with a tolerance.
int collectPoint(float x, float y, float z) {
  std::lock_guard lock(g_pointsMutex);
  g_points.push_back({x, y, z});
  return 1;
}

size_t pointCount() {
  std::lock_guard lock(g_pointsMutex);
  return g_points.size();
}

// Returns a copy taken under the lock, so a later append that moves the vector's storage cannot
// disturb the caller. The list must not be empty, because back() is undefined then; callers wait
// for or assert the count first.
std::array<float, 3> lastPoint() {
  std::lock_guard lock(g_pointsMutex);
  return g_points.back();
}

// Tests the condition before the clock, so one that already holds succeeds even with a limit of 0
// ms. It only sleeps between tries and delivers no window messages, so it suits conditions that
// another thread fulfils; list refreshes wait with pumpUntil instead.
bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The control must exist, since the pointer from GetDlgItem is used unchecked.
bool enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// The shared reader goes after the facade and its dialog.
struct SharedReaderRelease {
  ~SharedReaderRelease() { CFaceNdiPhAcq::releaseSharedReader(); }
};

// Starting state for the dialog tests: one dataset named S01, the dialog shown on it with stylus
// drive on, and the settings folder in a temporary directory. Tests then act through buttons,
// window messages or a pty peer and look at the dataset, the reader and the recorded message
// boxes.
class Acquisition : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the dialog exists, so its settings file falls in the temporary directory and not
    // in the user's configuration folder.
    D::setSettingsFolder(CString(dir.path().c_str()));
    {
      std::lock_guard lock(g_pointsMutex);
      g_points.clear();
    }
    // A dataset has to exist before the dialog is shown; without one the show call returns null.
    ASSERT_GE(face.addNewDigitTrackRecords(), 0);
    ds = face.getCurrentDataset(-1, false);
    ds->name = CString("S01");
    // Queued before the show call because the box comes up inside it. A Yes would add a second
    // record and open the dialog on that one, leaving ds pointing at the wrong dataset.
    boxes.answer(IDNO);  // no new record
    CDialog* shown = facade.showDigitDataAcquireDlg(&face, nullptr, &collectPoint);
    ASSERT_NE(shown, nullptr);
    dlg = facade.getDlgDigitDataAcquirePolhemus();
    ASSERT_EQ(shown, dlg);
    reader = CFaceNdiPhAcq::m_pDigitalTrackADCqv;
    ASSERT_NE(reader, nullptr);
  }
  // The folder is held statically and would carry over into the next test, so it is cleared here.
  void TearDown() override { D::setSettingsFolder(CString()); }

  // Must run before Start. With stylus drive left on, Start makes no thread at all. The port name
  // is written straight into the reader, so no port dialog is involved; com has to equal the
  // number given to PtyPeer, for example 7 for COM7.
  void useFastrakReadingThread(int com) {
    testsupport::setChecked(*dlg, D::kIdStylusDrive, 0);
    testsupport::chooseItem(*dlg, D::kIdTrackerList, CString("PH FastRak1999"));
    ASSERT_EQ(reader->trackerKind(), DIGIT_TRACK_FASTRAK_1999);
    reader->m_strPortName = CString::Formatted(CString("COM%d"), com);
  }

  comm::testing::TempSettings settings;  // port objects keep their last port name there
  // Member order matters, since members are destroyed in reverse: the facade goes first, then the
  // face it was given, the message box recorder and the directory, then the shared reader, and
  // last the settings the ports write to.
  SharedReaderRelease release;
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDigitTrackFaceqv face;
  CFaceNdiPhAcqqv facade;
  // These three are borrowed pointers, filled in by SetUp; the fixture does not delete them.
  CDigitDataqv* ds = nullptr;
  D* dlg = nullptr;
  CDigitTrackADCqv* reader = nullptr;
};

}  // namespace

TEST_F(Acquisition, TheFacadeOpensTheDialogOnTheCurrentDatasetWithItsTexts) {
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Would you   like to make a new DigitTrack record?")});
  EXPECT_EQ(face.recordCount(), 1) << "No keeps the open record";
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(textOf(*dlg, 0), CString());
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, CString("Acquisition-S01"));
  // Opening already takes the dataset: it is marked in use, put in the start stage and given to
  // the reader. Stop undoes this later.
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_START);
  EXPECT_EQ(ds->inUse, 1);
  EXPECT_EQ(reader->dataset(), ds);
  // The captions are looked up by id because "Fiducial" occurs twice, on the stage button and on
  // the manager button. The trailing blank of "Tracker... " is part of the text compared.
  const struct {
    int id;
    const char* text;
  } captions[] = {{D::kIdInitializing, "Initializing"}, {D::kIdReset, "Reset"},
                  {D::kIdPortSetting, "Port Setting..."}, {D::kIdTracker, "Tracker... "},
                  {D::kIdStart, "Start"},         {D::kIdStop, "Stop"},
                  {D::kIdFiducial, "Fiducial"},   {D::kIdSensor, "Sensor"},
                  {D::kIdShape, "Shape"},         {D::kIdTrack, "Track"},
                  {D::kIdRest, "Rest"},           {D::kIdFiducialManager, "Fiducial"},
                  {D::kIdSensorManager, "Sensor..."}, {D::kIdShapeManager, "Shape..."},
                  {D::kIdSaveGuide, "Save..."},   {D::kIdSaveGuideAs, "Save As"},
                  {D::kIdOpenGuide, "Open..."},   {D::kIdStylusDrive, "Stylus Drive"},
                  {D::kIdCleanMsg, "Clean Msg"},  {D::kIdExit, "Exit"}};
  for (const auto& c : captions) EXPECT_EQ(textOf(*dlg, c.id), CString(c.text)) << c.id;
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::kIdTrackerList),
            (std::vector<CString>{CString("PH FastRak1999"), CString("PH FastRak2020"), CString("PH FastScan"),
                                  CString("ND Accedo"), CString("ND Aurora"), CString("ND Polaris")}));
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::kIdTrackerList), 1);
  // Stylus drive is on from the start, so a test that needs the reading thread has to switch it
  // off.
  EXPECT_EQ(checkOf(*dlg, D::kIdStylusDrive), 1);
  EXPECT_TRUE(enabled(*dlg, D::kIdStart));
  for (int id : {D::kIdFiducial, D::kIdSensor, D::kIdShape, D::kIdTrack, D::kIdRest, D::kIdStop})
    EXPECT_FALSE(enabled(*dlg, id)) << id;

  // A second show keeps the one dialog and the one reader.
  boxes.answer(IDNO);
  EXPECT_EQ(facade.showDigitDataAcquireDlg(&face, nullptr, &collectPoint), dlg);
  EXPECT_EQ(CFaceNdiPhAcq::m_pDigitalTrackADCqv, reader);
  // The answer is 1 with a dialog open; the facade test without a dataset gets 0 from the same
  // call.
  EXPECT_EQ(facade.getSnsPosition(nullptr), 1);
  CWnd* bars[3] = {};
  EXPECT_EQ(facade.get3MainDigitTraceToolbars(bars), 0) << "the face has no toolbars";
}

// With no record in the face, the show call returns null and the other facade calls answer null or
// 0, so a caller can use them before a dialog exists.
TEST(AcquisitionFacade, WithoutADatasetNothingOpens) {
  SharedReaderRelease release;
  CDigitTrackFaceqv face;
  CFaceNdiPhAcqqv facade;
  EXPECT_EQ(facade.showDigitDataAcquireDlg(&face, nullptr, nullptr), nullptr);
  EXPECT_EQ(facade.getDlgDigitDataAcquirePolhemus(), nullptr);
  EXPECT_EQ(facade.getSnsPosition(nullptr), 0);
  EXPECT_EQ(facade.setCurntDigiTrackRecord2AllDlg(), 0);
}

TEST_F(Acquisition, StopWithoutAReadingThreadSaysSo) {
  boxes.clear();
  // Stop is disabled until reading starts, so it is enabled by hand to reach the handler's own
  // check.
  dlg->GetDlgItem(D::kIdStop)->EnableWindow(TRUE);
  clickButton(*dlg, D::kIdStop);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("The program is not reading the port!")});
}

// With stylus drive on, Start only prepares the dataset and names the dialog as the window that
// receives points. The test then plays the sender, and the stage moves on with the points that
// arrive.
TEST_F(Acquisition, InStylusDriveModePointsComeOnlyByMessage) {
  boxes.clear();
  clickButton(*dlg, D::kIdStart);
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  EXPECT_FALSE(D::isReading()) << "no thread";
  EXPECT_FALSE(enabled(*dlg, D::kIdSensor));
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_BEGIN);
  EXPECT_EQ(reader->m_pMsgWnd, dlg);

  // Two heap objects go with each message and are handed over with it: the test neither uses nor
  // frees them afterwards. SendMessage returns only when the handler has finished, so the results
  // can be checked at once without waiting.
  auto send = [&](double x, double y, double z) {
    auto* p = new CLxyzRxyz;
    p->x = x;
    p->y = y;
    p->z = z;
    p->status = 1;
    dlg->SendMessage(WM_DIGIT_NEW_POINT, reinterpret_cast<WPARAM>(p), reinterpret_cast<LPARAM>(new CPhRxxFloatSet));
  };
  send(9, 9, 9);  // begins the fiducials
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_LEFT);
  EXPECT_EQ(pointCount(), 0u);
  // Six points complete the fiducials. The last has i = 5, giving (5, 10, 0.5) in the callback and
  // y = 10 in entry 5. The count is 6 and not 7 because the opening (9, 9, 9) was not stored.
  for (int i = 0; i < 6; ++i) send(i, 2 * i, 0.5);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  ASSERT_EQ(pointCount(), 6u);
  EXPECT_EQ(lastPoint(), (std::array<float, 3>{5, 10, 0.5f}));
  EXPECT_EQ(ds->fiducials.entries[5].point.y, 10.0);
  EXPECT_NE(textOf(*dlg, D::kIdMessages).Find(CString("SendData")), -1);
  clickButton(*dlg, D::kIdCleanMsg);
  EXPECT_EQ(textOf(*dlg, D::kIdMessages), CString());
  // Messages 3135 to 3139 are taken and ignored.
  EXPECT_EQ(dlg->SendMessage(3137, 1, 2), 0);
}

TEST_F(Acquisition, SensorBeforeTheFiducialsAsksAndNoChangesNothing) {
  // The stage is set by hand to one where no fiducial has been taken. lastIndex is the index of
  // the last entry, so 4 stands for five sensors and -1 for an empty list.
  ds->stage = DIGIT_STAGE_LEFT;
  ds->sensors.lastIndex = 4;
  dlg->GetDlgItem(D::kIdSensor)->EnableWindow(TRUE);
  boxes.clear();
  // One No ends the command at the first question: no further box, and stage and sensor list stay
  // as they were.
  boxes.answer(IDNO);
  clickButton(*dlg, D::kIdSensor);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Fiducial points have not defined! Continue to digitize sensors?")});
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_LEFT);
  EXPECT_EQ(ds->sensors.lastIndex, 4);

  // Yes to both questions and to the deletion: the sensor stage with an empty list.
  boxes.clear();
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  clickButton(*dlg, D::kIdSensor);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Fiducial points have not defined! Continue to digitize sensors?"),
                                                 CString("Fiducial points are less than 5! Continue to digitize sensors?"),
                                                 CString("Would you like to delete all recorded sensor points?")}));
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_SENSOR);
  EXPECT_EQ(ds->sensors.lastIndex, -1);

  dlg->GetDlgItem(D::kIdRest)->EnableWindow(TRUE);
  clickButton(*dlg, D::kIdRest);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_REST);
}

// The Sensor command above worked without a thread because stylus drive was on. With it off,
// points can only come from the thread, so a stage command is refused until Start has run.
TEST_F(Acquisition, WithoutStylusDriveStageCommandsNeedTheReadingThread) {
  testsupport::setChecked(*dlg, D::kIdStylusDrive, 0);
  // Shows that changing the check box reaches the member too, not just the control.
  EXPECT_EQ(dlg->m_bStylusDrive, 0);
  dlg->GetDlgItem(D::kIdTrack)->EnableWindow(TRUE);
  boxes.clear();
  clickButton(*dlg, D::kIdTrack);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please start port reading first!")});
}

TEST_F(Acquisition, AnOpticalTrackerIsNotAvailableAndNothingStartsReading) {
  testsupport::setChecked(*dlg, D::kIdStylusDrive, 0);
  testsupport::chooseItem(*dlg, D::kIdTrackerList, CString("ND Polaris"));
  boxes.clear();
  clickButton(*dlg, D::kIdStart);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("ND Polaris is not available!")});
  EXPECT_FALSE(D::isReading());
  boxes.clear();
  // Initializing meets the same availability message and then adds its own failure text, so two
  // boxes come up where Start shows one.
  clickButton(*dlg, D::kIdInitializing);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("ND Polaris is not available!"), CString("Initialize port failed!")}));
}

TEST_F(Acquisition, TheReadingThreadTakesFastrakPointsAndStartTwiceRestartsIt) {
  // The peer plays the device at the far end of COM7 and has to exist before Start opens that
  // port.
  comm::testing::PtyPeer peer(7, false);
  ASSERT_TRUE(peer.ok());
  useFastrakReadingThread(7);
  boxes.clear();
  clickButton(*dlg, D::kIdStart);
  // The port is not open yet: the readiness check says so, then Start opens it.
  ASSERT_EQ(boxes.texts(), std::vector<CString>{CString("Is the Digital Device turn on?!")});
  // Dropped here so that later checks for an empty list see only boxes raised after this point.
  boxes.clear();
  ASSERT_TRUE(D::isReading());
  EXPECT_FALSE(enabled(*dlg, D::kIdStart));
  for (int id : {D::kIdFiducial, D::kIdSensor, D::kIdShape, D::kIdTrack, D::kIdRest, D::kIdStop})
    EXPECT_TRUE(enabled(*dlg, id)) << id;
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_FIDUCIAL_BEGIN);

  // No fiducials have been taken, so Yes answers are queued for the questions the Track command
  // may ask.
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  clickButton(*dlg, D::kIdTrack);
  ASSERT_EQ(ds->stage.load(), DIGIT_STAGE_TRACK);
  boxes.clear();
  // The expected point is the first station's position minus the second's. Row one gives 10.25 -
  // 1.25 = 9, -3.5 - 1.5 = -5 and 7.75 + 2.25 = 10. The second station's angles are zero in these
  // rows, so plain subtraction predicts the result. The last row has equal positions and must
  // still give a point, at the origin.
  const nditest::Station stations[][2] = {{{10.25, -3.5, 7.75, 15, 25, 35}, {1.25, 1.5, -2.25, 0, 0, 0}},
                                          {{-40.5, 22.0, 0.05, 1, 2, 3}, {-0.5, 2.0, 10.0, 0, 0, 0}},
                                          {{5, 5, 5, 0, 0, 0}, {5, 5, 5, 0, 0, 0}}};
  for (const auto& s : stations) {
    // The count is taken before sending and the next reading goes out only after this one has
    // arrived, so lastPoint surely belongs to the reading just sent.
    const size_t before = pointCount();
    ASSERT_TRUE(peer.send(nditest::fastrakReading(s[0], s[1])));
    ASSERT_TRUE(waitFor([&] { return pointCount() == before + 1; }));
    const std::array<float, 3> p = lastPoint();
    EXPECT_NEAR(p[0], s[0].x - s[1].x, 1e-5);
    EXPECT_NEAR(p[1], s[0].y - s[1].y, 1e-5);
    // The tolerance covers the narrowing to float: 0.05 - 10 = -9.95 has no exact float value.
    EXPECT_NEAR(p[2], s[0].z - s[1].z, 1e-5);
  }
  EXPECT_EQ(ds->tracks.lastIndex, 2);
  EXPECT_EQ(D::readStatus(), 1);

  // A second Start (the button is disabled while reading; the command still comes through
  // the message map) ends the thread blocked in its read and starts a new one.
  dlg->GetDlgItem(D::kIdStart)->EnableWindow(TRUE);
  // The peer is silent now, so the old thread sits in a read that no data will end. The time limit
  // shows that Start wakes it instead of waiting for the device.
  const auto t0 = std::chrono::steady_clock::now();
  clickButton(*dlg, D::kIdStart);
  EXPECT_LT(msSince(t0), 500.0);
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  EXPECT_TRUE(D::isReading());
  // Start puts the dataset in the fiducial stage, as seen after the first one, where the first
  // reading only begins the stage and gives no point. Track is therefore chosen again before the
  // next reading is sent.
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  clickButton(*dlg, D::kIdTrack);
  boxes.clear();
  const size_t before = pointCount();
  ASSERT_TRUE(peer.send(nditest::fastrakReading({3, 3, 3, 0, 0, 0}, {1, 1, 1, 0, 0, 0})));
  ASSERT_TRUE(waitFor([&] { return pointCount() == before + 1; }));
  // 3 - 1 = 2 is exact in float, so no tolerance is needed.
  EXPECT_EQ(lastPoint(), (std::array<float, 3>{2, 2, 2}));

  const auto t1 = std::chrono::steady_clock::now();
  clickButton(*dlg, D::kIdStop);
  EXPECT_LT(msSince(t1), 800.0);
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  EXPECT_FALSE(D::isReading());
  // The same value as before any reading, so the status alone does not tell a stopped thread from
  // one never started.
  EXPECT_EQ(D::readStatus(), -2);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_OPEN);
  // Stop detaches the dataset from the reader as well as clearing its in-use mark.
  EXPECT_EQ(reader->dataset(), nullptr);
  EXPECT_EQ(ds->inUse, 0);
  EXPECT_TRUE(enabled(*dlg, D::kIdStart));
  EXPECT_FALSE(enabled(*dlg, D::kIdStop));
}

TEST_F(Acquisition, ExitWhileReadingAsksThenStops) {
  comm::testing::PtyPeer peer(7, false);
  ASSERT_TRUE(peer.ok());
  useFastrakReadingThread(7);
  clickButton(*dlg, D::kIdStart);
  ASSERT_TRUE(D::isReading());
  // Start has raised its readiness box because the port was not open; it is dropped so that only
  // Exit's question is left to compare.
  boxes.clear();
  boxes.answer(IDYES);
  clickButton(*dlg, D::kIdExit);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Would you like to stop digitalization?")});
  EXPECT_FALSE(D::isReading());
  EXPECT_FALSE(dlg->IsWindowVisible());
}

namespace {

// Builds the expected bytes of a guide record independently of the dialog's own writer, so a
// change of format fails the comparison even if the dialog could still read back what it wrote.
// The default version is the one the dialog writes and accepts.
testsupport::Bytes guideRecord(const char* path, int version = 20060609) {
  testsupport::Bytes b;
  b.str("GUIDCONFIGDATA").i32(version).str(path).i32(1);
  b.str("DIGITTRANSFORMPARM").i32(20270101);
  // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so this is the identity, the
  // transform a new dataset is expected to hold.
  for (int i = 0; i < 16; ++i) b.f64(i % 5 == 0 ? 1.0 : 0.0);
  return b;
}

}  // namespace

TEST_F(Acquisition, GuideFilesHoldTheRecordAndSaveAsAddsTheExtensionOnlyWhenMissing) {
  dlg->m_config.m_strConfigPath = CString("/lab/guide.gci");
  testsupport::FileDialogScript files;
  // The extension is matched without regard to case, and only at the end of the name: x.gci.old
  // still gets .gci appended although .gci occurs inside it.
  const struct {
    std::string chosen;
    std::string written;
  } cases[] = {{"plain", "plain.gci"}, {"UPPER.GCI", "UPPER.GCI"}, {"x.gci.old", "x.gci.old.gci"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The choice is queued before the click because the file dialog runs inside it.
    files.choose(CString((dir.path() + "/" + c.chosen).c_str()));
    clickButton(*dlg, D::kIdSaveGuideAs);
    const std::string written = dir.path() + "/" + c.written;
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(testsupport::readFileBytes(written), guideRecord("/lab/guide.gci").b);
  }
  EXPECT_EQ(dlg->m_config.m_strConfigPath, CString("/lab/guide.gci")) << "Save As keeps the path";
  ASSERT_EQ(files.requests().size(), 3u);
  EXPECT_EQ(files.requests()[0].filter, CString("Guide Files(*.gci)|*.gci|All Files(*.*)|*.*||"));

  // "Save..." writes to the path held; Open reads it back, transform included.
  dlg->m_config.m_strConfigPath = CString((dir.path() + "/held.gci").c_str());
  ds->transform[3] = 42.5;
  clickButton(*dlg, D::kIdSaveGuide);
  // Transform and path are changed between saving and opening, so the values checked afterwards
  // can only have come from the file. 42.5 is exact in binary and survives the round trip
  // unchanged.
  ds->transform[3] = 0;
  dlg->m_config.m_strConfigPath = CString("other");
  files.choose(CString((dir.path() + "/held.gci").c_str()));
  clickButton(*dlg, D::kIdOpenGuide);
  EXPECT_EQ(dlg->m_config.m_strConfigPath, CString((dir.path() + "/held.gci").c_str()));
  EXPECT_EQ(ds->transform[3], 42.5);
  // The list is not cleared in this test, so a size of one also shows that no save or open raised
  // an error box.
  EXPECT_TRUE(boxes.texts().size() == 1u) << "only the record question of the set-up";
}

TEST_F(Acquisition, AGuideFileOfAnotherVersionOrCutShortChangesNothing) {
  testsupport::FileDialogScript files;
  const std::string path = dir.path() + "/g.gci";
  // A complete record whose version is one higher than the accepted one, so nothing but the
  // version can cause the refusal.
  testsupport::writeFileBytes(path, guideRecord("/new", 20060610).b);
  dlg->m_config.m_strConfigPath = CString("kept");
  boxes.clear();
  files.choose(CString(path.c_str()));
  clickButton(*dlg, D::kIdOpenGuide);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong file format!")});
  EXPECT_EQ(dlg->m_config.m_strConfigPath, CString("kept"));

  const std::vector<BYTE> whole = guideRecord("/new").b;
  // 7.5 differs from the 0 and 1 in the file, so even a single element taken from a cut file would
  // show.
  for (double& v : ds->transform) v = 7.5;
  // Runs from an empty file to one lacking just its last byte. Many of these cuts still hold the
  // full path, yet the old path must stay, so the reader may change nothing until the entire
  // record has been read.
  for (size_t n = 0; n < whole.size(); ++n) {
    testsupport::writeFileBytes(path, std::vector<BYTE>(whole.begin(), whole.begin() + long(n)));
    boxes.clear();
    files.choose(CString(path.c_str()));
    clickButton(*dlg, D::kIdOpenGuide);
    ASSERT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong file format!")}) << n;
    EXPECT_EQ(dlg->m_config.m_strConfigPath, CString("kept")) << n;
    for (int i = 0; i < 16; ++i) ASSERT_EQ(ds->transform[i], 7.5) << n << " " << i;
  }
  // A file that does not exist gets a different text from one with the wrong content.
  boxes.clear();
  files.choose(CString((dir.path() + "/missing.gci").c_str()));
  clickButton(*dlg, D::kIdOpenGuide);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("File could not be opened ")});
}

TEST_F(Acquisition, ExitSavesTheSettingsFileInTheConfigurationFolderAndShowsAFailure) {
  dlg->m_config.m_strConfigPath = CString("/lab/g.gci");
  clickButton(*dlg, D::kIdExit);
  const std::string ini = dir.path() + "/DigitDataPhQv.ini";
  testsupport::Bytes expected;
  // The file starts with the save count, followed by the same record as a guide file. The first
  // save raises the count from 0 to 1.
  expected.i32(1).append(guideRecord("/lab/g.gci"));
  EXPECT_EQ(testsupport::readFileBytes(ini), expected.b);
  EXPECT_EQ(dlg->m_config.m_nSaveCount, 1);
  // The count read at the next start goes on from there.
  dlg->m_config.m_nSaveCount = 0;
  EXPECT_EQ(dlg->readSettingsFile(), 1);
  EXPECT_EQ(dlg->m_config.m_nSaveCount, 1);
  EXPECT_EQ(dlg->writeSettingsFile(), 1);
  // The second save stores 2, found in the first byte because the count is written low byte first.
  EXPECT_EQ(testsupport::readFileBytes(ini)[0], 2);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "DigitDataPhQv.ini") << "no temporary file left";

  // A folder that cannot hold the file: the old file stays and the user is told.
  const std::string blocked = dir.path() + "/blocked";
  // A plain file stands where the folder should be, which makes the write fail whatever rights the
  // user has. The unnamed stream is closed at the end of this statement.
  std::ofstream(blocked) << "a file, not a folder";
  D::setSettingsFolder(CString(blocked.c_str()));
  boxes.clear();
  EXPECT_EQ(dlg->writeSettingsFile(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  // Only the fixed beginning of the message, 25 characters with the trailing blank, is compared.
  EXPECT_EQ(boxes.last().Left(25), CString("File could not be opened "));
  // A failed write does not use up a number: the count stays at 2.
  EXPECT_EQ(dlg->m_config.m_nSaveCount, 2);
}

TEST_F(Acquisition, TheMessageEditDropsItsFirstHalfAtTheLimit) {
  dlg->m_nMessageLimit = 40;
  for (int i = 0; i < 4; ++i) dlg->addMessage(CString::Formatted(CString("line %d\r\n"), i));  // 8 each
  EXPECT_EQ(textOf(*dlg, D::kIdMessages), CString("line 0\r\nline 1\r\nline 2\r\nline 3\r\n"));
  dlg->addMessage(CString("line 4\r\n"));  // the sum reaches 40
  EXPECT_EQ(textOf(*dlg, D::kIdMessages), CString("line 2\r\nline 3\r\nline 4\r\n"));
  EXPECT_LT(dlg->m_nMessageLength, 40);
  // Nothing is added while the dialog is hidden.
  dlg->ShowWindow(SW_HIDE);
  EXPECT_EQ(dlg->addMessage(CString("hidden")), 0);
  dlg->ShowWindow(SW_SHOW);
  EXPECT_EQ(textOf(*dlg, D::kIdMessages).Find(CString("hidden")), -1);
}

TEST_F(Acquisition, TheTimerShowsTheReadStatusAndResizingStretchesTheMessages) {
  ASSERT_EQ(D::readStatus(), -2);
  // Reset by hand so that the 2 checked next must have been set by the timer tick.
  dlg->m_stStatus.m_nState = 0;
  dlg->SendMessage(WM_TIMER, D::kBlinkTimer);
  EXPECT_EQ(dlg->m_stStatus.m_nState, 2) << "no reading";
  EXPECT_EQ(dlg->m_nTick, 1);
  // One tick has brought the counter to 1; three more take it through 2 and 3 and back to 0.
  for (int i = 0; i < 3; ++i) dlg->SendMessage(WM_TIMER, D::kBlinkTimer);
  EXPECT_EQ(dlg->m_nTick, 0) << "the counter runs 0 ... 3";

  testsupport::resizeClient(*dlg, 700, 500);
  CRect edit;
  dlg->GetDlgItem(D::kIdMessages)->GetWindowRect(&edit);
  // The message edit follows the client width, less a fixed 25: a width of 700 gives 675.
  EXPECT_EQ(edit.Width(), 700 - 25);
}

TEST_F(Acquisition, ANewCurrentRecordReachesTheDialogAndTheReader) {
  ASSERT_GE(face.addNewDigitTrackRecords(), 0);
  CDigitDataqv* second = face.getCurrentDataset(-1, false);
  ASSERT_NE(second, ds);
  // Named before the push, because the dialog's title is made from the dataset's name.
  second->name = CString("S02");
  // One call must move the dialog and the reader together; if the reader kept the old dataset, new
  // points would go to a record the dialog no longer shows.
  EXPECT_EQ(facade.setCurntDigiTrackRecord2AllDlg(), 1);
  EXPECT_EQ(dlg->m_pDigitData, second);
  EXPECT_EQ(reader->dataset(), second);
  EXPECT_EQ(face.recordPushes, 1);
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, CString("Acquisition-S02"));
}

// The facade takes the current dataset as in use, also while it has no dialog to give it to.
TEST(AcquisitionFacade, TheCurrentDatasetIsTakenInUse) {
  SharedReaderRelease release;
  CDigitTrackFaceqv face;
  CFaceNdiPhAcqqv facade;
  // The show call fails for want of a dataset but still leaves the facade knowing the face, which
  // the later call needs because it takes no argument.
  ASSERT_EQ(facade.showDigitDataAcquireDlg(&face, nullptr, nullptr), nullptr);  // no dataset yet
  ASSERT_GE(face.addNewDigitTrackRecords(), 0);
  // Makes sure the dataset is not in use beforehand, so that the 1 at the end comes from the
  // facade's call.
  face.setAllDigitDataSetOffLine();
  CDigitDataqv* ds = face.getCurrentDataset(-1, false);
  ASSERT_NE(ds, nullptr);
  ASSERT_EQ(ds->inUse, 0);
  EXPECT_EQ(facade.setCurntDigiTrackRecord2AllDlg(), 1);
  EXPECT_EQ(ds->inUse, 1);
}

TEST(AcquisitionFacade, YesToTheQuestionMakesANewRecordFirst) {
  comm::testing::TempSettings settings;
  SharedReaderRelease release;
  testsupport::MessageBoxRecorder boxes;
  CDigitTrackFaceqv face;
  ASSERT_GE(face.addNewDigitTrackRecords(), 0);
  CDigitDataqv* first = face.getCurrentDataset(-1, false);
  CFaceNdiPhAcqqv facade;
  boxes.answer(IDYES);
  ASSERT_NE(facade.showDigitDataAcquireDlg(&face, nullptr, nullptr), nullptr);
  EXPECT_EQ(face.recordCount(), 2);
  // The dialog has to be on the new record, so the record is made before the current dataset is
  // fetched.
  EXPECT_NE(facade.getDlgDigitDataAcquirePolhemus()->m_pDigitData, first);
  EXPECT_EQ(facade.getDlgDigitDataAcquirePolhemus()->m_pDigitData, face.getCurrentDataset(-1, false));
}

// A read that gives nothing readable (here a tracker whose points come by message) only marks
// the status: the thread reads on, and the stage buttons still find it reading until Stop.
TEST_F(Acquisition, ReadsThatGiveNothingKeepTheThreadReading) {
  testsupport::setChecked(*dlg, D::kIdStylusDrive, 0);
  testsupport::chooseItem(*dlg, D::kIdTrackerList, CString("PH FastRak2020"));
  clickButton(*dlg, D::kIdStart);
  ASSERT_TRUE(D::isReading()) << boxes.last().toUtf8();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // several reads
  // A successful Fastrak read gives status 1; here it stays at the value it had before reading,
  // although the thread is running.
  EXPECT_EQ(D::readStatus(), -2);
  boxes.clear();
  clickButton(*dlg, D::kIdFiducial);
  // Only this text is ruled out, since the command may ask other questions of its own. Its absence
  // shows that the thread still counts as reading.
  for (const CString& t : boxes.texts()) EXPECT_NE(t, CString("Please start port reading first!"));
  boxes.clear();
  const auto t0 = std::chrono::steady_clock::now();
  clickButton(*dlg, D::kIdStop);
  EXPECT_LT(msSince(t0), 800.0);
  EXPECT_FALSE(D::isReading());
  // This kind has no device stop of its own (its message), but the thread ends in time.
  for (const CString& t : boxes.texts()) EXPECT_NE(t, CString("The program cannot stop reading!"));
}

TEST_F(Acquisition, AFailedResetIsWrittenToTheMessages) {
  testsupport::chooseItem(*dlg, D::kIdTrackerList, CString("PH FastScan"));
  boxes.clear();
  clickButton(*dlg, D::kIdReset);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong Digital Tracking system?!")});
  // The failure is reported in the edit in addition to the box. The edit holds nothing else, so
  // the whole text can be compared.
  EXPECT_EQ(textOf(*dlg, D::kIdMessages), CString("reset port failed"));
}

// The managers of the three lists: made on first use with their captions, and refreshed as
// points sent by message are stored.
TEST_F(Acquisition, PointManagersFollowThePointsSentByMessage) {
  // Stylus drive is still on, so this starts no thread and the points below come in by message.
  clickButton(*dlg, D::kIdStart);
  const int list = CDlgDigitDataManager::kIdList;
  clickButton(*dlg, D::kIdFiducialManager);
  ASSERT_NE(dlg->m_pDlgFiducials, nullptr);
  CDlgDigitDataManager* fid = dlg->m_pDlgFiducials.get();
  CString caption;
  fid->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Digital Fiducial Manager"));
  EXPECT_EQ(testsupport::rowsOf(*fid, list), 0);
  auto send = [&](double x) {
    auto* p = new CLxyzRxyz;
    p->zeroPt();
    p->x = x;
    p->status = 1;
    dlg->SendMessage(WM_DIGIT_NEW_POINT, reinterpret_cast<WPARAM>(p), reinterpret_cast<LPARAM>(new CPhRxxFloatSet));
  };
  // Four messages store three points: x = 0 only begins the stage, and 1, 2 and 3 become rows 0 to
  // 2. Row 2 is therefore the third fiducial, shown as 3.000.
  for (int i = 0; i <= 3; ++i) send(i);  // the first only begins the fiducials
  // The list is refreshed through this thread's messages, so they must be pumped while waiting;
  // sleeping alone would leave the list as it was.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::rowsOf(*fid, list) == 3; }));
  EXPECT_EQ(testsupport::cellOf(*fid, list, 2, 0), CString("Front"));
  EXPECT_EQ(testsupport::cellOf(*fid, list, 2, 1), CString("3.000"));

  clickButton(*dlg, D::kIdSensorManager);
  clickButton(*dlg, D::kIdShapeManager);
  ASSERT_NE(dlg->m_pDlgSensors, nullptr);
  ASSERT_NE(dlg->m_pDlgShapes, nullptr);
  dlg->m_pDlgSensors->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Digital Sensor Manager"));
  dlg->m_pDlgShapes->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Digital Shape Manager"));
  // Set directly to avoid the questions of the Shape button. No opening point is used up in this
  // stage, so x = 100 to 103 fill rows 0 to 3.
  ds->stage = DIGIT_STAGE_SHAPE;
  for (int i = 0; i < 4; ++i) send(100 + i);
  CDlgDigitDataManager* shp = dlg->m_pDlgShapes.get();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return testsupport::rowsOf(*shp, list) == 4; }));
  EXPECT_EQ(testsupport::cellOf(*shp, list, 3, 1), CString("103.000"));
  // The sensor manager is open too and must stay empty, since the points belong to the shape list.
  EXPECT_EQ(testsupport::rowsOf(*dlg->m_pDlgSensors, list), 0);
}

// A settings file cut short anywhere is ignored quietly: save count, guide path and transform
// stay as they were.
TEST_F(Acquisition, ACutSettingsFileChangesNothing) {
  testsupport::Bytes whole;
  whole.i32(5).append(guideRecord("/new"));
  const std::string ini = dir.path() + "/DigitDataPhQv.ini";
  dlg->m_config.m_strConfigPath = CString("kept");
  dlg->m_config.m_nSaveCount = 3;
  for (double& v : ds->transform) v = 7.5;
  boxes.clear();
  // From four bytes on, the count 5 is complete in the file, yet 3 must remain: count, path and
  // transform are taken over together or not at all.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    testsupport::writeFileBytes(ini, std::vector<BYTE>(whole.b.begin(), whole.b.begin() + long(n)));
    ASSERT_EQ(dlg->readSettingsFile(), 0) << n;
    EXPECT_EQ(dlg->m_config.m_nSaveCount, 3) << n;
    EXPECT_EQ(dlg->m_config.m_strConfigPath, CString("kept")) << n;
    for (int i = 0; i < 16; ++i) ASSERT_EQ(ds->transform[i], 7.5) << n << " " << i;
  }
  // Unlike opening a guide file, reading the settings raises no box on bad content.
  EXPECT_EQ(boxes.count(), 0u);
  // The uncut file is accepted, which shows that the cuts caused the refusals above and not the
  // content.
  testsupport::writeFileBytes(ini, whole.b);
  ASSERT_EQ(dlg->readSettingsFile(), 1);
  EXPECT_EQ(dlg->m_config.m_nSaveCount, 5);
  EXPECT_EQ(dlg->m_config.m_strConfigPath, CString("/new"));
  EXPECT_EQ(ds->transform[0], 1.0);
  EXPECT_EQ(ds->transform[1], 0.0);
}

// This dialog and the Polhemus acquisition dialogs use one settings file: what "Exit" writes
// here the Polhemus dialogs' record reads.
TEST_F(Acquisition, SharesTheSettingsFileWithThePolhemusDialogs) {
  EXPECT_EQ(D::settingsFilePath(), CPhAcqConfig::settingsPath());
  dlg->m_config.m_strConfigPath = CString("/lab/shared.gci");
  ds->transform[7] = -3.25;
  clickButton(*dlg, D::kIdExit);
  CPhAcqConfig polhemus;
  // A separate dataset, so the transform value checked below can only have come through the file.
  CDigitDataqv other;
  ASSERT_EQ(polhemus.readSettings(&other), 1);
  EXPECT_EQ(polhemus.m_nSaveCount, 1);
  EXPECT_EQ(polhemus.m_strConfigPath, CString("/lab/shared.gci"));
  EXPECT_EQ(other.transform[7], -3.25);
}

namespace {

// Sets or clears an environment variable for the scope, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned. An empty m_old means the variable was not set at all, which differs from being set
    // to an empty text.
    if (const char* old = std::getenv(name)) m_old = std::string(old);
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* m_name;
  std::optional<std::string> m_old;
};

}  // namespace

// Without a folder set, the file is in the user's configuration folder: an absolute
// XDG_CONFIG_HOME, else HOME's .config; a relative XDG_CONFIG_HOME is not used, and without
// HOME there is no settings file (nothing in a shared folder such as /tmp).
TEST(AcquisitionSettingsPath, BothDialogKindsResolveTheSameFile) {
  testsupport::TempDir dir;
  const std::string home = dir.path() + "/home", xdg = dir.path() + "/xdg";
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;
    std::string want;  // empty: none
  };
  const Case cases[] = {
      {"absolute XDG_CONFIG_HOME", xdg, home, xdg + "/Soravex/DigitDataPhQv.ini"},
      {"relative XDG_CONFIG_HOME", std::string("rel/config"), home, home + "/.config/Soravex/DigitDataPhQv.ini"},
      {"HOME only", std::nullopt, home, home + "/.config/Soravex/DigitDataPhQv.ini"},
      {"neither", std::nullopt, std::nullopt, ""},
  };
  // A folder set earlier would take precedence over the environment and hide the lookup under
  // test.
  D::setSettingsFolder(CString());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both objects live for one pass of the loop, so the original environment is back before the
    // next case. A null value removes the variable, as the cases without XDG_CONFIG_HOME or HOME
    // need.
    ScopedEnv x("XDG_CONFIG_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    ScopedEnv h("HOME", c.home ? c.home->c_str() : nullptr);
    EXPECT_EQ(D::settingsFilePath(), CString(c.want.c_str()));
    EXPECT_EQ(CPhAcqConfig::settingsPath(), D::settingsFilePath());
  }
  // The relative case names rel/config; had it been used, the folder would have appeared under the
  // working directory.
  EXPECT_FALSE(std::filesystem::exists("rel")) << "no folder made beside the working directory";
}
