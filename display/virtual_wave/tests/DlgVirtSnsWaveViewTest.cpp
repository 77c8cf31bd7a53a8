// The wave viewer driven without a screen, opened by the display facade as the program opens
// it: caption and boxes, scales, scroll bar and paging, the navigation fields, the mouse tools,
// the menu commands on the wave set, their refusal while the data are busy, the statistics and
// the facade's show path.
#include "display/virtual_wave/DlgVirtSnsWaveView.h"

#include "afxui/Cursor.h"
#include "afxui/FrameInput.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/UserInput.h"
#include "core/geometry/CoordinateProcess.h"
#include "core/geometry/DlgSetupBrainPointLabel.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"
#include "display/virtual_wave/tests/WaveViewFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/MenuAnswer.h"
#include "ui/DlgPenSetup.h"
#include "ui/RichInfo.h"
#include "virtual_sensors/virtual_sensor_analysis/DlgVirtualSensorAnalysisStatistic.h"
#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"
#include "virtual_sensors/virtual_sensor_data/DlgVirtWaveManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace testsupport;
using namespace vswave;
using wavefix::Waves;

namespace {

// Each test gets its own facade and box recorder. The recorder is declared before the facade, so
// it is built first and destroyed last and can still answer boxes raised while the facade goes. A
// Waves local to a test body is destroyed before these members, so the facade and its viewer
// outlive the wave set they show.
class Viewer : public ::testing::Test {
 protected:
  // Opens the viewer through the facade and may be called again in one test to bind another set or
  // index. A failed ASSERT returns from this helper only, so dlg is assigned last, once the facade
  // has answered 1 and holds a viewer.
  void open(Waves& w, int index = 0) {
    w.useCallbacks();
    ASSERT_EQ(face.showDlgVirtSnsWave(index, &w.list, &Waves::getDocument, &Waves::take), 1);
    ASSERT_TRUE(face.viewer);
    dlg = face.viewer;
  }
  CString caption() {
    CString text;
    dlg->GetWindowText(text);
    return text;
  }
  // SendMessage returns after the handler has run, so a test can check the result on its next
  // line. The command goes straight to the dialog, without opening a menu.
  void command(UINT id) { dlg->SendMessage(WM_COMMAND, id, 0); }

  // Answers Yes to every question until a test changes it with answer(), and keeps the texts and
  // their count, so count() == 0 shows that an action raised no box.
  MessageBoxRecorder boxes{IDYES};
  CVirtualSensorWave2DShowFaceqv face;
  CDlgVirtSnsWaveViewerqv* dlg = nullptr;
};

// Gives a vector to compare with a box's whole item list, so a missing, extra or reordered item
// fails as well as a wrong text.
std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> v;
  for (const char* s : list) v.emplace_back(s);
  return v;
}

// Needs at least one sample: with none, 0 / 0 gives NaN, which no EXPECT_NEAR accepts.
double mean(const CVirtChnlWaveqv& w) {
  double s = 0;
  for (INT64 k = 0; k < w.totalSamples; ++k) s += w.samples[k];
  return s / static_cast<double>(w.totalSamples);
}

}  // namespace

