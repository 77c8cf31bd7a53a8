// Tests of the waveform display settings dialog driven without a screen: settings shown and
// applied live, the arrows doubling and halving, the fields taken only with the next apply,
// the dataset's own switches, and the pen and font buttons.
#include "display/wave2d/DlgMegShowParameters.h"

#include "display/wave2d/DatasetSwitches.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgPenSetup.h"

#include <gtest/gtest.h>

using drawtest::SmallData;

namespace {

// The test helpers find controls by these numbers, so each must match the id in the dialog's
// template. A name ending in _SPIN is the arrow pair of the box with the same name before it.
enum : int {
  IDC_TIME = 3045, IDC_TIME_SPIN = 3067, IDC_MEG = 3044, IDC_MEG_SPIN = 3063, IDC_EEG = 3051, IDC_EEG_SPIN = 3066,
  IDC_TRIGGER = 3046, IDC_TRIGGER_SPIN = 3068, IDC_SAMPLE = 3050, IDC_SAMPLE_SPIN = 3069, IDC_MEG_REF = 3048,
  IDC_MEG_REF_SPIN = 3064, IDC_EEG_REF = 3052, IDC_EEG_REF_SPIN = 3070, IDC_OTHER = 3054, IDC_OTHER_SPIN = 3072,
  IDC_NAME_BAR = 3108, IDC_MEG_VIRTUAL = 3049, IDC_MEG_VIRTUAL_SPIN = 3065, IDC_ACCELEROMETER = 3056,
  IDC_ACCELEROMETER_SPIN = 3074, IDC_ANALOG = 3058, IDC_GRID_X = 3030, IDC_BASELINE = 3027, IDC_PEAK = 3031,
  IDC_MARKS = 3032, IDC_MARK_TYPE = 3141, IDC_SYNC_VIEW = 3040, IDC_SYNC_POINTS = 3057, IDC_INVERT = 3041,
  IDC_TEXT_FONT = 3107, IDC_WAVES = 3076, IDC_SELECT_WAVE = 3077, IDC_APPLY = 3008,
};

// A shown window that counts its paints: the view the dialog asks to redraw.
class CViewCounter : public CDialog {
 public:
  CViewCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "View", .cx = 80, .cy = 40, .controls = {}}) {
    Create(0u);
    // A hidden window gets no WM_PAINT, so the view has to be shown for its paints to be counted.
    ShowWindow(SW_SHOW);
  }
  int paints = 0;
  // Takes the count at the call and pumps messages for up to 2000 ms until it rises. Paints
  // handled earlier do not count, so call it right after the action, while the paint is still
  // pending.
  bool repainted() {
    const int before = paints;
    return testsupport::pumpUntil([&] { return paints > before; }, 2000);
  }

 protected:
  afx_msg void OnPaint() {
    // Constructing the paint DC validates the window's dirty area. Without it Windows would keep
    // sending WM_PAINT and the count would climb with no redraw asked for.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CViewCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// The dialog bound to a drawer, a view and a list of one dataset of 1000 samples, as the
// facade shows it.
struct Settings {
  Settings() : a(1, 2, 1000) {
    d.setDrawMEGData(&a.list);
    // A known MEG zoom gives the arrow tests round results: 1 becomes 2, then 4.
    a.data->setShowZoomMEGSensor(1.0);
    dlg.Create(CDlgMegShowParameters::IDD);
    dlg.drawer = &d;
    dlg.view = &view;
    dlg.dataSets = &a.list;
    // The pointers above are set first, because the dataset and the values shown in the boxes are
    // reached through them.
    dlg.refreshDataset();
    dlg.ShowWindow(SW_SHOWNORMAL);
    dlg.loadSettings();
    // A dataset not drawn yet has its redraw request set. Clearing it means that a 1 read later
    // comes from the action under test.
    wave2d::clearMainRedraw(a.data);
    // The condition is never true, so this pumps for the full 20 ms and lets the first paints of
    // both windows pass. Otherwise repainted() could take one of them for an answer to the test's
    // action.
    testsupport::pumpUntil([] { return false; }, 20);
  }
  // Runs before the members are destroyed, so the window goes while the drawer, view and dataset
  // it points to still exist. Keep dlg the last member for the same reason.
  ~Settings() { dlg.DestroyWindow(); }
  SmallData a;
  CMEGDrawqv d;
  CViewCounter view;
  CDlgMegShowParameters dlg;
};

TEST(DisplaySettingsDialog, ShowsTheDrawerAndTheDatasetAndWithoutADatasetUserMark) {
  SmallData a(1, 1, 100);
  a.data->setShowZoomEEGSensor(0.25);
  wave2d::setMarkLineType(a.data, 3);
  wave2d::setSyncOffset(a.data, 40);
  CMEGDrawqv d;
  d.timeScale = 0.5;
  d.nameBarWidth = 55;
  d.gridX = 1;
  d.showPeak = 0;
  d.setDrawMEGData(&a.list);
  CDlgMegShowParameters dlg;
  dlg.drawer = &d;
  dlg.dataSets = &a.list;
  // Here the dataset is bound before the window exists, the reverse of the order in Settings; the
  // boxes are filled only by loadSettings after Create.
  dlg.refreshDataset();
  ASSERT_TRUE(dlg.Create(CDlgMegShowParameters::IDD));
  dlg.loadSettings();
  EXPECT_EQ(testsupport::textOf(dlg, IDC_TIME), CString("0.5"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_NAME_BAR), CString("55"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_EEG), CString("0.25"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_SYNC_POINTS), CString("40"));
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_GRID_X), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_PEAK), BST_UNCHECKED);
  // The combo index is the stored mark type itself, counted from 0: type 3 selects "Classifier".
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_MARK_TYPE), 3);
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_MARK_TYPE),
            (std::vector<CString>{"Trigger", "UserMark", "Segments", "Classifier", "ThresholdMk", "PatternTemplateMk",
                                  "Select for Remove", "AI Marks"}));
  dlg.DestroyWindow();

  CDlgMegShowParameters alone;
  ASSERT_TRUE(alone.Create(CDlgMegShowParameters::IDD));
  // With neither drawer nor dataset bound the combo falls back to index 1, "UserMark".
  EXPECT_EQ(testsupport::selectionOf(alone, IDC_MARK_TYPE), 1);
  EXPECT_EQ(alone.requestRedraw(), 0);  // no view to ask
  alone.DestroyWindow();
}

