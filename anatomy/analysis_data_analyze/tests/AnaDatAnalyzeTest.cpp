// The analyser's measurements against numpy goldens and the sound forms of the area and angle
// rules, the result text they write, and the result window's placement.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"

#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include "ResultPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// One row of input and expected results. p holds three points as x, y pairs: the two-point
// measurements use the first and the last, and only the three-point angle also uses the middle
// one, as its vertex. Rows are filled by position, so the field order must match the included
// table.
struct Golden {
  double zoom, sx, sy, sz;
  int plane;
  int p[6];
  std::vector<std::pair<int, int>> polygon;
  double distance, direction, angle, rect, ellipse, area;
};

const Golden kGoldens[] = {
#include "MeasureGoldens.inc"
};

// A small volume shown by a renderer at a zoom, and an analyser measuring it.
struct Bench {
  // Declared first and therefore destroyed last: the renderer and the analyser hold plain pointers
  // to this volume, which stay valid until both are gone.
  std::unique_ptr<CAnaDataqv> volume = std::make_unique<CAnaDataqv>();
  CAtmDta2DRndqv renderer;
  CAnaDatAnalyzeqv analyser;
  Bench(double sx = 1, double sy = 1, double sz = 1, int plane = kPlaneCoronal, float zoom = 1.0f) {
    // The voxel values are all zero because the measurements depend on spacing, zoom and plane,
    // not on grey values.
    volume->setVoxels(new WORD[8](), 2, 2, 2);
    volume->spaceX = sx, volume->spaceY = sy, volume->spaceZ = sz;
    renderer.anaData = volume.get();
    renderer.setCurrentViewPlane(plane);
    // The zoom is set for the plane just selected; the measurements divide window pixels by it
    // before applying the spacing.
    renderer.setViewPlaneZoom(zoom, plane);
    attach();
  }
  // What the viewer does on a mouse press.
  void attach() {
    // Kept apart from the constructor because a full reset clears the analyser's renderer, after
    // which a test has to attach again before it can measure.
    analyser.renderer = &renderer;
    analyser.setAnaDat(volume.get());
  }
  // Needs an existing result window: resultWindow() is null until setForegroundWindow or
  // showAnalyzeResult has been called.
  CString text() const { return analyser.resultWindow()->m_szResult; }
};

void expectNear(double got, double want, const char* what, int row) {
  // The tolerance is relative, with a small absolute part so that an expected value of 0 does not
  // demand a tolerance of 0.
  EXPECT_NEAR(got, want, 1e-12 * std::fabs(want) + 1e-14) << what << " row " << row;
}

TEST(AnaDatAnalyze, MeasurementsMatchTheNumpyGoldens) {
  int row = 0;
  for (const Golden& g : kGoldens) {
    // A new bench for each row, since the polygon collects its vertices and would otherwise carry
    // them into the next row.
    Bench b(g.sx, g.sy, g.sz, g.plane, static_cast<float>(g.zoom));
    const int* p = g.p;
    // The distance is returned as float, so it is compared at float precision; the other
    // measurements are double and use the tighter expectNear.
    EXPECT_FLOAT_EQ(b.analyser.get2PtDistanceZS(float(p[0]), float(p[1]), float(p[4]), float(p[5])),
                    static_cast<float>(g.distance))
        << row;
    expectNear(b.analyser.getAngle2PtZS(p[0], p[1], p[4], p[5]), g.direction, "direction", row);
    expectNear(b.analyser.getAngle3PtZS(p[0], p[1], p[2], p[3], p[4], p[5]), g.angle, "angle", row);
    expectNear(b.analyser.getRectAreaZS(p[0], p[1], p[4], p[5]), g.rect, "rectangle", row);
    expectNear(b.analyser.getEllipseAreaZS(p[0], p[1], p[4], p[5]), g.ellipse, "ellipse", row);
    for (auto [x, y] : g.polygon) b.analyser.polygon.addPt2Polygon(CPoint(x, y));
    // Spacing along the screen axes: coronal shows x across and y down, axial x across and z down,
    // sagittal z across and y down. A wrong pairing only shows in rows whose spacings differ.
    const double h = g.plane == kPlaneSagittal ? g.sz : g.sx, v = g.plane == kPlaneAxial ? g.sz : g.sy;
    expectNear(b.analyser.polygon.getArea4polygonZS(g.zoom, h, v), g.area, "polygon", row);
    // getRoiArea finds zoom and spacing itself and returns the area cut to a whole number, so it
    // is checked against the truncated golden.
    EXPECT_EQ(b.analyser.getRoiArea(CPoint(0, 0)), static_cast<int>(g.area)) << row;
    ++row;
  }
}

