// The sensory item: onset and interval, its two archives, the settings dialog, and a trigger-only
// run of 300 items whose triggers reach a fake parallel port with exact values at exact times.
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/WinApp.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using testsupport::Bytes;

namespace {

// Checks the sensory item and its facade against hand-built bytes, scripted dialogs and a
// simulated clock. storeFace and loadFace pass a facade through an archive in memory, and
// paraRecord builds the parameter bytes expected inside it. Tests that set class-wide run state,
// such as the time point, the stop flag, the log or the trigger facade, declare a RunStateGuard
// before anything else. The last test joins the parts: it runs 300 items in sequence and compares
// port writes, stamps and log text with a schedule computed beside the run.
std::vector<BYTE> storeFace(CStimFaceqvSensoryqv& f) {
  return testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); });
}

int loadFace(CStimFaceqvSensoryqv& f, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); }, remaining);
}

// The parameter record of a default sensory item named `name`, with the class-wide values 0.
Bytes paraRecord(const char* name) {
  Bytes b;
  // The layers nest: the item's tag and version come first, then those of the base record, then
  // those of the trigger package.
  b.str("STIMPARASENSORY").i32(20070307).str("STIMPARA").i32(20140908);
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  // Two runs of kTrigRouteCount integers with the same pattern: 1 for NT1 and PP1, 0 for the other
  // routes.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRouteNT1 || r == kTrigRoutePP1 ? 1 : 0);
  // Written twice below as the raw four bytes of a float. The 30 before the pair is the default
  // trial count and the 3000 after the names is the module number, both checked in
  // NewItemAndResponses.
  const float t = 300.0f;
  b.u8(1).u8(0).u8(0).i32(0).i32(0).i32(30).i32(0).raw(&t, 4).raw(&t, 4).str(name).str("Non");
  b.u32(0).u32(0).i32(3000).i32(0).i32(0).i32(1).u32(0).u32(0).i32(0).i32(0);
  return b;
}

const char16_t* const kProfileKeys[12] = {
    u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3", u"TRIGGER_PORT_PP1",
    u"TRIGGER_PORT_PP2",  u"TRIGGER_PORT_PP3",  u"TRIGGER_PORT_SP1",  u"TRIGGER_PORT_SP2",
    u"TRIGGER_PORT_SP3",  u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"};

}  // namespace

TEST(StimParaSensory, NewItemAndResponses) {
  CStimParaSensoryqv item;
  EXPECT_EQ(item.getStimName(), CString("Sensory"));
  EXPECT_EQ(item.m_nStimModule, 3000);
  EXPECT_EQ(item.getTrial(), 30);
  CResponsePackageqv pkg;
  pkg.m_nKeyCode = 77;
  EXPECT_EQ(item.checkResponse(&pkg), 1);
  // The package is accepted whatever its key code is, and the code is left as it was.
  EXPECT_EQ(pkg.m_nKeyCode, 77);
  EXPECT_EQ(item.checkResponse(nullptr), 0);
  CStimFaceqvSensoryqv face;
  EXPECT_EQ(face.getModeName(), CString("Unknown"));
  DWORD t = 0;
  // A facade without parameters has nothing to send or answer, so these two calls give 0, while
  // preparation and cleaning have nothing to do and give 1.
  EXPECT_EQ(face.sendStim(t), 0);
  EXPECT_EQ(face.checkResponse(&pkg), 0);
  EXPECT_EQ(face.stimPreparation(0), 1);
  EXPECT_EQ(face.stimClean(), 1);
  ASSERT_NE(face.getStimParaSensoryqv(1), nullptr);
  // The argument 0 looks up without creating, so both getters must return the object made by the
  // call above.
  EXPECT_EQ(face.getStimParaqv(), face.getStimParaSensoryqv(0));
  EXPECT_EQ(face.getModeName(), CString("Sensory"));
}