TEST(DisplaySettingsDialog, TypingAppliesAtOnceAndAsksTheViewToRedraw) {
  Settings s;
  testsupport::typeInto(s.dlg, IDC_TIME, "0.25");
  EXPECT_EQ(s.d.timeScale, 0.25);
  // The request flag on the dataset and the paint of the view's window are separate effects, so
  // both are checked.
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 1);
  EXPECT_TRUE(s.view.repainted());
  testsupport::typeInto(s.dlg, IDC_MEG_REF, "3");
  EXPECT_EQ(s.a.data->getShowZoomMEGRef(), 3.0);
  testsupport::setChecked(s.dlg, IDC_GRID_X, BST_CHECKED);
  EXPECT_EQ(s.d.gridX, 1);
  testsupport::setChecked(s.dlg, IDC_MARKS, BST_UNCHECKED);
  EXPECT_EQ(s.d.showMarks, 0);

  // A text that is not a number is reported and the value before it stays in force.
  testsupport::MessageBoxRecorder boxes;
  testsupport::typeInto(s.dlg, IDC_TIME, "0.2x");
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_EQ(s.d.timeScale, 0.25);
  // The exchange stops at that box, so the boxes after it are not read until it is mended.
  testsupport::typeInto(s.dlg, IDC_SAMPLE, "200");
  // The time box still holds "0.2x" and is read before the sample box, so the 200 is not taken
  // yet.
  EXPECT_EQ(s.d.beginSample, 0);
  testsupport::typeInto(s.dlg, IDC_TIME, "0.2");
  // The number passes through a float on its way to the double, so 0.2 arrives as the widened 0.2f
  // and would not equal the double 0.2. The 0.25 above is exact in both.
  EXPECT_EQ(s.d.timeScale, static_cast<double>(0.2f));
  EXPECT_EQ(s.d.beginSample, 200);

  // A first sample beyond the trial comes back as the last sample.
  testsupport::typeInto(s.dlg, IDC_SAMPLE, "5000");
  // The trial has 1000 samples, indexed 0 to 999, so 5000 is held at 999.
  EXPECT_EQ(s.d.beginSample, 999);
  testsupport::clickButton(s.dlg, IDC_APPLY);
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_SAMPLE), CString("999"));
}

