// The channel-coherence link windows headless: the facade's six entry points and their windows,
// the load with its one-time range fit, apply into the view, the dataset and the data's
// selection, the seed list, the two up-downs (the upper arrow increases), "Fit Top", the
// animation on timer 100, the statistics text, the settings dialog, the menu and the hiding close.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgMegCxcShow3DStdSet.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgWaveCxcCntmap.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/tests/CxcLinkFixture.h"
#include "afxui/FrameInput.h"
#include "analysis/channel_coherence/DlgSnsCohManager.h"
#include "afxui/Menu.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using cxclinktest::LinkData;
using D = CDlgWaveCxcCntmap;
using Face = CMEGDataShowChnlCohFaceqv;
using testsupport::textOf;

// Handed to the facade as the notification callback. The entry point test compares the view's
// stored pointer with its address, so it has to stay one plain function with this signature.
int notify(int, int) { return 1; }

// Off the diagonal (5, left out of every range) the upper triangle holds 0.9 and the lower -0.4:
// the largest magnitude is 0.9.
double pairValue(int r, int c, int) { return r == c ? 5.0 : r < c ? 0.9 : -0.4; }

// Each test gets its own dataset of three sensors and its own facade, so the windows start in the
// state before their first load. Class 0 alone receives data; opening class 1 or 2 exercises the
// paths without data.
class CxcLinkWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four slices with 0..1 selected, which leaves the selection room to move up by two slices
    // before its end reaches slice 3.
    data = d.addClass(0, 4, pairValue, 0, 1);
    // The range is set by hand to what pairValue gives off the diagonal. The expected label
    // "CCR:-0.400 0.900" and the limits 0.9 and 0.45 rest on these two values.
    data->valueMin = -0.4;
    data->valueMax = 0.9;
  }
  // The windows' views hold the address of d.list, so the facade is released here while the
  // dataset still exists.
  void TearDown() override { face.reset(); }
  // The MEG window of the class, opened through the facade.
  CDlgMEGWaveCxcCntmap& open(int cls = 0) {
    using Entry = int (Face::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
    // Indexed by the class, so cls must be 0, 1 or 2.
    const Entry entries[] = {&Face::showDlgMegWaveCxc3DAct, &Face::showDlgMegWaveCxc3DCtl,
                             &Face::showDlgMegWaveCxc3DRst};
    // unique_ptr has no ->* operator, hence the raw pointer from get() for the call through a
    // member pointer.
    EXPECT_EQ((face.get()->*entries[cls])(&d.list, &notify, nullptr), 1);
    return *face->megWindow(cls);
  }
  // Reads the switch from the dataset and not from the check box, so a match shows that an apply
  // got as far as the dataset.
  int showLinks() { return d.data->getDisplaySettings().sensors.showConnect3D; }

  // Declared first and so destroyed last: it outlives the dataset and the windows. A test that
  // expects a message clears it beforehand.
  testsupport::MessageBoxRecorder boxes;
  // The third sensor lies off the line of the other two; three channels give the seed list its
  // three rows.
  LinkData d{{{-60, 0, 50}, {60, 0, 50}, {0, 60, 50}}};
  CSnsCohDataqv* data = nullptr;
  // Declared after the dataset so that it would also be destroyed before it, in step with
  // TearDown.
  std::unique_ptr<Face> face = std::make_unique<Face>();
};

