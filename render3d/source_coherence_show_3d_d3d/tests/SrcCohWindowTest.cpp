// The source coherence viewer opened through its facade on EGL: binding and panel, reuse after
// closing, the menu's pointer modes and shapes, the panel's commands followed by a repaint, the
// size drags, "Refresh", and links and loci drawn between two known sources.
#include "render3d/source_coherence_show_3d_d3d/FaceSourceCoherence3DDx.h"

#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/source_coherence_show_3d_d3d/DlgSourcCoherence.h"
#include "render3d/source_coherence_show_3d_d3d/tests/SrcCohDataset.h"
#include "render3d/source_coherence_show_3d_d3d/tests/SrcNetFixture.h"
#include "source/source_coherence/DlgSrcCohManager.h"
#include "afxui/DataExchange.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgSourcCoherence;
using srcnettest::addItem;
using namespace testsupport;

// Opens the viewer through its facade on a document list with two links that cross at right angles
// in the origin. Slice 0 holds 0.9 and -1.5, so the default thresholds of -2 and 2 hide both
// links, and a test shows one by typing a threshold.
class SrcCohWindow : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
    // A skip in the base set-up returns only from that function, so it has to be asked for here
    // before anything else is built.
    if (IsSkipped()) return;
    // The viewer sets up an engine of its own, so the one from the base fixture is released first.
    engine.reset();
    addItem(*d.set, {-30, 0, 0}, {30, 0, 0}, {0.9, -0.75, 0.25});
    addItem(*d.set, {0, -20, 0}, {0, 20, 0}, {-1.5, 2.0, 0.0});
    d.set->setCohDataIDCrnt(0);
    d.set->crntSlice = 0;
  }
  void TearDown() override {
    // The facade with its window and engine goes before the base takes down what the engine runs
    // on.
    face.reset();
    EngineOnProvider::TearDown();
  }
  D& open() {
    EXPECT_EQ(face->showDlgSrcCoh3D(&d.list), 1);
    return *face->window();
  }
  // Gives failure messages the text of the last message box, or an empty text when none was shown,
  // because last() is asked only when there is one.
  std::string lastBox() { return messages.count() ? messages.last().toUtf8() : std::string(); }

  srcnettest::SrcCohDataset d;
  std::unique_ptr<CFaceSourceCoherence3DDxqv> face = std::make_unique<CFaceSourceCoherence3DDxqv>();
};

TEST_P(SrcCohWindow, OpensBoundWithItsPanelAndIsReusedAfterClosing) {
  // The facade makes its window at the first opening, not when it is constructed.
  EXPECT_EQ(face->window(), nullptr);
  D& w = open();
  EXPECT_TRUE(w.IsWindowVisible());
  CString caption;
  w.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Source Coherence 3D Rendering"));
  EXPECT_EQ(w.control().m_pArrayMEData, &d.list);
  EXPECT_TRUE(w.control().IsWindowVisible());
  // Opening has already found the set by way of the list's current dataset and trial; the test
  // never hands it over directly.
  EXPECT_EQ(w.control().net.srcCohFace, d.set);
  const struct {
    int id;
    const char* text;
  } fields[] = {{D::IDC_TOTAL_CONNECT, "2"}, {D::IDC_ACT_CONNECT, "0"}, {D::IDC_TOTAL_SLICES, "3"},
                {D::IDC_ACT_SLICE, "0"},     {D::IDC_THRESHOLD_N, "-2"}, {D::IDC_THRESHOLD_P, "2"},
                {D::IDC_RATIO_N, "-0.1"},    {D::IDC_RATIO_P, "0.1"}};
  for (const auto& f : fields) EXPECT_EQ(textOf(w, f.id), CString(f.text)) << f.id;
  // Only the start of the text is compared, so this check does not depend on the number format or
  // the active slice.
  EXPECT_TRUE(textOf(w, D::IDC_RANGE).toUtf8().rfind("R:", 0) == 0) << textOf(w, D::IDC_RANGE).toUtf8();
  const struct {
    int id, state;
  } checks[] = {{D::IDC_AUTOFIT_COLOR, 1}, {D::IDC_AUTOFIT_PLACE, 1}, {D::IDC_SHOW_LINK, 1}, {D::IDC_COLOR_LINK, 1},
                {D::IDC_SHOW_HUB, 1},      {D::IDC_MARK_SELECT, 1},   {D::IDC_FIDUCIAL, 1},  {D::IDC_SHOW_ACT_ONLY, 0}};
  for (const auto& c : checks) EXPECT_EQ(checkOf(w, c.id), c.state) << c.id;
  CRect view, client;
  w.control().GetWindowRect(&view);
  w.ScreenToClient(&view);
  w.GetClientRect(&client);
  EXPECT_GT(view.left, client.Width() / 4) << "the control stands right of the panel";

  // "Exit" and the close box hide the window; showing again reuses it, reloaded.
  for (UINT close : {UINT(WM_COMMAND), UINT(WM_CLOSE)}) {
    if (close == WM_COMMAND) w.SendMessage(WM_COMMAND, IDOK, 0);
    else w.SendMessage(WM_CLOSE);
    EXPECT_FALSE(w.IsWindowVisible()) << close;
    // An item is added while the window is hidden. The total has to read 3 after the first round
    // and 4 after the second, which a window shown again without reloading would miss.
    addItem(*d.set, {0, 0, -10}, {0, 0, 10}, {0.5});
    D& again = open();
    EXPECT_EQ(&again, &w);
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_EQ(textOf(w, D::IDC_TOTAL_CONNECT), CString(std::to_string(d.set->getCohDataPtsTotal()).c_str()));
  }
  // Creating the window and the engine must not have raised any message box.
  EXPECT_EQ(messages.count(), 0u) << lastBox();
}