// Without a trigger facade the onset still counts, and the log says that no trigger went out.
TEST(StimParaSensory, OnsetWithoutFacadeIsLogged) {
  RunStateGuard state;
  // The clock counts microseconds: 4'000'000 is 4000 on the millisecond scale of timeGetTime,
  // matching the time point set below.
  JumpClock clock(4'000'000);
  afx::ScopedClock use(clock);
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);
  CStimParaSensoryqv item;
  CStimPara8Stim::setRTStimTimePoint(4000);
  CStimPara8Stim::setRTNextWaitTime(25);
  DWORD t = 0;
  EXPECT_EQ(item.sendStim(t), 1);
  // The wait runs to 4000 + 25 = 4025. With no trigger facade there is no pulse, so the stamp
  // equals the planned onset.
  EXPECT_EQ(t, 4025u);
  CStimPara8Stim::scheduleNextWait(300);
  EXPECT_EQ(item.sendInterval(t), 1);
  // The 300 ms count from the planned 4025, giving 4325.
  EXPECT_EQ(t, 4325u);
  // sendTrig runs before logRecordStim, so its note comes first. The ten characters are the eight
  // of "No Trig ", the line break and the first letter of the onset entry.
  EXPECT_EQ(log.getLogText().Left(10), CString("No Trig \nS"));
  // With the stop flag set the wait returns 0, and sendStim leaves before its trigger.
  CStimPara8Stim::setRTStop(true);
  CStimPara8Stim::scheduleNextWait(10);
  EXPECT_EQ(item.sendStim(t), 0);
}

