// The amplitude matcher's set-up through its settings dialog, modeless and modal.
#include "source/pattern_match/source_sensor_pattern_match/DlgPatternMatchSettings.h"

#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using D = CDlgPatternMatchSettings;

// Drives the matcher's settings dialog with simulated input and checks which matcher fields
// change, and at which moment. The modeless test keeps one window through several set-ups and
// separates what is written at once from what waits for OK. The modal test queues its clicks
// beforehand, because each set-up call returns only after its dialog has closed.
CString text(CWnd& dlg, int id) { return dlg.GetDlgItemText(id); }

}  // namespace

TEST(DlgPatternMatchSettings, ModelessSetUpTakesListsAtOnceAndTheRestAtOk) {
  // Must exist before the set-up, since the boxes counted below are raised inside that call.
  testsupport::MessageBoxRecorder boxes;
  CSrcSnsAmpMatchqv m;
  // The refused 3 and 2 do not reach the matcher: it holds 120 sensors, and the controls show 120
  // and 60.
  ASSERT_EQ(m.setupPatternMatch(3, 2, nullptr), 1);
  EXPECT_EQ(boxes.count(), 2u) << "both counts below 4";
  EXPECT_EQ(boxes.last(), CString("Number of sensor for pattern match must be larger than 3?!"));
  D* dlg = m.getDlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(m.m_nSns, 120);
  EXPECT_EQ(text(*dlg, D::IDC_SENSORS), CString("120"));
  EXPECT_EQ(text(*dlg, D::IDC_KEY_COUNT), CString("60"));

  // A second set-up reuses the window and takes valid counts.
  ASSERT_EQ(m.setupPatternMatch(150, 40, nullptr), 1);
  EXPECT_EQ(m.getDlg(), dlg);
  EXPECT_EQ(m.m_nSns, 150);
  EXPECT_EQ(text(*dlg, D::IDC_KEY_COUNT), CString("40"));

  // "PM Type 7" has no set: it selects and stores 0, and Update shows "PM Default".
  testsupport::chooseItem(*dlg, D::IDC_MEASURE_SET, 4);
  EXPECT_EQ(m.m_nMeasureSet, 4);
  testsupport::chooseItem(*dlg, D::IDC_MEASURE_SET, 7);
  EXPECT_EQ(m.m_nMeasureSet, 0);
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  EXPECT_EQ(dlg->m_measureList.GetCurSel(), 0);
  EXPECT_EQ(text(*dlg, D::IDC_MEASURE_SET), CString("PM Default"));

  // Lists reach the matcher at once and Cancel keeps them; the rest waits for OK.
  testsupport::chooseItem(*dlg, D::IDC_MEASURE_SET, 3);
  testsupport::chooseItem(*dlg, D::IDC_PAIR_TYPE, 9);
  testsupport::setChecked(*dlg, D::IDC_REMOVE_NEGATIVE, 0);
  testsupport::typeInto(*dlg, D::IDC_KEY_COUNT, "30");
  testsupport::clickButton(*dlg, IDCANCEL);
  EXPECT_EQ(m.m_nMeasureSet, 3);
  EXPECT_EQ(m.m_nPairType, 9);
  EXPECT_EQ(m.m_bRemoveNegative, 1);
  EXPECT_EQ(m.m_nKeySns, 40);

  // Starts again from a key count of 40, so the 30 found below can only have come from OK.
  ASSERT_EQ(m.setupPatternMatch(150, 40, nullptr), 1);
  testsupport::setChecked(*dlg, D::IDC_REMOVE_NEGATIVE, 0);
  testsupport::setChecked(*dlg, D::IDC_KEY_SENSORS, 0);
  testsupport::typeInto(*dlg, D::IDC_KEY_COUNT, "30");
  testsupport::typeInto(*dlg, D::IDC_KEY_SELECT, "25");
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_EQ(m.m_bRemoveNegative, 0);
  EXPECT_EQ(m.m_bPickSns, 0);
  EXPECT_EQ(m.m_nKeySns, 30);
  EXPECT_EQ(m.m_nKeySelect, 25);
  // This option was not touched in the dialog, so OK must leave it at 1.
  EXPECT_EQ(m.m_bRemoveMean, 1);

  const CSrcSnsAmpMatchqv copy(m);
  EXPECT_EQ(copy.getDlg(), nullptr) << "a copy starts without the dialog";
  EXPECT_EQ(copy.m_nKeySns, 30);
}

TEST(DlgPatternMatchSettings, ModalSetUpWritesOnOkOnly) {
  testsupport::MessageBoxRecorder boxes;
  CSrcSnsAmpMatchqv m;
  // Set before the dialog opens, so the first step can check that the controls are filled from the
  // matcher.
  m.m_nPairType = 2;
  testsupport::DialogScript script;
  // One step serves one modal run, in order: the first types 50 and accepts, the second types 70
  // and cancels.
  script
      .then([](CDialog& dlg) {
        EXPECT_EQ(text(dlg, D::IDC_PAIR_TYPE), CString("Add_sub0D"));
        EXPECT_EQ(text(dlg, D::IDC_SENSORS), CString("200"));
        testsupport::typeInto(dlg, D::IDC_KEY_COUNT, "50");
        testsupport::clickButton(dlg, IDOK);
      })
      .then([](CDialog& dlg) {
        testsupport::typeInto(dlg, D::IDC_KEY_COUNT, "70");
        testsupport::clickButton(dlg, IDCANCEL);
      });
  ASSERT_EQ(m.setupPatternMatchx(200, 2, nullptr), 1);
  EXPECT_EQ(boxes.count(), 1u) << "the key count below 4";
  EXPECT_EQ(m.m_nSns, 200);
  EXPECT_EQ(m.m_nKeySns, 50);
  // The argument 60 replaces the earlier 50 even though the dialog is cancelled; only the typed 70
  // is lost.
  ASSERT_EQ(m.setupPatternMatchx(200, 60, nullptr), 1);
  EXPECT_EQ(m.m_nKeySns, 60) << "Cancel writes nothing";
  // Two runs and no unfinished step show that both dialogs opened, so the checks inside the steps
  // did run.
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(script.captions()[0], CString("Setup  Parameters for CAI"));
  EXPECT_EQ(script.unfinished(), 0);
}