TEST(AnaDatAnalyze, FullScreenUsesItsOwnZoom) {
  Bench b(1, 1, 1, kPlaneAxial, 4.0f);
  // This stores the full-screen zoom without switching to it: the first distance is still 5 / 4 =
  // 1.25, and only fullScreenOn makes it 5 / 0.5 = 10.
  b.renderer.zoomFullScreen(0.5f, true);
  EXPECT_FLOAT_EQ(b.analyser.get2PtDistanceZS(0, 0, 3, 4), 1.25f);
  b.renderer.fullScreenOn = 1;
  EXPECT_FLOAT_EQ(b.analyser.get2PtDistanceZS(0, 0, 3, 4), 10.0f);
}

TEST(AnaDatAnalyze, WithoutRendererOrVolumeNothingIsMeasured) {
  Bench b;
  // Opens the result window first, so that the test can also show that refused measurements write
  // no text.
  b.analyser.showAnalyzeResult(nullptr);
  // A valid triangle of 50 square pixels, so a zero area below comes from the refusal and not from
  // a missing polygon.
  b.analyser.polygon.addPt2Polygon(CPoint(0, 0));
  b.analyser.polygon.addPt2Polygon(CPoint(10, 0));
  b.analyser.polygon.addPt2Polygon(CPoint(0, 10));
  const CString before = b.text();
  b.analyser.renderer = nullptr;
  EXPECT_EQ(b.analyser.get2PtDistanceZS(0, 0, 3, 4), 0.0f);
  EXPECT_EQ(b.analyser.getAngle2PtZS(0, 0, 3, 4), 0.0);
  EXPECT_EQ(b.analyser.getAngle3PtZS(0, 0, 5, 5, 9, 0), 0.0);
  EXPECT_EQ(b.analyser.getRectAreaZS(0, 0, 3, 4), 0.0);
  EXPECT_EQ(b.analyser.getEllipseAreaZS(0, 0, 3, 4), 0.0);
  EXPECT_EQ(b.analyser.getRoiArea(CPoint()), 0);
  // Without a volume only the two-point angle and the polygon refuse; the others measure in
  // the 1 mm spacing that a renderer without volume gives.
  b.analyser.renderer = &b.renderer;
  b.analyser.anaData = nullptr;
  b.renderer.anaData = nullptr;
  b.renderer.setViewPlaneZoom(1.0f, -1);
  EXPECT_EQ(b.analyser.getAngle2PtZS(0, 0, 3, 4), 0.0);
  EXPECT_EQ(b.analyser.getRoiArea(CPoint()), 0);
  EXPECT_EQ(b.text(), before);
  // Checked before the two measurements that follow, because those succeed and would change the
  // kind and the text.
  EXPECT_EQ(b.analyser.lastAnalysis, kAnalysisNone);
  EXPECT_FLOAT_EQ(b.analyser.get2PtDistanceZS(0, 0, 3, 4), 5.0f);
  EXPECT_DOUBLE_EQ(b.analyser.getRectAreaZS(0, 0, 3, 4), 12.0);
}

