// AfxBeginThread: the function runs once, on another thread, with its parameter, and what it
// posts reaches the window's handler on the user-interface thread; what it sends waits for the
// handler's result, also while the user-interface thread is inside a modal dialog.
#include "afxui/Thread.h"

#include "afxui/Dialog.h"
#include "afxui/DialogWorker.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr UINT WM_THREAD_DONE = WM_APP + 7;
constexpr UINT WM_THREAD_ASK = WM_APP + 8;
constexpr UINT WM_THREAD_SHARE = WM_APP + 9;
enum : int { IDD_THREAD_TARGET = 9011 };

const afxui::DialogTemplateRegistration registerTarget({
    .id = IDD_THREAD_TARGET,
    .caption = "Thread target",
    .cx = 100,
    .cy = 50,
    .controls = {{IDOK, afxui::Control::DefPushButton, "OK", 25, 30, 50, 14}},
});

class CThreadTargetDlg : public CDialog {
 public:
  CThreadTargetDlg() : CDialog(IDD_THREAD_TARGET) {}
  std::vector<WPARAM> received;
  std::vector<std::thread::id> handlerThreads;

 protected:
  afx_msg LRESULT OnDone(WPARAM w, LPARAM) {
    received.push_back(w);
    handlerThreads.push_back(std::this_thread::get_id());
    return 0;
  }
  // Reads what the worker wrote before it sent or posted (lParam) and writes its answer there.
  afx_msg LRESULT OnShare(WPARAM w, LPARAM l) {
    auto* shared = reinterpret_cast<std::vector<int>*>(l);
    const LRESULT sum = shared->empty() ? -1 : shared->back();
    shared->push_back(static_cast<int>(w));
    return sum;
  }
  // Answers on the user-interface thread and ends the dialog when it is modal.
  afx_msg LRESULT OnAsk(WPARAM w, LPARAM) {
    handlerThreads.push_back(std::this_thread::get_id());
    if (isModal()) EndDialog(IDOK);
    return static_cast<LRESULT>(w) + 1000;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThreadTargetDlg, CDialog)
  ON_MESSAGE(WM_THREAD_DONE, &CThreadTargetDlg::OnDone)
  ON_MESSAGE(WM_THREAD_ASK, &CThreadTargetDlg::OnAsk)
  ON_MESSAGE(WM_THREAD_SHARE, &CThreadTargetDlg::OnShare)
END_MESSAGE_MAP()

struct Job {
  HWND target = nullptr;
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  std::atomic<bool> finished{false};
};

UINT work(LPVOID param) {
  auto* job = static_cast<Job*>(param);
  job->ranOn = std::this_thread::get_id();
  ++job->runs;
  ::PostMessage(job->target, WM_THREAD_DONE, 41, 0);
  job->finished = true;
  return 0;
}

}  // namespace

TEST(AfxBeginThread, RunsTheFunctionOnceOnAWorkerThatPostsToTheWindow) {
  CThreadTargetDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_THREAD_TARGET));
  Job job;
  job.target = dlg.m_hWnd;
  EXPECT_NE(AfxBeginThread(work, &job), nullptr);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return job.finished.load() && !dlg.received.empty(); }));
  EXPECT_EQ(job.runs.load(), 1);
  EXPECT_NE(job.ranOn, std::this_thread::get_id());
  EXPECT_EQ(dlg.received, std::vector<WPARAM>{41});
  EXPECT_EQ(dlg.handlerThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST(AfxBeginThread, WithoutAFunctionNothingStarts) { EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr); }

// A target that says when its window is there.
class CModalTargetDlg : public CThreadTargetDlg {
 public:
  std::atomic<HWND> window{nullptr};

 protected:
  BOOL OnInitDialog() override {
    CThreadTargetDlg::OnInitDialog();
    window = m_hWnd;
    return TRUE;
  }
};

// The dialog's own modal loop runs the worker's sent message: the worker gets the handler's
// result, and the dialog it ended returns.
TEST(AfxBeginThread, AWorkersSentMessageIsAnsweredWhileTheUserInterfaceIsInAModalDialog) {
  struct Ask {
    CModalTargetDlg* dialog = nullptr;
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> finished{false};
  } ask;
  CModalTargetDlg dlg;
  ask.dialog = &dlg;
  const afxui::ModalDriver previous = afxui::setModalDriver({});  // the real modal loop
  AFX_THREADPROC proc = [](LPVOID p) -> UINT {
    auto* a = static_cast<Ask*>(p);
    while (!a->dialog->window.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    a->answer = ::SendMessage(a->dialog->window.load(), WM_THREAD_ASK, 23, 0);
    a->finished = true;
    return 0;
  };
  ASSERT_NE(AfxBeginThread(proc, &ask), nullptr);
  const INT_PTR result = dlg.DoModal();
  afxui::setModalDriver(previous);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return ask.finished.load(); }));
  EXPECT_EQ(ask.answer.load(), 1023);
  EXPECT_EQ(dlg.handlerThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

// Plain data handed over with a message needs no lock of its own: what the worker wrote before
// a send or a post is what the handler reads, and what the handler wrote is what the worker
// reads after the send returns (the ThreadSanitizer build checks that these are ordered).
TEST(AfxBeginThread, DataHandedOverBySendAndPostIsOrderedWithTheHandler) {
  CThreadTargetDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_THREAD_TARGET));
  struct Share {
    HWND target = nullptr;
    std::vector<int> sent, posted;
    LRESULT answer = 0;
    int seenAfterSend = 0;
    std::atomic<bool> finished{false};
  } share;
  share.target = dlg.m_hWnd;
  AFX_THREADPROC proc = [](LPVOID p) -> UINT {
    auto* s = static_cast<Share*>(p);
    s->sent.push_back(7);
    s->answer = ::SendMessage(s->target, WM_THREAD_SHARE, 8, reinterpret_cast<LPARAM>(&s->sent));
    s->seenAfterSend = s->sent.back();
    s->posted.push_back(5);
    ::PostMessage(s->target, WM_THREAD_SHARE, 6, reinterpret_cast<LPARAM>(&s->posted));
    s->finished = true;
    return 0;
  };
  ASSERT_NE(AfxBeginThread(proc, &share), nullptr);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return share.finished.load() && share.posted.size() == 2; }));
  EXPECT_EQ(share.answer, 7);
  EXPECT_EQ(share.seenAfterSend, 8);
  EXPECT_EQ(share.sent, (std::vector<int>{7, 8}));
  EXPECT_EQ(share.posted, (std::vector<int>{5, 6}));
}

// A dialog worker's wait() returns only once the done message is queued: one round of events
// after it runs the handler, every time (the worker marks the work done just before it posts).
TEST(DialogWorker, TheDoneMessageIsQueuedWhenWaitReturns) {
  CThreadTargetDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_THREAD_TARGET));
  CDialogWorker worker;
  for (size_t round = 1; round <= 200; ++round) {
    ASSERT_TRUE(worker.start(dlg.m_hWnd, WM_THREAD_DONE, [] {}));
    worker.wait();
    EXPECT_FALSE(worker.busy());
    afxui::processEvents();
    ASSERT_EQ(dlg.received.size(), round);
  }
}
