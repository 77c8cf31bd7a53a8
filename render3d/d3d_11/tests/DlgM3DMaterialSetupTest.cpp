// The material editor opened by CMMaterial3setup::setUpMaterial and the material's own colour
// editors: the controls from the material, tissue presets, colour-enhance mode, the system
// colour chooser, shininess, texture and defaults, and the dialogs a material keeps.
#include "render3d/d3d_11/DlgM3DMaterialSetup.h"

#include "RedrawCounter.h"
#include "afxui/Slider.h"
#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/MMaterial.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using DirectX::XMFLOAT4;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// Dereferences the material's dialog pointer without a check, so setUpMaterial must have run on
// this same material first; a copied material holds null there until then.
CDlgM3DMaterialSetup& editorOf(CMMaterialqv& m) {
  return static_cast<CDlgM3DMaterialSetup&>(*m.m_pDlgMaterialSetup);
}

void expectColour(const XMFLOAT4& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.x, r);
  EXPECT_FLOAT_EQ(c.y, g);
  EXPECT_FLOAT_EQ(c.z, b);
  EXPECT_FLOAT_EQ(c.w, a);
}

}  // namespace

TEST(DlgM3DMaterialSetup, ShowsTheMaterialAndAppliesTissuePresetsAtOnce) {
  CRedrawCounter view;
  CMMaterialqv m;  // bone, power 110
  m.m_mat.nColorEnhance = 4;
  EXPECT_EQ(m.setUpMaterial(&view), 1);
  EXPECT_EQ(m.m_pParentWnd, &view);
  CDlgM3DMaterialSetup& d = editorOf(m);
  EXPECT_TRUE(d.IsWindowVisible());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Material settings"));
  // The order matters as well as the names: an entry's index is the tissue type stored in the
  // material, so "Lung" at index 8 gives type 8. An entry added in the middle would shift the
  // types after it.
  EXPECT_EQ(testsupport::itemsOf(d, IDC_MATERIAL_TISSUE),
            (std::vector<CString>{"Raw", "Skin", "Bone", "Vessel", "Muscle", "Brain", "Tumor", "Heart", "Lung", "Liver",
                                  "Blood", "User Defined"}));
  EXPECT_EQ(testsupport::itemsOf(d, IDC_MATERIAL_COLOR_ENHANCE),
            (std::vector<CString>{"None", "Vertex Color 1D", "Vertex Color 2S", "Material Emissive",
                                  "Material Ambient", "Material Diffuse", "Material Specular"}));
  EXPECT_EQ(selectionOf(d, IDC_MATERIAL_TISSUE), 2);
  EXPECT_EQ(selectionOf(d, IDC_MATERIAL_COLOR_ENHANCE), 4);
  EXPECT_EQ(textOf(d, IDC_MATERIAL_SHININESS), CString("110"));

  struct Case {
    const char* tissue;
    int type;
    XMFLOAT4 diffuse;
    float power;
  };
  // Some rows share a colour and are told apart by other values: Lung and Vessel have the same
  // diffuse but power 20 against 100, and Raw and User Defined differ in type alone, 0 against 11.
  const Case cases[] = {
      {"Skin", 1, {0.8f, 0.2f, 0.8f, 1}, 30},
      {"Lung", 8, {0.9f, 0.2f, 0.2f, 1}, 20},
      // The neutral presets keep the chosen type, so that a saved material does not come back
      // with the colours of the tissue chosen before.
      {"Raw", 0, {0.8f, 0.8f, 0.8f, 1}, 20},
      {"Vessel", 3, {0.9f, 0.2f, 0.2f, 1}, 100},
      {"User Defined", 11, {0.8f, 0.8f, 0.8f, 1}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tissue);
    // The rows run on one material, each starting from the preset before it. No Apply is clicked,
    // so the repaint and the new values come from the selection itself.
    EXPECT_TRUE(view.repaintsAfter([&] { chooseItem(d, IDC_MATERIAL_TISSUE, c.tissue); }));
    EXPECT_EQ(m.m_nTissueType, c.type);
    expectColour(m.m_mat.Diffuse, c.diffuse.x, c.diffuse.y, c.diffuse.z, c.diffuse.w);
    EXPECT_EQ(m.m_mat.SpecularPower, c.power);
    EXPECT_EQ(selectionOf(d, IDC_MATERIAL_TISSUE), c.type);
    EXPECT_EQ(textOf(d, IDC_MATERIAL_SHININESS), CString::Formatted("%g", c.power));
  }

  // The colour-enhance choice is the mode; colours and tissue stay.
  const MeMaterial4CB colours = m.m_mat;
  chooseItem(d, IDC_MATERIAL_COLOR_ENHANCE, "Material Diffuse");
  EXPECT_EQ(m.m_mat.nColorEnhance, 5);
  EXPECT_EQ(m.m_nTissueType, 11);
  expectColour(m.m_mat.Diffuse, colours.Diffuse.x, colours.Diffuse.y, colours.Diffuse.z, 1);
  EXPECT_EQ(selectionOf(d, IDC_MATERIAL_COLOR_ENHANCE), 5);
}

