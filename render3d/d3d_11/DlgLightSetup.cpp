// The light editor: its template, the controls from and to the current light, the live list
// choices and the colour and position editors it opens, with what they changed put back when
// they are cancelled.
#include "render3d/d3d_11/DlgLightSetup.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/DlgTranslateSetup.h"
#include "render3d/d3d_11/ETUPcamera.h"
#include "render3d/d3d_11/MLight.h"

#include <algorithm>

using DirectX::XMFLOAT3;
using DirectX::XMFLOAT4;

namespace {

using afxui::Control;

// A static object, so the template is registered during static initialisation under the id the
// constructor passes to CDialog. An entry gives id, kind, text, x, y, width, height and style:
// "Cancel" at 278 with width 50 ends at 328, which leaves a margin of 7 in the width of 335. The
// height of a drop-down list counts its opened part, so 60 does not clash with rows that are 18
// apart.
const afxui::DialogTemplateRegistration registerLightSetup({
    .id = IDD_DLG_LIGHT_SETUP,
    .caption = "Light parameters",
    .cx = 335,
    .cy = 180,
    .controls = {
        {IDC_STATIC, Control::Text, "Light type", 7, 9, 50, 8},
        {IDC_LIGHT_TYPE, Control::DropDownList, "", 60, 7, 82, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Shading", 7, 27, 50, 8},
        {IDC_LIGHT_SHADING, Control::DropDownList, "", 60, 25, 82, 70, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Specular", 7, 45, 50, 8},
        {IDC_LIGHT_SPECULAR_MODEL, Control::DropDownList, "", 60, 43, 82, 50, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Name", 7, 63, 50, 8},
        {IDC_LIGHT_NAME, Control::Edit, "", 60, 61, 82, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_LIGHT_ON, Control::CheckBox, "Light on", 7, 84, 70, 10, WS_TABSTOP},
        {IDC_LIGHT_LINK_CAMERA, Control::CheckBox, "Link To Camera", 7, 100, 80, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Range", 152, 9, 70, 8},
        {IDC_LIGHT_RANGE, Control::Edit, "", 224, 7, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Falloff", 152, 27, 70, 8},
        {IDC_LIGHT_FALLOFF, Control::Edit, "", 224, 25, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Cnst Attenu", 152, 45, 70, 8},
        {IDC_LIGHT_ATTENU_CONST, Control::Edit, "", 224, 43, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Line Attenu", 152, 63, 70, 8},
        {IDC_LIGHT_ATTENU_LINE, Control::Edit, "", 224, 61, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Quad Attenu", 152, 81, 70, 8},
        {IDC_LIGHT_ATTENU_QUAD, Control::Edit, "", 224, 79, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Cone Inner (SpotLit)", 152, 99, 70, 8},
        {IDC_LIGHT_CONE_IN, Control::Edit, "", 224, 97, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Cone Outer", 152, 117, 70, 8},
        {IDC_LIGHT_CONE_OUT, Control::Edit, "", 224, 115, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_LIGHT_DIFFUSE, Control::PushButton, "Diffuse", 280, 7, 48, 14, WS_TABSTOP},
        {IDC_LIGHT_SPECULAR, Control::PushButton, "Specular", 280, 25, 48, 14, WS_TABSTOP},
        {IDC_LIGHT_AMBIENT, Control::PushButton, "Ambient", 280, 43, 48, 14, WS_TABSTOP},
        {IDC_LIGHT_POSITION, Control::PushButton, "Position", 280, 61, 48, 14, WS_TABSTOP},
        {IDC_LIGHT_DIRECTION, Control::PushButton, "Direction", 280, 79, 48, 14, WS_TABSTOP},
        {IDC_LIGHT_GLOBAL_AMBIENT, Control::PushButton, "Global Light(Amb)", 7, 120, 80, 14, WS_TABSTOP},
        {IDC_LIGHT_EYE_POSITION, Control::PushButton, "Eye Position", 280, 97, 48, 14, WS_TABSTOP},
        {IDC_LIGHT_APPLY, Control::PushButton, "Apply", 7, 159, 50, 14, WS_TABSTOP},
        {IDC_LIGHT_UPDATE, Control::PushButton, "Update", 62, 159, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 222, 159, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 278, 159, 50, 14, WS_TABSTOP},
    }});

// The place in the list is the value stored in the light's Type (0, 1, 2), so reordering the names
// would change what a choice means.
const char* const kTypeNames[] = {"Directional", "Point", "Spot"};
// The place in the list is the shadeType, 0..3, the range OnSelchangeShading accepts.
const char* const kShadingNames[] = {"Vertex Phong", "Vertex BlinnPhong", "Pixel Phong", "Pixel BlinnPhong"};
// The place in the list is the nSpeculType, 0 or 1.
const char* const kSpecularNames[] = {"Phong", "Blinn Phong"};

// The array is taken by reference so that N is its length: 3 for the types, 4 for the shadings.
template <size_t N>
void fill(CComboBox& box, const char* const (&names)[N]) {
  box.ResetContent();
  for (const char* name : names) box.AddString(CString(name));
}

// Limits the number on every use without changing the stored one: -1 gives light 0 and 12 gives
// light 7. Both meLit and m_strLightName are indexed with this result, so a light and its name
// stay paired.
int currentIndex(const CMLight& light) { return std::clamp(light.m_nLightEdit, 0, 7); }

}  // namespace

// "Position" and "Direction" share one handler, because the editor they open handles both vectors
// at once. OK has no entry, as it arrives through the virtual OnOK.
IMPLEMENT_DYNAMIC(CDlgLightSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgLightSetup, CDialog)
  ON_CBN_SELCHANGE(IDC_LIGHT_TYPE, &CDlgLightSetup::OnSelchangeType)
  ON_CBN_SELCHANGE(IDC_LIGHT_SHADING, &CDlgLightSetup::OnSelchangeShading)
  ON_CBN_SELCHANGE(IDC_LIGHT_SPECULAR_MODEL, &CDlgLightSetup::OnSelchangeSpecular)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_LIGHT_ATTENU_CONST, IDC_LIGHT_NAME, &CDlgLightSetup::OnChangeEdit)
  ON_BN_CLICKED(IDC_LIGHT_ON, &CDlgLightSetup::OnLightOn)
  ON_BN_CLICKED(IDC_LIGHT_LINK_CAMERA, &CDlgLightSetup::OnLinkCamera)
  ON_BN_CLICKED(IDC_LIGHT_DIFFUSE, &CDlgLightSetup::OnDiffuse)
  ON_BN_CLICKED(IDC_LIGHT_SPECULAR, &CDlgLightSetup::OnSpecular)
  ON_BN_CLICKED(IDC_LIGHT_AMBIENT, &CDlgLightSetup::OnAmbient)
  ON_BN_CLICKED(IDC_LIGHT_POSITION, &CDlgLightSetup::OnPositionDirection)
  ON_BN_CLICKED(IDC_LIGHT_DIRECTION, &CDlgLightSetup::OnPositionDirection)
  ON_BN_CLICKED(IDC_LIGHT_GLOBAL_AMBIENT, &CDlgLightSetup::OnGlobalAmbient)
  ON_BN_CLICKED(IDC_LIGHT_EYE_POSITION, &CDlgLightSetup::OnEyePosition)
  ON_BN_CLICKED(IDC_LIGHT_APPLY, &CDlgLightSetup::OnApply)
  ON_BN_CLICKED(IDC_LIGHT_UPDATE, &CDlgLightSetup::OnUpdate)
END_MESSAGE_MAP()

CDlgLightSetup::CDlgLightSetup(CWnd* parent) : CDialog(IDD, parent), m_strName("Unknown") {}

CDlgLightSetup::~CDlgLightSetup() = default;

// Used in both directions, by UpdateData(TRUE) and UpdateData(FALSE). The three lists are only
// attached to their members here; their selections are not exchanged, so resetControls sets them
// and the OnSelchange handlers read them.
void CDlgLightSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIGHT_TYPE, m_cbType);
  DDX_Control(pDX, IDC_LIGHT_SHADING, m_cbShading);
  DDX_Control(pDX, IDC_LIGHT_SPECULAR_MODEL, m_cbSpecular);
  DDX_Text(pDX, IDC_LIGHT_RANGE, m_fRange);
  DDX_Text(pDX, IDC_LIGHT_FALLOFF, m_fFalloff);
  DDX_Text(pDX, IDC_LIGHT_ATTENU_CONST, m_fAttenuConst);
  DDX_Text(pDX, IDC_LIGHT_ATTENU_LINE, m_fAttenuLine);
  DDX_Text(pDX, IDC_LIGHT_ATTENU_QUAD, m_fAttenuQuad);
  DDX_Text(pDX, IDC_LIGHT_CONE_IN, m_fConeIn);
  DDX_Text(pDX, IDC_LIGHT_CONE_OUT, m_fConeOut);
  DDX_Text(pDX, IDC_LIGHT_NAME, m_strName);
  DDX_Check(pDX, IDC_LIGHT_ON, m_bLightOn);
  DDX_Check(pDX, IDC_LIGHT_LINK_CAMERA, m_bLinkCamera);
}

BOOL CDlgLightSetup::OnInitDialog() {
  // Must come before the lists are filled: its data exchange attaches the combo box members to
  // their controls.
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  fill(m_cbType, kTypeNames);
  fill(m_cbShading, kShadingNames);
  fill(m_cbSpecular, kSpecularNames);
  // Comes after the fills, since a selection can only be set on entries that exist.
  resetControls();
  // From here on a change notice comes from the user's typing, and OnChangeEdit may read the
  // fields.
  m_bShowing = false;
  return TRUE;
}

// Looked up again on each call, so a changed m_nLightEdit takes effect at once. Null when no light
// set is attached, which the callers test before use.
MeLIGHT11* CDlgLightSetup::currentLight() const {
  return m_pLight ? &m_pLight->m_light.meLit[currentIndex(*m_pLight)] : nullptr;
}

void CDlgLightSetup::showControls() {
  // The old value is restored rather than false: during OnInitDialog the flag is already true and
  // has to stay so until that method clears it.
  const bool was = m_bShowing;
  m_bShowing = true;
  UpdateData(FALSE);
  m_bShowing = was;
}

void CDlgLightSetup::redraw() {
  if (m_pWndRedraw) m_pWndRedraw->InvalidateRect(nullptr, FALSE);
}

// Loads the lists directly and everything else through the members and showControls. Edits that
// were typed but not applied are overwritten by the light's values. In Windows, setting a
// selection from code sends no selection notice, so the OnSelchange handlers do not run from here.
void CDlgLightSetup::resetControls() {
  if (const MeLIGHT11* light = currentLight()) {
    const int type = light->Type;
    // A Type other than 1 or 2 is shown as "Directional"; the light itself keeps its number until
    // the user chooses a type.
    m_cbType.SetCurSel(type == 1 || type == 2 ? type : 0);
    m_cbShading.SetCurSel(m_pLight->m_light.shadeType);
    m_cbSpecular.SetCurSel(m_pLight->m_light.nSpeculType);
    m_fRange = light->Range;
    m_fFalloff = light->Falloff;
    m_fAttenuConst = light->ConstantAttenuation;
    m_fAttenuLine = light->LinearAttenuation;
    m_fAttenuQuad = light->QuadraticAttenuation;
    m_fConeIn = light->ConeInSpotLit;
    m_fConeOut = light->ConeOutSpotLit;
    m_bLightOn = light->bOnOff;
    m_strName = m_pLight->m_strLightName[currentIndex(*m_pLight)];
    m_bLinkCamera = m_pLight->m_bEyeFollowCamera;
  } else {
    // Without a light the lists show their first entry and the edits show what the members already
    // hold, such as the name "Unknown" from the constructor.
    m_cbType.SetCurSel(0);
    m_cbShading.SetCurSel(0);
    m_cbSpecular.SetCurSel(0);
  }
  showControls();
}

// Type, shading and specular model are not stored here, since their handlers write them as soon as
// they are chosen; the camera link is likewise left to OnLinkCamera.
BOOL CDlgLightSetup::applyControls() {
  // The exchange comes before the first write to the light, so a field that does not parse cannot
  // leave the light half updated.
  if (!UpdateData(TRUE)) return FALSE;
  if (MeLIGHT11* light = currentLight()) {
    m_pLight->m_strLightName[currentIndex(*m_pLight)] = m_strName;
    light->Range = m_fRange;
    light->Falloff = m_fFalloff;
    light->ConstantAttenuation = m_fAttenuConst;
    light->LinearAttenuation = m_fAttenuLine;
    light->QuadraticAttenuation = m_fAttenuQuad;
    light->ConeInSpotLit = m_fConeIn;
    light->ConeOutSpotLit = m_fConeOut;
    light->bOnOff = m_bLightOn;
  }
  // Shows the values as they were understood, so the edits take the form the exchange gives a
  // number.
  showControls();
  return TRUE;
}

// Ends the dialog directly: applyControls has already exchanged the data, and the OnOK of an MFC
// dialog would do it a second time.
void CDlgLightSetup::OnOK() {
  // A field that does not parse keeps the dialog open, with its message shown once.
  if (applyControls()) EndDialog(IDOK);
}

// Takes effect on the light at once, without "Apply", and leaves the edits unread. A negative
// selection means that nothing is selected and is ignored.
void CDlgLightSetup::OnSelchangeType() {
  const int sel = m_cbType.GetCurSel();
  if (m_cbType.GetCount() < 2 || sel < 0) return;
  // Not reached with the three names filled in here; it stops an index without a light type if the
  // list grows.
  if (sel > 2) {
    AfxMessageBox(CString("Selecting light type error!"), MB_OK);
    return;
  }
  if (MeLIGHT11* light = currentLight()) light->Type = sel;
}

// Shading belongs to the whole light set and not to the current light, so the choice holds for all
// its lights.
void CDlgLightSetup::OnSelchangeShading() {
  const int sel = m_cbShading.GetCurSel();
  if (m_cbShading.GetCount() <= 1 || sel < 0) return;
  if (sel > 3) {
    AfxMessageBox(CString("Selecting lighting type error!"), MB_OK);
    return;
  }
  if (m_pLight) m_pLight->m_light.shadeType = sel;
}

// A selection of -1 or beyond the two models is ignored without a message.
void CDlgLightSetup::OnSelchangeSpecular() {
  const int sel = m_cbSpecular.GetCurSel();
  if (m_pLight && (sel == 0 || sel == 1)) m_pLight->m_light.nSpeculType = sel;
}

// Bound to the control ids 155 to 163, which take in all eight edits; 160 in between is the
// "Apply" button, which sends no EN_CHANGE. The typed values reach only the members here;
// applyControls passes them to the light.
void CDlgLightSetup::OnChangeEdit(UINT) {
  if (!m_bShowing) UpdateData(TRUE);
}

// Clicking the check box applies the whole dialog, so values typed before the click go to the
// light together with the switch.
void CDlgLightSetup::OnLightOn() {
  if (applyControls()) redraw();
}

// Works in one direction: the light set's eye moves the camera, which keeps its look-at point and
// up vector. The w of the eye is not used.
void CDlgLightSetup::linkEyeToCamera() {
  if (!m_pLight || !m_pCamera) return;
  const XMFLOAT4& e = m_pLight->m_light.eyePosition;
  // Through the camera's own setter, so its view matrix follows the new eye (refused, and the
  // camera left as it was, when the eye would fall on the look-at point).
  m_pCamera->SetViewParams(XMFLOAT3(e.x, e.y, e.z), m_pCamera->lookAt(), m_pCamera->up());
}

// Stores the link itself and moves the camera only when the box is ticked; clearing it leaves the
// camera where it is. The other fields are read into the members but not stored in the light.
void CDlgLightSetup::OnLinkCamera() {
  if (!UpdateData(TRUE)) return;
  if (m_pLight) {
    m_pLight->m_bEyeFollowCamera = m_bLinkCamera;
    if (m_bLinkCamera) linkEyeToCamera();
  }
  showControls();
}

// The colour is edited in place, so the reference must stay valid while the modal dialog runs.
// Null for onOff means the colour has no switch, as with the global ambient light.
void CDlgLightSetup::editColour(XMFLOAT4& colour, int* onOff, const char* title) {
  // Copied before the dialog opens, because the editor writes through its pointer on every slider
  // move.
  const XMFLOAT4 savedColour = colour;
  CDlgColorSet256 dlg(this);
  // The editor reads four floats from here: x, y, z and w serve as red, green, blue and alpha. It
  // is the only colour target set, so the editor also loads its positions from it.
  dlg.m_pfColor2 = &colour.x;
  dlg.m_pnOnOff = onOff;
  dlg.m_pWndRedraw = m_pWndRedraw;
  dlg.m_strTitle = title;
  if (dlg.DoModal() != IDOK) colour = savedColour;
  if (onOff) {
    // The editor's "Turn On" is this dialog's "Light on": show what it left.
    m_bLightOn = *onOff;
    showControls();
  }
}

void CDlgLightSetup::OnDiffuse() {
  if (MeLIGHT11* light = currentLight()) editColour(light->Diffuse, &light->bOnOff, "Set diffuse color for lights");
}

void CDlgLightSetup::OnSpecular() {
  if (MeLIGHT11* light = currentLight()) editColour(light->Specular, &light->bOnOff, "Set specular color for light");
}

void CDlgLightSetup::OnAmbient() {
  if (MeLIGHT11* light = currentLight()) editColour(light->Ambient, &light->bOnOff, "Set ambient color for light");
}

// Needs only the light set, as this colour is shared by all its lights.
void CDlgLightSetup::OnGlobalAmbient() {
  if (m_pLight) editColour(m_pLight->m_light.globalAmbient, nullptr, "Set Global Ambient Light");
}

// Serves both buttons. The editor changes the light while it is open, so both vectors are copied
// first, w included, and both go back unless it ends with OK.
void CDlgLightSetup::OnPositionDirection() {
  MeLIGHT11* light = currentLight();
  if (!light) return;
  const XMFLOAT4 position = light->Position, direction = light->Direction;
  if (runTranslateSetup(&light->Position, &light->Direction, CString("Set position for light ")) != IDOK) {
    light->Position = position;
    light->Direction = direction;
  }
}

// The camera is moved only after OK, and only if linked; a cancelled edit restores the eye and
// never touches the camera.
void CDlgLightSetup::OnEyePosition() {
  if (!m_pLight) return;
  XMFLOAT4& eye = m_pLight->m_light.eyePosition;
  const XMFLOAT4 saved = eye;
  if (runTranslateSetup(&eye, nullptr, CString("Set Eye Position for computing light ")) != IDOK) {
    eye = saved;
  } else if (m_bLinkCamera) {
    linkEyeToCamera();
  }
}

namespace {

// The position editor on copies of a light's x, y and z: every "Apply" and spin step hands them
// on to the light (w stays as it is), so the view follows the edit while the editor is open.
class LightTranslateSetup : public CDlgTranslateSetup {
 public:
  // The position must not be null, as it is read here; a null direction gives a zero copy that is
  // never handed to the base class. The base class gets pointers to m_p and m_d, which live as
  // long as the dialog.
  LightTranslateSetup(CWnd* parent, XMFLOAT4* position, XMFLOAT4* direction)
      : CDlgTranslateSetup(parent), m_position(position), m_direction(direction),
        m_p(position->x, position->y, position->z),
        m_d(direction ? XMFLOAT3(direction->x, direction->y, direction->z) : XMFLOAT3()) {
    m_pPositionB = &m_p;
    m_pDirectionA = direction ? &m_d : nullptr;
  }

 protected:
  void onTargetsWritten() override {
    *m_position = XMFLOAT4(m_p.x, m_p.y, m_p.z, m_position->w);
    // Without a direction, as for the eye position, only the position is written.
    if (m_direction) *m_direction = XMFLOAT4(m_d.x, m_d.y, m_d.z, m_direction->w);
  }

 private:
  XMFLOAT4* m_position;
  XMFLOAT4* m_direction;
  XMFLOAT3 m_p, m_d;
};

}  // namespace

// Undoes nothing itself: the caller keeps the old vectors and compares the result with IDOK.
INT_PTR CDlgLightSetup::runTranslateSetup(XMFLOAT4* position, XMFLOAT4* direction, const CString& title) {
  LightTranslateSetup dlg(this, position, direction);
  dlg.m_pWnd = m_pWndRedraw;
  dlg.m_strTitle = title;
  return dlg.DoModal();
}

// The view is redrawn only if all fields parsed; otherwise the light has not changed.
void CDlgLightSetup::OnApply() {
  if (applyControls()) redraw();
}

void CDlgLightSetup::OnUpdate() { resetControls(); }
