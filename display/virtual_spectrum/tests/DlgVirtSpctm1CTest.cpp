// The one-channel virtual spectrum window and its map control driven without a screen: what
// the map paints, the off-screen pair, zoom, the mouse modes and cursors, the keys, the
// selection steps, the checks, buttons and lists.
#include "display/virtual_spectrum/DlgVirtSpctm1C.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "display/virtual_spectrum/DlgVirtSpctmShowStdSet.h"
#include "display/virtual_spectrum/StaticVirtSpctm1C.h"
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"
#include "display/virtual_spectrum/tests/SpctmWindowFixture.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/DlgVirtSpctmManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using spctmwin::SpectrumList;
using D = CDlgVirtSpctm1C;

namespace {

// Two spectra: "A" of 100 x 20 with v = t - b (all three kinds), "B" of 60 x 30 with v = 1.
class OneChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    list.add("A", 100, 20, [](INT64 t, INT64 b) { return static_cast<double>(t - b); }, true);
    list.add("B", 60, 30, [](INT64, INT64) { return 1.0; });
    list.set->setCurrent(0);
    ASSERT_EQ(face.showSpctmDlgActOneChnl(&list.list, nullptr), 1);
    dlg = face.oneChannelDialog;
    ASSERT_NE(dlg, nullptr);
    paint();
    // A fixed geometry: cell (t, b) lies at map point (20 + t, 200 - b).
    face.drawer.refitPending = false;
    face.drawer.zoom = 1;
    face.drawer.originX = 20;
    face.drawer.originY = 200;
    face.drawer.firstTimePoint = 0;
    face.drawer.firstBand = 0;
  }
  void paint() { ASSERT_TRUE(afxui::renderWindow(&dlg->spectrumView, shown)); }
  CPoint mapOrigin() {
    CRect r;
    dlg->spectrumView.GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    return CPoint(r.left, r.top);
  }
  // The dialog point of map point (x, y).
  CPoint mapPoint(int x, int y) { return mapOrigin() + CPoint(x, y); }
  CPoint cell(INT64 t, INT64 b) { return mapPoint(static_cast<int>(20 + t), static_cast<int>(200 - b)); }
  struct Select {
    INT64 t0, t1, b0, b1;
    bool operator==(const Select&) const = default;
  };
  Select selection() {
    Select s{};
    list.set->getSelect(s.t0, s.t1, s.b0, s.b1);
    return s;
  }

  testsupport::MessageBoxRecorder boxes;
  SpectrumList list;
  CVirtSpctmShow2DFaceqv face;
  D* dlg = nullptr;
  CBitmap shown;
};

TEST_F(OneChannel, TheMapShowsTheOffScreenPictureOrSaysWhyNot) {
  CStaticVirtSpctm1C& map = dlg->spectrumView;
  ASSERT_NE(map.memDC, nullptr);
  CRect client;
  map.GetClientRect(&client);
  int differing = 0;
  for (int y = 0; y < client.Height(); y += 7)
    for (int x = 0; x < client.Width(); x += 7) differing += shown.pixel(x, y) != map.memDC->GetPixel(x, y);
  EXPECT_EQ(differing, 0);

  // The colour bar: along the bottom when horizontal, else a strip 90 to 60 pixels from the right.
  auto strip = [&](CBitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += b.pixel(x, y) != RGB(255, 255, 255);
    return n;
  };
  face.drawer.horizontalBar = 1;
  face.drawer.showSelect = false;
  face.drawer.refitPending = false;
  face.drawer.originX = 400;  // the map itself out of the way
  face.drawer.originY = 10;
  paint();
  const int w = client.Width(), h = client.Height();
  EXPECT_GT(strip(shown, 0, h - 20, w, h), w);
  testsupport::setChecked(*dlg, D::IDC_BAR, 0);
  EXPECT_FALSE(map.showBar);
  paint();
  EXPECT_EQ(strip(shown, 0, h - 20, w, h), 0);
  testsupport::setChecked(*dlg, D::IDC_BAR, 1);
  face.drawer.horizontalBar = 0;
  paint();
  EXPECT_EQ(strip(shown, 0, h - 20, w - 100, h), 0);
  EXPECT_GT(strip(shown, w - 90, 0, w - 60, h), h);

  // Without a set, and while a worker holds the dataset, a note stands at (10, 10) instead.
  auto inkedWidth = [](CBitmap& b) {
    int right = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 300; ++x)
        if (b.pixel(x, y) == RGB(0, 0, 0)) right = std::max(right, x);
    return right;
  };
  list.data->setProcessing(1);
  CBitmap busy;
  ASSERT_TRUE(afxui::renderWindow(&map, busy));
  list.data->setProcessing(0);
  CArrayMEDataSetqv empty;
  map.dataSetList = &empty;
  map.dataSet = nullptr;
  CBitmap none;
  ASSERT_TRUE(afxui::renderWindow(&map, none));
  EXPECT_GT(inkedWidth(none), 40);
  // "MEG data processing in progress..." runs much further than "No MEG data".
  EXPECT_GT(inkedWidth(busy), inkedWidth(none) + 60);
}

