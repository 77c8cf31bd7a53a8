// The 3D parameter dialog: its template, the fields bound to the buffer's set records, Test
// and Stop.
#include "stimulus/sound/SoundDeck/DlgDS3Dparameterqv.h"

#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"

namespace {

using afxui::Control;

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerParameters({
    .id = IDD_DLG_DS3D_PARAMETER,
    .caption = "Direct sound 3D buffer information",
    .cx = 400,
    .cy = 286,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::GroupBox, "3D buffer", 7, 4, 188, 250},
        {0, Control::Text, "Position", 14, 16, 60, 8},
        {0, Control::Text, "X (meter)", 14, 28, 50, 8},
        {IDC_EDIT_DS3D_POS_X, Control::Edit, "", 80, 26, 50, 12, kEdit},
        {0, Control::Text, "Y(meter)", 14, 42, 50, 8},
        {IDC_EDIT_DS3D_POS_Y, Control::Edit, "", 80, 40, 50, 12, kEdit},
        {0, Control::Text, "Z(meter)", 14, 56, 50, 8},
        {IDC_EDIT_DS3D_POS_Z, Control::Edit, "", 80, 54, 50, 12, kEdit},
        {0, Control::Text, "Maximum distance", 14, 70, 64, 8},
        {IDC_EDIT_DS3D_MAX_DISTANCE, Control::Edit, "", 80, 68, 50, 12, kEdit},
        {0, Control::Text, "Minimum distance", 14, 84, 64, 8},
        {IDC_EDIT_DS3D_MIN_DISTANCE, Control::Edit, "", 80, 82, 50, 12, kEdit},
        {0, Control::Text, "Velocity", 14, 98, 60, 8},
        {0, Control::Text, "X (meter/sec)", 14, 110, 60, 8},
        {IDC_EDIT_DS3D_VEL_X, Control::Edit, "", 80, 108, 50, 12, kEdit},
        {0, Control::Text, "Y (meter/sec)", 14, 124, 60, 8},
        {IDC_EDIT_DS3D_VEL_Y, Control::Edit, "", 80, 122, 50, 12, kEdit},
        {0, Control::Text, "Z (meter/sec)", 14, 138, 60, 8},
        {IDC_EDIT_DS3D_VEL_Z, Control::Edit, "", 80, 136, 50, 12, kEdit},
        {0, Control::Text, "Cone orientation", 14, 152, 64, 8},
        {IDC_EDIT_DS3D_CONE_X, Control::Edit, "", 80, 150, 34, 12, kEdit},
        {IDC_EDIT_DS3D_CONE_Y, Control::Edit, "", 117, 150, 34, 12, kEdit},
        {IDC_EDIT_DS3D_CONE_Z, Control::Edit, "", 154, 150, 34, 12, kEdit},
        {0, Control::Text, "Cone angle inside", 14, 168, 64, 8},
        {IDC_EDIT_DS3D_CONE_INSIDE, Control::Edit, "", 80, 166, 50, 12, kEdit},
        {0, Control::Text, "Cone angle outside", 14, 182, 64, 8},
        {IDC_EDIT_DS3D_CONE_OUTSIDE, Control::Edit, "", 80, 180, 50, 12, kEdit},
        {0, Control::Text, "Cone valume outside", 14, 196, 64, 8},
        {IDC_EDIT_DS3D_CONE_VOLUME, Control::Edit, "", 80, 194, 50, 12, kEdit},
        {0, Control::Text, "Processing mode ", 14, 212, 64, 8},
        {IDC_COMBO_DS3D_MODE, Control::DropDownList, "", 80, 210, 80, 60, WS_VSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "3D listener", 202, 4, 190, 250},
        {0, Control::Text, "Position", 209, 16, 60, 8},
        {0, Control::Text, "X (meter)", 209, 28, 50, 8},
        {IDC_EDIT_DS3D_LISTENER_POS_X, Control::Edit, "", 275, 26, 50, 12, kEdit},
        {0, Control::Text, "Y(meter)", 209, 42, 50, 8},
        {IDC_EDIT_DS3D_LISTENER_POS_Y, Control::Edit, "", 275, 40, 50, 12, kEdit},
        {0, Control::Text, "Z(meter)", 209, 56, 50, 8},
        {IDC_EDIT_DS3D_LISTENER_POS_Z, Control::Edit, "", 275, 54, 50, 12, kEdit},
        {0, Control::Text, "Distance factor", 209, 70, 64, 8},
        {IDC_EDIT_DS3D_DISTANCE_FACTOR, Control::Edit, "", 275, 68, 50, 12, kEdit},
        {0, Control::Text, "Rolloff factor", 209, 84, 64, 8},
        {IDC_EDIT_DS3D_ROLLOFF_FACTOR, Control::Edit, "", 275, 82, 50, 12, kEdit},
        {0, Control::Text, "Velocity", 209, 98, 60, 8},
        {0, Control::Text, "X (meter/sec)", 209, 110, 60, 8},
        {IDC_EDIT_DS3D_LISTENER_VEL_X, Control::Edit, "", 275, 108, 50, 12, kEdit},
        {0, Control::Text, "Y (meter/sec)", 209, 124, 60, 8},
        {IDC_EDIT_DS3D_LISTENER_VEL_Y, Control::Edit, "", 275, 122, 50, 12, kEdit},
        {0, Control::Text, "Z (meter/sec)", 209, 138, 60, 8},
        {IDC_EDIT_DS3D_LISTENER_VEL_Z, Control::Edit, "", 275, 136, 50, 12, kEdit},
        {0, Control::Text, "Top", 209, 152, 60, 8},
        {IDC_EDIT_DS3D_TOP_X, Control::Edit, "", 275, 150, 34, 12, kEdit},
        {IDC_EDIT_DS3D_TOP_Y, Control::Edit, "", 312, 150, 34, 12, kEdit},
        {IDC_EDIT_DS3D_TOP_Z, Control::Edit, "", 349, 150, 34, 12, kEdit},
        {0, Control::Text, "Front", 209, 168, 60, 8},
        {IDC_EDIT_DS3D_FRONT_X, Control::Edit, "", 275, 166, 34, 12, kEdit},
        {IDC_EDIT_DS3D_FRONT_Y, Control::Edit, "", 312, 166, 34, 12, kEdit},
        {IDC_EDIT_DS3D_FRONT_Z, Control::Edit, "", 349, 166, 34, 12, kEdit},
        {0, Control::Text, "Doppler factor", 209, 182, 64, 8},
        {IDC_EDIT_DS3D_DOPPLER_FACTOR, Control::Edit, "", 275, 180, 50, 12, kEdit},
        {IDC_BUTTON_DS3D_TEST, Control::PushButton, "Test", 40, 264, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_DS3D_STOP, Control::PushButton, "Stop", 110, 264, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 230, 264, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 300, 264, 50, 14, WS_TABSTOP},
    }});

