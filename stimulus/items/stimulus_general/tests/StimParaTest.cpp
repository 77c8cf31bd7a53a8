// The item parameters: defaults, self-random times and draws, response packages, triggers and
// their log notes, routing, push start, and the shared wait on a virtual clock.
#include "stimulus/items/stimulus_general/StimPara.h"

#include "ItemTestSupport.h"
#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <set>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using itemtest::TestItem;

namespace {

constexpr UINT IDD_RESPONSE_LIST_HOST = 29901;
constexpr int IDC_RESPONSE_LIST = 100;

const afxui::DialogTemplateRegistration registerHost({
    .id = IDD_RESPONSE_LIST_HOST,
    .caption = "Responses",
    .cx = 200,
    .cy = 120,
    .controls = {{IDC_RESPONSE_LIST, afxui::Control::ListView, "", 7, 7, 180, 100, LVS_REPORT | WS_BORDER}},
});

// A window holding the list control whose rows stand for the response packages.
class CListHost : public CDialog {
 public:
  CListHost() : CDialog(IDD_RESPONSE_LIST_HOST) {}
  CListCtrl list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESPONSE_LIST, list);
  }
};

}  // namespace

TEST(StimPara, NewItemDefaultsAndReset) {
  TestItem item;
  EXPECT_EQ(item.getStimTime(), 300.0f);
  EXPECT_EQ(item.getIntvlTime(), 300.0f);
  EXPECT_EQ(item.getStimIntvlTotalTime(), 600.0f);
  EXPECT_EQ(item.getTrial(), 30);
  EXPECT_EQ(item.getStimName(), CString("Quillon"));
  EXPECT_EQ(item.m_strNote, CString("Non"));
  EXPECT_EQ(item.m_crIntvlBkgrnd, 0u);
  EXPECT_EQ(item.m_crStimBkgrnd, 0u);
  EXPECT_EQ(item.m_nReserved2, 1);
  EXPECT_EQ(item.m_TriggerPackage.isSendTrig(), 1);
  EXPECT_EQ(item.m_pSelfRandom, nullptr);
  EXPECT_TRUE(item.hasInterval());
  item.setIntvlTime(0);
  EXPECT_FALSE(item.hasInterval());
  item.setIntvlTime(20);
  item.m_bShowIntvl = false;
  EXPECT_FALSE(item.hasInterval());

  // _reset touches exactly the basic fields.
  item.setStimTime(10);
  item.setTrial(3);
  item.m_nTrialShowed = 2;
  item.setListItemId(9);
  item.setStimName(CString("x"));
  item.m_crStimBkgrnd = 5;
  item.m_nStimModule = 3000;
  item.m_nReserved1 = 4;
  EXPECT_EQ(item._reset(), 1);
  EXPECT_EQ(item.getStimTime(), 300.0f);
  EXPECT_EQ(item.getIntvlTime(), 300.0f);
  EXPECT_EQ(item.getTrial(), 30);
  EXPECT_EQ(item.m_nTrialShowed, 0);
  EXPECT_EQ(item.getListItemId(), 0);
  EXPECT_EQ(item.getStimName(), CString("Quillon"));
  EXPECT_EQ(item.m_crStimBkgrnd, 0u);
  EXPECT_EQ(item.m_nStimModule, 3000);
  EXPECT_EQ(item.m_nReserved1, 4);
  EXPECT_FALSE(item.m_bShowIntvl);
}