TEST_F(Viewer, TheFacadeShowsTheWaveSetWithItsScalesCaptionAndBoxes) {
  Waves w(4, 60);
  // Set before opening, because the amplitude box takes its first value from the wave set; the
  // 0.25 is then looked for in the box.
  w.set()->amplitudeScale = 0.25;
  open(w);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(caption(), CString("Virtual Sensor/electrode Wave Viewer (ID:0->Waves0)"));
  EXPECT_EQ(face.drawer->waveSetIndex, 0);
  EXPECT_EQ(dlg->waveWindow.drawer, face.drawer);
  EXPECT_EQ(dlg->waveWindow.ownerDialog, dlg);
  EXPECT_EQ(dlg->waveSet, w.set());
  EXPECT_EQ(textOf(*dlg, IDC_AMPLITUDE), CString("0.25"));
  EXPECT_EQ(textOf(*dlg, IDC_HORIZONTAL), CString("1"));
  EXPECT_EQ(itemsOf(*dlg, IDC_DATASETS).size(), 1u);
  EXPECT_EQ(itemsOf(*dlg, IDC_TRIALS), std::vector<CString>{w.data->getTrialFileName(0)});
  EXPECT_EQ(itemsOf(*dlg, IDC_MODE), texts({"Overlay", "Column"}));
  // The item index is also the drawer's displayMode: 0 overlay, 1 column, as the choices further
  // down show.
  EXPECT_EQ(selectionOf(*dlg, IDC_MODE), 1);
  EXPECT_EQ(itemsOf(*dlg, IDC_COLUMNS),
            texts({"1 Column", "2 Columns", "3 Columns", "4 Columns", "5 Columns", "6 Columns", "7 Columns"}));
  EXPECT_EQ(selectionOf(*dlg, IDC_COLUMNS), 0);
  EXPECT_EQ(boxes.count(), 0u);

  // Overlay lists only "All"; back in columns, a choice sets the column count.
  chooseItem(*dlg, IDC_MODE, 0);
  EXPECT_EQ(face.drawer->displayMode, 0);
  EXPECT_EQ(itemsOf(*dlg, IDC_COLUMNS), texts({"All"}));
  chooseItem(*dlg, IDC_MODE, 1);
  EXPECT_EQ(face.drawer->displayMode, 1);
  // The column count is the item index plus one: item 2 reads "3 Columns" and gives 3.
  chooseItem(*dlg, IDC_COLUMNS, 2);
  EXPECT_EQ(face.drawer->columnCount, 3);
}

TEST_F(Viewer, ASecondShowingReusesTheViewerOnTheOtherWaveSet) {
  Waves w(3, 30);
  // The fixture's own set has index 0, so this one becomes index 1 of the same trial, the number
  // the caption prints before the arrow.
  CFaceVirtChnlWaveqv* second = w.data->getMDTrial(0)->getPkgFaceVirtChnlWave()->newFaceVirtChnlWave();
  second->setName = "Second";
  second->Add(new CVirtChnlWaveqv);
  open(w, 0);
  CDlgVirtSnsWaveViewerqv* first = dlg;
  open(w, 1);
  // The same pointer shows that the second call rebinds the open dialog instead of making another
  // one.
  EXPECT_EQ(dlg, first);
  EXPECT_EQ(face.drawer->waveSetIndex, 1);
  EXPECT_EQ(dlg->waveSet, second);
  EXPECT_EQ(caption(), CString("Virtual Sensor/electrode Wave Viewer (ID:1->Second)"));
  // A wave set index the trial does not hold leaves the viewer without a set.
  open(w, 5);
  EXPECT_EQ(caption(), CString("Virtual sensor drawer has not been initialized"));
}

TEST_F(Viewer, TheStatisticsFacadeIsTakenOnlyByAShownViewerAndOpensOnRequest) {
  Waves w(3, 30);
  CFaceVirtualSensorAnalysisqv analysis;
  // The second argument asks for the statistics dialog at once. With no viewer shown yet the call
  // answers 0 and the request creates nothing.
  EXPECT_EQ(face.setVirtualSensorAnalysis(&analysis, 1), 0);
  EXPECT_EQ(analysis.statDlg, nullptr);
  open(w);
  // With 0 the viewer only keeps the pointer; the dialog is made by the later call with 1.
  EXPECT_EQ(face.setVirtualSensorAnalysis(&analysis, 0), 1);
  EXPECT_EQ(dlg->analysisFace, &analysis);
  EXPECT_EQ(analysis.statDlg, nullptr);
  EXPECT_EQ(face.setVirtualSensorAnalysis(&analysis, 1), 1);
  ASSERT_TRUE(analysis.statDlg);
  EXPECT_TRUE(analysis.statDlg->IsWindowVisible());
  // Opening the statistics also gives the wave window its coordinate processing, which stays null
  // when openStatistics() finds no facade.
  ASSERT_TRUE(dlg->waveWindow.coordinateProcess);
  // Closes the statistics window while analysis and w still exist; both locals are destroyed
  // before the viewer, which belongs to the fixture.
  analysis.statDlg->DestroyWindow();
}

