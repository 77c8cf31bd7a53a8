// The stimulus window: a trigger-only run of 300 entries through the trigger/response facade to
// a fake parallel port on virtual time (every onset on its planned tick, no drift), the
// operator's keys compared as key codes, the stop key ending a run before the window hides,
// and the queues that cannot start.
#include "stimulus/sequencer/WndAVStim.h"

#include "SeqTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afx/Clock.h"
#include "afxui/Cursor.h"
#include "afxui/Keyboard.h"
#include "afxui/WinApp.h"
#include "dsound/DSoundBackend.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using seqtest::RegisteredKinds;
using seqtest::TriggerFace;

namespace {

// The application with no trigger ports in its profile.
struct CleanApp {
  CleanApp() {
    for (const char16_t* key : {u"TRIGGER_NET_PIPE1", u"TRIGGER_PORT_PP1", u"TRIGGER_PORT_SP1", u"TRIGGER_PORT_USB1"})
      app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  }
  CWinApp app{u"WndAVStimTest"};
};

// A queue of trigger-only entries, each sending PP1 with its own value.
struct Paradigm {
  // With `sensory` the entries hold the sensory item itself, else the stamp-keeping test item.
  explicit Paradigm(int n, const std::function<int(int)>& stimWait, const std::function<int(int)>& intvlWait,
                    bool sensory = false) {
    for (int j = 0; j < n; ++j) {
      auto entry = std::make_unique<CAssembleAVSStimqv>();
      CTriggerPackageqv pkg;
      pkg.resetTriggerPackage();
      pkg.m_sendTrig = 1;
      pkg.m_routeEnable[kTrigRoutePP1] = 1;
      pkg.m_routeValue[kTrigRoutePP1] = value(j);
      if (sensory) {
        auto* face = new CStimFaceqvSensoryqv;
        face->getStimParaSensoryqv(1)->setTriggerPackage(&pkg);
        entry->setStimuliSensory(face);
      } else {
        auto* face = new TriggerFace;
        face->item().setTriggerPackage(&pkg);
        entry->setStimuliSensory(face);
        faces.push_back(face);
      }
      auto e = std::make_unique<CAVSStimQueueqv>();
      e->m_pAVSStim = entry.get();
      e->m_nStimWait = stimWait(j);
      e->m_nIntvlWait = intvlWait(j);
      pointers.push_back(e.get());
      elements.push_back(std::move(e));
      entries.push_back(std::move(entry));
    }
  }
  static int value(int j) { return 1 + (j * 37) % 255; }
  void giveTo(CWndAVStimqv& wnd) {
    wnd.m_ppAVSStimQueue = pointers.data();
    wnd.m_nQueueCount = static_cast<unsigned>(pointers.size());
  }
  std::vector<std::unique_ptr<CAssembleAVSStimqv>> entries;
  std::vector<std::unique_ptr<CAVSStimQueueqv>> elements;
  std::vector<CAVSStimQueueqv*> pointers;
  std::vector<TriggerFace*> faces;  // owned by the entries
};

// A window that keeps the messages it was sent.
class OwnerWnd : public CWnd {
 public:
  std::vector<UINT> messages;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= 0x0400) messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Virtual time that the test moves, with a look at its sleepers: quiet(n) when n threads sleep
// and every one of them on a deadline still ahead, that is, when each has done its work for the
// present time. Sleepers poll their condition variable in slices of real time as well as being
// woken by an advance.
class StepClock final : public afx::Clock {
 public:
  explicit StepClock(uint64_t startUs) : m_now(startUs) {}
  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override {
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock<std::mutex> lock(m);
    waitUntil(lock, cv, deadlineUs, [] { return false; });
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    if (nowUs() >= deadlineUs) return false;
    Sleeper self{deadlineUs, &cv};
    {
      std::lock_guard<std::mutex> g(m_mutex);
      m_sleepers.push_back(&self);
    }
    bool result = false;
    for (;;) {
      if (ready()) {
        result = true;
        break;
      }
      if (nowUs() >= deadlineUs) break;
      cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> g(m_mutex);
    m_sleepers.erase(std::find(m_sleepers.begin(), m_sleepers.end(), &self));
    return result;
  }
  int64_t pollBudgetUs(uint64_t deadlineUs) const override { return nowUs() >= deadlineUs ? 0 : 1000; }

  void advanceUs(uint64_t us) {
    std::lock_guard<std::mutex> g(m_mutex);
    m_now.fetch_add(us);
    for (Sleeper* s : m_sleepers) s->cv->notify_all();
  }
  bool quiet(int n) const {
    std::lock_guard<std::mutex> g(m_mutex);
    const uint64_t now = nowUs();
    return static_cast<int>(m_sleepers.size()) == n &&
           std::all_of(m_sleepers.begin(), m_sleepers.end(), [&](const Sleeper* s) { return s->deadlineUs > now; });
  }

 private:
  struct Sleeper {
    uint64_t deadlineUs;
    std::condition_variable* cv;
  };
  std::atomic<uint64_t> m_now;
  mutable std::mutex m_mutex;
  std::vector<Sleeper*> m_sleepers;
};

// Ends a run still going when a test stops early, before its clock goes.
struct StopRunAtExit {
  CWndAVStimqv& wnd;
  StepClock& clock;
  ~StopRunAtExit() {
    CStimPara8Stim::setRTStop(true);
    for (int i = 0; i < 10000 && !wnd.waitRunEnded(1); ++i) clock.advanceUs(1000);
  }
};

class WndAVStimRun : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
    lpt1 = &ports.registers(0);
    ASSERT_EQ(face.initPPTrig(), 0x378);
    CStimPara2Trigger::seTriggerResponseFace(&face);
    lpt1->clearLog();
    ASSERT_TRUE(wnd.initStimModeWnd(nullptr));
  }
  void TearDown() override { CStimPara2Trigger::seTriggerResponseFace(nullptr); }