TEST_P(SrcCohWindow, TheMenuSetsThePointerModesAndTheLocusShape) {
  D& w = open();
  const struct {
    int id, mode;
  } modes[] = {{D::ID_NORMAL, 300}, {D::ID_ROTATE, 301}, {D::ID_MOVE, 303},           {D::ID_ZOOM, 302},
               {D::ID_PICK_CONNECTION, 617}, {D::ID_CONNECTION_SIZE, 616}, {D::ID_SOURCE_SIZE, 614}};
  for (const auto& m : modes) {
    // The commands go straight to the window, so no menu has to be opened. The mode is read from
    // the 3D control, which is where the mouse handling takes place.
    w.SendMessage(WM_COMMAND, m.id, 0);
    EXPECT_EQ(w.control().m_iMouseMode, m.mode) << m.id;
  }
  CMenu* menu = w.GetMenu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->GetMenuState(D::ID_SHAPE_TORUS, MF_BYCOMMAND) & MF_GRAYED);
  const struct {
    int id, kind;
  } shapes[] = {{D::ID_SHAPE_CUBE, 0}, {D::ID_SHAPE_BALL, 1}, {D::ID_SHAPE_TORUS, 2}};
  for (const auto& s : shapes) {
    // Cleared by hand before each command, so the check below can tell whether the command itself
    // asked for a rebuild.
    w.control().net.lociRebuild = 0;
    w.SendMessage(WM_COMMAND, s.id, 0);
    EXPECT_EQ(w.control().net.lociShapeKind, s.kind) << s.id;
    EXPECT_EQ(w.control().net.lociRebuild, 0) << "the kind takes effect at the next rebuild of the shape";
  }
}