TEST(AnaDatAnalyze, EqualPointsAndDragDirections) {
  Bench b(0.5, 2.0, 1.0, kPlaneCoronal, 2.0f);
  EXPECT_EQ(b.analyser.get2PtDistanceZS(7, 7, 7, 7), 0.0f);
  // Two equal points have no direction. The rule here is 90 degrees, not the 0 that atan2(0, 0)
  // would give, and both angle functions must agree on it.
  EXPECT_EQ(b.analyser.getAngle2PtZS(7, 7, 7, 7), 90.0);
  EXPECT_EQ(b.analyser.getAngle(7, 7, 7, 7), 90.0);
  EXPECT_EQ(b.analyser.getRectAreaZS(7, 7, 7, 7), 0.0);
  EXPECT_EQ(b.analyser.getEllipseAreaZS(7, 7, 7, 7), 0.0);
  // 40 x 20 pixels at zoom 2: 10 x 20 mm in every drag direction.
  const int corners[4][4] = {{10, 10, 50, 30}, {50, 30, 10, 10}, {50, 10, 10, 30}, {10, 30, 50, 10}};
  for (const auto& c : corners) {
    // Across, 40 / 2 * 0.5 = 10 mm; down, 20 / 2 * 2 = 20 mm. In the last two drags just one
    // extent is negative, so a product without absolute values would come out as -200.
    EXPECT_DOUBLE_EQ(b.analyser.getRectAreaZS(c[0], c[1], c[2], c[3]), 200.0);
    EXPECT_DOUBLE_EQ(b.analyser.getEllipseAreaZS(c[0], c[1], c[2], c[3]), std::numbers::pi * 5 * 10);
  }
}

TEST(AnaDatAnalyze, EllipseAreaIsPiAB) {
  // Semi-axes 20 and 10 mm: pi a b, not the circle of the mean radius (pi 15^2, 12.5% more).
  Bench b;
  // The two points are opposite corners of the box around the ellipse, so the semi-axes are half
  // of 40 and half of 20.
  EXPECT_NEAR(b.analyser.getEllipseAreaZS(0, 0, 40, 20), 628.3185307179587, 1e-12 * 628);
}

TEST(AnaDatAnalyze, DirectionsCountCounterClockwiseFromTheRight) {
  Bench b;
  struct Case {
    // Since y grows downwards, a step of -5 points up and must give 90. Results run from 0 up to
    // 360, so straight down is 270 and not -90.
    int dx, dy;  // window pixels, y downwards
    double want;
  } cases[] = {{5, 0, 0}, {0, -5, 90}, {-5, 0, 180}, {0, 5, 270}, {3, -3, 45}, {-3, -3, 135}, {-3, 3, 225}, {3, 3, 315}};
  for (const Case& c : cases) {
    EXPECT_NEAR(b.analyser.getAngle(10, 10, 10 + c.dx, 10 + c.dy), c.want, 1e-12) << c.dx << "," << c.dy;
    // With equal spacing and zoom 1 the angle in millimetres is the same as the angle in pixels,
    // so both functions share one expected value.
    EXPECT_NEAR(b.analyser.getAngle2PtZS(10, 10, 10 + c.dx, 10 + c.dy), c.want, 1e-12) << c.dx << "," << c.dy;
  }
}

TEST(AnaDatAnalyze, VertexAngleFoldsAndKeepsSubMillimetreLegs) {
  Bench b;
  // Legs at +5.71 and 354.29 degrees, 348.58 apart: reported as the 11.42 between them.
  const double a = b.analyser.getAngle3PtZS(300, 190, 200, 200, 300, 210);
  // A difference above 180 is replaced by 360 minus it, here 360 - 348.58 = 11.42, which makes the
  // result independent of the order of the legs.
  EXPECT_NEAR(a, 2 * std::atan2(10.0, 100.0) * 180 / std::numbers::pi, 1e-12);
  // A leg that ends on the vertex counts as direction 90: a leg to the right gives 90.
  EXPECT_NEAR(b.analyser.getAngle3PtZS(50, 50, 50, 50, 80, 50), 90.0, 1e-12);
  // 40 pixel legs at zoom 4 and 0.5 mm: legs of 5 mm, the second raised by 3 pixels. Whole
  // millimetres would make both legs horizontal (0 degrees).
  Bench fine(0.5, 0.5, 0.5, kPlaneCoronal, 4.0f);
  // The raise is 3 / 4 * 0.5 = 0.375 mm over 5 mm, about 4.29 degrees; it would vanish if
  // coordinates were cut to whole numbers.
  EXPECT_NEAR(fine.analyser.getAngle3PtZS(40, 0, 0, 0, 40, -3), std::atan2(3.0, 40.0) * 180 / std::numbers::pi, 1e-12);
}