TEST_F(Viewer, TheSpinsDoubleAndHalveTheScalesIntoTheWaveSetAndTheDrawer) {
  Waves w(3, 30);
  w.set()->amplitudeScale = 1.0;
  open(w);
  // The up arrow of the default range (100 down to 0) asks for a delta of -1: it doubles.
  for (int i = 0; i < 3; ++i) pressSpin(*dlg, IDC_AMPLITUDE_SPIN, true);
  // Three presses take 1 to 2, 4 and 8. The dialog's copy and the wave set's scale must agree
  // after each change, since the set keeps the value.
  EXPECT_DOUBLE_EQ(dlg->amplitudeScale, 8.0);
  EXPECT_DOUBLE_EQ(w.set()->amplitudeScale, 8.0);
  pressSpin(*dlg, IDC_AMPLITUDE_SPIN, false);
  EXPECT_DOUBLE_EQ(w.set()->amplitudeScale, 4.0);
  EXPECT_EQ(textOf(*dlg, IDC_AMPLITUDE), CString("4"));
  // The horizontal scale belongs to the drawer, not to the wave set: one press down takes its
  // starting 1 pixel per sample to 0.5.
  pressSpin(*dlg, IDC_HORIZONTAL_SPIN, false);
  EXPECT_DOUBLE_EQ(face.drawer->pixelsPerSample, 0.5);

  // A scale of 0 would leave the passes without a scale: refused, nothing applied.
  typeInto(*dlg, IDC_HORIZONTAL, "0");
  // Typed text takes effect through the refresh button, which is where the check sits; the drawer
  // keeps the 0.5 from the spin.
  clickButton(*dlg, IDC_REFRESH);
  EXPECT_EQ(boxes.last(), CString("The scale must be larger than 0!"));
  EXPECT_DOUBLE_EQ(face.drawer->pixelsPerSample, 0.5);
}

TEST_F(Viewer, TheScrollBarCoversLongSetsIn32000StepsAndItsThumbMovesTheView) {
  Waves w(2, 100000);
  open(w);
  // Both values are written directly into the drawer, so the bar has to be set up again by hand
  // before its range is read.
  face.drawer->pixelsPerSample = 1.0;
  face.drawer->viewSampleCount = 500;
  dlg->setupScrollBar();
  // 100000 samples at 1 pixel each would need 100000 units, so the range stops at 32000 and the
  // scale becomes 32000 / 100000 = 0.32 units a pixel.
  EXPECT_EQ(dlg->scrollRange, 32000);
  EXPECT_DOUBLE_EQ(dlg->scrollScale, 0.32);
  scrollBar(*dlg, IDC_SCROLL, SB_THUMBPOSITION, 16000);
  // The thumb position is divided by the scale and by the pixels per sample: 16000 / 0.32 / 1.0 =
  // 50000.
  EXPECT_EQ(face.drawer->drawBeginSample, 50000);

  // Short sets: one scroll unit a pixel.
  Waves s(2, 1000);
  open(s);
  face.drawer->pixelsPerSample = 2.0;
  dlg->setupScrollBar();
  // 1000 samples at 2 pixels make 2000 pixels, below the limit, so no scaling is needed.
  EXPECT_EQ(dlg->scrollRange, 2000);
  EXPECT_DOUBLE_EQ(dlg->scrollScale, 1.0);
}

TEST_F(Viewer, PagingAndTheNavigationFieldsSetTheFirstSample) {
  Waves w(2, 10000);
  open(w);
  // Fixed by hand so that the page arithmetic does not depend on the size of the window.
  face.drawer->viewSampleCount = 1000;
  typeInto(*dlg, IDC_NAV_PAGE, "3");
  // Remembers which field was typed in last, since one Set button serves them all; applying it
  // puts the value back to 0.
  EXPECT_EQ(dlg->lastNavigationEdit, 3);
  // Cleared first, so that the 1 found afterwards must come from the Set button.
  w.set()->redrawNeeded = 0;
  clickButton(*dlg, IDC_SET);
  // Pages count from 0: page 3 of 1000 samples begins at 3 * 1000.
  EXPECT_EQ(face.drawer->drawBeginSample, 3000);
  EXPECT_EQ(dlg->lastNavigationEdit, 0);
  EXPECT_EQ(w.set()->redrawNeeded, 1);

  // A sample addresses the view's centre unless the fields address its start.
  typeInto(*dlg, IDC_NAV_SAMPLE, "5000");
  clickButton(*dlg, IDC_SET);
  // Half a view is taken off to centre the sample: 5000 - 1000 / 2 = 4500.
  EXPECT_EQ(face.drawer->drawBeginSample, 4500);
  dlg->navigateFromStart = 1;
  typeInto(*dlg, IDC_NAV_SAMPLE, "20000");
  clickButton(*dlg, IDC_SET);
  // A sample past the data is held at the last one, 10000 - 1 = 9999.
  EXPECT_EQ(face.drawer->drawBeginSample, 9999);

  clickButton(*dlg, IDC_FIRST_PAGE);
  EXPECT_EQ(face.drawer->drawBeginSample, 0);
  clickButton(*dlg, IDC_LAST_PAGE);
  // The last page begins at the last sample, not one view before the end (9000).
  EXPECT_EQ(face.drawer->drawBeginSample, 9999);
}