TEST_P(SrcCohWindow, ThePanelStepsTheSetAndTheThresholds) {
  D& w = open();
  // The upper arrow (-1) is the next item and slice.
  pressSpin(w, D::IDC_SPIN_ACT_CONNECT, true);
  EXPECT_EQ(d.set->getCohDataIDCrnt(), 1);
  EXPECT_EQ(textOf(w, D::IDC_ACT_CONNECT), CString("1"));
  pressSpin(w, D::IDC_SPIN_ACT_SLICE, true);
  EXPECT_EQ(d.set->crntSlice, 1);
  EXPECT_EQ(textOf(w, D::IDC_ACT_SLICE), CString("1"));
  double lo = 0, hi = 0;
  // The slice was just stepped to 1, so the range is now -0.75 to 2.0 and the step 2.75 / 510,
  // about 0.0054. The floor of 0.001 matters only for a range narrower than 0.51.
  d.set->getSrcCohRange(lo, hi);
  const double step = std::max((hi - lo) / 510, 0.001);
  pressSpin(w, D::IDC_SPIN_THRESHOLD_P, true);
  EXPECT_DOUBLE_EQ(w.control().net.thresholdPositive, 2 + step);
  pressSpin(w, D::IDC_SPIN_THRESHOLD_N, true);
  // The negative threshold moves down on the upper arrow, away from zero like the positive one.
  EXPECT_DOUBLE_EQ(w.control().net.thresholdNegative, -2 - step);

  // "Apply" takes the typed item; "Autofit Color" puts the thresholds at half the range.
  typeInto(w, D::IDC_ACT_CONNECT, "0");
  setChecked(w, D::IDC_SHOW_ACT_ONLY, 1);
  clickButton(w, D::IDC_APPLY);
  EXPECT_EQ(d.set->getCohDataIDCrnt(), 0);
  EXPECT_EQ(w.control().net.showActiveOnly, 1);
  clickButton(w, D::IDC_AUTOFIT_COLOR);
  // Read again rather than reused, so that the expected halves follow whichever slice is active
  // after the apply.
  d.set->getSrcCohRange(lo, hi);
  EXPECT_DOUBLE_EQ(w.control().net.thresholdPositive, hi / 2);
  EXPECT_DOUBLE_EQ(w.control().net.thresholdNegative, lo / 2);
  EXPECT_EQ(w.control().net.autofitRequest, 0);

  // "Manager" opens the set's manager.
  clickButton(w, D::IDC_MANAGER);
  ASSERT_TRUE(d.set->manager);
  EXPECT_TRUE(d.set->manager->IsWindowVisible());
}

TEST_P(SrcCohWindow, AnimationStepsTheSlicesAndStopsOnTheSetOfTheCurrentTrial) {
  D& w = open();
  clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(w.control().net.animationFlag, 1);
  // Three slices, so the third tick returns to the first. The text is compared each time because
  // the panel has to follow the set.
  for (int64_t want : {1, 2, 0}) {
    w.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
    EXPECT_EQ(d.set->crntSlice, want);
    EXPECT_EQ(textOf(w, D::IDC_ACT_SLICE), CString(std::to_string(want).c_str()));
  }
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Stop..."));
  // The dataset goes while the animation runs: the next tick finds no set and steps nothing.
  d.list.cleanData();
  w.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  // The control looks up its trial again at the tick and forgets the set when there is none,
  // instead of keeping a pointer to freed memory.
  EXPECT_EQ(w.control().net.srcCohFace, nullptr);
  pressSpin(w, D::IDC_SPIN_ACT_CONNECT, true);
  // A frame without a set still counts as drawn, because paintFrame does not pass on the 0 that
  // the network drawing returns.
  EXPECT_EQ(w.control().paintFrame(), 1) << "nothing to draw, an empty frame";
  // The flag stayed on without a set, so a single click is enough to stop.
  clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(w.control().net.animationFlag, 0);
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Animate..."));
}

TEST_P(SrcCohWindow, ResizingKeepsTheControlTenPixelsInsideTheRightAndBottomEdges) {
  D& w = open();
  // The left and top edges from before the resizing are what must not move; only the other two
  // follow the window.
  CRect start;
  w.control().GetWindowRect(&start);
  w.ScreenToClient(&start);
  // One size after the other on the same window, so the second one also shows that the control
  // shrinks again.
  for (const CSize s : {CSize(700, 500), CSize(400, 300)}) {
    resizeClient(w, s.cx, s.cy);
    CRect at;
    w.control().GetWindowRect(&at);
    w.ScreenToClient(&at);
    // A client area of 700 x 500 puts the right edge at 690 and the bottom edge at 490.
    EXPECT_EQ(at, CRect(start.left, start.top, s.cx - 10, s.cy - 10)) << s.cx << " x " << s.cy;
  }
}

