/*
 * Checks a stimulus item that holds child stimuli and presents them all at once, in turn, in runs
 * or at random, together with the face that wraps it and its settings dialog. The run tests put a
 * fake parallel port behind the items' trigger facade and read the written values and times back
 * as proof of what was presented and when. Each run prepares the item, sets the shared time point
 * and a zero wait, then alternates presentation steps with scheduled waits, because the item takes
 * its onsets from that shared schedule. The archive tests compare whole records byte by byte and
 * then feed in shortened, older and unknown ones. The port, the clock, the log and the run state
 * are reached through static setters or scoped guards, so each test builds its own set.
 */
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/WinApp.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_parallel/DlgStimPatternParallelSettings.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using testsupport::Bytes;

namespace {

// PortRig writes 0 to each of these before it initialises the trigger facade, so a port test does
// not depend on what the profile held before.
const char16_t* const kProfileKeys[12] = {
    u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3", u"TRIGGER_PORT_PP1",
    u"TRIGGER_PORT_PP2",  u"TRIGGER_PORT_PP3",  u"TRIGGER_PORT_SP1",  u"TRIGGER_PORT_SP2",
    u"TRIGGER_PORT_SP3",  u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"};

// Only the first parallel port sends, with `value`; 0 sends nothing.
void setPP1(CTriggerPackageqv& pkg, int value) {
  // The reset has to come first: the lines after it touch only the send flag and the PP1 entries,
  // so the other routes keep whatever the reset gives them.
  pkg.resetTriggerPackage();
  pkg.m_sendTrig = value ? 1 : 0;
  pkg.m_routeEnable[kTrigRoutePP1] = value ? 1 : 0;
  pkg.m_routeValue[kTrigRoutePP1] = value;
}

// Builds one sensory child with its own time, interval, trial count and PP1 trigger value; a
// `trig` of 0 makes a child that sends nothing. The object comes from new and the tests hand it
// straight to addStimPatternParallel without deleting it, so make a new one for each add.
CStimFaceqvSensoryqv* sensory(float stim, float intvl, int trials, int trig) {
  auto* face = new CStimFaceqvSensoryqv;
  CStimParaSensoryqv* p = face->getStimParaSensoryqv(1);
  setPP1(p->m_TriggerPackage, trig);
  p->setStimTime(stim);
  p->setIntvlTime(intvl);
  p->setTrial(trials);
  return face;
}

// A fake first parallel port behind the items' trigger facade, on virtual time.
struct PortRig {
  // The members are already built when this body runs. The profile is zeroed and the port added
  // before initPPTrig looks for it, and the log is cleared last so that register accesses made
  // during initialisation do not show up in pulses().
  PortRig() {
    for (const char16_t* key : kProfileKeys) app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
    tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
    // The result is the base address of the port found, the same 0x378 that was given to addPort.
    EXPECT_EQ(trig.initPPTrig(), 0x378);
    CStimFace2Trigger::setTrigResponseFace(&trig);
    lpt1.clearLog();
  }
  // Runs before the members are destroyed, so the static facade pointer is cleared while `trig`
  // still exists and never points at a dead object.
  ~PortRig() { CStimFace2Trigger::setTrigResponseFace(nullptr); }
  // The values put on the port, pulses only (the resets to 0 left out), with their times in ms.
  std::vector<std::pair<int, DWORD>> pulses() {
    // Times are whole milliseconds, the fake's microseconds cut down: 1999 becomes 1. As zeros are
    // dropped, a trigger of value 0 cannot be told from a reset here, which is why the tests use
    // nonzero values for what they want to see.
    std::vector<std::pair<int, DWORD>> out;
    for (const auto& w : lpt1.accesses(parport::Register::Data, true))
      if (w.value != 0) out.emplace_back(w.value, static_cast<DWORD>(w.tUs / 1000));
    return out;
  }
  std::vector<int> values() {
    std::vector<int> out;
    for (const auto& p : pulses()) out.push_back(p.first);
    return out;
  }

  // The order of these members matters: `lpt1` refers into `ports`, `use` installs `clock`, and
  // `trig` comes last so that it is destroyed first, while the fake port and the virtual clock are
  // still there.
  RunStateGuard state;
  CWinApp app{u"StimulusPatternParallelTest"};
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters& lpt1 = ports.registers(0);
  JumpClock clock{7'000'000};
  afx::ScopedClock use{clock};
  CTriggerResponseFaceqv trig;
};

// serialize() handles both directions and the archive decides which, so store and load call the
// same method. load passes on its result: 1 for a record read, 0 for one refused.
std::vector<BYTE> store(CStimParaqvgPatternParallelqv& p) {
  return testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); });
}
int load(CStimParaqvgPatternParallelqv& p, const std::vector<BYTE>& bytes) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return p.serialize(ar); });
}

}  // namespace