  itemtest::RunStateGuard state;
  RegisteredKinds kinds;
  CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters* lpt1 = nullptr;
  CTriggerResponseFaceqv face;
  CWndAVStimqv wnd;
};

}  // namespace

// 300 entries on virtual time: every trigger goes out in order with its value at its planned
// onset, the stamps are the plan, and the last onset is where t0 plus the sum of the waits
// puts it, although each trigger pulse holds the run thread for its width.
TEST_F(WndAVStimRun, ThreeHundredTriggerOnlyEntriesKeepTheirScheduleWithoutDrift) {
  itemtest::JumpClock clock(7'000'000);
  afx::ScopedClock use(clock);
  const auto stimWait = [](int j) { return 20 + j % 7; };
  const auto intvlWait = [](int j) { return 30 + (j % 11) * 3; };
  Paradigm p(300, stimWait, intvlWait);
  p.giveTo(wnd);
  wnd.setPush_StartTime(10);
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  const DWORD t0 = timeGetTime();  // the session starts now: virtual time moves only in its waits
  testsupport::pressKey(wnd, 0, VK_RETURN);
  ASSERT_TRUE(wnd.waitRunEnded(20000));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }));

  std::vector<DWORD> plannedStim, plannedIntvl;
  DWORD at = t0 + 10;
  for (int j = 0; j < 300; ++j) {
    plannedStim.push_back(at);
    at += stimWait(j);
    plannedIntvl.push_back(at);
    at += intvlWait(j);
  }
  for (int j = 0; j < 300; ++j) {
    SCOPED_TRACE(j);
    ASSERT_EQ(p.faces[j]->stimStamps.size(), 1u);
    ASSERT_EQ(p.faces[j]->intvlStamps.size(), 1u);
    EXPECT_EQ(p.faces[j]->stimStamps[0], plannedStim[j]);
    EXPECT_EQ(p.faces[j]->intvlStamps[0], plannedIntvl[j]);
  }
  // The port: each trigger raised at its onset's tick and lowered after its pulse.
  const auto writes = lpt1->accesses(parport::Register::Data, true);
  std::vector<parport::testing::Access> raises;
  for (const auto& a : writes)
    if (a.value != 0) raises.push_back(a);
  ASSERT_EQ(raises.size(), 300u);
  for (int j = 0; j < 300; ++j) {
    EXPECT_EQ(raises[j].value, Paradigm::value(j)) << j;
    EXPECT_EQ(raises[j].tUs, uint64_t(plannedStim[j]) * 1000) << j;
  }
  // Each trigger: the lines cleared, the value, the lines cleared again after the pulse.
  EXPECT_EQ(writes.size(), 900u);
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), at);  // the last wait ended on plan: no drift
}