TEST_F(Viewer, TheMoveToolDragsTheViewByATenthOfTheMouseWay) {
  Waves w(2, 1000);
  open(w);
  face.drawer->pixelsPerSample = 1.0;
  face.drawer->drawBeginSample = 100;
  clickButton(*dlg, IDC_MOVE_TIME);
  EXPECT_EQ(dlg->waveWindow.toolMode, 2);
  ASSERT_TRUE(afxui::input::pointAt(*dlg, IDC_WAVE_WINDOW));
  EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(*dlg, IDC_WAVE_WINDOW)),
            static_cast<UINT>(IDR_CURSOR_MOVE_TIME));
  CStatVirtSnsWaveqv& window = dlg->waveWindow;
  ASSERT_TRUE(afxui::input::mouseDown(window, CPoint(200, 50)));
  ASSERT_TRUE(afxui::input::dragMove(window, window, CPoint(175, 50)));
  // Dragging 25 pixels to the left moves the view forward. A tenth is 2.5, of which the whole part
  // counts: 100 + 2 = 102.
  EXPECT_EQ(face.drawer->drawBeginSample, 102);
  ASSERT_TRUE(afxui::input::dragRelease(window, window, CPoint(175, 50)));
}

namespace {

// One row of the command table. An empty before is skipped by the loop, while check must be given;
// what names the row in failure messages.
struct CommandCase {
  const char* what;
  UINT id;
  std::function<void(Waves&, CVirtualSensorWave2DShowFaceqv&)> before;
  std::function<void(Waves&, CVirtualSensorWave2DShowFaceqv&)> check;
};

}  // namespace