TEST_F(OneChannel, TheOffScreenPairLastsUntilAResizeOrAZoom) {
  CStaticVirtSpctm1C& map = dlg->spectrumView;
  CBitmap* first = map.memBitmap;
  paint();
  EXPECT_EQ(map.memBitmap, first);
  testsupport::resizeClient(*dlg, 900, 640);
  EXPECT_EQ(map.memBitmap, nullptr);
  EXPECT_TRUE(face.drawer.refitPending);
  EXPECT_EQ(face.drawer.resized, 1);
  CRect r, client;
  map.GetWindowRect(&r);
  dlg->ScreenToClient(&r);
  dlg->GetClientRect(&client);
  EXPECT_EQ(r.right, client.right - 10);
  EXPECT_EQ(r.bottom, client.bottom - 10);
  EXPECT_EQ(CPoint(r.left, r.top), mapOrigin());
  paint();
  ASSERT_NE(map.memBitmap, nullptr);
  EXPECT_EQ(map.memBitmap->GetBitmapDimension(), CSize(r.Width(), r.Height()));
  // A map that fits is centred again after the resize.
  EXPECT_FALSE(face.drawer.refitPending);
  EXPECT_EQ(face.drawer.originX, (r.Width() - 100) / 2);
}

TEST_F(OneChannel, ZoomStepsByOneAndNeverBelowOne) {
  struct Case {
    double zoom;
    int button;
    double after;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{1, D::IDC_OUT, 1}, Case{1.5, D::IDC_OUT, 1}, Case{3, D::IDC_OUT, 2},
                        Case{40, D::IDC_IN, 41}, Case{0, D::IDC_IN, 2}, Case{nan, D::IDC_IN, 2},
                        Case{nan, D::IDC_OUT, 1}, Case{-5, D::IDC_OUT, 1}}) {
    SCOPED_TRACE(testing::Message() << c.zoom << " " << c.button);
    face.drawer.zoom = c.zoom;
    paint();
    ASSERT_NE(dlg->spectrumView.memDC, nullptr);
    testsupport::clickButton(*dlg, c.button);
    EXPECT_DOUBLE_EQ(face.drawer.zoom, c.after);
    EXPECT_DOUBLE_EQ(dlg->spectrumView.zoomCopy, c.after);
    EXPECT_EQ(dlg->spectrumView.memDC, nullptr);
  }
}

TEST_F(OneChannel, TheMouseSelectsABlock) {
  // From the upper left to the lower right: time from the press to the release, bands from the
  // release up to the press.
  afxui::input::mouseDown(*dlg, cell(10, 15));
  EXPECT_EQ(CWnd::GetCapture(), dlg);
  EXPECT_EQ(selection(), (Select{10, 10, 15, 15}));
  afxui::input::mouseMove(*dlg, cell(15, 10));
  EXPECT_EQ(selection(), (Select{10, 15, 10, 15}));
  afxui::input::mouseUp(*dlg, cell(20, 5));
  EXPECT_EQ(selection(), (Select{10, 20, 5, 15}));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // A move without the button held changes nothing.
  afxui::input::mouseHover(*dlg, cell(50, 2));
  EXPECT_EQ(selection(), (Select{10, 20, 5, 15}));
  // A press just left of and below the map's first cell selects that cell: time point and band
  // -1 would keep the stored bounds.
  list.set->setSelect(30, 40, 8, 9);
  afxui::input::mouseDown(*dlg, cell(-1, -1));
  afxui::input::mouseUp(*dlg, cell(-1, -1));
  EXPECT_EQ(selection(), (Select{0, 0, 0, 0}));
  // While a worker holds the dataset the selection stays.
  list.data->setProcessing(1);
  afxui::input::mouseDown(*dlg, cell(50, 10));
  afxui::input::mouseUp(*dlg, cell(60, 3));
  list.data->setProcessing(0);
  EXPECT_EQ(selection(), (Select{0, 0, 0, 0}));
}