// Every row goes through a full cycle: open, check the wiring, close, open again. The second
// opening must give back the same window with its view's state.
TEST_F(CxcLinkWindow, EachEntryPointOpensItsOwnWindowAndReusesIt) {
  using Entry = int (Face::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
  const struct {
    Entry entry;
    bool meg;
    int cls;
    const char* caption;
  } cases[] = {{&Face::showDlgMegWaveCxc3DAct, true, 0, "Coherence 3D Rendering Settings"},
               {&Face::showDlgMegWaveCxc3DCtl, true, 1, "Coherence 3D Rendering Settings"},
               {&Face::showDlgMegWaveCxc3DRst, true, 2, "Coherence 3D Rendering Settings"},
               {&Face::showDlgEegWaveCxc3DAct, false, 0, "Eelectrical Wave CxC Link 3D"},
               {&Face::showDlgEegWaveCxc3DCtl, false, 1, "Eelectrical Wave CxC Link 3D"},
               {&Face::showDlgEegWaveCxc3DRst, false, 2, "Eelectrical Wave CxC Link 3D"}};
  std::vector<CDlgWaveCxcCntmap*> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.meg ? "MEG " : "EEG ") << c.cls);
    ASSERT_EQ((face.get()->*c.entry)(&d.list, &notify, nullptr), 1);
    // Both arms are cast to the common base, since the conditional needs one type and the MEG and
    // EEG windows are different classes.
    CDlgWaveCxcCntmap* window = c.meg ? static_cast<CDlgWaveCxcCntmap*>(face->megWindow(c.cls))
                                      : static_cast<CDlgWaveCxcCntmap*>(face->eegWindow(c.cls));
    ASSERT_NE(window, nullptr);
    // Compared with the windows of all earlier rows, so two classes sharing a window, or an MEG
    // and an EEG entry doing so, would fail here.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), window), 0) << "a window of its own";
    seen.push_back(window);
    EXPECT_TRUE(window->IsWindowVisible());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.caption));
    CStaticCxcLink3D& view = window->linkView();
    EXPECT_EQ(view.cohClass, c.cls);
    EXPECT_EQ(view.m_pArrayMEData, &d.list);
    EXPECT_EQ(view.m_cbfNotify, &notify);
    // The owner is the settings window around the view, not the null parent passed to the entry
    // point.
    EXPECT_EQ(view.m_pWndOwner, window);
    EXPECT_EQ(view.m_iSnsType, c.meg ? 0 : 1);
    // Only the active class has data: the others open all the same, their seed list empty and
    // their labels as a new window has them.
    EXPECT_EQ(testsupport::rowsOf(*window, D::IDC_SEEDS), c.cls == 0 ? 3 : 0);
    EXPECT_EQ(textOf(*window, D::IDC_TIME_SLICES), CString(c.cls == 0 ? "TC Coh:4" : ""));
    EXPECT_EQ(textOf(*window, D::IDC_DATA_RANGE), CString(c.cls == 0 ? "CCR:-0.400 0.900" : ""));

    // Closing hides the window without destroying it, which is why the pointer and the view may be
    // used in the lines that follow.
    window->SendMessage(WM_CLOSE);
    EXPECT_FALSE(window->IsWindowVisible());
    // A marker value, different from the 100 a new view starts with. It is put into the view while
    // the window is hidden, so finding 7 in connectMax shows that reopening loads from the view.
    view.maxLinks = 7;
    ASSERT_EQ((face.get()->*c.entry)(&d.list, &notify, nullptr), 1);
    EXPECT_EQ(c.meg ? static_cast<CDlgWaveCxcCntmap*>(face->megWindow(c.cls))
                    : static_cast<CDlgWaveCxcCntmap*>(face->eegWindow(c.cls)),
              window);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->connectMax, 7) << "reloaded from the view";
  }
  // The valid classes are 0..2; an index just past either end gives null instead of a window.
  EXPECT_EQ(face->megWindow(3), nullptr);
  EXPECT_EQ(face->eegWindow(-1), nullptr);
}

