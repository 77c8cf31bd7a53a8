// The sound information dialog and the waveform display settings dialog, driven through their
// controls: what they show, what OK, Cancel and the colour choosers leave in the members.
#include "stimulus/sound/SoundBank/DlgSndDataPtSet.h"
#include "stimulus/sound/SoundBank/DlgSndDataInfo.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

// The dialog runs once per closing button, because the button decides what happens to the member.
// OK copies the control's text back, so m_szInfo comes out with "\r\n" line ends. Cancel leaves
// the "\n" text that was put in.
TEST(DlgSndDataInfo, ShowsTheTextInTheRichEdit) {
  const CString text("Sound format PCM \nSound data size:16 byte\n");
  // The control reports its line ends as "\r\n".
  const CString shown("Sound format PCM \r\nSound data size:16 byte\r\n");
  for (int button : {IDOK, IDCANCEL}) {
    testsupport::DialogScript script;
    // The step has to be registered before DoModal, which does not return until a button closes
    // the dialog. Checks on the controls therefore sit inside the step and checks on the result
    // after it.
    script.then([&](CDialog& d) {
      EXPECT_EQ(textOf(d, IDC_RICHEDIT_SNDINFO), shown);
      clickButton(d, button);
    });
    CDlgSndDataInfoqv dialog;
    dialog.m_szInfo = text;
    EXPECT_EQ(dialog.DoModal(), button);
    EXPECT_EQ(dialog.m_szInfo, button == IDOK ? shown : text);
    EXPECT_EQ(script.unfinished(), 0);
  }
}

namespace {

// These values all differ from what the constructor sets, so a control or member still holding its
// default shows up. 0.5 and 0.25 are exact in binary, which keeps the texts and comparisons exact.
// The colours are COLORREFs with red in the low byte: left is green, right is red.
void preset(CDlgSndDataPtSet& d) {
  d.m_autofitY = 1;
  d.m_baseLineX = 40;
  d.m_baseLineYL = 128;
  d.m_baseLineYR = 256;
  d.m_zoomX = 0.5;
  d.m_zoomY = 0.25;
  d.m_colorLeft = 0x00FF00;
  d.m_colorRight = 0x0000FF;
}

}  // namespace

TEST(DlgSndDataPtSet, ConstructionValues) {
  CDlgSndDataPtSet d;
  EXPECT_EQ(d.m_autofitY, 0);
  EXPECT_EQ(d.m_baseLineX, 0);
  EXPECT_EQ(d.m_baseLineYL, 0);
  EXPECT_EQ(d.m_baseLineYR, 0);
  EXPECT_EQ(d.m_zoomX, 1.0);
  EXPECT_EQ(d.m_zoomY, 1.0);
  EXPECT_EQ(d.m_colorLeft, 0u);
  EXPECT_EQ(d.m_colorRight, 0u);
}

TEST(DlgSndDataPtSet, ShowsTheMembersAndTakesTheEditsOnOk) {
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_SNDPT_ZOOMY), CString("0.25"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SNDPT_ZOOMX), CString("0.5"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SNDPT_BASEX), CString("40"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SNDPT_BASEYL), CString("128"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SNDPT_BASEYR), CString("256"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_SNDPT_AUTOFITY), BST_CHECKED);
    EXPECT_EQ(textOf(d, IDC_BUTTON_SNDPT_COLORL), CString("Color"));
    EXPECT_EQ(textOf(d, IDC_BUTTON_SNDPT_COLORR), CString("Color"));
    // Each typed value differs from the preset one, so a field that is not read back fails below.
    // The -5 checks that a base line may be negative.
    typeInto(d, IDC_EDIT_SNDPT_ZOOMY, CString("0.002"));
    typeInto(d, IDC_EDIT_SNDPT_ZOOMX, CString("2"));
    typeInto(d, IDC_EDIT_SNDPT_BASEX, CString("60"));
    typeInto(d, IDC_EDIT_SNDPT_BASEYL, CString("-5"));
    typeInto(d, IDC_EDIT_SNDPT_BASEYR, CString("300"));
    testsupport::setChecked(d, IDC_CHECK_SNDPT_AUTOFITY, BST_UNCHECKED);
    clickButton(d, IDOK);
  });
  CDlgSndDataPtSet dialog;
  preset(dialog);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The comparison is with the double 0.002, so a value that had been narrowed to float on its way
  // would not be equal.
  EXPECT_EQ(dialog.m_zoomY, 0.002);
  EXPECT_EQ(dialog.m_zoomX, 2.0);
  EXPECT_EQ(dialog.m_baseLineX, 60);
  EXPECT_EQ(dialog.m_baseLineYL, -5);
  EXPECT_EQ(dialog.m_baseLineYR, 300);
  EXPECT_EQ(dialog.m_autofitY, 0);
  // No chooser was opened, so OK must hand the preset colours back as they were.
  EXPECT_EQ(dialog.m_colorLeft, 0x00FF00u);
  EXPECT_EQ(dialog.m_colorRight, 0x0000FFu);
}

// The edits reach the members through OK, so text typed before Cancel is dropped and the preset
// 0.5 and 128 remain.
TEST(DlgSndDataPtSet, CancelLeavesTheEditedMembers) {
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, IDC_EDIT_SNDPT_ZOOMX, CString("8"));
    typeInto(d, IDC_EDIT_SNDPT_BASEYL, CString("7"));
    clickButton(d, IDCANCEL);
  });
  CDlgSndDataPtSet dialog;
  preset(dialog);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_zoomX, 0.5);
  EXPECT_EQ(dialog.m_baseLineYL, 128);
}

// A colour confirmed in its chooser goes into the member immediately, unlike the edit fields.
// Cancelling the dialog afterwards does not take it back.
TEST(DlgSndDataPtSet, ColourChoosersPresetAndStoreAtOnce) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::ColorDialogScript colours;
  colours.choose(0x112233);  // left: confirmed
  colours.cancel();          // right: cancelled
  testsupport::DialogScript script;
  CDlgSndDataPtSet dialog;
  // The step captures the dialog by reference to read its members while it is still open. It runs
  // inside DoModal, so the preset call further down still comes first.
  script.then([&](CDialog& d) {
    clickButton(d, IDC_BUTTON_SNDPT_COLORL);
    EXPECT_EQ(dialog.m_colorLeft, 0x112233u);  // before the dialog is closed
    clickButton(d, IDC_BUTTON_SNDPT_COLORR);
    EXPECT_EQ(dialog.m_colorRight, 0x0000FFu);
    clickButton(d, IDCANCEL);
  });
  preset(dialog);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The cancelled chooser is listed too: both opened on the member's current colour, in the order
  // of the clicks.
  EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{0x00FF00, 0x0000FF}));
  EXPECT_EQ(dialog.m_colorLeft, 0x112233u);
  EXPECT_EQ(dialog.m_colorRight, 0x0000FFu);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSndDataPtSet, TextThatIsNoNumberKeepsTheDialogOpen) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  // The first OK fails on "abc" and leaves the dialog running, so the same step can correct the
  // text and press OK again. DoModal returns after that second click, with 3.
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_SNDPT_ZOOMY, CString("abc"));
    clickButton(d, IDOK);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter a number.")});
    typeInto(d, IDC_EDIT_SNDPT_ZOOMY, CString("3"));
    clickButton(d, IDOK);
  });
  CDlgSndDataPtSet dialog;
  preset(dialog);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_zoomY, 3.0);
  EXPECT_EQ(script.unfinished(), 0);
}
