// The settings dialog of the response-select item through the facade, driven as a user would.
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// Opens the settings dialog modally through a facade and checks both the dialog's fields and the
// parameters left behind. Script steps answer dialogs in the order they open, so they are queued
// before the show call, which blocks and returns 1 after OK and 0 after Cancel. A message box
// recorder supplies the answer to message boxes, which take no script step. The helper builds a
// nested item of a given duration and attaches its parameters before setting the time.
CStimFaceqvResponseSelectqv* timedChild(float stimMs) {
  auto* f = new CStimFaceqvResponseSelectqv;
  f->setStimParaqvResponseSelect(new CStimParaqvResponseSelectqv);
  f->setStimTime(stimMs);
  return f;
}

}  // namespace

TEST(DlgStimResponseSelectSettings, TotalsAndTheStimTimeQuestion) {
  itemtest::RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDYES);
  CStimFaceqvResponseSelectqv face;
  auto* para = new CStimParaqvResponseSelectqv;
  face.setStimParaqvResponseSelect(para);
  para->addStimResponseSelect(timedChild(500.0f));
  // The shorter and the longer result give the two ends of the total: 500 + 200 = 700 and 500 +
  // 800 = 1300, shown as one range.
  for (float ms : {200.0f, 800.0f}) {
    auto* pkg = new CResponsePackageqv;
    para->addOwnedResponsePkg(pkg);
    para->setResultStim(pkg, timedChild(ms));
  }
  para->setIntvlTime(5000.0f);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_RS_TOTAL_TIME), CString("700.000000~1300.000000"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RS_TOTAL_RESPONSES), CString("2"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RS_NAME), CString("Response Selection"));
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_RS_PARALLEL)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_EDIT_RS_WAIT_TIME)->IsWindowEnabled());
    // 1000 lies inside the range but below its upper end of 1300, so OK has to raise the question.
    typeInto(d, IDC_EDIT_RS_TIME, CString("1000"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(face.showStimResponseSelectSettings(), 1);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Stimulation Response Selection")});
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("Stim time(1000.000000) should >= the sum of child-stim and response time (1300.000000)"));
  // The recorder answered Yes, so the typed 1000 is replaced by the longest total plus one: 1300 +
  // 1 = 1301.
  EXPECT_FLOAT_EQ(para->getStimTime(), 1301.0f);
}

TEST(DlgStimResponseSelectSettings, AddingPackagesAndCancel) {
  itemtest::RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvResponseSelectqv face;
  {
    DialogScript script;
    script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
    EXPECT_EQ(face.showStimResponseSelectSettings(), 0);
  }
  // Cancelling on a facade that had no parameters leaves it without any.
  EXPECT_EQ(face.getStimParaqvResponseSelect(), nullptr);

  auto* para = new CStimParaqvResponseSelectqv;
  face.setStimParaqvResponseSelect(para);
  DialogScript script;
  script.then([](CDialog& d) {
    // The button clicks open further dialogs, answered by the three later steps in click order:
    // two for no action, then the keyboard one. This step resumes after each of them closes.
    clickButton(d, IDC_BUTTON_RS_NO_ACTION);
    clickButton(d, IDC_BUTTON_RS_NO_ACTION);
    clickButton(d, IDC_BUTTON_RS_KEYBOARD);
    clickButton(d, IDC_CHECK_RS_WAIT_RESPONSE);
    EXPECT_TRUE(d.GetDlgItem(IDC_EDIT_RS_WAIT_TIME)->IsWindowEnabled());
    typeInto(d, IDC_EDIT_RS_WAIT_TIME, CString("2500"));
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  script.then([](CDialog& d) {
    typeInto(d, IDC_EDIT_RESPONSE_KEY_INPUT, CString("k"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(face.showStimResponseSelectSettings(), 0);
  EXPECT_EQ(script.unfinished(), 0);
  // Parameters that existed before keep what was added while the dialog was open.
  ASSERT_EQ(face.getStimParaqvResponseSelect(), para);
  // Three packages were confirmed, yet the count is 1: the no-action package is held apart from
  // the indexed ones.
  ASSERT_EQ(para->getTotalResponsePkgs(), 1);
  EXPECT_EQ(para->getResponsePkg(0)->m_nKeyCode, 'k');
  EXPECT_NE(para->getDefaultNoActionResponsePkg(), nullptr);
  EXPECT_EQ(para->m_bWaitResponse, 1);
  EXPECT_EQ(para->m_dwMaxWaitTime, 2500u);
}

// A change in the sleep or wait field applies the whole dialog: what was typed before it stays
// after Cancel.
TEST(DlgStimResponseSelectSettings, ATimeFieldChangeAppliesEveryField) {
  itemtest::RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvResponseSelectqv face;
  auto* para = new CStimParaqvResponseSelectqv;
  para->m_bWaitResponse = 1;
  face.setStimParaqvResponseSelect(para);
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, IDC_EDIT_RS_NAME, CString("Renamed"));
    // The sleep time is typed after the name because this edit is what carries the name into the
    // parameters before Cancel.
    typeInto(d, IDC_EDIT_RS_SLEEP_TIME, CString("40"));
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(face.showStimResponseSelectSettings(), 0);
  EXPECT_EQ(para->getStimName(), CString("Renamed"));
  EXPECT_EQ(para->m_dwSleepTime, 40u);
}