TEST(AnaDatAnalyze, PolygonVerticesKeepTheirMillimetres) {
  // Zoom 2, 0.5 mm: the vertex (7, 9) lies at (1.75, 2.25) mm, not at whole (1, 2).
  Bench b(0.5, 0.5, 0.5, kPlaneCoronal, 2.0f);
  for (CPoint p : {CPoint(0, 0), CPoint(7, 0), CPoint(7, 9), CPoint(0, 9)}) b.analyser.polygon.addPt2Polygon(p);
  // One pixel is 0.5 / 2 = 0.25 mm, so the 7 x 9 pixel rectangle covers 1.75 * 2.25 = 3.9375
  // square millimetres.
  EXPECT_DOUBLE_EQ(b.analyser.polygon.getArea4polygonZS(2, 0.5, 0.5), 3.9375);
  b.analyser.showAnalyzeResult(nullptr);
  // The point passed in does not become a vertex: with (99, 99) added the area would no longer be
  // 3. The return value drops the fraction, while the text checked next keeps four decimals.
  EXPECT_EQ(b.analyser.getRoiArea(CPoint(99, 99)), 3);
  EXPECT_NE(b.text().Find(" 3.9375 \n"), -1);
}

// The UTC date line as the C library tells it.
CString dateLine() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  CString s;
  // std::tm counts years from 1900 and months from 0. The numbers are written without leading
  // zeros, and the text must match the analyser's own date line character for character.
  s.Format("Analysis Time: %d %d %d \n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return s;
}

TEST(AnaDatAnalyze, HeadersAreWrittenWhenTheKindChanges) {
  Bench b;
  // The window has to exist before the first measurement, because values measured without one are
  // not written anywhere.
  b.analyser.setForegroundWindow(nullptr);
  CDlgMedImagAnalyze* dlg = b.analyser.resultWindow();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(b.text(), CString("No information available"));
  b.analyser.get2PtDistanceZS(0, 0, 3, 4);
  // Same kind as the call before, so only the value is appended.
  b.analyser.get2PtDistanceZS(0, 0, 6, 8);
  b.analyser.getAngle2PtZS(0, 0, 0, -1);
  // The two-point and the three-point angle are different kinds although their headers read alike,
  // so the header is written a second time, now after a blank line.
  b.analyser.getAngle3PtZS(10, 0, 0, 0, 0, -10);
  b.analyser.getAngle3PtZS(10, 0, 0, 0, -10, 0);
  b.analyser.getRectAreaZS(0, 0, 2, 3);
  b.analyser.getEllipseAreaZS(0, 0, 2, 2);
  b.analyser.getEllipseAreaZS(0, 0, 4, 2);
  for (CPoint p : {CPoint(0, 0), CPoint(4, 0), CPoint(4, 4)}) b.analyser.polygon.addPt2Polygon(p);
  b.analyser.getRoiArea(CPoint());
  // Going back to an earlier kind writes its header again, but the date line appears only once, at
  // the top.
  b.analyser.get2PtDistanceZS(0, 0, 1, 0);
  const CString want = dateLine() + CString(
                                        "**Distance (mm)**\n"
                                        " 5.0000 \n"
                                        " 10.0000 \n"
                                        "**Angle**\n"
                                        " 90.0000 \n"
                                        "\n**Angle**\n"
                                        " 90.0000 \n"
                                        " 180.0000 \n"
                                        "**Rectangle Area(mm^2)**\n"
                                        " 6.0000 \n"
                                        "\n**Elipse Area(mm^2)**\n"
                                        " 3.1416 \n"
                                        " 6.2832 \n"
                                        "**Polygon Area (mm^2)**\n"
                                        " 8.0000 \n"
                                        "**Distance (mm)**\n"
                                        " 1.0000 \n");
  EXPECT_EQ(b.text(), want);
  // The control shows the text with Windows line ends.
  CString shown = want;
  // m_szResult keeps plain line feeds; only the copy in the control is converted, so the two texts
  // must not be compared directly.
  shown.Replace(CString("\n"), CString("\r\n"));
  EXPECT_EQ(testsupport::textOf(*dlg, IDC_MIA_RESULT), shown);
  CString caption;
  dlg->GetWindowText(caption);
  // The caption follows the kind measured last, not the first one in the text.
  EXPECT_EQ(caption, CString("Distance"));
  b.analyser.getRoiArea(CPoint());
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Measuring polygon areas"));
}

