// "Setup Keyboard Response" on a keypad input-route package: what it shows, the key edit, what
// OK stores, and the four trigger buttons that make a default package before its setup opens.
#include "acquisition/ports/trigger_response/DlgInputRouteTrigKeypad.h"

#include "TriggerResponseFaceTestUtil.h"
#include "acquisition/ports/trigger_response/DlgSetupTrigPackage.h"
#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "comm/testing/PtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using K = CDlgInputRouteTrigKeypad;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// Every test starts with a route whose expected response SetUp has made, in mode 0, and with no
// window. A test can therefore preset the package before open(). The dialog is declared last and
// so is destroyed before the route it points to.
class KeypadSetup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(route.initKeyboardResponse(), 1); }
  // Runs after the test body. The facade pointer is static and outlives a fixture, so it is reset
  // here to keep one test's facade from reaching the next.
  void TearDown() override {
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;
  }
  // The package must be set before Create, since the controls are expected to show its values
  // right afterwards. A failed ASSERT_TRUE returns from open() alone, not from the calling test.
  void open() {
    dlg.m_pRoutePackage = &route;
    ASSERT_TRUE(dlg.Create(K::IDD));
  }
  // Dereferences without a check, which relies on SetUp having made the response.
  CResponsePackageqv& expected() { return *route.m_pExpectedResponse; }

  comm::testing::TempSettings settings;
  facetest::CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  CInputRouteTrigPackageqv route;
  K dlg;
};

}  // namespace

TEST_F(KeypadSetup, ShowsTheExpectedResponseAndTheSendFlags) {
  expected().m_nKeyboardResponseMode = 1;
  expected().m_nKeyCode = 'A';
  expected().m_strKeyStrokes = CString("xyz");
  route.m_bSendResponse = true;
  route.m_bSendMismatch = true;
  open();
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup Keyboard Response"));
  EXPECT_EQ(checkOf(dlg, K::kIdSpecificKey), 1);
  EXPECT_EQ(checkOf(dlg, K::kIdAnyKey), 0);
  EXPECT_EQ(textOf(dlg, K::kIdKeyChar), CString("A"));
  EXPECT_EQ(textOf(dlg, K::kIdKeyCode), CString("65"));
  EXPECT_EQ(textOf(dlg, K::kIdExpectedString), CString("xyz"));
  // Pairs of check box and expected state. Two are on and two are off, so a match flag shown in
  // the mismatch box would fail.
  const int flags[4][2] = {{K::kIdSendNoResponse, 0}, {K::kIdSendResponse, 1}, {K::kIdSendMatch, 0}, {K::kIdSendMismatch, 1}};
  for (const auto& f : flags) EXPECT_EQ(checkOf(dlg, f[0]), f[1]) << f[0];
}

TEST_F(KeypadSetup, TheKeyEditSetsTheKeyCodeAndOkStoresTheChoices) {
  open();
  typeInto(dlg, K::kIdKeyChar, "a");
  EXPECT_EQ(textOf(dlg, K::kIdKeyCode), CString("97"));
  // An emptied edit gives code 0 instead of keeping 97. The letter is typed again below so that OK
  // has 97 to store.
  typeInto(dlg, K::kIdKeyChar, "");
  EXPECT_EQ(textOf(dlg, K::kIdKeyCode), CString("0"));
  typeInto(dlg, K::kIdKeyChar, "a");
  clickButton(dlg, K::kIdEntireString);
  typeInto(dlg, K::kIdExpectedString, "abc");
  testsupport::setChecked(dlg, K::kIdSendMatch, 1);
  EXPECT_EQ(expected().m_nKeyboardResponseMode, 0) << "nothing reaches the package before OK";
  clickButton(dlg, IDOK);
  EXPECT_EQ(dlg.modalResult(), IDOK);
  EXPECT_EQ(expected().m_nKeyboardResponseMode, 2);
  EXPECT_EQ(expected().m_strKeyStrokes, CString("abc"));
  // The key code is stored although mode 2 compares a string: OK takes over all the fields, not
  // just those of the chosen mode.
  EXPECT_EQ(expected().m_nKeyCode, 97);
  EXPECT_TRUE(route.m_bSendMatch);
  EXPECT_FALSE(route.m_bSendResponse);
  EXPECT_FALSE(route.m_bSendNoResponse);
  EXPECT_FALSE(route.m_bSendMismatch);
}

