/*
 * Exercises the acquisition driver in real use: its owned timers, configurations and trigger
 * record, the watcher thread that files trigger codes from a local server, the text services and
 * the behaviour when memory is refused. Watcher tests give the driver a client and a record, start
 * the thread, move the reader's sample and stop it again. Work on another thread is awaited in
 * real time by polling, while the length of a stop step is measured on a virtual clock. The text
 * boxes and the search flag are static, so what one test leaves in them is seen by the next.
 */
#include "acquisition/common_hardware_measure/AcqDriver.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "afx/Clock.h"
#include "core/sensors/electric/StimTrig.h"
#include "outside/common_tool/DadodavozTimerx.h"
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"
#include "ui/RichInfo.h"

#include "outside/wifi_net_for_computer_connect/tests/TrigServer.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// The steady clock keeps the limits below independent of changes to the system time; fractions of
// a millisecond are cut off.
int64_t realMsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - t).count();
}

// The condition is tested before the time, so one that already holds succeeds even with a timeout
// of 0. The final false comes once more than timeoutMs has passed, and callers wrap it in an
// assertion.
bool waitReal(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (realMsSince(start) > timeoutMs) return false;
    std::this_thread::sleep_for(milliseconds(2));
  }
  return true;
}

// The tests put the returned client in m_pTrigClient and do not delete it, so it goes with the
// driver. The timeout sets how long a receive may block: 50 ms where the watcher should come round
// quickly, 30000 ms where it must be interrupted.
CAcqWinsockClientqv* clientFor(int port, int timeoutMs) {
  auto* c = new CAcqWinsockClientqv;
  c->setServer(CString("127.0.0.1"), port);
  c->setReceiveTimeoutMs(timeoutMs);
  return c;
}

TEST(AcqDriver, ConstructionValues) {
  CAcqDriverqv d;
  EXPECT_EQ(d.m_sDriverName, CString("Driver"));
  EXPECT_EQ(d.m_sPort2Device, CString("Port?->Device?"));
  EXPECT_NE(d.m_pTimer1, nullptr);
  EXPECT_NE(d.m_pTimer2, nullptr);
  EXPECT_EQ(d.m_nFindFirstOnly, 0);
  EXPECT_EQ(d.m_nReadRounds, 3);
  EXPECT_EQ(d.m_pConfigUser, nullptr);
  EXPECT_EQ(d.m_pConfigDetect, nullptr);
  EXPECT_EQ(d.m_pStimTrig, nullptr);
  EXPECT_EQ(d.m_pTrigClient, nullptr);
  EXPECT_EQ(d.getRtStimTrigInfo(), CString());
  EXPECT_EQ(CAcqDriver::getDlgManager(), nullptr);
  // With no dialog manager set there is nobody to post to, and the static call reports 0.
  EXPECT_EQ(CAcqDriver::amPostMessage(kMsgAcqDriverAddInfo, 0, 0), 0);
}

TEST(AcqDriver, ConfigurationsAreCreatedCopiedAndCleaned) {
  CAcqDriverqv d;
  // A null choice creates neither the user's nor the detected configuration.
  EXPECT_EQ(d.setConfigUser(nullptr), nullptr);
  EXPECT_EQ(d.m_pConfigUser, nullptr);
  EXPECT_EQ(d.m_pConfigDetect, nullptr);
  CHdwrConfigqv chosen;
  chosen.m_nDriverType = 4;
  chosen.m_nHardwareType = 8;
  chosen.m_sHardwareName = "QuSpin";
  CHdwrConfigqv* held = d.setConfigUser(&chosen);
  ASSERT_EQ(held, d.m_pConfigUser);
  // The driver holds its own copy, so the chosen record may be a local that goes away before the
  // driver does.
  EXPECT_NE(held, &chosen);
  EXPECT_EQ(held->m_nDriverType, 4);
  EXPECT_EQ(held->m_nHardwareType, 8);
  EXPECT_EQ(held->m_sHardwareName, CString("QuSpin"));
  EXPECT_NE(d.m_pConfigDetect, nullptr);
  // The first flag stands for the user's configuration and the second for the detected one. With
  // 0, 1 the detected one goes and the user's stays at the same address.
  EXPECT_EQ(d.cleanConfigUserDetect(0, 1), 1);
  EXPECT_EQ(d.m_pConfigDetect, nullptr);
  EXPECT_EQ(d.m_pConfigUser, held);
  EXPECT_EQ(d.checkInitConfigUserDetect(0, 1), 1);
  EXPECT_NE(d.m_pConfigDetect, nullptr);
  EXPECT_EQ(d.cleanTimer(1, 1), 1);
  EXPECT_EQ(d.m_pTimer1, nullptr);
  // The flags work as for the configurations: both timers were cleaned, and 0, 1 makes the second
  // again while the first stays null.
  EXPECT_EQ(d.checkInitTimer(0, 1), 1);
  EXPECT_EQ(d.m_pTimer1, nullptr);
  EXPECT_NE(d.m_pTimer2, nullptr);
}

