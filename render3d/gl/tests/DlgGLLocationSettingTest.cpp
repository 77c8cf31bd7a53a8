// The coordinate, rotation, number and point dialogs: up-down steps, Apply against OK, the
// size check, and the openers that put back what a cancelled dialog changed.
#include "render3d/gl/DlgGLLocationSetting.h"

#include "GlDialogTest.h"
#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLightqv.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::clickButton;
using testsupport::pressSpin;
using testsupport::textOf;
using testsupport::typeInto;

using gldlgtest::openModeless;
using gldlgtest::samePoint;

namespace {

// The cast is unchecked, so id must name an up-down control that d has already created. The
// position is signed: a coordinate of -2.5 reads back as -2.
int spinPos(CWnd& d, int id) { return static_cast<CSpinButtonCtrl*>(d.GetDlgItem(id))->GetPos(); }

// Reaches the protected opener.
class TestLight : public CGLightqvx {
 public:
  using CGLightqv1Process::moveLight;
};

}  // namespace

// Two dialogs share one point. The modal one closes with OK and must leave the point alone; the
// modeless one then uses Apply. The script is filled before DoModal because that call returns only
// after the handler has closed the dialog.
TEST(DlgGLLocationSetting, OpensOnThePointAndOnlyApplyTakesTypedValues) {
  CCountingView view;
  CGxyz point(1.75, -2.5, 3);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    // The up-down position drops the fraction toward zero: 1.75 gives 1 where rounding would give
    // 2, and -2.5 gives -2 where rounding down would give -3. The edit keeps the full "1.75".
    EXPECT_EQ(spinPos(d, CDlgGLAxes::IDC_SPIN_X), 1);
    EXPECT_EQ(spinPos(d, CDlgGLAxes::IDC_SPIN_Y), -2);
    EXPECT_EQ(textOf(d, CDlgGLLocationSetting::IDC_X), CString("1.75"));
    typeInto(d, CDlgGLLocationSetting::IDC_X, "12.5");
    clickButton(d, IDOK);
  });
  CDlgGLLocationSetting d;
  d.point = &point;
  d.viewWindow = &view;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(samePoint(point, 1.75, -2.5, 3)) << "OK without Apply leaves the point";
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setup the local coordinate system"}));

  CDlgGLLocationSetting live;
  live.point = &point;
  live.viewWindow = &view;
  openModeless(live);
  typeInto(live, CDlgGLLocationSetting::IDC_X, "12.5");
  // The click has to do two things, write the point and repaint the view given in viewWindow.
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(live, CDlgGLLocationSetting::IDC_APPLY); }));
  EXPECT_TRUE(samePoint(point, 12.5, -2.5, 3));
  // Apply moves the up-down position along with the point, 12.5 again cut to 12.
  EXPECT_EQ(spinPos(live, CDlgGLAxes::IDC_SPIN_X), 12);
}

// The point runs one step behind the control. Z starts at 6: the first press up writes 6 and moves
// the control to 7, the second writes 7. X starts at 4: the first press down writes 4, the second
// 3.
TEST(DlgGLLocationSetting, AStepTakesThePositionBeforeItAndLeavesTheEdits) {
  CCountingView view;
  // Different whole numbers keep the axes apart and leave no fraction to be cut, so a difference
  // can come only from the step.
  CGxyz point(4, 5, 6);
  CDlgGLLocationSetting d;
  d.point = &point;
  d.viewWindow = &view;
  openModeless(d);
  // The view repaints on this press although the point keeps its value.
  EXPECT_TRUE(view.repaintsAfter([&] { pressSpin(d, CDlgGLAxes::IDC_SPIN_Z, true); }));
  EXPECT_TRUE(samePoint(point, 4, 5, 6)) << "the position reported is the one before the step";
  EXPECT_EQ(spinPos(d, CDlgGLAxes::IDC_SPIN_Z), 7);
  pressSpin(d, CDlgGLAxes::IDC_SPIN_Z, true);
  EXPECT_TRUE(samePoint(point, 4, 5, 7));
  pressSpin(d, CDlgGLAxes::IDC_SPIN_X, false);
  EXPECT_TRUE(samePoint(point, 4, 5, 7));
  pressSpin(d, CDlgGLAxes::IDC_SPIN_X, false);
  EXPECT_TRUE(samePoint(point, 3, 5, 7));
  // Z of the point is 7 by now, yet its edit still shows the opening 6, because a step does not
  // write the edits.
  EXPECT_EQ(textOf(d, CDlgGLLocationSetting::IDC_Z), CString("6"));
}

