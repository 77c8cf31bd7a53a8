// The light dialogs: the position's refresh, Apply against the "Directional light" box and the
// up-down steps; the parameters' apply with the cut-off check, "Enable" and hiding.
#include "render3d/gl/DlgLightPosition.h"

#include "GlDialogTest.h"
#include "render3d/gl/DlgGLColorSetting.h"
#include "render3d/gl/DlgGLLocationSetting.h"
#include "render3d/gl/GLightqv.h"
#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::pressSpin;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

using gldlgtest::openModeless;
using gldlgtest::samePoint;

// The light's w is left at its default 0, which is what checks the directional box. Unlike the
// location dialog, the edits here show whole numbers: 2.9 becomes "2" and -3.9 becomes "-3", cut
// toward zero.
TEST(DlgLightPosition, RefreshShowsWholeNumbersAndTheDirectionalBoxFromW) {
  CGLightqv light;
  light.position = CGxyz(2.9, -3.9, 7);
  CDlgLightPosition d;
  d.light = &light;
  openModeless(d);
  EXPECT_EQ(checkOf(d, CDlgLightPosition::IDC_DIRECTIONAL), 1);
  EXPECT_EQ(textOf(d, CDlgLightPosition::IDC_X), CString("2"));
  EXPECT_EQ(textOf(d, CDlgLightPosition::IDC_Y), CString("-3"));
  EXPECT_EQ(textOf(d, CDlgLightPosition::IDC_W), CString("0"));
  EXPECT_EQ(static_cast<CSpinButtonCtrl*>(d.GetDlgItem(CDlgLightPosition::IDC_SPIN_Z))->GetPos(), 7);
  CString title;
  d.GetWindowText(title);
  // This is the title of a dialog opened directly; through setLightPosition it reads "Setting
  // light position".
  EXPECT_EQ(title, CString("Set light position"));
}

// Three ways to set w are told apart. Unchecking the box stores the typed 3, Apply with the box
// unchecked stores 1 whatever the edit says, and checking the box stores 0.
TEST(DlgLightPosition, ApplyGivesWOneWhileTheBoxTakesTheTypedW) {
  CCountingView view;
  CGLightqv light;
  CDlgLightPosition d;
  d.light = &light;
  d.viewWindow = &view;
  openModeless(d);
  typeInto(d, CDlgLightPosition::IDC_X, "5");
  typeInto(d, CDlgLightPosition::IDC_W, "3");
  // A new light opens with the box checked, so this really is a change and sends a click. The
  // click takes every edit, which is how the typed x of 5 arrives without Apply.
  setChecked(d, CDlgLightPosition::IDC_DIRECTIONAL, 0);
  EXPECT_EQ(light.positionW, 3.0f) << "the box itself takes w from the edit";
  EXPECT_TRUE(samePoint(light.position, 5, 0, 1));
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(d, CDlgLightPosition::IDC_APPLY); }));
  EXPECT_EQ(light.positionW, 1.0f) << "Apply with the box unchecked always gives 1";
  setChecked(d, CDlgLightPosition::IDC_DIRECTIONAL, 1);
  EXPECT_EQ(light.positionW, 0.0f);
}

// As in the location dialog, the first press writes the old 4 and the second writes 5. The
// difference is that the edits follow the light here, so Z shows "5" at the end.
TEST(DlgLightPosition, AStepTakesThePositionBeforeItAndRefreshes) {
  CGLightqv light;
  light.position = CGxyz(0, 0, 4);
  // A new light has w 0, so starting from 1 shows that a step leaves w alone.
  light.positionW = 1;
  CDlgLightPosition d;
  d.light = &light;
  openModeless(d);
  pressSpin(d, CDlgLightPosition::IDC_SPIN_Z, true);
  EXPECT_TRUE(samePoint(light.position, 0, 0, 4));
  pressSpin(d, CDlgLightPosition::IDC_SPIN_Z, true);
  EXPECT_TRUE(samePoint(light.position, 0, 0, 5));
  EXPECT_EQ(light.positionW, 1.0f);
  EXPECT_EQ(textOf(d, CDlgLightPosition::IDC_Z), CString("5"));
}

