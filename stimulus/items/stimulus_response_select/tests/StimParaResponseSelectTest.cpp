// The response-select item: matching, consequences, its archives and their refusals.
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Builds a package to be listed in an item, which takes it over through addOwnedResponsePkg. The
// keystroke count is left at its default here; incomingKey below sets it for the arriving side.
CResponsePackageqv* keyPkg(int code, const char* text) {
  auto* p = new CResponsePackageqv;
  p->m_nResponseDevice = kRespDeviceKeyboard;
  p->m_nKeyCode = code;
  p->m_strKeyStrokes = CString(text);
  return p;
}

TEST(ResponseSelectMatch, KeyboardAndMouse) {
  CStimParaqvResponseSelectqv item;
  EXPECT_EQ(item.m_nStimModule, 7000);
  EXPECT_EQ(item.getStimName(), CString("Response Selection"));
  CResponsePackageqv* first = keyPkg(49, "a");
  CResponsePackageqv* second = keyPkg(50, "b");
  item.addOwnedResponsePkg(first);
  item.addOwnedResponsePkg(second);
  auto* mouse = new CResponsePackageqv;
  mouse->m_nResponseDevice = kRespDeviceMouse;
  mouse->m_nMouseButtonId = kRespMouseLeft;
  item.addOwnedResponsePkg(mouse);
  // The second package alone gets a result stimulus, which makes its return value from
  // checkResponse differ from that of the mouse package.
  item.setResultStim(second, new CStimFaceqvResponseSelectqv);

  CResponsePackageqv in;
  in.m_nResponseDevice = kRespDeviceKeyboard;
  in.m_nKeyStrokeCount = 1;
  in.m_nKeyCode = 50;
  // The text differs from the listed "b" on purpose: the key code 50 alone has to make the match.
  in.m_strKeyStrokes = CString("x");
  EXPECT_EQ(item.checkResponse(&in), 2);
  EXPECT_EQ(item.getMatchedRspPkg(), second);

  CResponsePackageqv click;
  click.m_nResponseDevice = kRespDeviceMouse;
  click.m_nMouseButtonId = kRespMouseLeft;
  click.m_nMouseActionId = 3;
  // The click matches and still returns 0, as the mouse package has no result stimulus. Whether
  // something matched must therefore be asked of getMatchedRspPkg, not read from the return value.
  EXPECT_EQ(item.checkResponse(&click), 0);
  EXPECT_EQ(item.getMatchedRspPkg(), mouse);

  CResponsePackageqv other;
  other.m_nResponseDevice = kRespDeviceSerial;
  // A device that no listed package uses and a null package both give 0.
  EXPECT_EQ(item.checkResponse(&other), 0);
  EXPECT_EQ(item.checkResponse(nullptr), 0);
}

TEST(ResponseSelectArchive, RoundTripAndTruncation) {
  testsupport::MessageBoxRecorder boxes;
  CStimParaqvResponseSelectqv item;
  item.m_bWaitResponse = 1;
  item.m_dwMaxWaitTime = 1234;
  item.addStimResponseSelect(new CStimFaceqvResponseSelectqv);
  CResponsePackageqv* p = keyPkg(51, "c");
  item.addOwnedResponsePkg(p);
  item.setResultTrig(p, new CTriggerPackageqv);
  item.setOwnedNoActionPkg(new CResponsePackageqv);
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); });

  CStimParaqvResponseSelectqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1)
      << boxes.last().toUtf8();
  EXPECT_EQ(back.m_bWaitResponse, 1);
  EXPECT_EQ(back.m_dwMaxWaitTime, 1234u);
  // The no-action package is kept apart from the listed ones, so the count is 1 although two
  // packages were stored.
  ASSERT_EQ(back.getTotalResponsePkgs(), 1);
  EXPECT_EQ(back.getResponsePkg(0)->m_nKeyCode, 51);
  EXPECT_NE(back.getResultTrig(back.getResponsePkg(0)), nullptr);
  EXPECT_NE(back.getDefaultNoActionResponsePkg(), nullptr);
  EXPECT_NE(back.getStimResponseSelect4Index(0), nullptr);
  // Storing the loaded item again must give the same bytes, which also covers stored fields that
  // are not checked one by one above.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);

  // Each proper prefix of the record, from the empty one up to one byte short, has to be refused.
  // The package count shows that a package read before the cut does not end up in the item.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    CStimParaqvResponseSelectqv t;
    EXPECT_EQ(testsupport::loadWith(cut, [&](CArchive& ar) { return t.serialize(ar); }), 0) << n;
    EXPECT_EQ(t.getTotalResponsePkgs(), 0);
  }
}

}  // namespace