// Starts from an empty item, whose maxima are -1 and whose preparation and presentation give 0,
// then adds two children and follows the derived values.
TEST(StimParaPatternParallel, NewItemAndChildList) {
  CStimParaqvgPatternParallelqv item;
  EXPECT_EQ(item.getStimTime(), 300.0f);
  EXPECT_EQ(item.getIntvlTime(), 300.0f);
  EXPECT_EQ(item.getTrial(), 30);
  EXPECT_EQ(item.getStimName(), CString("PatternParallel"));
  EXPECT_EQ(item.m_nStimModule, 5000);
  EXPECT_EQ(item.m_nPresentMode, 0);
  EXPECT_FALSE(item.m_bShowIntvl);
  EXPECT_EQ(item.getTotalStimuli(), 0);
  EXPECT_EQ(item.getMaxStimTime(), -1.0f);
  EXPECT_EQ(item.getMaxStimTrial(), -1);
  // A null child is refused with -1 and leaves no entry: the first real add further down returns
  // 1, the new count.
  EXPECT_EQ(item.addStimPatternParallel(nullptr), -1);
  EXPECT_EQ(item.stimPreparation(0), 0);
  EXPECT_EQ(item.checkResponse(nullptr), 0);
  DWORD t = 0;
  EXPECT_EQ(item.sendStim(t), 0);  // nothing to present: refused at once

  // The first child overwrites the item's default 300/300 with its own 800/500. The second, at
  // 100/50, is shorter and leaves them alone.
  EXPECT_EQ(item.addStimPatternParallel(sensory(800, 500, 5, 0)), 1);
  EXPECT_EQ(item.getStimTime(), 800.0f);
  EXPECT_EQ(item.getIntvlTime(), 500.0f);
  EXPECT_EQ(item.addStimPatternParallel(sensory(100, 50, 7, 0)), 2);
  EXPECT_EQ(item.getStimTime(), 800.0f);
  EXPECT_EQ(item.getMaxStimTime(), 800.0f);
  EXPECT_EQ(item.getMaxStimInterval(), 500.0f);

  struct Case { int mode, ownTrials, expected, stored; };
  // The children have 5 and 7 trials. Mode 2 gives their sum, 12, whatever the item's own count
  // was. In mode 0 the own counts 30 and 40, both above 7, stay; in mode 1 an own count of 3 is
  // raised to the largest child's 7. Afterwards getTrial() gives the same number.
  for (const Case c : {Case{2, 30, 12, 12}, Case{0, 30, 30, 30}, Case{0, 40, 40, 40}, Case{1, 3, 7, 7}}) {
    // Packs both inputs into one number for the failure text: 230 is mode 2 with 30 own trials,
    // 103 is mode 1 with 3.
    SCOPED_TRACE(c.mode * 100 + c.ownTrials);
    item.m_nPresentMode = c.mode;
    item.setTrial(c.ownTrials);
    EXPECT_EQ(item.getMaxStimTrial(), c.expected);
    EXPECT_EQ(item.getTrial(), c.stored);
  }

  item.getStimPatternParallel4Index(0)->setListItemId(4);
  item.getStimPatternParallel4Index(1)->setListItemId(9);
  // The argument is a list id but the result is a position: id 9 belongs to the second child, so 1
  // comes back, and an id no child has gives -1.
  EXPECT_EQ(item.setCurrentStim2ListID(9), 1);
  EXPECT_EQ(item.setCurrentStim2ListID(3), -1);
  item.m_nCurrentStim = 7;  // past the end: the last child goes
  EXPECT_EQ(item.deleteCurrentStim(), 0);
  ASSERT_EQ(item.getTotalStimuli(), 1);
  EXPECT_EQ(item.getStimPatternParallel4Index(0)->getListItemId(), 4);
  EXPECT_EQ(item.getStimPatternParallel4Index(1), nullptr);
  // Cleaning also drops the selection to -1. The delete after it returns 0, just as the successful
  // delete above did, so that result does not tell whether a child was removed; the count does.
  EXPECT_EQ(item._cleanAllData(), 1);
  EXPECT_EQ(item.m_nCurrentStim, -1);
  EXPECT_EQ(item.deleteCurrentStim(), 0);
}

