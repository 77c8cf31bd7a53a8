// Link controls and ShellExecute: a click on a link tells the dialog which link it was, and
// what the dialog opens goes to the desktop's opener (a recorder here).
#include "afxui/Link.h"

#include "afxui/Dialog.h"
#include "afxui/Shell.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : int { IDD_LINKS = 9051, IDC_LINKS = 394, IDC_PLAIN = 396 };

// Built during static initialization, so the template is registered before a test creates the
// dialog. The first control mixes an anchor with an address and one with only an id; the second
// has angle brackets but no anchor.
const afxui::DialogTemplateRegistration registerLinks({
    .id = IDD_LINKS,
    .caption = "Links",
    .cx = 200,
    .cy = 80,
    .controls = {
        {IDC_LINKS, afxui::Control::Link,
         "Get the <a href=\"https://example.org/new\">New Version</a> or <a id=\"mail\">write to us</a> & more", 7, 7,
         180, 20},
        {IDC_PLAIN, afxui::Control::Link, "No links <here>", 7, 40, 180, 12},
    }});

class CLinksDlg : public CDialog {
 public:
  CLinksDlg() : CDialog(IDD_LINKS) {}
  // Holds its own UTF-8 copies of the strings, so a test can compare them after the notification
  // has ended.
  struct Click {
    UINT id;
    int link;
    std::string linkId;
    std::string url;
  };
  std::vector<Click> clicks;
  // Keeps only the latest ShellExecute result. Starting at 0, it stays on the failure side of the
  // 32 limit until a click has been handled.
  INT_PTR opened = 0;

 protected:
  afx_msg void OnClickLink(NMHDR* header, LRESULT* result) {
    // NMLINK begins with an NMHDR, so this cast holds only for notifications sent by link
    // controls; map no other control's NM_CLICK to this handler.
    const auto* nm = reinterpret_cast<NMLINK*>(header);
    clicks.push_back({static_cast<UINT>(header->idFrom), nm->item.iLink, CString(nm->item.szID).toUtf8(),
                      CString(nm->item.szUrl).toUtf8()});
    // A link without an href arrives with an empty szUrl. Clicking link 1 therefore records an
    // empty url in clicks, yet the mailto address is what gets opened.
    const CString url = nm->item.szUrl[0] ? CString(nm->item.szUrl) : CString("mailto:team@example.org?subject=Hi");
    opened = reinterpret_cast<INT_PTR>(ShellExecute(m_hWnd, u"open", url.GetString(), nullptr, nullptr, SW_SHOWNORMAL));
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};

// Id 450 is in no template: it belongs to the control that ALinkMadeInCodeTellsItsParent creates,
// and the two must match for its click to arrive here.
BEGIN_MESSAGE_MAP(CLinksDlg, CDialog)
  ON_NOTIFY(NM_CLICK, IDC_LINKS, &CLinksDlg::OnClickLink)
  ON_NOTIFY(NM_CLICK, 450, &CLinksDlg::OnClickLink)
END_MESSAGE_MAP()

TEST(Links, AClickNamesTheLinkAndTheDialogOpensItsAddress) {
  testsupport::ShellRecorder shell;
  CLinksDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_LINKS));
  ASSERT_TRUE(afxui::input::clickLink(dlg, IDC_LINKS, 0));
  ASSERT_TRUE(afxui::input::clickLink(dlg, IDC_LINKS, 1));
  // Link indexes count from zero, so with two anchors 2 is the first one out of range.
  EXPECT_FALSE(afxui::input::clickLink(dlg, IDC_LINKS, 2));
  EXPECT_FALSE(afxui::input::clickLink(dlg, IDC_PLAIN, 0));  // a text in angle brackets is no link
  ASSERT_EQ(dlg.clicks.size(), 2u);
  EXPECT_EQ(dlg.clicks[0].id, static_cast<UINT>(IDC_LINKS));
  EXPECT_EQ(dlg.clicks[0].link, 0);
  EXPECT_EQ(dlg.clicks[0].url, "https://example.org/new");
  EXPECT_EQ(dlg.clicks[1].link, 1);
  EXPECT_EQ(dlg.clicks[1].linkId, "mail");
  EXPECT_EQ(dlg.clicks[1].url, "");
  // The two refused clicks added no request; only the handled ones reached the recorder.
  ASSERT_EQ(shell.requests().size(), 2u);
  EXPECT_EQ(shell.requests()[0].operation, CString("open"));
  EXPECT_EQ(shell.requests()[0].file, CString("https://example.org/new"));
  EXPECT_EQ(shell.requests()[1].file, CString("mailto:team@example.org?subject=Hi"));
  EXPECT_GT(dlg.opened, 32);

  // The window text is the markup; new markup brings new links; a disabled control is dead.
  CWnd* links = dlg.GetDlgItem(IDC_LINKS);
  CString text;
  links->GetWindowText(text);
  EXPECT_EQ(text.Left(9), CString("Get the <"));
  links->SetWindowText(u"<a href=\"https://example.org/bugs\">Bugs</a>");
  links->GetWindowText(text);
  EXPECT_EQ(text, CString("<a href=\"https://example.org/bugs\">Bugs</a>"));
  // Emptied so that the count below covers only clicks on the new markup.
  dlg.clicks.clear();
  ASSERT_TRUE(afxui::input::clickLink(dlg, IDC_LINKS, 0));
  ASSERT_EQ(dlg.clicks.size(), 1u);
  EXPECT_EQ(dlg.clicks[0].url, "https://example.org/bugs");
  EXPECT_FALSE(afxui::input::clickLink(dlg, IDC_LINKS, 1));
  links->EnableWindow(FALSE);
  EXPECT_FALSE(afxui::input::clickLink(dlg, IDC_LINKS, 0));
  dlg.DestroyWindow();
}