namespace {

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using testsupport::Bytes;

// Builds the arriving side of a match. The count of 1 matters: a package with count 0 is not taken
// as a key, as the end of the next test shows.
CResponsePackageqv incomingKey(int code, const char* text) {
  CResponsePackageqv in;
  in.m_nResponseDevice = kRespDeviceKeyboard;
  in.m_nKeyStrokeCount = 1;
  in.m_nKeyCode = code;
  in.m_strKeyStrokes = CString(text);
  return in;
}

// A key that fails several listed packages joins the typed text once; a multi-key text matches
// when its last key arrives, and the typed text starts again.
TEST(ResponseSelectMatch, TypedTextGrowsOnceAKey) {
  CStimParaqvResponseSelectqv item;
  item.addOwnedResponsePkg(keyPkg(49, "a"));
  item.addOwnedResponsePkg(keyPkg(50, "b"));
  // This package has code 0 and a text of two keys, so no single key can match it; it needs the
  // text collected over several calls.
  CResponsePackageqv* word = keyPkg(0, "xy");
  item.addOwnedResponsePkg(word);
  item.resetRunTimeRspPkg();
  // The typed text grows by the key code and not by the package's own text: code 'x' with the text
  // "?" must add "x".
  CResponsePackageqv x = incomingKey('x', "?");
  EXPECT_EQ(item.checkResponse(&x), 0);
  EXPECT_EQ(item.getMatchedRspPkg(), nullptr);
  // The key was compared with three listed packages and failed them all. Adding it once per failed
  // comparison would have given "xxx", and "xy" could then never match.
  EXPECT_EQ(item.m_arrRunTimeRspPkg[0].getKeyStrokeValue(), CString("x"));
  CResponsePackageqv y = incomingKey('y', "?");
  EXPECT_EQ(item.checkResponse(&y), 0);
  // With 'y' the typed text becomes "xy" and matches the third package. The call returns 0 because
  // that package has no result stimulus.
  EXPECT_EQ(item.getMatchedRspPkg(), word);
  EXPECT_EQ(item.m_arrRunTimeRspPkg[0].getKeyStrokeValue(), CString(""));
  CResponsePackageqv none = incomingKey('b', "b");
  // Without a keystroke the package is ignored, and the earlier match stays in place instead of
  // being cleared.
  none.m_nKeyStrokeCount = 0;
  EXPECT_EQ(item.checkResponse(&none), 0);
  EXPECT_EQ(item.getMatchedRspPkg(), word);
}

// A response-select child with parameters: presents nothing and returns at once.
CStimFaceqvResponseSelectqv* childFace(float stimMs, float intvlMs) {
  auto* f = new CStimFaceqvResponseSelectqv;
  f->setStimParaqvResponseSelect(new CStimParaqvResponseSelectqv);
  f->setStimTime(stimMs);
  f->setIntvlTime(intvlMs);
  return f;
}

// Common setup of the runs on a simulated clock. The clock must be declared before the ScopedClock
// that refers to it, as members are destroyed in reverse order. It starts at 7,000,000
// microseconds, which is the 7000 ms that sendStim reports below.
struct RunRig {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  JumpClock clock{7'000'000};
  afx::ScopedClock use{clock};
  // Gives 0 when nothing slept. The difference is unsigned, so a sleep whose end lay before its
  // start would show up as a huge value and not as a negative one.
  uint64_t longestSleepUs() const {
    uint64_t m = 0;
    for (const auto& s : clock.sleeps()) m = std::max(m, s.untilUs - s.fromUs);
    return m;
  }
};

// The item's reset gives its own defaults and leaves its stimulus, packages and note alone.
TEST(ResponseSelectItem, ResetGivesTheItemsOwnDefaults) {
  CStimParaqvResponseSelectqv item;
  // The fields get values other than the defaults, so the checks after the reset can tell a
  // restored field from one that was never touched.
  item.m_fStimTime = 12.0f;
  item.m_fIntvlTime = 13.0f;
  item.m_nTrial = 2;
  item.m_nListItemId = 5;
  item.m_strStimName = CString("Choice");
  item.m_strNote = CString("kept");
  item.m_nStimModule = 1000;
  auto* current = new CStimFaceqvResponseSelectqv;
  item.addStimResponseSelect(current);
  item.addOwnedResponsePkg(keyPkg(49, "1"));
  EXPECT_EQ(item._reset(), 1);
  EXPECT_FLOAT_EQ(item.m_fStimTime, 300.0f);
  EXPECT_FLOAT_EQ(item.m_fIntvlTime, 300.0f);
  EXPECT_EQ(item.m_nTrial, 30);
  EXPECT_EQ(item.m_nListItemId, 0);
  // The reset name is not the one a new item has: construction gives "Response Selection", the
  // reset gives this one with its leading space.
  EXPECT_EQ(item.m_strStimName, CString(" Response Stim"));
  EXPECT_EQ(item.m_nStimModule, 7000);
  EXPECT_EQ(item.m_strNote, CString("kept"));
  EXPECT_EQ(item.getStimResponseSelect4Index(0), current);
  EXPECT_EQ(item.releaseResponsePkg(0), 1);  // the package is still listed
}

TEST(ResponseSelectRun, NoStimulusNoWaitNoResponse) {
  RunRig rig;
  CStimParaqvResponseSelectqv item;
  DWORD t = 0;
  EXPECT_EQ(item.sendStim(t), 1);
  // The onset time is reported even when there is no stimulus to present: 7,000,000 microseconds
  // on the clock are 7000 ms.
  EXPECT_EQ(t, 7000u);
  EXPECT_TRUE(rig.clock.sleeps().empty());
}

// Waiting with no response lets the no-action package decide; its time change adds up over
// trials, and a change that drives the time below zero makes no wait of 49 days.
TEST(ResponseSelectRun, NoActionChangesAddUpAndNegativeTimesDoNotWait) {
  RunRig rig;
  CStimParaqvResponseSelectqv item;
  item.addStimResponseSelect(childFace(100.0f, 0.0f));
  item.m_bWaitResponse = 1;
  item.m_dwMaxWaitTime = 50;
  auto* na = new CResponsePackageqv;
  na->m_bChangeStimTime = 1;
  // The new time is added to the old one and does not replace it. From 100 the trials give 50, 0
  // and -50.
  na->m_dNewStimTime = -50.0;
  item.setOwnedNoActionPkg(na);
  DWORD t = 0;
  ASSERT_EQ(item.sendStim(t), 1);
  EXPECT_FLOAT_EQ(item.getStimResponseSelect4Index(0)->getStimTime(), 50.0f);
  ASSERT_EQ(item.sendStim(t), 1);
  ASSERT_EQ(item.sendStim(t), 1);
  EXPECT_FLOAT_EQ(item.getStimResponseSelect4Index(0)->getStimTime(), -50.0f);
  // The fourth trial starts with a stimulus time of -50, so the sleeps of the earlier trials are
  // dropped to measure this one alone.
  rig.clock.clearSleeps();
  ASSERT_EQ(item.sendStim(t), 1);
  // The wait for a response takes at most 50 ms, and 10 ms are left as margin. Taken as an
  // unsigned 32-bit number, -50 ms would be 4294967246 ms, about 49.7 days.
  EXPECT_LE(rig.longestSleepUs(), 60'000u);
  // The no-action package decides the trial but is not reported as a matched response.
  EXPECT_EQ(item.getMatchedRspPkg(), nullptr);

  // A limit of 0 means no wait at all, even with waiting switched on and the stimulus time still
  // negative.
  item.m_dwMaxWaitTime = 0;
  rig.clock.clearSleeps();
  ASSERT_EQ(item.sendStim(t), 1);
  EXPECT_TRUE(rig.clock.sleeps().empty());
}

// A response that came before the onset (in the previous interval) does not decide the trial.
TEST(ResponseSelectRun, ResponseBeforeOnsetIsDropped) {
  RunRig rig;
  CStimParaqvResponseSelectqv item;
  item.addStimResponseSelect(childFace(100.0f, 0.0f));
  CResponsePackageqv* key = keyPkg(49, "1");
  key->m_bChangeStimTime = 1;
  key->m_dNewStimTime = 25.0;
  item.addOwnedResponsePkg(key);
  CResponsePackageqv in = incomingKey(49, "1");
  EXPECT_EQ(item.checkResponse(&in), 0);
  // The match must really be in place before the onset. Otherwise the unchanged time at the end
  // would prove nothing.
  ASSERT_EQ(item.getMatchedRspPkg(), key);
  DWORD t = 0;
  ASSERT_EQ(item.sendStim(t), 1);
  // sendStim has to forget the earlier match when it starts. If it were kept, the package's change
  // of 25 would have moved the time away from 100.
  EXPECT_FLOAT_EQ(item.getStimResponseSelect4Index(0)->getStimTime(), 100.0f);
}

TEST(ResponseSelectRun, StopEndsTheWait) {
  RunRig rig;
  CStimParaqvResponseSelectqv item;
  item.m_bWaitResponse = 1;
  // The stop flag is static and so is shared by all items. It is set before the run, so sendStim
  // must give up and return 0 instead of waiting for a response.
  CStimPara8Stim::setRTStop(true);
  DWORD t = 0;
  EXPECT_EQ(item.sendStim(t), 0);
  // A wait of 1000 ms starting now gives sendInterval something left to wait for, so its 0 comes
  // from the stop and not from an interval that had already passed.
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(1000);
  EXPECT_EQ(item.sendInterval(t), 0);
}

// Giving a package a result stimulus switches it on; taking it away leaves the switch alone.
TEST(ResponseSelectItem, RemovingTheResultStimulusKeepsTheShowSwitch) {
  CStimParaqvResponseSelectqv item;
  CResponsePackageqv* a = keyPkg(49, "a");
  item.addOwnedResponsePkg(a);
  // Switched off by hand first, so that the 1 checked below can only come from setResultStim.
  a->m_bShowResultStim = 0;
  ASSERT_EQ(item.setResultStim(a, childFace(200.0f, 30.0f)), 1);
  EXPECT_EQ(a->m_bShowResultStim, 1);
  // Null is a valid argument and means that the package shall have no result stimulus. Replacing a
  // shared current stimulus is different: that does clear the switch.
  ASSERT_EQ(item.setResultStim(a, nullptr), 1);
  EXPECT_EQ(item.getResultStim(a), nullptr);
  EXPECT_EQ(a->m_bShowResultStim, 1);
}

TEST(ResponseSelectTotals, MinMaxOverResultStimuli) {
  CStimParaqvResponseSelectqv item;
  // The outputs start at -1 to show that both are written as 0 even when the call returns 0 for an
  // item without stimuli.
  float mn = -1, mx = -1;
  EXPECT_EQ(item.getTotalStimTime(mn, mx), 0);
  EXPECT_EQ(mn, 0.0f);
  EXPECT_EQ(mx, 0.0f);
  item.addStimResponseSelect(childFace(100.0f, 10.0f));
  auto* na = new CResponsePackageqv;
  item.setOwnedNoActionPkg(na);
  item.setResultStim(na, childFace(500.0f, 1.0f));
  CResponsePackageqv* a = keyPkg(49, "a");
  item.addOwnedResponsePkg(a);
  item.setResultStim(a, childFace(200.0f, 30.0f));
  EXPECT_EQ(item.getTotalStimTime(mn, mx), 1);
  // Each total is the current stimulus plus one result stimulus. With 100 for the current one, the
  // results 200 and 500 give 300 and 600.
  EXPECT_FLOAT_EQ(mn, 300.0f);
  EXPECT_FLOAT_EQ(mx, 600.0f);
  EXPECT_EQ(item.getTotalStimIntvl(mn, mx), 1);
  // The intervals add up in the same way: 10 + 1 = 11 for the no-action package and 10 + 30 = 40
  // for the listed one.
  EXPECT_FLOAT_EQ(mn, 11.0f);
  EXPECT_FLOAT_EQ(mx, 40.0f);
  EXPECT_FLOAT_EQ(item.getMaxStimTime(), 200.0f);  // the no-action package is not looked at
  EXPECT_EQ(item.getTotalResponses(), 2);
  item.checkUpdateTimeStimIntvl();
  // The item's time of 300 is raised to the longest total, 600. The longest interval is 40, which
  // lies below the item's 300, so that one stays.
  EXPECT_FLOAT_EQ(item.getStimTime(), 600.0f);
  EXPECT_FLOAT_EQ(item.getIntvlTime(), 300.0f);  // never lowered
}

// The part of the record that the item's base class writes, with the values of a new
// response-select item. A test that compares stored bytes with it must leave the base fields of
// its item alone.
Bytes baseRecord() {
  Bytes b;
  b.str("STIMPARA").i32(20140908);
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  // The route flags are written twice in a row with the same pattern: 1 for the two named routes
  // and 0 for the others.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRouteNT1 || r == kTrigRoutePP1 ? 1 : 0);
  const float t = 300.0f;
  b.u8(1).u8(0).u8(0).i32(0).i32(0).i32(30).i32(0).raw(&t, 4).raw(&t, 4).str("Response Selection").str("Non");
  b.u32(0).u32(0).i32(7000).i32(0).i32(0).i32(1).u32(0).u32(0).i32(0).i32(0);
  return b;
}

// Package bytes come from the package's own serialize. The hand-made record therefore fixes the
// item's layout around a package, not the layout inside it.
std::vector<BYTE> packageBytes(CResponsePackageqv& p) {
  return testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); });
}

