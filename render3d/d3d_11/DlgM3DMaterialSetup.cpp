// The material editor: its template, the controls from and to the material, the colour
// choosers and the tissue presets.
#include "render3d/d3d_11/DlgM3DMaterialSetup.h"

#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/MMaterial.h"

using DirectX::XMFLOAT4;

namespace {

using afxui::Control;

// Registered during static initialisation under the id the constructor passes to CDialog. The
// widest row ends at 119 + 52 = 171 of the 177 units.
const afxui::DialogTemplateRegistration registerMaterialSetup({
    .id = IDD_DLG_M3D_MATERIAL_SETUP,
    .caption = "Material settings",
    .cx = 177,
    .cy = 156,
    .controls = {
        {IDC_MATERIAL_DIFFUSE, Control::PushButton, "Diffuse", 7, 7, 50, 14, WS_TABSTOP},
        {IDC_MATERIAL_SPECULAR, Control::PushButton, "Specular", 63, 7, 50, 14, WS_TABSTOP},
        {IDC_MATERIAL_AMBIENT, Control::PushButton, "Ambient", 7, 25, 50, 14, WS_TABSTOP},
        {IDC_MATERIAL_EMISSION, Control::PushButton, "Emission", 63, 25, 50, 14, WS_TABSTOP},
        {IDC_MATERIAL_PICK_COLOR, Control::CheckBox, "Pick Color", 119, 16, 52, 10, WS_TABSTOP},
        {IDC_MATERIAL_SHININESS, Control::Edit, "", 7, 45, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MATERIAL_SET_SHININESS, Control::PushButton, "Set Shininess", 63, 45, 50, 14, WS_TABSTOP},
        {IDC_MATERIAL_ALL_DEFAULT, Control::PushButton, "All Default", 119, 45, 52, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Biotissue Selection", 7, 66, 80, 8},
        {IDC_MATERIAL_TISSUE, Control::DropDownList, "", 7, 76, 80, 100, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Color Enhance", 91, 66, 80, 8},
        {IDC_MATERIAL_COLOR_ENHANCE, Control::DropDownList, "", 91, 76, 80, 90, WS_VSCROLL | WS_TABSTOP},
        {IDC_MATERIAL_USE_TEXTURE, Control::CheckBox, "Use Texture", 7, 98, 60, 10, WS_TABSTOP},
        {IDC_MATERIAL_APPLY, Control::PushButton, "Apply", 7, 115, 50, 14, WS_TABSTOP},
        {IDC_MATERIAL_UPDATE, Control::PushButton, "Update", 63, 115, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 63, 135, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 119, 135, 50, 14, WS_TABSTOP},
    }});

// The number of tissue names asked of CMMaterial, 0 to 11; the last one is shown when there is no
// material.
constexpr int kTissueCount = 12;
// The place in the list is the value of nColorEnhance, from 0 for "None" to 6 for "Material
// Specular". The loop in resetControls counts to 7 by itself, so the two must change together.
const char* const kColorSources[] = {"None",           "Vertex Color 1D",   "Vertex Color 2S",  "Material Emissive",
                                     "Material Ambient", "Material Diffuse", "Material Specular"};

}  // namespace

// "Pick Color" and "Use Texture" share OnCheck, which reads all controls and need not know which
// box was clicked.
IMPLEMENT_DYNAMIC(CDlgM3DMaterialSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgM3DMaterialSetup, CDialog)
  ON_BN_CLICKED(IDC_MATERIAL_DIFFUSE, &CDlgM3DMaterialSetup::OnDiffuse)
  ON_BN_CLICKED(IDC_MATERIAL_SPECULAR, &CDlgM3DMaterialSetup::OnSpecular)
  ON_BN_CLICKED(IDC_MATERIAL_AMBIENT, &CDlgM3DMaterialSetup::OnAmbient)
  ON_BN_CLICKED(IDC_MATERIAL_EMISSION, &CDlgM3DMaterialSetup::OnEmission)
  ON_BN_CLICKED(IDC_MATERIAL_SET_SHININESS, &CDlgM3DMaterialSetup::OnSetShininess)
  ON_BN_CLICKED(IDC_MATERIAL_ALL_DEFAULT, &CDlgM3DMaterialSetup::OnAllDefault)
  ON_CBN_SELCHANGE(IDC_MATERIAL_TISSUE, &CDlgM3DMaterialSetup::OnSelchangeTissue)
  ON_CBN_SELCHANGE(IDC_MATERIAL_COLOR_ENHANCE, &CDlgM3DMaterialSetup::OnSelchangeColorEnhance)
  ON_BN_CLICKED(IDC_MATERIAL_PICK_COLOR, &CDlgM3DMaterialSetup::OnCheck)
  ON_BN_CLICKED(IDC_MATERIAL_USE_TEXTURE, &CDlgM3DMaterialSetup::OnCheck)
  ON_BN_CLICKED(IDC_MATERIAL_APPLY, &CDlgM3DMaterialSetup::OnApply)
  ON_BN_CLICKED(IDC_MATERIAL_UPDATE, &CDlgM3DMaterialSetup::OnUpdate)
END_MESSAGE_MAP()

CDlgM3DMaterialSetup::CDlgM3DMaterialSetup(CWnd* parent) : CDialog(IDD, parent) {}

CDlgM3DMaterialSetup::~CDlgM3DMaterialSetup() = default;

void CDlgM3DMaterialSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MATERIAL_TISSUE, m_cbTissue);
  DDX_Control(pDX, IDC_MATERIAL_COLOR_ENHANCE, m_cbColorEnhance);
  DDX_Check(pDX, IDC_MATERIAL_PICK_COLOR, m_bPickColor);
  DDX_Text(pDX, IDC_MATERIAL_SHININESS, m_fShininess);
  DDX_Check(pDX, IDC_MATERIAL_USE_TEXTURE, m_bUseTexture);
}