TEST(AcqDriver, TriggerStateAndRecord) {
  CAcqDriverqv d;
  d.setSmp4StimTrg(5);
  // Setting a sample moves the current one to the previous: after 5 and then 6 the pair is 5 and
  // 6.
  d.setSmp4StimTrg(6);
  EXPECT_EQ(d.m_nSmpPrevStimTrig.load(), 5u);
  EXPECT_EQ(d.m_nSmpStimTrig.load(), 6u);
  double wave[2] = {0, 0};
  // Trial 3 and non-null arrays are set first so that the reset done by making the record shows:
  // trial, samples and both array pointers go back to zero or null.
  d.setTrlDataPts4StimTrg(3, 4, wave, wave);
  // Returns 0 also when it made the record.
  EXPECT_EQ(d.checkInitStimTrigRecord(), 0);
  ASSERT_NE(d.m_pStimTrig, nullptr);
  EXPECT_EQ(d.m_nTrialStimTrig.load(), 0);
  EXPECT_EQ(d.m_nSmpPrevStimTrig.load(), 0u);
  EXPECT_EQ(d.m_nSmpStimTrig.load(), 0u);
  EXPECT_EQ(d.m_pWaveStimTrig, nullptr);
  EXPECT_EQ(d.m_pBackupStimTrig, nullptr);
  EXPECT_EQ(d.getRtStimTrigInfo(), CString(" ||Trig:0->0"));
  EXPECT_EQ(d.cleanStimTrig(), 1);
  EXPECT_EQ(d.m_pStimTrig, nullptr);
}

TEST(AcqDriverWatcher, WithoutAClientNothingStarts) {
  CAcqDriverqv d;
  // The record exists here, so it is the absent client alone that makes the start return 0.
  d.checkInitStimTrigRecord();
  EXPECT_EQ(d.threadStartMonitRecordStiTrg(), 0);
  EXPECT_FALSE(d.hasStimTrigThread());
  // Without a client or a record the body itself returns 0.
  EXPECT_EQ(d.waitReceiveValue2StimTrig(), 0);
}