// The item with a nested response-select facade without parameters as current stimulus and
// one listed keyboard package, by hand.
Bytes itemRecord() {
  // This package must stay equal to the one GoldenBytes adds to its item, as its bytes are placed
  // in the expected record.
  CResponsePackageqv key;
  key.m_nResponseDevice = kRespDeviceKeyboard;
  key.m_nKeyCode = 51;
  Bytes b;
  b.str("STIMPARA_RESPONSE_SELECT").i32(20140912).append(baseRecord());
  b.i32(1).i32(1234).i32(10);
  // The current stimulus is stored as a presence flag, the module code and then the facade's own
  // record. The last 0 of this line says that the facade has no parameters.
  b.i32(1).i32(7000).str("STIMFACE_RESPONSE_SELECT").i32(20060312).i32(0);
  b.i32(0);
  b.i32(0).i32(0).i32(1).i32(1).append(Bytes(packageBytes(key))).i32(0).i32(0);
  return b;
}

// Checks writer and reader separately against the record made by hand. A round trip alone would
// still pass if both changed their layout in the same way, and older files would no longer load.
TEST(ResponseSelectArchive, GoldenBytes) {
  RunStateGuard state;
  CStimParaqvResponseSelectqv item;
  item.m_bWaitResponse = 1;
  item.m_dwMaxWaitTime = 1234;
  item.addStimResponseSelect(new CStimFaceqvResponseSelectqv);
  CResponsePackageqv* key = new CResponsePackageqv;
  key->m_nResponseDevice = kRespDeviceKeyboard;
  key->m_nKeyCode = 51;
  item.addOwnedResponsePkg(key);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); }), itemRecord().b);
  CStimParaqvResponseSelectqv back;
  ASSERT_EQ(testsupport::loadWith(itemRecord().b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.m_dwMaxWaitTime, 1234u);
  ASSERT_EQ(back.getTotalResponsePkgs(), 1);
  EXPECT_EQ(back.getResponsePkg(0)->m_nKeyCode, 51);
}