// The base call attaches the two combo boxes, which resetControls then fills.
BOOL CDlgM3DMaterialSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  resetControls();
  return TRUE;
}

// Also runs after a preset, a default or a colour-enhance choice, so a shininess typed but not
// stored is replaced by the material's own. Without a material the edit and check boxes keep the
// members' values.
void CDlgM3DMaterialSetup::resetControls() {
  if (m_pMaterial) {
    m_fShininess = m_pMaterial->m_mat.SpecularPower;
    m_bUseTexture = m_pMaterial->m_mat.bUseTexture;
  }
  // The lists are rebuilt on every call; without emptying them first the names would appear again
  // each time.
  m_cbTissue.ResetContent();
  // Inserting at i keeps the list position equal to the tissue number, which OnSelchangeTissue
  // relies on.
  for (int i = 0; i < kTissueCount; ++i) m_cbTissue.InsertString(i, CMMaterial::getBioMedTisName(i));
  m_cbTissue.SetCurSel(m_pMaterial ? m_pMaterial->m_nTissueType : kTissueCount - 1);
  UpdateData(FALSE);
  m_cbColorEnhance.ResetContent();
  for (int i = 0; i < 7; ++i) m_cbColorEnhance.InsertString(i, CString(kColorSources[i]));
  // Emptying the list has cleared its selection, so without a material none is shown.
  if (m_pMaterial) m_cbColorEnhance.SetCurSel(m_pMaterial->m_mat.nColorEnhance);
  UpdateData(FALSE);
}

// Only the shininess and the texture switch wait for this call; the colours, the tissue and the
// colour enhancement are written by their own handlers. A failed exchange returns before the
// material is touched.
BOOL CDlgM3DMaterialSetup::applyControls() {
  if (!UpdateData(TRUE)) return FALSE;
  if (m_pMaterial) {
    m_pMaterial->m_mat.SpecularPower = m_fShininess;
    m_pMaterial->m_mat.bUseTexture = m_bUseTexture;
  }
  return TRUE;
}

// Stays open when a field does not parse. EndDialog is called directly because the exchange has
// already been done.
void CDlgM3DMaterialSetup::OnOK() {
  if (applyControls()) EndDialog(IDOK);
}

void CDlgM3DMaterialSetup::redrawErased() {
  if (m_pWndRedraw) m_pWndRedraw->InvalidateRect(nullptr, TRUE);
}