// The stop's 100 ms steps on virtual time: one step without a watcher, one step when the
// watcher has ended (it is joined then, not kept for the next start).
TEST(AcqDriverWatcher, StopSleepsInHundredMillisecondSteps) {
  for (bool withEndedWatcher : {false, true}) {
    SCOPED_TRACE(withEndedWatcher);
    CAcqDriverqv d;
    if (withEndedWatcher) {
      // A client but no trigger record: the watcher returns at once.
      d.m_pTrigClient = clientFor(TrigServer::refusedPort(), 50);
      ASSERT_EQ(d.threadStartMonitRecordStiTrg(), 1);
      // The watcher's body has ended but its thread object has not been joined, so the driver
      // still reports a thread until the stop below.
      ASSERT_TRUE(waitReal([&] { return !d.isStimTrigWatcherRunning(); }));
      EXPECT_TRUE(d.hasStimTrigThread());
    }
    // The virtual clock is installed after the watcher has ended, which leaves the stopping thread
    // as the one sleeper waited for.
    afx::VirtualClock clock;
    afx::ScopedClock use(clock);
    const uint64_t start = clock.nowUs();
    std::atomic<int> result{-1};
    // The stop sleeps on the virtual clock that this thread advances; called directly here it
    // would wait for an advance that could not come.
    std::thread stopper([&] { result = d.threadStopMonitRecordStiTrg(); });
    // Time may move only once the stopper is asleep. An advance made earlier would not count
    // towards its 100 ms, and the join below would hang.
    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advanceMs(99);
    // A short real pause gives a stop that wakes too early the chance to store its result; -1
    // means it has not returned.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(result.load(), -1);
    clock.advanceMs(1);
    stopper.join();
    EXPECT_EQ(result.load(), 1);
    // The two advances make 99 + 1 ms, or 100000 us. A stop needing a second step would still be
    // asleep at the join.
    EXPECT_EQ(clock.nowUs() - start, 100000u);
    EXPECT_FALSE(d.hasStimTrigThread());
  }
}

TEST(AcqDriverWatcher, CodesLandAtTheReadersCurrentSampleInBothArrays) {
  TrigServer server;
  CAcqDriverqv d;
  d.m_pTrigClient = clientFor(server.port(), 50);
  d.checkInitStimTrigRecord();
  // The arrays have 64 values although the trial is declared with 16, so a wrong write at sample
  // 40 would stay within the vectors and show up as a non-zero value.
  std::vector<double> wave(64, 0.0), backup(64, 0.0);
  // The trial holds 16 samples: a code at a later sample is filed but not written.
  d.setTrlDataPts4StimTrg(2, 5, wave.data(), backup.data(), 16);
  d.setSmp4StimTrg(3);
  ASSERT_EQ(d.threadStartMonitRecordStiTrg(), 1);
  ASSERT_TRUE(server.accept());
  CStimTrigqv* record = d.m_pStimTrig;
  struct Step {
    uint64_t sample;
    int32_t code;
  } steps[] = {{3, 11}, {9, -22}, {40, 33}};
  int received = 0;
  for (const Step& s : steps) {
    // The sample is set before the code is sent because the watcher files the code under the
    // sample current on arrival. Setting 3 a second time makes the previous sample 3 too; the step
    // to 9 then gives the pair 3 and 9.
    d.setSmp4StimTrg(s.sample);
    ASSERT_TRUE(server.sendCodes({s.code}, 1, 200));
    ++received;
    // Without this wait the next step could move the sample before the code is filed, and 11 might
    // land at 9 instead of 3.
    ASSERT_TRUE(waitReal([&] { return record->totalReceived.load() == received; }));
  }
  const auto stopAt = std::chrono::steady_clock::now();
  // The stop joins the watcher, so the arrays and the record's list can be read below without a
  // race.
  EXPECT_EQ(d.threadStopMonitRecordStiTrg(), 1);
  EXPECT_LT(realMsSince(stopAt), 1500);
  EXPECT_FALSE(d.hasStimTrigThread());

  for (size_t i = 0; i < wave.size(); ++i) {
    // Code 33 arrived at sample 40, beyond the 16 of the trial, so no value but those at 3 and 9
    // differs from zero.
    const double expected = i == 3 ? 11.0 : i == 9 ? -22.0 : 0.0;
    EXPECT_EQ(wave[i], expected) << i;
    EXPECT_EQ(backup[i], expected) << i;
  }
  // No class has these codes: all three are filed among the triggers without class.
  ASSERT_EQ(record->unmatchedSet.rcvTrigs.GetSize(), 3);
  const auto* first = record->unmatchedSet.rcvTrigs.GetAt(0);
  EXPECT_EQ(first->trigValue, 11);
  EXPECT_EQ(first->trialIdx, 2);
  EXPECT_EQ(first->chnlIdx, 5);
  EXPECT_EQ(first->sampleNow, 3u);
  const auto* second = record->unmatchedSet.rcvTrigs.GetAt(1);
  EXPECT_EQ(second->trigValue, -22);
  EXPECT_EQ(second->sampleBefore, 3u);
  EXPECT_EQ(second->sampleNow, 9u);
  EXPECT_EQ(record->unmatchedSet.rcvTrigs.GetAt(2)->sampleNow, 40u);
  EXPECT_EQ(d.getRtStimTrigInfo(), CString(" ||Trig:0->3"));
}

