// The colour-to-material mapping editor opened by CMMaterial3setup::setupMColor2Material: the
// record shown, Apply/OK/Cancel, and the mapping the material then makes of a vertex colour.
#include "render3d/d3d_11/DlgMColor2Material.h"

#include "RedrawCounter.h"
#include "render3d/d3d_11/MMaterial.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using DirectX::XMFLOAT4;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// The cast is unchecked and the pointer is dereferenced at once, so call this only after
// setupMColor2Material has opened the editor.
CDlgMColor2Material& editorOf(CMMaterialqv& m) { return static_cast<CDlgMColor2Material&>(*m.m_pDlgColor2Material); }

}  // namespace

TEST(DlgMColor2Material, ShowsTheRecordAndApplyChangesTheMappingOfAColour) {
  CRedrawCounter view;
  CMMaterialqv m;  // factors 0, 0, 0, 1; only map-to-emissive on; fifth int 1
  EXPECT_EQ(m.setupMColor2Material(&view), 1);
  CDlgMColor2Material& d = editorOf(m);
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Set Medical Color to 3D Materials"));
  const std::pair<int, const char*> factors[] = {
      {IDC_MC2M_DIFFUSE, "0"}, {IDC_MC2M_AMBIENT, "0"}, {IDC_MC2M_SPECULAR, "0"}, {IDC_MC2M_EMISSIVE, "1"}};
  for (const auto& [id, text] : factors) EXPECT_EQ(textOf(d, id), CString(text)) << id;
  const std::pair<int, int> switches[] = {{IDC_MC2M_ENABLE_DIFFUSE, 0}, {IDC_MC2M_ENABLE_AMBIENT, 0},
                                          {IDC_MC2M_ENABLE_SPECULAR, 0}, {IDC_MC2M_ENABLE_EMISSIVE, 1},
                                          {IDC_MC2M_LIGHT_ON, 1}};
  for (const auto& [id, check] : switches) EXPECT_EQ(checkOf(d, id), check) << id;

  // Diffuse follows the colour at half strength, ambient fully, emissive no more.
  typeInto(d, IDC_MC2M_DIFFUSE, "0.5");
  typeInto(d, IDC_MC2M_AMBIENT, "1");
  setChecked(d, IDC_MC2M_ENABLE_DIFFUSE, 1);
  setChecked(d, IDC_MC2M_ENABLE_AMBIENT, 1);
  setChecked(d, IDC_MC2M_ENABLE_EMISSIVE, 0);
  setChecked(d, IDC_MC2M_LIGHT_ON, 0);
  EXPECT_EQ(m.m_mapColor.bMap2Diffuse, 0);  // nothing before Apply
  // The view handed to setupMColor2Material is the window that has to repaint, so a new mapping is
  // seen without any further call.
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(d, IDC_MC2M_APPLY); }));
  // In record order: the diffuse, ambient, specular and emissive factors, the four map switches in
  // the same order, then the light switch. The emissive factor stays 1 although its switch is now
  // 0, because the two are stored separately.
  const MCOLOR2MATERIAL want{0.5f, 1.0f, 0.0f, 1.0f, 1, 1, 0, 0, 0};
  // Comparing the whole record also catches a change to a field that no control was meant to
  // touch.
  EXPECT_EQ(std::memcmp(&m.m_mapColor, &want, sizeof want), 0);

  // Taken after Apply and before the mapping. The emissive factor is still 1, so only the cleared
  // switch keeps this colour from being overwritten.
  const XMFLOAT4 emissive = m.m_mat.Emissive;
  // Each mapped channel is the colour times its factor: diffuse is 0.5 * (1, 0.5, 0.25) = (0.5,
  // 0.25, 0.125), and ambient green is 1 * 0.5. Alpha is not scaled: diffuse w is 0.75, not 0.375.
  m.mapFrgba2Material(1.0f, 0.5f, 0.25f, 0.75f);
  EXPECT_FLOAT_EQ(m.m_mat.Diffuse.x, 0.5f);
  EXPECT_FLOAT_EQ(m.m_mat.Diffuse.y, 0.25f);
  EXPECT_FLOAT_EQ(m.m_mat.Diffuse.z, 0.125f);
  EXPECT_FLOAT_EQ(m.m_mat.Diffuse.w, 0.75f);
  EXPECT_FLOAT_EQ(m.m_mat.Ambient.y, 0.5f);
  EXPECT_EQ(std::memcmp(&m.m_mat.Emissive, &emissive, sizeof emissive), 0);
}

TEST(DlgMColor2Material, OkAppliesCancelAndBadNumbersStoreNothing) {
  testsupport::MessageBoxRecorder boxes;
  CMMaterialqv m;
  m.setupMColor2Material();
  // This reference is used again after the editor is reopened, so the test also relies on the
  // material keeping one dialog object.
  CDlgMColor2Material& d = editorOf(m);
  const MCOLOR2MATERIAL before = m.m_mapColor;

  setChecked(d, IDC_MC2M_ENABLE_SPECULAR, 1);
  clickButton(d, IDCANCEL);
  EXPECT_EQ(std::memcmp(&m.m_mapColor, &before, sizeof before), 0);
  EXPECT_FALSE(d.IsWindowVisible());

  // Reopened: the controls come from the record again, so the cancelled check is gone.
  m.setupMColor2Material();
  EXPECT_EQ(checkOf(d, IDC_MC2M_ENABLE_SPECULAR), 0);
  setChecked(d, IDC_MC2M_ENABLE_SPECULAR, 1);
  typeInto(d, IDC_MC2M_SPECULAR, "two");
  clickButton(d, IDOK);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  // One field that does not parse holds back the whole record: the specular switch was valid and
  // checked, yet it is not stored either.
  EXPECT_EQ(std::memcmp(&m.m_mapColor, &before, sizeof before), 0);
  EXPECT_TRUE(d.IsWindowVisible());

  // Only the number is retyped. The specular check is still set in the open dialog from before the
  // refused OK, so both values are stored together now.
  typeInto(d, IDC_MC2M_SPECULAR, "2");
  clickButton(d, IDOK);
  EXPECT_EQ(m.m_mapColor.fSpecular, 2.0f);
  EXPECT_EQ(m.m_mapColor.bMap2Specular, 1);
  EXPECT_FALSE(d.IsWindowVisible());
}
