// The log settings dialog: folder, file name and the recording switch.
#include "DlgLogConfigAcq.h"

#include "afxui/CommonDialogs.h"

namespace {

using D = CDlgLogConfigAcq;

// The two labels share the id -1 because no code addresses them.
const afxui::DialogTemplateRegistration registerLogConfig({
    .id = D::IDD,
    .caption = "Log Configuration for Acquisition",
    .cx = 250, .cy = 96, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::kIdSetupFile, afxui::Control::PushButton, "Setup file", 7, 7, 60, 14, WS_TABSTOP},
        {D::kIdRecord, afxui::Control::CheckBox, "Record Log File", 80, 9, 90, 10, WS_TABSTOP},
        {-1, afxui::Control::Text, "File Folder", 7, 30, 50, 8},
        {D::kIdFolder, afxui::Control::Edit, "", 60, 28, 183, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
        {-1, afxui::Control::Text, "File Name", 7, 50, 50, 8},
        {D::kIdFileName, afxui::Control::Edit, "", 60, 48, 183, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 139, 75, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 193, 75, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgLogConfigAcq, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgLogConfigAcq, CDialogEx)
  ON_BN_CLICKED(CDlgLogConfigAcq::kIdSetupFile, &CDlgLogConfigAcq::OnSetupFile)
END_MESSAGE_MAP()

CDlgLogConfigAcq::CDlgLogConfigAcq(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgLogConfigAcq::~CDlgLogConfigAcq() = default;

void CDlgLogConfigAcq::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, kIdRecord, m_nRecord);
  DDX_Text(pDX, kIdFolder, m_strFolder);
  DDX_Text(pDX, kIdFileName, m_strFileName);
}

BOOL CDlgLogConfigAcq::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIdIcon), TRUE);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgLogConfigAcq::OnSetupFile() {
  // The recording tick and typed text are read first; the UpdateData(FALSE) at the end would
  // otherwise reset them to the old field values.
  UpdateData(TRUE);
  // FALSE asks for the save form of the dialog, so the log file need not exist yet, and choosing
  // an existing one brings up the overwrite question.
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  m_strFileName = dlg.GetFileName();
  m_strFilePath = path;
  // The folder is the path up to its last separator: taking the name out of the whole path
  // would also cut it out of folder names that contain it.
  const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  // The separator stays in the folder: for "/data/run1" the slash is at 5 and Left(6) gives
  // "/data/". Without a separator the folder becomes empty.
  m_strFolder = slash >= 0 ? path.Left(slash + 1) : CString();
  // Only the path gets the extension: "/data/run1" becomes "/data/run1.doc" while m_strFileName
  // stays "run1".
  if (m_strFilePath.Find(".doc") < 0) m_strFilePath += CString(".doc");
  UpdateData(FALSE);
}

// The fields are left for the caller to read after DoModal. m_strFilePath is not rebuilt from a
// folder or name typed by hand; it keeps what "Setup file" last gave.
void CDlgLogConfigAcq::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}