const char* const kModes[] = {"Normal", "Head relative", "Disable"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDS3Dparameterqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgDS3Dparameterqv, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_DS3D_TEST, &CDlgDS3Dparameterqv::OnTest)
  ON_BN_CLICKED(IDC_BUTTON_DS3D_STOP, &CDlgDS3Dparameterqv::OnStop)
END_MESSAGE_MAP()

CDlgDS3Dparameterqv::CDlgDS3Dparameterqv(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDS3Dparameterqv::~CDlgDS3Dparameterqv() = default;

void CDlgDS3Dparameterqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (!m_pDirectSnd3DBuff) return;
  DS3DBUFFER& b = m_pDirectSnd3DBuff->getSet3DBufferParam();
  DS3DLISTENER& l = m_pDirectSnd3DBuff->getSetListenerParam();
  DDX_Text(pDX, IDC_EDIT_DS3D_POS_X, b.vPosition.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_POS_Y, b.vPosition.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_POS_Z, b.vPosition.z);
  DDX_Text(pDX, IDC_EDIT_DS3D_MAX_DISTANCE, b.flMaxDistance);
  DDX_Text(pDX, IDC_EDIT_DS3D_MIN_DISTANCE, b.flMinDistance);
  DDX_Text(pDX, IDC_EDIT_DS3D_VEL_X, b.vVelocity.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_VEL_Y, b.vVelocity.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_VEL_Z, b.vVelocity.z);
  DDX_Text(pDX, IDC_EDIT_DS3D_CONE_X, b.vConeOrientation.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_CONE_Y, b.vConeOrientation.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_CONE_Z, b.vConeOrientation.z);
  UINT inside = b.dwInsideConeAngle, outside = b.dwOutsideConeAngle;
  DDX_Text(pDX, IDC_EDIT_DS3D_CONE_INSIDE, inside);
  b.dwInsideConeAngle = inside;
  DDX_Text(pDX, IDC_EDIT_DS3D_CONE_OUTSIDE, outside);
  b.dwOutsideConeAngle = outside;
  int volume = static_cast<int>(b.lConeOutsideVolume);
  DDX_Text(pDX, IDC_EDIT_DS3D_CONE_VOLUME, volume);
  b.lConeOutsideVolume = volume;
  DDX_Text(pDX, IDC_EDIT_DS3D_LISTENER_POS_X, l.vPosition.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_LISTENER_POS_Y, l.vPosition.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_LISTENER_POS_Z, l.vPosition.z);
  DDX_Text(pDX, IDC_EDIT_DS3D_DISTANCE_FACTOR, l.flDistanceFactor);
  DDX_Text(pDX, IDC_EDIT_DS3D_ROLLOFF_FACTOR, l.flRolloffFactor);
  DDX_Text(pDX, IDC_EDIT_DS3D_LISTENER_VEL_X, l.vVelocity.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_LISTENER_VEL_Y, l.vVelocity.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_LISTENER_VEL_Z, l.vVelocity.z);
  DDX_Text(pDX, IDC_EDIT_DS3D_TOP_X, l.vOrientTop.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_TOP_Y, l.vOrientTop.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_TOP_Z, l.vOrientTop.z);
  DDX_Text(pDX, IDC_EDIT_DS3D_FRONT_X, l.vOrientFront.x);
  DDX_Text(pDX, IDC_EDIT_DS3D_FRONT_Y, l.vOrientFront.y);
  DDX_Text(pDX, IDC_EDIT_DS3D_FRONT_Z, l.vOrientFront.z);
  DDX_Text(pDX, IDC_EDIT_DS3D_DOPPLER_FACTOR, l.flDopplerFactor);
  DDV_MinMaxFloat(pDX, l.flDopplerFactor, 0.0f, 10.0f);
}

