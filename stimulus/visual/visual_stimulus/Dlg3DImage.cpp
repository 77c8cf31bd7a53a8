// The dialog of the planned 3D image stimulus: its template; its buttons do nothing.
#include "stimulus/visual/visual_stimulus/Dlg3DImage.h"

#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

namespace {

using afxui::Control;

// Registers the dialog's layout under IDD_DLG_3D_IMAGE during static initialisation, and
// implements the dialog class that is opened with that id. Data moves between the edits and the
// integer members in DoDataExchange, which the framework runs when the dialog opens and when OK is
// pressed. Of the push buttons besides OK and Cancel, only Basic Setup has a handler, and it
// passes the click on to the object behind m_pPara.
const afxui::DialogTemplateRegistration register3DImage({
    .id = IDD_DLG_3D_IMAGE,
    .caption = "",
    .cx = 260,
    .cy = 150,
    .controls = {
        {IDC_BUTTON_3D_START, Control::PushButton, "Start", 7, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_LOAD_MESH, Control::PushButton, "load mesh", 61, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_LOAD_IMAGE, Control::PushButton, "load image", 115, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_FILE, Control::PushButton, "3D file", 169, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_CUBE, Control::PushButton, "Cube", 7, 25, 40, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_SPHERE, Control::PushButton, "Sphere", 51, 25, 40, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_CONE, Control::PushButton, "Cone", 95, 25, 40, 14, WS_TABSTOP},
        {IDC_BUTTON_3D_ROD, Control::PushButton, "Rod", 139, 25, 40, 14, WS_TABSTOP},
        {0, Control::Text, "Trials", 7, 47, 40, 8},
        {IDC_EDIT_3D_TRIALS, Control::Edit, "", 50, 45, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Present time", 100, 47, 45, 8},
        {IDC_EDIT_3D_PRESENT_TIME, Control::Edit, "", 150, 45, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Rotation", 7, 67, 40, 8},
        {IDC_EDIT_3D_ROTATE_X, Control::Edit, "", 50, 65, 30, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_3D_ROTATE_Y, Control::Edit, "", 84, 65, 30, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_3D_ROTATE_Z, Control::Edit, "", 118, 65, 30, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Steps", 7, 87, 40, 8},
        {IDC_EDIT_3D_STEPS, Control::Edit, "", 50, 85, 30, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Range", 100, 87, 40, 8},
        {IDC_EDIT_3D_RANGE_MAX, Control::Edit, "", 150, 85, 30, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_3D_RANGE_MIN, Control::Edit, "", 184, 85, 30, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_3D_BASIC_SETUP, Control::PushButton, "Basic Setup", 7, 129, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 150, 129, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 204, 129, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlg3DImage, CDialog)

BEGIN_MESSAGE_MAP(CDlg3DImage, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_3D_BASIC_SETUP, &CDlg3DImage::OnBasicSetup)
END_MESSAGE_MAP()

CDlg3DImage::CDlg3DImage(CWnd* parent) : CDialog(IDD, parent) {}

// The default destructor does not delete m_pPara, so the dialog never owns that object.
CDlg3DImage::~CDlg3DImage() = default;

// Serves both directions: pDX decides whether members fill the controls or the controls fill the
// members. Each id used here must also exist in the template above.
void CDlg3DImage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Only these five buttons are tied to a CButton member; Start, load mesh and load image have
  // none.
  DDX_Control(pDX, IDC_BUTTON_3D_SPHERE, m_btnSphere);
  DDX_Control(pDX, IDC_BUTTON_3D_ROD, m_btnRod);
  DDX_Control(pDX, IDC_BUTTON_3D_FILE, m_btn3DFile);
  DDX_Control(pDX, IDC_BUTTON_3D_CUBE, m_btnCube);
  DDX_Control(pDX, IDC_BUTTON_3D_CONE, m_btnCone);
  // The members are integers that begin at 0, so untouched edits open showing 0.
  DDX_Text(pDX, IDC_EDIT_3D_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_EDIT_3D_PRESENT_TIME, m_nPresentTime);
  DDX_Text(pDX, IDC_EDIT_3D_ROTATE_X, m_nRotateX);
  DDX_Text(pDX, IDC_EDIT_3D_ROTATE_Y, m_nRotateY);
  DDX_Text(pDX, IDC_EDIT_3D_ROTATE_Z, m_nRotateZ);
  DDX_Text(pDX, IDC_EDIT_3D_STEPS, m_nSteps);
  DDX_Text(pDX, IDC_EDIT_3D_RANGE_MAX, m_nRangeMax);
  DDX_Text(pDX, IDC_EDIT_3D_RANGE_MIN, m_nRangeMin);
}

BOOL CDlg3DImage::OnInitDialog() {
  // The base call comes first because it attaches the buttons and fills the edits through
  // DoDataExchange.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDD_DLG_3D_IMAGE), TRUE);
  // TRUE leaves it to the dialog manager to set the first focus.
  return TRUE;
}

void CDlg3DImage::OnBasicSetup() {
  // While m_pPara is null the click has no effect.
  if (m_pPara) m_pPara->showBasicStimSetup(false);
}
