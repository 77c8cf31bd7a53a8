// The statistics dialog through its facade: the window from the wave set, the apply checks, the
// window edits, the option menu and a run on the worker thread.
#include "virtual_sensors/virtual_sensor_analysis/DlgVirtualSensorAnalysisStatistic.h"

#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"
#include "virtual_sensors/virtual_sensor_analysis/tests/StatsFixture.h"

#include "afxui/FrameInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace vsstatstest;
using namespace testsupport;
using D = CDlgVirtualSensorAnalysisStatistic;

// A facade whose dialog shows package 0 of a trial with the golden courses, selection 10..89,
// sample rate 1000 Hz.
struct Shown {
  // The selection must be set before the dialog is shown, because showing copies it into the
  // edits. At 1000 Hz one sample lasts 1 ms, so the tests expect the same number for a position in
  // points and in milliseconds. EXPECT is used because gtest's ASSERT macros cannot return from a
  // constructor.
  Shown() : f(readGoldens()) {
    f.data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    f.set()->sampleRate = 1000.0;
    f.set()->setSelect(10, 89);
    EXPECT_EQ(face.showDlgVsaStatist(0, &f.list, nullptr, nullptr), 1);
  }
  D& dlg() { return *face.statDlg; }
  // Members are destroyed in reverse order, so face goes before the fixture whose list was handed
  // to it. Keep f declared first.
  Fixture f;
  CFaceVirtualSensorAnalysisqv face;
};

