// The "Block Board Settings" dialog through the dialog script: what it loads, the switches that
// act at once on both boards, what OK applies, and the facade entry that opens it.
#include "stimulus/visual/visual_stimulus/DlgPatternReversal.h"

#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// Edits made in the dialog have to reach both boards of one item, either on OK or at the moment a
// switch is clicked. The first case covers OK, the second switches that write straight to the item
// and so outlive Cancel. The last case goes through the facade, which owns the parameters between
// calls; its five queued closures must match the order in which the calls below open their
// dialogs.
TEST(DlgPatternReversal, LoadsTheItemAndAppliesToBothBoards) {
  CStimParaqvVisualqvPatternReversalqv item;
  item.setTrgValue2TrgPkg(0, 9, 0, 0);
  // The box shows whole milliseconds, so 250.7 appears as 250, and OK writes that 250 back: the
  // fraction is gone afterwards even though the time was not edited.
  item.m_fStimTime = 250.7f;
  // Only the first board is changed, and its field 4 selects the right-down button. "Left up" then
  // has to put 5 on both boards.
  item.m_board[0].m_nField = 4;
  CDlgPatternReversal dlg(&item);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_TRIGGER), CString("9"));
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_PRESENT_TIME), CString("250"));
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_NAME), CString("Pattern Reversal"));
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_BOARD_WIDTH), CString("600"));
    EXPECT_EQ(checkOf(d, IDC_RADIO_PR_RIGHT_DOWN), BST_CHECKED);
    typeInto(d, IDC_EDIT_PR_BOARD_WIDTH, CString("800"));
    // 800 is no multiple of 70 (11 x 70 = 770), yet both numbers are stored as typed, as this case
    // does not touch "Full block".
    typeInto(d, IDC_EDIT_PR_BLOCK_WIDTH, CString("70"));
    typeInto(d, IDC_EDIT_PR_TRIGGER, CString("3"));
    typeInto(d, IDC_EDIT_PR_INTERVAL, CString("100"));
    clickButton(d, IDC_RADIO_PR_LEFT_UP);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Block Board Settings"));
  for (const CCheckBoardqv& b : item.m_board) {
    EXPECT_EQ(b.m_nBoardWidth, 800);
    EXPECT_EQ(b.m_nBlockWidth, 70);
    EXPECT_EQ(b.m_nField, 5);
  }
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(nt, 3);
  EXPECT_EQ(pp, 3);
  EXPECT_EQ(sp, 3);
  EXPECT_EQ(item.m_fIntvlTime, 100.0f);
  EXPECT_EQ(item.m_fStimTime, 250.0f);
}

TEST(DlgPatternReversal, SwitchesActAtOnce) {
  CStimParaqvVisualqvPatternReversalqv item;
  // A colour other than white on both boards, so the change to white made by the circle switch can
  // be seen.
  item.m_board[0].m_crForeground = item.m_board[1].m_crForeground = RGB(9, 9, 9);
  CDlgPatternReversal dlg(&item);
  testsupport::ColorDialogScript colours;
  colours.choose(RGB(0, 0, 90));
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_PR_BOARD_WIDTH, CString("610"));
    setChecked(d, IDC_CHECK_PR_FULL_BLOCK, BST_CHECKED);
    // The switch takes the typed 610 from the box first, then brings it down to 600 and shows the
    // result.
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_BOARD_WIDTH), CString("600"));
    EXPECT_EQ(item.m_board[1].m_bFullBlock, 1);
    typeInto(d, IDC_EDIT_PR_BOARD_WIDTH, CString("800"));
    typeInto(d, IDC_EDIT_PR_BOARD_HEIGHT, CString("500"));
    setChecked(d, IDC_CHECK_PR_SIDE_EQUAL, BST_CHECKED);
    // From 800 x 500 the equal side becomes 500, and the second board has it before OK is pressed.
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_BOARD_WIDTH), CString("500"));
    EXPECT_EQ(item.m_board[1].m_nBoardWidth, 500);
    clickButton(d, IDC_BUTTON_PR_BACKGROUND);
    EXPECT_EQ(colours.initialColors().at(0), 0u);
    setChecked(d, IDC_CHECK_PR_CIRCLE, BST_CHECKED);
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_PR_FOREGROUND)->IsWindowEnabled());
    EXPECT_EQ(item.m_board[1].m_crForeground, RGB(255, 255, 255));
    setChecked(d, IDC_CHECK_PR_FULL_SCREEN, BST_CHECKED);
    EXPECT_EQ(textOf(d, IDC_EDIT_PR_BOARD_WIDTH), CString::Formatted("%d", GetSystemMetrics(SM_CXSCREEN)));
    // Checking "Full screen" leaves "Full block" as it was; unchecking it enables "Full block".
    EXPECT_TRUE(d.GetDlgItem(IDC_CHECK_PR_FULL_BLOCK)->IsWindowEnabled());
    // Disabled by hand so that the expectation after unchecking can only pass if the unchecking
    // itself enables it.
    d.GetDlgItem(IDC_CHECK_PR_FULL_BLOCK)->EnableWindow(FALSE);
    setChecked(d, IDC_CHECK_PR_FULL_SCREEN, BST_UNCHECKED);
    EXPECT_TRUE(d.GetDlgItem(IDC_CHECK_PR_FULL_BLOCK)->IsWindowEnabled());
    clickButton(d, IDCANCEL);
  });
  // Cancel doesn't take back what the switches have already written: the circle and the
  // screen-wide board remain in the item.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(item.m_board[0].m_bCircle, 1);
  EXPECT_EQ(item.m_board[0].m_nBoardWidth, GetSystemMetrics(SM_CXSCREEN));
}

TEST(VisualFacadeDialogs, PatternReversalEntryAndDesigner) {
  CStimFaceqvVisualqv face;
  DialogScript script;
  // In order: the first entry is cancelled, the second confirmed with 12 trials, the designer is
  // cancelled and then confirmed, and the last entry is cancelled.
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); })
      .then([](CDialog& d) {
        typeInto(d, IDC_EDIT_PR_TRIAL, CString("12"));
        clickButton(d, IDOK);
      })
      .then([](CDialog& d) {
        // The designer opens on the parameters kept by the facade, so the 12 typed in the previous
        // dialog is shown.
        EXPECT_EQ(textOf(d, IDC_EDIT_PR_TRIAL), CString("12"));
        clickButton(d, IDCANCEL);
      })
      .then([](CDialog& d) { clickButton(d, IDOK); })
      .then([](CDialog& d) { clickButton(d, IDCANCEL); });
  // Cancel forgets the new parameters.
  EXPECT_EQ(face.showPatternReversal(), 0);
  // The entry gives 0 after Cancel and also after OK here, so the held pointer is what tells the
  // two apart.
  EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
  // OK keeps them; without a presenter their preparation gives 0.
  EXPECT_EQ(face.showPatternReversal(), 0);
  ASSERT_NE(face.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(face.getVisualKind(), 3);
  EXPECT_EQ(face.getTrials(), 12);
  // For the designer the result does follow the button: 0 for Cancel, then 1 for OK, and its
  // Cancel keeps the parameters.
  EXPECT_EQ(face.desginVisualStimqv(), 0);
  EXPECT_EQ(face.desginVisualStimqv(), 1);
  // The pattern-reversal entry's Cancel forgets even parameters that were there before.
  EXPECT_EQ(face.showPatternReversal(), 0);
  EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(face.getVisualKind(), 0);
  EXPECT_EQ(script.runs(), 5);
}