TEST_F(KeypadSetup, TheFacadeEntryRunsItAndCancelLeavesThePackage) {
  CTriggerResponseFaceqv face;
  CInputRouteTrigPackageqv bare;  // no expected response yet: the entry makes one
  testsupport::DialogScript script;
  // Both scripted runs make the same entries and differ in the closing button, so any difference
  // in the package comes from Cancel or OK.
  script.then([](CDialog& d) {
    clickButton(d, K::kIdKeysInString);
    typeInto(d, K::kIdExpectedString, "123");
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) {
    clickButton(d, K::kIdKeysInString);
    typeInto(d, K::kIdExpectedString, "123");
    clickButton(d, IDOK);
  });
  // Cancel returns 0, yet the expected response made for the dialog stays in the package, still in
  // mode 0.
  EXPECT_EQ(face.setupResponse2TrigPackage(&bare), 0);
  ASSERT_NE(bare.m_pExpectedResponse, nullptr);
  EXPECT_EQ(bare.m_pExpectedResponse->m_nKeyboardResponseMode, 0);
  EXPECT_EQ(face.setupResponse2TrigPackage(&bare), 1);
  EXPECT_EQ(bare.m_pExpectedResponse->m_nKeyboardResponseMode, 3);
  EXPECT_EQ(bare.m_pExpectedResponse->m_strKeyStrokes, CString("123"));
  EXPECT_EQ(CInputRouteTrigPackage::s_pTriggerResponseFace, &face);
}

TEST_F(KeypadSetup, EachTriggerButtonMakesADefaultPackageBeforeItsSetupOpens) {
  CTriggerResponseFaceqv face;
  CInputRouteTrigPackage::s_pTriggerResponseFace = &face;
  open();
  // Ties each button to the member it must fill. The pointers to members name the base class and
  // are applied to the fixture's route as route.*c.slot.
  const struct {
    int button;
    std::unique_ptr<CTriggerPackageqv> CInputRouteTrigPackage::*slot;
  } cases[] = {{K::kIdNoResponse, &CInputRouteTrigPackage::m_pNoResponseTrig},
               {K::kIdResponse, &CInputRouteTrigPackage::m_pResponseTrig},
               {K::kIdResponseMatch, &CInputRouteTrigPackage::m_pMatchTrig},
               {K::kIdResponseMismatch, &CInputRouteTrigPackage::m_pMismatchTrig}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Also guards the earlier cases: had the response button filled the match slot, the match case
    // would stop here.
    ASSERT_EQ((route.*c.slot).get(), nullptr);
    testsupport::DialogScript script;
    script.then([](CDialog& d) {
      // The new package's defaults: NT1 and PP1 on with value 1.
      EXPECT_EQ(checkOf(d, CDlgSetupTrigPackage::kRouteIds[0].check), 1);
      EXPECT_EQ(textOf(d, CDlgSetupTrigPackage::kRouteIds[3].value), CString("1"));
      // Index 1 is the NT2 row, a network value that reaches the package on OK, hence the 33 in
      // m_routeValue[1] afterwards.
      typeInto(d, CDlgSetupTrigPackage::kRouteIds[1].value, "33");
      clickButton(d, IDOK);
    });
    clickButton(dlg, c.button);
    EXPECT_EQ(script.runs(), 1);
    ASSERT_NE((route.*c.slot).get(), nullptr);
    EXPECT_EQ((route.*c.slot)->m_routeValue[1], 33);
    // A second press edits the same package.
    CTriggerPackageqv* first = (route.*c.slot).get();
    // Cancel must leave the object from the first press in place, so the pointer is compared and
    // not just the values.
    script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
    clickButton(dlg, c.button);
    EXPECT_EQ((route.*c.slot).get(), first);
  }
}

TEST_F(KeypadSetup, WithoutAPackageNothingHappens) {
  // Created directly, without open(), so the dialog has no package and the texts checked next are
  // its own starting values.
  ASSERT_TRUE(dlg.Create(K::IDD));
  EXPECT_EQ(textOf(dlg, K::kIdExpectedString), CString("1234567"));
  EXPECT_EQ(textOf(dlg, K::kIdKeyChar), CString("1"));
  testsupport::DialogScript script;
  for (int id : {K::kIdNoResponse, K::kIdResponse, K::kIdResponseMatch, K::kIdResponseMismatch}) clickButton(dlg, id);
  EXPECT_EQ(script.runs(), 0);
  clickButton(dlg, IDOK);
  EXPECT_EQ(dlg.modalResult(), IDOK);
}
