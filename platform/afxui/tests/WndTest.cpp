// CWnd messages: posted and sent messages from worker threads reach the handler on the UI
// thread, timers, WM_CLOSE of a plain window, and dead windows answering nothing.
#include "afxui/Wnd.h"

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives windows through their public calls and compares what the handlers noted with what was
// sent. CWorkerDlg keeps its notes in plain members without a lock, because handlers and checks
// share the UI thread and a worker touches the window through its HWND alone. The noting controls
// and CFamilyDlg write into one shared log, where the order of the entries is the result under
// test. Both dialog templates are registered by namespace-scope objects, ahead of the Create calls
// that name their ids.
constexpr UINT WM_WORKER_DONE = WM_APP + 1;
constexpr UINT WM_WORKER_ASK = WM_APP + 2;
enum : int { IDD_WORKER = 9003 };

const afxui::DialogTemplateRegistration registerWorker({
    .id = IDD_WORKER,
    .caption = "Worker",
    .cx = 100,
    .cy = 50,
    .controls = {{IDOK, afxui::Control::DefPushButton, "OK", 25, 30, 50, 14}},
});

class CWorkerDlg : public CDialog {
 public:
  CWorkerDlg() : CDialog(IDD_WORKER) {}
  std::vector<std::pair<WPARAM, LPARAM>> posted;
  // Both worker message handlers add to this, so one loop at the end can check where each of them
  // ran.
  std::vector<std::thread::id> threads;
  std::vector<UINT_PTR> ticks;
  int closes = 0;

 protected:
  afx_msg LRESULT OnWorkerDone(WPARAM w, LPARAM l) {
    posted.emplace_back(w, l);
    threads.push_back(std::this_thread::get_id());
    return 0;
  }
  afx_msg LRESULT OnWorkerAsk(WPARAM w, LPARAM) {
    threads.push_back(std::this_thread::get_id());
    // The result depends on the argument, so 21 must come back as 42 and a default answer of 0
    // cannot pass for it.
    return static_cast<LRESULT>(w * 2);
  }
  afx_msg void OnTimer(UINT_PTR id) {
    ticks.push_back(id);
    // The handler stops its own timer from inside a tick; with an exact comparison this happens
    // once, at the third tick.
    if (ticks.size() == 3) KillTimer(id);
  }
  afx_msg void OnClose() {
    ++closes;
    CDialog::OnClose();  // a dialog's default: IDCANCEL, which hides a modeless one
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWorkerDlg, CDialog)
  ON_MESSAGE(WM_WORKER_DONE, &CWorkerDlg::OnWorkerDone)
  ON_MESSAGE(WM_WORKER_ASK, &CWorkerDlg::OnWorkerAsk)
  ON_WM_TIMER()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(WindowMessages, PostedAndSentMessagesFromAWorkerRunOnTheUiThread) {
  CWorkerDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_WORKER));
  HWND target = dlg.m_hWnd;
  std::atomic<bool> done{false};
  // A plain variable is enough: it is read after join(), which orders the worker's write before
  // the read. The flag beside it is atomic because it is polled while the worker still runs.
  LRESULT answer = 0;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) ::PostMessage(target, WM_WORKER_DONE, static_cast<WPARAM>(i), 100 + i);
    answer = ::SendMessage(target, WM_WORKER_ASK, 21, 0);  // waits for the UI thread
    done = true;
  });
  // The worker sits in SendMessage until this thread dispatches, so pumping has to come before
  // join(). In the other order both threads would wait for each other.
  EXPECT_TRUE(testsupport::pumpUntil([&] { return done.load(); }));
  worker.join();
  afxui::processEvents();
  EXPECT_EQ(answer, 42);
  ASSERT_EQ(dlg.posted.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dlg.posted[static_cast<size_t>(i)].first, static_cast<WPARAM>(i));  // in order
    EXPECT_EQ(dlg.posted[static_cast<size_t>(i)].second, 100 + i);
  }
  for (std::thread::id id : dlg.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(WindowMessages, MessagesToAGoneWindowAreDropped) {
  CWorkerDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_WORKER));
  HWND target = dlg.m_hWnd;
  EXPECT_TRUE(dlg.PostMessage(WM_WORKER_DONE, 1, 2));
  dlg.DestroyWindow();  // the posted message is still queued
  afxui::processEvents();
  EXPECT_TRUE(dlg.posted.empty());
  EXPECT_FALSE(::IsWindow(target));
  EXPECT_FALSE(::PostMessage(target, WM_WORKER_DONE, 1, 2));
  // The handler would have returned 2 for this argument, so 0 shows that it was not reached.
  EXPECT_EQ(::SendMessage(target, WM_WORKER_ASK, 1, 0), 0);
  // A new window never gets the old handle.
  ASSERT_TRUE(dlg.Create(IDD_WORKER));
  EXPECT_NE(dlg.m_hWnd, target);
}