TEST_F(CxcLinkWindow, TheFirstLoadFitsTheLimitsAndLaterLoadsKeepTheUsersThreshold) {
  CDlgMEGWaveCxcCntmap& w = open();
  CStaticCxcLink3D& v = w.m_view;
  // The high limit is the larger of |-0.4| and |0.9|, and the low limit is half of it, 0.45. The 5
  // on the diagonal plays no part.
  EXPECT_DOUBLE_EQ(v.highLimit, 0.9);
  EXPECT_DOUBLE_EQ(v.lowLimit, 0.45);
  EXPECT_DOUBLE_EQ(w.threshold, 0.45);
  // Cleared by the first load that finds data. While it is 1 the fit is still to come, as the test
  // without class data shows.
  EXPECT_EQ(w.rangePending, 0);
  EXPECT_EQ(textOf(w, D::IDC_THRESHOLD), CString("0.45"));
  EXPECT_EQ(w.selectBegin, 0);
  EXPECT_EQ(w.selectEnd, 1);

  // 0.3 is neither the fitted 0.45 nor the high limit, so a second fit during the later load would
  // be noticed.
  testsupport::typeInto(w, D::IDC_THRESHOLD, "0.3");
  EXPECT_DOUBLE_EQ(w.threshold, 0.3) << "an edit of the threshold is taken at once";
  testsupport::clickButton(w, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(v.lowLimit, 0.3);
  EXPECT_EQ(w.loadSettings(), 1);
  EXPECT_DOUBLE_EQ(w.threshold, 0.3);
  EXPECT_DOUBLE_EQ(v.highLimit, 0.9);
}

TEST_F(CxcLinkWindow, ApplyAndLoadMoveEverySettingBetweenTheControlsAndItsHome) {
  CDlgMEGWaveCxcCntmap& w = open();
  CStaticCxcLink3D& v = w.m_view;
  // Each check box and where it is kept.
  const struct {
    int id;
    const char* name;
    std::function<int()> kept;
  } checks[] = {
      {D::IDC_ALL_SENSORS, "all sensors", [&] { return int(v.allSensors); }},
      {D::IDC_AUTOFIT_COLOUR, "autofit colour", [&] { return int(v.m_iAutofitColor); }},
      {D::IDC_AUTOFIT_PLACE, "autofit place", [&] { return int(v.m_iAutofitPlace); }},
      {D::IDC_MARK_SELECT, "mark select", [&] { return int(v.m_iShowMegSelMark); }},
      {D::IDC_SHOW_LINKS, "show links", [&] { return showLinks(); }},
      {D::IDC_LINK_COLOUR, "link colour", [&] { return d.data->getDisplaySettings().sensors.showConnectColour3D; }},
      {D::IDC_SHOW_SENSORS, "show sensors", [&] { return int(v.showSensors); }},
  };
  // Each box is flipped and then put back, so both directions are tested whatever its starting
  // value, and the next row begins from an unchanged state.
  for (const auto& c : checks) {
    SCOPED_TRACE(c.name);
    const int before = c.kept();
    testsupport::setChecked(w, c.id, before ? 0 : 1);  // a click applies at once
    EXPECT_EQ(c.kept(), before ? 0 : 1);
    testsupport::setChecked(w, c.id, before);
    EXPECT_EQ(c.kept(), before);
  }
  // The dataset's switch comes back into the window with a load.
  CDatasetDisplay display = d.data->getDisplaySettings();
  display.sensors.showConnect3D = 1;
  d.data->setDisplaySettings(display);
  EXPECT_EQ(w.loadSettings(), 1);
  EXPECT_EQ(testsupport::checkOf(w, D::IDC_SHOW_LINKS), 1);

  // The edits; the selection is written as typed (the drawers clamp it when they read).
  testsupport::typeInto(w, D::IDC_CONNECT_MAX, "12");
  testsupport::typeInto(w, D::IDC_SELECT_BEGIN, "2");
  testsupport::typeInto(w, D::IDC_SELECT_END, "9");
  testsupport::clickButton(w, D::IDC_APPLY);
  EXPECT_EQ(v.maxLinks, 12);
  EXPECT_EQ(data->selectStart, 2);
  EXPECT_EQ(data->selectEnd, 9);
  // The selection is changed in the data behind the window's back. The edits still hold 2 and 9,
  // so showing 1 and 3 means that the update read the data again.
  data->selectStart = 1;
  data->selectEnd = 3;
  testsupport::clickButton(w, D::IDC_UPDATE);
  EXPECT_EQ(textOf(w, D::IDC_SELECT_BEGIN), CString("1"));
  EXPECT_EQ(textOf(w, D::IDC_SELECT_END), CString("3"));

  // A field that does not validate applies nothing.
  testsupport::typeInto(w, D::IDC_CONNECT_MAX, "many");
  // Emptied so that the count below covers this failed validation alone.
  boxes.clear();
  EXPECT_EQ(w.applySettings(), 0);
  // Still the 12 applied before: validation comes first, and when it fails nothing is written to
  // the view.
  EXPECT_EQ(v.maxLinks, 12);
  EXPECT_GE(boxes.count(), 1u);
}

TEST_F(CxcLinkWindow, WithoutClassDataTheViewStillTakesTheSettings) {
  CDlgMEGWaveCxcCntmap& w = open(2);
  CStaticCxcLink3D& v = w.m_view;
  EXPECT_EQ(w.rangePending, 1) << "no data, no fit";
  testsupport::typeInto(w, D::IDC_THRESHOLD, "0.7");
  // The 0 reports the absent class data; the view has taken the 0.7 all the same. After a failed
  // validation the same 0 means that nothing was applied, so the return value alone does not tell
  // the two cases apart.
  EXPECT_EQ(w.applySettings(), 0);
  EXPECT_DOUBLE_EQ(v.lowLimit, 0.7);
  EXPECT_EQ(w.loadSettings(), 0);
  EXPECT_EQ(testsupport::rowsOf(w, D::IDC_SEEDS), 0);
  // The up-downs and "Fit Top" do nothing without data.
  EXPECT_EQ(w.spinThreshold(-1), 0);
  EXPECT_EQ(w.spinSelect(-1), 0);
  w.onFitTop();
  EXPECT_DOUBLE_EQ(v.lowLimit, 0.7);
  // Without a dataset the load changes nothing.
  CArrayMEDataSetqv empty;
  w.m_view.setCbfGetMEGData(&empty);
  // A marker: the view's limit is 0.7, so a load that went ahead without a dataset would overwrite
  // the 0.1.
  w.threshold = 0.1;
  EXPECT_EQ(w.loadSettings(), 0);
  EXPECT_DOUBLE_EQ(w.threshold, 0.1);
  // The list above is local to this test while the view lives on until TearDown, so the view must
  // be pointed back at the fixture's list before the local one goes out of scope.
  w.m_view.setCbfGetMEGData(&d.list);
}

TEST_F(CxcLinkWindow, TheViewFillsTheWindowTenPixelsInsideItsClientArea) {
  CDlgMEGWaveCxcCntmap& w = open();
  // Two sizes in a row, the second smaller, so the view has to follow a shrinking window too. For
  // 900 x 700 its right and bottom edges are expected at 890 and 690.
  for (const auto& size : {std::pair{900, 700}, std::pair{640, 520}}) {
    testsupport::resizeClient(w, size.first, size.second);
    CRect view;
    w.m_view.GetWindowRect(&view);
    // GetWindowRect answers in screen coordinates; the margins are measured in those of the
    // window's client area.
    w.ScreenToClient(&view);
    EXPECT_EQ(view.right, size.first - 10);
    EXPECT_EQ(view.bottom, size.second - 10);
    EXPECT_GT(view.left, 0);
    EXPECT_GT(view.top, 0);
  }
}

TEST_F(CxcLinkWindow, TheSeedListHoldsTheCurrentRowsChannelsWithThatRowSelected) {
  // Set before the window opens, because the list is filled and its row selected by the load.
  data->currentRow = 2;
  CDlgMEGWaveCxcCntmap& w = open();
  const std::vector<CString> expected = {"S0", "S1", "S2"};
  EXPECT_EQ(testsupport::itemsOf(w, D::IDC_SEEDS), expected);
  EXPECT_EQ(testsupport::selectionOf(w, D::IDC_SEEDS), 2);
  // A choice redraws and leaves the data's row as it was.
  testsupport::chooseItem(w, D::IDC_SEEDS, 0);
  EXPECT_EQ(data->currentRow, 2);
  data->currentRow = 1;
  // Filling the list again selects the data's row 1 and drops the user's choice of row 0, which
  // was not stored in the data.
  EXPECT_EQ(w.fillSeedList(), 1);
  EXPECT_EQ(testsupport::selectionOf(w, D::IDC_SEEDS), 1);
}

TEST_F(CxcLinkWindow, TheThresholdArrowsStepByAHundredthWithinZeroAndTheLargestMagnitude) {
  CDlgMEGWaveCxcCntmap& w = open();
  CStaticCxcLink3D& v = w.m_view;
  // The step is a hundredth of the largest magnitude 0.9, that is 0.009: 0.45 goes to 0.459 or
  // 0.441. Results are clamped to 0..0.9, so 0.895 + 0.009 = 0.904 becomes 0.9, 0.005 - 0.009
  // becomes 0, and 1.5 falls straight to 0.9 although a single step would leave it at 1.491.
  const struct {
    double from;
    bool up;
    double to;
  } cases[] = {{0.45, true, 0.459}, {0.45, false, 0.441}, {0.895, true, 0.9}, {0.9, true, 0.9},
               {0.005, false, 0.0}, {0.0, false, 0.0},   {1.5, false, 0.9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
    // Set in the view without a load, so the window's own threshold is out of date here: the arrow
    // has to start from the view's limit.
    v.lowLimit = c.from;
    testsupport::pressSpin(w, D::IDC_THRESHOLD_SPIN, c.up);
    EXPECT_NEAR(v.lowLimit, c.to, 1e-12);
    EXPECT_NEAR(w.threshold, c.to, 1e-12) << "loaded back";
  }
}

TEST_F(CxcLinkWindow, TheSelectionArrowsMoveBothEndsAndStopAtTheSlices) {
  CDlgMEGWaveCxcCntmap& w = open();
  // Up: later, until both ends sit at the last slice.
  const INT64 upward[][2] = {{1, 2}, {2, 3}, {3, 3}, {3, 3}};
  for (const auto& e : upward) {
    testsupport::pressSpin(w, D::IDC_SELECT_SPIN, true);
    EXPECT_EQ(data->selectStart, e[0]);
    EXPECT_EQ(data->selectEnd, e[1]);
    EXPECT_EQ(w.selectBegin, e[0]);
  }
  // The width lost at the top does not come back: from 3..3 both ends go down together until they
  // rest at 0.
  const INT64 downward[][2] = {{2, 2}, {1, 1}, {0, 0}, {0, 0}};
  for (const auto& e : downward) {
    testsupport::pressSpin(w, D::IDC_SELECT_SPIN, false);
    EXPECT_EQ(data->selectStart, e[0]);
    EXPECT_EQ(data->selectEnd, e[1]);
  }
}

TEST_F(CxcLinkWindow, FitTopTakesItsShareOfTheLargestMagnitude) {
  CDlgMEGWaveCxcCntmap& w = open();
  // The percentage is held within 0..100 before it is taken of 0.9: 150 counts as 100 and gives
  // 0.9, -10 counts as 0, and 20 gives 0.2 * 0.9 = 0.18.
  for (const auto& c : {std::pair{150.0, 0.9}, std::pair{-10.0, 0.0}, std::pair{50.0, 0.45}, std::pair{20.0, 0.18}}) {
    SCOPED_TRACE(c.first);
    CString percent;
    percent.Format("%g", c.first);
    testsupport::typeInto(w, D::IDC_TOP_PERCENT, percent);
    testsupport::clickButton(w, D::IDC_FIT_TOP);
    EXPECT_NEAR(w.m_view.lowLimit, c.second, 1e-12);
    EXPECT_NEAR(w.threshold, c.second, 1e-12);
  }
}

TEST_F(CxcLinkWindow, TheAnimationStepsTheSelectionOnTimer100AndWraps) {
  CDlgMEGWaveCxcCntmap& w = open();
  CStaticCxcLink3D& v = w.m_view;
  // The selection starts on the last two of the four slices, so the very first tick has to wrap.
  data->selectStart = 2;
  data->selectEnd = 3;
  // Brings 2..3 into the window's fields as well; an apply writes those fields to the data and
  // would otherwise put the old selection back.
  w.loadSettings();
  testsupport::clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(v.animating, 1);
  EXPECT_EQ(w.animationTimerId, 100);
  // The timer itself steps: the selection wraps to the first slices with its width kept.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return data->selectStart != 2; }, 3000));
  EXPECT_EQ(data->selectStart, 0);
  EXPECT_EQ(data->selectEnd, 1);
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Stop..."));
  EXPECT_EQ(w.selectBegin, 0) << "loaded after each step";
  testsupport::clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(v.animating, 0);
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Start..."));
  const INT64 stopped = data->selectStart;
  // The condition is never true, so messages are pumped for the whole wait and a timer left
  // running would get its chance to step.
  testsupport::pumpUntil([] { return false; }, 350);
  EXPECT_EQ(data->selectStart, stopped) << "no tick after the stop";

  // A hidden window does not step.
  w.ShowWindow(SW_HIDE);
  // Called directly, so the outcome does not hang on the timer. The step itself looks at the
  // window's visibility; once shown again it advances by one slice even though the animation is
  // stopped.
  w.animationStep();
  EXPECT_EQ(data->selectStart, stopped);
  w.ShowWindow(SW_SHOW);
  w.animationStep();
  EXPECT_EQ(data->selectStart, stopped + 1);
}

TEST_F(CxcLinkWindow, TheStatisticsGoToTheResultWindowWithTheThresholdLineWhenAsked) {
  CDlgMEGWaveCxcCntmap& w = open();
  data->name = "Active coherence";  // the statistics name the view after the data
  testsupport::clickButton(w, D::IDC_STATISTICS);
  CDlgRichInfoqv* info = w.m_resultInfo.window();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsWindowVisible());
  EXPECT_EQ(info->m_szTitle, CString("Active coherence"));
  CString line;
  // Built from the view's limit with %f, so 0.45 reads "Threshold:0.450000 ".
  line.Format("Threshold:%f \n", w.m_view.lowLimit);
  const CString first = info->m_szInfo;
  EXPECT_EQ(first.Right(line.GetLength()), line);
  EXPECT_EQ(first, w.m_view.getNetworkStatistics(true) + line);
  // The menu switch turns the threshold off: the next text has no such line and is appended.
  w.SendMessage(WM_COMMAND, D::ID_GRAPH_THRESHOLD);
  EXPECT_EQ(w.graphThreshold, 0);
  testsupport::clickButton(w, D::IDC_STATISTICS);
  // The result window keeps the earlier text, so cutting off the length of the first leaves what
  // the second click added.
  const CString second = info->m_szInfo.Mid(first.GetLength());
  EXPECT_EQ(second, w.m_view.getNetworkStatistics(false));
  EXPECT_EQ(second.Find("Threshold:"), -1);
}

TEST_F(CxcLinkWindow, TheSettingsDialogIsMadeOnceAndGivenTheView) {
  CDlgMEGWaveCxcCntmap& w = open();
  testsupport::clickButton(w, D::IDC_SETTINGS);
  CDlgMegCxcShow3DStdSet* s = w.m_pSettings;
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsWindowVisible());
  // One of the two view slots is filled and the other stays null; the EEG window below does it the
  // other way round.
  EXPECT_EQ(s->megView, &w.m_view);
  EXPECT_EQ(s->eegView, nullptr);
  EXPECT_EQ(s->dataSets, &d.list);
  EXPECT_EQ(s->megData, d.data);
  EXPECT_EQ(s->trial, d.trial());
  // The opening load has used up the one-time fit, so the dialog is told not to fit again and the
  // user's limits stay as they are.
  EXPECT_EQ(s->fitRange, 0) << "the window fitted the range already";
  s->ShowWindow(SW_HIDE);
  testsupport::clickButton(w, D::IDC_SETTINGS);
  EXPECT_EQ(w.m_pSettings, s);
  EXPECT_TRUE(s->IsWindowVisible());
  // The EEG window hands its view over in the EEG slot.
  ASSERT_EQ(face->showDlgEegWaveCxc3DAct(&d.list, &notify, nullptr), 1);
  CDlgEEGWaveCxcCntmap& e = *face->eegWindow(0);
  testsupport::clickButton(e, D::IDC_SETTINGS);
  ASSERT_NE(e.m_pSettings, nullptr);
  EXPECT_EQ(e.m_pSettings->eegView, &e.m_view);
  EXPECT_EQ(e.m_pSettings->megView, nullptr);
}

