// The "Wizard" toolbar driven offscreen: its parameters and their range checks, the limits set
// together, Dilate, Erode and Shell against the engine's own calls, the two-step Hole button
// and the hole washed under the canvas point, Edge clearing Mark1 first, and the undo copy.
#include "anatomy/segmentation/DlgSegmentToolbarWizard.h"

#include "anatomy/segmentation/tests/SegmentToolbarTb2Fixture.h"

#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using canvastest::Segmentation;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;
using toolbartest::at;
using toolbartest::CanvasHost;
using D = CDlgSegmentToolbarWizard;

namespace {

// Greys 600 + 10 * x: the wash and fat limits of 666 fall inside the volume.
void greysAlongX(Segmentation& s) {
  CAnaDataqv& v = s.volume();
  for (INT64 x = 0; x < v.dimX; ++x)
    for (INT64 y = 0; y < v.dimY; ++y)
      for (INT64 z = 0; z < v.dimZ; ++z) v.get3DPtData()[at(v, x, y, z)] = WORD(600 + 10 * x + (y == 3 ? 50 : 0));
}

struct Bar {
  explicit Bar(Segmentation& s) : host(s, 10, 2.0f) {
    host.canvas.m_slice = 4;
    bar = dynamic_cast<D*>(s.facade._getDlg3DPtSegmntToolbarWizard(&host.canvas));
    EXPECT_NE(bar, nullptr);
    CSegmentToolbarLink::setEditCanvas(&host.canvas, &host.dialog);
    g_nSegmentTool = 1;
  }
  CanvasHost host;
  D* bar = nullptr;
};

}  // namespace

// Showing the values while the toolbar is made runs no change handler: no message appears.
TEST(SegmentToolbarWizard, IsMadeWithoutAMessage) {
  MessageBoxRecorder boxes;
  Segmentation s;
  Bar b(s);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(textOf(*b.bar, D::IDC_GRADIENT_B), CString("10"));
  EXPECT_EQ(b.bar->m_limitD, 666);
}

TEST(SegmentToolbarWizard, ParametersTheirChecksAndTheLimitsSetTogether) {
  Segmentation s;
  Bar b(s);
  CString caption;
  b.bar->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Wizard"));
  EXPECT_EQ(textOf(*b.bar, D::IDC_LIMIT_D), CString("666"));
  EXPECT_EQ(textOf(*b.bar, D::IDC_RADIUS_H), CString("3"));
  EXPECT_EQ(textOf(*b.bar, D::IDC_GRADIENT_B), CString("10"));
  // The toolbar's own tip and one for each control that has one.
  EXPECT_EQ(b.bar->m_toolTip.GetToolCount(), 13);

  MessageBoxRecorder boxes;
  // LimitS takes any integer; the others only 1 .. 4094.
  typeInto(*b.bar, D::IDC_LIMIT_S, "-7");
  EXPECT_EQ(b.bar->m_limitS, -7);
  typeInto(*b.bar, D::IDC_RANGE_E, "25");
  EXPECT_EQ(b.bar->m_rangeE, 25);
  EXPECT_EQ(boxes.count(), 0u);
  typeInto(*b.bar, D::IDC_RANGE_D, "0");
  EXPECT_GE(boxes.count(), 1u);
  typeInto(*b.bar, D::IDC_RANGE_D, "12");
  EXPECT_EQ(b.bar->m_rangeD, 12);

  EXPECT_EQ(b.bar->setAllLimits(900), 1);
  b.bar->showValues();
  for (int id : {D::IDC_LIMIT_D, D::IDC_LIMIT_E, D::IDC_LIMIT_H, D::IDC_LIMIT_S, D::IDC_GRADIENT_B})
    EXPECT_EQ(textOf(*b.bar, id), CString("900")) << id;
  EXPECT_EQ(textOf(*b.bar, D::IDC_RANGE_E), CString("25"));
  EXPECT_EQ(b.bar->m_layerS, 3);
  EXPECT_EQ(b.bar->m_radiusH, 3);
}

