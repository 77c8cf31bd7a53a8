// The motor item: which key sends which package in each press mode (on a fake parallel port),
// the responses it accepts, the routing text, the wait for a press, its archives and its dialog.
#include "stimulus/items/stimulus_motor/StimParaMotor.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/WinApp.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "stimulus/items/stimulus_motor/DlgStimMotorKeypadSettings.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using testsupport::Bytes;

namespace {

const char16_t* const kProfileKeys[12] = {
    u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3", u"TRIGGER_PORT_PP1",
    u"TRIGGER_PORT_PP2",  u"TRIGGER_PORT_PP3",  u"TRIGGER_PORT_SP1",  u"TRIGGER_PORT_SP2",
    u"TRIGGER_PORT_SP3",  u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"};

// A trigger facade whose PP1 is a fake parallel port, on virtual time.
struct PortRig {
  PortRig() {
    for (const char16_t* key : kProfileKeys) app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
    tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
    lpt1 = &ports.registers(0);
    EXPECT_EQ(trig.initPPTrig(), 0x378);
    CStimPara2Trigger::seTriggerResponseFace(&trig);
    lpt1->clearLog();
  }
  ~PortRig() { CStimPara2Trigger::seTriggerResponseFace(nullptr); }
  // The values the port put out since the last call (the zeros around each pulse dropped).
  std::vector<int> sent() {
    std::vector<int> v;
    for (const auto& a : lpt1->accesses(parport::Register::Data, true))
      if (a.value) v.push_back(a.value);
    lpt1->clearLog();
    return v;
  }
  RunStateGuard state;
  CWinApp app{u"StimulusMotorTest"};
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters* lpt1 = nullptr;
  JumpClock clock{6'000'000};
  afx::ScopedClock use{clock};
  CTriggerResponseFaceqv trig;
};

std::unique_ptr<CTriggerPackageqv> ppPackage(int value) {
  auto p = std::make_unique<CTriggerPackageqv>();
  p->resetTriggerPackage();
  p->m_sendTrig = 1;
  p->m_routeEnable[kTrigRoutePP1] = 1;
  p->m_routeValue[kTrigRoutePP1] = value;
  return p;
}

CResponsePackageqv key(int code) {
  CResponsePackageqv k;
  k.recordKeystroke(static_cast<UINT>(code));
  return k;
}

}  // namespace

TEST(StimParaMotor, NewItem) {
  CStimParaMotorqv item;
  EXPECT_EQ(item.getStimName(), CString("Motor"));
  EXPECT_EQ(item.m_nStimModule, 4000);
  EXPECT_EQ(item.m_dwWaitTime, 3000u);
  EXPECT_EQ(item.m_nKeypadEnabled, 1);
  EXPECT_EQ(item.m_strOneSetKeys, CString("1234567890"));
  EXPECT_EQ(item.m_strLeftKeys, CString("12345"));
  EXPECT_EQ(item.m_strRightKeys, CString("67890"));
  EXPECT_EQ(item.m_strTenKeys[0], CString("1"));
  EXPECT_EQ(item.m_strTenKeys[9], CString("10"));
  EXPECT_EQ(item.getTriggerInfo(), CString("Non"));
}

// Keys are compared as key codes: a code is in a set only when the set holds that very code.
TEST(StimParaMotor, EachModeSendsThePackageTheKeyChooses) {
  PortRig rig;
  CStimParaMotorqv item;
  item.m_TriggerPackage = *ppPackage(1);
  item.m_pOneSetPkg = ppPackage(5);
  item.m_pLeftPkg = ppPackage(11);
  item.m_pRightPkg = ppPackage(22);
  item.m_pTenPkg[1] = ppPackage(102);
  item.m_pTenPkg[9] = ppPackage(110);
  struct Case {
    int mode;
    int key;
    std::vector<int> sent;
  };
  const Case cases[] = {
      {0, 'q', {1}},       {1, '0', {5}},      {1, 'x', {}},        {1, 0x131, {}},  // 0x131 is not '1'
      {2, '3', {11}},      {2, '7', {22}},     {2, 'a', {}},        {3, '1', {110}},  // set 1 has no package
      {3, '2', {102}},     {3, '0', {110}},    {3, '5', {}},        {7, '1', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
    item.m_nPressMode = c.mode;
    item.m_nPressCount = 0;
    CResponsePackageqv k = key(c.key);
    rig.clock.advanceUs(5000);
    EXPECT_EQ(item.checkResponse(&k), 1);
    EXPECT_EQ(rig.sent(), c.sent);
    EXPECT_EQ(item.m_nPressCount.load(), c.sent.empty() ? 0 : 1);
    if (!c.sent.empty()) {
      EXPECT_EQ(item.m_dwPressTime.load(), timeGetTime());
    }
  }
  item.m_nPressMode = 0;
  item.m_nKeypadEnabled = 0;
  CResponsePackageqv k = key('q');
  EXPECT_EQ(item.checkResponse(&k), 1);
  EXPECT_TRUE(rig.sent().empty());
}

TEST(StimParaMotor, ResponsesOfOtherKinds) {
  CStimParaMotorqv item;
  EXPECT_EQ(item.checkResponse(nullptr), 0);
  CResponsePackageqv mouse;
  mouse.m_nResponseDevice = kRespDeviceMouse;
  EXPECT_EQ(item.checkResponse(&mouse), 1);
  CResponsePackageqv keyboard;
  keyboard.m_nResponseDevice = kRespDeviceKeyboard;
  EXPECT_EQ(item.checkResponse(&keyboard), 0);  // no keystroke
  CResponsePackageqv parallel;
  parallel.m_nResponseDevice = kRespDeviceParallel;
  parallel.m_nKeyStrokeCount = 1;
  EXPECT_EQ(item.checkResponse(&parallel), 0);
  EXPECT_EQ(item.m_nPressCount.load(), 0);
}

TEST(StimParaMotor, RoutingText) {
  RunStateGuard state;
  CTriggerResponseFaceqv face;
  CStimPara2Trigger::seTriggerResponseFace(&face);
  CStimParaMotorqv item;
  struct Case {
    int mode;
    const char* text;
  };
  const Case cases[] = {{0, "AnyK:Nt1-?1;PP1-?1;"},
                        {1, "1234567890->0"},
                        {2, "12345->067890->0"},
                        {3, "1->0;2->0;3->0;4->0;5->0;6->0;7->0;8->0;9->0;10->0;"},
                        {4, "PressModeError"}};
  for (const Case& c : cases) {
    item.m_nPressMode = c.mode;
    EXPECT_EQ(item.getTriggerInfo(), CString(c.text)) << c.mode;
  }
  item.m_nPressMode = 3;
  item.m_pTenPkg[0] = ppPackage(9);
  EXPECT_EQ(item.getTriggerInfo().Left(10), CString("1->PP1-?9;"));
}

TEST(StimParaMotor, AStimulusWithoutAPressEndsAtTheWaitTime) {
  RunStateGuard state;
  JumpClock clock(8'000'000);
  afx::ScopedClock use(clock);
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);
  CStimParaMotorqv item;
  DWORD t = 123;
  EXPECT_EQ(item.sendStim(t), 1);
  EXPECT_EQ(t, 123u);
  EXPECT_EQ(timeGetTime(), 8000u + 3000u);
  EXPECT_EQ(log.getLogText(), CString());
  for (const auto& s : clock.sleeps()) EXPECT_LE(s.untilUs - s.fromUs, 1000u);
  CStimPara8Stim::setRTStop(true);
  CStimPara8Stim::scheduleNextWait(10);
  EXPECT_EQ(item.sendStim(t), 0);
}

// A press during the wait (on the thread that delivers keys) ends the stimulus; the press time
// is the stimulus time in the log.
TEST(StimParaMotor, APressEndsTheStimulus) {
  RunStateGuard state;
  afx::VirtualClock clock(8'000'000);
  afx::ScopedClock use(clock);
  CStimLogqv log;
  log.setRecordLogFile(true);
  CStimPara6log::setStimLogqv(&log);
  CStimParaMotorqv item;
  item.setStimName(CString("M"));
  item.m_nPressMode = 1;
  item.m_pOneSetPkg = ppPackage(3);
  CTriggerResponseFaceqv face;
  CStimPara2Trigger::seTriggerResponseFace(&face);
  DWORD t = 0;
  auto stim = std::async(std::launch::async, [&] { return item.sendStim(t); });
  ASSERT_TRUE(clock.waitForSleepers(1));
  clock.advanceUs(250'000);
  // A facade without an open port sends nothing: the press is not counted and the wait goes on.
  CResponsePackageqv k = key('1');
  EXPECT_EQ(item.checkResponse(&k), 1);
  EXPECT_EQ(item.m_nPressCount.load(), 0);
  // A press counted by the responding thread ends the wait at the next slice.
  item.m_dwPressTime.store(8250);
  item.m_nPressCount.fetch_add(1);
  // The waiting thread sees the press when it wakes from the slice it is in, or at once when it
  // was already awake: slices are given only while it sleeps.
  for (int i = 0; i < 5000 && stim.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready; ++i) {
    if (clock.sleepers() > 0) clock.advanceUs(1000);
  }
  ASSERT_EQ(stim.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(stim.get(), 1);
  EXPECT_EQ(t, 8250u);
  EXPECT_EQ(log.getLogText().Left(16), CString("trigger not sent"));
  EXPECT_NE(log.getLogText().Find("M Time: 8250 SS:"), -1);
  CStimPara2Trigger::seTriggerResponseFace(nullptr);
}

namespace {

Bytes baseRecord(const char* name) {
  Bytes b;
  b.str("STIMPARA").i32(20140908);
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRouteNT1 || r == kTrigRoutePP1 ? 1 : 0);
  const float t = 300.0f;
  b.u8(1).u8(0).u8(0).i32(0).i32(0).i32(30).i32(0).raw(&t, 4).raw(&t, 4).str(name).str("Non");
  b.u32(0).u32(0).i32(4000).i32(0).i32(0).i32(1).u32(0).u32(0).i32(0).i32(0);
  return b;
}

Bytes packageRecord(int ppValue) {
  Bytes b;
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRoutePP1 ? 1 : 0);
  for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRoutePP1 ? ppValue : 0);
  return b;
}

// The default motor item with a left package of value 11.
Bytes motorRecord() {
  Bytes b;
  b.str("STIMPARAMOTOR").i32(20070326).append(baseRecord("Motor"));
  b.i32(1).i32(0).i32(3000).i32(2);
  b.i32(0).str("1234567890");
  b.i32(1).append(packageRecord(11)).str("12345");
  b.i32(0).str("67890");
  for (int i = 1; i <= 10; ++i) b.i32(0).str(std::to_string(i));
  return b;
}

std::vector<BYTE> storeItem(CStimParaMotorqv& m) {
  return testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); });
}