// Cancel puts back x, y and z but not w, and setLightPosition returns 1 for Cancel as well as for
// OK, so a caller cannot tell the two apart by the result.
TEST(GLightqv, CancellingThePositionRestoresXyzButKeepsTheDialogsW) {
  CCountingView view;
  CGLightqv light;
  // With w at 1 the directional box opens unchecked, so checking it in the first handler sends a
  // click. That click writes x = 9 and w = 0 to the light before Cancel.
  light.positionW = 1;
  light.position = CGxyz(1, 2, 3);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, CDlgLightPosition::IDC_X, "9");
    setChecked(d, CDlgLightPosition::IDC_DIRECTIONAL, 1);
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) {
    typeInto(d, CDlgLightPosition::IDC_Y, "-8");
    clickButton(d, IDOK);
  });
  EXPECT_TRUE(view.repaintsAfter([&] { EXPECT_EQ(light.setLightPosition(&view), 1); }));
  EXPECT_TRUE(samePoint(light.position, 1, 2, 3));
  // The 1 from before the dialog is gone; the 0 written by the box stays.
  EXPECT_EQ(light.positionW, 0.0f);
  EXPECT_EQ(light.setLightPosition(nullptr), 1);
  // No Apply was clicked: OK itself writes the edits, unlike OK in the location and number
  // dialogs.
  EXPECT_TRUE(samePoint(light.position, 1, -8, 3)) << "OK applies the controls";
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setting light position", "Setting light position"}));
}

// The cut-off has two levels of checking. 120 passes the framework's range check, then is replaced
// by 90 with a message while the other parameters are still copied. 200 fails the range check, and
// nothing is copied.
TEST(DlgLightsCtl, ApplyCopiesTheParametersAndHoldsTheCutOffTo90Or180) {
  GLREC_COMPAT_OR_SKIP(ctx);
  testsupport::MessageBoxRecorder boxes;
  CCountingView view;
  CGLightqv light;
  CDlgLightsCtl d;
  d.light = &light;
  d.viewWindow = &view;
  // The title has to be set before the dialog opens, since it is shown from then on.
  d.m_strTitle = "Set light2 parameters";
  openModeless(d);
  CString title;
  d.GetWindowText(title);
  EXPECT_EQ(title, CString("Set light2 parameters"));
  EXPECT_EQ(checkOf(d, CDlgLightsCtl::IDC_LIGHT_ON), 1);
  EXPECT_EQ(textOf(d, CDlgLightsCtl::IDC_SPOT_CUTOFF), CString("180"));

  struct Case {
    const char* typed;
    float stored;
    size_t messages;
  };
  // 180 is accepted although it lies outside 0 to 90, because OpenGL uses it for a light without a
  // cone. 45.5 must stay last: the check after the loop expects that value in OpenGL.
  for (const Case& c : {Case{"120", 90, 1}, Case{"180", 180, 0}, Case{"45.5", 45.5f, 0}}) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    typeInto(d, CDlgLightsCtl::IDC_SPOT_CUTOFF, c.typed);
    typeInto(d, CDlgLightsCtl::IDC_LINEAR, "0.25");
    clickButton(d, CDlgLightsCtl::IDC_APPLY);
    EXPECT_EQ(light.spotCutoff, c.stored);
    // In the first pass this shows that correcting 120 to 90 does not hold back the rest of the
    // Apply.
    EXPECT_EQ(light.linearAttenuation, 0.25f);
    // An ASSERT, because the block below reads the last message and needs one to be there.
    ASSERT_EQ(boxes.count(), c.messages);
    if (c.messages) {
      EXPECT_EQ(boxes.last(), CString("Cut off value: 0  - 90"));
      EXPECT_EQ(textOf(d, CDlgLightsCtl::IDC_SPOT_CUTOFF), CString("90"));
    }
  }
  EXPECT_EQ(glrectest::lightFloats(GL_LIGHT0, GL_SPOT_CUTOFF)[0], 45.5f) << "the light is applied";

  // The framework's range check stops a cut-off above 180 before anything is copied.
  boxes.clear();
  typeInto(d, CDlgLightsCtl::IDC_SPOT_CUTOFF, "200");
  typeInto(d, CDlgLightsCtl::IDC_LINEAR, "0.5");
  clickButton(d, CDlgLightsCtl::IDC_APPLY);
  EXPECT_EQ(boxes.count(), 1u);
  // Still the 0.25 from the loop, so the 0.5 typed next to the refused 200 was not taken.
  EXPECT_EQ(light.linearAttenuation, 0.25f);
}