TEST_P(SrcCohWindow, RefreshFitsTheThresholdsToAllValuesAndShowsThem) {
  D& w = open();
  // Slice 0 is active and its largest value is 0.9, so a fit to that slice alone would give 0.45
  // instead of 1.0.
  w.SendMessage(WM_COMMAND, D::ID_REFRESH, 0);
  // Largest 2.0, smallest -1.5 over every slice of every item.
  const struct {
    // Pointers to members let one loop check both the renderer's value and the field that shows
    // it.
    double CSrcNet3Drenderqv::*field;
    double want;
    int id;
  } fits[] = {{&CSrcNet3Drenderqv::thresholdPositive, 1.0, D::IDC_THRESHOLD_P},
              {&CSrcNet3Drenderqv::thresholdNegative, -0.75, D::IDC_THRESHOLD_N},
              {&CSrcNet3Drenderqv::ratioPositive, 1.0 / 380, D::IDC_RATIO_P},
              {&CSrcNet3Drenderqv::ratioNegative, -0.75 / 380, D::IDC_RATIO_N}};
  for (const auto& f : fits) {
    EXPECT_DOUBLE_EQ(w.control().net.*f.field, f.want) << f.id;
    // The field shows 15 significant digits, fewer than some doubles need to be read back exactly;
    // the next check depends on that.
    EXPECT_EQ(textOf(w, f.id), afxui::realFieldText(f.want, 15)) << f.id;
  }
  // An Apply after the fit keeps the fitted values, digits not shown included.
  clickButton(w, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(w.control().net.thresholdPositive, 1.0);
  // Compared exactly on purpose: reading 1.0 / 380 back from its shown text could change the last
  // bits, so an untouched field has to leave the value alone.
  EXPECT_EQ(w.control().net.ratioPositive, 1.0 / 380);
  // With the switch at 1 the next frame builds the locus and mark shapes anew.
  EXPECT_EQ(w.control().net.lociRebuild, 1);
}

TEST_P(SrcCohWindow, SizeDragsStepTheSetsMinimaByOneAndNeverBelowOne) {
  D& w = open();
  CRect at;
  w.control().GetWindowRect(&at);
  w.ScreenToClient(&at);
  // A point inside the 3D control, with enough room above and below for the moves.
  const int x = at.left + 20, y = at.top + 100;
  const struct {
    int command;
    double CSrcCohFaceqv::*size;
  } modes[] = {{D::ID_SOURCE_SIZE, &CSrcCohFaceqv::hubSize3D}, {D::ID_CONNECTION_SIZE, &CSrcCohFaceqv::linkSize3D}};
  for (const auto& m : modes) {
    w.SendMessage(WM_COMMAND, m.command, 0);
    // Both sizes start from 2, so the same table of moves fits both modes.
    d.set->*m.size = 2.0;
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    const struct {
      int y;
      // Each move changes the size by one whatever its length: up is larger, down is smaller, and
      // the repeated y - 6 changes nothing. From y - 6 to y are six pixels but only the step from
      // 4 to 3. The last move would reach 0 and is held at 1.
      double size;
    } moves[] = {{y - 5, 3}, {y - 6, 4}, {y - 6, 4}, {y, 3}, {y + 5, 2}, {y + 9, 1}, {y + 20, 1}};
    for (const auto& mv : moves) {
      // Cleared before each move, so the check after the loop speaks for the last one alone, which
      // asked for a rebuild although the size stayed at 1.
      w.control().net.lociRebuild = 0;
      w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, mv.y));
      EXPECT_DOUBLE_EQ(d.set->*m.size, mv.size) << m.command << " at " << mv.y;
    }
    EXPECT_EQ(w.control().net.lociRebuild, 1);
    w.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y + 20));
    // The pointer goes far up, which would enlarge the size if the drag were still on.
    w.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y - 40));  // released: no drag
    EXPECT_DOUBLE_EQ(d.set->*m.size, 1.0) << m.command;
  }
}

// ---- pixels ---------------------------------------------------------------------------------