// A rotation step adds or subtracts the number in the base edit and takes effect on the first
// press, unlike a location step. While the one-direction box is checked, the two other angles
// become 0.
TEST(DlgRotationSetting, AStepTurnsByTheBaseDegreeAndOneDirectionClearsTheOthers) {
  CCountingView view;
  CGxyz angles(10, 20, 30);
  CDlgRotationSetting d;
  d.point = &angles;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_EQ(testsupport::checkOf(d, CDlgRotationSetting::IDC_ONE_DIRECTION), 1);
  EXPECT_EQ(textOf(d, CDlgRotationSetting::IDC_BASE), CString("10"));
  typeInto(d, CDlgRotationSetting::IDC_BASE, "15");
  EXPECT_TRUE(view.repaintsAfter([&] { pressSpin(d, CDlgGLAxes::IDC_SPIN_Y, true); }));
  // 20 + 15 = 35 for Y, while X falls from 10 and Z from 30 to 0.
  EXPECT_TRUE(samePoint(angles, 0, 35, 0));
  EXPECT_EQ(textOf(d, CDlgRotationSetting::IDC_Y), CString("35"));
  EXPECT_EQ(textOf(d, CDlgRotationSetting::IDC_X), CString("0"));

  testsupport::setChecked(d, CDlgRotationSetting::IDC_ONE_DIRECTION, 0);
  // The angles are changed without telling the dialog, whose edits still show the old ones. The
  // next step must therefore start from the point itself.
  angles = CGxyz(1, 2, 3);
  pressSpin(d, CDlgGLAxes::IDC_SPIN_X, false);
  // 1 - 15 = -14. The negative angle is kept and not turned into 346, and with the box unchecked Y
  // and Z stay.
  EXPECT_TRUE(samePoint(angles, -14, 2, 3));

  typeInto(d, CDlgRotationSetting::IDC_Z, "90.5");
  EXPECT_TRUE(samePoint(angles, -14, 2, 3)) << "typing alone changes nothing";
  clickButton(d, CDlgRotationSetting::IDC_APPLY);
  EXPECT_TRUE(samePoint(angles, -14, 2, 90.5));
}