// A change in any edit takes the values in their order (LimitD, LimitE, RangeD, RangeE, LayerS,
// RangeS, RadiusH, RangeH, LimitH, LimitS, GradientB); an edit without a number, empty or a lone
// sign, stops the transfer there with the platform's message.
TEST(SegmentToolbarWizard, AChangeTakesTheValuesUpToAnEditWithoutANumber) {
  Segmentation s;
  Bar b(s);
  MessageBoxRecorder boxes;
  const CString notInteger("Please enter an integer.");
  const struct {
    int id;
    const char* typed;
    int limitD, radiusH, limitH, limitS;
    size_t messages;
  } steps[] = {
      {D::IDC_RADIUS_H, "", 666, 3, 666, 666, 1},
      {D::IDC_LIMIT_D, "700", 700, 3, 666, 666, 2},  // before RadiusH: taken
      {D::IDC_LIMIT_H, "800", 700, 3, 666, 666, 3},  // after it: not taken
      {D::IDC_LIMIT_S, "-", 700, 3, 666, 666, 4},
      {D::IDC_RADIUS_H, "4", 700, 4, 800, 666, 5},  // now LimitS stops it
      {D::IDC_LIMIT_S, "+", 700, 4, 800, 666, 6},
      {D::IDC_LIMIT_S, "-9", 700, 4, 800, -9, 6},
  };
  for (const auto& t : steps) {
    SCOPED_TRACE(testing::Message() << t.id << " \"" << t.typed << "\"");
    typeInto(*b.bar, t.id, t.typed);
    EXPECT_EQ(b.bar->m_limitD, t.limitD);
    EXPECT_EQ(b.bar->m_radiusH, t.radiusH);
    EXPECT_EQ(b.bar->m_limitH, t.limitH);
    EXPECT_EQ(b.bar->m_limitS, t.limitS);
    EXPECT_EQ(boxes.texts(), std::vector<CString>(t.messages, notInteger));
  }
}

TEST(SegmentToolbarWizard, DilateErodeAndShellRunTheEngineWithTheParameters) {
  const struct {
    const char* name;
    int button;
    std::function<void(C3DPtBqv&)> direct;
  } cases[] = {
      {"Dilate", D::IDC_DILATE, [](C3DPtBqv& p) { p.fat(666, 12); }},
      {"Erode", D::IDC_ERODE, [](C3DPtBqv& p) { p.wash(666, 12); }},
      {"Shell", D::IDC_SHELL, [](C3DPtBqv& p) { p.erodeShell(2, 666, 12); }},
  };
  for (const auto& c : cases) {
    Segmentation viaBar, direct;
    greysAlongX(viaBar), greysAlongX(direct);
    Bar b(viaBar);
    typeInto(*b.bar, D::IDC_RANGE_D, "12");
    typeInto(*b.bar, D::IDC_RANGE_E, "12");
    typeInto(*b.bar, D::IDC_RANGE_S, "12");
    typeInto(*b.bar, D::IDC_LAYER_S, "2");
    const std::vector<WORD> before = viaBar.words();
    clickButton(*b.bar, c.button);
    c.direct(*direct.points);
    EXPECT_NE(viaBar.words(), before) << c.name;
    EXPECT_EQ(viaBar.words(), direct.words()) << c.name;
    // One undo copy of the state before the press.
    ASSERT_EQ(viaBar.volume()._11getUdAnaDataLast(), 1) << c.name;
    EXPECT_EQ(viaBar.words(), before) << c.name;
  }
}

TEST(SegmentToolbarWizard, HoleFirstChoosesTheToolThenWashesAtTheHoleVoxel) {
  Segmentation viaBar, direct;
  greysAlongX(viaBar), greysAlongX(direct);
  Bar b(viaBar);
  const std::vector<WORD> before = viaBar.words();
  b.host.canvas.m_bShowSelection = 1;
  clickButton(*b.bar, D::IDC_HOLE);
  EXPECT_EQ(g_nSegmentTool, D::kToolHole);
  EXPECT_EQ(b.host.canvas.m_bShowSelection, 0);
  EXPECT_EQ(viaBar.words(), before);
  // The second press washes around the hole voxel, (0, 0, 0) before any click.
  clickButton(*b.bar, D::IDC_HOLE);
  int x = 0, y = 0, z = 0;
  direct.points->erodeHole(x, y, z, 666, 3, 10);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_NE(viaBar.words(), before);
}