TEST_F(CxcLinkWindow, TheMenuSetsTheViewsModesShapesAndInformation) {
  CDlgMEGWaveCxcCntmap& w = open();
  CStaticCxcLink3D& v = w.m_view;
  const struct {
    int id;
    int mode;
  } modes[] = {{D::ID_VIEW_NORMAL, 300}, {D::ID_VIEW_ROTATE, 301}, {D::ID_VIEW_MOVE, 303}, {D::ID_VIEW_ZOOM, 302},
               {D::ID_SENSOR_SIZE, 407}, {D::ID_LINE_WIDTH, 1002},  {D::ID_PICK_SENSOR, 403}};
  // Picking comes last in the table, so the mark switch checked after the loop is seen right after
  // its command.
  for (const auto& m : modes) {
    w.SendMessage(WM_COMMAND, UINT(m.id));
    EXPECT_EQ(v.m_iMouseMode, m.mode) << m.id;
  }
  EXPECT_EQ(v.m_iShowMegSelMark, 1) << "picking marks the picked sensor";
  // The EEG window binds the electrodes' mark switch, which its view draws by.
  ASSERT_EQ(face->showDlgEegWaveCxc3DAct(&d.list, &notify, nullptr), 1);
  CDlgEEGWaveCxcCntmap& e = *face->eegWindow(0);
  testsupport::setChecked(e, D::IDC_MARK_SELECT, 1);
  EXPECT_EQ(e.m_view.m_iShowEegSelMark, 1);
  EXPECT_EQ(e.m_view.m_iShowMegSelMark, 0);
  // Cleared by hand, as the check box has just set it; the pick command must switch it on again by
  // itself.
  e.m_view.m_iShowEegSelMark = 0;
  e.SendMessage(WM_COMMAND, D::ID_PICK_SENSOR);
  EXPECT_EQ(e.m_view.m_iShowEegSelMark, 1);
  // In this order (1, 2, 0) each command asks for a shape other than the one before, so a command
  // without effect shows.
  for (const auto& s : {std::pair{D::ID_SHAPE_BALL, 1}, std::pair{D::ID_SHAPE_TORUS, 2}, std::pair{D::ID_SHAPE_CUBE, 0}}) {
    w.SendMessage(WM_COMMAND, UINT(s.first));
    EXPECT_EQ(v.m_iCoilShape, s.second) << s.first;
  }
  // "Show Information" in the View menu carries the view's switch.
  auto informationChecked = [&] {
    // The menu is opened anew on each call, so the check mark is the one worked out for the view's
    // present state and not one remembered from before.
    for (const afxui::PopupMenuEntry& e : afxui::input::openMenu(w, 1))
      if (e.id == UINT(D::ID_SHOW_INFORMATION)) return e.checked;
    // Reported as a failure of its own, because the false returned next would satisfy the check
    // for an unmarked entry.
    ADD_FAILURE() << "no Show Information";
    return false;
  };
  EXPECT_TRUE(informationChecked());
  w.SendMessage(WM_COMMAND, D::ID_SHOW_INFORMATION);
  EXPECT_EQ(v.showInfo, 0);
  EXPECT_FALSE(informationChecked());
  w.SendMessage(WM_COMMAND, D::ID_SHOW_INFORMATION);
  EXPECT_EQ(v.showInfo, 1);
  EXPECT_TRUE(informationChecked());
  // The coherence manager of the trial's package opens on the view.
  w.SendMessage(WM_COMMAND, D::ID_COHERENCE_MANAGER);
  // This is the face belonging to the dataset fixture, which keeps the coherence manager, and not
  // the facade member that opens the link windows.
  ASSERT_NE(d.face()->manager(), nullptr);
  EXPECT_TRUE(d.face()->manager()->IsWindowVisible());
  // "Exit" takes the controls and hides.
  testsupport::typeInto(w, D::IDC_TOP_PERCENT, "33");
  // No apply precedes this click, so finding 33 in topPercent shows that leaving through "Exit"
  // reads the edits before hiding.
  testsupport::clickButton(w, IDOK);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_DOUBLE_EQ(w.topPercent, 33.0);
}

}  // namespace

