// The shared scan frame: its arithmetic, the worker, and the scan flow of a dialog driven by
// control id with the fake engine (progress, done, stop, destruction mid-scan, a double Start,
// the settings locked while scanning, two dialogs side by side).
#include "source/volumetric_localize_frame/VolumScanFrame.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"

#include "testsupport/TestSupport.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace vlscan;

// The numbers are written out as literals, so renumbering a message in the header fails here even
// though the code that uses the names still compiles.
TEST(VolumScanFrame, MessageNumbers) {
  EXPECT_EQ(kInfoMessage, 32777u);
  EXPECT_EQ(kDoneMessage, 32778u);
  EXPECT_EQ(kImagesReadyMessage, 33666u);
}

// The dimension is the span divided by the step, with no extra point for the far end: -78 to 78 in
// steps of 6 gives 156 / 6 = 26. The span 10 to 0 with step 3 gives -3.33 and must become -3,
// where rounding down would give -4.
TEST(VolumScanFrame, GridDimensionTruncatesTowardZeroAndIgnoresAZeroStep) {
  struct Case {
    double min, max, step;
    // In the rows that must change nothing, both values are the same non-zero number, so a stray
    // write of 0 would be noticed.
    INT64 before, after;
    // The expected return value. It is false for the zero step and for 1e300 / 1e-300, whose
    // quotient overflows a double; the old dimension is then kept.
    bool changed;
  } cases[] = {
      {-78, 78, 6, 0, 26, true},  {0, 96, 6, 0, 16, true},   {-99, 99, 6, 0, 33, true},
      {0, 10, 3, 0, 3, true},     {10, 0, 3, 0, -3, true},   {0, 10, 0, 7, 7, false},
      {0, 1e300, 1e-300, 5, 5, false},
  };
  for (const Case& c : cases) {
    INT64 d = c.before;
    EXPECT_EQ(updateGridDimension(c.min, c.max, c.step, d), c.changed) << c.min << " " << c.max << " " << c.step;
    EXPECT_EQ(d, c.after) << c.min << " " << c.max << " " << c.step;
  }
}

TEST(VolumScanFrame, SliceArithmetic) {
  CScanSlices s;
  // A zero goes in and has to come out as 1, which makes 100 / 1 = 100 accumulated slices out of a
  // window of 100.
  s.acumSlice = 0;
  slicesOnAlgorithm(s, 100);
  EXPECT_EQ(s.sourceSlice, 100);
  EXPECT_EQ(s.acumSlice, 1);
  EXPECT_EQ(s.acumNum, 100);
  EXPECT_EQ(s.sdSkewKurtSize, 100);

  // 100 / 30 is 3.33, and only whole groups count, so 3 is expected.
  s.acumSlice = 30;
  slicesOnAcumSlice(s, 100);
  EXPECT_EQ(s.acumNum, 3);
  EXPECT_EQ(s.sdSkewKurtSize, 3);
  s.acumSlice = 0;  // not positive: nothing recomputed
  slicesOnAcumSlice(s, 100);
  EXPECT_EQ(s.acumNum, 3);

  // The reverse direction: the count is given and the slice length follows, 100 / 4 = 25.
  s.acumNum = 4;
  slicesOnAcumNum(s, 100);
  EXPECT_EQ(s.sdSkewKurtSize, 4);
  EXPECT_EQ(s.acumSlice, 25);

  // A larger "Acum Slice" is reduced to a new active window only in the accumulating modes;
  // the algorithm radios leave it.
  s.algorithm = kAccumulation;
  // 500 is longer than the window of 100, so the whole-number division gives 0 groups while the
  // 500 stays. The later call for the active window cuts it to 100, which makes one group.
  s.acumSlice = 500;
  slicesOnAlgorithm(s, 100);
  EXPECT_EQ(s.acumSlice, 500);
  EXPECT_EQ(s.acumNum, 0);
  slicesOnActiveWindow(s, 100);
  EXPECT_EQ(s.acumSlice, 100);
  EXPECT_EQ(s.acumNum, 1);
  // In real time mode the same oversized value survives the window change, and only the source
  // slice follows the window.
  s.algorithm = kRealTime;
  s.acumSlice = 500;
  slicesOnActiveWindow(s, 100);
  EXPECT_EQ(s.acumSlice, 500);
  EXPECT_EQ(s.sourceSlice, 100);
  EXPECT_FALSE(slicesEditable(kRealTime));
  EXPECT_TRUE(slicesEditable(kAccumulation));
  EXPECT_TRUE(slicesEditable(kSequence));
}