// Mode 1: children 0, 1, 2, 0, ...; each interval is the one of the child just shown; per step
// the child's own trigger, then the item's one trigger.
TEST(StimParaPatternParallelRun, OneByOneInOrder) {
  PortRig rig;
  CStimParaqvgPatternParallelqv item;
  setPP1(item.m_TriggerPackage, 200);
  // Triggers 1, 2 and 3 make each port value name its child, and 200 stands out as the item's own.
  for (int k = 0; k < 3; ++k) item.addStimPatternParallel(sensory(20.0f + k, 10.0f + k, 5, k + 1));
  item.m_nPresentMode = kPatternAbcAbc;
  ASSERT_EQ(item.stimPreparation(0), 1);
  const DWORD t0 = timeGetTime();
  // The first onset is due at the time point plus the next wait, here t0 + 0. Both are shared
  // static state, so they are set anew before the first step.
  CStimPara8Stim::setRTStimTimePoint(t0);
  CStimPara8Stim::setRTNextWaitTime(0);
  std::vector<int> shownIntervals;
  for (int step = 0; step < 5; ++step) {
    DWORD t = 0;
    ASSERT_EQ(item.sendStim(t), 1);
    // 30 ms lead from stimulus to interval and 20 ms from interval to the next stimulus, which
    // makes the 50 ms step checked below.
    CStimPara8Stim::scheduleNextWait(30);
    ASSERT_EQ(item.sendInterval(t), 1);
    shownIntervals.push_back(item.m_nLastShownStim);
    CStimPara8Stim::scheduleNextWait(20);
  }
  EXPECT_EQ(rig.values(), (std::vector<int>{1, 200, 2, 200, 3, 200, 1, 200, 2, 200}));
  EXPECT_EQ(shownIntervals, (std::vector<int>{0, 1, 2, 0, 1}));
  // The children's onsets keep the absolute schedule of 50 ms per step.
  const auto pulses = rig.pulses();
  // Every step leaves two pulses, the child's at the even index and the item's at the odd one.
  // Step 3 is therefore pulses[6], expected at t0 + 150. Comparing with t0 and not with the
  // previous pulse would reveal a drift that adds up.
  for (int step = 0; step < 5; ++step) EXPECT_EQ(pulses[2 * step].second, t0 + 50u * step) << step;
  EXPECT_EQ(rig.boxes.count(), 0u);
}

// Mode 2 with children of 2 and 1 trials: child 0, child 0, child 1, then the trigger alone.
TEST(StimParaPatternParallelRun, RunsOfEqualChildren) {
  PortRig rig;
  CStimParaqvgPatternParallelqv item;
  setPP1(item.m_TriggerPackage, 99);
  item.addStimPatternParallel(sensory(20, 10, 2, 1));
  item.addStimPatternParallel(sensory(20, 10, 1, 2));
  item.m_nPresentMode = kPatternAaBbCc;
  ASSERT_EQ(item.stimPreparation(0), 1);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(0);
  // One step more than the 2 + 1 trials the children have, to cover what happens past the end of
  // the last run.
  for (int step = 0; step < 4; ++step) {
    DWORD t = 0;
    ASSERT_EQ(item.sendStim(t), 1);
    CStimPara8Stim::scheduleNextWait(30);
  }
  // Seven values, not eight: steps 0 and 1 give 1, 99 each, step 2 gives 2, 99, and step 3 has no
  // child left, so only 99 goes out while sendStim still returns 1.
  EXPECT_EQ(rig.values(), (std::vector<int>{1, 99, 1, 99, 2, 99, 99}));
}