TEST(SegmentToolbarWizard, APressOnTheCanvasWashesAroundTheVoxelUnderIt) {
  Segmentation viaBar, direct;
  greysAlongX(viaBar), greysAlongX(direct);
  Bar b(viaBar);
  ASSERT_EQ(b.host.canvas.drawCanvasBuffer(), 1);
  CPoint under(0, 0);
  int column = 0, row = 0;
  // The canvas point of voxel column 5, row 3 of the drawn slice, by the canvas's own rule.
  for (int px = 0; px < 200 && !(column == 5 && row == 3); ++px)
    for (int py = 0; py < 160; ++py)
      if (b.host.canvas.canvasPt2PlanePt(CPoint(px, py), column, row) && column == 5 && row == 3) {
        under = CPoint(px, py);
        break;
      }
  ASSERT_TRUE(column == 5 && row == 3);
  b.host.canvas.m_ptStart = b.host.canvas.m_ptEnd = under;
  g_nSegmentTool = D::kToolHole;
  ASSERT_EQ(CSegmentToolbarLink::runGesture(D::kToolHole, CSegmentToolbarLink::kDown), 1);
  int hx = 0, hy = 0, hz = 0;
  ASSERT_GE(b.host.canvas.getVoxel4CanvasPt(&hx, &hy, &hz, under), 0);
  EXPECT_EQ(b.bar->m_holeX, hx);
  EXPECT_EQ(b.bar->m_holeY, hy);
  EXPECT_EQ(b.bar->m_holeZ, hz);
  direct.points->erodeHole(hx, hy, hz, 666, 3, 10);
  EXPECT_EQ(viaBar.words(), direct.words());
  // A press off the image washes around the nearest voxel of the volume.
  const CPoint off(-40, -40);
  b.host.canvas.m_ptStart = b.host.canvas.m_ptEnd = off;
  int ox = -9, oy = -9, oz = -9;
  ASSERT_GE(b.host.canvas.getVoxel4CanvasPt(&ox, &oy, &oz, off), 0);
  ASSERT_EQ(CSegmentToolbarLink::runGesture(D::kToolHole, CSegmentToolbarLink::kDown), 1);
  EXPECT_EQ(b.bar->m_holeX, ox);
  EXPECT_EQ(b.bar->m_holeY, oy);
  EXPECT_EQ(b.bar->m_holeZ, oz);
  direct.points->erodeHole(ox, oy, oz, 666, 3, 10);
  EXPECT_EQ(viaBar.words(), direct.words());
  // Dragging on washes again through the move entry.
  EXPECT_TRUE(CSegmentToolbarLink::hasGesture(D::kToolHole, CSegmentToolbarLink::kMove));
}

TEST(SegmentToolbarWizard, EdgeClearsMarkOneThenMarksTheEdge) {
  Segmentation viaBar, direct;
  for (Segmentation* s : {&viaBar, &direct}) {
    greysAlongX(*s);
    CAnaDataqv& v = s->volume();
    v.get3DPtData()[at(v, 1, 1, 1)] |= 0x1000;
    v.get3DPtData()[at(v, 9, 6, 7)] |= 0x1000;
  }
  Bar b(viaBar);
  // Only the step of 50 between rows 2, 3 and 4 reaches a gradient of 40.
  typeInto(*b.bar, D::IDC_GRADIENT_B, "40");
  clickButton(*b.bar, D::IDC_EDGE);
  direct.points->markM1AllPt(0);
  direct.points->markEdgePt3DMk1(1, 40);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_EQ(viaBar.words()[at(viaBar.volume(), 1, 1, 1)] & 0xF000, 0);
  int marked = 0;
  for (WORD w : viaBar.words()) marked += (w & 0xF000) == 0x1000;
  EXPECT_GT(marked, 0);
}

TEST(SegmentToolbarWizard, HidesOnAMouseMoveOnceItsCanvasIsHiddenAndDoesNothingUnbound) {
  Segmentation s;
  Bar b(s);
  b.bar->ShowWindow(SW_SHOW);
  b.host.canvas.ShowWindow(SW_HIDE);
  b.bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(b.bar->IsWindowVisible());
  const std::vector<WORD> before = s.words();
  b.bar->m_pPtSet = nullptr;
  clickButton(*b.bar, D::IDC_DILATE);
  clickButton(*b.bar, D::IDC_SHELL);
  EXPECT_EQ(b.bar->eraseHoleAtCanvasPt(), 0);
  EXPECT_EQ(s.words(), before);
}

TEST(SegmentToolbarWizard, DoesNothingOnceTheRegistryForgetsItsCanvas) {
  Segmentation s;
  auto host = std::make_unique<CanvasHost>(s);
  auto* bar = dynamic_cast<D*>(s.facade._getDlg3DPtSegmntToolbarWizard(&host->canvas));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->m_pCanvas, &host->canvas);
  // What the segmentation main window has the registry do when its canvas goes away.
  C3DSurfaceMaker9CmnTb2D::forgetCanvas(&host->canvas);
  host.reset();
  EXPECT_EQ(bar->m_pCanvas, nullptr);
  const std::vector<WORD> before = s.words();
  g_nSegmentTool = D::kToolHole;
  clickButton(*bar, D::IDC_HOLE);
  clickButton(*bar, D::IDC_EDGE);
  EXPECT_EQ(bar->eraseHoleAtCanvasPt(), 0);
  EXPECT_EQ(s.words(), before);
}
