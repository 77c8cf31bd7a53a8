// The dialog keys through real Qt key events: Escape cancels through the message map (not while
// Cancel is disabled), Enter presses the focused push button, else the default button (the
// template's DEFPUSHBUTTON or SetDefID's), else IDOK; inner dialogs leave both keys to the top
// dialog; a shown dialog is the active window, so keys sent where the window system sends them
// reach it (checked under a private X server too, where nothing but the layer activates it).
#include "afxui/Dialog.h"

#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Keyboard.h"
#include "afxui/ScreenGrab.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

enum : int {
  IDD_SETTINGS = 9701,  // with a DEFPUSHBUTTON OK
  IDD_PLAIN = 9702,     // without a default button
  IDD_OUTER = 9703,
  IDD_INNER = 9704,
  IDC_EDIT = 301,
  IDC_COMBO = 302,
  IDC_LISTBOX = 303,
  IDC_MEMO = 304,   // multi-line, Enter is the dialog's
  IDC_NOTES = 305,  // multi-line with ES_WANTRETURN
  IDC_CHECK = 306,
  IDC_APPLY = 307,
  IDC_INNER_EDIT = 310,
  IDC_INNER_BUTTON = 311,
  ID_NO_CONTROL = 777,
};

const afxui::DialogTemplateRegistration registerSettings({
    .id = IDD_SETTINGS,
    .caption = "Settings",
    .cx = 220,
    .cy = 150,
    .controls = {
        {IDC_EDIT, afxui::Control::Edit, "", 5, 5, 60, 14, ES_AUTOHSCROLL},
        {IDC_COMBO, afxui::Control::DropDownList, "", 70, 5, 60, 60},
        {IDC_LISTBOX, afxui::Control::ListBox, "", 5, 25, 60, 40},
        {IDC_MEMO, afxui::Control::Edit, "", 70, 25, 60, 30, ES_MULTILINE},
        {IDC_NOTES, afxui::Control::Edit, "", 135, 25, 60, 30, ES_MULTILINE | ES_WANTRETURN},
        {IDC_CHECK, afxui::Control::CheckBox, "Check", 5, 70, 60, 10},
        {IDC_APPLY, afxui::Control::PushButton, "Apply", 10, 130, 50, 14},
        {IDOK, afxui::Control::DefPushButton, "OK", 80, 130, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 150, 130, 50, 14},
    }});

const afxui::DialogTemplateRegistration registerPlain({
    .id = IDD_PLAIN,
    .caption = "Plain",
    .cx = 220,
    .cy = 60,
    .controls = {
        {IDC_EDIT, afxui::Control::Edit, "", 5, 5, 60, 14, ES_AUTOHSCROLL},
        {IDC_APPLY, afxui::Control::PushButton, "Apply", 10, 40, 50, 14},
        {IDOK, afxui::Control::PushButton, "OK", 80, 40, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 150, 40, 50, 14},
    }});

const afxui::DialogTemplateRegistration registerOuter({
    .id = IDD_OUTER,
    .caption = "Outer",
    .cx = 220,
    .cy = 120,
    .controls = {
        {IDC_EDIT, afxui::Control::Edit, "", 5, 80, 60, 14, ES_AUTOHSCROLL},
        {IDOK, afxui::Control::DefPushButton, "OK", 80, 100, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 150, 100, 50, 14},
    }});

const afxui::DialogTemplateRegistration registerInner({
    .id = IDD_INNER,
    .caption = "",
    .cx = 200,
    .cy = 60,
    .style = WS_CHILD | WS_VISIBLE,
    .controls = {
        {IDC_INNER_EDIT, afxui::Control::Edit, "", 5, 5, 60, 14, ES_AUTOHSCROLL},
        {IDC_INNER_BUTTON, afxui::Control::PushButton, "Inner", 80, 5, 50, 14},
    }});

