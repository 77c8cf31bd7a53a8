// The normal settings dialog opened by its normals object: boxes, loading, the boxes writing
// the owner's modes at once, and the gradient switch and ratio taken on "Apply" or a click.
#include "render3d/d3d_grid_polygon/DlgTriNmlSet.h"

#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using D = CDlgTriNmlSet;

TEST(DlgTriNmlSet, BoxesAndLoading) {
  D bare;
  ASSERT_TRUE(bare.Create(D::IDD));
  EXPECT_EQ(testsupport::itemsOf(bare, D::IDC_TRI_NML), (std::vector<CString>{"Triangle 1", "Triangle 2", "Triangle 3"}));
  EXPECT_EQ(testsupport::itemsOf(bare, D::IDC_GRADIENT), (std::vector<CString>{"Gradient 1", "Gradient 2", "Gradient 3"}));
  EXPECT_EQ(testsupport::itemsOf(bare, D::IDC_RATIO_TYPE), (std::vector<CString>{"Ratio Type 1", "Ratio Type 2"}));
  EXPECT_EQ(testsupport::itemsOf(bare, D::IDC_CUT), (std::vector<CString>{"Cut Low", "Cut High", "Cut Low-High"}));
  EXPECT_EQ(testsupport::selectionOf(bare, D::IDC_CUT), 1);  // until an owner's value is loaded
  EXPECT_EQ(testsupport::textOf(bare, D::IDC_RATIO), "0.5");
  EXPECT_EQ(testsupport::checkOf(bare, D::IDC_GRD_NML), 0);
  bare.DestroyWindow();

  CKSRNmlqv nml;
  nml.m_bGrdNml = 1;
  nml.m_nTriNmlMode = 2;
  nml.m_nGrdNmlMode = 1;
  nml.m_nRatioType = 1;
  nml.m_nCutMode = 0;
  nml.m_dRatio = 0.75;
  ASSERT_EQ(nml.showDlgTriNmlSet(nullptr), 1);
  D& dlg = *nml.m_pDlgTriNmlSet;
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_pOwner, &nml);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_GRD_NML), 1);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_TRI_NML), 2);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_GRADIENT), 1);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_RATIO_TYPE), 1);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_CUT), 0);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_RATIO), "0.75");
  nml.showDlgTriNmlSet(nullptr);
  EXPECT_EQ(nml.m_pDlgTriNmlSet, &dlg);
}

TEST(DlgTriNmlSet, ControlsToSettings) {
  testsupport::MessageBoxRecorder boxes;
  CKSRNmlqv nml;
  nml.showDlgTriNmlSet(nullptr);
  D& dlg = *nml.m_pDlgTriNmlSet;
  struct Case {
    int box;
    int index;
    int32_t CKSRNmlqv::*field;
  };
  for (const Case& c : {Case{D::IDC_GRADIENT, 2, &CKSRNmlqv::m_nGrdNmlMode}, Case{D::IDC_RATIO_TYPE, 1, &CKSRNmlqv::m_nRatioType},
                        Case{D::IDC_CUT, 2, &CKSRNmlqv::m_nCutMode}, Case{D::IDC_TRI_NML, 1, &CKSRNmlqv::m_nTriNmlMode}}) {
    testsupport::chooseItem(dlg, c.box, c.index);
    EXPECT_EQ(nml.*c.field, c.index) << c.box;
  }
  // Each change of the ratio's text is exchanged at once (an empty field is refused as any
  // exchange refuses it); the owner's switch and ratio wait for "Apply" (or a click on the switch).
  const int grd = nml.m_bGrdNml;
  testsupport::typeInto(dlg, D::IDC_RATIO, "");
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Please enter a number.");
  testsupport::typeInto(dlg, D::IDC_RATIO, "0.25");
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(dlg.m_dRatio, 0.25);
  EXPECT_EQ(nml.m_dRatio, 0.5);
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(nml.m_dRatio, 0.25);
  testsupport::clickButton(dlg, D::IDC_GRD_NML);
  EXPECT_EQ(nml.m_bGrdNml, grd ? 0 : 1);
  // A refused ratio keeps the owner's value and the dialog open.
  testsupport::typeInto(dlg, D::IDC_RATIO, "x");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.last(), "Please enter a number.");
  EXPECT_EQ(nml.m_dRatio, 0.25);
  EXPECT_TRUE(dlg.IsWindowVisible());
  testsupport::typeInto(dlg, D::IDC_RATIO, "2");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(nml.m_dRatio, 2.0);
  EXPECT_FALSE(dlg.IsWindowVisible());
}