TEST(Shell, TheResultSaysWhetherTheRequestWasHandedOn) {
  {
    testsupport::ShellRecorder shell;
    const auto r = reinterpret_cast<INT_PTR>(ShellExecute(nullptr, nullptr, u"C:\\data\\report.txt", u"-x", u"C:\\data", SW_SHOW));
    EXPECT_GT(r, 32);
    // The null operation passed above is recorded as "open".
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0].operation, CString("open"));
    EXPECT_EQ(shell.requests()[0].parameters, CString("-x"));
    EXPECT_EQ(shell.requests()[0].directory, CString("C:\\data"));
    // Nothing to open is refused before anything is asked.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, u"open", u"", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);
    // Still one request, so the empty file name never reached the recorder.
    EXPECT_EQ(shell.requests().size(), 1u);
  }
  // The block above ends the first recorder's life before this one starts. Built with false, it
  // turns requests down, which ShellExecute reports as a value of 32 or less.
  testsupport::ShellRecorder refusing(false);
  EXPECT_LE(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, u"open", u"mailto:x@y", nullptr, nullptr, SW_SHOW)), 32);
}

TEST(Links, ALinkMadeInCodeTellsItsParent) {
  testsupport::ShellRecorder shell;
  CLinksDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_LINKS));
  CLinkCtrl made;
  // The dialog is passed as parent because the click notification goes to the parent's message
  // map.
  ASSERT_TRUE(made.Create(u"<a href=\"https://example.org\">here</a>", WS_CHILD | WS_VISIBLE, CRect(0, 60, 100, 72),
                          &dlg, 450));
  EXPECT_TRUE(afxui::input::clickLink(dlg, 450, 0));
  ASSERT_EQ(dlg.clicks.size(), 1u);
  EXPECT_EQ(dlg.clicks[0].id, 450u);
  EXPECT_EQ(dlg.clicks[0].url, "https://example.org");
  dlg.DestroyWindow();
}

}  // namespace