// Refusals leave the item as it was: wrong tag, unknown version, a child kind this build does
// not know (its bytes cannot be skipped), a bad presence flag.
TEST(ResponseSelectArchive, RefusalsLeaveTheItem) {
  RunStateGuard state;
  const char* const kUnknown = "Unknow Stim pattern: response select!";
  struct Case {
    Bytes bytes;
    const char* message;
  };
  // The cases fail at increasing depth: at the tag, at a version one above the known one, at child
  // code 9000 after the base record, and inside a listed package. The last row has no message to
  // compare and checks just the refusal and the untouched item.
  const Case cases[] = {
      {Bytes().str("STIMPARA_RESPONSE_SELECX").i32(20140912),
       "CStimParaqvResponseSelect09File:: wrong file format!"},
      {Bytes().str("STIMPARA_RESPONSE_SELECT").i32(20140913),
       "CStimParaqvResponseSelect09File:: the software is too old to read the file!"},
      {Bytes().str("STIMPARA_RESPONSE_SELECT").i32(20140912).append(baseRecord()).i32(0).i32(5).i32(5)
           .i32(1).i32(9000),
       kUnknown},
      {Bytes().str("STIMPARA_RESPONSE_SELECT").i32(20140912).append(baseRecord()).i32(0).i32(5).i32(5)
           .i32(0).i32(0).i32(0).i32(0).i32(1).i32(1).append(Bytes(std::vector<BYTE>{}))
           .str("RESPONSEPACKAGEQV").i32(1),
       nullptr},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CStimParaqvResponseSelectqv item;
    // The item gets a package and a wait time of its own first, so a load that cleared it or
    // filled it halfway would be noticed.
    item.addOwnedResponsePkg(keyPkg(49, "kept"));
    item.m_dwMaxWaitTime = 77;
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return item.serialize(ar); }), 0);
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    }
    EXPECT_EQ(item.getTotalResponsePkgs(), 1);
    // Two of the records carry the wait value 5, which is read before the refusal. The item must
    // still hold 77, so values read may not be put into it until the whole record has been
    // accepted.
    EXPECT_EQ(item.m_dwMaxWaitTime, 77u);
  }
}