TEST(StimPara, SelfRandomQueriesAndTexts) {
  struct Case {
    const char* name;
    bool object;
    int apply, overthrow;
    int has;
    bool drawn;
    const char* info;
  };
  const Case cases[] = {
      {"no object", false, 0, 0, 0, false, "None"},
      {"not applied", true, 0, 1, 0, false, "No Apply"},
      {"applied, overthrow", true, 1, 1, 1, true, "OT(%f~%f)"},
      {"applied, no overthrow", true, 1, 0, 2, true, "%f~%f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestItem item;
    if (c.object) {
      CStimSelfRandomqv* r = item.getSelfRandom(1);
      ASSERT_NE(r, nullptr);
      r->m_bApplyStimTime = r->m_bApplyIntvl = c.apply;
      r->m_bOverthrowStimTime = r->m_bOverthrowIntvl = c.overthrow;
    }
    EXPECT_EQ(item.hasSelfRandomStimTime(), c.has);
    EXPECT_EQ(item.hasSelfRandomStimIntvl(), static_cast<float>(c.has));
    const float t = item.getSelfRandomStimTime(), i = item.getSelfRandomStimIntvl();
    if (c.drawn) {
      EXPECT_GE(t, 200.0f);
      EXPECT_LT(t, 600.0f);
      EXPECT_GE(i, 100.0f);
      EXPECT_LT(i, 300.0f);
    } else {
      EXPECT_EQ(t, -1.0f);
      EXPECT_EQ(i, -1.0f);
    }
    EXPECT_EQ(item.getSelfRandomInfoStimTime(), CString::Formatted(c.info, 200.0, 600.0));
    EXPECT_EQ(item.getSelfRandomInfoStimIntvl(), CString::Formatted(c.info, 100.0, 300.0));
  }
  TestItem item;
  EXPECT_EQ(item.getSelfRandom(0), nullptr);
  EXPECT_NE(item.getSelfRandom(1), nullptr);
  EXPECT_EQ(item.getSelfRandom(0), item.getSelfRandom(1));
}

// One generator per run, seeded once: draws within the same second differ, and the same seed
// gives the same run again.
TEST(StimPara, SelfRandomDrawsComeFromOneSeededSequence) {
  CStimSelfRandomqv r;
  CStimRunRandom::seedRun(7);
  std::vector<float> first;
  for (int k = 0; k < 4000; ++k) first.push_back(r.getRandomStimTime());
  std::set<float> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), 400u);  // every whole millisecond of the range
  for (float v : first) {
    EXPECT_GE(v, 200.0f);
    EXPECT_LE(v, 599.0f);
    EXPECT_EQ(v, static_cast<float>(static_cast<int>(v)));  // whole milliseconds
  }
  EXPECT_EQ(*distinct.begin(), 200.0f);
  EXPECT_EQ(*distinct.rbegin(), 599.0f);
  CStimRunRandom::seedRun(7);
  for (float v : first) EXPECT_EQ(r.getRandomStimTime(), v);

  // A range that truncates to 0 or below gives the mean.
  struct Case {
    float lo, hi, expected;
  };
  const Case cases[] = {{200, 200, 200}, {200, 200.75f, 200.375f}, {300, 100, 200}};
  for (const Case& c : cases) {
    r.m_fStimTimeMin = r.m_fIntvlMin = c.lo;
    r.m_fStimTimeMax = r.m_fIntvlMax = c.hi;
    EXPECT_EQ(r.getRandomStimTime(), c.expected);
    EXPECT_EQ(r.getRandomStimIntvl(), c.expected);
  }
}

TEST(StimPara, ResponsePackageList) {
  TestItem item;
  CResponsePackageqv a, b, c;
  a.setListItemId(10);
  b.setListItemId(11);
  c.setListItemId(12);
  EXPECT_EQ(item.addResonsePackage(nullptr), 0);
  EXPECT_EQ(item.getResponsePkg(-1), nullptr);
  EXPECT_EQ(item.deleteResponsePkg(0), 0);
  EXPECT_EQ(item.getResponseDevices(), CString("Non"));
  for (CResponsePackageqv* p : {&a, &b, &c}) EXPECT_EQ(item.addResonsePackage(p), 1);
  EXPECT_EQ(item.getTotalResponsePkgs(), 3);
  EXPECT_EQ(item.getResponsePkg(-1), &a);  // current index 0
  EXPECT_EQ(item.getResponsePkg(7), &c);   // past the end: the last, made current
  EXPECT_EQ(item.m_nCurrentRspPkg, 2);
  EXPECT_EQ(item.getResponsePkg(-1), &c);
  EXPECT_EQ(item.setListID2CurentResponsePkg(11), 1);
  EXPECT_EQ(item.setListID2CurentResponsePkg(99), -1);
  EXPECT_EQ(item.m_nCurrentRspPkg, 1);
  EXPECT_EQ(item.getResponseDevices(),
            CString::Formatted("%s(%s)", a.getResponseDevice(), a.getResponseValue()) +
                CString::Formatted("%s(%s)", b.getResponseDevice(), b.getResponseValue()) +
                CString::Formatted("%s(%s)", c.getResponseDevice(), c.getResponseValue()));
  // Deleting the current last package moves the current index back to the new last one.
  item.getResponsePkg(2);
  EXPECT_EQ(item.deleteResponsePkg(-1), 1);
  EXPECT_EQ(item.getTotalResponsePkgs(), 2);
  EXPECT_EQ(item.getResponsePkg(-1), &b);
  EXPECT_EQ(item.deleteResponsePkg(5), 0);  // clamped to the last; current index 1 -> 0
  EXPECT_EQ(item.getResponsePkg(-1), &a);
  EXPECT_EQ(item.deleteResponsePkg(-1), -1);
  EXPECT_EQ(item.getTotalResponsePkgs(), 0);
  EXPECT_EQ(item.getResponsePkg(-1), nullptr);
}