TEST(DlgVirtualSensorAnalysisStatistic, ShowingTakesTheWindowFromTheWaveSet) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(textOf(dlg, D::IDC_START_POINT), CString("10"));
  EXPECT_EQ(textOf(dlg, D::IDC_END_POINT), CString("89"));
  // Both ends belong to the window: 89 - 10 + 1 = 80.
  EXPECT_EQ(textOf(dlg, D::IDC_TOTAL_SAMPLE), CString("80"));
  EXPECT_EQ(textOf(dlg, D::IDC_START_MS), CString("10"));
  EXPECT_EQ(textOf(dlg, D::IDC_END_MS), CString("89"));
  EXPECT_EQ(textOf(dlg, D::IDC_WORK_CHANNELS), CString("4"));
  EXPECT_EQ(itemsOf(dlg, D::IDC_ALGORITHM),
            (std::vector<CString>{"All", "Kurtosis", "Skewness", "Variance", "Standard Deviation", "Mean"}));
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Parametric Analysis of Virtual wave (ID:0 ->Virtual Channels)"));
  // The analyzer stores the index in the list, where "All" is 0, so 3 is "Variance".
  chooseItem(dlg, D::IDC_ALGORITHM, 3);
  EXPECT_EQ(dlg.analyzer->algorithm, 3);
  // Exit hides; the next show finds the same dialog.
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // The address is kept to prove that the second show reuses the hidden dialog instead of making
  // another one.
  D* first = &dlg;
  ASSERT_EQ(s.face.showDlgVsaStatist(0, &s.f.list, nullptr, nullptr), 1);
  EXPECT_EQ(s.face.statDlg, first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// The selection 10..89 has 80 samples, so a window of 81 is the first one too long. The last two
// cases keep a valid window of 10, so only the step can be refused.
TEST(DlgVirtualSensorAnalysisStatistic, ApplyRefusesBadSlidingWindows) {
  struct Case {
    const char* window;
    const char* step;
    const char* message;
  } cases[] = {
      {"1", "1", "Analysis Window must be larger than 1 and smaller than the data size!?"},
      {"81", "1", "Analysis Window must be larger than 1 and smaller than the data size!?"},
      {"10", "20", "Analysis step must be larger than 0 and smaller than window size!"},
      {"10", "0", "Analysis step must be larger than 0 and smaller than window size!"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Shown s;
    D& dlg = s.dlg();
    // Sliding has to be on. Without it a run takes the whole selection as its window and 1 as its
    // step, and the typed values would not be tested.
    setChecked(dlg, D::IDC_SLIDING, 1);
    typeInto(dlg, D::IDC_WINDOW_POINTS, c.window);
    typeInto(dlg, D::IDC_STEP_POINTS, c.step);
    // Drops whatever showing and typing may have reported, so the count below belongs to the Start
    // click alone.
    boxes.clear();
    clickButton(dlg, D::IDC_START);
    EXPECT_FALSE(dlg.isRunning());
    ASSERT_EQ(boxes.count(), 1u) << c.window << "/" << c.step;
    EXPECT_EQ(boxes.last(), CString(c.message));
    // Record 8 is All_Channels, which takes in every working channel, so a count of 0 shows that
    // nothing was pooled.
    EXPECT_EQ(s.f.set()->grpPooledParam[8].count, 0);  // no run
  }
}

TEST(DlgVirtualSensorAnalysisStatistic, PackageIdOutsideTheNineSetsIsRefused) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  // The valid IDs are 0 to 8, which makes 9 the first one refused. The message comes from apply()
  // itself, with no click on Start.
  typeInto(dlg, D::IDC_PACKAGE, "9");
  boxes.clear();
  EXPECT_EQ(dlg.apply(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 0 and 8."));
}

TEST(DlgVirtualSensorAnalysisStatistic, MillisecondsAndPointsFollowEachOther) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  // Each edit of a pair is typed into once and the other one read back, so the conversion is
  // checked in both directions for the window.
  typeInto(dlg, D::IDC_WINDOW_MS, "50");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW_POINTS), CString("50"));
  typeInto(dlg, D::IDC_WINDOW_POINTS, "25");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW_MS), CString("25"));
  typeInto(dlg, D::IDC_STEP_MS, "3");
  EXPECT_EQ(textOf(dlg, D::IDC_STEP_POINTS), CString("3"));
  // A new end point: the length, the times and the whole window without sliding.
  typeInto(dlg, D::IDC_END_POINT, "59");
  EXPECT_EQ(textOf(dlg, D::IDC_TOTAL_SAMPLE), CString("50"));
  // The duration runs from the first sample to the last, 59 - 10 = 49 intervals of 1 ms, one less
  // than the 50 samples counted above.
  EXPECT_EQ(textOf(dlg, D::IDC_DURATION_MS), CString("49"));
  EXPECT_EQ(textOf(dlg, D::IDC_LIMIT_SAMPLE), CString("50"));
  // The 25 typed earlier is replaced: with sliding off the window follows the selection, which
  // leaves a single slice.
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW_POINTS), CString("50"));
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("1"));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgVirtualSensorAnalysisStatistic, SelectAllTakesEverySampleIntoTheSet) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_SELECT_ALL);
  EXPECT_EQ(textOf(dlg, D::IDC_START_POINT), CString("0"));
  EXPECT_EQ(textOf(dlg, D::IDC_END_POINT), CString("119"));
  EXPECT_EQ(textOf(dlg, D::IDC_TOTAL_SAMPLE), CString("120"));
  // The button must change the set's own selection as well as the edits. The -1 seeds would show a
  // getSelect that wrote nothing. The golden courses have 120 samples, hence 0..119.
  INT64 a = -1, b = -1;
  s.f.set()->getSelect(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 119);
}

TEST(DlgVirtualSensorAnalysisStatistic, CheckSelectionOfOneSampleStillSelectsItInTheDataset) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  // The dataset's trials hold 4 samples.
  typeInto(dlg, D::IDC_START_POINT, "2");
  typeInto(dlg, D::IDC_END_POINT, "2");
  boxes.clear();
  clickButton(dlg, D::IDC_CHECK_SELECTION);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("More data points are needed!"));
  // The message does not end the handler: the selection 2..2 still reaches the dataset, and the
  // limit edit shows its length, 1.
  INT64 a = -1, b = -1;
  s.f.data->getSelect(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(textOf(dlg, D::IDC_LIMIT_SAMPLE), CString("1"));
}