TEST(DisplaySettingsDialog, ArrowsDoubleAndHalveAndMoveTheSampleByTen) {
  struct Case {
    const char* name;
    int spin, edit;
    bool up;
    const char* shown;
  };
  // Zooms and time scale start at 1, so up shows 2 and down shows 0.5. The virtual zoom is not set
  // below and stays at 0, since doubling 0 gives 0. The sample arrows run the other way round:
  // from 500, right (up) gives 490 and left gives 510.
  const Case cases[] = {
      {"MEG up", IDC_MEG_SPIN, IDC_MEG, true, "2"},
      {"MEG down", IDC_MEG_SPIN, IDC_MEG, false, "0.5"},
      {"EEG up", IDC_EEG_SPIN, IDC_EEG, true, "2"},
      {"trigger down", IDC_TRIGGER_SPIN, IDC_TRIGGER, false, "0.5"},
      {"time right", IDC_TIME_SPIN, IDC_TIME, true, "2"},
      {"MEG reference up", IDC_MEG_REF_SPIN, IDC_MEG_REF, true, "2"},
      {"EEG reference down", IDC_EEG_REF_SPIN, IDC_EEG_REF, false, "0.5"},
      {"other channels up", IDC_OTHER_SPIN, IDC_OTHER, true, "2"},
      {"MEG virtual up, from 0", IDC_MEG_VIRTUAL_SPIN, IDC_MEG_VIRTUAL, true, "0"},
      {"sample right", IDC_SAMPLE_SPIN, IDC_SAMPLE, true, "490"},
      {"sample left", IDC_SAMPLE_SPIN, IDC_SAMPLE, false, "510"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new fixture for each case, so that one press never builds on the result of another.
    Settings s;
    s.a.data->setShowZoomEEGSensor(1.0);
    s.a.data->setShowZoomTrig(1.0);
    s.a.data->setShowZoomMEGRef(1.0);
    s.a.data->setShowZoomEEGRef(1.0);
    s.a.data->setShowZoomOthers(1.0);
    s.d.timeScale = 1.0;
    s.d.beginSample = 500;
    // Puts the values set above into the boxes before the arrow is pressed.
    s.dlg.loadSettings();
    testsupport::pressSpin(s.dlg, k.spin, k.up);
    EXPECT_EQ(testsupport::textOf(s.dlg, k.edit), CString(k.shown));
    // The redraw is asked for even when the value does not change, as in the case that stays at 0.
    EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 1);
  }
  Settings s;
  testsupport::pressSpin(s.dlg, IDC_MEG_SPIN, true);
  testsupport::pressSpin(s.dlg, IDC_MEG_SPIN, true);
  // The second press starts from the result of the first: 1, 2, 4.
  EXPECT_EQ(s.a.data->getShowZoomMEGSensor(), 4.0);
  testsupport::pressSpin(s.dlg, IDC_TIME_SPIN, false);
  EXPECT_EQ(s.d.timeScale, 0.5);
}

