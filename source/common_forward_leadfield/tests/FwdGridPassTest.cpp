// The pass over blocks on several threads: every block once, and message boxes asked for on the
// helper threads shown by the caller after it has waited for them.
#include "source/common_forward_leadfield/FwdGridPass.h"

#include "afx/MessageBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The program shows a box on its interface thread; asked for on another thread while the
// interface thread waits for that one, the box would never come. This handler keeps, for each
// text, whether it was asked for on the thread that installed it.
struct BoxesByThread {
  BoxesByThread() {
    previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      std::lock_guard<std::mutex> lock(mutex);
      texts.push_back(text);
      elsewhere += std::this_thread::get_id() == owner ? 0 : 1;
      return IDOK;
    });
  }
  ~BoxesByThread() { AfxSetMessageBoxHandler(previous); }
  std::mutex mutex;
  std::thread::id owner = std::this_thread::get_id();
  std::vector<CString> texts;
  int elsewhere = 0;
  AfxMessageBoxHandler previous;
};

}  // namespace

TEST(FwdGridPass, HelperThreadsBoxesAreShownOnceByTheCaller) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    BoxesByThread boxes;
    std::vector<int> seen(64, 0);
    std::atomic<int> callerBlocks{0}, helperBlocks{0};
    fwdlf::parallelBlocks(64, threads, 4, [&](int64_t first, int64_t last) {
      for (int64_t i = first; i < last; ++i) ++seen[static_cast<size_t>(i)];
      ++(std::this_thread::get_id() == boxes.owner ? callerBlocks : helperBlocks);
      AfxMessageBox(CString("block refused"), MB_OK);
      // A short pause per block lets the helper threads take blocks too.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return true;
    });
    EXPECT_EQ(seen, std::vector<int>(64, 1));
    EXPECT_EQ(boxes.elsewhere, 0) << "no box asked for on a helper thread";
    // The caller's own blocks show theirs at once; the helpers' text comes once after.
    const size_t expected = static_cast<size_t>(callerBlocks.load()) + (helperBlocks.load() > 0 ? 1 : 0);
    EXPECT_EQ(boxes.texts, std::vector<CString>(expected, CString("block refused")));
    if (threads > 1) {
      EXPECT_GT(helperBlocks.load(), 0);
    }
  }
}
