// The light dialogs: templates, the position's refresh and apply, the parameters' apply with
// its cut-off check, and the buttons that open the light's own editors.
#include "render3d/gl/DlgLightPosition.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "render3d/gl/GLViewRepaint.h"
#include "render3d/gl/GLightqv.h"

#include <cmath>

using afxui::Control;

namespace {

// Bound of the X, Y and Z up-down controls on either side of zero. It limits only those controls:
// the edits are read without a range check, so a typed 25000 still goes to the light.
constexpr int kPositionRange = 10000;

// An entry holds the id, kind, text, x, y, width, height and, where needed, the style. The edits
// sit 18 units apart (8, 26, 44, 62). W has no up-down control, so the spin code loops over three
// axes while the data exchange loops over four fields.
const afxui::DialogTemplateRegistration registerPosition({
    .id = IDD_GL_LIGHT_POSITION,
    .caption = "Light position",
    .cx = 170,
    .cy = 130,
    .controls = {
        {IDC_STATIC, Control::Text, "X", 7, 10, 8, 8},
        {CDlgLightPosition::IDC_X, Control::Edit, "", 18, 8, 60, 13, ES_AUTOHSCROLL},
        {CDlgLightPosition::IDC_SPIN_X, Control::Spin, "", 80, 8, 10, 13, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Y", 7, 28, 8, 8},
        {CDlgLightPosition::IDC_Y, Control::Edit, "", 18, 26, 60, 13, ES_AUTOHSCROLL},
        {CDlgLightPosition::IDC_SPIN_Y, Control::Spin, "", 80, 26, 10, 13, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Z", 7, 46, 8, 8},
        {CDlgLightPosition::IDC_Z, Control::Edit, "", 18, 44, 60, 13, ES_AUTOHSCROLL},
        {CDlgLightPosition::IDC_SPIN_Z, Control::Spin, "", 80, 44, 10, 13, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "W", 7, 64, 8, 8},
        {CDlgLightPosition::IDC_W, Control::Edit, "", 18, 62, 60, 13, ES_AUTOHSCROLL},
        {CDlgLightPosition::IDC_DIRECTIONAL, Control::CheckBox, "Directional light", 96, 10, 70, 10, WS_TABSTOP},
        {CDlgLightPosition::IDC_APPLY, Control::PushButton, "Apply", 96, 62, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 7, 108, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 113, 108, 50, 14, WS_TABSTOP},
    }});

// Ids need to be unique only inside one dialog: 126 and 127 are the Direction button and the spot
// check box here, but up-down controls in the position dialog. The labels and group boxes share
// IDC_STATIC because no code looks them up.
const afxui::DialogTemplateRegistration registerLights({
    .id = IDD_GL_LIGHTS_CTL,
    .caption = "Light parameters",
    .cx = 220,
    .cy = 170,
    .controls = {
        {CDlgLightsCtl::IDC_AMBIENT, Control::PushButton, "Ambient", 7, 7, 45, 14, WS_TABSTOP},
        {CDlgLightsCtl::IDC_DIFFUSE, Control::PushButton, "Diffuse", 7, 25, 45, 14, WS_TABSTOP},
        {CDlgLightsCtl::IDC_SPECULAR, Control::PushButton, "Specular", 7, 43, 45, 14, WS_TABSTOP},
        {CDlgLightsCtl::IDC_POSITION, Control::PushButton, "Position", 7, 61, 45, 14, WS_TABSTOP},
        {CDlgLightsCtl::IDC_DIRECTION, Control::PushButton, "Direction", 7, 79, 45, 14, WS_TABSTOP},
        {CDlgLightsCtl::IDC_LIGHT_ON, Control::CheckBox, "Light on", 7, 100, 45, 10, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Attenuation", 60, 5, 153, 60},
        {IDC_STATIC, Control::Text, "Constant", 66, 18, 40, 8},
        {CDlgLightsCtl::IDC_CONSTANT, Control::Edit, "", 110, 16, 60, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Linear", 66, 32, 40, 8},
        {CDlgLightsCtl::IDC_LINEAR, Control::Edit, "", 110, 30, 60, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Quadratic", 66, 46, 40, 8},
        {CDlgLightsCtl::IDC_QUADRATIC, Control::Edit, "", 110, 44, 60, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Spot light", 60, 68, 153, 60},
        {CDlgLightsCtl::IDC_SPOT_ENABLE, Control::CheckBox, "Enable", 66, 80, 40, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Spot cutoff", 66, 96, 40, 8},
        {CDlgLightsCtl::IDC_SPOT_CUTOFF, Control::Edit, "", 110, 94, 60, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Exponent", 66, 110, 40, 8},
        {CDlgLightsCtl::IDC_EXPONENT, Control::Edit, "", 110, 108, 60, 13, ES_AUTOHSCROLL},
        {CDlgLightsCtl::IDC_APPLY, Control::PushButton, "Apply", 7, 148, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 106, 148, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 163, 148, 50, 14, WS_TABSTOP},
    }});

// A coordinate as a whole number for the edits and up-down controls, held in the controls'
// range (converting a value beyond an int is undefined).
int wholeOf(double v) {
  // Tested first because fmin and fmax skip a NaN and return their other argument; without this
  // line a NaN would come out as 2147483647.
  if (std::isnan(v)) return 0;
  // The clamp comes before the cast, and the cast cuts toward zero: 2.7 gives 2, -2.7 gives -2 and
  // 3e9 gives 2147483647. Both limits are exact in a double.
  return static_cast<int>(std::fmax(-2147483648.0, std::fmin(2147483647.0, v)));
}

}  // namespace

// m_value and m_directional stand between the light and the controls: refresh fills them from the
// light and shows them, apply reads them back and stores them. This code keeps no copy of the
// light's earlier state, so an applied value cannot be taken back from here.
IMPLEMENT_DYNAMIC(CDlgLightPosition, CDialog)

BEGIN_MESSAGE_MAP(CDlgLightPosition, CDialog)
  ON_BN_CLICKED(CDlgLightPosition::IDC_APPLY, &CDlgLightPosition::OnApply)
  ON_BN_CLICKED(CDlgLightPosition::IDC_DIRECTIONAL, &CDlgLightPosition::OnDirectional)
  ON_NOTIFY(UDN_DELTAPOS, CDlgLightPosition::IDC_SPIN_X, &CDlgLightPosition::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgLightPosition::IDC_SPIN_Y, &CDlgLightPosition::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgLightPosition::IDC_SPIN_Z, &CDlgLightPosition::OnDeltaposSpin)
END_MESSAGE_MAP()

CDlgLightPosition::CDlgLightPosition(CWnd* parent) : CDialog(IDD, parent), m_strTitle("Set light position") {}

// The order of ids must follow m_value (x, y, z, w). The fields are ints, so an entry that is not
// a whole number fails the exchange and makes UpdateData(TRUE) return FALSE.
void CDlgLightPosition::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  const int ids[4] = {IDC_X, IDC_Y, IDC_Z, IDC_W};
  for (int i = 0; i < 4; ++i) DDX_Text(pDX, ids[i], m_value[i]);
  DDX_Check(pDX, IDC_DIRECTIONAL, m_directional);
}

BOOL CDlgLightPosition::OnInitDialog() {
  CDialog::OnInitDialog();
  // The range is set before refresh, because a standard up-down control holds a position to the
  // range it has at that moment.
  for (int id : {IDC_SPIN_X, IDC_SPIN_Y, IDC_SPIN_Z})
    static_cast<CSpinButtonCtrl*>(GetDlgItem(id))->SetRange32(-kPositionRange, kPositionRange);
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  refresh();
  return TRUE;
}

// The arrow handler takes the coordinate from the control's own position, so the positions have to
// follow m_value whenever it changes. Otherwise the next arrow would start from an outdated
// number.
void CDlgLightPosition::setSpins() {
  const int ids[3] = {IDC_SPIN_X, IDC_SPIN_Y, IDC_SPIN_Z};
  for (int i = 0; i < 3; ++i) static_cast<CSpinButtonCtrl*>(GetDlgItem(ids[i]))->SetPos(m_value[i]);
}

// Without a light the members keep their values and are simply shown again. The up-down controls
// are set last, from the same m_value the edits have just received.
void CDlgLightPosition::refresh() {
  if (light) {
    // In OpenGL a w of exactly 0 marks a directional light, whose x, y and z are a direction
    // instead of a place.
    m_directional = light->positionW == 0.0f;
    m_value[0] = wholeOf(light->position.x);
    m_value[1] = wholeOf(light->position.y);
    m_value[2] = wholeOf(light->position.z);
    m_value[3] = wholeOf(light->positionW);
  }
  UpdateData(FALSE);
  setSpins();
}

int CDlgLightPosition::apply(bool typedW) {
  // A field that does not parse ends the call before the light is touched, so the light never gets
  // half of the input.
  if (!UpdateData(TRUE)) return 0;
  if (light) {
    // The check box wins over the typed number. With 3 in the W edit, a checked box gives 0 in
    // either mode; unchecked, apply(true) gives 3 and apply(false) gives 1.
    light->positionW = m_directional ? 0.0f : typedW ? static_cast<float>(m_value[3]) : 1.0f;
    light->position = CGxyz(m_value[0], m_value[1], m_value[2]);
  }
  setSpins();
  glRepaintView(viewWindow);
  return 1;
}

// The dialog closes only after a successful apply, so a field that does not parse leaves it open
// with the entry still there to correct.
void CDlgLightPosition::OnOK() {
  if (apply(false)) EndDialog(IDOK);
}

// Serves the three up-down controls, with idFrom choosing the axis. The last branch can stand for
// Z because the message map routes just these three ids here. A result of 0 lets the control carry
// out its step.
void CDlgLightPosition::OnDeltaposSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The controls are read first so that m_directional is current when w is set below. An entry
  // that does not parse leaves the light as it was.
  if (!light || !UpdateData(TRUE)) return;
  const int pos = reinterpret_cast<NMUPDOWN*>(header)->iPos;
  CGxyz& p = light->position;
  (header->idFrom == IDC_SPIN_X ? p.x : header->idFrom == IDC_SPIN_Y ? p.y : p.z) = pos;
  light->positionW = m_directional ? 0.0f : 1.0f;
  // Reloads every field from the light, so numbers typed in other edits but not yet applied are
  // replaced.
  refresh();
}

// The members mirror the light's parameters while the dialog stays open. The light pointer can be
// exchanged meanwhile, so handlers use it at the moment of the click and test it for null; after
// an exchange, refresh has to run for the fields to show the new light.
IMPLEMENT_DYNAMIC(CDlgLightsCtl, CDialog)

BEGIN_MESSAGE_MAP(CDlgLightsCtl, CDialog)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_AMBIENT, &CDlgLightsCtl::OnAmbient)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_DIFFUSE, &CDlgLightsCtl::OnDiffuse)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_SPECULAR, &CDlgLightsCtl::OnSpecular)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_POSITION, &CDlgLightsCtl::OnPosition)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_DIRECTION, &CDlgLightsCtl::OnDirection)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_LIGHT_ON, &CDlgLightsCtl::OnLightOn)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_APPLY, &CDlgLightsCtl::OnApply)
  ON_BN_CLICKED(CDlgLightsCtl::IDC_SPOT_ENABLE, &CDlgLightsCtl::OnSpotEnable)