TEST(VolumScanFrame, WindowLengthWithoutADataset) {
  CScanWindow w;
  // Both ends belong to the window, so 10 to 12 is 12 - 10 + 1 = 3 samples. With a null dataset
  // the length in milliseconds is expected to be 0.
  w.start = 10;
  w.end = 12;
  deriveWindow(w, nullptr);
  EXPECT_EQ(w.length, 3);
  EXPECT_EQ(w.lengthMs, 0);
}

TEST(VolumScanWorker, ClaimsTheDatasetAndRefusesASecondStart) {
  CMEGDataqv data;
  CVolumScanWorker worker;
  // The flag reads 1 at rest, 0 during a scan and 1 again after the join, so 1 does not by itself
  // mean that somebody pressed Stop.
  EXPECT_EQ(worker.stopFlag().load(), 1);
  // The job reads this local by reference on the worker thread, so the job must be over before the
  // test body returns; stopAndJoin sees to that.
  std::atomic<bool> release{false};
  // The job spins until it is released, which keeps the scan running for as long as the checks
  // below need it, whatever the speed of the machine.
  ASSERT_EQ(worker.start(nullptr, &data, [&] {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
  }), CVolumScanWorker::kStarted);
  EXPECT_EQ(worker.stopFlag().load(), 0);
  EXPECT_EQ(data.getProcessing(), 1);
  // Here both the worker and the dataset are taken, and the answer is kBusy: the worker's own
  // state decides first. A different worker on the same dataset gets kDatasetBusy.
  EXPECT_EQ(worker.start(nullptr, &data, [] { return 1; }), CVolumScanWorker::kBusy);
  CVolumScanWorker other;
  EXPECT_EQ(other.start(nullptr, &data, [] { return 1; }), CVolumScanWorker::kDatasetBusy)
      << "the dataset is held by the first scan";
  EXPECT_FALSE(other.running());
  // This must come before stopAndJoin: the job looks at this variable only and not at the stop
  // flag, so the join would otherwise wait forever.
  release = true;
  worker.stopAndJoin();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(data.getProcessing(), 0);
  EXPECT_EQ(worker.stopFlag().load(), 1);
  // Worker and dataset are both free again, so the empty function is the one reason left for a
  // refusal.
  EXPECT_EQ(worker.start(nullptr, &data, {}), CVolumScanWorker::kNoJob);
}