// The same with the sensory item itself: each trigger on its planned tick, no drift.
TEST_F(WndAVStimRun, ThreeHundredSensoryItemsTriggerOnTheirTicks) {
  itemtest::JumpClock clock(4'000'000);
  afx::ScopedClock use(clock);
  const auto stimWait = [](int j) { return 15 + j % 5; };
  const auto intvlWait = [](int j) { return 25 + (j % 9) * 2; };
  Paradigm p(300, stimWait, intvlWait, true);
  p.giveTo(wnd);
  wnd.setPush_StartTime(10);
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  const DWORD t0 = timeGetTime();
  testsupport::pressKey(wnd, 0, VK_RETURN);
  ASSERT_TRUE(wnd.waitRunEnded(20000));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }));
  std::vector<parport::testing::Access> raises;
  for (const auto& a : lpt1->accesses(parport::Register::Data, true))
    if (a.value != 0) raises.push_back(a);
  ASSERT_EQ(raises.size(), 300u);
  DWORD at = t0 + 10;
  for (int j = 0; j < 300; ++j) {
    EXPECT_EQ(raises[j].value, Paradigm::value(j)) << j;
    EXPECT_EQ(raises[j].tUs, uint64_t(at) * 1000) << j;
    at += stimWait(j) + intvlWait(j);
  }
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), at);
}

// The start and stop keys are compared as key codes: F1 (code 0x70, the character 'p') starts,
// 'P' does not; the up arrow stops. The stop ends the run's wait at once, the window hides
// after the run has ended, and the owner is told.
TEST_F(WndAVStimRun, ControlKeysAreKeyCodesAndTheStopEndsTheRunBeforeTheWindowHides) {
  afx::VirtualClock clock(3'000'000);
  afx::ScopedClock use(clock);
  OwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  wnd.m_pOwnerWnd = &owner;
  CStimWndCtlKeyqv keys;
  keys.m_nStartKey = 0x70;  // VK_F1
  keys.m_nStopKey = 0x26;   // VK_UP
  wnd.m_pCtlKeys = &keys;
  Paradigm p(3, [](int) { return 1000; }, [](int) { return 1000; });
  p.giveTo(wnd);
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  testsupport::pressKey(wnd, 0, 'P');
  testsupport::pressKey(wnd, 0, VK_RETURN);
  EXPECT_EQ(wnd.m_nRunState.load(), 1);
  testsupport::pressKey(wnd, 0, VK_F1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 3 && clock.sleepers() >= 1; }));
  EXPECT_FALSE(wnd.waitRunEnded(50));  // it waits for the push-start time on virtual time
  testsupport::pressKey(wnd, 0, VK_UP);
  clock.advanceUs(1000);  // wakes the waiting run thread, which sees the stop
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !owner.messages.empty(); }));
  EXPECT_EQ(owner.messages, std::vector<UINT>{CWndAVStimqv::kClosedMessage});
  EXPECT_EQ(wnd.m_nRunState.load(), 4);  // a stopped run stays ended
  EXPECT_FALSE(wnd.IsWindowVisible());
  EXPECT_TRUE(p.faces[0]->stimStamps.empty());
  EXPECT_TRUE(wnd.waitRunEnded(0));
}

// Two sessions: the second session's first stimulus comes the inter-session time after the end
// of the first session's last wait. An element without an item is passed over; with the
// stop-on-failure switch the session ends there.
TEST_F(WndAVStimRun, SessionsAndElementsWithoutAnItem) {
  itemtest::JumpClock clock(9'000'000);
  afx::ScopedClock use(clock);
  Paradigm p(3, [](int) { return 40; }, [](int) { return 60; });
  p.giveTo(wnd);
  p.elements[1]->m_pAVSStim = nullptr;  // passed over
  wnd.m_nSessions = 2;
  wnd.setPush_StartTime(10);
  wnd.setInterSessionTime(2000);
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  const DWORD t0 = timeGetTime();
  testsupport::pressKey(wnd, 0, VK_RETURN);
  ASSERT_TRUE(wnd.waitRunEnded(20000));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }));
  const DWORD end1 = t0 + 10 + 100 + 100;  // entries 0 and 2: stimulus 40 ms and interval 60 ms each
  EXPECT_EQ(p.faces[0]->stimStamps, (std::vector<DWORD>{t0 + 10, end1 + 2000}));
  EXPECT_EQ(p.faces[2]->stimStamps, (std::vector<DWORD>{t0 + 110, end1 + 2100}));
  EXPECT_TRUE(p.faces[1]->stimStamps.empty());
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), end1 + 2200);

  wnd.m_nSessions = 1;
  wnd.m_bStopOnStimFail = 1;
  testsupport::pressKey(wnd, 0, VK_RETURN);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() != 1; }));
  ASSERT_TRUE(wnd.waitRunEnded(20000));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }));
  EXPECT_EQ(p.faces[0]->stimStamps.size(), 3u);
  EXPECT_EQ(p.faces[2]->stimStamps.size(), 2u);  // the session ended at the element without an item
}