// A settings dialog whose OnOK and OnCancel are its own; each may refuse to end the dialog.
class CSettingsDlg : public CDialog {
 public:
  explicit CSettingsDlg(UINT templateId = IDD_SETTINGS, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  CString text;
  int oks = 0, cancels = 0, applies = 0, others = 0;
  bool refuseOk = false, refuseCancel = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT, text);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO))) {
      combo->AddString(u"one");
      combo->AddString(u"two");
      combo->SetCurSel(0);
    }
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LISTBOX))) {
      list->AddString(u"a");
      list->AddString(u"b");
    }
    return TRUE;
  }
  void OnOK() override {
    ++oks;
    if (!refuseOk) CDialog::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    if (!refuseCancel) CDialog::OnCancel();
  }
  afx_msg void OnApply() { ++applies; }
  afx_msg void OnNoControl() { ++others; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
  ON_BN_CLICKED(IDC_APPLY, &CSettingsDlg::OnApply)
  ON_BN_CLICKED(ID_NO_CONTROL, &CSettingsDlg::OnNoControl)
END_MESSAGE_MAP()

class CInnerDlg : public CDialog {
 public:
  CInnerDlg() : CDialog(IDD_INNER) {}
  int presses = 0;

 protected:
  afx_msg void OnInnerButton() { ++presses; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInnerDlg, CDialog)
  ON_BN_CLICKED(IDC_INNER_BUTTON, &CInnerDlg::OnInnerButton)
END_MESSAGE_MAP()

void disable(CDialog& d, int id) { d.GetDlgItem(id)->EnableWindow(FALSE); }

// A modal dialog that, once it is the active window, gets Enter where the window system sends
// keys; one that never becomes active ends itself after a few seconds with -2.
class CPressedDlg : public CSettingsDlg {
 public:
  CPressedDlg() : CSettingsDlg(IDD_SETTINGS) {}
  int ticks = 0;

 protected:
  BOOL OnInitDialog() override {
    CSettingsDlg::OnInitDialog();
    SetTimer(1, 50);
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR) {
    if (afxui::foregroundWindow() == GetSafeHwnd()) {
      KillTimer(1);
      afxui::input::pressKeyInActiveWindow(VK_RETURN);
    } else if (++ticks > 100) {
      KillTimer(1);
      EndDialog(-2);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPressedDlg, CSettingsDlg)
  ON_WM_TIMER()
END_MESSAGE_MAP()

// Keys pressed where the window system sends them reach a dialog that was just shown, modeless
// or modal, and the owner is the active window again when the dialog goes.
void checkShownDialogsTakeTheKeys() {
  CSettingsDlg owner(IDD_PLAIN);
  ASSERT_TRUE(owner.Create(IDD_PLAIN));
  owner.ShowWindow(SW_SHOW);
  owner.SetForegroundWindow();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == owner.GetSafeHwnd(); }));

  CSettingsDlg dlg(IDD_SETTINGS, &owner);
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS, &owner));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == dlg.GetSafeHwnd(); }));
  ASSERT_TRUE(afxui::input::pressKeyInActiveWindow(VK_ESCAPE));
  EXPECT_EQ(dlg.cancels, 1);
  EXPECT_EQ(dlg.modalResult(), IDCANCEL);
  EXPECT_EQ(owner.cancels, 0);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == owner.GetSafeHwnd(); }));

  // Shown again, it takes Enter.
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == dlg.GetSafeHwnd(); }));
  ASSERT_TRUE(afxui::input::pressKeyInActiveWindow(VK_RETURN));
  EXPECT_EQ(dlg.oks, 1);
  EXPECT_EQ(owner.oks, 0);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == owner.GetSafeHwnd(); }));

  // A modal one in the real modal loop, with the owner active when it opens.
  const afxui::ModalDriver scripted = afxui::setModalDriver({});
  CPressedDlg modal;
  const INT_PTR result = modal.DoModal();
  afxui::setModalDriver(scripted);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(modal.oks, 1);
  EXPECT_EQ(owner.oks, 0);
}

