// The owner of the information window: creation on demand, the text operations, the modal
// viewer, texts posted from worker threads and the byte-count text.
#include "ui/RichInfo.h"

#include "ui/DlgRichInfo.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using testsupport::DialogScript;

CString caption(CWnd& w) {
  CString c;
  w.GetWindowText(c);
  return c;
}

TEST(RichInfo, WithoutAWindowNothingIsCreatedAndZeroIsReturned) {
  CRichInfoqv info;
  EXPECT_EQ(info.getInfo(), CString());
  EXPECT_EQ(info.cleanInfo(), 0);
  // The last argument decides whether a missing window is made: 0 drops the text and returns 0,
  // while 1, as in the next test, creates the window.
  EXPECT_EQ(info.setInfo("dropped", 0), 0);
  EXPECT_EQ(info.addResult("dropped", 0), 0);
  EXPECT_EQ(info.setInfoTitle("dropped", "t", 0), 0);
  EXPECT_EQ(info.setReColor(RGB(1, 2, 3), 0), 0);
  EXPECT_EQ(info.window(), nullptr);
  // Posting does not create a window either; the result 0 tells the caller that the text went
  // nowhere.
  EXPECT_EQ(info.postMsg2addInfo(WM_RICHINFO_ADDTEXT, reinterpret_cast<WPARAM>(new CString("x")), 0), 0);
  EXPECT_EQ(info.window(), nullptr);
}

TEST(RichInfo, SetInfoCreatesAHiddenWindowThatShowRichInfo03Shows) {
  CRichInfoqv info;
  EXPECT_EQ(info.setInfo("first result", 1), 1);
  CDlgRichInfoqv* dlg = info.window();
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(info.getInfo(), CString("first result"));
  EXPECT_EQ(info.showRichInfo03(), 1);
  EXPECT_EQ(info.window(), dlg);  // reused, not made again
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(*dlg, IDC_RICHEDIT_INFO), CString("first result"));
  EXPECT_EQ(caption(*dlg), CString("Information"));
  // Visible: setInfo shows the new text at once.
  info.setInfo("second", 0);
  EXPECT_EQ(testsupport::textOf(*dlg, IDC_RICHEDIT_INFO), CString("second"));
}

TEST(RichInfo, HiddenWindowGetsTextsAtTheNextRefresh) {
  CRichInfoqv info;
  info.setInfo("one", 1);
  // Changes the stored text and title, but the control of a hidden window does not follow.
  info.setInfoTitle("two", "Coregistration", 0);
  CDlgRichInfoqv& dlg = *info.window();
  EXPECT_EQ(info.getInfo(), CString("two"));
  EXPECT_NE(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), CString("two"));
  EXPECT_EQ(info.addResult(" three", 0), 1);  // refreshes even while hidden
  // The refresh by addResult also brings in the text and title that setInfoTitle had left waiting.
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), CString("two three"));
  EXPECT_EQ(caption(dlg), CString("Coregistration"));
  // Empties only the stored text, so getInfo and the control differ until the next refresh.
  EXPECT_EQ(info.cleanInfo(), 1);
  EXPECT_EQ(info.getInfo(), CString());
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), CString("two three"));  // no refresh
}

TEST(RichInfo, ShowRichInfo02SetsThenAppendsWithTheLastTitle) {
  CRichInfoqv info;
  EXPECT_EQ(info.showRichInfo02("a;", "First"), 1);
  // The first call had to make the window and so set its text; this one finds it and appends. The
  // title is not joined but replaced.
  EXPECT_EQ(info.showRichInfo02("b;", "Second"), 1);
  CDlgRichInfoqv& dlg = *info.window();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(info.getInfo(), CString("a;b;"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), CString("a;b;"));
  EXPECT_EQ(caption(dlg), CString("Second"));
  // "Exit" hides the window; the next show brings back the same text.
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  info.showRichInfo03();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), CString("a;b;"));
}

TEST(RichInfo, ShowRichInfoRunsItsOwnModalDialog) {
  CRichInfoqv info;
  info.setInfo("owned window text", 1);
  DialogScript script;
  // One step for each dialog, queued beforehand because showRichInfo returns only once its dialog
  // is closed. The results are those of the dialog: 1 is IDOK from the button, 2 is IDCANCEL from
  // the close box.
  script
      .then([](CDialog& d) {
        EXPECT_EQ(testsupport::textOf(d, IDC_RICHEDIT_INFO), CString("viewer text"));
        testsupport::typeInto(d, IDC_RICHEDIT_INFO, "changed");
        testsupport::clickButton(d, IDOK);
        // The click has already taken the typing into the dialog's own m_szInfo, which the owned
        // window does not share.
        EXPECT_EQ(static_cast<CDlgRichInfoqv&>(d).m_szInfo, CString("changed"));
      })
      .then([](CDialog& d) { afxui::input::closeBox(d); });
  EXPECT_EQ(info.showRichInfo("viewer text", "Viewer"), 1);
  EXPECT_EQ(info.showRichInfo("viewer text", "Viewer"), 2);
  ASSERT_EQ(script.captions().size(), 2u);
  EXPECT_EQ(script.captions()[0], CString("Viewer"));
  EXPECT_EQ(info.getInfo(), CString("owned window text"));  // the owned window is untouched
  EXPECT_FALSE(info.window()->IsWindowVisible());
}