TEST(WindowMessages, TimersTickOnTheUiThreadUntilKilled) {
  CWorkerDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_WORKER));
  EXPECT_EQ(dlg.SetTimer(7, 5), 7u);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return dlg.ticks.size() >= 3; }));
  for (UINT_PTR id : dlg.ticks) EXPECT_EQ(id, 7u);
  // The return value tells whether there was a timer to kill, so a second kill of the same id
  // reports FALSE.
  EXPECT_FALSE(dlg.KillTimer(7));  // the handler killed it after three ticks
  size_t ticks = dlg.ticks.size();
  // Several rounds of event handling give a leftover tick the chance to show up before the count
  // is compared.
  for (int i = 0; i < 20; ++i) afxui::processEvents();
  EXPECT_EQ(dlg.ticks.size(), ticks);
}

TEST(WindowMessages, CloseBoxOfAModelessDialogCancelsAndHides) {
  CWorkerDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_WORKER));
  dlg.ShowWindow(SW_SHOW);
  // The close box runs the whole path: OnClose in CWorkerDlg counts, then the base class cancels.
  // The window is hidden but not destroyed, which the last two checks tell apart.
  EXPECT_TRUE(afxui::input::closeBox(dlg));
  EXPECT_EQ(dlg.closes, 1);
  EXPECT_EQ(dlg.modalResult(), IDCANCEL);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
}

TEST(WindowMessages, AnObjectWithoutAWindowDoesNothing) {
  CWnd none;
  EXPECT_EQ(none.GetSafeHwnd(), nullptr);
  EXPECT_EQ(none.GetDlgItem(1), nullptr);
  EXPECT_FALSE(none.ShowWindow(SW_SHOW));
  EXPECT_FALSE(none.IsWindowVisible());
  EXPECT_FALSE(none.UpdateData(TRUE));
  EXPECT_FALSE(none.PostMessage(WM_APP));
  EXPECT_EQ(none.SendMessage(WM_APP), 0);
  // The text and the rectangle below start with contents, so finding them empty proves that the
  // calls cleared them and did not just leave them alone.
  CString text = "kept";
  none.GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
  CRect r(1, 2, 3, 4);
  none.GetClientRect(&r);
  EXPECT_TRUE(r.IsRectNull());
  EXPECT_FALSE(none.DestroyWindow());
}

TEST(WindowPlacement, TheNormalRectangleAndShowStateOfChildrenAndWindows) {
  CWorkerDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_WORKER));
  WINDOWPLACEMENT wp;
  ASSERT_TRUE(dlg.GetWindowPlacement(&wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_HIDE));  // a modeless dialog starts hidden

  // A child: in its parent's client coordinates; a new right edge moves only that edge, and
  // a visible child stays visible.
  dlg.ShowWindow(SW_SHOW);
  CWnd* ok = dlg.GetDlgItem(IDOK);
  ok->MoveWindow(10, 20, 60, 25);
  ASSERT_TRUE(ok->GetWindowPlacement(&wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  // MoveWindow takes a width and a height while the placement holds edges: 10 + 60 = 70 and 20 +
  // 25 = 45.
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 70, 45));
  // The structure filled in above is reused, so the other three edges and the show state go back
  // unchanged.
  wp.rcNormalPosition.right = 150;
  ASSERT_TRUE(ok->SetWindowPlacement(&wp));
  CRect r;
  // GetWindowRect answers in screen coordinates, so the rectangle is converted to the dialog's
  // client coordinates before comparing.
  ok->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 150, 45));
  EXPECT_TRUE(ok->IsWindowVisible());
  wp.showCmd = SW_HIDE;
  ok->SetWindowPlacement(&wp);
  EXPECT_FALSE(ok->IsWindowVisible());

  // A maximised window keeps the rectangle it had before as its normal one.
  dlg.MoveWindow(40, 50, 300, 200);
  ASSERT_TRUE(dlg.GetWindowPlacement(&wp));
  // Taken before maximising, as the reference that the maximised window must still report.
  const CRect normal(wp.rcNormalPosition);
  EXPECT_EQ(normal.Size(), CSize(300, 200));
  dlg.ShowWindow(SW_SHOWMAXIMIZED);
  ASSERT_TRUE(dlg.GetWindowPlacement(&wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(CRect(wp.rcNormalPosition), normal);
  dlg.DestroyWindow();
  EXPECT_FALSE(dlg.GetWindowPlacement(&wp));
}

TEST(WindowPlacement, SetActiveWindowActivatesTheTopLevelWindowAndReturnsThePreviousOne) {
  CWorkerDlg first, second;
  ASSERT_TRUE(first.Create(IDD_WORKER));
  ASSERT_TRUE(second.Create(IDD_WORKER));
  first.ShowWindow(SW_SHOW);
  second.ShowWindow(SW_SHOW);
  first.GetDlgItem(IDOK)->SetActiveWindow();  // a control activates its dialog
  // Activation may need events to be handled before it shows, so the test pumps for it. The next
  // step relies on it: the previous window it expects is this one.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return CWnd::GetActiveWindow() == &first; }));
  EXPECT_EQ(second.SetActiveWindow(), &first);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return CWnd::GetActiveWindow() == &second; }));
  first.DestroyWindow();
  second.DestroyWindow();
}

}  // namespace