// A dialog of the frame for the tests: Start, Stop, Exit, Check, Setup and one settings edit.
namespace {

constexpr UINT kTestDialog = 29871;
// The menu command has no control in the template below; the tests send it as a bare WM_COMMAND.
constexpr int kEdit = 1147, kCheck = 1142, kSetup = 1158, kMenuCommand = 1192;

// A namespace-scope object, so the template is registered during static initialisation, before a
// test calls Create with its id.
const afxui::DialogTemplateRegistration registerTestDialog({
    .id = kTestDialog, .caption = "Frame", .cx = 200, .cy = 120,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    .controls = {
        {1141, afxui::Control::PushButton, "Start...", 5, 5, 50, 14},
        {1174, afxui::Control::PushButton, "Stop", 60, 5, 50, 14},
        {IDOK, afxui::Control::PushButton, "Exit", 115, 5, 50, 14},
        {kCheck, afxui::Control::PushButton, "Check", 5, 25, 50, 14},
        {kSetup, afxui::Control::PushButton, "Setup", 60, 25, 50, 14},
        {kEdit, afxui::Control::Edit, "", 5, 45, 50, 14},
    }});

// Start and Stop have no entry in this class's message map, so their clicks are left to the base
// class. This class supplies the settings answer, the dataset and the job, and records what comes
// back for the tests to read.
class CDlgTestFrame : public CDlgVolumScanFrame {
 public:
  CDlgTestFrame() : CDlgVolumScanFrame(kTestDialog) {
    // The controls that must be disabled during a scan. Start, Stop and Exit are not listed, yet
    // the tests expect them to switch as well.
    m_scanIds.locked = {static_cast<UINT>(kEdit), static_cast<UINT>(kCheck), static_cast<UINT>(kSetup)};
    // The double space is part of the text; the tests compare the title exactly.
    m_strDone = CString("Time Data: Volumetrical  estimation is done!");
    // The engine gets pointers into this dialog, so it may not run once the dialog's members are
    // gone.
    engine.stopFlag = &stopFlag();
    engine.infText = scanInfoText();
    engine.dialog = this;
  }
  // The job uses engine and data, which are destroyed before the base class destructor runs. The
  // scan therefore has to be ended here, while both still exist.
  ~CDlgTestFrame() override { cancelScan(); }

  CFakeScanEngine engine;
  CMEGDataqv data;
  int checks = 1;  // what checkScanSettings answers
  int ended = 0, lastResult = -1, menuCommands = 0, setups = 0;
  std::vector<CString> progressTitles;  // the title after each progress message
  using CDlgVolumScanFrame::m_strSucceeded;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The base class handles the message first, so the title read below is the one this very
    // message left.
    const LRESULT r = CDlgVolumScanFrame::WindowProc(message, wParam, lParam);
    if (message == kInfoMessage) {
      CString title;
      GetWindowText(title);
      progressTitles.push_back(title);
    }
    return r;
  }

 protected:
  int checkScanSettings() override { return checks; }
  CMEGDataqv* scanDataset() override { return &data; }
  std::function<int()> makeScanJob() override {
    // The returned number travels from the worker to onScanEnded: the tests see 1 for a finished
    // scan and 0 for a failed or stopped one.
    return [this] { return engine.gridSrcScan(); };
  }
  void onScanEnded(int result) override {
    ++ended;
    lastResult = result;
  }
  void OnSetup() { ++setups; }
  void OnMenuCommand() { ++menuCommands; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDlgTestFrame, CDlgVolumScanFrame)
  ON_BN_CLICKED(kSetup, &CDlgTestFrame::OnSetup)
  ON_COMMAND(kMenuCommand, &CDlgTestFrame::OnMenuCommand)
END_MESSAGE_MAP()

// A view that counts 33666.
class CReadyView : public CWnd {
 public:
  int ready = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kImagesReadyMessage) ++ready;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Progress reaches the dialog as window messages, so waiting has to pump them; a plain sleep would
// leave them in the queue. The result is false when the time runs out, ten seconds by default.
bool pumpUntilIdle(CDlgVolumScanFrame& d, int ms = 10000) {
  return testsupport::pumpUntil([&] { return !d.isScanning(); }, ms);
}

}  // namespace

// The dialogs are locals of the test bodies and keep a pointer to the view. They are gone before
// the fixture's members are destroyed, so the view outlives them.
struct FrameFixture : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  CReadyView view;
  void SetUp() override {
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  }
  std::unique_ptr<CDlgTestFrame> makeDialog() {
    auto d = std::make_unique<CDlgTestFrame>();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(d->Create(kTestDialog));
    d->setParentView(&view);
    return d;
  }
};