TEST_F(Viewer, TheMenuCommandsReachTheWaveSetAndTheDrawer) {
  using F = CVirtualSensorWave2DShowFaceqv;
  // Rows run in order on the same viewer, each with a new wave set. The weight rows pin the step
  // and the lower bound: up takes 1.0 to 1.25, and down from 0.1 stops at 0 instead of going
  // negative.
  const CommandCase cases[] = {
      {"hide all", ID_HIDE_ALL, nullptr, [](Waves& w, F&) { EXPECT_EQ(w.set()->getNumShowSns(), 0); }},
      {"show all", ID_SHOW_ALL, [](Waves& w, F&) { w.set()->showAllChannels(0); },
       [](Waves& w, F&) { EXPECT_EQ(w.set()->getNumShowSns(), 4); }},
      {"hide mirror", ID_HIDE_MIRROR, nullptr,
       [](Waves& w, F&) {
         const int shown[4] = {0, 1, 1, 0};  // kinds 1, 7, 8, 9: all but the mirror channels go
         for (int c = 0; c < 4; ++c) EXPECT_EQ(w.set()->channelAt(c)->shown, shown[c]) << c;
       }},
      {"focal peak", ID_FOCAL_PEAK, nullptr, [](Waves& w, F&) { EXPECT_EQ(w.set()->focalPeak, 1); }},
      {"weight down", ID_WEIGHT_DOWN, [](Waves& w, F&) { w.set()->montageWeight = 0.1; },
       [](Waves& w, F&) { EXPECT_EQ(w.set()->montageWeight, 0.0); }},
      {"weight up", ID_WEIGHT_UP, nullptr, [](Waves& w, F&) { EXPECT_EQ(w.set()->montageWeight, 1.25); }},
      {"visible only", ID_MONTAGE_VISIBLE, nullptr,
       [](Waves& w, F& f) {
         // The flag and the menu's check mark are read together, since a change to one without the
         // other would show the user a wrong state.
         EXPECT_EQ(w.set()->montageVisibleOnly, 0);
         EXPECT_EQ(f.viewer->GetMenu()->GetMenuState(ID_MONTAGE_VISIBLE, MF_BYCOMMAND) & MF_CHECKED, 0u);
       }},
      {"dc offset", ID_DC_OFFSET_ALL, nullptr,
       [](Waves& w, F&) {
         for (int c = 0; c < 4; ++c) EXPECT_NEAR(mean(*w.set()->channelAt(c)), 0.0, 1e-12) << c;
       }},
      {"raw data", ID_LOAD_RAW, [](Waves& w, F&) { w.set()->dcOffset(0); },
       [](Waves& w, F&) { EXPECT_EQ(w.set()->channelAt(2)->samples[5], wavefix::value(2, 5)); }},
      {"share pen", ID_SHARE_PEN, nullptr, [](Waves&, F& f) { EXPECT_EQ(f.drawer->sharePen, 1); }},
      {"highlight", ID_HIGHLIGHT, nullptr, [](Waves&, F& f) { EXPECT_EQ(f.drawer->highlightCurrent, 0); }},
      {"transfer iEEG", ID_TRANSFER_IEEG, nullptr,
       [](Waves&, F& f) {
         EXPECT_EQ(f.viewer->waveWindow.transferKind, 1);
         // handed is static and shared by all Waves objects, so a size of 1 also requires that no
         // dataset is left over from before. The ASSERT guards the access to element 0.
         ASSERT_EQ(Waves::handed.size(), 1u);
         EXPECT_EQ(Waves::handed[0]->getMDTrial(0)->getAllChannelPt()[0]->getChannelType(), 340);
       }},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    Waves w(4, 30, 1, {1, 7, 8, 9});
    open(w);
    if (c.before) c.before(w, face);
    // The row's preparation must come after open(), because it works on the set the viewer has
    // just bound, and before the command it prepares.
    w.set()->redrawNeeded = 0;
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*dlg, c.id));
    c.check(w, face);
  }
}

TEST_F(Viewer, PickingTheReferenceAsksFirstAndBusyDataAreNotTouched) {
  Waves w(4, 30);
  open(w);
  CFaceVirtChnlWaveqv& set = *w.set();
  // The current channel is the proposed reference, and its name and number appear in the question.
  set.current = 1;
  boxes.answer(IDNO);
  command(ID_MONTAGE_PICK);
  EXPECT_EQ(boxes.last(), CString("VS1 channel 1 will be used for reference, Continue?"));
  // The No answer must leave the samples of the other channels as they were; after Yes the same
  // sample has to differ.
  EXPECT_EQ(set.channelAt(0)->samples[3], wavefix::value(0, 3));
  boxes.answer(IDYES);
  command(ID_MONTAGE_PICK);
  EXPECT_NE(set.channelAt(0)->samples[3], wavefix::value(0, 3));

  // While a worker holds the dataset, the processing commands refuse and say why.
  Waves b(4, 30);
  open(b);
  // The flag stands in for a running worker, so the refusal can be tested without a thread.
  b.data->setProcessing(1);
  for (UINT id : {ID_DC_OFFSET_ALL, ID_MONTAGE_N_1, ID_SPATIAL_NEIGHBOR2, ID_FOCAL_AMPLIFY, ID_WEIGHT_UP}) {
    // Emptied for each command, so that last() cannot return the refusal of the one before.
    boxes.clear();
    command(id);
    EXPECT_EQ(boxes.last(), CString("Data processing in progress!!")) << id;
  }
  // Refusing means no partial work either: both the samples and the weight, a mere setting, keep
  // their values.
  EXPECT_EQ(b.set()->channelAt(0)->samples[3], wavefix::value(0, 3));
  EXPECT_EQ(b.set()->montageWeight, 1.0);
  b.data->setProcessing(0);
}