TEST(ResponseSelectArchive, OldVersionKeepsWaitSettings) {
  RunStateGuard state;
  Bytes old;
  // In this version the record goes from the base part straight to the current stimulus, with no
  // wait settings in between. The loader must not expect them, or all later fields would shift.
  old.str("STIMPARA_RESPONSE_SELECT").i32(20080426).append(baseRecord());
  old.i32(0);            // no current stimulus
  old.i32(1).i32(0);     // an empty no-action package without result stimulus
  old.i32(0).i32(0);     // no listed packages
  CStimParaqvResponseSelectqv item;
  // These values differ from the ones in the other records, so the checks below show that the load
  // leaves them alone and does not reset them.
  item.m_bWaitResponse = 1;
  item.m_dwMaxWaitTime = 555;
  item.m_dwSleepTime = 3;
  ASSERT_EQ(testsupport::loadWith(old.b, [&](CArchive& ar) { return item.serialize(ar); }), 1);
  EXPECT_EQ(item.m_bWaitResponse, 1);
  EXPECT_EQ(item.m_dwMaxWaitTime, 555u);
  EXPECT_EQ(item.m_dwSleepTime, 3u);
  ASSERT_NE(item.getDefaultNoActionResponsePkg(), nullptr);
  // A trigger for the no-action package is not part of this record, so the package must come back
  // without one.
  EXPECT_EQ(item.getResultTrig(item.getDefaultNoActionResponsePkg()), nullptr);
}