TEST_F(FrameFixture, AScanShowsProgressEndsWithTheDoneTitleAndTellsTheView) {
  auto d = makeDialog();
  d->engine.slices = 4;
  // A plain int is enough although the worker increments it, as it is read only after the scan has
  // ended.
  int images = 0;
  d->engine.addImages = [&] { ++images; };
  testsupport::clickButton(*d, 1141);
  EXPECT_TRUE(d->isScanning());
  EXPECT_EQ(d->data.getProcessing(), 1) << "the dataset is claimed at Start";
  EXPECT_FALSE(d->GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_TRUE(d->GetDlgItem(1174)->IsWindowEnabled());
  ASSERT_TRUE(pumpUntilIdle(*d));
  EXPECT_EQ(images, 1);
  EXPECT_EQ(d->ended, 1);
  EXPECT_EQ(d->lastResult, 1);
  EXPECT_EQ(d->data.getProcessing(), 0);
  EXPECT_EQ(d->stopFlag().load(), 1);
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_TRUE(d->GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(1174)->IsWindowEnabled());
  EXPECT_TRUE(d->GetDlgItem(kEdit)->IsWindowEnabled());
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(view.ready, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// The scan's opens of trials on the worker (as a pass over all trials makes) move the scan's own
// current trial: the window's thread, drawing meanwhile, keeps seeing the trial it shows, and
// the trial the scan left current becomes the dataset's only when the done message is handled.
TEST_F(FrameFixture, ATrialPassOnTheWorkerLeavesTheShownTrialUntilItIsDone) {
  auto d = makeDialog();
  constexpr int kTrials = 4;
  ASSERT_EQ(d->data.initMEGData(kTrials, 2, 10), 1);
  CStringArray paths;
  for (int t = 0; t < kTrials; ++t) paths.Add(CString::Formatted(CString("/nowhere/trial%d.trl"), t));
  d->data.setTrialFilePaths(paths);
  // Opening trial 0 on this thread also makes it the current one; the pointer is kept to notice
  // any change during the scan.
  CMDTrialqv* shown = d->data.getTrialqv(0);
  ASSERT_NE(shown, nullptr);
  // Atomic because the worker counts in it. The counter for the window below can be plain, since
  // the pump runs its condition on the test's own thread.
  std::atomic<int> seenByScan{0};
  d->engine.addImages = [&] {
    for (int t = 0; t < kTrials; ++t) {
      CMDTrialqv* trial = d->data.getTrialqv(t);
      if (trial != nullptr && d->data.getCurrentTrialIndx() == t && d->data.getCurrentTrialPt() == trial) ++seenByScan;
      // The pauses stretch the pass over four trials to at least 8 ms, which gives the window's
      // thread time to look between two opens.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  testsupport::clickButton(*d, 1141);
  int movedUnderTheWindow = 0;
  ASSERT_TRUE(testsupport::pumpUntil([&] {
    // What the window's thread draws while the scan runs.
    if (d->isScanning() && (d->data.getCurrentTrialIndx() != 0 || d->data.getCurrentTrialPt() != shown))
      ++movedUnderTheWindow;
    return !d->isScanning();
  }));
  EXPECT_EQ(seenByScan.load(), kTrials) << "the scan sees each trial it opens as its current one";
  EXPECT_EQ(movedUnderTheWindow, 0);
  EXPECT_EQ(d->data.getCurrentTrialIndx(), kTrials - 1) << "the last trial scanned is current afterwards";
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FrameFixture, ProgressReachesTheTitleAsACopy) {
  auto d = makeDialog();
  d->engine.slices = 3;
  // Slices count from zero here: holding after 1 stops the engine at the second slice, hence the
  // title "slice 2 of 3".
  d->engine.holdAfter = 1;
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d->engine.held.load(); }));
  // The condition is never true, so this simply pumps for 20 ms to let the queued progress arrive.
  // Its false result is expected and ignored.
  testsupport::pumpUntil([] { return false; }, 20);
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("FakeScan slice 2 of 3"));
  EXPECT_EQ(d->m_strInfo, title);
  d->engine.gate = true;
  ASSERT_TRUE(pumpUntilIdle(*d));
}

TEST_F(FrameFixture, AFailedScanSaysSoAndSendsNoReadyMessage) {
  auto d = makeDialog();
  // The slices all run and report as usual; only the returned 0 marks the scan as failed.
  d->engine.result = 0;
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(pumpUntilIdle(*d));
  EXPECT_EQ(d->lastResult, 0);
  CString title;
  d->GetWindowText(title);
  EXPECT_NE(title, CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(title, CString("FakeScan slice 5 of 5")) << "the engine's last report stays";
  EXPECT_EQ(view.ready, 0);
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
}

// A member whose worker has words of its own for a scan that succeeded shows them last before
// the done title; a failed scan never shows them.
TEST_F(FrameFixture, TheWorkersSuccessWordsComeJustBeforeTheDoneTitle) {
  auto d = makeDialog();
  d->m_strSucceeded = CString("Spectral source imaging has been done successfully!");
  d->engine.slices = 2;
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(pumpUntilIdle(*d));
  ASSERT_FALSE(d->progressTitles.empty());
  EXPECT_EQ(d->progressTitles.back(), CString("Spectral source imaging has been done successfully!"));
  EXPECT_EQ(d->progressTitles.size(), 3u) << "two slices, then the worker's words";
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("Time Data: Volumetrical  estimation is done!"));
  // Without this the words of the first, successful scan would still be in the list and fail the
  // loop below.
  d->progressTitles.clear();
  d->engine.result = 0;
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(pumpUntilIdle(*d));
  // The loop would also pass on an empty list; the title check after it shows that the second scan
  // did report its slices.
  for (const CString& t : d->progressTitles) EXPECT_NE(t, CString("Spectral source imaging has been done successfully!"));
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("FakeScan slice 2 of 2"));
}