TEST_F(OneChannel, PanAndVerticalDragMoveByHalfTheMouseWay) {
  testsupport::clickButton(*dlg, D::IDC_MOVE);
  EXPECT_EQ(dlg->mouseMode, 1);
  const Select before = selection();
  afxui::input::mouseDown(*dlg, mapPoint(100, 100));
  afxui::input::mouseMove(*dlg, mapPoint(101, 100));  // half a pixel: nothing yet, the anchor stays
  EXPECT_EQ(face.drawer.originX, 20);
  afxui::input::mouseMove(*dlg, mapPoint(102, 100));
  EXPECT_EQ(face.drawer.originX, 21);
  afxui::input::mouseMove(*dlg, mapPoint(113, 93));
  EXPECT_EQ(face.drawer.originX, 26);
  EXPECT_EQ(face.drawer.originY, 197);
  afxui::input::mouseUp(*dlg, mapPoint(113, 93));
  EXPECT_EQ(selection(), before);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // Mode 2, which no button sets, drags vertically only: and captures nothing to drag with.
  dlg->mouseMode = 2;
  afxui::input::mouseDown(*dlg, mapPoint(100, 100));
  afxui::input::mouseMove(*dlg, mapPoint(140, 120));
  afxui::input::mouseUp(*dlg, mapPoint(140, 120));
  EXPECT_EQ(face.drawer.verticalDrag, 0);
  EXPECT_EQ(face.drawer.originX, 26);
  testsupport::clickButton(*dlg, D::IDC_NORMAL);
  EXPECT_EQ(dlg->mouseMode, 0);
}

TEST_F(OneChannel, EachModeHasItsCursor) {
  struct Case {
    int mode;
    UINT cursor;
  };
  for (const Case& c : {Case{0, D::IDC_CURSOR_SELECT}, Case{1, D::IDC_CURSOR_PAN}, Case{2, D::IDC_CURSOR_DRAG}}) {
    dlg->mouseMode = c.mode;
    ASSERT_TRUE(afxui::input::pointAt(*dlg, D::IDC_MAP));
    EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*dlg, D::IDC_MAP)), c.cursor) << c.mode;
  }
}

TEST_F(OneChannel, KeysMoveTheDrawnPartWithinTheLargestSpectrum) {
  CVirtSpctmDrawqv& d = face.drawer;
  // A key while the map has the focus (a press in the map gives it): offered to the map, then
  // to the window.
  auto keyOnMap = [&](UINT key) {
    MSG m{};
    m.hwnd = dlg->spectrumView.GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = key;
    CWnd::WalkPreTranslateTree(nullptr, &m);
  };
  struct Case {
    INT64 time, band;
    UINT key;
    INT64 timeAfter, bandAfter;
  };
  // The largest counts over the set: 100 time points ("A"), 30 bands ("B").
  for (const Case& c : {Case{30, 0, VK_LEFT, 0, 0}, Case{90, 0, VK_RIGHT, 99, 0}, Case{45, 0, VK_NUMPAD6, 85, 0},
                        Case{45, 0, VK_NUMPAD4, 5, 0}, Case{0, 29, VK_UP, 0, 29}, Case{0, 10, VK_NUMPAD8, 0, 29},
                        Case{0, 50, VK_DOWN, 0, 10}, Case{0, 10, VK_NUMPAD2, 0, 0}}) {
    SCOPED_TRACE(c.key);
    d.firstTimePoint = c.time;
    d.firstBand = c.band;
    // The arrows on the map (its pre-dispatch), the keypad keys sent to the window (the map's
    // key handler).
    const bool arrow = c.key == VK_LEFT || c.key == VK_RIGHT || c.key == VK_UP || c.key == VK_DOWN;
    if (arrow) keyOnMap(c.key);
    else testsupport::pressKey(*dlg, 0, c.key);
    EXPECT_EQ(d.firstTimePoint, c.timeAfter);
    EXPECT_EQ(d.firstBand, c.bandAfter);
  }
  // The arrows of the combo boxes are theirs: the map stays where it is.
  for (int id : {D::IDC_SOURCE, D::IDC_SPECTRUM, D::IDC_KIND})
    for (UINT key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}) {
      d.firstTimePoint = 45;
      d.firstBand = 10;
      testsupport::pressKey(*dlg, id, key);
      EXPECT_EQ(d.firstTimePoint, 45) << id << " " << key;
      EXPECT_EQ(d.firstBand, 10) << id << " " << key;
    }
  // Without a current spectrum the keys do nothing.
  spctmwin::SetSlots::setCurrentRaw(*list.set, -1);
  d.firstTimePoint = 30;
  keyOnMap(VK_LEFT);
  EXPECT_EQ(d.firstTimePoint, 30);
}

TEST_F(OneChannel, TheSpinsStepTheSelectionByOne) {
  list.set->setSelect(10, 20, 3, 6);
  testsupport::pressSpin(*dlg, D::IDC_TIME_STEP, false);  // a change of +1 moves back
  EXPECT_EQ(selection(), (Select{9, 19, 3, 6}));
  testsupport::pressSpin(*dlg, D::IDC_BAND_STEP, true);  // a change of -1 moves on
  EXPECT_EQ(selection(), (Select{9, 19, 4, 7}));
  // At the first time point the block stays there.
  list.set->setSelect(0, 5, 3, 6);
  testsupport::pressSpin(*dlg, D::IDC_TIME_STEP, false);
  EXPECT_EQ(selection().t0, 0);
}