TEST(StimParaSensoryArchive, FacadeRecordsWithAndWithoutParameters) {
  RunStateGuard state;
  CStimFaceqvSensoryqv empty;
  Bytes none;
  // The final 0 is the presence flag; no parameter record follows it.
  none.str("STIMFACESENSORY").i32(20070307).i32(0);
  EXPECT_EQ(storeFace(empty), none.b);
  CStimFaceqvSensoryqv full;
  full.getStimParaSensoryqv(1)->setStimName(CString("Pulse"));
  Bytes withPara;
  withPara.str("STIMFACESENSORY").i32(20070307).i32(1).append(paraRecord("Pulse"));
  EXPECT_EQ(storeFace(full), withPara.b);

  CStimFaceqvSensoryqv loaded;
  // Starts at 9 so that the 0 expected below must come from the load, proving that the whole
  // record was consumed.
  ULONGLONG remaining = 9;
  ASSERT_EQ(loadFace(loaded, withPara.b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  ASSERT_NE(loaded.getStimParaSensoryqv(0), nullptr);
  EXPECT_EQ(loaded.getStimName(), CString("Pulse"));
  EXPECT_EQ(loaded.getStimParaqv(), loaded.getStimParaSensoryqv(0));
  // A record with flag 0 also removes parameters the facade already holds, so loading replaces the
  // state and does not merge with it.
  ASSERT_EQ(loadFace(loaded, none.b), 1);
  EXPECT_EQ(loaded.getStimParaqv(), nullptr);
  EXPECT_EQ(loaded.getStimParaSensoryqv(0), nullptr);

  // Every truncation fails and leaves the facade as it was.
  for (size_t n = 0; n < withPara.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    // Tries each cut on an empty facade and on one holding "Old", since creating parameters and
    // reading into held ones can fail in different ways. Comparing the stored bytes shows any
    // field a failed load changed.
    for (bool hadParameters : {false, true}) {
      CStimFaceqvSensoryqv f;
      if (hadParameters) f.getStimParaSensoryqv(1)->setStimName(CString("Old"));
      const auto before = storeFace(f);
      EXPECT_EQ(loadFace(f, withPara.cut(n).b), 0);
      EXPECT_EQ(storeFace(f), before);
    }
  }
}

// An unknown version is refused, not read as success.
TEST(StimParaSensoryArchive, WrongTagsAndVersionsAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  Bytes faceTag, faceVersion, paraTag, paraVersion;
  // The closing 0 would make this a valid empty facade if the header were accepted, so a missing
  // tag check would show up as a load that returns 1. The same holds for the version record below.
  faceTag.str("STIMFACESENSORX").i32(20070307).i32(0);
  faceVersion.str("STIMFACESENSORY").i32(20070308).i32(0);
  // Flag 1 and a correct facade header let the load get as far as the nested record, which is why
  // the expected message names the parameter class.
  paraTag.str("STIMFACESENSORY").i32(20070307).i32(1).str("STIMPARASENSOR").i32(20070307);
  paraVersion.str("STIMFACESENSORY").i32(20070307).i32(1).str("STIMPARASENSORY").i32(20080101);
  const Case cases[] = {{"face tag", faceTag, "CStimFaceqvSensory9File:: wrong file format!"},
                        {"face version", faceVersion, "CStimFaceqvSensory9File:: wrong file format!"},
                        {"para tag", paraTag, "CStimParaSensory9File:: wrong file format!"},
                        {"para version", paraVersion, "CStimParaSensory9File:: wrong file format!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CStimFaceqvSensoryqv f;
    // 4 differs from the default of 30, so a facade reset to new parameters would not store the
    // same bytes as before.
    f.getStimParaSensoryqv(1)->setTrial(4);
    const auto before = storeFace(f);
    EXPECT_EQ(loadFace(f, c.bytes.b), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(storeFace(f), before);
  }
}

TEST(DlgStimSensorySettings, ShowsAppliesAndDropsWhatACancelCreated) {
  RunStateGuard state;
  CStimFaceqvSensoryqv face;
  // With create false and no parameters held, the call returns 0; no script is in place because no
  // dialog is expected.
  EXPECT_EQ(face.showStimSensoryDlg(false, nullptr), 0);
  {
    testsupport::DialogScript script;
    script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
    EXPECT_EQ(face.showStimSensoryDlg(true, nullptr), 0);
  }
  // The cancelled call had created the parameters itself, so they are gone again.
  EXPECT_EQ(face.getStimParaqv(), nullptr);
  CTriggerResponseFaceqv trig;
  testsupport::DialogScript script;
  // The steps belong to successive dialogs. Clicking Basic Setup in the first step opens the
  // second dialog, whose step runs to its OK inside that click; only then does the first step go
  // on to read the trials field.
  script
      .then([](CDialog& dlg) {
        EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_SENSORY_NAME), CString("Sensory"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_SENSORY_TRIALS), CString("30"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_SENSORY_DURATION), CString("300"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_BUTTON_SENSORY_OUTPUT_TRIGGERS), CString("Output Triggers"));
        testsupport::typeInto(dlg, IDC_EDIT_SENSORY_NAME, CString("Tap"));
        testsupport::typeInto(dlg, IDC_EDIT_SENSORY_INTERVAL, CString("45.5"));
        testsupport::clickButton(dlg, IDC_BUTTON_SENSORY_BASIC_SETUP);
        EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_SENSORY_TRIALS), CString("8"));  // from the basic setup
        testsupport::clickButton(dlg, IDOK);
      })
      .then([](CDialog& dlg) {
        // Finding "Tap" and 45.5 here shows that the typed values were applied before the basic
        // setup opened.
        EXPECT_EQ(testsupport::textOf(dlg, 29012), CString("Tap"));
        EXPECT_EQ(testsupport::textOf(dlg, 29004), CString("45.5"));
        testsupport::typeInto(dlg, 29006, CString("8"));
        testsupport::clickButton(dlg, IDOK);
      });
  EXPECT_EQ(face.showStimSensoryDlg(true, &trig), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Sensory Stimulation Settings"),
                                                     CString("Basic Stimulation Setup")}));
  // The facade passed to the call has become the class-wide one used for triggers.
  EXPECT_EQ(CStimPara2Trigger::getTriggerResponseFaceqv(), &trig);
  EXPECT_EQ(face.getStimName(), CString("Tap"));
  // 45.5 has an exact binary form, so the float can be compared for equality.
  EXPECT_EQ(face.getIntvlTime(), 45.5f);
  EXPECT_EQ(face.getTrials(), 8);
}

