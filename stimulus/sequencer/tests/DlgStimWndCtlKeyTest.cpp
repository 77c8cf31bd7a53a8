// The operator key dialog, driven as a user would: the key table, the rows chosen for the
// current codes, a choice written back on OK, the "Check" warning and Cancel.
#include "stimulus/sequencer/DlgStimWndCtlKey.h"

#include "stimulus/sequencer/AVSStimQueue.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;

// The rows checked are scattered over the table, so a row added or dropped between them shifts a
// later name and fails here. A row number is not a key code: row 66 carries code 97 and row 107
// carries 112.
TEST(DlgStimWndCtlKey, KeyTable) {
  const std::pair<int, const char*> rows[] = {{0, "VK_BACK"},     {3, "VK_RETURN"},  {9, "VK_ESCAPE"},
                                              {30, "0 key"},      {40, "A key"},     {66, "a key"},
                                              {92, "VK_LWIN"},    {96, "VK_NUMPAD0"}, {106, "VK_MULTIPLY"},
                                              {107, "VK_F1"},     {130, "VK_F24"},   {133, "VK_NUMLOCK"},
                                              {140, "VK_RMENU"}};
  for (const auto& [row, name] : rows) EXPECT_EQ(CDlgStimWndCtlKey::keyName(row), CString(name)) << row;
  EXPECT_EQ(CDlgStimWndCtlKey::keyCode(66), 97);
  EXPECT_EQ(CDlgStimWndCtlKey::keyCode(107), 112);
  EXPECT_EQ(CDlgStimWndCtlKey::keyCode(130), 135);
  // Code 97 sits in two rows, 66 for "a key" and 97 for "VK_NUMPAD1". The search must return the
  // later one.
  EXPECT_EQ(CDlgStimWndCtlKey::lastRowOf(97), 97);  // "VK_NUMPAD1", after "a key"
  // A code that no row carries gives -1, not a row.
  EXPECT_EQ(CDlgStimWndCtlKey::lastRowOf(1000), -1);
}

TEST(DlgStimWndCtlKey, ChoosingAKeyWritesItsCodeAndNameBack) {
  CStimWndCtlKeyqv keys;
  DialogScript script;
  // The step is queued before setupStimWndCtlKeys() is called, because that call opens the dialog
  // the step drives.
  script.then([](CDialog& dlg) {
    EXPECT_EQ(testsupport::itemsOf(dlg, IDC_COMBO_CTLKEY_START).size(), 141u);
    // Nothing was set on the keys, so rows 3 and 9 come from the defaults: 13 for start and 27 for
    // stop.
    EXPECT_EQ(testsupport::selectionOf(dlg, IDC_COMBO_CTLKEY_START), 3);
    EXPECT_EQ(testsupport::selectionOf(dlg, IDC_COMBO_CTLKEY_STOP), 9);
    EXPECT_EQ(textOf(dlg, IDC_EDIT_CTLKEY_START_NAME), CString("VK_RETURN"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_CTLKEY_STOP_CODE), CString("27"));
    testsupport::chooseItem(dlg, IDC_COMBO_CTLKEY_START, 66);  // "a key"
    EXPECT_EQ(textOf(dlg, IDC_EDIT_CTLKEY_START_CODE), CString("97"));
    testsupport::chooseItem(dlg, IDC_COMBO_CTLKEY_STOP, CString("VK_F1"));
    testsupport::setChecked(dlg, IDC_CHECK_CTLKEY_SHOW_CODE, BST_CHECKED);
    clickButton(dlg, IDOK);
  });
  ASSERT_TRUE(keys.setupStimWndCtlKeys());
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Operator Settings")});
  EXPECT_EQ(keys.m_nStartKey, 97);
  // The name is kept beside the code. Code 97 alone could not tell "a key" from "VK_NUMPAD1".
  EXPECT_EQ(keys.m_strStartKey, CString("a key"));
  EXPECT_EQ(keys.m_nStopKey, 112);
  EXPECT_EQ(keys.m_strStopKey, CString("VK_F1"));
  EXPECT_EQ(keys.m_bShowKeyCode, 1);
  // Opened again, the start list shows the last row with code 97.
  script.then([](CDialog& dlg) {
    EXPECT_EQ(testsupport::selectionOf(dlg, IDC_COMBO_CTLKEY_START), 97);
    // The name box follows the row found from the code, not the stored name "a key".
    EXPECT_EQ(textOf(dlg, IDC_EDIT_CTLKEY_START_NAME), CString("VK_NUMPAD1"));
    clickButton(dlg, IDCANCEL);
  });
  EXPECT_FALSE(keys.setupStimWndCtlKeys());
  EXPECT_EQ(keys.m_strStartKey, CString("a key"));  // Cancel keeps the keys
  EXPECT_EQ(script.unfinished(), 0);
}

TEST(DlgStimWndCtlKey, SameKeysAreAcceptedAndOnlyCheckWarns) {
  CStimWndCtlKeyqv keys;
  // The start key keeps its default of 13, so this makes both keys equal.
  keys.m_nStopKey = 13;
  testsupport::MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&](CDialog& dlg) {
    clickButton(dlg, IDC_BUTTON_CTLKEY_CHECK);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("The Start and Stop Keys are same. Shall they be different?!"));
    clickButton(dlg, IDOK);
  });
  ASSERT_TRUE(keys.setupStimWndCtlKeys());
  // The count is still one after OK, so only the Check button raised the warning.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(keys.m_nStartKey, 13);
  EXPECT_EQ(keys.m_nStopKey, 13);
}