TEST_F(Viewer, ResizingStretchesTheWaveWindowAndScrollBarAndCentresTheBaseline) {
  Waves w(3, 200);
  open(w);
  resizeClient(*dlg, 1000, 700);
  // Gives a control's rectangle in the dialog's client coordinates, so it can be compared with the
  // 1000 x 700 client size; a margin of 10 gives the 990 and 690 below.
  auto rectOf = [&](int id) {
    CRect r;
    dlg->GetDlgItem(id)->GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    return r;
  };
  const CRect wave = rectOf(IDC_WAVE_WINDOW), bar = rectOf(IDC_SCROLL), set = rectOf(IDC_SET);
  EXPECT_EQ(wave.right, 990);
  EXPECT_EQ(bar.right, 990);
  EXPECT_EQ(bar.bottom, 690);
  EXPECT_EQ(set.bottom, 690);
  EXPECT_EQ(wave.bottom, set.top - 10);
  EXPECT_EQ(face.drawer->baseLineY, wave.Height() / 2);
  // The images are made again at the new size.
  CBitmap picture;
  // The images are made while painting, so the window has to be rendered before the bitmap's size
  // can be read.
  ASSERT_TRUE(afxui::renderWindow(&dlg->waveWindow, picture));
  ASSERT_TRUE(dlg->waveWindow.screenBitmap);
  EXPECT_EQ(dlg->waveWindow.screenBitmap->GetBitmapDimension(), CSize(wave.Width(), wave.Height()));
}

TEST_F(Viewer, TheMeasureToolWritesTheSelectionsMeasuresToTheResultWindow) {
  Waves w(3, 200);
  open(w);
  face.drawer->pixelsPerSample = 1.0;
  clickButton(*dlg, IDC_MEASURE);
  EXPECT_EQ(dlg->waveWindow.toolMode, 11);
  ASSERT_TRUE(measureResults().window());
  // The result window is reached through a shared accessor, so its text is reset before the drag
  // and again at the end of the test.
  measureResults().setInfo(CString(), 0);
  CStatVirtSnsWaveqv& window = dlg->waveWindow;
  // Traces start right of the name column, so at 1 pixel per sample and a view from sample 0 this
  // x is sample 5; 10 pixels further is 15.
  const int x0 = static_cast<int>(face.drawer->nameWidth) + 5;
  ASSERT_TRUE(afxui::input::mouseDown(window, CPoint(x0, 40)));
  EXPECT_EQ(w.set()->selectStart, 5);
  ASSERT_TRUE(afxui::input::dragMove(window, window, CPoint(x0 + 10, 40)));
  ASSERT_TRUE(afxui::input::dragRelease(window, window, CPoint(x0 + 10, 40)));
  EXPECT_EQ(w.set()->selectEnd, 15);
  const CString text = measureResults().getInfo();
  EXPECT_NE(text.Find(CString("Name,ID,L")), -1) << text.toUtf8();
  EXPECT_NE(text.Find(CString("Waves0   5   ")), -1) << text.toUtf8();
  measureResults().setInfo(CString(), 0);
}

TEST_F(Viewer, ALoadedDrawerReachesTheOpenViewer) {
  Waves w(3, 30);
  open(w);
  const std::vector<unsigned char> stored =
      storeWith([&](CArchive& ar) { return face.serialize(ar); });
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  ASSERT_TRUE(face.drawer);
  // Loading can give the facade another drawer object, so the wave window must point at the one
  // the facade holds now.
  EXPECT_EQ(dlg->waveWindow.drawer, face.drawer);
}