BOOL CDlgDS3Dparameterqv::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DS3D_MODE));
  if (modes) {
    for (const char* m : kModes) modes->AddString(CString(m));
    // The list starts at "Normal", whatever the stored mode.
    modes->SetCurSel(0);
  }
  return TRUE;
}

BOOL CDlgDS3Dparameterqv::saveFields() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!m_pDirectSnd3DBuff) return TRUE;
  const CString mode = GetDlgItemText(IDC_COMBO_DS3D_MODE);
  for (DWORD i = 0; i < 3; ++i)
    if (mode == CString(kModes[i])) m_pDirectSnd3DBuff->getSet3DBufferParam().dwMode = i;
  return TRUE;
}

void CDlgDS3Dparameterqv::OnTest() {
  if (!m_pDirectSnd3DBuff) return;
  m_pDirectSnd3DBuff->stopAudioStimDS3D();
  if (!saveFields()) return;
  m_pDirectSnd3DBuff->sendAudioStimDS3D();
}

void CDlgDS3Dparameterqv::OnStop() {
  if (m_pDirectSnd3DBuff) m_pDirectSnd3DBuff->stopAudioStimDS3D();
}

void CDlgDS3Dparameterqv::OnOK() {
  if (!saveFields()) return;
  EndDialog(IDOK);
}