TEST(DlgVirtualSensorAnalysisStatistic, BrainAreaLabelsNeedACoordinateProcess) {
  MessageBoxRecorder boxes;
  Shown s;
  // SendMessage returns only after the handler has run, so the box can be counted at once.
  s.dlg().SendMessage(WM_COMMAND, D::IDM_BRAIN_AREA_LABELS, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Coordinate processs has not been initialized!?"));
}

TEST(DlgVirtualSensorAnalysisStatistic, MenuTogglesTheRunningStatisticSwitches) {
  Shown s;
  D& dlg = s.dlg();
  // The switch is shared by the whole process, so the test toggles it twice and leaves it as it
  // was for the tests that follow.
  const int before = CRunStatistic::getAdjustSample();
  dlg.SendMessage(WM_COMMAND, D::IDM_ADJUST_SAMPLE_SIZE, 0);
  EXPECT_EQ(CRunStatistic::getAdjustSample(), before ? 0 : 1);
  // The check mark has to follow the new value: it is set when the switch was 0 before the
  // command.
  EXPECT_EQ((dlg.GetMenu()->GetMenuState(D::IDM_ADJUST_SAMPLE_SIZE, 0) & MF_CHECKED) != 0, before == 0);
  dlg.SendMessage(WM_COMMAND, D::IDM_ADJUST_SAMPLE_SIZE, 0);
  EXPECT_EQ(CRunStatistic::getAdjustSample(), before);
  // Unlike the switch above, this one is a member of the dialog and ends with it, so it is not
  // toggled back.
  const int rows = dlg.leftRightOneRow;
  dlg.SendMessage(WM_COMMAND, D::IDM_LEFT_RIGHT_ONE_ROW, 0);
  EXPECT_EQ(dlg.leftRightOneRow, rows ? 0 : 1);
}

TEST(DlgVirtualSensorAnalysisStatistic, StartRunsTheWholeWindowOnAWorker) {
  MessageBoxRecorder boxes;
  const int saved = CRunStatistic::getAdjustSample();
  // The goldens are scipy's bias=False values, so the adjustment has to be on before the worker
  // starts computing.
  CRunStatistic::setAdjustSample(1);
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_START);
  // The messages are pumped while waiting, since the worker reports to the dialog by posting. The
  // switch is restored only after the run has ended, because changing it earlier could alter the
  // results.
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  CRunStatistic::setAdjustSample(saved);
  // Sliding off: the window is the whole selection, the step 1.
  EXPECT_EQ(dlg.windowPoints, 80);
  EXPECT_EQ(dlg.stepPoints, 1);
  const Goldens g = readGoldens();
  expectNear(measuresOf(s.f.set()->grpPooledParam[8]), g.windows.at("pool_all"), "run from the dialog");
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("T0 has been analyzed with Statistic  successfully!"));
  // The busy flag has to be cleared at the end, as a dataset that is still marked as processing
  // refuses the next run.
  EXPECT_EQ(s.f.data->getProcessing(), 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

}  // namespace

// The switches are process-wide: a menu opened in one statistics dialog shows what another one
// set meanwhile.
TEST(DlgVirtualSensorAnalysisStatistic, TheMenuShowsTheSwitchesAsTheyAreWhenItOpens) {
  // Two separate facades and datasets, so the process-wide switch is what links the two dialogs.
  Shown first, second;
  const int before = CRunStatistic::getExcessKurtosis();
  first.dlg().SendMessage(WM_COMMAND, D::IDM_EXCESS_KURTOSIS, 0);
  bool found = false;
  // The second dialog never received the command. Its entry can only be right if the check marks
  // are refreshed when the menu opens.
  for (const afxui::PopupMenuEntry& e : afxui::input::openMenu(second.dlg(), 0)) {
    if (e.id != D::IDM_EXCESS_KURTOSIS) continue;
    found = true;
    EXPECT_EQ(e.checked, before == 0);
  }
  // Without this check the test would pass when the menu has no such entry, because the loop would
  // compare nothing.
  EXPECT_TRUE(found);
  first.dlg().SendMessage(WM_COMMAND, D::IDM_EXCESS_KURTOSIS, 0);
  EXPECT_EQ(CRunStatistic::getExcessKurtosis(), before);
}
