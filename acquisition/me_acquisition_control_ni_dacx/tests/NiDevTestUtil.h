// Shared set-up of the NI device, settings-file, multi-chassis driver and dialog tests: a
// recorder of the message boxes that answers from a queue, and a clock whose sleeps jump.
#pragma once

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace nidev_testing {

// Keeps every text; answers from `answers` (IDOK once they run out).
class MessageRecorder {
 public:
  MessageRecorder()
      : m_old(AfxSetMessageBoxHandler([this](const CString& text, UINT) {
          texts.push_back(text.toUtf8());
          if (answers.empty()) return static_cast<int>(IDOK);
          const int a = answers.front();
          answers.pop_front();
          return a;
        })) {}
  ~MessageRecorder() { AfxSetMessageBoxHandler(m_old); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;
  std::vector<std::string> texts;
  std::deque<int> answers;

 private:
  AfxMessageBoxHandler m_old;
};

// Time that passes only by sleeping: each sleep moves it to its deadline at once, so that a
// single-threaded schedule of waits can be read off exactly.
class JumpClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_now; }
  void sleepUntilUs(uint64_t deadlineUs) override { m_now = deadlineUs > m_now ? deadlineUs : m_now; }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

 private:
  uint64_t m_now = 1'000'000;
};

}  // namespace nidev_testing