// A trigger that does not go out is never reported as sent; the recording log says why.
TEST(StimPara, TriggerResultsAndTheirLogNotes) {
  RunStateGuard state;
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);
  TestItem item;

  EXPECT_EQ(item.getTriggerInfo(), CString("Non"));
  EXPECT_EQ(item.sendTrig(), 0);  // no facade
  EXPECT_EQ(log.getLogText(), CString("No Trig \n"));

  CTriggerResponseFaceqv face;
  CStimPara2Trigger::seTriggerResponseFace(&face);
  EXPECT_EQ(CStimPara2Trigger::getTriggerResponseFaceqv(), &face);
  // Enabled routes, but no port is open: nothing was sent.
  EXPECT_EQ(item.sendTrig(), 0);
  EXPECT_EQ(log.getLogText(), CString("No Trig \ntrigger not sent \n"));
  EXPECT_EQ(item.getTriggerInfo(), CString("Nt1-?1;PP1-?1;"));
  item._releaseTrigger();
  EXPECT_EQ(item.sendTrig(), 0);
  EXPECT_EQ(log.getLogText(), CString("No Trig \ntrigger not sent \nNo Trig \n"));
  EXPECT_EQ(item.sendTrigX(nullptr), 0);

  // Not recording: no notes.
  log.setRecordLogFile(false);
  EXPECT_EQ(item.sendTrig(), 0);
  EXPECT_EQ(log.getLogText(), CString("No Trig \ntrigger not sent \nNo Trig \n"));

  // The package setters.
  CTriggerPackageqv other;
  other.resetTriggerPackage();
  other.m_sendTrig = 1;
  other.m_routeEnable[kTrigRoutePP2] = 1;
  other.m_routeValue[kTrigRoutePP2] = 77;
  EXPECT_EQ(item.setTriggerPackage(&other), 1);
  EXPECT_EQ(item.getTriggerPackage()->m_routeValue[kTrigRoutePP2], 77);
  EXPECT_EQ(item.setTriggerPackage(nullptr), 1);
  EXPECT_EQ(item.getTriggerPackage()->m_sendTrig, 0);
  EXPECT_EQ(item.setTrgValue2TrgPkg(3, 4, 5, 6), 1);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(std::vector<int>({nt, pp, sp, usb}), std::vector<int>({3, 4, 5, 6}));

  testsupport::MessageBoxRecorder boxes;
  CStimPara2Trigger::seTriggerResponseFace(nullptr);
  EXPECT_EQ(item.setupTriggerPkg(), 0);
  EXPECT_EQ(item.setupTriggerPkgX(&other), 0);
  EXPECT_EQ(boxes.last(), CString("m_pTriggerResponseFaceqv or pTriggerPackageqv is not initialized"));
}

