/*
 * Runs the two small dialogs modally, with a script that plays the user. Each step is queued
 * before DoModal and runs while the dialog is open, so it can type, click and look at the
 * controls. The checks after DoModal then show which edits reached the dialog's members. Message
 * boxes and the colour dialog are answered by recorders that also keep what they were given.
 */
#include "records/medimage_report/DlgImageArrangeMent.h"
#include "records/medimage_report/DlgItmTxtInput.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::ColorDialogScript;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

// The limits are tried from both sides: 1 and 125 pass, 0 and 126 are refused. Only one box is
// wrong in each refused case, so the expected focus is unambiguous.
TEST(DlgImageArrangeMent, ShowsTheCallersValuesAndChecksTheRanges) {
  struct Case {
    const char* columns;
    const char* rows;
    bool accepted;
    int focus;  // the box that keeps the focus when refused
  } cases[] = {
      {"1", "1", true, 0},        {"125", "125", true, 0},
      {"0", "3", false, IDC_EDIT_ARRANGE_COLUMNS}, {"126", "3", false, IDC_EDIT_ARRANGE_COLUMNS},
      {"2", "0", false, IDC_EDIT_ARRANGE_ROWS},    {"2", "126", false, IDC_EDIT_ARRANGE_ROWS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
    MessageBoxRecorder boxes;
    CDlgImageArrangeMent dlg;
    // Three different values, so that a box filled from the wrong member shows.
    dlg.m_nColumns = 2;
    dlg.m_nRows = 3;
    dlg.m_nBorder = 4;
    DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(textOf(d, IDC_EDIT_ARRANGE_COLUMNS), CString("2"));
      EXPECT_EQ(textOf(d, IDC_EDIT_ARRANGE_ROWS), CString("3"));
      EXPECT_EQ(textOf(d, IDC_EDIT_ARRANGE_BORDER), CString("4"));
      typeInto(d, IDC_EDIT_ARRANGE_COLUMNS, c.columns);
      typeInto(d, IDC_EDIT_ARRANGE_ROWS, c.rows);
      typeInto(d, IDC_EDIT_ARRANGE_BORDER, "7");
      clickButton(d, IDOK);
      if (!c.accepted) {
        EXPECT_TRUE(d.GetSafeHwnd() != nullptr) << "the dialog stays open";
        EXPECT_EQ(testsupport::focusOf(d), c.focus);
        // A refused OK leaves the modal loop running, so the script has to cancel or DoModal would
        // not return.
        clickButton(d, IDCANCEL);
      }
    });
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Image Arrangement")});
    if (c.accepted) {
      EXPECT_TRUE(boxes.texts().empty());
      EXPECT_EQ(dlg.m_nColumns, std::atoi(c.columns));
      EXPECT_EQ(dlg.m_nRows, std::atoi(c.rows));
      EXPECT_EQ(dlg.m_nBorder, 7);
    } else {
      // Exactly one message per refusal, and the same text for either box.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 125."));
    }
  }
}

TEST(DlgImageArrangeMent, BackgroundChangesOnlyOnTheColourDialogsOk) {
  ColorDialogScript colours;
  // The answers are used in this order: the first click on the button gets the cancel, the second
  // the new colour.
  colours.cancel();
  colours.choose(RGB(10, 20, 30));
  CDlgImageArrangeMent dlg;
  dlg.m_nColumns = 2;
  dlg.m_nRows = 3;
  dlg.m_background = RGB(1, 2, 3);
  DialogScript script;
  COLORREF afterCancel = 0;
  script.then([&](CDialog& d) {
    clickButton(d, IDC_BUTTON_ARRANGE_BACKGROUND);
    // Read between the two clicks, because after DoModal the member already holds the second
    // answer.
    afterCancel = dlg.m_background;
    clickButton(d, IDC_BUTTON_ARRANGE_BACKGROUND);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(afterCancel, RGB(1, 2, 3));
  EXPECT_EQ(dlg.m_background, RGB(10, 20, 30));
  // The second opening starts from the old colour again, which shows that the cancel changed
  // nothing.
  EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{RGB(1, 2, 3), RGB(1, 2, 3)}));
}

TEST(DlgItmTxtInput, OpensWithTheDefaultsAndReturnsTheEdits) {
  CDlgItmTxtInput dlg;
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_ITEM_NAME), CString("Name"));
    EXPECT_EQ(textOf(d, IDC_RICHEDIT_ITEM_CONTEXT), CString("Context"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_ITEM_REPORT), BST_CHECKED);
    typeInto(d, IDC_EDIT_ITEM_NAME, "诊断");
    typeInto(d, IDC_RICHEDIT_ITEM_CONTEXT, "line one\nline two");
    testsupport::setChecked(d, IDC_CHECK_ITEM_REPORT, BST_UNCHECKED);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Text Item Setup Dialog")});
  EXPECT_EQ(dlg.m_strName, CString("诊断"));
  EXPECT_EQ(dlg.m_strContext, CString("line one\r\nline two"));  // the rich edit keeps Windows line ends
  EXPECT_EQ(dlg.m_nReport, 0);
}

TEST(DlgItmTxtInput, CancelKeepsTheFieldsAndResizingMovesTheContextBox) {
  CDlgItmTxtInput dlg;
  dlg.m_strName = "Age";
  DialogScript script;
  CRect before, after;
  script.then([&](CDialog& d) {
    d.GetDlgItem(IDC_RICHEDIT_ITEM_CONTEXT)->GetWindowRect(&before);
    // GetWindowRect gives screen coordinates; in client coordinates the two rectangles compare
    // even if the window itself moved.
    d.ScreenToClient(&before);
    testsupport::resizeClient(d, 600, 500);
    d.GetDlgItem(IDC_RICHEDIT_ITEM_CONTEXT)->GetWindowRect(&after);
    d.ScreenToClient(&after);
    // Typed only to be thrown away: after the cancel the member must still be "Age".
    typeInto(d, IDC_EDIT_ITEM_NAME, "changed");
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_strName, CString("Age"));
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // The top left corner stays and the other two edges follow the window, 10 pixels inside it: 600
  // - 10 = 590 and 500 - 10 = 490.
  EXPECT_EQ(after.right, 590);
  EXPECT_EQ(after.bottom, 490);
}