TEST(DlgStimSensorySettings, OutputTriggersEditsTheItemsOwnPackageThroughTheFacade) {
  RunStateGuard state;
  CTriggerResponseFaceqv trig;
  CStimFaceqvSensoryqv face;
  testsupport::DialogScript script;
  script
      .then([](CDialog& dlg) {
        // Opens the trigger dialog, which the second step fills and closes before this click
        // returns.
        testsupport::clickButton(dlg, IDC_BUTTON_SENSORY_OUTPUT_TRIGGERS);
        testsupport::clickButton(dlg, IDOK);
      })
      .then([](CDialog& dlg) {
        testsupport::typeInto(dlg, 11048, CString("7"));  // NT1 value
        testsupport::clickButton(dlg, IDOK);
      });
  EXPECT_EQ(face.showStimSensoryDlg(true, &trig), 1);
  EXPECT_EQ(script.captions(),
            (std::vector<CString>{CString("Sensory Stimulation Settings"), CString("Setup a Trigger")}));
  ASSERT_NE(face.getTriggerPackage(), nullptr);
  // The 7 must be in the package of the parameters this call created, which stay because the
  // dialog ended with OK.
  EXPECT_EQ(face.getTriggerPackage()->m_routeValue[kTrigRouteNT1], 7);
}

