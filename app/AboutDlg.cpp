// The About box.
#include "app/AboutDlg.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Link.h"
#include "afxui/Shell.h"
#include "afxui/WinApp.h"

#include <ctime>

namespace {

using afxui::Control;

// Shows the About box and opens the maker's pages from it. The template registered under
// CAboutDlg::IDD lays out empty texts, which DoDataExchange fills from the dialog's strings. The
// constructor sets the notice and contact; OnInitDialog then sets the platform and version and
// pushes them to the controls with UpdateData(FALSE). The links and the bug button read their
// target through setting() at each click, and do nothing when it is empty.
enum : UINT {
  IDC_NOTICE = 257,
  IDC_CONTACT = 259,
  IDC_VERSION = 260,
  IDC_NEW_VERSION = 394,
  IDC_REPORT_BUG = 395,
  IDC_COMMENTS = 396,
};

const afxui::DialogTemplateRegistration registerAbout({
    .id = CAboutDlg::IDD,
    .caption = "About Soravex ",
    .cx = 236,
    .cy = 120,
    .controls = {{IDC_VERSION, Control::Text, "", 40, 10, 180, 32},
                 {IDC_NOTICE, Control::Text, "", 40, 46, 180, 24},
                 {IDC_CONTACT, Control::Text, "", 40, 72, 180, 10},
                 {IDC_NEW_VERSION, Control::Link, "<a>Get New Version</a>", 40, 86, 80, 10},
                 {IDC_COMMENTS, Control::Link, "<a>Suggestion & Comments</a>", 125, 86, 95, 10},
                 {IDC_REPORT_BUG, Control::PushButton, "Report Bug", 40, 100, 60, 14},
                 {IDOK, Control::DefPushButton, "OK", 170, 100, 50, 14}},
});

// The maker's pages are settings of the program (section "About").
CString setting(const char16_t* key) {
  // Without an application object the result is an empty string, which the handlers below treat
  // the same as a key that is not set.
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(u"About", key, u"") : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_NOTIFY(NM_CLICK, IDC_NEW_VERSION, &CAboutDlg::onNewVersion)
  ON_NOTIFY(NM_CLICK, IDC_COMMENTS, &CAboutDlg::onComments)
  ON_BN_CLICKED(IDC_REPORT_BUG, &CAboutDlg::onReportBug)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg()
    : CDialog(IDD),
      m_strNotice(u"Soravex: a workstation for MEG, EEG, MCG and MRI/CT."),
      m_strContact(setting(u"Contact")) {}

// Builds four lines, with no zero padding in the date: "(Linux 64 bits)", 2024, 3, 5 ends in "2024
// 3 5", and three unknown parts end in "0 0 0". The %s arguments are passed as pointers from
// GetString(); the temporary CString lives until the Format call has returned.
CString CAboutDlg::versionText(const CString& platform, int year, int month, int day) {
  CString date;
  date.Format(u"%d %d %d", year, month, day);
  CString text;
  text.Format(u"Soravex\n%s \n%s \n%s", CString(u"Research Ed").GetString(), platform.GetString(), date.GetString());
  return text;
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The platform the program runs on: "(Windows 64 bits)" would be plainly wrong here.
  m_strPlatform = u"(Linux 64 bits)";
  // Today's date, not the build's.
  const std::time_t now = std::time(nullptr);
  // localtime_r counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3. It
  // returns null when the time cannot be converted, and then all three parts are passed as 0.
  std::tm local{};
  const bool known = localtime_r(&now, &local) != nullptr;
  m_strVersion = versionText(m_strPlatform, known ? local.tm_year + 1900 : 0, known ? local.tm_mon + 1 : 0,
                             known ? local.tm_mday : 0);
  UpdateData(FALSE);
  return TRUE;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NOTICE, m_strNotice);
  DDX_Text(pDX, IDC_CONTACT, m_strContact);
  DDX_Text(pDX, IDC_VERSION, m_strVersion);
}

void CAboutDlg::onNewVersion(NMHDR*, LRESULT* result) {
  const CString page = setting(u"Download");
  if (!page.IsEmpty()) ShellExecute(GetSafeHwnd(), u"open", page.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  if (result) *result = 0;
}

void CAboutDlg::onComments(NMHDR*, LRESULT* result) {
  const CString contact = setting(u"Contact");
  if (!contact.IsEmpty())
    ShellExecute(GetSafeHwnd(), u"open", (CString(u"mailto:") + contact).GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  if (result) *result = 0;
}

// The mail goes out as a mailto link, so blanks in the subject must be escaped: "(Linux 64 bits) "
// becomes "(Linux%2064%20bits)%20". In the body, %0D%0A is a line break. m_strPlatform is filled
// by OnInitDialog, before the button can be pressed.
void CAboutDlg::onReportBug() {
  const CString contact = setting(u"Contact");
  if (contact.IsEmpty()) return;
  // The subject is the platform, the body begins with the line the maker asks for.
  CString subject = m_strPlatform + u" ";
  subject.Replace(u" ", u"%20");
  const CString mail = CString(u"mailto:") + contact + u"?subject=" + subject + u"&body=Here%20are%20the%20bugs:%0D%0A";
  ShellExecute(GetSafeHwnd(), u"open", mail.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}
