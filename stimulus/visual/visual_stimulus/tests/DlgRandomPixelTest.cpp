// The "Random pixel dialog" through the dialog script: what it loads, the switches that act on
// the item at once, the centred and full-screen area, what Ok applies, and the facade entry.
#include "stimulus/visual/visual_stimulus/DlgRandomPixel.h"

#include "stimulus/visual/visual_stimulus/RandomPixel.h"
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

TEST(DlgRandomPixel, LoadsActsAtOnceAndApplies) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  CStimParaqvVisualqvRdmPixelqv item;
  item.m_fStimTime = 120.9f;
  item.m_nLeft = 3;
  CDlgRandomPixel dlg(&item);
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_RP_TIME), CString("120"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RP_X), CString("3"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_RP_CENTER), BST_CHECKED);
    EXPECT_EQ(checkOf(d, IDC_CHECK_RP_RED), BST_UNCHECKED);  // the channel checks are not loaded
    // A size change recentres while "Center" is checked.
    typeInto(d, IDC_EDIT_RP_WIDTH, CString("200"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RP_X), CString::Formatted("%d", int((sw - 200) * 0.5)));
    setChecked(d, IDC_CHECK_RP_RED, BST_CHECKED);
    setChecked(d, IDC_CHECK_RP_RED, BST_UNCHECKED);
    EXPECT_EQ(item.m_bRed, 0);
    setChecked(d, IDC_CHECK_RP_GREY, BST_CHECKED);
    EXPECT_EQ(item.m_bGrey, 1);
    EXPECT_FALSE(d.GetDlgItem(IDC_CHECK_RP_GREEN)->IsWindowEnabled());
    setChecked(d, IDC_CHECK_RP_FULL_SCREEN, BST_CHECKED);
    EXPECT_EQ(textOf(d, IDC_EDIT_RP_WIDTH), CString::Formatted("%d", sw));
    EXPECT_EQ(textOf(d, IDC_EDIT_RP_X), CString("0"));
    typeInto(d, IDC_EDIT_RP_TRIGGER, CString("6"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Random pixel dialog"));
  EXPECT_EQ(item.m_nAreaWidth, sw);
  EXPECT_EQ(item.m_nAreaHeight, sh);
  EXPECT_EQ(item.m_nLeft, 0);
  EXPECT_EQ(item.m_fStimTime, 120.0f);
  EXPECT_FALSE(item.m_bFullScreen);  // loaded into the dialog, never written by it
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(nt, 6);
  EXPECT_EQ(sp, 6);
}

TEST(VisualFacadeDialogs, RandomPixelEntryKeepsItsParametersOnCancel) {
  CStimFaceqvVisualqv face;
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); }).then([](CDialog& d) {
    typeInto(d, IDC_EDIT_RP_TRIAL, CString("4"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(face.showRandomPixel(), 0);
  EXPECT_EQ(face.getVisualKind(), 8);
  ASSERT_NE(face.getStimParaqvVisualqv(), nullptr);
  // OK: the preparation's result (send mode 1 prepares nothing: 1).
  EXPECT_EQ(face.showRandomPixel(), 1);
  EXPECT_EQ(face.getTrials(), 4);
  EXPECT_EQ(face.showPatternReversal(), 0);
  EXPECT_EQ(script.runs(), 2);
}