class SrcCohWindowPixels : public SrcCohWindow {
 protected:
  // One frame with the lights off on a black background; the frame's pixels.
  std::vector<std::uint32_t> paint(D& w) {
    CStaticSrcCohqv& c = w.control();
    // The engine exists only after a first frame, and its colours and lights can be set only then.
    // The first call therefore paints twice and the later ones once.
    if (!c.m_pM3D) {
      EXPECT_EQ(c.paintFrame(), 1) << lastBox();
    }
    CM3Dqv& e = *c.m_pM3D;
    // On black any non-zero pixel is something drawn. With all lights and the ambient light off,
    // shading cannot vary along a link, so its pixels can be compared with one table entry.
    e.setClearColor255(0, 0, 0);
    e.m_bShowXYZ = 0;
    for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
    e.m_light.setGlobalAmbient(0, 0, 0);
    EXPECT_EQ(c.paintFrame(), 1);
    CRect client;
    c.GetClientRect(&client);
    // Kept for project and at, which both need the size of the frame, so paint has to run before
    // them.
    width = client.Width();
    height = client.Height();
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // Where a scene point lands, in pixels from the bottom left.
  CPoint project(CStaticSrcCohqv& c, double x, double y, double z) {
    // Uses the matrices the last frame left in the engine. After the division by w the coordinates
    // run from -1 to 1, so 0 lands at half the width: (0 + 1) / 2 * width. The y value is not
    // flipped, since row 0 of the pixels is the bottom one.
    CM3Dqv& e = *c.m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    return CPoint(int((clip.x / clip.w + 1) / 2 * width), int((clip.y / clip.w + 1) / 2 * height));
  }
  std::uint32_t at(const std::vector<std::uint32_t>& frame, CPoint p) const {
    // Clamped to the frame, so the neighbourhood searches below may run past an edge without
    // reading outside the pixels.
    return frame[size_t(std::clamp(int(p.y), 0, height - 1)) * size_t(width) + size_t(std::clamp(int(p.x), 0, width - 1))];
  }
  // Whether a pixel within 2 of the point matches the colour (0..1 channels) to one 8-bit step.
  bool colourNear(const std::vector<std::uint32_t>& frame, CPoint p, const double* rgb) const {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const std::uint32_t v = at(frame, CPoint(p.x + dx, p.y + dy));
        // The lowest byte is red, then green, then blue; the top byte is not compared.
        const int got[3] = {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
        bool same = true;
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The tolerance of one step allows
        // for the renderer rounding the other way.
        for (int k = 0; k < 3; ++k) same = same && std::abs(got[k] - int(rgb[k] * 255 + 0.5)) <= 1;
        if (same) return true;
      }
    return false;
  }
  // Whether a pixel within 2 of the point is drawn (green only: a locus of the test's material).
  bool drawnNear(const std::vector<std::uint32_t>& frame, CPoint p, bool greenOnly = false) const {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const std::uint32_t v = at(frame, CPoint(p.x + dx, p.y + dy));
        // The green test also wants little red, which keeps a yellow link pixel from passing as a
        // locus. The plain test masks out the top byte, which can be set on an empty pixel.
        if (greenOnly ? ((v >> 8) & 0xFF) > 200 && (v & 0xFF) < 60 : (v & 0xFFFFFF) != 0) return true;
      }
    return false;
  }

  int width = 0, height = 0;
};

TEST_P(SrcCohWindowPixels, ALinkRunsBetweenItsTwoSourcesInTheGradedTableColour) {
  D& w = open();
  // Only the first item (0.9 in slice 0) lies beyond the typed thresholds; no loci.
  typeInto(w, D::IDC_THRESHOLD_P, "0.5");
  // With -2 as the lower threshold the second item's -1.5 gets no link, so the frame holds a
  // single line.
  typeInto(w, D::IDC_THRESHOLD_N, "-2");
  typeInto(w, D::IDC_RATIO_P, "0.01");
  // Loci would cover the ends of the link and put their own colour there.
  setChecked(w, D::IDC_SHOW_HUB, 0);
  clickButton(w, D::IDC_APPLY);
  const std::vector<std::uint32_t> frame = paint(w);
  ASSERT_FALSE(frame.empty());
  CStaticSrcCohqv& c = w.control();
  const CPoint a = project(c, -30, 0, 0), b = project(c, 30, 0, 0);
  // Guards the samples below: on a link of only a few pixels they would all fall on nearly the
  // same spot.
  ASSERT_GT(b.x - a.x, 20) << "the link lies across the frame";
  // 0.9 is 40 ratio steps above 0.5: entry 40 of the red-to-yellow table.
  const double* entry = c.m_pM3D->m_index2Color.rgbaRedYellow[40];
  // Sampled at five places, so a line that is broken or shaded along its length fails too.
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    const CPoint p(int(a.x + t * (b.x - a.x)), int(a.y + t * (b.y - a.y)));
    EXPECT_TRUE(colourNear(frame, p, entry)) << "t " << t << ": " << std::hex << at(frame, p);
  }
  // The second item (-1.5) stays inside -2 .. 0.5: nothing along its line off the first.
  const CPoint top = project(c, 0, 15, 0), bottom = project(c, 0, -15, 0);
  // Both points lie on the second item's line, 15 units from the origin, where the first link does
  // not reach.
  EXPECT_FALSE(drawnNear(frame, top));
  EXPECT_FALSE(drawnNear(frame, bottom));
  EXPECT_EQ(messages.count(), 0u) << lastBox();
}