TEST(DisplaySettingsDialog, SomeFieldsAreTakenOnlyWithTheNextApply) {
  Settings s;
  testsupport::setChecked(s.dlg, IDC_PEAK, BST_UNCHECKED);
  testsupport::setChecked(s.dlg, IDC_INVERT, BST_CHECKED);
  testsupport::typeInto(s.dlg, IDC_NAME_BAR, "70");
  testsupport::typeInto(s.dlg, IDC_ACCELEROMETER, "4");
  testsupport::typeInto(s.dlg, IDC_ANALOG, "8");
  // These are still the starting values: the five edits above have changed only the boxes, and no
  // redraw was requested.
  EXPECT_EQ(s.d.showPeak, 1);
  EXPECT_EQ(wave2d::invertHighlight(s.a.data), 0);
  EXPECT_EQ(s.d.nameBarWidth, 40);
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 0);
  // Any other change applies them all.
  testsupport::setChecked(s.dlg, IDC_BASELINE, BST_UNCHECKED);
  // Ticking the baseline box reads every box in one exchange, so the edits waiting above arrive
  // with it.
  EXPECT_EQ(s.d.showPeak, 0);
  EXPECT_EQ(wave2d::invertHighlight(s.a.data), 1);
  EXPECT_EQ(s.d.nameBarWidth, 70);
  EXPECT_EQ(s.dlg.accelerometerZoom, 4.0);
  EXPECT_EQ(s.dlg.analogZoom, 8.0);
  // The two are the dataset's zooms of accelerometer (900, 901) and analog (420) channels.
  EXPECT_EQ(s.a.data->getShowZoomKind(CMEGData::zoomSourceSns), 4.0);
  EXPECT_EQ(s.a.data->getShowZoomKind(CMEGData::zoomType420), 8.0);
  // Their arrows apply at once.
  wave2d::clearMainRedraw(s.a.data);
  testsupport::pressSpin(s.dlg, IDC_ACCELEROMETER_SPIN, true);
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_ACCELEROMETER), CString("8"));
  EXPECT_EQ(s.a.data->getShowZoomKind(CMEGData::zoomSourceSns), 8.0);
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 1);
  // An empty box leaves the dataset's zoom as it was.
  testsupport::typeInto(s.dlg, IDC_ANALOG, "");
  // Typing in the analog box applies nothing by itself, so this click is what makes the dialog
  // read the empty text. The 8 applied earlier must survive it.
  testsupport::clickButton(s.dlg, IDC_APPLY);
  EXPECT_EQ(s.a.data->getShowZoomKind(CMEGData::zoomType420), 8.0);
}

// The accelerometer and analog boxes show the dataset's zooms of those channels, which the
// waves of such channels are drawn with.
TEST(DisplaySettingsDialog, AccelerometerAndAnalogShowTheDatasetsZooms) {
  Settings s;
  SmallData b(1, 2, 1000);
  ASSERT_EQ(b.data->setShowZoomKind(CMEGData::zoomSourceSns, 64.0), 1);
  ASSERT_EQ(b.data->setShowZoomKind(CMEGData::zoomType420, 0.5), 1);
  s.dlg.dataSets = &b.list;
  // Changing dataSets and loading is enough to switch datasets; refreshDataset is not called
  // again.
  s.dlg.loadSettings();
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_ACCELEROMETER), CString("64"));
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_ANALOG), CString("0.5"));
  b.channel(1)->setChannelType(420);
  // The zoom is looked up by the channel's type, so once channel 1 is of type 420 it gets the
  // analog zoom.
  EXPECT_EQ(b.data->getShowZoomChnl(1), 0.5);
}

TEST(DisplaySettingsDialog, MarkTypeAndSyncGoToTheDatasetWithoutARedraw) {
  Settings s;
  testsupport::chooseItem(s.dlg, IDC_MARK_TYPE, 7);
  testsupport::setChecked(s.dlg, IDC_SYNC_VIEW, BST_CHECKED);
  testsupport::typeInto(s.dlg, IDC_SYNC_POINTS, "25");
  EXPECT_EQ(wave2d::markLineType(s.a.data), 7);
  EXPECT_EQ(wave2d::syncView(s.a.data), 1);
  EXPECT_EQ(wave2d::syncOffset(s.a.data), 25);
  // Still 0 from the fixture's clearing, although all three values have already reached the
  // dataset.
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 0);
}