// Mode 3 draws from one sequence per run, seeded once: successive steps reach every child (a
// generator seeded again with the calendar second at every step repeats one child).
TEST(StimParaPatternParallelRun, RandomDrawsFromOneSequence) {
  PortRig rig;
  CStimParaqvgPatternParallelqv item;
  setPP1(item.m_TriggerPackage, 0);
  for (int k = 0; k < 3; ++k) item.addStimPatternParallel(sensory(5, 5, 50, k + 1));
  item.m_nPresentMode = kPatternRandom;
  ASSERT_EQ(item.stimPreparation(0), 1);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(0);
  std::set<int> seen;
  // With even draws among three children, the chance that 30 steps miss one of them is about 3 *
  // (2/3)^30, or 1.6 in 100,000, so the check on `seen` practically never fails by bad luck.
  for (int step = 0; step < 30; ++step) {
    DWORD t = 0;
    ASSERT_EQ(item.sendStim(t), 1);
    seen.insert(item.m_nLastShownStim);
    CStimPara8Stim::scheduleNextWait(5);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(rig.values().size(), 30u);  // the children's triggers; the item sends none
}

// Mode 0: one trigger of the item at the onset, then the children together (one visual child at
// most); the step returns when the longest child has run its time, every worker joined.
TEST(StimParaPatternParallelRun, AllAtOnceJoinsItsChildren) {
  PortRig rig;
  CStimParaqvgPatternParallelqv item;
  setPP1(item.m_TriggerPackage, 77);
  // Only the short child has a trigger, and the silent one is the longest. Two pulses are thus the
  // full count, and the 120 ms and 60 ms waits can only come from the second child.
  item.addStimPatternParallel(sensory(40, 10, 1, 5));
  item.addStimPatternParallel(sensory(120, 60, 1, 0));
  ASSERT_EQ(item.stimPreparation(0), 1);
  // The onset lies 10 ms ahead, so the item has to wait for it; a trigger sent as soon as sendStim
  // is called would carry an earlier time than t0.
  const DWORD t0 = timeGetTime() + 10;
  CStimPara8Stim::setRTStimTimePoint(t0);
  CStimPara8Stim::setRTNextWaitTime(0);
  DWORD t = 0;
  ASSERT_EQ(item.sendStim(t), 1);
  // sendStim has put the onset in `t`, and sendInterval later overwrites it with the interval's,
  // so each bound is measured from its own step.
  EXPECT_GE(timeGetTime(), t + 120);
  const auto pulses = rig.pulses();
  ASSERT_EQ(pulses.size(), 2u);
  // Here the item's trigger precedes the child's, the reverse of the one-by-one mode. The child's
  // time is left unchecked because it is sent from a worker.
  EXPECT_EQ(pulses[0], std::make_pair(77, t0));
  EXPECT_EQ(pulses[1].first, 5);
  ASSERT_EQ(item.sendInterval(t), 1);
  EXPECT_GE(timeGetTime(), t + 60);
  EXPECT_EQ(rig.values().size(), 2u);  // intervals send no trigger

  // A stopped run: nothing is presented and the step says so.
  CStimPara8Stim::setRTStop(true);
  EXPECT_EQ(item.sendStim(t), 0);
  // Still the 77 and the 5 from before: the stopped step wrote no trigger.
  EXPECT_EQ(rig.values().size(), 2u);
}

// The item's log lines per step. All at once: the onset line and the closing line with the same
// stamp, and nothing from the children that run together on workers. One by one: a line on entry
// (no stamp, two blanks) before the child's own, then the item's onset line.
TEST(StimParaPatternParallelRun, LogLinesOfTheSteps) {
  PortRig rig;
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);
  CStimParaqvgPatternParallelqv item;
  setPP1(item.m_TriggerPackage, 0);
  item.addStimPatternParallel(sensory(20, 10, 3, 0));
  item.addStimPatternParallel(sensory(30, 10, 3, 0));
  ASSERT_EQ(item.stimPreparation(0), 1);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(0);

  // Counts matches of `what`, moving on by one character after each, so overlapping matches count
  // too: "aa" occurs twice in "aaa".
  auto occurrences = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  DWORD t = 0;
  ASSERT_EQ(item.sendStim(t), 1);
  // Kept aside because sendInterval reuses `t`, and the log text is only examined after both
  // steps.
  const DWORD stimStamp = t;
  ASSERT_EQ(item.sendInterval(t), 1);
  std::string text = log.getLogText().toUtf8();
  EXPECT_EQ(occurrences(text, "Sensory"), 0u) << text;
  // Two counts work together: the first finds every onset or closing line, the second only those
  // with this stamp. Both being 2 proves that no line carries another stamp.
  EXPECT_EQ(occurrences(text, "PatternParallel Time: "), 2u) << text;
  EXPECT_EQ(occurrences(text, "PatternParallel Time: " + std::to_string(stimStamp) + " SS: "), 2u) << text;
  EXPECT_EQ(occurrences(text, "PatternParallel Intvl: "), 2u) << text;
  EXPECT_EQ(occurrences(text, "PatternParallel Intvl: " + std::to_string(t) + " IS: "), 2u) << text;
  // The children's lines are missing although recording is on again, or still on, after the steps;
  // a step that left it off would silence the rest of the run.
  EXPECT_TRUE(log.getRecordLogFile());

  item.m_nPresentMode = kPatternAbcAbc;
  CStimPara8Stim::scheduleNextWait(10);
  // The log text keeps growing, so the old length marks where the lines of the next step begin.
  const size_t before = text.size();
  ASSERT_EQ(item.sendStim(t), 1);
  text = log.getLogText().toUtf8().substr(before);
  // find() gives the first line of the item, with or without a stamp, while `onset` needs the
  // stamp. If the entry line were missing, both would be the same position and the two order
  // checks could not both hold.
  const size_t entry = text.find("PatternParallel Time: ");
  const size_t child = text.find("Sensory Time:");
  const size_t onset = text.find("PatternParallel Time: " + std::to_string(t) + " SS: ");
  ASSERT_NE(entry, std::string::npos) << text;
  ASSERT_NE(child, std::string::npos) << text;
  ASSERT_NE(onset, std::string::npos) << text;
  EXPECT_LT(entry, child);
  EXPECT_LT(child, onset);
  // With an empty stamp, the blank after "Time:" and the one before "SS:" meet, which gives the
  // two blanks searched for.
  EXPECT_NE(text.find("  SS: ", entry), std::string::npos);
  EXPECT_LT(text.find("  SS: ", entry), child) << "the entry line has no stamp";

  CStimPara8Stim::scheduleNextWait(10);
  const size_t beforeIntvl = log.getLogText().toUtf8().size();
  ASSERT_EQ(item.sendInterval(t), 1);
  text = log.getLogText().toUtf8().substr(beforeIntvl);
  // Two interval lines but only one with the stamp, unlike the all-at-once mode, where both have
  // it.
  EXPECT_EQ(occurrences(text, "PatternParallel Intvl: "), 2u) << text;
  EXPECT_EQ(occurrences(text, "PatternParallel Intvl: " + std::to_string(t) + " IS: "), 1u) << text;
}