// In a running text the three-point angle and the ellipse headers come after a blank line.
// Directly after the date that blank line is left out, which is what these cases pin down.
TEST(AnaDatAnalyze, FirstHeadersOfEachKindAfterTheDate) {
  struct Case {
    int kind;
    const char* header;
    const char* caption;
  } cases[] = {{kAnalysisAngle3Pt, "**Angle**\n", "Angle"}, {kAnalysisEllipseArea, "**Elipse Area(mm^2)**\n", "Elipse Area"},
               {kAnalysisPolygonArea, "**Polygon Area (mm^2)**\n", "Measuring polygon areas"}};
  for (const Case& c : cases) {
    // Date and first header are written once per analyser, so each case needs a new one.
    Bench b;
    b.analyser.setForegroundWindow(nullptr);
    // Added for every kind for simplicity; only the polygon case reads the vertices.
    for (CPoint p : {CPoint(0, 0), CPoint(4, 0), CPoint(4, 4)}) b.analyser.polygon.addPt2Polygon(p);
    if (c.kind == kAnalysisAngle3Pt) b.analyser.getAngle3PtZS(10, 0, 0, 0, 0, -10);
    if (c.kind == kAnalysisEllipseArea) b.analyser.getEllipseAreaZS(0, 0, 2, 2);
    if (c.kind == kAnalysisPolygonArea) b.analyser.getRoiArea(CPoint());
    const CString text = b.text();
    // Just the start of the text is compared, because the value after the header differs from kind
    // to kind.
    EXPECT_EQ(text.Left(dateLine().GetLength() + CString(c.header).GetLength()), dateLine() + c.header) << c.caption;
    CString caption;
    b.analyser.resultWindow()->GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.caption));
  }
}

TEST(AnaDatAnalyze, HiddenWindowGetsNothingButTheKindStillChanges) {
  Bench b;
  EXPECT_FLOAT_EQ(b.analyser.get2PtDistanceZS(0, 0, 3, 4), 5.0f);  // no window yet
  EXPECT_EQ(b.analyser.resultWindow(), nullptr);
  b.analyser.setForegroundWindow(nullptr);
  b.analyser.resultWindow()->ShowWindow(SW_HIDE);
  // Writes nothing into the hidden window but still records the rectangle as the current kind,
  // which decides what the next rectangle writes.
  b.analyser.getRectAreaZS(0, 0, 2, 2);
  EXPECT_EQ(b.analyser.lastAnalysis, kAnalysisRectArea);
  EXPECT_EQ(b.text(), CString("No information available"));
  // Shown again: a further rectangle only appends its value, without header or date.
  b.analyser.setForegroundWindow(nullptr);
  b.analyser.getRectAreaZS(0, 0, 2, 2);
  // Date and header come only with a change of kind, and it is that start which replaces the
  // placeholder. Here the kind is unchanged, so the value lands behind the placeholder and the
  // date stays pending.
  EXPECT_EQ(b.text(), CString("No information available 4.0000 \n"));
  EXPECT_EQ(b.analyser.datePending, 1);
}

TEST(AnaDatAnalyze, ResetStartsANewTextOnlyOnceTheOwnerIsKnown) {
  // Never shown through showAnalyzeResult: "Reset" empties the text only.
  {
    Bench b;
    b.analyser.setForegroundWindow(nullptr);
    b.analyser.get2PtDistanceZS(0, 0, 3, 4);
    // The window does not know its analyser yet, so the button clears the text but leaves the kind
    // at distance. That is why the next distance adds its bare value with neither date nor header.
    testsupport::clickButton(*b.analyser.resultWindow(), IDC_MIA_RESET);
    EXPECT_EQ(b.text(), CString());
    EXPECT_EQ(b.analyser.renderer, &b.renderer);
    b.analyser.get2PtDistanceZS(0, 0, 6, 8);
    EXPECT_EQ(b.text(), CString(" 10.0000 \n"));
  }
  // After showAnalyzeResult the analyser is reset too: the next measurement starts with the date.
  {
    Bench b;
    b.analyser.showAnalyzeResult(nullptr);
    b.analyser.get2PtDistanceZS(0, 0, 3, 4);
    testsupport::clickButton(*b.analyser.resultWindow(), IDC_MIA_RESET);
    // The full reset also drops the renderer. Measuring without attach() would return 0 and write
    // nothing.
    EXPECT_EQ(b.analyser.renderer, nullptr);
    EXPECT_EQ(b.analyser.lastAnalysis, kAnalysisNone);
    b.attach();
    b.analyser.get2PtDistanceZS(0, 0, 6, 8);
    // With the kind back at none, the next distance counts as a change of kind and starts the text
    // again with date and header.
    EXPECT_EQ(b.text(), dateLine() + "**Distance (mm)**\n 10.0000 \n");
  }
}

