// The full-screen layout chooser: which layout buttons a plane's slice count allows, what each
// button and OK store in the renderer, a single Z slice switching the grid off, no volume
// leaving everything as it was, and the chooser placed beside its anchor button.
#include "display/slice_renderer/DlgFullScreenSettings.h"

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace fsset;
using rendtest::makeVolume;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

constexpr int kButtons[6] = {IDC_ONE, IDC_C2R1, IDC_FOUR, IDC_C3R3, IDC_C4R4, IDC_ALL};

std::unique_ptr<CAnaDataqv> volume(int nx, int ny, int nz) {
  return makeVolume(nx, ny, nz, [](int x, int y, int z) { return WORD(100 + x + y + z); });
}

std::array<bool, 6> enabledButtons(CDialog& d) {
  std::array<bool, 6> on{};
  for (int i = 0; i < 6; ++i) on[i] = d.GetDlgItem(kButtons[i])->IsWindowEnabled() != FALSE;
  return on;
}

// Runs the chooser once with one step; the modal result.
int run(CAtmDta2DRnd3FullScrn* r, int plane, const std::function<void(CDialog&)>& step) {
  CDlgFullScreenSettings dialog(r, nullptr, nullptr, plane);
  DialogScript script;
  script.then(step);
  return static_cast<int>(dialog.DoModal());
}

}  // namespace