// A pause holds back the lines of its own thread only: another thread keeps logging, the log's
// switch is untouched, and the pause ends with its scope.
TEST(StimPara, ThreadLogPauseHoldsBackItsOwnThreadOnly) {
  RunStateGuard state;
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);
  TestItem item;
  item.m_strStimName = "Item";
  DWORD t = 5;
  {
    CStimPara6log::ThreadLogPause pause;
    EXPECT_EQ(CStimPara6log::isLogRecording(), 0);
    item.logRecordStimBP(&t);
    item.logRecordIntvl(&t);
    EXPECT_EQ(CStimPara6log::logRecordResponse(CString("Key"), &t), 1);
    EXPECT_EQ(log.getLogText(), CString());
    std::async(std::launch::async, [&] {
      EXPECT_EQ(CStimPara6log::isLogRecording(), 1);
      DWORD other = 5;
      item.logRecordStimBP(&other);
    }).get();
    EXPECT_TRUE(log.getRecordLogFile());
  }
  EXPECT_EQ(CStimPara6log::isLogRecording(), 1);
  item.logRecordIntvlBP(&t);
  const std::string text = log.getLogText().toUtf8();
  EXPECT_EQ(text.find("Item Time: 5"), 2u) << text;
  EXPECT_NE(text.find("Item Intvl: 5"), std::string::npos) << text;
  EXPECT_EQ(text.find("Key"), std::string::npos) << text;
}

TEST(StimPara, RoutingMonitoringAndPushStart) {
  RunStateGuard state;
  CInputRouteTrigPackageqv route;
  route.m_bRouteSwitch = true;
  EXPECT_EQ(CStimPara3InputRouteTrig::setInputRouteTrigPackageqv(&route), 0);
  EXPECT_EQ(CStimPara3InputRouteTrig::getRouting4Input(), 1);
  EXPECT_EQ(CStimPara3InputRouteTrig::getInputRouteTrigPackageqv(), &route);
  EXPECT_EQ(CStimPara3InputRouteTrig::inputRouteTrig(nullptr), 0);
  CStimPara3InputRouteTrig::setInputRouteTrigPackageqv(nullptr);
  EXPECT_EQ(CStimPara3InputRouteTrig::getRouting4Input(), 0);
  EXPECT_EQ(CStimPara3InputRouteTrig::setRouting4Input(1), 1);
  CResponsePackageqv key;
  EXPECT_EQ(CStimPara3InputRouteTrig::inputRouteTrig(&key), 0);  // no route package
  EXPECT_EQ(CStimPara3InputRouteTrig::setupInputRouteTrigPkg(&route), 0);  // no facade

  EXPECT_EQ(CStimPara4SndInput::setMonitorSnd(1), 1);
  EXPECT_EQ(CStimPara4SndInput::getMonitorSnd(), 1);

  EXPECT_EQ(CStimPara7PushStart::setPushStartKeyPressed(1), 0);
  EXPECT_EQ(CStimPara7PushStart::isPushStartKeyPressed(), 0);
  EXPECT_EQ(CStimPara7PushStart::setEnablePushStart(1), 0);
  EXPECT_EQ(CStimPara7PushStart::setEnablePushStart(1), 1);
  EXPECT_EQ(CStimPara7PushStart::isPushStartKeyPressed(), 1);
  EXPECT_EQ(CStimPara7PushStart::setPushStartKeyPressed(0), 1);
  EXPECT_EQ(CStimPara7PushStart::isPushStartKeyPressed(), 0);

  EXPECT_EQ(CStimPara8Stim::setRTStop(true), 1);
  EXPECT_EQ(CStimPara8Stim::getRTStop(), 1);
  EXPECT_EQ(CStimPara8Stim::setStimStatus(3), 3);
  TestItem item;
  EXPECT_EQ(CStimParaqv::setStimParaCurrentRunTime(&item), 3);
  EXPECT_EQ(CStimParaqv::getStimParaCurrentRunTime(), &item);
}

TEST(StimParaWait, ElapsedOrStoppedWaitsReturnAtOnce) {
  RunStateGuard state;
  JumpClock clock;
  afx::ScopedClock use(clock);
  // Wait length 0: done without a sleep, a stop request notwithstanding.
  CStimPara8Stim::setRTStop(true);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(0);
  EXPECT_EQ(CStimPara8Stim::waitPrevious2End(), 1);
  // A wait not yet over: a stop gives 0 at once.
  CStimPara8Stim::setRTNextWaitTime(50);
  EXPECT_EQ(CStimPara8Stim::waitPrevious2End(), 0);
  EXPECT_TRUE(clock.sleeps().empty());
  // A wait counted from a time point long past is over.
  CStimPara8Stim::setRTStop(false);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime() - 80);
  EXPECT_EQ(CStimPara8Stim::waitPrevious2End(), 1);
  EXPECT_TRUE(clock.sleeps().empty());
}

