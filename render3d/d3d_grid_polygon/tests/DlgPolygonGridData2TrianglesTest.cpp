// The polygonising dialog on a facade: its boxes, the modes it writes into both polygonisers,
// loading the active polygoniser, and "Apply" with the shared colour ratios.
#include "render3d/d3d_grid_polygon/DlgPolygonGridData2Triangles.h"

#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgPolygonGridData2Triangles;

// A facade whose dialog was opened once, and the shared colour ratios restored afterwards.
struct FacadeDialog {
  CFaceGridPolygonqv face;
  using Shared = CKSR1InterpolateEdgePtNmlColor;
  const int userColor = Shared::m_bUserSetColor;
  const double ratios[3] = {Shared::m_dRcolor, Shared::m_dRcolor1, Shared::m_dRcolor2};
  FacadeDialog() { EXPECT_EQ(face.showDlgPolygonGrid2Triangles(nullptr), 1); }
  ~FacadeDialog() {
    Shared::m_bUserSetColor = userColor;
    Shared::m_dRcolor = ratios[0];
    Shared::m_dRcolor1 = ratios[1];
    Shared::m_dRcolor2 = ratios[2];
  }
  D& dlg() { return *face.m_pDlgPolygonGrid2Triangles; }
};

}  // namespace

TEST(DlgPolygonGridData2Triangles, BoxesAndFirstShow) {
  FacadeDialog f;
  D& dlg = f.dlg();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_pFace, &f.face);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_POLYGON_MODE),
            (std::vector<CString>{"March Cube 1", "March Cube 2", "March Cube 3", "March Tetr 1", "March Tetr 2",
                                  "March Tetr 3"}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_EDGE_POINT),
            (std::vector<CString>{"Edge Point 1", "Edge Point 2", "Edge Point 3", "Edge Point 4", "Edge Point 5",
                                  "Edge Point 6"}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_NML_COLOR), (std::vector<CString>{"Norm Color 1", "Norm Color 2"}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_SET_TRIANGLE),
            (std::vector<CString>{"Set Triangle 1", "Set Triangle 2", "Set Triangle 3"}));
  // The facade's defaults: cube routine 1, edge rule 1, attribute rule 2, both interpolations.
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_POLYGON_MODE), 0);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_EDGE_POINT), 0);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_NML_COLOR), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_INTERP_NORMAL), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_INTERP_COLOR), 1);
  // A second show reuses the dialog.
  D* first = &dlg;
  f.face.showDlgPolygonGrid2Triangles(nullptr);
  EXPECT_EQ(f.face.m_pDlgPolygonGrid2Triangles, first);
}

// Each box writes its index into both polygonisers ("March Tetr 3" also into the facade), and
// "Update" then shows the modes of the polygoniser that is now active.
TEST(DlgPolygonGridData2Triangles, BoxesWriteBothPolygonisers) {
  FacadeDialog f;
  D& dlg = f.dlg();
  testsupport::chooseItem(dlg, D::IDC_POLYGON_MODE, CString("March Tetr 3"));
  EXPECT_EQ(f.face.m_nPolygonMode, 5);
  EXPECT_EQ(f.face.m_cubePolygons.m_nPolygonMode, 5);
  EXPECT_EQ(f.face.m_tetPolygons.m_nPolygonMode, 5);
  struct Case {
    int box;
    int index;
    int CKSR::*field;
  };
  for (const Case& c : {Case{D::IDC_EDGE_POINT, 4, &CKSR::m_nEdgePtMode}, Case{D::IDC_NML_COLOR, 0, &CKSR::m_nNmlColorMode},
                        Case{D::IDC_SET_TRIANGLE, 2, &CKSR::m_nTriangleMode}}) {
    testsupport::chooseItem(dlg, c.box, c.index);
    EXPECT_EQ(static_cast<CKSR&>(f.face.m_cubePolygons).*c.field, c.index) << c.box;
    EXPECT_EQ(static_cast<CKSR&>(f.face.m_tetPolygons).*c.field, c.index) << c.box;
  }
  // The tetrahedra polygoniser is now active; its own edge mode differs from the box's.
  f.face.m_tetPolygons.m_nEdgePtMode = 1;
  f.face.m_tetPolygons.m_bInterpColor = 0;
  testsupport::clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_POLYGON_MODE), 5);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_EDGE_POINT), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_INTERP_COLOR), 0);
}

// "Apply" sets the switches of both polygonisers and, with the user ratios ticked, the ratios
// every polygoniser shares; a refused number applies nothing.
TEST(DlgPolygonGridData2Triangles, ApplyAndOk) {
  testsupport::MessageBoxRecorder boxes;
  FacadeDialog f;
  D& dlg = f.dlg();
  testsupport::setChecked(dlg, D::IDC_INTERP_NORMAL, 0);
  testsupport::setChecked(dlg, D::IDC_USER_COLOR, 1);
  testsupport::typeInto(dlg, D::IDC_RCOLOR, "0.5");
  testsupport::typeInto(dlg, D::IDC_RCOLOR1, "0.25");
  testsupport::typeInto(dlg, D::IDC_RCOLOR2, "abc");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(boxes.last(), "Please enter a number.");
  EXPECT_EQ(f.face.m_cubePolygons.m_bInterpNormal, 1);
  EXPECT_EQ(CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor, f.userColor);

  testsupport::typeInto(dlg, D::IDC_RCOLOR2, "0.125");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(f.face.m_cubePolygons.m_bInterpNormal, 0);
  EXPECT_EQ(f.face.m_tetPolygons.m_bInterpNormal, 0);
  EXPECT_EQ(f.face.m_tetPolygons.m_bInterpColor, 1);
  EXPECT_EQ(CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor, 1);
  EXPECT_EQ(CKSR1InterpolateEdgePtNmlColor::m_dRcolor, 0.5);
  EXPECT_EQ(CKSR1InterpolateEdgePtNmlColor::m_dRcolor1, 0.25);
  EXPECT_EQ(CKSR1InterpolateEdgePtNmlColor::m_dRcolor2, 0.125);
  // Another facade's polygonisers read the same ratios.
  CFaceGridPolygonqv other;
  EXPECT_EQ(other.m_tetPolygons.m_dRcolor1, 0.25);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

// Without a facade the handlers only move data.
TEST(DlgPolygonGridData2Triangles, WithoutFacade) {
  D dlg;
  ASSERT_TRUE(dlg.Create(D::IDD));
  EXPECT_EQ(dlg.loadSettings(), 1);
  testsupport::chooseItem(dlg, D::IDC_POLYGON_MODE, 4);
  testsupport::setChecked(dlg, D::IDC_INTERP_COLOR, 1);
  EXPECT_EQ(dlg.applySettings(), 1);
  EXPECT_EQ(dlg.m_bInterpColor, 1);
  dlg.DestroyWindow();
}