// The item record with one sensory child, byte by byte.
TEST(StimParaPatternParallelArchive, BytesRoundTripAndTruncation) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  CStimParaqvgPatternParallelqv item;
  item.m_nPresentMode = kPatternAaBbCc;
  item.addStimPatternParallel(sensory(300, 300, 30, 0));
  item.m_nCurrentStim = 0;
  // Puts the child's trigger package into its reset state, so the record does not depend on what
  // sensory() set there.
  item.getStimPatternParallel4Index(0)->getTriggerPackage()->resetTriggerPackage();
  const std::vector<BYTE> bytes = store(item);

  CStimParaSensoryqv childPara;
  CStimParaqvgPatternParallelqv plain;  // the base record alone, as the item writes it
  const std::vector<BYTE> childBytes =
      testsupport::storeWith([&](CArchive& ar) { return item.getStimPatternParallel4Index(0)->serialize(ar); });
  Bytes expected;
  // Records are nested, each opening with its own tag and version: the item's, then the base
  // record's, then the trigger package's.
  expected.str("STIMPARAPATTERN02").i32(20080426).str("STIMPARA").i32(20140908);
  expected.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  // The per-route numbers are stored as two complete blocks one after the other, not as pairs; PP1
  // and NT1 hold 1 in both.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) expected.i32(r == kTrigRoutePP1 || r == kTrigRouteNT1 ? 1 : 0);
  const float t300 = 800.0f - 500.0f;
  expected.u8(0).u8(0).u8(0).i32(0).i32(0).i32(30).i32(0).raw(&t300, 4).raw(&t300, 4);
  expected.str("PatternParallel").str("Non");
  expected.u32(0).u32(0).i32(5000).i32(0).i32(0).i32(1).u32(0).u32(0).i32(0).i32(0);
  // The item's own tail: current child index 0, mode 2, child count 1. Then for the child a 1, its
  // kind 3000 and its whole record.
  expected.i32(0).i32(2).i32(1).i32(1).i32(3000).append(childBytes);
  EXPECT_EQ(bytes, expected.b);

  CStimParaqvgPatternParallelqv back;
  ASSERT_EQ(load(back, bytes), 1);
  EXPECT_EQ(back.m_nPresentMode, 2);
  EXPECT_EQ(back.m_nCurrentStim, 0);
  ASSERT_EQ(back.getTotalStimuli(), 1);
  EXPECT_EQ(back.getStimPatternParallel4Index(0)->getStimModule(), 3000u);
  EXPECT_EQ(back.getStimPatternParallel4Index(0)->getTrials(), 30);
  EXPECT_EQ(store(back), bytes);

  // Tries every proper prefix, from no bytes up to one short of the whole. `result` starts at -1,
  // so 0 must come from the reader or from the caught exception.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CStimParaqvgPatternParallelqv cut;
    // The item's own parts raise the archive's exception; a nested record's reader may give 0.
    int result = -1;
    try {
      result = load(cut, Bytes(bytes).cut(n).b);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0) << n;
  }
}