// The wait sleeps in slices of at most a millisecond and spins (a precise sleep) only for the
// last half millisecond; it ends exactly when timeGetTime() reaches the time point plus the wait.
TEST(StimParaWait, SleepsInSlicesAndEndsOnTheMillisecond) {
  RunStateGuard state;
  JumpClock clock(7'000'250);
  afx::ScopedClock use(clock);
  CStimPara8Stim::setRTStimTimePoint(7000);
  CStimPara8Stim::setRTNextWaitTime(10);
  EXPECT_EQ(CStimPara8Stim::waitPrevious2End(), 1);
  EXPECT_EQ(clock.nowUs(), 7'010'000u);
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), 7010u);
  const auto sleeps = clock.sleeps();
  ASSERT_GE(sleeps.size(), 10u);
  for (size_t k = 0; k < sleeps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LE(sleeps[k].untilUs - sleeps[k].fromUs, 1000u);
    EXPECT_EQ(sleeps[k].precise, k + 1 == sleeps.size());
  }
  EXPECT_LE(sleeps.back().untilUs - sleeps.back().fromUs, 500u);

  // A time point ahead of the clock (a planned onset) is waited for: the wait ends at the point
  // plus the length, not at once as a point taken for one 49 days past would.
  CStimPara8Stim::setRTStimTimePoint(7020);
  CStimPara8Stim::setRTNextWaitTime(5);
  EXPECT_EQ(CStimPara8Stim::waitPrevious2End(), 1);
  EXPECT_EQ(clock.nowUs(), 7'025'000u);
}

// On the virtual clock the waiting thread sleeps (it does not spin) and sees a stop request
// within one slice of clock time.
TEST(StimParaWait, AStopDuringTheWaitIsSeenWithinOneSlice) {
  RunStateGuard state;
  afx::VirtualClock clock(3'000'000);
  afx::ScopedClock use(clock);
  CStimPara8Stim::setRTStimTimePoint(3000);
  CStimPara8Stim::setRTNextWaitTime(1000);
  auto waiting = std::async(std::launch::async, [] { return CStimPara8Stim::waitPrevious2End(); });
  ASSERT_TRUE(clock.waitForSleepers(1));
  clock.advanceUs(400);
  ASSERT_TRUE(clock.waitForSleepers(1));
  CStimPara8Stim::setRTStop(true);
  clock.advanceUs(1000);
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 0);
  EXPECT_EQ(clock.nowUs(), 3'001'400u);
}

// Onsets keep the schedule t0 + the sum of the durations however long each onset's own work
// takes, when each wait is counted from the planned end of the previous one.
TEST(StimParaWait, ScheduledWaitsDoNotDrift) {
  RunStateGuard state;
  JumpClock clock(2'000'000);
  afx::ScopedClock use(clock);
  TestItem item;
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(0);
  const DWORD t0 = timeGetTime();
  std::vector<DWORD> onsets;
  for (int k = 0; k < 200; ++k) {
    DWORD t = 0;
    ASSERT_EQ(item.sendStim(t), 1);
    onsets.push_back(t);
    clock.advanceUs(1300);  // the onset's work: presenting, a trigger pulse
    CStimPara8Stim::scheduleNextWait(7);
    ASSERT_EQ(item.sendInterval(t), 1);
    clock.advanceUs(900);
    CStimPara8Stim::scheduleNextWait(5);
  }
  for (int k = 0; k < 200; ++k) EXPECT_EQ(onsets[k], t0 + 12u * k) << k;
}