namespace {

enum : int { IDD_FAMILY = 9009, IDC_FAMILY_LABEL = 101, IDC_FAMILY_MADE = 102 };

const afxui::DialogTemplateRegistration registerFamily({
    .id = IDD_FAMILY,
    .caption = "Family",
    .cx = 120,
    .cy = 60,
    .controls = {{IDC_FAMILY_LABEL, afxui::Control::Text, "label", 5, 5, 60, 10},
                 {IDOK, afxui::Control::DefPushButton, "OK", 35, 40, 50, 14}},
});

using Log = std::vector<std::string>;

// What a child window notes of its end.
struct Noter {
  // A reference, so the log has to outlive the control that holds this struct.
  Log& log;
  std::string name;
  void destroyed(CWnd& self) {
    log.push_back(name + " destroyed");
    // Destroying itself again from its own WM_DESTROY changes nothing.
    EXPECT_FALSE(self.DestroyWindow());
  }
};

class CNotingStatic : public CStatic {
 public:
  CNotingStatic(Log& log, const char* name) : noter{log, name} {}
  // Logs and nothing more. The control is a member of the dialog object, so it must not delete
  // itself here.
  void PostNcDestroy() override { noter.log.push_back(noter.name + " gone"); }
  Noter noter;

 protected:
  afx_msg void OnDestroy() { noter.destroyed(*this); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotingStatic, CStatic)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class CNotingButton : public CButton {
 public:
  CNotingButton(Log& log, const char* name) : noter{log, name} {}
  void PostNcDestroy() override { noter.log.push_back(noter.name + " gone"); }
  Noter noter;

 protected:
  afx_msg void OnDestroy() { noter.destroyed(*this); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotingButton, CButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class CFamilyDlg : public CDialog {
 public:
  // The controls take the constructor's parameter and not m_log, because m_log is declared after
  // them and is not yet bound when they are initialised.
  explicit CFamilyDlg(Log& log) : CDialog(IDD_FAMILY), label(log, "label"), made(log, "button"), m_log(log) {}
  CNotingStatic label;
  CNotingButton made;
  void PostNcDestroy() override { m_log.push_back("dialog gone"); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    // Ties the label object to the control made from the template. Without it the label's message
    // map would not see WM_DESTROY and its two log entries would be missing.
    DDX_Control(pDX, IDC_FAMILY_LABEL, label);
  }
  afx_msg void OnDestroy() { m_log.push_back("dialog destroyed"); }
  DECLARE_MESSAGE_MAP()

 private:
  Log& m_log;
};

BEGIN_MESSAGE_MAP(CFamilyDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

}  // namespace

// A window destroyed takes its child windows with it as Windows does: WM_DESTROY to the window,
// then to each child; each child's object told (PostNcDestroy) once the windows are gone, before
// the window's own. Both controls from the template and those made later.
TEST(WindowMessages, ChildWindowsAreDestroyedWithTheirWindow) {
  // Declared before the dialog, so it is destroyed after it; the dialog and both controls hold
  // references to it.
  Log log;
  CFamilyDlg dlg(log);
  ASSERT_TRUE(dlg.Create(IDD_FAMILY));
  // The dialog must have its window by now, since it is passed as the parent.
  ASSERT_TRUE(dlg.made.Create(u"made", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 20, 60, 34), &dlg, IDC_FAMILY_MADE));
  ASSERT_TRUE(::IsWindow(dlg.label.m_hWnd));
  EXPECT_TRUE(dlg.DestroyWindow());
  // Three windows give two entries each. The "destroyed" entries run from the parent down, while
  // the "gone" entries end with the parent.
  EXPECT_EQ(log, (Log{"dialog destroyed", "label destroyed", "button destroyed", "label gone", "button gone",
                      "dialog gone"}));
  EXPECT_EQ(dlg.label.m_hWnd, nullptr);
  EXPECT_EQ(dlg.made.m_hWnd, nullptr);
  EXPECT_FALSE(dlg.DestroyWindow());
  // Still six: the second DestroyWindow notified nobody.
  EXPECT_EQ(log.size(), 6u);
}