// Three handlers serve three setShininess calls in order: 64 typed and OK without Apply, 100
// applied and OK, 5 applied and Cancel. The return value tells OK (1) from Cancel (0), not whether
// the number changed.
TEST(DlgNumberInput, ApplyTakesTheNumberAndShininessRestoresOnCancel) {
  CCountingView view;
  CGLmaterialqv m;
  m.shininess = 20;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, CDlgNumberInput::IDC_NUMBER), CString("20"));
    typeInto(d, CDlgNumberInput::IDC_NUMBER, "64");
    clickButton(d, IDOK);
  });
  script.then([&](CDialog& d) {
    typeInto(d, CDlgNumberInput::IDC_NUMBER, "100");
    clickButton(d, CDlgNumberInput::IDC_APPLY);
    EXPECT_EQ(m.shininess, 100.0f);
    clickButton(d, IDOK);
  });
  script.then([&](CDialog& d) {
    typeInto(d, CDlgNumberInput::IDC_NUMBER, "5");
    // This dialog was opened with a null window, yet view must repaint: the material goes on using
    // the window from the first call.
    EXPECT_TRUE(view.repaintsAfter([&] { clickButton(d, CDlgNumberInput::IDC_APPLY); }));
    // Seeing 5 here, before Cancel, shows that the later 100 is a restored value and not one that
    // was never replaced.
    EXPECT_EQ(m.shininess, 5.0f);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(m.setShininess(&view), 1);
  EXPECT_EQ(m.shininess, 20.0f) << "OK without Apply keeps the number";
  EXPECT_EQ(m.setShininess(nullptr), 1);
  EXPECT_EQ(m.setShininess(nullptr), 0);
  // Cancel goes back to the value the third dialog opened with, 100, not to the first 20.
  EXPECT_EQ(m.shininess, 100.0f);
  EXPECT_EQ(script.captions()[0], CString("Shininess: 0 to 128"));
}

TEST(DlgPointSet, ApplyAndSmoothWriteThePointAndASizeOutside1To100IsRefused) {
  testsupport::MessageBoxRecorder boxes;
  CCountingView view;
  CGLPoint point;
  CDlgPointSet d;
  d.glPoint = &point;
  d.viewWindow = &view;
  d.m_size = 4;
  openModeless(d);
  // The label is only text here: it says 1 to 10 while the check on Apply accepts 1 to 100.
  EXPECT_EQ(textOf(d, CDlgPointSet::IDC_SIZE_LABEL), CString("Size(1 - 10)"));
  typeInto(d, CDlgPointSet::IDC_SIZE, "150");
  clickButton(d, CDlgPointSet::IDC_APPLY);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 100."));
  EXPECT_EQ(point.pointSize, 4.0f);

  typeInto(d, CDlgPointSet::IDC_SIZE, "9");
  // The box applies at once and takes the typed size with it, so 9 reaches the point without
  // Apply.
  EXPECT_TRUE(view.repaintsAfter([&] { testsupport::setChecked(d, CDlgPointSet::IDC_SMOOTH, 1); }));
  EXPECT_EQ(point.smooth, 1);
  EXPECT_EQ(point.pointSize, 9.0f);
}

TEST(GLPointqv, SetGLPointLabelsTheHeldRangeAndRestoresOnCancel) {
  GLREC_COMPAT_OR_SKIP(ctx);
  int min = 0, max = 0;
  CGLPoint().getGLPointSizeRange(min, max);
  CString label;
  // Both ends are held to 1 to 100, as in the size check: a driver range of 0 to 190 would be
  // labelled "Size(1 - 100)".
  label.Format("Size(%d - %d)", std::clamp(min, 1, 100), std::clamp(max, 1, 100));

  CGLPointqv point;
  point.pointSize = 6.5f;
  CCountingView view;
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, CDlgPointSet::IDC_SIZE_LABEL), label);
    // The dialog edits whole sizes, so 6.5 is shown as 6.
    EXPECT_EQ(textOf(d, CDlgPointSet::IDC_SIZE), CString("6"));
    typeInto(d, CDlgPointSet::IDC_SIZE, "12");
    testsupport::setChecked(d, CDlgPointSet::IDC_SMOOTH, 1);
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) {
    typeInto(d, CDlgPointSet::IDC_SIZE, "3");
    clickButton(d, CDlgPointSet::IDC_APPLY);
    clickButton(d, IDOK);
  });
  EXPECT_TRUE(view.repaintsAfter([&] { EXPECT_EQ(point.setGLPoint(&view), 0); }));
  // The exact 6.5 comes back, so the restore cannot be built from the 6 in the edit. The smooth
  // box had already written 12 to the point before Cancel.
  EXPECT_EQ(point.pointSize, 6.5f);
  EXPECT_EQ(point.smooth, 0);
  EXPECT_EQ(point.setGLPoint(nullptr), 1);
  EXPECT_EQ(point.pointSize, 3.0f);
}

TEST(GLLocationOpeners, SpotDirectionAndLightAreaRestoreOnCancel) {
  TestLight light;
  CCountingView view;
  testsupport::DialogScript script;
  const auto applyX = [](const char* x, int button) {
    // The handler runs after applyX has returned, so it must copy x and button; a capture by
    // reference would dangle. The copied pointer stays good because the arguments are string
    // literals.
    return [=](CDialog& d) {
      typeInto(d, CDlgGLLocationSetting::IDC_X, x);
      clickButton(d, CDlgGLLocationSetting::IDC_APPLY);
      clickButton(d, button);
    };
  };
  // The order matches the four calls below: two for the spot direction, then two for the light
  // area.
  script.then(applyX("0.5", IDOK)).then(applyX("7", IDCANCEL)).then(applyX("2", IDCANCEL)).then(applyX("3", IDOK));
  EXPECT_EQ(light.setLightSpotDirect(&view), 1);
  EXPECT_TRUE(samePoint(light.spotDirection, 0.5, 0, -1));
  EXPECT_EQ(light.setLightSpotDirect(nullptr), 0);
  // The cancelled dialog had applied 7; the value it opened with, 0.5, returns, not the default 0.
  EXPECT_TRUE(samePoint(light.spotDirection, 0.5, 0, -1));
  EXPECT_EQ(light.moveLight(), 0);
  EXPECT_TRUE(samePoint(light.areaTranslation, 0, 0, 0));
  EXPECT_EQ(light.moveLight(), 1);
  EXPECT_TRUE(samePoint(light.areaTranslation, 3, 0, 0));
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Spot light direction", "Spot light direction",
                                                     "Setup light area coordinates", "Setup light area coordinates"}));
}