// One routine for all four colours: the first argument selects the field of the material, the
// second the material's own editor for it. m_bPickColor decides between that editor and the system
// colour chooser.
void CDlgM3DMaterialSetup::editColour(XMFLOAT4 MeMaterial4CB::*colour, int (CMMaterial3setup::*ownEditor)(CWnd*)) {
  if (!m_pMaterial) return;
  if (!m_bPickColor) {
    (m_pMaterial->*ownEditor)(m_pWndParent);
    return;
  }
  XMFLOAT4& c = m_pMaterial->m_mat.*colour;
  // The chooser works in bytes, so a component of 0.5 opens as 127. It has no alpha, which is left
  // out here and set to 1 after OK.
  CColorDialog chooser(RGB(colorComponent255(c.x), colorComponent255(c.y), colorComponent255(c.z)), 0, this);
  if (chooser.DoModal() != IDOK) return;
  const COLORREF chosen = chooser.GetColor();
  // Back to 0..1, for example 51 to 0.2. Reached only after OK, so a cancelled choice leaves the
  // colour exactly as it was, without rounding to bytes.
  c = XMFLOAT4(GetRValue(chosen) / 255.0f, GetGValue(chosen) / 255.0f, GetBValue(chosen) / 255.0f, 1.0f);
}

void CDlgM3DMaterialSetup::OnDiffuse() { editColour(&MeMaterial4CB::Diffuse, &CMMaterial3setup::setMaterialDiffuse); }

void CDlgM3DMaterialSetup::OnSpecular() {
  editColour(&MeMaterial4CB::Specular, &CMMaterial3setup::setMaterialSpecular);
}

void CDlgM3DMaterialSetup::OnAmbient() { editColour(&MeMaterial4CB::Ambient, &CMMaterial3setup::setMaterialAmbient); }

void CDlgM3DMaterialSetup::OnEmission() {
  editColour(&MeMaterial4CB::Emissive, &CMMaterial3setup::setMaterialEmission);
}

// Reads every control but stores only the shininess; a changed "Use Texture" still waits for
// "Apply".
void CDlgM3DMaterialSetup::OnSetShininess() {
  if (UpdateData(TRUE) && m_pMaterial) m_pMaterial->m_mat.SpecularPower = m_fShininess;
}

// Resets the four colours, the shininess and the tissue type. The texture switch and the
// colour-enhance mode are not among the defaults and keep their values.
void CDlgM3DMaterialSetup::OnAllDefault() {
  if (!m_pMaterial) return;
  MeMaterial4CB& m = m_pMaterial->m_mat;
  m.Emissive = XMFLOAT4(0, 0, 0, 1);
  m.Ambient = XMFLOAT4(0.2f, 0.2f, 0.2f, 1);
  m.Diffuse = XMFLOAT4(0.8f, 0.8f, 0.8f, 1);
  m.Specular = XMFLOAT4(0, 0, 0, 1);
  m.SpecularPower = 20;
  m_pMaterial->m_nTissueType = 0;
  resetControls();
}

void CDlgM3DMaterialSetup::OnSelchangeTissue() {
  const int sel = m_cbTissue.GetCurSel();
  if (!m_pMaterial || sel < 0) return;
  m_pMaterial->setMaterial2Tissue(sel);
  // "Raw" and "User Defined" keep the neutral colours under their own type: under the old one a
  // saved material would load with that tissue's colours again.
  m_pMaterial->m_nTissueType = sel;
  // Reloads the edit, as the preset may have changed the shininess.
  resetControls();
  redrawErased();
}

void CDlgM3DMaterialSetup::OnSelchangeColorEnhance() {
  // The choice is the colour-enhance mode; the colours are left as they are.
  const int sel = m_cbColorEnhance.GetCurSel();
  if (!m_pMaterial || sel < 0) return;
  m_pMaterial->m_mat.nColorEnhance = sel;
  resetControls();
  redrawErased();
}

// Keeps the members in step with the boxes: editColour tests m_bPickColor without an exchange of
// its own, and the next resetControls would otherwise show the old state of "Pick Color" again.
void CDlgM3DMaterialSetup::OnCheck() { UpdateData(TRUE); }

void CDlgM3DMaterialSetup::OnApply() { applyControls(); }

void CDlgM3DMaterialSetup::OnUpdate() { resetControls(); }