// The selected row names a package by its list item id: the no-action package first, then the
// first listed package whose row is selected.
TEST(StimPara, SelectedResponsePackages) {
  CListHost host;
  ASSERT_TRUE(host.Create(IDD_RESPONSE_LIST_HOST));
  for (int row = 0; row < 4; ++row) host.list.InsertItem(row, CString::Formatted("row %d", row));
  TestItem item;
  CResponsePackageqv none, a, b;
  none.setListItemId(0);
  a.setListItemId(1);
  b.setListItemId(3);
  item.setDefaultNoActionResponsePkg(&none);
  item.addResonsePackage(&a);
  item.addResonsePackage(&b);
  EXPECT_EQ(item.getSelectedResponsePkg(nullptr), nullptr);
  EXPECT_EQ(item.getSelectedResponsePkg(&host.list), nullptr);
  EXPECT_EQ(item.deleteSelectedResponsePkg(&host.list), 0);
  host.list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(item.getSelectedResponsePkg(&host.list), &b);
  host.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(item.getSelectedResponsePkg(&host.list), &none);
  EXPECT_EQ(item.deleteSelectedResponsePkg(&host.list), 1);
  EXPECT_EQ(item.getDefaultNoActionResponsePkg(), nullptr);
  item.getResponsePkg(1);
  EXPECT_EQ(item.deleteSelectedResponsePkg(&host.list), 2);
  EXPECT_EQ(item.getTotalResponsePkgs(), 1);
  EXPECT_EQ(item.getResponsePkg(-1), &a);
  host.DestroyWindow();
}

// A loaded machine wakes each wait late, by up to a few milliseconds and unevenly: the waits
// still end on the schedule t0 + 4k (a late wake is followed by a shorter wait), each wake is
// late by no more than that sleep's own lateness, and none comes early. A run that counted each
// wait from its own late return would fall behind by the sum of the lateness figures.
TEST(StimParaWait, ScheduledWaitsKeepTheScheduleThoughWakesAreLate) {
  RunStateGuard state;
  JumpClock clock(4'000'000);
  afx::ScopedClock use(clock);
  const std::vector<uint64_t> lateUs = {0, 350, 2900, 40, 1700, 0, 3600, 120, 800, 2500};
  clock.setLateWakes(lateUs);
  const DWORD t0 = timeGetTime();
  CStimPara8Stim::setRTStimTimePoint(t0);
  CStimPara8Stim::setRTNextWaitTime(4);
  for (int k = 1; k <= 60; ++k) {
    ASSERT_EQ(CStimPara8Stim::waitPrevious2End(), 1) << k;
    const uint64_t plannedUs = (uint64_t(t0) + 4u * k) * 1000;
    EXPECT_EQ(CStimPara8Stim::getRTStimTimePoint() + CStimPara8Stim::getRTNextWaitTime(), t0 + 4u * k) << k;
    EXPECT_GE(clock.nowUs(), plannedUs) << k;
    EXPECT_LE(clock.nowUs(), plannedUs + 3600) << "wake " << k << " falls behind the schedule";
    clock.advanceUs(300);  // the onset's own work
    CStimPara8Stim::scheduleNextWait(4);
  }
  EXPECT_EQ(CStimPara8Stim::getRTStimTimePoint(), t0 + 4u * 60);
}

// On the process clock, briefly: scheduled waits end at their planned points or later, never
// before, and the plan itself advances by exactly the wait lengths however late the wakes are.
TEST(StimParaWait, OnTheRealClockScheduledWaitsEndNoEarlierThanPlanned) {
  RunStateGuard state;
  afx::Clock& clock = afx::processClock();
  const DWORD t0 = timeGetTime();
  CStimPara8Stim::setRTStimTimePoint(t0);
  CStimPara8Stim::setRTNextWaitTime(2);
  for (int k = 1; k <= 8; ++k) {
    ASSERT_EQ(CStimPara8Stim::waitPrevious2End(), 1);
    // Compared as timeGetTime() values, which wrap after 49 days.
    EXPECT_GE(static_cast<int32_t>(static_cast<DWORD>(clock.nowUs() / 1000) - (t0 + 2u * k)), 0) << k;
    CStimPara8Stim::scheduleNextWait(2);
    EXPECT_EQ(CStimPara8Stim::getRTStimTimePoint(), t0 + 2u * k) << k;
  }
}