// The two check boxes act at once, without Apply, while OK merely hides the window. The same
// dialog object can then be pointed at another light and shown again.
TEST(DlgLightsCtl, LightOnSwitchesEnableResetsAnOffSpotAndOkOnlyHides) {
  GLREC_COMPAT_OR_SKIP(ctx);
  CCountingView view;
  CGLightqv light;
  light.spotExponent = 5;
  light.spotDirection = CGxyz(1, 0, 0);
  CDlgLightsCtl d;
  d.light = &light;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_TRUE(view.repaintsAfter([&] { setChecked(d, CDlgLightsCtl::IDC_LIGHT_ON, 0); }));
  EXPECT_EQ(light.lightOn, 0);
  // The switch must reach OpenGL itself, not just the lightOn field.
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));

  setChecked(d, CDlgLightsCtl::IDC_SPOT_ENABLE, 1);
  EXPECT_EQ(light.spotEnabled, 1);
  // Turning the spot on keeps the direction set above; the reset to (0, 0, -1) and exponent 0
  // comes with turning it off.
  EXPECT_TRUE(samePoint(light.spotDirection, 1, 0, 0));
  setChecked(d, CDlgLightsCtl::IDC_SPOT_ENABLE, 0);
  EXPECT_EQ(light.spotEnabled, 0);
  EXPECT_TRUE(samePoint(light.spotDirection, 0, 0, -1)) << "an off spot goes back to the defaults";
  EXPECT_EQ(textOf(d, CDlgLightsCtl::IDC_EXPONENT), CString("0"));

  typeInto(d, CDlgLightsCtl::IDC_CONSTANT, "4");
  clickButton(d, IDOK);
  EXPECT_FALSE(d.IsWindowVisible());
  // The typed 4 is dropped and the default 1 stays.
  EXPECT_EQ(light.constantAttenuation, 1.0f) << "OK applies nothing";

  // The view hands another light and shows the dialog again.
  CGLightqv other;
  other.quadraticAttenuation = 0.5f;
  d.light = &other;
  // Changing the light pointer does not touch the controls, so refresh has to follow it, and comes
  // before ShowWindow so that the old light's values are not shown.
  d.refresh();
  d.ShowWindow(SW_SHOW);
  EXPECT_EQ(textOf(d, CDlgLightsCtl::IDC_QUADRATIC), CString("0.5"));
  // The first light was switched off, so a checked box here must have been read from the second
  // one.
  EXPECT_EQ(checkOf(d, CDlgLightsCtl::IDC_LIGHT_ON), 1);
}

TEST(DlgLightsCtl, TheColourPositionAndDirectionButtonsOpenTheLightsEditors) {
  CCountingView view;
  CGLightqv light;
  CDlgLightsCtl d;
  d.light = &light;
  d.viewWindow = &view;
  openModeless(d);
  // Captions come back in the order of the ids, and the comparison is exact, so a caption changed
  // in the program must be changed here too.
  EXPECT_EQ(gldlgtest::captionsOpenedBy(d, {CDlgLightsCtl::IDC_AMBIENT, CDlgLightsCtl::IDC_DIFFUSE, CDlgLightsCtl::IDC_SPECULAR,
                 CDlgLightsCtl::IDC_POSITION, CDlgLightsCtl::IDC_DIRECTION}),
            (std::vector<CString>{"Setting light ambient: red, green and blue", "Setting light Diffuse: red, green and blue",
                                  "Setting light speuclar: red, green and blue", "Setting light position",
                                  "Spot light direction"}));
  // The light had no window of its own; the editors it opens get the dialog's, and the light still
  // holds it afterwards.
  EXPECT_EQ(light.viewWindow, &view);
}