TEST_F(FrameFixture, StopMidScanEndsAfterTheSliceAndAttachesNothing) {
  auto d = makeDialog();
  d->engine.slices = 1000;
  // Stop is clicked while the third slice (index 2) is held, so exactly 3 of the 1000 slices are
  // done at the end.
  d->engine.holdAfter = 2;
  int images = 0;
  d->engine.addImages = [&] { ++images; };
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d->engine.held.load(); }));
  testsupport::clickButton(*d, 1174);
  ASSERT_TRUE(pumpUntilIdle(*d));
  EXPECT_EQ(d->engine.slicesDone.load(), 3);
  EXPECT_EQ(images, 0);
  EXPECT_EQ(d->lastResult, 0);
  EXPECT_EQ(view.ready, 0);
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("FakeScan stopped"));
  EXPECT_EQ(d->data.getProcessing(), 0);
}

TEST_F(FrameFixture, DestroyingTheDialogMidScanStopsAndJoins) {
  auto d = makeDialog();
  d->engine.slices = 100000;
  d->engine.holdAfter = 0;
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d->engine.held.load(); }));
  // Points into the dialog, so it is used only before the reset below.
  CFakeScanEngine* engine = &d->engine;
  EXPECT_EQ(engine->scans.load(), 1);
  // The gate is never opened in this test, so the cancelScan call in the destructor has to get the
  // held worker out by itself.
  d.reset();  // must neither hang nor touch the dialog afterwards
  EXPECT_EQ(view.ready, 0);
}

TEST_F(FrameFixture, ADoubleStartRunsOneScan) {
  auto d = makeDialog();
  d->engine.slices = 50;
  // The first scan is held at its first slice, so the second click is certain to arrive while it
  // is running.
  d->engine.holdAfter = 0;
  testsupport::clickButton(*d, 1141);
  // The button is disabled; a second click message sent anyway starts nothing.
  d->SendMessage(WM_COMMAND, MAKEWPARAM(1141, BN_CLICKED), reinterpret_cast<LPARAM>(d->GetDlgItem(1141)->GetSafeHwnd()));
  d->engine.gate = true;
  ASSERT_TRUE(pumpUntilIdle(*d));
  EXPECT_EQ(d->engine.scans.load(), 1);
  EXPECT_EQ(d->ended, 1);
}