// Older versions: no mode field; motor children from 20070307 on. A child kind that the version
// does not know fails the read instead of misreading the rest.
TEST(StimParaPatternParallelArchive, OlderVersionsAndUnknownChildren) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  CStimFaceqvMotorqv motor;
  motor.showStimMovementDlg(false, nullptr);  // no parameters: nothing to show
  const std::vector<BYTE> motorBytes = testsupport::storeWith([&](CArchive& ar) { return motor.serialize(ar); });
  CStimParaqvgPatternParallelqv item;
  const std::vector<BYTE> full = store(item);
  // The base block: everything after tag and version, up to the current child index.
  const size_t tagLen = Bytes().str("STIMPARAPATTERN02").b.size();
  // Skips the tag and the 4-byte version in front, and behind it the 12 bytes an empty item ends
  // with: child index, mode and count, 4 bytes each.
  const std::vector<BYTE> base(full.begin() + tagLen + 4, full.end() - 12);

  struct Case { int version; int module; int result; size_t children; const char* box; };
  // Kind 4000 is accepted in 20070307 but refused in 20050907, exactly like the unknown 1234. A
  // version later than 20080426 is refused with its own message. A null box means the read must
  // stay silent.
  const Case cases[] = {
      {20070307, 4000, 1, 1, nullptr},
      {20050907, 4000, 0, 0, "CStimParaqvgPatternParallel09File:: wrong file format!"},
      {20050907, 1234, 0, 0, "CStimParaqvgPatternParallel09File:: wrong file format!"},
      {20080426, 1234, 0, 0, "CStimParaqvgPatternParallel09File:: wrong file format!"},
      {20090101, 4000, 0, 0, "CStimParaqvgPatternParallel09File:: this software is too old to read the  file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.module));
    boxes.clear();
    Bytes b;
    // Rebuilds a record by hand: tag, version, base block and child index 0, then the mode only
    // where the version has it, then the count, a 1, the child's kind and its bytes.
    b.str("STIMPARAPATTERN02").i32(c.version).append(base).i32(0);
    if (c.version == 20080426) b.i32(0);
    b.i32(1).i32(1).i32(c.module).append(motorBytes);
    CStimParaqvgPatternParallelqv back;
    EXPECT_EQ(load(back, b.b), c.result);
    // Holds for every row: a record without the mode field leaves mode 0, and a refused one does
    // not change it either.
    EXPECT_EQ(back.m_nPresentMode, 0);
    EXPECT_EQ(back.getTotalStimuli(), static_cast<int>(c.children));
    if (c.box) {
      EXPECT_EQ(boxes.last(), CString(c.box));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
  boxes.clear();
  CStimParaqvgPatternParallelqv wrong;
  // The version is a valid one, so it is the tag ending in 01 that gets this refused.
  EXPECT_EQ(load(wrong, Bytes().str("STIMPARAPATTERN01").i32(20080426).b), 0);
  EXPECT_EQ(boxes.last(), CString("CStimParaqvgPatternParallel09File:: wrong file format!"));
}

TEST(StimFaceqvPatternParallel, ForwardsAndKeepsItselfOnADamagedRecord) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  CStimFaceqvPatternParallelqv face;
  DWORD t = 0;
  // A face without parameters answers 0 or -1 and does not crash; the first add creates them.
  EXPECT_EQ(face.sendStim(t), 0);
  EXPECT_EQ(face.stimPreparation(0), 0);
  EXPECT_EQ(face.getMaxStimTime(), -1.0f);
  EXPECT_EQ(face.addStimPatternParallel(sensory(700, 20, 3, 0)), 1);
  EXPECT_EQ(face.getStimParaqv(), face.getStimParaPatternParallel(0));
  EXPECT_EQ(face.getStimTime(), 700.0f);
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  const Bytes head = Bytes().str("STIMFACEPATTERN02").i32(20050907).i32(1);
  // Guards the next line, which would otherwise build a range past the end of a short record.
  ASSERT_GT(bytes.size(), head.b.size());
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + head.b.size()), head.b);
  CStimFaceqvPatternParallelqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getStimParaPatternParallel(0)->getTotalStimuli(), 1);
  // The second read goes into a face that already has parameters and fails 3 bytes before the end.
  // The unchanged pointer shows that the face still holds its old object and has not taken over a
  // half-read one.
  CStimParaqvgPatternParallelqv* kept = back.getStimParaPatternParallel(0);
  EXPECT_EQ(testsupport::loadWith(Bytes(bytes).cut(bytes.size() - 3).b,
                                  [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(back.getStimParaPatternParallel(0), kept);
}

TEST(DlgStimPatternParallelSettings, ShowsChildrenModesAndStoresOnOk) {
  RunStateGuard state;
  // No is the standing answer to message boxes until the script below switches it, so opening the
  // dialog leaves the short time as it is.
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternParallelqv face;
  {
    testsupport::DialogScript script;
    script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
    EXPECT_EQ(face.showPatternParallelDlg(), 0);
  }
  EXPECT_EQ(face.getStimParaqv(), nullptr);  // what the cancelled dialog created is gone

  face.addStimPatternParallel(sensory(800, 500, 5, 0));
  face.addStimPatternParallel(sensory(100, 50, 7, 0));
  CStimParaqvgPatternParallelqv* para = face.getStimParaPatternParallel(0);
  para->setStimTime(200);  // shorter than the longest child
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TOTAL), CString("2"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_NAME), CString("PatternParallel"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TIME), CString("200"));  // the box was answered No
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_MAX_TIME), CString("800"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_MAX_INTVL), CString("500"));
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_PP_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    // Row 1 is the second child: its index, name, time, interval and trials, taken from
    // sensory(100, 50, 7, 0).
    EXPECT_EQ(list->GetItemText(1, 0), CString("1"));
    EXPECT_EQ(list->GetItemText(1, 1), CString("Sensory"));
    EXPECT_EQ(list->GetItemText(1, 3), CString("100 (ms)"));
    EXPECT_EQ(list->GetItemText(1, 4), CString("50 (ms)"));
    EXPECT_EQ(list->GetItemText(1, 5), CString("7"));
    // Choosing mode 2 recalculates at once: 5 + 7 = 12 trials, and the label changes with it.
    testsupport::chooseItem(dlg, IDC_PP_MODE, 2);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TRIAL), CString("12"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TRIAL_LABEL), CString("Trial(Sum of Child Trials)"));
    testsupport::typeInto(dlg, IDC_PP_NAME, CString("Both"));
    testsupport::typeInto(dlg, IDC_PP_TRIG, CString("9"));
    // Switched just before OK, so the question asked on closing is answered Yes and the time is
    // corrected.
    boxes.answer(IDYES);
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(face.showPatternParallelDlg(), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Stimulation Pattern Parallel")}));
  // The first text comes from opening the dialog, the last from OK; the time is still 200 at both
  // points because the first answer was No.
  EXPECT_EQ(boxes.texts().front(),
            CString("Parallel Stim time/interval shoudl be larger than children's stim time/interval! Change it?"));
  EXPECT_EQ(boxes.last(), CString(" Stim time/interval (200.000000 500.000000) shoudl be > children's "
                                  "(800.000000 500.000000), Change it?"));
  // Yes raises the time to the longest child's 800 plus 1.
  EXPECT_EQ(para->getStimTime(), 801.0f);
  EXPECT_EQ(para->getStimName(), CString("Both"));
  EXPECT_EQ(para->m_nPresentMode, 2);
  EXPECT_EQ(para->getTrial(), 12);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  para->getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(pp, 9);
}