END_MESSAGE_MAP()

CDlgLightsCtl::CDlgLightsCtl(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgLightsCtl::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_LIGHT_ON, m_lightOn);
  DDX_Text(pDX, IDC_CONSTANT, m_constant);
  DDX_Text(pDX, IDC_LINEAR, m_linear);
  DDX_Text(pDX, IDC_QUADRATIC, m_quadratic);
  DDX_Check(pDX, IDC_SPOT_ENABLE, m_spotEnabled);
  DDX_Text(pDX, IDC_SPOT_CUTOFF, m_spotCutoff);
  // Must directly follow the cut-off's DDX_Text, as the check belongs to the control exchanged
  // last. It refuses numbers outside 0..180 when reading, so 200 makes UpdateData(TRUE) fail; 120
  // passes and is dealt with in apply.
  DDV_MinMaxDouble(pDX, m_spotCutoff, 0.0, 180.0);
  DDX_Text(pDX, IDC_EXPONENT, m_exponent);
}

BOOL CDlgLightsCtl::OnInitDialog() {
  CDialog::OnInitDialog();
  refresh();
  return TRUE;
}

void CDlgLightsCtl::refresh() {
  if (light) {
    m_lightOn = light->lightOn;
    m_constant = light->constantAttenuation;
    m_linear = light->linearAttenuation;
    m_quadratic = light->quadraticAttenuation;
    m_spotCutoff = light->spotCutoff;
    m_spotEnabled = light->spotEnabled;
    m_exponent = light->spotExponent;
  }
  // The light may be handed over before the window exists. The members are loaded even then, and
  // OnInitDialog calls refresh again to show them.
  if (GetSafeHwnd()) {
    UpdateData(FALSE);
    SetWindowText(m_strTitle);
  }
}

