// The "Log file setup" dialog's template and the choice of the log file.
#include "stimulus/items/stimulus_general/DlgSetupLogfile.h"
#include "stimulus/items/stimulus_general/DlgBasicStimulationSetup.h"

namespace {

// Collects a log folder, a file name and a record flag, typed by hand or taken from a save-file
// dialog. The results stay in the members, which the caller can read after DoModal. There is no
// OnOK here, so the inherited one runs DoDataExchange through UpdateData and closes the dialog.
const afxui::DialogTemplateRegistration registerSetupLogfile({
    .id = IDD_DLG_SETUP_LOGFILE,
    .caption = "Log file setup",
    .cx = 197,
    .cy = 129,
    .controls = {
        {IDC_BUTTON_SETUP_LOGFILE, afxui::Control::PushButton, "Setup file", 7, 7, 60, 14, WS_TABSTOP},
        {0, afxui::Control::Text, "File Folder", 7, 28, 60, 8},
        {IDC_EDIT_SETUP_LOGFILE_FOLDER, afxui::Control::Edit, "", 7, 38, 183, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "File Name", 7, 57, 60, 8},
        {IDC_EDIT_SETUP_LOGFILE_NAME, afxui::Control::Edit, "", 7, 67, 183, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_SETUP_LOGFILE_RECORD, afxui::Control::CheckBox, "Record Log File", 7, 88, 100, 10, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 83, 108, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 140, 108, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupLogfile, CDialog)

BEGIN_MESSAGE_MAP(CDlgSetupLogfile, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_SETUP_LOGFILE, &CDlgSetupLogfile::OnSetupFile)
END_MESSAGE_MAP()

CDlgSetupLogfile::CDlgSetupLogfile(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSetupLogfile::~CDlgSetupLogfile() = default;

BOOL CDlgSetupLogfile::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_STIMULUS_GENERAL), TRUE);
  return TRUE;
}

void CDlgSetupLogfile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_SETUP_LOGFILE_FOLDER, m_strFolder);
  DDX_Text(pDX, IDC_EDIT_SETUP_LOGFILE_NAME, m_strFileName);
  DDX_Check(pDX, IDC_CHECK_SETUP_LOGFILE_RECORD, m_bRecordLogFile);
}

void CDlgSetupLogfile::OnSetupFile() {
  // Pulls the current edits and check state into the members first; otherwise the
  // UpdateData(FALSE) at the end would overwrite fresh input with old values.
  if (!UpdateData(TRUE)) return;
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() == IDOK) {
    m_strFileName = dlg.GetFileName();
    m_strFilePath = dlg.GetPathName();
    m_strFolder = m_strFilePath.Left(m_strFilePath.GetLength() - m_strFileName.GetLength());
    if (m_strFilePath.Find(".doc") < 0) m_strFilePath += CString(".doc");
  }
  UpdateData(FALSE);
}