int loadItem(CStimParaMotorqv& m, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return m.serialize(ar); }, remaining);
}

}  // namespace

TEST(StimParaMotorArchive, StoresLoadsAndReadsTheOldVersion) {
  RunStateGuard state;
  CStimParaMotorqv item;
  item.m_nPressMode = 2;
  item.m_pLeftPkg = ppPackage(11);
  EXPECT_EQ(storeItem(item), motorRecord().b);
  CStimParaMotorqv loaded;
  loaded.m_pRightPkg = ppPackage(99);  // a slot whose flag is 0 keeps its package
  ULONGLONG remaining = 9;
  ASSERT_EQ(loadItem(loaded, motorRecord().b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(loaded.m_nPressMode, 2);
  ASSERT_NE(loaded.m_pLeftPkg, nullptr);
  EXPECT_EQ(loaded.m_pLeftPkg->m_routeValue[kTrigRoutePP1], 11);
  ASSERT_NE(loaded.m_pRightPkg, nullptr);
  loaded.m_pRightPkg.reset();
  EXPECT_EQ(storeItem(loaded), motorRecord().b);

  Bytes old;
  old.str("STIMPARAMOTOR").i32(20070307).append(baseRecord("Old")).i32(0).i32(4).str("789");
  CStimParaMotorqv fromOld;
  ASSERT_EQ(loadItem(fromOld, old.b), 1);
  EXPECT_EQ(fromOld.getStimName(), CString("Old"));
  EXPECT_EQ(fromOld.m_nKeypadEnabled, 0);
  EXPECT_EQ(fromOld.m_strOneSetKeys, CString("789"));
  EXPECT_EQ(fromOld.m_dwWaitTime, 3000u);

  for (size_t n = 0; n < motorRecord().b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    CStimParaMotorqv m;
    m.m_strTenKeys[4] = CString("kept");
    const auto before = storeItem(m);
    EXPECT_EQ(loadItem(m, motorRecord().cut(n).b), 0);
    EXPECT_EQ(storeItem(m), before);
  }
}

// An unknown version is refused rather than read as success.
TEST(StimParaMotorArchive, RefusalsAndTheFacadeRecord) {
  RunStateGuard state;
  struct Case {
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {Bytes().str("STIMPARAMOTOS").i32(20070326), "CStimParaMotor9File:: wrong file format!"},
      {Bytes().str("STIMPARAMOTOR").i32(20070327), "CStimParaMotor9File:: wrong file format!"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CStimParaMotorqv m;
    m.m_nPressMode = 3;
    EXPECT_EQ(loadItem(m, c.bytes.b), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(m.m_nPressMode, 3);
  }
  CStimFaceqvMotorqv empty;
  Bytes none;
  none.str("STIMFACEMOTOR").i32(20070307).i32(0);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return empty.serialize(ar); }), none.b);
  CStimFaceqvMotorqv face;
  Bytes full;
  full.str("STIMFACEMOTOR").i32(20070307).i32(1).append(motorRecord());
  ASSERT_EQ(testsupport::loadWith(full.b, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  ASSERT_NE(face.getStimParaMotorqv(0), nullptr);
  EXPECT_EQ(face.getStimParaqv(), face.getStimParaMotorqv(0));
  EXPECT_EQ(face.getModeName(), CString("Motorr"));
  ASSERT_EQ(testsupport::loadWith(none.b, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  EXPECT_EQ(face.getStimParaqv(), nullptr);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(testsupport::loadWith(Bytes().str("STIMFACEMOTOR").i32(1).b,
                                  [&](CArchive& ar) { return face.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimFaceqvMotor9File:: wrong file format!"));
}

TEST(DlgStimMotorKeypadSettings, ShowsAppliesAndSetsUpPackages) {
  RunStateGuard state;
  CTriggerResponseFaceqv trig;
  CStimFaceqvMotorqv face;
  {
    testsupport::DialogScript script;
    script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
    EXPECT_EQ(face.showStimMovementDlg(true, nullptr), 0);
    EXPECT_EQ(face.getStimParaqv(), nullptr);
  }
  testsupport::DialogScript script;
  script
      .then([](CDialog& dlg) {
        using testsupport::textOf;
        EXPECT_EQ(textOf(dlg, IDC_EDIT_MOTOR_NAME), CString("Motor"));
        EXPECT_EQ(textOf(dlg, IDC_EDIT_MOTOR_WAIT), CString("3000"));
        EXPECT_EQ(textOf(dlg, IDC_EDIT_MOTOR_LEFT_KEYS), CString("12345"));
        EXPECT_EQ(textOf(dlg, IDC_EDIT_MOTOR_SET1_KEYS + 18), CString("10"));
        EXPECT_EQ(textOf(dlg, IDC_BUTTON_MOTOR_SET1_TRIGGER + 18), CString("Trigger Ten"));
        EXPECT_EQ(testsupport::checkOf(dlg, IDC_RADIO_MOTOR_ANY), BST_CHECKED);
        testsupport::clickButton(dlg, IDC_RADIO_MOTOR_TWO);
        testsupport::typeInto(dlg, IDC_EDIT_MOTOR_RIGHT_KEYS, CString("xyz"));
        testsupport::typeInto(dlg, IDC_EDIT_MOTOR_WAIT, CString("1500"));
        testsupport::typeInto(dlg, IDC_EDIT_MOTOR_SET1_KEYS + 4, CString("abc"));
        testsupport::clickButton(dlg, IDC_BUTTON_MOTOR_LEFT_TRIGGER);
        testsupport::clickButton(dlg, IDOK);
      })
      .then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });  // the trigger setup
  EXPECT_EQ(face.showStimMovementDlg(true, &trig), 1);
  ASSERT_EQ(script.runs(), 2);
  EXPECT_EQ(script.captions()[0], CString("Keyboard Pressing Settings"));
  CStimParaMotorqv* p = face.getStimParaMotorqv(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_nPressMode, 2);
  EXPECT_EQ(p->m_strRightKeys, CString("xyz"));
  EXPECT_EQ(p->m_dwWaitTime, 1500u);
  EXPECT_EQ(p->m_strTenKeys[2], CString("abc"));
  EXPECT_NE(p->m_pLeftPkg, nullptr);  // made by its button
  EXPECT_EQ(p->m_pRightPkg, nullptr);
  CStimPara2Trigger::seTriggerResponseFace(nullptr);
}
