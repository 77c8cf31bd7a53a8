// Shared set-up of the NI device, settings-file, multi-chassis driver and dialog tests:
// the message texts as UTF-8, and a clock whose sleeps jump.
#pragma once

#include "afx/Clock.h"
#include "afx/String.h"
#include "testsupport/TestSupport.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace nidev_testing {

// The texts a recorder kept, as UTF-8.
inline std::vector<std::string> utf8(const std::vector<CString>& v);
inline std::vector<std::string> textsOf(const testsupport::MessageBoxRecorder& r) { return utf8(r.texts()); }

inline std::vector<std::string> utf8(const std::vector<CString>& v) {
  std::vector<std::string> out;
  for (const CString& s : v) out.push_back(s.toUtf8());
  return out;
}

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