// A watcher blocked in a long receive (connected server that sends nothing, or no server at
// all) ends promptly on stop, on the next start and in the destructor.
TEST(AcqDriverWatcher, StopStartAndDestructorEndABlockedWatcherPromptly) {
  TrigServer server;
  struct Case {
    const char* what;
    bool serverUp;
  } cases[] = {{"connected, silent sender", true}, {"no sender", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int port = c.serverUp ? server.port() : TrigServer::refusedPort();
    auto d = std::make_unique<CAcqDriverqv>();
    // The 30 s receive timeout is far above the 1500 ms limits below, so a stop that merely waited
    // for the receive to run out would fail.
    d->m_pTrigClient = clientFor(port, 30000);
    d->checkInitStimTrigRecord();
    ASSERT_EQ(d->threadStartMonitRecordStiTrg(), 1);
    if (c.serverUp) {
      ASSERT_TRUE(server.accept());
    }
    // Gives the watcher time to enter its blocking call; a stop issued at once could catch it
    // before it blocks and prove nothing.
    std::this_thread::sleep_for(milliseconds(30));
    auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(d->threadStopMonitRecordStiTrg(), 1);
    EXPECT_LT(realMsSince(t), 1500);
    EXPECT_FALSE(d->hasStimTrigThread());

    // The next watcher receives on the connection the client keeps.
    ASSERT_EQ(d->threadStartMonitRecordStiTrg(), 1);
    std::this_thread::sleep_for(milliseconds(30));
    t = std::chrono::steady_clock::now();
    ASSERT_EQ(d->threadStartMonitRecordStiTrg(), 1);  // joins the running one first
    EXPECT_LT(realMsSince(t), 1500);
    EXPECT_TRUE(d->isStimTrigWatcherRunning());

    std::this_thread::sleep_for(milliseconds(30));
    t = std::chrono::steady_clock::now();
    // The driver is destroyed with its watcher still running, so the destructor has to interrupt
    // and join it.
    d.reset();
    EXPECT_LT(realMsSince(t), 1500);
  }
}

TEST(AcqDriverText, SearchInBackgroundMutesEveryTextService) {
  // A known text goes in before muting, so that the check after the calls can tell whether a muted
  // service still changed the box.
  CAcqDriver02Prcs::setInfoErr(CString("before"));
  EXPECT_EQ(CAcqDriver02Prcs::setSearchHdwr2Bkgrnd(1), 1);
  EXPECT_EQ(CAcqDriver02Prcs::isSearchHdwrBkgrnd(), 1);
  using Service = int (*)(CString);
  const Service services[] = {&CAcqDriver02Prcs::setInfoErr,  &CAcqDriver02Prcs::addInfoErr,
                              &CAcqDriver02Prcs::postError,   &CAcqDriver02Prcs::setInfoStatus,
                              &CAcqDriver02Prcs::addSnsData,  &CAcqDriver02Prcs::postSnsData};
  for (Service s : services) EXPECT_EQ(s(CString("x")), 0);
  EXPECT_EQ(CAcqDriver02Prcs::showError(), 0);
  EXPECT_EQ(CAcqDriver::m_reDrvErr.getInfo(), CString("before"));
  // The call returns the state it sets. The flag is static, so leaving it at 1 would mute the text
  // tests that follow.
  EXPECT_EQ(CAcqDriver02Prcs::setSearchHdwr2Bkgrnd(0), 0);
  EXPECT_EQ(CAcqDriver02Prcs::setInfoErr(CString("x")), 1);
  EXPECT_EQ(CAcqDriver::m_reDrvErr.getInfo(), CString("x"));
}

TEST(AcqDriverText, ReadersPostTheirOwnCopyOfTheText) {
  // The set gives the status box its window; a post to a box without one returns 0.
  EXPECT_EQ(CAcqDriver02Prcs::setInfoStatus(CString("Status: ")), 1);
  std::thread reader([] {
    CString text("sensor 3 locked");
    EXPECT_EQ(CAcqDriver02Prcs::postStatus(text), 1);
    // Changed after the post and before the box is read, so a post that kept a reference to the
    // caller's string would show this text.
    text = "overwritten before the box reads it";
  });
  reader.join();
  // Posted text reaches the box when this thread handles its messages, so the wait has to pump
  // them.
  ASSERT_TRUE(testsupport::pumpUntil([] { return CAcqDriver::m_reDrvStat.getInfo().Find(u"locked") >= 0; }));
  EXPECT_EQ(CAcqDriver::m_reDrvStat.getInfo().Find(u"overwritten"), -1);
}

TEST(AcqDriverText, PostWithoutABoxWindowReturnsZero) {
  // The online-data box has no window until a set, add or show form makes it.
  if (CAcqDriver::m_reDrvData.window()) GTEST_SKIP() << "the data box was made by an earlier test";
  EXPECT_EQ(CAcqDriver02Prcs::postSnsData(CString("lost")), 0);
}

}  // namespace