// With monitoring on, the microphone is read during the run and every new loud block goes to
// the current item; the monitor ends with the run. A key press is checked by the item too.
// Time moves in steps, each taken once the run thread, the monitor and its capture stream have
// all done their work for the present time, so no thread's pace on the machine matters.
TEST_F(WndAVStimRun, MonitoredMicrophoneReachesTheCurrentItem) {
  StepClock clock(3'000'000);
  afx::ScopedClock use(clock);
  StopRunAtExit stopRun{wnd, clock};
  auto backend = std::make_shared<dsound::MemoryBackend>();
  backend->setCaptureSource([](BYTE* data, uint32_t bytes) { std::memset(data, 250, bytes); });
  dsound::setBackend(backend);
  CStimPara4SndInput::setMonitorSnd(1);
  wnd.m_bMonitorSnd = true;
  Paradigm p(1, [](int) { return 100000; }, [](int) { return 10; });
  p.giveTo(wnd);
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  testsupport::pressKey(wnd, 0, VK_RETURN);
  constexpr int kThreads = 3;  // the run thread, the monitor and the capture stream
  ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 3 && clock.quiet(kThreads); }));
  // The push-start time passes, the stimulus goes out, and the run waits for its 100 s; the
  // capture stream delivers a period every 11.6 ms, the monitor reads every 2 ms.
  for (int k = 0; k < 20; ++k) {
    clock.advanceUs(10'000);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return clock.quiet(kThreads); })) << "step " << k;
  }
  EXPECT_EQ(p.faces[0]->stimStamps.size(), 1u);
  EXPECT_GT(p.faces[0]->soundChecks.load(), 0);
  {
    // Each check sees only what came in since the one before: the read index is the write index
    // the previous step left, and a step brings one capture period, far less than the ring.
    std::lock_guard<std::mutex> lock(p.faces[0]->spansLock);
    const auto& spans = p.faces[0]->soundSpans;
    ASSERT_GT(spans.size(), 1u);
    for (size_t k = 0; k < spans.size(); ++k) {
      SCOPED_TRACE(k);
      const int fresh = (spans[k].second - spans[k].first + 11025) % 11025;
      EXPECT_GT(fresh, 0);
      EXPECT_LT(fresh, 1000);
      if (k > 0) EXPECT_EQ(spans[k].first, spans[k - 1].second);
    }
  }
  testsupport::pressKey(wnd, 0, 'K');  // a response key
  EXPECT_EQ(p.faces[0]->otherChecks.load(), 1);
  testsupport::pressKey(wnd, 0, VK_ESCAPE);
  clock.advanceUs(2000);  // the run thread looks at the stop request after every 1 ms of waiting
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !wnd.IsWindowVisible(); }));
  EXPECT_TRUE(wnd.waitRunEnded(0));
  EXPECT_EQ(p.faces[0]->stimStamps.size(), 1u);  // the stimulus went out before the stop
  dsound::setBackend(nullptr);
}

TEST_F(WndAVStimRun, QueuesThatCannotStart) {
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  // No queue.
  EXPECT_EQ(wnd.startStim(), 0);
  EXPECT_EQ(wnd.m_strStatus, CString("Stimulation queue error"));
  EXPECT_EQ(wnd.m_nRunState.load(), 1);
  // An entry whose item kind is not available here.
  Paradigm p(2, [](int) { return 5; }, [](int) { return 5; });
  p.entries[1]->setStimVisual(new TriggerFace);
  CAssembleAVSStim09File::registerFacadeKind(1000, AVSStimFacadeKind{});
  p.giveTo(wnd);
  wnd.m_strStatus = CString();
  EXPECT_EQ(wnd.startStim(), 0);
  EXPECT_EQ(wnd.m_strStatus, CString("Stimulation queue error"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Visual items cannot be presented here: the queue cannot run."));
  EXPECT_EQ(wnd.m_nRunState.load(), 1);
  EXPECT_TRUE(p.faces[0]->stimStamps.empty());
}

// The mouse over the stimulus screen shows no cursor.
TEST_F(WndAVStimRun, NoCursorOverTheStimulusScreen) {
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  ASSERT_NE(::GetCursor(), nullptr);
  EXPECT_EQ(wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0x0200)),
            TRUE);
  EXPECT_EQ(::GetCursor(), nullptr);
}
