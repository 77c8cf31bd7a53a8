// The "Random dots dialog" through the dialog script: what it loads, the dot-count clamp, the
// centring and full-screen switches, the shape checks, and OK scattering the dots.
#include "stimulus/visual/visual_stimulus/DlgRandomDot.h"

#include "stimulus/visual/visual_stimulus/RandomDot.h"

#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// Drives the dialog modally against a stimulus item on the stack and compares the two afterwards.
// Each test queues a lambda in a DialogScript before calling DoModal, because the call does not
// return until the lambda has clicked OK or Cancel. Edits pass from the controls into the dialog's
// members as they are typed, and reach the item on OK. The shape and fixation-point checks are
// different: they change the item while the dialog is still open.
TEST(DlgRandomDot, LoadsTheItemAppliesAndScattersOnOk) {
  CStimParaqvVisualqvRdmDotqv item;
  // Only the second argument is nonzero, so the 9 expected in the trigger edit can come from no
  // other one.
  item.setTrgValue2TrgPkg(0, 9, 0, 0);
  // The edit shows whole numbers, so 250.7 loads as 250 and OK writes back 250.0 although nobody
  // touches the field.
  item.m_fStimTime = 250.7f;
  item.m_nDotShape = 2;
  // With centring on, a change of the area would overwrite the location typed below.
  item.m_bCenter = false;
  CDlgRandomDot dlg(&item);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_TRIGGER), CString("9"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_TIME), CString("250"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_DOT_COUNT), CString("300"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_AREA_WIDTH), CString("400"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_RD_CIRCLE), BST_CHECKED);
    EXPECT_EQ(checkOf(d, IDC_CHECK_RD_RECT), BST_UNCHECKED);
    EXPECT_EQ(checkOf(d, IDC_CHECK_RD_NO_OVERLAP), BST_CHECKED);
    EXPECT_EQ(checkOf(d, IDC_CHECK_RD_CENTER), BST_UNCHECKED);
    // The count is held to 0..600: 601 drops to 600, -5 rises to 0 and the limit itself passes.
    // The pair 600 comes last so that the OK below applies 600.
    for (const auto& [typed, shown] : {std::pair{"601", "600"}, {"-5", "0"}, {"600", "600"}}) {
      typeInto(d, IDC_EDIT_RD_DOT_COUNT, CString(typed));
      EXPECT_EQ(textOf(d, IDC_EDIT_RD_DOT_COUNT), CString(shown)) << typed;
    }
    // With the 400 x 400 area this puts the dots at x 760..1159 (760 + 400 - 1) and y 340..739,
    // the bounds checked after OK.
    typeInto(d, IDC_EDIT_RD_LOCATION_X, CString("760"));
    typeInto(d, IDC_EDIT_RD_LOCATION_Y, CString("340"));
    typeInto(d, IDC_EDIT_RD_TRIGGER, CString("3"));
    typeInto(d, IDC_EDIT_RD_INTERVAL, CString("100"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Random dots dialog"));
  EXPECT_EQ(item.m_nDotCount, 600);
  EXPECT_EQ(item.m_fStimTime, 250.0f);
  EXPECT_EQ(item.m_fIntvlTime, 100.0f);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  // The single trigger edit feeds several outputs: the typed 3 comes back as nt, pp and sp.
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(nt, 3);
  EXPECT_EQ(pp, 3);
  EXPECT_EQ(sp, 3);
  // Every dot of every frame lies in the area.
  for (const auto& frame : item.m_ptDots)
    for (const POINT& p : frame) ASSERT_TRUE(p.x >= 760 && p.x <= 1159 && p.y >= 340 && p.y <= 739);
}

// The area and dot-count edits read every control on each change: a field that does not parse
// says so, and a location typed before is in the dialog.
TEST(DlgRandomDot, AreaAndCountChangesReadTheControls) {
  CStimParaqvVisualqvRdmDotqv item;
  // Keeps the typed X of 33 from being recentred when the width changes.
  item.m_bCenter = false;
  CDlgRandomDot dlg(&item);
  testsupport::MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_RD_LOCATION_X, CString("33"));
    typeInto(d, IDC_EDIT_RD_AREA_WIDTH, CString("250"));
    EXPECT_EQ(boxes.count(), 0u);
    // An empty field does not parse, so this one change raises exactly one message.
    typeInto(d, IDC_EDIT_RD_DOT_COUNT, CString(""));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
    typeInto(d, IDC_EDIT_RD_DOT_COUNT, CString("20"));
    typeInto(d, IDC_EDIT_RD_AREA_HEIGHT, CString("x"));
    // Only the "x" adds a message; the valid 20 before it leaves the count at 1.
    EXPECT_EQ(boxes.count(), 2u);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Cancel does not undo what the edits already stored in the dialog's own members, so the last
  // values that parsed are still there.
  EXPECT_EQ(dlg.m_nLocationX, 33);
  EXPECT_EQ(dlg.m_nAreaWidth, 250);
  EXPECT_EQ(dlg.m_nDotCount, 20);
}