TEST(AnaDatAnalyze, AfterCutTheNextValueShowsTheWholeKeptText) {
  Bench b;
  b.analyser.setForegroundWindow(nullptr);
  b.analyser.get2PtDistanceZS(0, 0, 3, 4);
  CDlgMedImagAnalyze& dlg = *b.analyser.resultWindow();
  {
    // Answers the context menu with Cut in place of a user; the braces limit it to the one message
    // sent below.
    testsupport::MenuAnswer cut(ID_MIA_CUT);
    // WM_CONTEXTMENU carries the clicked window in wParam and the screen position in lParam, so
    // the edit control's handle makes this a click on the text.
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.m_richEdit.GetSafeHwnd()), MAKELPARAM(1, 1));
  }
  EXPECT_EQ(testsupport::textOf(dlg, IDC_MIA_RESULT), CString());
  // Cut empties the control but not m_szResult. The next value therefore rewrites the control from
  // the whole kept text, and the 5.0000 that was cut shows up again.
  b.analyser.get2PtDistanceZS(0, 0, 0, 2);
  CString shown = dateLine() + "**Distance (mm)**\n 5.0000 \n 2.0000 \n";
  EXPECT_EQ(b.text(), shown);
  shown.Replace(CString("\n"), CString("\r\n"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_MIA_RESULT), shown);
}

TEST(AnaDatAnalyze, ResultWindowIsPlacedBesideTheViewer) {
  Bench b;
  CDlgMedImagAnalyze viewer;  // any window stands for the image window
  ASSERT_TRUE(viewer.Create(CDlgMedImagAnalyze::IDD, nullptr));
  // A fixed position and size, set before the analyser is called, since the result window is
  // placed relative to this one.
  viewer.MoveWindow(300, 200, 700, 500);
  viewer.ShowWindow(SW_SHOW);
  EXPECT_EQ(b.analyser.setForegroundWindow(&viewer), 1);
  CDlgMedImagAnalyze* dlg = b.analyser.resultWindow();
  ASSERT_NE(dlg, nullptr);
  CRect placed = expectBesideViewer(viewer, *dlg);
  // Exit only hides; the next call shows the same window again, keeping its size.
  const CSize size = placed.Size();
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // Without a viewer the window is shown again but not created anew: the pointer stays the same.
  // Only its size is compared afterwards, not its position.
  b.analyser.setForegroundWindow(nullptr);
  EXPECT_EQ(b.analyser.resultWindow(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  dlg->GetWindowRect(&placed);
  EXPECT_EQ(placed.Size(), size);
}

TEST(AnaDatAnalyze, CopiesDoNotShareTheResultWindow) {
  auto b = std::make_unique<Bench>();
  b->analyser.setForegroundWindow(nullptr);
  CAnaDatAnalyzeqv copy;
  // The cast selects the assignment of the base class, and the next line covers its copy
  // constructor; both must leave the window pointer empty while taking over the renderer.
  static_cast<CAnaDatAnalyze2calculate&>(copy) = b->analyser;
  CAnaDatAnalyze2calculate built(b->analyser);
  EXPECT_EQ(copy.resultWindow(), nullptr);
  EXPECT_EQ(built.resultWindow(), nullptr);
  // Has to be read before the reset below, which destroys the renderer that both copies still
  // point to.
  EXPECT_EQ(copy.renderer, &b->renderer);
  b.reset();  // the original's window goes with it; the copies hold none to delete twice
}

}  // namespace