TEST(ResponseSelectFacade, WithoutParametersAndArchive) {
  RunStateGuard state;
  CStimFaceqvResponseSelectqv face;
  DWORD t = 0;
  // Without parameters the interval counts as done and returns 1, while presenting, preparing,
  // cleaning and matching return 0.
  EXPECT_EQ(face.sendInterval(t), 1);
  EXPECT_EQ(face.sendStim(t), 0);
  EXPECT_EQ(face.stimPreparation(0), 0);
  EXPECT_EQ(face.stimClean(), 0);
  EXPECT_EQ(face.checkResponse(nullptr), 0);
  Bytes none;
  // The facade record is a tag, a version and a presence flag. The flag is 0 here because there
  // are no parameters; with 1, as in the record below, the item's record follows.
  none.str("STIMFACE_RESPONSE_SELECT").i32(20060312).i32(0);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }), none.b);

  Bytes full;
  full.str("STIMFACE_RESPONSE_SELECT").i32(20060312).i32(1).append(itemRecord());
  ASSERT_EQ(testsupport::loadWith(full.b, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  ASSERT_NE(face.getStimParaqvResponseSelect(), nullptr);
  // Both getters must return the same object, since callers reach the parameters through either of
  // them.
  EXPECT_EQ(face.getStimParaqv(), face.getStimParaqvResponseSelect());
  EXPECT_EQ(face.getModeName(), CString("Decision"));
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }), full.b);

  testsupport::MessageBoxRecorder boxes;
  // The facade answers a version one above its own with the wrong-format message, whereas the item
  // has a separate message for files that are too new. The parameters from the earlier load must
  // survive the refusal.
  EXPECT_EQ(testsupport::loadWith(Bytes().str("STIMFACE_RESPONSE_SELECT").i32(20060313).b,
                                  [&](CArchive& ar) { return face.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimFaceqvResponseSelect09File:: wrong file format!"));
  EXPECT_NE(face.getStimParaqvResponseSelect(), nullptr);
  // As for the item, each shortened record has to be refused, wherever the cut falls in the
  // facade's or the nested item's part.
  for (size_t n = 0; n < full.b.size(); ++n) {
    CStimFaceqvResponseSelectqv f;
    EXPECT_EQ(testsupport::loadWith(full.cut(n).b, [&](CArchive& ar) { return f.serialize(ar); }), 0) << n;
  }
}

}  // namespace

namespace {

// A response from another thread while the run thread waits ends the wait and decides.
TEST(ResponseSelectRun, ResponseFromAnotherThreadEndsTheWait) {
  itemtest::RunStateGuard state;
  CStimParaqvResponseSelectqv item;
  item.addStimResponseSelect(childFace(10.0f, 0.0f));
  item.m_bWaitResponse = 1;
  // The limit is twice the 10 seconds allowed below, so finishing in time proves that the response
  // ended the wait and not the limit.
  item.m_dwMaxWaitTime = 20000;
  item.m_dwSleepTime = 1;
  CResponsePackageqv* key = keyPkg(49, "1");
  key->m_bChangeStimIntvl = 1;
  key->m_dNewStimIntvl = 7.0;
  item.addOwnedResponsePkg(key);
  std::atomic<bool> done{false};
  std::thread responder([&] {
    CResponsePackageqv in = incomingKey(49, "1");
    // The response is sent again every 2 ms because one that arrives before the onset is dropped.
    // A single early call could leave the run waiting until its limit.
    while (!done.load()) {
      item.checkResponse(&in);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  DWORD t = 0;
  const int result = item.sendStim(t);
  // The thread uses the item and the flag by reference, so it has to be stopped and joined before
  // they go away. Destroying a thread that is still joinable would end the whole program.
  done = true;
  responder.join();
  EXPECT_EQ(result, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // The interval started at 0, so the package's change of 7 gives 7. This shows that the response
  // was applied to the current stimulus and did not merely end the wait.
  EXPECT_FLOAT_EQ(item.getStimResponseSelect4Index(0)->getIntvlTime(), 7.0f);
}

}  // namespace

namespace {

// The matched package's result stimulus is presented after the current one only when its show
// flag is set; the item then runs as the result stimulus's parameters.
TEST(ResponseSelectRun, ResultStimulusFollowsTheShowFlag) {
  for (int show : {1, 0}) {
    itemtest::RunStateGuard state;
    CStimParaqvResponseSelectqv item;
    CStimFaceqvResponseSelectqv* current = childFace(5.0f, 0.0f);
    item.addStimResponseSelect(current);
    CResponsePackageqv* key = keyPkg(49, "1");
    item.addOwnedResponsePkg(key);
    CStimFaceqvResponseSelectqv* result = childFace(5.0f, 0.0f);
    item.setResultStim(key, result);
    // The flag has to be set after setResultStim, which switches it on. In the other order the run
    // with 0 would present the result stimulus as well.
    key->m_bShowResultStim = show;
    item.m_bWaitResponse = 1;
    item.m_dwMaxWaitTime = 20000;
    item.m_dwSleepTime = 1;
    std::atomic<bool> done{false};
    std::thread responder([&] {
      CResponsePackageqv in = incomingKey(49, "1");
      while (!done.load()) {
        item.checkResponse(&in);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    DWORD t = 0;
    const int r = item.sendStim(t);
    done = true;
    responder.join();
    EXPECT_EQ(r, 1);
    // The parameters in effect after the run tell which stimulus came last: those of the result
    // when it was shown, otherwise those of the current one.
    EXPECT_EQ(CStimParaqv::getStimParaCurrentRunTime(),
              show ? result->getStimParaqv() : current->getStimParaqv());
    EXPECT_EQ(item.stimPreparation(0), 1);
    EXPECT_EQ(item.stimClean(), 1);
  }
}

}  // namespace

namespace {

// Every child kind of this build is stored under its module code and read back as that kind.
TEST(ResponseSelectArchive, EveryChildKindRoundTrips) {
  itemtest::RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  for (int module : {1000, 2000, 2600, 3000, 4000, 5000, 6000, 7000}) {
    SCOPED_TRACE(module);
    CStimParaqvResponseSelectqv item;
    // The loader finds the kind of a child by the stored module code, so the test makes its
    // children with the same factory. A new child kind needs its code here and in the list above.
    CStimFaceqv* child = CStimParaqvResponseSelect09File::createFace(module);
    ASSERT_NE(child, nullptr);
    item.addStimResponseSelect(child);
    const auto bytes = testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); });
    CStimParaqvResponseSelectqv back;
    ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1)
        << boxes.last().toUtf8();
    ASSERT_NE(back.getStimResponseSelect4Index(0), nullptr);
    // Equal bytes show that the child came back as the same kind, since its module code and its
    // own record are both part of them.
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);
  }
  for (int module : {0, 9000}) {
    // Cleared for each code, so that the message checked below belongs to this call and not to the
    // one before.
    boxes.clear();
    EXPECT_EQ(CStimParaqvResponseSelect09File::createFace(module), nullptr);
    EXPECT_EQ(boxes.last(), CString("Unknow Stim pattern: response select!"));
  }
}

}  // namespace