TEST(DisplaySettingsDialog, LoadingAnotherDatasetShowsItsSettingsAndChangesNothing) {
  // Writing the boxes while loading must not be taken for typing: that would read boxes not yet
  // written and push the first dataset's zooms into the second.
  Settings s;
  SmallData b(1, 2, 1000);
  // The three zooms differ from each other and from the first dataset's MEG zoom of 1, so a value
  // written to the wrong box or dataset would show.
  b.data->setShowZoomMEGSensor(7.0);
  b.data->setShowZoomEEGSensor(9.0);
  b.data->setShowZoomOthers(11.0);
  s.dlg.dataSets = &b.list;
  s.dlg.loadSettings();
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_MEG), CString("7"));
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_EEG), CString("9"));
  EXPECT_EQ(testsupport::textOf(s.dlg, IDC_OTHER), CString("11"));
  EXPECT_EQ(b.data->getShowZoomMEGSensor(), 7.0);
  EXPECT_EQ(b.data->getShowZoomEEGSensor(), 9.0);
  EXPECT_EQ(b.data->getShowZoomOthers(), 11.0);
  EXPECT_EQ(s.a.data->getShowZoomMEGSensor(), 1.0);
  EXPECT_EQ(wave2d::mainRedrawRequested(b.data), 1);  // a dataset not drawn yet
}

TEST(DisplaySettingsDialog, PenAndFontButtons) {
  Settings s;
  // The steps are queued before the clicks because the pen dialog is handled while clickButton is
  // still running. Each opening uses up one step, in order.
  testsupport::DialogScript pens;
  pens.then([](CDialog& d) {
    testsupport::chooseItem(d, IDC_PEN_WIDTH, 2);
    testsupport::clickButton(d, IDC_PEN_APPLY);
  });
  pens.then([](CDialog& d) { testsupport::pressKey(d, 0, VK_ESCAPE); });
  testsupport::clickButton(s.dlg, IDC_WAVES);
  // Item 2 of the width combo is 3 pixels wide, as the items count from 0 and the widths from 1.
  EXPECT_EQ(s.d.pens[CMEGDraw::wavePen].logPen().lopnWidth.x, 3);
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 1);
  // Cleared so that the 0 expected after the cancelled dialog is not hidden by the first pen's
  // request.
  wave2d::clearMainRedraw(s.a.data);
  testsupport::clickButton(s.dlg, IDC_SELECT_WAVE);
  EXPECT_EQ(pens.runs(), 2);
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 0);  // cancelled

  testsupport::FontDialogScript fonts;
  // Starts from the drawer's current font, so only the height differs. A negative lfHeight gives
  // the character height rather than the cell height.
  LOGFONT big = s.d.font.logFont();
  big.lfHeight = -18;
  fonts.choose(big, RGB(0, 0, 200));
  testsupport::clickButton(s.dlg, IDC_TEXT_FONT);
  EXPECT_EQ(s.d.font.logFont().lfHeight, -18);
  EXPECT_EQ(s.d.textColour, RGB(0, 0, 200));
  EXPECT_EQ(wave2d::mainRedrawRequested(s.a.data), 1);

  s.dlg.drawer = nullptr;
  testsupport::MessageBoxRecorder boxes;
  testsupport::clickButton(s.dlg, IDC_WAVES);
  EXPECT_EQ(boxes.last(), CString("No meg data"));
}

TEST(DisplaySettingsDialog, ExitHidesTheDialog) {
  Settings s;
  EXPECT_TRUE(s.dlg.IsWindowVisible());
  testsupport::clickButton(s.dlg, IDOK);
  EXPECT_FALSE(s.dlg.IsWindowVisible());
  // OK only hides the window. Its handle stays valid, so the same dialog can be shown again
  // without another Create.
  EXPECT_TRUE(::IsWindow(s.dlg.m_hWnd));
}

}  // namespace
