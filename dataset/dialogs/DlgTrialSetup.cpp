// The trial settings dialog: template and initialisation from the dataset's trial file.
#include "dataset/dialogs/DlgTrialSetup.h"

#include "dataset/megdata/MEGDataqv.h"

namespace {

// Shows one trial's file name and path in two edit boxes. Initialisation fills the members from
// the dataset, and OK's exchange brings the edited texts back into them for the caller to read.
// Nothing here writes to the dataset, so acting on a new name is left to the caller.
const afxui::DialogTemplateRegistration registerTrialSetup({
    .id = CDlgTrialSetup::IDD,
    .caption = "Trial Settings",
    .cx = 268,
    .cy = 117,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {CDlgTrialSetup::IDC_TRIAL_NAME, afxui::Control::Edit, "", 14, 16, 116, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Trial Name", 140, 19, 85, 8},
        {CDlgTrialSetup::IDC_TRIAL_PATH, afxui::Control::Edit, "", 14, 42, 116, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Trial File Path", 140, 45, 85, 8},
        {IDOK, afxui::Control::DefPushButton, "OK", 28, 96, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 125, 96, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTrialSetup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTrialSetup, CDialogEx)
END_MESSAGE_MAP()

CDlgTrialSetup::CDlgTrialSetup(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgTrialSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_TRIAL_NAME, m_strTrialName);
  DDX_Text(pDX, IDC_TRIAL_PATH, m_strTrialPath);
}

BOOL CDlgTrialSetup::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TRIAL)), TRUE);
  // Without a dataset, texts the caller put into the members stay and are shown.
  if (m_pDataset) {
    m_strTrialPath = m_pDataset->getTrialFilePath(m_nTrialIndex);
    m_strTrialName = m_pDataset->getTrialFileName(m_nTrialIndex);
  }
  // The base call had already shown the members before they were filled, so a second exchange is
  // needed.
  UpdateData(FALSE);
  return TRUE;
}