TEST_F(Viewer, TheAnimationStepsTheViewOnEachTickAndTheContextMenuReachesTheWaveSet) {
  Waves w(3, 1000);
  open(w);
  face.drawer->pixelsPerSample = 1.0;
  face.drawer->drawBeginSample = 500;
  dlg->animateStep = 10;
  clickButton(*dlg, IDC_BACKWARD);
  EXPECT_EQ(dlg->timerId, static_cast<INT64>(kTimerBackward));
  // The tick is sent by hand, so the test neither waits for the timer nor depends on its period.
  dlg->SendMessage(WM_TIMER, kTimerBackward, 0);
  // Backward raises the first sample by the step, 500 + 10; the two forward ticks then lower it,
  // 510 - 20 = 490.
  EXPECT_EQ(face.drawer->drawBeginSample, 510);
  clickButton(*dlg, IDC_FORWARD);
  EXPECT_EQ(dlg->timerId, static_cast<INT64>(kTimerForward));
  dlg->SendMessage(WM_TIMER, kTimerForward, 0);
  dlg->SendMessage(WM_TIMER, kTimerForward, 0);
  EXPECT_EQ(face.drawer->drawBeginSample, 490);
  clickButton(*dlg, IDC_STOP);
  EXPECT_EQ(dlg->timerId, 0);
  // A hidden viewer does not move.
  dlg->ShowWindow(SW_HIDE);
  dlg->SendMessage(WM_TIMER, kTimerForward, 0);
  EXPECT_EQ(face.drawer->drawBeginSample, 490);
  dlg->ShowWindow(SW_SHOW);

  // Must exist before the menu opens: it answers the popup with this command and records the
  // entries shown.
  MenuAnswer answer(ID_DC_OFFSET_ALL);
  dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->GetSafeHwnd()), MAKELPARAM(20, 20));
  ASSERT_EQ(answer.shown.size(), 1u);
  ASSERT_TRUE(answer.entry(ID_LOAD_RAW));
  // The chosen command has already run when SendMessage returns, so the channel's mean is read at
  // once.
  EXPECT_NEAR(mean(*w.set()->channelAt(2)), 0.0, 1e-12);
}