namespace {

// Keys typed into the window's edits reach the view first: Escape is the view's (the window
// stays), other keys go on to the edit.
TEST_F(CxcLinkWindow, KeysInTheEditsGoThroughTheViewFirst) {
  CDlgMEGWaveCxcCntmap& w = open();
  w.ShowWindow(SW_SHOW);
  for (int id : {int(D::IDC_THRESHOLD), int(D::IDC_CONNECT_MAX), int(D::IDC_SELECT_END)}) {
    SCOPED_TRACE(id);
    MSG escape{};
    // The message is addressed to the edit, as a real key press would be, while the window is
    // asked to translate it first.
    escape.hwnd = w.GetDlgItem(id)->GetSafeHwnd();
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // TRUE means that the key is used up here, so it does not reach the dialog's usual handling of
    // Escape, which would cancel the window.
    EXPECT_TRUE(static_cast<CWnd&>(w).PreTranslateMessage(&escape));
    EXPECT_TRUE(w.IsWindowVisible());
    // A copy with the same edit and message, so the key is the one difference. FALSE lets the
    // digit go on to the edit, without which nothing could be typed there.
    MSG digit = escape;
    digit.wParam = '5';
    EXPECT_FALSE(static_cast<CWnd&>(w).PreTranslateMessage(&digit));
  }
}

}  // namespace