TEST_F(OneChannel, ChecksButtonsAndListsSetTheDisplay) {
  testsupport::setChecked(*dlg, D::IDC_SELECT, 0);
  EXPECT_FALSE(face.drawer.showSelect);
  testsupport::setChecked(*dlg, D::IDC_INFO, 1);
  EXPECT_TRUE(face.drawer.showInfo);
  testsupport::setChecked(*dlg, D::IDC_MEASURE, 1);
  EXPECT_EQ(dlg->spectrumView.showMeasures, 1);
  face.drawer.firstBand = 7;
  face.drawer.firstTimePoint = 9;
  testsupport::clickButton(*dlg, D::IDC_RESET);
  EXPECT_EQ(face.drawer.firstBand, 0);
  EXPECT_EQ(face.drawer.firstTimePoint, 0);

  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SOURCE),
            (std::vector<CString>{"Virtual Sensor", "Group Mean", "Group Min", "Group Max"}));
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_KIND), (std::vector<CString>{"Real Data", "Imag Data", "Power/Phase"}));
  testsupport::chooseItem(*dlg, D::IDC_SOURCE, 2);
  EXPECT_EQ(face.drawer.showSource, 2);
  EXPECT_EQ(dlg->showSource, 2);
  testsupport::chooseItem(*dlg, D::IDC_KIND, 1);
  EXPECT_EQ(dlg->dataKind, 1);
  EXPECT_EQ(dlg->spectrumView.dataKind, 1);
  testsupport::chooseItem(*dlg, D::IDC_SPECTRUM, 1);
  EXPECT_EQ(list.set->getCurrentIndex(), 1);
}

TEST_F(OneChannel, AutofitTakesTheShownRange) {
  // "A"'s imaginary table runs from 2 * (0 - 19) to 2 * 99.
  dlg->dataKind = 1;
  testsupport::clickButton(*dlg, D::IDC_AUTOFIT);
  EXPECT_DOUBLE_EQ(face.drawer.dataMin, -38);
  EXPECT_DOUBLE_EQ(face.drawer.dataMax, 198);
  EXPECT_DOUBLE_EQ(face.drawer.showMin, -19);
  EXPECT_DOUBLE_EQ(face.drawer.showMax, 99);
  // Without a set the range stays.
  CArrayMEDataSetqv empty;
  dlg->dataSetList = &empty;
  dlg->dataSet = nullptr;
  face.drawer.showMax = 5;
  testsupport::clickButton(*dlg, D::IDC_AUTOFIT);
  EXPECT_DOUBLE_EQ(face.drawer.showMax, 5);
}

TEST_F(OneChannel, UpdateComputesTheSummariesUnlessAWorkerHoldsTheData) {
  list.data->setProcessing(1);
  boxes.clear();
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  EXPECT_EQ(boxes.count(), 0u) << "the map says it is busy; no box";
  EXPECT_EQ(list.set->getSumChnlSpctmData(0)->timePoints, 0);
  list.data->setProcessing(0);
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  // Every kind's summary is made, the imaginary and derived ones from "A" alone.
  for (int kind = 0; kind < 3; ++kind) {
    const CSumVirtSpctm* sum = list.set->getSumChnlSpctmData(kind);
    EXPECT_EQ(sum->computed, 1) << kind;
    EXPECT_EQ(sum->timePoints, 100) << kind;
  }
}

TEST_F(OneChannel, TheSettingAndManagerButtonsOpenTheirWindows) {
  CDlgVirtSpctmShowStdSet* settings = face.settingsDialog;
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->IsWindowVisible());
  dlg->dataKind = 2;
  testsupport::clickButton(*dlg, D::IDC_SETTING);
  EXPECT_TRUE(settings->IsWindowVisible());
  EXPECT_EQ(settings->drawer, &face.drawer);
  EXPECT_EQ(settings->dataSetList, &list.list);
  EXPECT_EQ(settings->dataKind, 2);
  EXPECT_EQ(settings->windows[0], &dlg->spectrumView);
  EXPECT_EQ(settings->windows[1], nullptr);
  // The derived table of "A" runs from -57 to 297: the first reload took it.
  EXPECT_DOUBLE_EQ(settings->trialMax, 297);
  settings->ShowWindow(SW_HIDE);

  testsupport::clickButton(*dlg, D::IDC_MANAGER);
  ASSERT_NE(list.set->manager(), nullptr);
  EXPECT_TRUE(list.set->manager()->IsWindowVisible());
  list.set->manager()->ShowWindow(SW_HIDE);
}

}  // namespace