TEST_F(Viewer, TheManagerButtonOpensTheWaveSetsManagerAndTheStatisticsNeedAFacade) {
  Waves w(3, 30);
  open(w);
  clickButton(*dlg, IDC_MANAGER);
  ASSERT_TRUE(w.set()->managerDlg);
  EXPECT_TRUE(w.set()->managerDlg->IsWindowVisible());
  // Without the statistics facade the command does nothing.
  EXPECT_EQ(dlg->openStatistics(), 0);
  EXPECT_EQ(dlg->waveWindow.coordinateProcess, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  // The brain-area labels open the point manager of the window's coordinate processing.
  command(ID_BRAIN_LABELS);
  ASSERT_TRUE(dlg->waveWindow.coordinateProcess);
  ASSERT_TRUE(dlg->waveWindow.coordinateProcess->labelMe.pointManagerDialog);
  EXPECT_TRUE(dlg->waveWindow.coordinateProcess->labelMe.pointManagerDialog->IsWindowVisible());
}

TEST_F(Viewer, TheSelectToolSelectsAndExtendsAndAPaintRefreshesTheNavigationFields) {
  Waves w(3, 400);
  open(w);
  face.drawer->pixelsPerSample = 1.0;
  CStatVirtSnsWaveqv& window = dlg->waveWindow;
  CBitmap picture;
  // Painting works out the visible sample range and fills the navigation fields, so it has to come
  // before both are read.
  ASSERT_TRUE(afxui::renderWindow(&window, picture));
  ASSERT_GT(face.drawer->viewSampleCount, 0);
  const INT64 centre = (face.drawer->drawBeginSample + face.drawer->drawEndSample) / 2;
  EXPECT_EQ(dlg->navSample, centre);
  EXPECT_DOUBLE_EQ(dlg->navLatency, w.set()->getLatency4PtSecond(centre));
  CString shown;
  shown.Format("%I64d", centre);
  EXPECT_EQ(textOf(*dlg, IDC_NAV_SAMPLE), shown);

  EXPECT_EQ(window.toolMode, 0);
  const int x0 = static_cast<int>(face.drawer->nameWidth) + 3;
  ASSERT_TRUE(afxui::input::mouseDown(window, CPoint(x0, 30)));
  EXPECT_EQ(w.set()->selectStart, 3);
  // A press alone makes a point selection, start and end equal; the drag then moves the end only,
  // 3 + 6 = 9.
  EXPECT_EQ(w.set()->selectEnd, 3);
  ASSERT_TRUE(afxui::input::dragMove(window, window, CPoint(x0 + 6, 30)));
  EXPECT_EQ(w.set()->selectStart, 3);
  EXPECT_EQ(w.set()->selectEnd, 9);
  ASSERT_TRUE(afxui::input::dragRelease(window, window, CPoint(x0 + 6, 30)));
  // Without capture a move selects nothing.
  ASSERT_TRUE(afxui::input::mouseMove(window, CPoint(x0 + 20, 30)));
  // The release ended the capture. Had the move counted, the end would be 3 + 20 = 23.
  EXPECT_EQ(w.set()->selectEnd, 9);
}

TEST_F(Viewer, SetPenKeepsTheAppliedPenAndGivesThePreviousOneBackWhenClosed) {
  Waves w(3, 30);
  open(w);
  CVirtChnlWaveqv& current = *w.set()->channelAt(0);
  // Releases the pen the channel already has, so that CreatePen starts from an empty object.
  current.pen.DeleteObject();
  current.pen.CreatePen(PS_SOLID, 1, RGB(10, 20, 30));
  // Each step waits for the next dialog the button opens, so it has to be queued before the click.
  DialogScript script;
  // The width box applies at once; closing the dialog then gives the previous pen back.
  script.then([](CDialog& d) {
    chooseItem(d, IDC_PEN_WIDTH, 3);
    EXPECT_TRUE(afxui::input::closeBox(d));
  });
  clickButton(*dlg, IDC_SET_PEN);
  // Width, style and colour are all compared, since giving back the width alone would lose the
  // rest of the previous pen.
  EXPECT_EQ(current.pen.logPen().lopnWidth.x, 1);
  EXPECT_EQ(current.pen.logPen().lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(current.pen.logPen().lopnColor, RGB(10, 20, 30));
  script.then([](CDialog& d) {
    chooseItem(d, IDC_PEN_WIDTH, 3);
    clickButton(d, IDC_PEN_APPLY);
  });
  clickButton(*dlg, IDC_SET_PEN);
  // Width item 3 stands for 4 pixels, the item index plus one, and Apply makes it stay.
  EXPECT_EQ(current.pen.logPen().lopnWidth.x, 4);
  EXPECT_EQ(script.unfinished(), 0);
}

// Opening the menu shows the flags of the wave set as they are then, also after they were changed
// elsewhere (the wave set's manager, another command path) or another trial's set is bound.
TEST_F(Viewer, TheProcessMenuShowsTheWaveSetsFlagsWhenItOpens) {
  Waves w(3, 30);
  open(w);
  // Opens the menu anew on each call, so it sees flags changed since the last one; first is
  // enabled, second is checked. A missing item is reported explicitly, because the {false, false}
  // it returns would otherwise pass for a greyed entry.
  const auto stateOf = [this](UINT id) {
    for (const afxui::PopupMenuEntry& e : afxui::input::openMenu(*dlg, 2))
      if (e.id == id) return std::pair<bool, bool>{e.enabled, e.checked};
    ADD_FAILURE() << "no item " << id;
    return std::pair<bool, bool>{false, false};
  };
  // The flags are written directly to the set, past the menu commands, so only a refresh at
  // opening can show them.
  w.set()->focalPeak = 1;
  w.set()->montageVisibleOnly = 0;
  w.set()->montageExcludeAverage = 1;
  // The parentheses keep the comma in the pair's type and braces from splitting the macro's
  // arguments.
  EXPECT_EQ(stateOf(ID_FOCAL_PEAK), (std::pair<bool, bool>{true, true}));
  EXPECT_EQ(stateOf(ID_MONTAGE_VISIBLE), (std::pair<bool, bool>{true, false}));
  EXPECT_EQ(stateOf(ID_MONTAGE_EXCLUDE_AVERAGE), (std::pair<bool, bool>{true, true}));
  w.set()->focalPeak = 0;
  w.set()->montageVisibleOnly = 1;
  EXPECT_EQ(stateOf(ID_FOCAL_PEAK), (std::pair<bool, bool>{true, false}));
  EXPECT_EQ(stateOf(ID_MONTAGE_VISIBLE), (std::pair<bool, bool>{true, true}));
  // Without a wave set the two montage flags are greyed.
  face.drawer->waveSetIndex = 7;
  // Index 7 names no set of this trial, which holds one, so the menu must cope with a drawer that
  // has nothing bound.
  EXPECT_FALSE(stateOf(ID_MONTAGE_VISIBLE).first);
  EXPECT_FALSE(stateOf(ID_MONTAGE_EXCLUDE_AVERAGE).first);
}
