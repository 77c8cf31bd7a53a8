// The colour-to-material mapping editor: its template and the record to and from the controls.
#include "render3d/d3d_11/DlgMColor2Material.h"

namespace {

using afxui::Control;

// Defines the editor's template and moves a mapping record between its target and the controls by
// way of the working copy m_map. resetControls() copies the target into m_map and shows it;
// applyControls() goes the other way and writes the target once the controls have been read
// without error. With a null m_pMapColor the dialog edits just its own copy.
const afxui::DialogTemplateRegistration registerMColor2Material({
    .id = IDD_DLG_MCOLOR2MATERIAL,
    .caption = "Set Medical Color to 3D Materials",
    .cx = 189,
    .cy = 135,
    .controls = {
        {IDC_STATIC, Control::Text, "Diffuse", 7, 10, 40, 8},
        {IDC_MC2M_DIFFUSE, Control::Edit, "", 50, 7, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MC2M_ENABLE_DIFFUSE, Control::CheckBox, "Enable D...", 110, 9, 72, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Ambient", 7, 30, 40, 8},
        {IDC_MC2M_AMBIENT, Control::Edit, "", 50, 27, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MC2M_ENABLE_AMBIENT, Control::CheckBox, "Enable A...", 110, 29, 72, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Specular", 7, 50, 40, 8},
        {IDC_MC2M_SPECULAR, Control::Edit, "", 50, 47, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MC2M_ENABLE_SPECULAR, Control::CheckBox, "Enable S...", 110, 49, 72, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Emissive", 7, 70, 40, 8},
        {IDC_MC2M_EMISSIVE, Control::Edit, "", 50, 67, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MC2M_ENABLE_EMISSIVE, Control::CheckBox, "Enable E...", 110, 69, 72, 10, WS_TABSTOP},
        {IDC_MC2M_LIGHT_ON, Control::CheckBox, "Light On", 7, 92, 60, 10, WS_TABSTOP},
        {IDC_MC2M_APPLY, Control::PushButton, "Apply", 7, 114, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 76, 114, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 132, 114, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMColor2Material, CDialog)

BEGIN_MESSAGE_MAP(CDlgMColor2Material, CDialog)
  ON_BN_CLICKED(IDC_MC2M_APPLY, &CDlgMColor2Material::OnApply)
  ON_BN_CLICKED(IDC_MC2M_LIGHT_ON, &CDlgMColor2Material::OnLightOn)
END_MESSAGE_MAP()

CDlgMColor2Material::CDlgMColor2Material(CWnd* parent) : CDialog(IDD, parent) {}

CDlgMColor2Material::~CDlgMColor2Material() = default;

void CDlgMColor2Material::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_MC2M_DIFFUSE, m_map.fDiffuse);
  DDX_Text(pDX, IDC_MC2M_AMBIENT, m_map.fAmbient);
  DDX_Text(pDX, IDC_MC2M_SPECULAR, m_map.fSpecular);
  DDX_Text(pDX, IDC_MC2M_EMISSIVE, m_map.fEmissive);
  DDX_Check(pDX, IDC_MC2M_ENABLE_DIFFUSE, m_map.bMap2Diffuse);
  DDX_Check(pDX, IDC_MC2M_ENABLE_AMBIENT, m_map.bMap2Ambient);
  DDX_Check(pDX, IDC_MC2M_ENABLE_SPECULAR, m_map.bMap2Specular);
  DDX_Check(pDX, IDC_MC2M_ENABLE_EMISSIVE, m_map.bMap2Emissive);
  // The "Light On" box lives in the record's nReserved field, so that field carries a user setting
  // and must be kept when the record is copied.
  DDX_Check(pDX, IDC_MC2M_LIGHT_ON, m_map.nReserved);
}

BOOL CDlgMColor2Material::OnInitDialog() {
  CDialog::OnInitDialog();
  // The base call has already shown m_map as it stood; this loads the target and shows its values
  // instead.
  resetControls();
  return TRUE;
}

void CDlgMColor2Material::resetControls() {
  if (m_pMapColor) m_map = *m_pMapColor;
  UpdateData(FALSE);
}

BOOL CDlgMColor2Material::applyControls() {
  // The controls are read into m_map first, and the target is then assigned as a whole or not at
  // all, so a factor that does not parse cannot leave it half updated.
  if (!UpdateData(TRUE)) return FALSE;
  if (m_pMapColor) *m_pMapColor = m_map;
  return TRUE;
}

void CDlgMColor2Material::OnOK() {
  // A failed read keeps the dialog open, so the entry can be corrected.
  if (applyControls()) EndDialog(IDOK);
}

void CDlgMColor2Material::OnApply() {
  // Redraws after a successful store, without a background erase. OnOK() asks for no redraw of its
  // own.
  if (applyControls() && m_pWndRedraw) m_pWndRedraw->InvalidateRect(nullptr, FALSE);
}

// Refreshes m_map from the controls, the four factor fields included; the target waits for Apply
// or OK.
void CDlgMColor2Material::OnLightOn() { UpdateData(TRUE); }