TEST(RichInfo, SetReColorSetsTheBackground) {
  CRichInfoqv info;
  info.setInfo("x", 1);
  // Three different parts, so that a mix-up of red and blue would show.
  EXPECT_EQ(info.setReColor(RGB(10, 200, 30), RGB(255, 0, 0)), 1);
  EXPECT_EQ(info.window()->m_richEdit.backgroundColor(), RGB(10, 200, 30));
}

TEST(RichInfo, TextsPostedFromWorkersAreAppendedOnTheUiThread) {
  CRichInfoqv info;
  info.setInfo("log:", 1);
  info.showRichInfo03();
  constexpr int kThreads = 4, kEach = 25;
  // Atomic because four threads add to it at the same time.
  std::atomic<int> posted{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&info, &posted] {
      for (int i = 0; i < kEach; ++i) {
        CString line("x");  // the worker's own text goes out of scope at once
        // The message is handled after line is gone, so it carries a heap copy, which the window
        // frees. The result is 1 for a queued text and is summed up in posted.
        posted += info.postMsg2addInfo(WM_RICHINFO_ADDTEXT, reinterpret_cast<WPARAM>(new CString(line)), 0);
      }
    });
  // This thread handles no messages while it waits here. The workers can finish only because
  // posting does not wait for the window; a SendMessage from them would block for good.
  for (auto& w : workers) w.join();
  EXPECT_EQ(posted.load(), kThreads * kEach);
  // "log:" has 4 characters and 4 * 25 more arrive, so the length to wait for is 104.
  EXPECT_TRUE(testsupport::pumpUntil([&] { return info.getInfo().GetLength() == 4 + kThreads * kEach; }));
  // Every posted text is the same "x", so the order in which the threads got their turn does not
  // matter.
  EXPECT_EQ(info.getInfo(), CString("log:") + CString(u'x', kThreads * kEach));
  // Not refreshed by the messages; "Update" shows it.
  CDlgRichInfoqv& dlg = *info.window();
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), CString("log:"));
  testsupport::clickButton(dlg, IDC_BTN_UPDATE);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_INFO), info.getInfo());

  std::thread setter([&info] {
    // For WM_RICHINFO_SETTEXT the first pointer is the text and the second the title, both handed
    // over to the window.
    info.postMsg2addInfo(WM_RICHINFO_SETTEXT, reinterpret_cast<WPARAM>(new CString("reset by worker")),
                         reinterpret_cast<LPARAM>(new CString("Worker")));
  });
  setter.join();
  EXPECT_TRUE(testsupport::pumpUntil([&] { return info.getInfo() == CString("reset by worker"); }));
  EXPECT_EQ(info.window()->m_szTitle, CString("Worker"));
}

TEST(RichInfo, TextsStillQueuedWhenTheOwnerGoesAreFreedNotApplied) {
  // Held by pointer, so the test can destroy the owner while messages are still queued.
  auto info = std::make_unique<CRichInfoqv>();
  info->setInfo("", 1);
  EXPECT_EQ(info->postMsg2addInfo(WM_RICHINFO_ADDTEXT, reinterpret_cast<WPARAM>(new CString("late")), 0), 1);
  EXPECT_EQ(info->postMsg2addInfo(WM_RICHINFO_SETTEXT, reinterpret_cast<WPARAM>(new CString("late")),
                                  reinterpret_cast<LPARAM>(new CString("late"))),
            1);
  info.reset();             // the window is destroyed with its queued texts
  afxui::processEvents();   // the queued messages find no window
  // There is no value left to compare: getting here means that no queued message reached the
  // destroyed window.
  SUCCEED();
}

TEST(RichInfo, ACopyDoesNotShareTheWindow) {
  CRichInfoqv info;
  info.setInfo("mine", 1);
  {
    CRichInfoqv copy(info);
    EXPECT_EQ(copy.window(), nullptr);
    CRichInfoqv assigned;
    // Given a window of its own first, so that the assignment has one it could wrongly swap for
    // that of info.
    assigned.setInfo("other", 1);
    assigned = info;
    EXPECT_NE(assigned.window(), info.window());
  }
  // Both copies are gone by now. Had one shared the window, it would have destroyed it with
  // itself, and this text could not be read.
  EXPECT_EQ(info.getInfo(), CString("mine"));
}

TEST(RichInfo, ByteCountsAsText) {
  // The unit is chosen before rounding: 1048575 is still below 1024 * 1024, so it stays in KB and
  // prints as 1024.00. Negative counts stay in Bytes, and TB is the last unit, so 2048 TB is not
  // divided further.
  struct Case {
    float bytes;
    const char* text;
  } cases[] = {
      {0.0f, "0.00 Bytes"},
      {-5.0f, "-5.00 Bytes"},
      {1023.0f, "1023.00 Bytes"},
      {1024.0f, "1.00 KB"},
      {1536.0f, "1.50 KB"},
      {1048575.0f, "1024.00 KB"},
      {1048576.0f, "1.00 MB"},
      {1073741824.0f, "1.00 GB"},
      {1.5f * 1073741824.0f, "1.50 GB"},
      {1099511627776.0f, "1.00 TB"},
      {2048.0f * 1099511627776.0f, "2048.00 TB"},
  };
  CRichInfoqv info;
  for (const Case& c : cases) EXPECT_EQ(info.byte2Sz4T(c.bytes), CString(c.text)) << c.bytes;
}

}  // namespace