namespace {

TEST(AcqDriverMemory, RefusedAllocationsGiveZeroOrNull) {
  // The number says how many allocations succeed before one is refused. The loop ends at the first
  // number the constructor does not reach, so each of its nothrow allocations has been refused
  // once.
  for (int skip = 0;; ++skip) {
    SCOPED_TRACE(skip);
    allocfail::FailNothrowAllocation fail(skip);
    CAcqDriverqv d;
    // The second timer is made only when the first was.
    if (!d.m_pTimer1) {
      EXPECT_EQ(d.m_pTimer2, nullptr);
    }
    if (!fail.happened()) break;
  }
  CAcqDriverqv d;
  CHdwrConfigqv chosen;
  chosen.m_nDriverType = 1;
  for (int skip = 0; skip < 2; ++skip) {
    SCOPED_TRACE(skip);
    // Both configurations are dropped so that each round allocates both: number 0 refuses the
    // user's, number 1 the detected one.
    d.cleanConfigUserDetect(1, 1);
    allocfail::FailNothrowAllocation fail(skip);
    CHdwrConfigqv* held = d.setConfigUser(&chosen);
    ASSERT_TRUE(fail.happened());
    EXPECT_EQ(held, d.m_pConfigUser);
    if (skip == 0) {
      EXPECT_EQ(held, nullptr);
    } else {
      // The user's configuration was complete before the second allocation failed, and it is kept
      // rather than rolled back.
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(held->m_nDriverType, 1);
      EXPECT_EQ(d.m_pConfigDetect, nullptr);
    }
  }
  d.cleanConfigUserDetect(1, 1);
  {
    // The first allocation succeeds and the second is refused: the result is 0 although the user's
    // configuration now exists, so 0 does not mean that nothing was made.
    allocfail::FailNothrowAllocation fail(1);
    EXPECT_EQ(d.checkInitConfigUserDetect(1, 1), 0);
    EXPECT_NE(d.m_pConfigUser, nullptr);
  }
  d.cleanTimer(1, 1);
  {
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(d.checkInitTimer(1, 1), 0);
    EXPECT_EQ(d.m_pTimer1, nullptr);
    EXPECT_EQ(d.m_pTimer2, nullptr);  // not attempted after the first failed
  }
  {
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(d.setupStimRspTrig(), 0);
    EXPECT_EQ(d.m_pStimTrig, nullptr);
  }
  {
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(d.setupDlgWifiStimTrig(nullptr), 0);
    EXPECT_EQ(d.m_pTrigClient, nullptr);
  }
}

}  // namespace