// 300 sensory items run on virtual time as the run queue drives them, each wait counted from the
// planned end of the previous one. Each item's trigger reaches the parallel port exactly at its
// planned onset t0 + the sum of the durations before it, with its own value, although every
// trigger pulse holds the port for its pulse time after the onset.
TEST(StimParaSensoryRun, TriggersOnScheduleWithoutDrift) {
  RunStateGuard state;
  CWinApp app{u"StimulusSensoryTest"};
  // Sets the twelve entries to 0 before the trigger facade exists, so that values left in the
  // profile play no part in the run.
  for (const char16_t* key : kProfileKeys) app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters& lpt1 = ports.registers(0);
  JumpClock clock(9'000'000);
  afx::ScopedClock use(clock);
  CTriggerResponseFaceqv trig;
  // The simulated tree offers one port at 0x378, and the call returns the address it found.
  ASSERT_EQ(trig.initPPTrig(), 0x378);
  // Set once for the class, so all 300 items send through it.
  CStimFaceqvSensory::setTrigResponseFace(&trig);
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);

  constexpr int kItems = 300;
  std::vector<std::unique_ptr<CStimFaceqvSensoryqv>> items;
  for (int k = 0; k < kItems; ++k) {
    auto face = std::make_unique<CStimFaceqvSensoryqv>();
    CStimParaSensoryqv* p = face->getStimParaSensoryqv(1);
    p->m_TriggerPackage.resetTriggerPackage();
    p->m_TriggerPackage.m_sendTrig = 1;
    p->m_TriggerPackage.m_routeEnable[kTrigRoutePP1] = 1;
    // Values run from 1 to 250 and then start again: item 249 sends 250 and item 250 sends 1. They
    // fit the eight-bit data register and are never 0, which is the resting level.
    p->m_TriggerPackage.m_routeValue[kTrigRoutePP1] = k % 250 + 1;
    // Durations cycle through 20 to 26 ms and intervals through 15 to 17 ms, so the spacing
    // varies. Items 0, 1 and 2 take 35, 37 and 39 ms, which puts the first four onsets at t0 + 0,
    // 35, 72 and 111.
    p->setStimTime(static_cast<float>(20 + k % 7));
    p->setIntvlTime(static_cast<float>(15 + k % 3));
    items.push_back(std::move(face));
  }
  // Discards the writes made during setup; the checks below index the log by threes from its first
  // entry.
  lpt1.clearLog();
  ASSERT_EQ(CStimPara6log::logRecordBegin(CString("run")), 1);
  const DWORD t0 = timeGetTime();
  CStimFace6Stim::setRTStimTimePoint(t0);
  CStimFace6Stim::setRTNextWaitTime(0);
  std::vector<DWORD> planned, stamped;
  DWORD plan = t0;
  for (auto& face : items) {
    planned.push_back(plan);
    DWORD t = 0;
    ASSERT_EQ(face->sendStim(t), 1);
    stamped.push_back(t);
    // Schedules from the planned end, not from the stamp in t, so the pulse time is not added to
    // the next onset. The times are whole milliseconds and lose nothing in the cast.
    CStimPara8Stim::scheduleNextWait(static_cast<DWORD>(face->getStimTime()));
    ASSERT_EQ(face->sendInterval(t), 1);
    CStimPara8Stim::scheduleNextWait(static_cast<DWORD>(face->getIntvlTime()));
    plan += static_cast<DWORD>(face->getStimTime() + face->getIntvlTime());
  }
  // Waits out the last interval, after which the clock must stand exactly at the computed end.
  ASSERT_EQ(CStimPara8Stim::waitPrevious2End(), 1);
  EXPECT_EQ(timeGetTime(), plan);

  // Each trigger: 0, the value at the onset, 0 after the pulse.
  const auto writes = lpt1.accesses(parport::Register::Data, true);
  ASSERT_EQ(writes.size(), 3u * kItems);
  for (int k = 0; k < kItems; ++k) {
    SCOPED_TRACE(k);
    const auto& value = writes[3 * k + 1];
    EXPECT_EQ(writes[3 * k].value, 0);
    EXPECT_EQ(value.value, k % 250 + 1);
    // The plan is in milliseconds and the register log in microseconds, hence the factor 1000.
    EXPECT_EQ(value.tUs, static_cast<uint64_t>(planned[k]) * 1000);
    EXPECT_EQ(writes[3 * k + 2].value, 0);
    EXPECT_GT(writes[3 * k + 2].tUs, value.tUs);
    // The port must be back at 0 within 20 ms, the shortest duration used, so a pulse never
    // reaches into its item's interval.
    EXPECT_LT(writes[3 * k + 2].tUs, static_cast<uint64_t>(planned[k] + 20) * 1000);
    EXPECT_GT(stamped[k], planned[k]);  // the onset stamp comes after the pulse
  }
  EXPECT_EQ(boxes.count(), 0u);

  // The log's stimulus-to-stimulus distances are the planned ones (stamps follow the pulse).
  const std::string text = log.getLogText().toUtf8();
  size_t at = 0;
  for (int k = 0; k < kItems; ++k) {
    // Moves from entry to entry: the search finds the next item's label, then the "SS: " after it,
    // and continues from there in the next round.
    at = text.find("Sensory Time: ", at);
    ASSERT_NE(at, std::string::npos) << k;
    const size_t ss = text.find("SS: ", at);
    // Skips the four characters of "SS: "; stoi stops at the first character that is not part of
    // the number.
    const int distance = std::stoi(text.substr(ss + 4));
    // The first item has no predecessor to measure from.
    if (k > 0) {
      EXPECT_EQ(static_cast<DWORD>(distance), stamped[k] - stamped[k - 1]) << k;
    }
    at = ss;
  }
  // Each stamp lags its onset by the pulse. Equal spans mean the last lag is the same as the
  // first, so nothing has accumulated over the run.
  EXPECT_EQ(stamped.back() - stamped.front(), planned.back() - planned.front());
  // The facade is a local object, so the class-wide pointer is cleared before it goes out of
  // scope.
  CStimFaceqvSensory::setTrigResponseFace(nullptr);
}