TEST(DlgRandomDot, SwitchesActAtOnceAndCancelKeepsThePositions) {
  CStimParaqvVisualqvRdmDotqv item;
  item.m_nLocationY = 17;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  CDlgRandomDot dlg(&item);
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(checkOf(d, IDC_CHECK_RD_CENTER), BST_CHECKED);
    // The area recentres while Center is checked.
    typeInto(d, IDC_EDIT_RD_AREA_WIDTH, CString("200"));
    // Half of what the area leaves free: a screen 1920 wide gives (1920 - 200) / 2 = 860.
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_LOCATION_X), CString::Formatted("%d", int((sw - 200) * 0.5)));
    // Centring also happens at the moment the box is checked, so it is cleared first to make the
    // next line a real change.
    setChecked(d, IDC_CHECK_RD_CENTER, BST_UNCHECKED);
    setChecked(d, IDC_CHECK_RD_CENTER, BST_CHECKED);
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_LOCATION_Y), CString::Formatted("%d", int((sh - 400) * 0.5)));
    typeInto(d, IDC_EDIT_RD_LOCATION_Y, CString("17"));
    setChecked(d, IDC_CHECK_RD_FULL_SCREEN, BST_CHECKED);
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_AREA_WIDTH), CString::Formatted("%d", sw));
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_AREA_HEIGHT), CString::Formatted("%d", sh));
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_LOCATION_X), CString("0"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RD_LOCATION_Y), CString("17"));
    // Shapes: one check disables the other.
    setChecked(d, IDC_CHECK_RD_RECT, BST_CHECKED);
    // Read while the dialog is still open: the shape does not wait for OK.
    EXPECT_EQ(item.m_nDotShape, 1);
    EXPECT_FALSE(d.GetDlgItem(IDC_CHECK_RD_CIRCLE)->IsWindowEnabled());
    setChecked(d, IDC_CHECK_RD_RECT, BST_UNCHECKED);
    EXPECT_EQ(item.m_nDotShape, 0);
    EXPECT_TRUE(d.GetDlgItem(IDC_CHECK_RD_CIRCLE)->IsWindowEnabled());
    // Unchecking "Show fix point" deletes the fixation point.
    item.getFixPointCreate();
    // The fixation point was created beforehand, so the null expected after unchecking shows a
    // deletion and not a point that never existed.
    setChecked(d, IDC_CHECK_RD_SHOW_FIXPOINT, BST_CHECKED);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_RD_SET_FIXPOINT)->IsWindowEnabled());
    setChecked(d, IDC_CHECK_RD_SHOW_FIXPOINT, BST_UNCHECKED);
    EXPECT_EQ(item.getFixPoint(), nullptr);
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_RD_SET_FIXPOINT)->IsWindowEnabled());
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(item.m_nAreaWidth, 400);  // the edits were not applied
  // Dots are scattered by OK alone, so after Cancel the first one is still at its initial 0,0.
  EXPECT_EQ(item.m_ptDots[0][0].x, 0);
  EXPECT_EQ(item.m_ptDots[0][0].y, 0);
}
