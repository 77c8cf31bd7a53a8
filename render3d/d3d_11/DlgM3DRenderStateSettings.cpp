// The render-state panel: engine switches and modes in and out, and the engine's editors
// opened from its buttons with the view window as their parent.
#include "render3d/d3d_11/DlgM3DRenderStateSettings.h"

#include "afxui/DataExchange.h"
#include "render3d/d3d_11/M3Dqv.h"

using afxui::Control;
using D = CDlgM3DRenderStateSettings;

namespace {

// Lays out the panel and carries values between its controls and the engine at m_pEngine. Two
// paths lead into the engine: the three check boxes wait in the members until Apply or OK runs
// applyControls(), while a pick in a drop-down list is stored at once and followed by
// modeChanged(). The way back is resetControls(), which the Update button runs. The remaining
// buttons open the engine's editors. The handlers do nothing to a missing engine, and redraw()
// skips a missing window, so the panel can be shown before either pointer is set.
const afxui::DialogTemplateRegistration registerRenderStates({
    .id = IDD_DLG_M3D_RENDER_STATE_SETTINGS,
    .caption = "Direct3D Global/Render States",
    .cx = 273,
    .cy = 183,
    .controls = {
        {D::IDC_ROTATION, Control::PushButton, "Rotation", 7, 7, 70, 16},
        {D::IDC_TRANSLATION, Control::PushButton, "Translation", 7, 28, 70, 16},
        {D::IDC_CAMERA, Control::PushButton, "Camera", 7, 49, 70, 16},
        {D::IDC_LIGHTS, Control::PushButton, "Lights", 7, 70, 70, 16},
        {D::IDC_MATERIALS, Control::PushButton, "Materials", 7, 91, 70, 16},
        {D::IDC_RS_LIGHT, Control::CheckBox, "RS Light", 90, 9, 80, 10, WS_TABSTOP},
        {D::IDC_RS_SPECULAR, Control::CheckBox, "RS Specular", 90, 30, 80, 10, WS_TABSTOP},
        {D::IDC_RS_NORMAL, Control::CheckBox, "RS Normal", 90, 51, 80, 10, WS_TABSTOP},
        {D::IDC_CULL, Control::DropDownList, "", 180, 7, 86, 60, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_SHADING, Control::DropDownList, "", 180, 28, 86, 60, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_FILL, Control::DropDownList, "", 180, 49, 86, 60, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_BACKGROUND_COLOR, Control::PushButton, "RS Background Color", 90, 70, 100, 16},
        {D::IDC_AMBIENT_COLOR, Control::PushButton, "RS Ambient Color", 90, 91, 100, 16},
        {D::IDC_UPDATE, Control::PushButton, "Update", 7, 160, 60, 16},
        {D::IDC_APPLY, Control::PushButton, "Apply", 72, 160, 60, 16},
        {IDOK, Control::DefPushButton, "OK", 141, 160, 60, 16},
        {IDCANCEL, Control::PushButton, "Cancel", 206, 160, 60, 16},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgM3DRenderStateSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgM3DRenderStateSettings, CDialog)
  ON_BN_CLICKED(D::IDC_ROTATION, &D::OnBnClickedRotation)
  ON_BN_CLICKED(D::IDC_TRANSLATION, &D::OnBnClickedTranslation)
  ON_BN_CLICKED(D::IDC_CAMERA, &D::OnBnClickedCamera)
  ON_BN_CLICKED(D::IDC_LIGHTS, &D::OnBnClickedLights)
  ON_BN_CLICKED(D::IDC_MATERIALS, &D::OnBnClickedMaterials)
  ON_BN_CLICKED(D::IDC_RS_LIGHT, &D::OnBnClickedSwitch)
  ON_BN_CLICKED(D::IDC_RS_SPECULAR, &D::OnBnClickedSwitch)
  ON_BN_CLICKED(D::IDC_RS_NORMAL, &D::OnBnClickedSwitch)
  ON_BN_CLICKED(D::IDC_BACKGROUND_COLOR, &D::OnBnClickedBackgroundColor)
  ON_BN_CLICKED(D::IDC_AMBIENT_COLOR, &D::OnBnClickedAmbientColor)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnBnClickedUpdate)
  ON_BN_CLICKED(D::IDC_APPLY, &D::OnBnClickedApply)
  ON_CBN_SELCHANGE(D::IDC_CULL, &D::OnSelchangeCull)
  ON_CBN_SELCHANGE(D::IDC_SHADING, &D::OnSelchangeShading)
  ON_CBN_SELCHANGE(D::IDC_FILL, &D::OnSelchangeFill)
END_MESSAGE_MAP()

CDlgM3DRenderStateSettings::CDlgM3DRenderStateSettings(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgM3DRenderStateSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // DDX_Control binds the three list members to their windows in the first exchange; before that
  // they have no window to fill or query.
  DDX_Control(pDX, IDC_CULL, m_cbCull);
  DDX_Control(pDX, IDC_SHADING, m_cbShading);
  DDX_Control(pDX, IDC_FILL, m_cbFill);
  DDX_Check(pDX, IDC_RS_LIGHT, m_bLighting);
  DDX_Check(pDX, IDC_RS_SPECULAR, m_bSpecular);
  DDX_Check(pDX, IDC_RS_NORMAL, m_bNormalize);
}

BOOL CDlgM3DRenderStateSettings::OnInitDialog() {
  // The base call comes first because it runs the first data exchange, which attaches the lists
  // that AddString then fills.
  CDialog::OnInitDialog();
  for (const char* text : {"None", "CW-Front", "CCW-Back"}) m_cbCull.AddString(text);
  for (const char* text : {"Flat", "Gouraud", "Phong"}) m_cbShading.AddString(text);
  for (const char* text : {"Wireframe", "Solid"}) m_cbFill.AddString(text);
  // The starting picks are CW-Front, Solid and Gouraud whatever the engine holds; its own modes
  // appear once resetControls() runs.
  m_cbCull.SetCurSel(1);
  m_cbFill.SetCurSel(1);
  m_cbShading.SetCurSel(1);
  return TRUE;
}

int CDlgM3DRenderStateSettings::resetControls() {
  if (!m_pEngine) return 0;
  m_bLighting = m_pEngine->m_light.m_nLighting;
  m_bSpecular = m_pEngine->m_iSpecular;
  m_bNormalize = m_pEngine->m_iNormalize;
  // List indexes start at 0, but the engine's values start at 1, or at 2 for the fill mode. Cull
  // mode 3 therefore selects index 2, "CCW-Back", and fill mode 3 selects index 1, "Solid". The
  // selection handlers add the same offsets back, so both sides must change together.
  m_cbCull.SetCurSel(m_pEngine->m_iCullMode - 1);
  m_cbShading.SetCurSel(m_pEngine->m_iSetting - 1);
  m_cbFill.SetCurSel(m_pEngine->m_iFillMode - 2);
  // Moves the switch members to the check boxes, so it has to follow their assignment above.
  UpdateData(FALSE);
  return 1;
}

int CDlgM3DRenderStateSettings::applyControls() {
  // The modes are not stored below, since the selection handlers have already put them into the
  // engine.
  if (!m_pEngine || !UpdateData(TRUE)) return 0;
  m_pEngine->m_light.m_nLighting = m_bLighting;
  m_pEngine->m_iSpecular = m_bSpecular;
  m_pEngine->m_iNormalize = m_bNormalize;
  return 1;
}

void CDlgM3DRenderStateSettings::redraw() {
  // The null rectangle marks the whole client area and TRUE asks for a background erase; the
  // painting itself comes later, with the window's paint message.
  if (m_pWnd) m_pWnd->InvalidateRect(nullptr, TRUE);
}

void CDlgM3DRenderStateSettings::OnBnClickedUpdate() { resetControls(); }

void CDlgM3DRenderStateSettings::OnBnClickedApply() {
  if (applyControls()) redraw();
}

void CDlgM3DRenderStateSettings::OnOK() {
  applyControls();
  EndDialog(IDOK);
}

// Reads the boxes into the members alone; the engine gets the new switches at Apply or OK.
void CDlgM3DRenderStateSettings::OnBnClickedSwitch() { UpdateData(TRUE); }

int CDlgM3DRenderStateSettings::chosen(CComboBox& box) {
  // The engine test here is what lets the selection handlers and modeChanged() use m_pEngine
  // unchecked once the result is not negative.
  if (!m_pEngine || box.GetCount() < 2 || box.GetCurSel() < 0) return -1;
  UpdateData(TRUE);
  return box.GetCurSel();
}

// Expects a set m_pEngine and the new mode already stored in it, which the three selection
// handlers see to before calling.
void CDlgM3DRenderStateSettings::modeChanged() {
  m_pEngine->setMRenderState();
  redraw();
}

// Cull mode 1 none, 2 front, 3 back; the engine makes its rasterizer state with it next frame.
void CDlgM3DRenderStateSettings::OnSelchangeCull() {
  const int i = chosen(m_cbCull);
  if (i < 0) return;
  m_pEngine->m_iCullMode = i + 1;
  modeChanged();
}

// Shade value 1 flat, 2 Gouraud, 3 Phong.
void CDlgM3DRenderStateSettings::OnSelchangeShading() {
  const int i = chosen(m_cbShading);
  if (i < 0) return;
  m_pEngine->m_iSetting = i + 1;
  modeChanged();
}

// Fill mode 2 wireframe, 3 solid.
void CDlgM3DRenderStateSettings::OnSelchangeFill() {
  const int i = chosen(m_cbFill);
  if (i < 0) return;
  // The offset is 2 here, not 1 as for the other two lists: "Wireframe" at index 0 is stored as 2.
  m_pEngine->m_iFillMode = i + 2;
  modeChanged();
}

void CDlgM3DRenderStateSettings::OnBnClickedRotation() {
  if (m_pEngine) m_pEngine->setupWorldRotate(m_pWnd);
}

void CDlgM3DRenderStateSettings::OnBnClickedTranslation() {
  if (m_pEngine) m_pEngine->setupWorldTranslate(m_pWnd);
}

void CDlgM3DRenderStateSettings::OnBnClickedCamera() {
  if (m_pEngine) m_pEngine->setupCamera(m_pWnd);
}

void CDlgM3DRenderStateSettings::OnBnClickedLights() {
  if (m_pEngine) m_pEngine->setupLightParam(m_pWnd);
}

void CDlgM3DRenderStateSettings::OnBnClickedMaterials() {
  if (m_pEngine) m_pEngine->m_material.setupMColor2Material(m_pWnd);
}

void CDlgM3DRenderStateSettings::OnBnClickedBackgroundColor() {
  if (!m_pEngine) return;
  // This call is given no window, unlike the other editors, so the repaint is requested here.
  m_pEngine->setupColorBkStd();
  redraw();
}

void CDlgM3DRenderStateSettings::OnBnClickedAmbientColor() {
  if (m_pEngine) m_pEngine->setupRS_GAmbientLightW(m_pWnd);
}