TEST_P(SrcCohWindowPixels, ThresholdsDecideTheLinksAndTheLociStandAtBothEnds) {
  D& w = open();
  CStaticSrcCohqv& c = w.control();
  // Pure green tells the loci from the links, whose graded colours run from red to yellow.
  w.control().net.lociMaterial.mapFrgba2Material(0.0f, 1.0f, 0.0f, 1.0f);
  const struct {
    const char* what;
    const char* positive;
    int loci, activeOnly, current;
    // The expectations concern the first item with 0.9 in slice 0. In the last case only item 1 is
    // considered: its -1.5 lies between -2 and 0.5, so it gets no link, and the first item loses
    // its loci as well.
    bool link, locus;
  } cases[] = {
      {"the defaults -2 .. 2 hold 0.9", "2", 1, 0, 0, false, true},
      {"a value equal to the threshold is not drawn", "0.9", 0, 0, 0, false, false},
      {"just below it", "0.85", 0, 0, 0, true, false},
      {"only the current item, the other one", "0.5", 1, 1, 1, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    typeInto(w, D::IDC_THRESHOLD_P, k.positive);
    typeInto(w, D::IDC_RATIO_P, "0.001");  // a link 0.05 above is entry 50, not the dark first one
    typeInto(w, D::IDC_ACT_CONNECT, std::to_string(k.current).c_str());
    setChecked(w, D::IDC_SHOW_HUB, k.loci);
    setChecked(w, D::IDC_SHOW_ACT_ONLY, k.activeOnly);
    clickButton(w, D::IDC_APPLY);
    // The apply also takes the slice field, so the slice is put back to the one the expected
    // values refer to.
    d.set->crntSlice = 0;
    const std::vector<std::uint32_t> frame = paint(w);
    ASSERT_FALSE(frame.empty());
    const CPoint a = project(c, -30, 0, 0), b = project(c, 30, 0, 0);
    // Three quarters of the way from a to b: with ends at 100 and 300 this is 250. The true middle
    // is avoided because the second item's line passes through it.
    const CPoint middle((a.x + b.x) / 2 + (b.x - a.x) / 4, (a.y + b.y) / 2);
    EXPECT_EQ(drawnNear(frame, middle), k.link);
    // The green test is used here, so the end of a drawn link is not mistaken for a locus.
    for (CPoint end : {a, b}) EXPECT_EQ(drawnNear(frame, end, true), k.locus) << end.x;
    // Without this check the last case would also pass on an empty frame.
    if (k.activeOnly) EXPECT_TRUE(drawnNear(frame, project(c, 0, 20, 0), true)) << "the current item's locus";
  }
}

const auto kProfiles = ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility);
// Each suite needs its own instantiation. The pixel suite inherits the fixture but not the tests
// written for it, so nothing runs twice in the same profile.
INSTANTIATE_TEST_SUITE_P(Profiles, SrcCohWindow, kProfiles, d3d11gltest::profileName);
INSTANTIATE_TEST_SUITE_P(Profiles, SrcCohWindowPixels, kProfiles, d3d11gltest::profileName);

}  // namespace