TEST_F(FrameFixture, SettingsSetupAndMenusAreRefusedWhileScanning) {
  auto d = makeDialog();
  d->engine.slices = 10;
  d->engine.holdAfter = 0;
  // Both commands are sent once before the scan to prove that their handlers are reached. Counts
  // that stay at 1 later then mean a refusal and not a broken route.
  d->SendMessage(WM_COMMAND, MAKEWPARAM(kMenuCommand, 0), 0);
  testsupport::clickButton(*d, kSetup);
  EXPECT_EQ(d->menuCommands, 1);
  EXPECT_EQ(d->setups, 1);
  testsupport::clickButton(*d, 1141);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d->engine.held.load(); }));
  EXPECT_FALSE(d->GetDlgItem(kEdit)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(kSetup)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(kCheck)->IsWindowEnabled());
  d->SendMessage(WM_COMMAND, MAKEWPARAM(kMenuCommand, 0), 0);
  // Sent directly, because a disabled button would not produce the click. The frame has to refuse
  // the command itself and not rely on the greyed control.
  d->SendMessage(WM_COMMAND, MAKEWPARAM(kSetup, BN_CLICKED), reinterpret_cast<LPARAM>(d->GetDlgItem(kSetup)->GetSafeHwnd()));
  EXPECT_EQ(d->menuCommands, 1) << "a menu command is refused during a scan";
  EXPECT_EQ(d->setups, 1) << "Setup is refused during a scan";
  d->engine.gate = true;
  ASSERT_TRUE(pumpUntilIdle(*d));
  EXPECT_TRUE(d->GetDlgItem(kSetup)->IsWindowEnabled());
  d->SendMessage(WM_COMMAND, MAKEWPARAM(kMenuCommand, 0), 0);
  EXPECT_EQ(d->menuCommands, 2);
}

TEST_F(FrameFixture, FailedChecksAndABusyDatasetStartNothing) {
  auto d = makeDialog();
  d->checks = 0;
  testsupport::clickButton(*d, 1141);
  EXPECT_FALSE(d->isScanning());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please check the parameters and try again!"));
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
  d->checks = 1;
  boxes.clear();
  // Plays another operation that holds the dataset. The worker did not set this flag, so a refused
  // start must not clear it.
  d->data.setProcessing(1);
  testsupport::clickButton(*d, 1141);
  EXPECT_FALSE(d->isScanning());
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Data Processing in progress...?!"));
  EXPECT_EQ(d->engine.scans.load(), 0);
  EXPECT_EQ(d->data.getProcessing(), 1) << "another operation's flag is left alone";
}

TEST_F(FrameFixture, TwoDialogsOfOneLibraryEachGetTheirOwnDone) {
  auto a = makeDialog();
  auto b = makeDialog();
  a->engine.slices = 20;
  // The first dialog is held while the second runs to its end, so a done message delivered to the
  // wrong dialog would show in the counts.
  a->engine.holdAfter = 0;
  b->engine.slices = 3;
  testsupport::clickButton(*a, 1141);
  testsupport::clickButton(*b, 1141);
  ASSERT_TRUE(pumpUntilIdle(*b));
  EXPECT_EQ(b->ended, 1);
  EXPECT_EQ(a->ended, 0);
  EXPECT_TRUE(a->isScanning()) << "the second dialog's scan did not end the first one's";
  a->engine.gate = true;
  ASSERT_TRUE(pumpUntilIdle(*a));
  EXPECT_EQ(a->ended, 1);
  // Both dialogs were given the same view, which therefore gets one message from each.
  EXPECT_EQ(view.ready, 2);
}