TEST(DlgFullScreenSettings, LayoutButtonsNeedEnoughSlicesOfThePlane) {
  struct Case {
    int nx, ny, nz, plane;
    std::array<bool, 6> on;  // OneTCTR, C2R1, FourTCTR, C3R3, C4R4, All
  } cases[] = {
      {8, 8, 16, 10, {true, true, true, true, true, true}},
      {8, 8, 15, 10, {true, true, true, true, false, true}},
      {8, 8, 9, 10, {true, true, true, true, false, true}},
      {8, 8, 8, 10, {true, true, true, false, false, true}},
      {8, 8, 4, 10, {true, true, true, false, false, true}},
      {8, 8, 3, 10, {true, true, false, false, false, true}},
      {8, 8, 2, 10, {true, true, false, false, false, true}},
      {8, 8, 1, 10, {true, false, false, false, false, true}},
      // The sagittal plane counts X slices, the axial plane Y slices.
      {16, 3, 1, 11, {true, true, true, true, true, true}},
      {3, 9, 20, 11, {true, true, false, false, false, true}},
      {20, 9, 3, 12, {true, true, true, true, false, true}},
      {20, 9, 3, 13, {false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    auto v = volume(c.nx, c.ny, c.nz);
    CAtmDta2DRndqv r;
    r.attachAnaData(v.get());
    std::array<bool, 6> on{};
    CString caption;
    run(&r, c.plane, [&](CDialog& d) {
      on = enabledButtons(d);
      d.GetWindowText(caption);
      d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(on, c.on) << c.nx << "x" << c.ny << "x" << c.nz << " plane " << c.plane;
    EXPECT_EQ(caption, CString("Full Screen Settings"));
  }
  // Without a renderer or a volume only "All" can be pressed.
  CAtmDta2DRndqv empty;
  for (CAtmDta2DRnd3FullScrn* r : {static_cast<CAtmDta2DRnd3FullScrn*>(nullptr), static_cast<CAtmDta2DRnd3FullScrn*>(&empty)}) {
    std::array<bool, 6> on{};
    run(r, 10, [&](CDialog& d) {
      on = enabledButtons(d);
      d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(on, (std::array<bool, 6>{false, false, false, false, false, true}));
  }
}

TEST(DlgFullScreenSettings, EachLayoutButtonSetsTheGridOfThePlane) {
  struct Case {
    int button, plane, columns, rows, start;
  } cases[] = {
      // 20 coronal (Z) slices; the run of shown slices is centred.
      {IDC_C2R1, 10, 2, 1, 9},
      {IDC_FOUR, 10, 2, 2, 8},
      {IDC_C3R3, 10, 3, 3, 5},
      {IDC_C4R4, 10, 4, 4, 2},
      {IDC_ALL, 10, 4, 4, 2},  // the largest k with k x k below 20
      // 17 sagittal (X) slices; "All": 4 x 4 = 16 < 17.
      {IDC_ALL, 11, 4, 4, 0},
      {IDC_C3R3, 11, 3, 3, 4},
      // 10 axial (Y) slices: 3 x 3 = 9 < 10.
      {IDC_ALL, 12, 3, 3, 0},
  };
  for (const Case& c : cases) {
    auto v = volume(17, 10, 20);
    CAtmDta2DRndqv r;
    r.attachAnaData(v.get());
    ASSERT_EQ(r.prepare2Display(-1, c.plane), 1);
    ASSERT_NE(r.coronalBitmap || r.sagittalBitmap || r.axialBitmap, false);
    const int result = run(&r, c.plane, [&](CDialog& d) { clickButton(d, c.button); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(r.fullScreenOn, 1);
    const auto& layout = r.gridLayout[planeSlot(c.plane)];
    EXPECT_EQ(layout.columns, c.columns) << c.button << " plane " << c.plane;
    EXPECT_EQ(layout.rows, c.rows) << c.button << " plane " << c.plane;
    EXPECT_EQ(layout.start, c.start) << c.button << " plane " << c.plane;
    EXPECT_EQ(r.getCurrentViewPlane(), c.plane);
    // The slice images are freed, so that the next paint builds them for the grid.
    EXPECT_FALSE(r.coronalBitmap || r.sagittalBitmap || r.axialBitmap);
  }
  // "OneTCTR" switches the grid off.
  auto v = volume(17, 10, 20);
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  r.fullScreenOn = 1;
  EXPECT_EQ(run(&r, 10, [](CDialog& d) { clickButton(d, IDC_ONE); }), IDOK);
  EXPECT_EQ(r.fullScreenOn, 0);
}

TEST(DlgFullScreenSettings, OkTakesTheTypedNumbersInTheRenderersPairing) {
  auto v = volume(8, 8, 30);
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  ASSERT_EQ(r.setFSColumnRow(5, 2, 10, -1), 1);
  CString shownRow, shownColumn;
  const int result = run(&r, 10, [&](CDialog& d) {
    shownRow = textOf(d, IDC_ROW);
    shownColumn = textOf(d, IDC_COLUMN);
    typeInto(d, IDC_ROW, "3");
    typeInto(d, IDC_COLUMN, "6");
    clickButton(d, IDOK);
  });
  // The row edit holds the first number of setFSColumnRow, the column edit the second.
  EXPECT_EQ(shownRow, CString("5"));
  EXPECT_EQ(shownColumn, CString("2"));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(r.gridLayout[planeSlot(10)].columns, 3);
  EXPECT_EQ(r.gridLayout[planeSlot(10)].rows, 6);
  EXPECT_EQ(r.gridLayout[planeSlot(10)].start, 6);  // (30 - 18) / 2
  EXPECT_EQ(r.fullScreenOn, 0) << "OK keeps the grid switch as it was";

  // Text that is no number is refused with the framework's message and keeps the dialog open.
  MessageBoxRecorder boxes;
  int stillOpen = 0;
  run(&r, 10, [&](CDialog& d) {
    typeInto(d, IDC_ROW, "x");
    clickButton(d, IDOK);
    stillOpen = d.modalResult() == -1;
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(stillOpen, 1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter an integer.")});
  EXPECT_EQ(r.gridLayout[planeSlot(10)].columns, 3);
}

TEST(DlgFullScreenSettings, OneZSliceSwitchesTheGridOffAndNoVolumeChangesNothing) {
  // A single Z slice: a layout button closes with the grid off, OK switches it off and stays.
  {
    auto v = volume(16, 16, 1);
    CAtmDta2DRndqv r;
    r.attachAnaData(v.get());
    r.fullScreenOn = 1;
    const auto before = r.gridLayout[planeSlot(11)];
    EXPECT_EQ(run(&r, 11, [](CDialog& d) { clickButton(d, IDC_C4R4); }), IDOK);
    EXPECT_EQ(r.fullScreenOn, 0);
    EXPECT_EQ(r.gridLayout[planeSlot(11)].columns, before.columns);
    r.fullScreenOn = 1;
    int stillOpen = 0;
    run(&r, 10, [&](CDialog& d) {
      clickButton(d, IDOK);
      stillOpen = d.modalResult() == -1;
      d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(r.fullScreenOn, 0);
  }
  // Without a volume the buttons and OK leave the renderer as it was and the dialog open.
  for (int button : {static_cast<int>(IDC_ALL), static_cast<int>(IDOK)}) {
    CAtmDta2DRndqv r;
    r.fullScreenOn = 1;
    const auto before = r.gridLayout[planeSlot(10)];
    int stillOpen = 0;
    run(&r, 10, [&](CDialog& d) {
      clickButton(d, button);
      stillOpen = d.modalResult() == -1;
      d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(stillOpen, 1) << button;
    EXPECT_EQ(r.fullScreenOn, 1);
    EXPECT_EQ(r.gridLayout[planeSlot(10)].columns, before.columns);
    EXPECT_EQ(r.gridLayout[planeSlot(10)].rows, before.rows);
  }
}

TEST(DlgFullScreenSettings, ButtonsShowTheirIconsAndTheChooserSitsBesideItsAnchor) {
  constexpr UINT kHost = 59171;
  static const afxui::DialogTemplateRegistration host({
      .id = kHost,
      .caption = "host",
      .cx = 200,
      .cy = 100,
      .style = WS_POPUP | WS_CAPTION,
      .controls = {{4000, afxui::Control::PushButton, "Grid", 60, 30, 40, 14}}});
  CDialog parent(kHost);
  ASSERT_TRUE(parent.Create(kHost));
  parent.MoveWindow(100, 80, 400, 240);
  parent.ShowWindow(SW_SHOW);
  CButton anchor;
  ASSERT_TRUE(anchor.SubclassDlgItem(4000, &parent));
  CRect at;
  anchor.GetWindowRect(&at);

  auto v = volume(8, 8, 20);
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  CPoint placed;
  CSize size, templateSize;
  {
    CDlgFullScreenSettings alone(&r, nullptr, nullptr, 10);
    DialogScript measure;
    measure.then([&](CDialog& d) {
      CRect c;
      d.GetClientRect(&c);
      templateSize = c.Size();
      d.EndDialog(IDCANCEL);
    });
    alone.DoModal();
  }
  std::vector<UINT> icons;
  DialogScript script;
  script.then([&](CDialog& d) {
    // The window system's own frame aside, the dialog starts where it was moved to.
    d.ClientToScreen(&placed);
    CRect c;
    d.GetClientRect(&c);
    size = c.Size();
    for (int id : kButtons) icons.push_back(afxui::iconResourceId(static_cast<CButton*>(d.GetDlgItem(id))->GetIcon()));
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(CDlgFullScreenSettings::showFor(&r, &parent, &anchor, 10), 1);
  EXPECT_EQ(placed, CPoint(at.right, at.top));
  EXPECT_EQ(size, templateSize) << "moved, not resized";
  EXPECT_EQ(icons, (std::vector<UINT>{1055, 1056, 1057, 1058, 1059, 1060}));
  parent.DestroyWindow();
}

TEST(DlgFullScreenSettings, TheRenderersOpenerRunsTheChooserOnItsPlane) {
  auto v = volume(9, 6, 12);
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  r.setCurrentViewPlane(10);
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDC_C2R1); });
  EXPECT_EQ(r.showFSSettings(nullptr, nullptr, 11), 1);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Full Screen Settings")});
  EXPECT_EQ(r.fullScreenOn, 1);
  EXPECT_EQ(r.getCurrentViewPlane(), 11);
  EXPECT_EQ(r.gridLayout[planeSlot(11)].columns, 2);
  EXPECT_EQ(r.gridLayout[planeSlot(11)].rows, 1);
  EXPECT_EQ(r.gridLayout[planeSlot(11)].start, 3);  // (9 - 2) / 2
}
