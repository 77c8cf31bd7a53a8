// The vertex colour-source editor opened by CMOutputMergqv::setupMColor4Vtx: the label from
// the buffer's colour count, the lists writing the b3 record at once, the use-vertex-colour
// switch on Apply and OK, and the one dialog an output merger keeps.
#include "render3d/d3d_11/DlgMColor4Vertex.h"

#include "RedrawCounter.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;

namespace {

CDlgMColor4Vertex& editorOf(CMOutputMergqv& om) { return static_cast<CDlgMColor4Vertex&>(*om.m_pDlgColor4Vtx); }

}  // namespace

TEST(DlgMColor4Vertex, TheLabelNamesTheBufferColours) {
  const std::pair<unsigned long, const char*> cases[] = {
      {0, "No color"},
      {1, "Color 1-diffuse"},
      {2, "Color 2-specular"},
      {3, "Colors 1-diffuse 2-Specular"},
      {4, "FVF error"},
      {ULONG_MAX, "FVF error"},
  };
  CMOutputMergqv om;
  for (const auto& [count, label] : cases) {
    EXPECT_EQ(om.setupMColor4Vtx(nullptr, count), 0);
    EXPECT_EQ(textOf(editorOf(om), IDC_MC4V_BUFFER_COLORS), CString(label)) << count;
  }
}

TEST(DlgMColor4Vertex, EachListWritesItsOwnFieldOfTheRecordAtOnce) {
  CRedrawCounter view;
  CMOutputMergqv om;  // use 1, diffuse 1, specular 2, ambient 0, emissive 0
  om.setupMColor4Vtx(&view, 3);
  CDlgMColor4Vertex& d = editorOf(om);
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Set Color Source for Each Vertex "));
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(checkOf(d, IDC_MC4V_USE_VERTEX_COLOR), 1);

  // The lists run diffuse, ambient, specular, emissive; the record diffuse, specular, ambient.
  struct Case {
    int list;
    int32_t CB4COLORSRC_OUTMERGE::*field;
    int shown;
  };
  const Case cases[] = {
      {IDC_MC4V_DIFFUSE_SOURCE, &CB4COLORSRC_OUTMERGE::nColorSrcDiffuse, 1},
      {IDC_MC4V_AMBIENT_SOURCE, &CB4COLORSRC_OUTMERGE::nColorSrcAmbient, 0},
      {IDC_MC4V_SPECULAR_SOURCE, &CB4COLORSRC_OUTMERGE::nColorSrcSpecular, 2},
      {IDC_MC4V_EMISSIVE_SOURCE, &CB4COLORSRC_OUTMERGE::nColorSrcEmissive, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(testsupport::itemsOf(d, c.list),
              (std::vector<CString>{"Material", "Vd Color 1", "Vs Color 2", "Mix MatVtx"}));
    EXPECT_EQ(selectionOf(d, c.list), c.shown);
    const CB4COLORSRC_OUTMERGE before = om.m_colorSrc;
    EXPECT_TRUE(view.repaintsAfter([&] { chooseItem(d, c.list, "Mix MatVtx"); }));
    CB4COLORSRC_OUTMERGE want = before;
    want.*c.field = 3;
    EXPECT_EQ(std::memcmp(&om.m_colorSrc, &want, sizeof want), 0);
  }
}

TEST(DlgMColor4Vertex, TheSwitchWaitsForApplyOrOkAndReopeningReloadsTheSameDialog) {
  CMOutputMergqv om;
  om.setupMColor4Vtx(nullptr, 1);
  CDlgMColor4Vertex& d = editorOf(om);
  setChecked(d, IDC_MC4V_USE_VERTEX_COLOR, 0);
  EXPECT_EQ(om.m_colorSrc.nUseColorVtx, 1);
  clickButton(d, IDC_MC4V_APPLY);
  EXPECT_EQ(om.m_colorSrc.nUseColorVtx, 0);
  setChecked(d, IDC_MC4V_USE_VERTEX_COLOR, 1);
  clickButton(d, IDOK);
  EXPECT_EQ(om.m_colorSrc.nUseColorVtx, 1);
  EXPECT_FALSE(d.IsWindowVisible());

  om.setMat2disableVtxColor(0);  // every source 0, the switch off
  CDlgMColor4Vertex* first = &d;
  om.setupMColor4Vtx(nullptr, 2);
  EXPECT_EQ(&editorOf(om), first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(checkOf(*first, IDC_MC4V_USE_VERTEX_COLOR), om.m_colorSrc.nUseColorVtx);
  EXPECT_EQ(selectionOf(*first, IDC_MC4V_SPECULAR_SOURCE), 0);
  EXPECT_EQ(textOf(*first, IDC_MC4V_BUFFER_COLORS), CString("Color 2-specular"));

  // A copy starts without the dialog; an assigned output merger keeps its own on its record.
  CMOutputMergqv copy(om);
  EXPECT_EQ(copy.m_pDlgColor4Vtx, nullptr);
  om = copy;
  EXPECT_EQ(&editorOf(om), first);
  EXPECT_EQ(first->m_pColorSrc, &om.m_colorSrc);
}