// A process of its own, ended and reaped with the object.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
          int keepFd = -1, bool quiet = false) {
    m_pid = ::fork();
    if (m_pid != 0) return;
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    if (quiet && (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    (void)keepFd;
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  ~Process() {
    if (m_pid <= 0 || m_reaped) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // The exit status, or -1 when the process did not end within the time (it is then killed).
  int wait(int timeoutMs) {
    for (int waited = 0; m_pid > 0 && waited < timeoutMs; waited += 50) {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  pid_t m_pid = -1;
  bool m_reaped = false;
};

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= all.size();) {
    const size_t end = all.find(':', start);
    const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

TEST(DialogKeys, EscapeAndEnterInModalAndModelessDialogs) {
  struct Case {
    const char* what;
    UINT templateId;
    int focus;  // the control the key is pressed in (0: none)
    UINT key;
    std::function<void(CSettingsDlg&)> setup;
    INT_PTR result;  // -1: the dialog stays open
    int oks, cancels, applies, others;
  };
  const auto none = [](CSettingsDlg&) {};
  const Case cases[] = {
      {"Escape in an edit", IDD_SETTINGS, IDC_EDIT, VK_ESCAPE, none, IDCANCEL, 0, 1, 0, 0},
      {"Escape in a combo box", IDD_SETTINGS, IDC_COMBO, VK_ESCAPE, none, IDCANCEL, 0, 1, 0, 0},
      {"Escape in a list box", IDD_SETTINGS, IDC_LISTBOX, VK_ESCAPE, none, IDCANCEL, 0, 1, 0, 0},
      {"Escape in a multi-line edit that wants Enter", IDD_SETTINGS, IDC_NOTES, VK_ESCAPE, none, IDCANCEL, 0, 1, 0, 0},
      {"Escape on a push button", IDD_SETTINGS, IDC_APPLY, VK_ESCAPE, none, IDCANCEL, 0, 1, 0, 0},
      {"Escape while Cancel is disabled", IDD_SETTINGS, IDC_EDIT, VK_ESCAPE, [](CSettingsDlg& d) { disable(d, IDCANCEL); },
       -1, 0, 0, 0, 0},
      {"Escape to an OnCancel that keeps the dialog", IDD_SETTINGS, IDC_EDIT, VK_ESCAPE,
       [](CSettingsDlg& d) { d.refuseCancel = true; }, -1, 0, 1, 0, 0},
      {"Enter in an edit", IDD_SETTINGS, IDC_EDIT, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter in a combo box", IDD_SETTINGS, IDC_COMBO, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter in a list box", IDD_SETTINGS, IDC_LISTBOX, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter in a multi-line edit", IDD_SETTINGS, IDC_MEMO, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter in a multi-line edit that wants it", IDD_SETTINGS, IDC_NOTES, VK_RETURN, none, -1, 0, 0, 0, 0},
      {"Enter in a check box", IDD_SETTINGS, IDC_CHECK, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter with nothing focused", IDD_SETTINGS, 0, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter on a focused push button", IDD_SETTINGS, IDC_APPLY, VK_RETURN, none, -1, 0, 0, 1, 0},
      {"Space on a focused push button", IDD_SETTINGS, IDC_APPLY, VK_SPACE, none, -1, 0, 0, 1, 0},
      {"Enter to an OnOK that keeps the dialog", IDD_SETTINGS, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) { d.refuseOk = true; }, -1, 1, 0, 0, 0},
      {"Enter while the default button is disabled", IDD_SETTINGS, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) { disable(d, IDOK); }, -1, 0, 0, 0, 0},
      {"Enter with a hidden default button", IDD_SETTINGS, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) { d.GetDlgItem(IDOK)->ShowWindow(SW_HIDE); }, IDOK, 1, 0, 0, 0},
      {"Enter after SetDefID", IDD_SETTINGS, IDC_EDIT, VK_RETURN, [](CSettingsDlg& d) { d.SetDefID(IDC_APPLY); }, -1, 0,
       0, 1, 0},
      {"Enter after SetDefID of a disabled button", IDD_SETTINGS, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) {
         d.SetDefID(IDC_APPLY);
         disable(d, IDC_APPLY);
       },
       -1, 0, 0, 0, 0},
      {"Enter after SetDefID of an id without a control", IDD_SETTINGS, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) { d.SetDefID(ID_NO_CONTROL); }, -1, 0, 0, 0, 1},
      {"Enter without a default button", IDD_PLAIN, IDC_EDIT, VK_RETURN, none, IDOK, 1, 0, 0, 0},
      {"Enter without a default button, OK disabled", IDD_PLAIN, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) { disable(d, IDOK); }, -1, 0, 0, 0, 0},
      {"Enter without a default button after SetDefID", IDD_PLAIN, IDC_EDIT, VK_RETURN,
       [](CSettingsDlg& d) { d.SetDefID(IDC_APPLY); }, -1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    for (bool modal : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (modal ? " (modal)" : " (modeless)"));
      CSettingsDlg dlg(c.templateId);
      INT_PTR seen = -2;
      auto act = [&](CDialog& d) {
        testsupport::typeInto(d, IDC_EDIT, "typed");
        c.setup(dlg);
        testsupport::pressKey(d, c.focus, c.key);
        seen = d.modalResult();
      };
      if (modal) {
        testsupport::DialogScript script;
        script.then(act);
        const INT_PTR result = dlg.DoModal();
        EXPECT_EQ(result, c.result == -1 ? static_cast<INT_PTR>(IDCANCEL) : c.result);  // the script cancels an open one
        EXPECT_EQ(script.unfinished(), c.result == -1 ? 1 : 0);
      } else {
        ASSERT_TRUE(dlg.Create(c.templateId));
        dlg.ShowWindow(SW_SHOW);
        act(dlg);
        EXPECT_EQ(dlg.IsWindowVisible(), c.result == -1);
      }
      EXPECT_EQ(seen, c.result);
      EXPECT_EQ(dlg.oks, c.oks);
      EXPECT_EQ(dlg.cancels, c.cancels);
      EXPECT_EQ(dlg.applies, c.applies);
      EXPECT_EQ(dlg.others, c.others);
      EXPECT_EQ(dlg.text, c.result == IDOK ? CString("typed") : CString());
    }
  }
}

