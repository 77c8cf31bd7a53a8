// Shared pieces of the item core tests: a complete item, a clock whose sleeps jump to their
// deadline, and a guard that puts the class-wide run state back as the library starts it.
#pragma once

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_general/StimPara.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace itemtest {

// The smallest complete item: waits, triggers, stamps and logs as the trigger-only items do.
class TestItem : public CStimParaqv {
 public:
  int sendStim(DWORD& t) override {
    if (!waitPrevious2End()) return 0;
    sendTrig();
    t = timeGetTime();
    logRecordStim(&t);
    return 1;
  }
  int sendInterval(DWORD& t) override {
    if (!waitPrevious2End()) return 0;
    t = timeGetTime();
    logRecordIntvl(&t);
    return 1;
  }
  int serialize(CArchive& ar) override { return serializeParaqv(ar); }
};

// Virtual time for one thread: every sleep moves the time to its deadline at once, so a run
// takes no real time and each wake-up is exactly on time, or late by the next of the given
// lateness figures (a loaded machine). Keeps every sleep's deadline and the time it began.
class JumpClock final : public afx::Clock {
 public:
  explicit JumpClock(uint64_t startUs = 5'000'000) : m_now(startUs) {}
  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override { jump(deadlineUs, false); }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { jump(deadlineUs, true); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    if (deadlineUs != UINT64_MAX) jump(deadlineUs, false);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 0; }

  void advanceUs(uint64_t us) { m_now.fetch_add(us); }
  // Each later sleep wakes this much past its deadline, the figures taken in turn.
  void setLateWakes(std::vector<uint64_t> lateUs) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lateUs = std::move(lateUs);
    m_nextLate = 0;
  }
  struct Sleep {
    uint64_t fromUs, untilUs;
    bool precise;
  };
  std::vector<Sleep> sleeps() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sleeps;
  }
  void clearSleeps() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sleeps.clear();
  }

 private:
  void jump(uint64_t deadlineUs, bool precise) {
    std::lock_guard<std::mutex> lock(m_lock);
    const uint64_t now = m_now.load();
    m_sleeps.push_back({now, deadlineUs, precise});
    uint64_t late = 0;
    if (!m_lateUs.empty()) late = m_lateUs[m_nextLate++ % m_lateUs.size()];
    if (deadlineUs + late > now) m_now.store(deadlineUs + late);
  }
  std::atomic<uint64_t> m_now;
  mutable std::mutex m_lock;
  std::vector<Sleep> m_sleeps;
  std::vector<uint64_t> m_lateUs;
  size_t m_nextLate = 0;
};

// The class-wide run state as a fresh process has it, on entry and again on exit.
struct RunStateGuard {
  RunStateGuard() { reset(); }
  ~RunStateGuard() { reset(); }
  static void reset() {
    CStimPara::s_nRTstatus = 0;
    CStimPara::s_dwRTTimePoint = 0;
    CStimPara::s_dwRTWaitLength = 0;
    CStimPara::s_bRTStop = 0;
    CStimPara::s_bEnablePushStart = 0;
    CStimPara::s_bPushStartKeyPressed = 0;
    CStimPara::m_bMonitorSndInput = 0;
    CStimPara::m_bRouting = 0;
    CStimPara::m_pTriggerResponseFaceqv = nullptr;
    CStimPara::m_pInputRouteTrigPackageqv = nullptr;
    CStimPara::m_pStimLogqv = nullptr;
    CStimPara::s_pStimParaqvCrntRunTime = nullptr;
    CStimPara::s_dwRTScheduledEnd = 0;
  }
};

}  // namespace itemtest