void CDlgLightsCtl::repaint() {
  glRepaintView(viewWindow);
}

int CDlgLightsCtl::apply() {
  if (!UpdateData(TRUE)) return 0;
  if (light) {
    light->constantAttenuation = static_cast<float>(m_constant);
    light->linearAttenuation = static_cast<float>(m_linear);
    light->quadraticAttenuation = static_cast<float>(m_quadratic);
    light->spotEnabled = m_spotEnabled;
    light->spotExponent = static_cast<float>(m_exponent);
    // OpenGL accepts a spot cut-off of 0..90, or the special value 180 for light in all
    // directions. So 90 and 180 pass unchanged, while 120 is reported and replaced by 90.
    if (m_spotCutoff > 90.0 && m_spotCutoff != 180.0) {
      AfxMessageBox("Cut off value: 0  - 90");
      m_spotCutoff = 90.0;
      // Shows the corrected 90 in the edit. The other fields are unaffected, since their members
      // were read from the controls just above.
      UpdateData(FALSE);
    }
    light->spotCutoff = static_cast<float>(m_spotCutoff);
    // Last, so that OpenGL gets the new parameters.
    light->setLightOn(m_lightOn);
  }
  repaint();
  return 1;
}

// This handler and the four after it pass the click to the light's own editor, together with the
// window to repaint. They do not read this dialog's fields, so typed numbers stay unapplied.
void CDlgLightsCtl::OnAmbient() {
  if (light) light->setLightAmbient(viewWindow);
}

void CDlgLightsCtl::OnDiffuse() {
  if (light) light->setLightDiffuse(viewWindow);
}

void CDlgLightsCtl::OnSpecular() {
  if (light) light->setLightSpecular(viewWindow);
}

void CDlgLightsCtl::OnPosition() {
  if (light) light->setLightPosition(viewWindow);
}

void CDlgLightsCtl::OnDirection() {
  if (light) light->setLightSpotDirect(viewWindow);
}

// UpdateData reads and checks all fields, so a number that does not parse also blocks the switch.
// Of what was read, only the switch goes to the light; the numbers wait for an apply.
void CDlgLightsCtl::OnLightOn() {
  if (!UpdateData(TRUE)) return;
  if (light) light->setLightOn(m_lightOn);
  repaint();
}

// apply comes first, since it stores the check box in light->spotEnabled, which the next test
// reads. When the spot is now off, setSpotDefault changes the light after apply has already
// repainted, hence the second repaint, and refresh brings the resulting values into the edits.
void CDlgLightsCtl::OnSpotEnable() {
  if (!apply()) return;
  if (light && !light->spotEnabled) light->setSpotDefault();
  repaint();
  refresh();
}