TEST(DialogKeys, SetDefIDMovesTheDefaultStyleAndTheLook) {
  CSettingsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  dlg.ShowWindow(SW_SHOW);
  testsupport::focusControl(dlg, IDC_EDIT);
  auto* ok = static_cast<CButton*>(dlg.GetDlgItem(IDOK));
  auto* apply = static_cast<CButton*>(dlg.GetDlgItem(IDC_APPLY));
  auto look = [](CWnd* w) {
    CBitmap picture;
    EXPECT_TRUE(afxui::renderWindow(w, picture));
    const CSize size = picture.GetBitmapDimension();
    std::vector<BYTE> bits(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4);
    picture.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    return bits;
  };
  // The template's DEFPUSHBUTTON is the default.
  EXPECT_EQ(dlg.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
  EXPECT_EQ(ok->GetButtonStyle(), BS_DEFPUSHBUTTON);
  EXPECT_EQ(apply->GetButtonStyle(), BS_PUSHBUTTON);
  const std::vector<BYTE> okAsDefault = look(ok), applyPlain = look(apply);

  dlg.SetDefID(IDC_APPLY);
  EXPECT_EQ(dlg.GetDefID(), static_cast<DWORD>(MAKELONG(IDC_APPLY, DC_HASDEFID)));
  EXPECT_EQ(ok->GetButtonStyle(), BS_PUSHBUTTON);
  EXPECT_EQ(apply->GetButtonStyle(), BS_DEFPUSHBUTTON);
  EXPECT_NE(look(ok), okAsDefault);
  EXPECT_NE(look(apply), applyPlain);

  dlg.SetDefID(IDOK);
  EXPECT_EQ(look(ok), okAsDefault);
  EXPECT_EQ(look(apply), applyPlain);
  // Only a push button becomes the default one.
  dlg.SetDefID(IDC_CHECK);
  EXPECT_EQ(ok->GetButtonStyle(), BS_DEFPUSHBUTTON);

  CSettingsDlg plain(IDD_PLAIN);
  ASSERT_TRUE(plain.Create(IDD_PLAIN));
  EXPECT_EQ(plain.GetDefID(), 0u);
}

TEST(DialogKeys, AnInnerDialogLeavesEscapeAndEnterToTheTopDialog) {
  struct Case {
    const char* what;
    int focus;
    UINT key;
    INT_PTR outerResult;
    int innerPresses;
  };
  const Case cases[] = {
      {"Escape in the inner edit", IDC_INNER_EDIT, VK_ESCAPE, IDCANCEL, 0},
      {"Enter in the inner edit", IDC_INNER_EDIT, VK_RETURN, IDOK, 0},
      {"Enter on the inner push button", IDC_INNER_BUTTON, VK_RETURN, -1, 1},
      {"Escape on the inner push button", IDC_INNER_BUTTON, VK_ESCAPE, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSettingsDlg outer(IDD_OUTER);
    ASSERT_TRUE(outer.Create(IDD_OUTER));
    outer.ShowWindow(SW_SHOW);
    CInnerDlg inner;
    ASSERT_TRUE(inner.Create(IDD_INNER, &outer));
    testsupport::pressKey(inner, c.focus, c.key);
    EXPECT_EQ(outer.modalResult(), c.outerResult);
    EXPECT_EQ(inner.modalResult(), -1);
    EXPECT_EQ(inner.presses, c.innerPresses);
  }
}

// The keys go to the active window as the window system sends them, not to a chosen control.
TEST(DialogKeys, AShownDialogTakesTheKeysAndItsOwnerGetsThemBack) { checkShownDialogsTakeTheKeys(); }

// Qt's offscreen platform activates every window it shows, so the test above cannot see a
// dialog that is shown without being activated; an X server without a window manager
// activates nothing. This test runs the next one in a process of its own under a private Xvfb.
TEST(DialogKeys, UnderX11ShownDialogsTakeTheKeys) {
  if (std::getenv("SORAVEX_DIALOG_KEYS_X11")) GTEST_SKIP() << "already under the private X server";
  const std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // Xvfb picks a free display itself and writes its number to the pipe once it is ready.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  Process server(xvfb, {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                 fds[1], true);
  ::close(fds[1]);
  std::string display;
  pollfd pfd{fds[0], POLLIN, 0};
  for (char c = 0; ::poll(&pfd, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';) display += c;
  ::close(fds[0]);
  if (display.empty()) GTEST_SKIP() << "Xvfb did not start";
  Process child(self, {"--gtest_filter=DialogKeys.UnderX11Body"},
                {"SORAVEX_DIALOG_KEYS_X11=1", "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display});
  EXPECT_EQ(child.wait(60000), 0) << "the dialog keys under X11 failed (its output is above)";
}

TEST(DialogKeys, UnderX11Body) {
  if (!std::getenv("SORAVEX_DIALOG_KEYS_X11")) GTEST_SKIP() << "run by UnderX11ShownDialogsTakeTheKeys";
  checkShownDialogsTakeTheKeys();
}