// The steps share one dialog and build on each other: the power goes from 110 to 64 by its own
// button, to 20 by the defaults, to 7.5 by OK, and then to 33 by a direct write.
TEST(DlgM3DMaterialSetup, ShininessTextureDefaultsAndAReopenOnTheSameDialog) {
  CMMaterialqv m;
  m.setUpMaterial();
  CDlgM3DMaterialSetup& d = editorOf(m);
  typeInto(d, IDC_MATERIAL_SHININESS, "64");
  setChecked(d, IDC_MATERIAL_USE_TEXTURE, 1);
  EXPECT_EQ(m.m_mat.SpecularPower, 110.0f);
  // This button stores the shininess alone: the texture box, already checked, does not reach the
  // material until Apply.
  clickButton(d, IDC_MATERIAL_SET_SHININESS);
  EXPECT_EQ(m.m_mat.SpecularPower, 64.0f);
  EXPECT_EQ(m.m_mat.bUseTexture, 0);
  clickButton(d, IDC_MATERIAL_APPLY);
  EXPECT_EQ(m.m_mat.bUseTexture, 1);

  // The defaults are the Raw type with power 20, not the bone and power 110 that the material
  // started with, and the controls are reloaded to match.
  clickButton(d, IDC_MATERIAL_ALL_DEFAULT);
  expectColour(m.m_mat.Emissive, 0, 0, 0, 1);
  expectColour(m.m_mat.Ambient, 0.2f, 0.2f, 0.2f, 1);
  expectColour(m.m_mat.Diffuse, 0.8f, 0.8f, 0.8f, 1);
  expectColour(m.m_mat.Specular, 0, 0, 0, 1);
  EXPECT_EQ(m.m_mat.SpecularPower, 20.0f);
  EXPECT_EQ(m.m_nTissueType, 0);
  EXPECT_EQ(textOf(d, IDC_MATERIAL_SHININESS), CString("20"));
  EXPECT_EQ(selectionOf(d, IDC_MATERIAL_TISSUE), 0);

  // OK applies and hides; opening again shows the same dialog, reloaded.
  typeInto(d, IDC_MATERIAL_SHININESS, "7.5");
  clickButton(d, IDOK);
  EXPECT_EQ(m.m_mat.SpecularPower, 7.5f);
  EXPECT_FALSE(d.IsWindowVisible());
  // Changed while the dialog is hidden. The edit last held 7.5, so 33 in it after the reopening
  // proves a reload.
  m.m_mat.SpecularPower = 33;
  CDlgM3DMaterialSetup* first = &d;
  EXPECT_EQ(m.setUpMaterial(), 1);
  EXPECT_EQ(&editorOf(m), first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(textOf(*first, IDC_MATERIAL_SHININESS), CString("33"));

  // A copy has no dialogs of its own until it opens them; an assigned material keeps its own.
  CMMaterialqv copy(m);
  EXPECT_EQ(copy.m_pDlgMaterialSetup, nullptr);
  copy.setUpMaterial();
  // The copy's editor must point at the copy; with a pointer to m its edits would change the wrong
  // material.
  EXPECT_EQ(editorOf(copy).m_pMaterial, &copy);
  // Both materials now have an editor, so a plain hand-over of the pointer would replace m's.
  // Instead m keeps its first dialog, and that dialog still edits m.
  m = copy;
  EXPECT_EQ(&editorOf(m), first);
  EXPECT_EQ(first->m_pMaterial, &m);
}

TEST(DlgM3DMaterialSetup, PickColorUsesTheColourChooserOnEachColour) {
  struct Case {
    int button;
    XMFLOAT4 MeMaterial4CB::*colour;
  };
  const Case cases[] = {{IDC_MATERIAL_DIFFUSE, &MeMaterial4CB::Diffuse},
                        {IDC_MATERIAL_AMBIENT, &MeMaterial4CB::Ambient},
                        {IDC_MATERIAL_SPECULAR, &MeMaterial4CB::Specular},
                        {IDC_MATERIAL_EMISSION, &MeMaterial4CB::Emissive}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CMMaterialqv m;
    m.setUpMaterial();
    CDlgM3DMaterialSetup& d = editorOf(m);
    setChecked(d, IDC_MATERIAL_PICK_COLOR, 1);
    XMFLOAT4& colour = m.m_mat.*c.colour;
    // Two channels lie outside 0 to 1: the chooser's starting colour clamps 1.2 to 255 and -0.1 to
    // 0, and cuts 0.5 * 255 = 127.5 down to 127.
    colour = XMFLOAT4(1.2f, -0.1f, 0.5f, 0.25f);
    testsupport::ColorDialogScript chooser;
    chooser.cancel();
    chooser.choose(RGB(51, 102, 255));
    clickButton(d, c.button);
    // After a cancel the exact values remain, not the clamped ones the chooser was given.
    expectColour(colour, 1.2f, -0.1f, 0.5f, 0.25f);
    clickButton(d, c.button);
    // Each byte is divided by 255, so 51 gives 0.2 and 102 gives 0.4. A COLORREF holds no alpha,
    // and the stored alpha goes from 0.25 to 1.
    expectColour(colour, 0.2f, 0.4f, 1.0f, 1.0f);
    EXPECT_EQ(chooser.initialColors(), (std::vector<COLORREF>{RGB(255, 0, 127), RGB(255, 0, 127)}));
    EXPECT_EQ(m.m_pDlgDiffuse, nullptr);
  }
}

TEST(DlgM3DMaterialSetup, WithoutPickColorTheMaterialsOwnColourEditorsOpenLive) {
  struct Case {
    int button;
    std::unique_ptr<CWnd> CMMaterial3setup::*dialog;
    XMFLOAT4 MeMaterial4CB::*colour;
    const char* title;
  };
  const Case cases[] = {
      {IDC_MATERIAL_AMBIENT, &CMMaterial3setup::m_pDlgAmbient, &MeMaterial4CB::Ambient,
       "Set ambient: red, green and blue"},
      {IDC_MATERIAL_DIFFUSE, &CMMaterial3setup::m_pDlgDiffuse, &MeMaterial4CB::Diffuse,
       "Set Diffusive: red, green and blue"},
      {IDC_MATERIAL_SPECULAR, &CMMaterial3setup::m_pDlgSpecular, &MeMaterial4CB::Specular,
       "Set specular: red, green and blue"},
      {IDC_MATERIAL_EMISSION, &CMMaterial3setup::m_pDlgEmissive, &MeMaterial4CB::Emissive,
       "Set emissive: red, green and blue"},
  };
  CRedrawCounter view;
  CMMaterialqv m;
  m.setUpMaterial(&view);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    XMFLOAT4& colour = m.m_mat.*c.colour;
    // Written before the click because the editor takes its values from the colour on opening: 0.4
    // * 255 gives the green of 102 checked below.
    colour = XMFLOAT4(0.2f, 0.4f, 0.6f, 1);
    clickButton(editorOf(m), c.button);
    ASSERT_NE(m.*c.dialog, nullptr);
    auto& editor = static_cast<CDlgColorSet256&>(*(m.*c.dialog));
    EXPECT_TRUE(editor.IsWindowVisible());
    CString caption;
    editor.GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.title));
    EXPECT_EQ(editor.m_nGreen, 102);
    // No OK is clicked: dragging red to 255 alone writes 1.0 to the material and repaints the
    // view.
    EXPECT_TRUE(view.repaintsAfter([&] { ASSERT_TRUE(afxui::input::sliderDrag(editor, IDC_COLOR256_RED, {255})); }));
    EXPECT_EQ(colour.x, 1.0f);
    // Opened again it is the same editor, reloaded from the colour.
    colour.y = 0;
    CWnd* first = (m.*c.dialog).get();
    clickButton(editorOf(m), c.button);
    EXPECT_EQ((m.*c.dialog).get(), first);
    EXPECT_EQ(editor.m_nGreen, 0);
  }
}
