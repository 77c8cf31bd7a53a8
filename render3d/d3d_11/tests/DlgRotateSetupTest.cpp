// The rotation dialog: spin steps of the accuracy (reduced radians), degree and radian fields
// kept in step, the targets and the Rx * Ry * Rz matrix of "Apply", and the arc ball's modal
// opener.
#include "render3d/d3d_11/DlgRotateSetup.h"

#include "afxui/DialogTemplate.h"
#include "render3d/d3d_11/TRSmArchBall.h"
#include "render3d/d3d_11/tests/EngineMatrixTest.h"
#include "render3d/d3d_11/tests/RedrawCounter.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace DirectX;
using enginetest::sameMatrix;

namespace {

using D = CDlgRotateSetup;

XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, m);
  return out;
}

// The rows the dialog's rotation is defined by, from the cosines and sines of the three angles.
XMFLOAT4X4 rotationRows(float xDeg, float yDeg, float zDeg) {
  const double k = 0.017453292;
  const double cx = std::cos(xDeg * k), sx = std::sin(xDeg * k), cy = std::cos(yDeg * k), sy = std::sin(yDeg * k);
  const double cz = std::cos(zDeg * k), sz = std::sin(zDeg * k);
  return XMFLOAT4X4(float(cy * cz), float(cy * sz), float(-sy), 0,                                    //
                    float(sx * sy * cz - cx * sz), float(sx * sy * sz + cx * cz), float(sx * cy), 0,  //
                    float(cx * sy * cz + sx * sz), float(cx * sy * sz - sx * cz), float(cx * cy), 0,  //
                    0, 0, 0, 1);
}

// A value that went through an edit: six significant digits, as the float fields show.
void expectShown(float actual, float expected) {
  EXPECT_NEAR(actual, expected, 5e-6 * std::max(1e-3f, std::fabs(expected)));
}

// A modeless rotation dialog on its own degree, radian and matrix targets.
struct RotateFixture {
  XMFLOAT3 degree{0, 0, 0}, radian{0, 0, 0};
  XMMATRIX matrix = XMMatrixIdentity();
  CDlgRotateSetup dlg;
  explicit RotateFixture(XMFLOAT3 start, bool withRadian = true) : degree(start) {
    dlg.m_pDegree = &degree;
    dlg.m_pRadian = withRadian ? &radian : nullptr;
    dlg.m_pMatrix = &matrix;
    EXPECT_TRUE(dlg.Create(D::IDD));
  }
  ~RotateFixture() { dlg.DestroyWindow(); }
};

}  // namespace

TEST(DlgRotateSetup, SpinStepsTurnByTheAccuracyAndApplyAtOnce) {
  struct Case {
    const char* name;
    int spin;
    bool up;
    float accuracy, start;
    float degrees, radians;  // of the turned axis after the step
  };
  const Case cases[] = {
      // Degrees stay unreduced; radians come from the degrees reduced below 360.
      {"x up past a full turn", D::IDC_SPIN_X, true, 1.0f, 359.5f, 360.5f, 0.5f * 0.017453293f},
      {"y down by 2.5", D::IDC_SPIN_Y, false, 2.5f, 10.0f, 7.5f, 7.5f * 0.017453293f},
      {"z up by 0.5", D::IDC_SPIN_Z, true, 0.5f, -90.0f, -89.5f, -89.5f * 0.017453293f},
      {"x up from two turns", D::IDC_SPIN_X, true, 1.0f, 719.0f, 720.0f, 360.0f * 0.017453293f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int axis = D::spinAxis(c.spin);
    XMFLOAT3 start(0, 0, 0);
    (axis == 0 ? start.x : axis == 1 ? start.y : start.z) = c.start;
    RotateFixture f(start);
    testsupport::typeInto(f.dlg, D::IDC_ACCURACY, CString::Formatted("%g", c.accuracy));
    testsupport::pressSpin(f.dlg, c.spin, c.up);
    const float* shown = axis == 0 ? &f.dlg.m_vDegree.x : axis == 1 ? &f.dlg.m_vDegree.y : &f.dlg.m_vDegree.z;
    const float* rad = axis == 0 ? &f.dlg.m_vRadian.x : axis == 1 ? &f.dlg.m_vRadian.y : &f.dlg.m_vRadian.z;
    EXPECT_FLOAT_EQ(*shown, c.degrees);
    expectShown(*rad, c.radians);
    // The step applied: both targets and the matrix follow.
    const float* target = axis == 0 ? &f.degree.x : axis == 1 ? &f.degree.y : &f.degree.z;
    const float* radTarget = axis == 0 ? &f.radian.x : axis == 1 ? &f.radian.y : &f.radian.z;
    EXPECT_FLOAT_EQ(*target, c.degrees);
    expectShown(*radTarget, c.radians);
    EXPECT_TRUE(sameMatrix(stored(f.matrix), rotationRows(f.degree.x, f.degree.y, f.degree.z), 1e-5));
  }
}

TEST(DlgRotateSetup, ApplyBuildsTheMatrixFromTheDegreeTarget) {
  {
    RotateFixture f(XMFLOAT3(90, 0, 0));
    testsupport::clickButton(f.dlg, D::IDC_APPLY);
    EXPECT_TRUE(sameMatrix(stored(f.matrix), XMFLOAT4X4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1), 1e-6));
  }
  {
    RotateFixture f(XMFLOAT3(0, 0, 0));
    testsupport::typeInto(f.dlg, D::IDC_DEGREE_X, "30");
    testsupport::typeInto(f.dlg, D::IDC_DEGREE_Y, "-45");
    testsupport::typeInto(f.dlg, D::IDC_DEGREE_Z, "120");
    // Typing alone writes nothing.
    EXPECT_FLOAT_EQ(f.degree.x, 0.0f);
    testsupport::clickButton(f.dlg, D::IDC_APPLY);
    EXPECT_FLOAT_EQ(f.degree.y, -45.0f);
    expectShown(f.radian.z, 120.0f * 0.017453292f);
    EXPECT_TRUE(sameMatrix(stored(f.matrix), rotationRows(30, -45, 120), 1e-6));
  }
  {
    // Without a degree target the matrix is left alone; the radian target is still written.
    XMFLOAT3 radian(0, 0, 0);
    XMMATRIX matrix = XMMatrixScaling(2, 2, 2);
    CDlgRotateSetup dlg;
    dlg.m_pRadian = &radian;
    dlg.m_pMatrix = &matrix;
    ASSERT_TRUE(dlg.Create(D::IDD));
    testsupport::typeInto(dlg, D::IDC_DEGREE_Z, "90");
    testsupport::clickButton(dlg, D::IDC_APPLY);
    expectShown(radian.z, 90.0f * 0.017453292f);
    EXPECT_TRUE(sameMatrix(stored(matrix), stored(XMMatrixScaling(2, 2, 2))));
    dlg.DestroyWindow();
  }
}

TEST(DlgRotateSetup, DegreeAndRadianFieldsFollowEachOther) {
  RotateFixture f(XMFLOAT3(10, 20, 30), false);
  // Without a radian target the radians come from the degree target.
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_RADIAN_Y), CString::Formatted("%.6g", 20.0f * 0.017453292f));
  testsupport::typeInto(f.dlg, D::IDC_DEGREE_X, "90");
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_RADIAN_X), "1.5708");
  // The typed text stays as typed: the rewritten radian does not convert back into degrees.
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_DEGREE_X), "90");
  testsupport::typeInto(f.dlg, D::IDC_RADIAN_Z, "3.1415927");
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_DEGREE_Z), "180");
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_RADIAN_Z), "3.1415927");
  // "Update" reloads the targets.
  testsupport::clickButton(f.dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_DEGREE_X), "10");
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_DEGREE_Z), "30");
}

TEST(DlgRotateSetup, AHugeAngleStillSpinsWithoutHanging) {
  RotateFixture f(XMFLOAT3(1e30f, 0, 0));
  testsupport::pressSpin(f.dlg, D::IDC_SPIN_X, true);
  EXPECT_TRUE(std::isfinite(f.radian.x));
  EXPECT_GE(f.radian.x, 0.0f);
  EXPECT_LE(f.radian.x, 360.0f * 0.017453293f);
}

TEST(DlgRotateSetup, OkWithAFieldThatDoesNotParseKeepsTheDialogAndTheTargets) {
  testsupport::MessageBoxRecorder boxes;
  XMFLOAT3 degree(5, 6, 7);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, D::IDC_DEGREE_Y, "abc");
    testsupport::clickButton(d, IDOK);
    EXPECT_EQ(d.modalResult(), -1);  // still open
    testsupport::typeInto(d, D::IDC_DEGREE_Y, "8");
    testsupport::clickButton(d, IDOK);
  });
  CDlgRotateSetup dlg;
  dlg.m_pDegree = &degree;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts().front(), "Please enter a number.");
  EXPECT_FLOAT_EQ(degree.y, 8.0f);
}

TEST(DlgRotateSetup, TheArcBallsOpenerEditsItsWorldAnglesLive) {
  CTRSmArchBallqv ball;
  ball.setRotateWorld(10, 20, 30);
  testsupport::DialogScript script;
  script
      .then([&](CDialog& d) {
        EXPECT_EQ(testsupport::textOf(d, D::IDC_DEGREE_Y), "20");
        EXPECT_EQ(testsupport::textOf(d, D::IDC_ACCURACY), "1");
        testsupport::pressSpin(d, D::IDC_SPIN_Z, false);
        // The step reached the ball while the dialog is open.
        float x = 0, y = 0, z = 0;
        ball.getRotateWorld(x, y, z);
        EXPECT_FLOAT_EQ(z, 29.0f);
        testsupport::typeInto(d, D::IDC_DEGREE_X, "90");
        testsupport::clickButton(d, IDOK);
      })
      .then([](CDialog& d) {
        testsupport::typeInto(d, D::IDC_DEGREE_X, "45");
        testsupport::clickButton(d, IDCANCEL);
      });
  EXPECT_EQ(ball.setupRotate(nullptr, nullptr, "Setup 3D world rotation"), 1);
  EXPECT_EQ(script.captions().front(), "Setup 3D world rotation");
  float x = 0, y = 0, z = 0;
  ball.getRotateWorld(x, y, z);
  EXPECT_FLOAT_EQ(x, 90.0f);
  EXPECT_FLOAT_EQ(z, 29.0f);
  EXPECT_EQ(ball.setupRotate(nullptr, nullptr, "Turn"), 0);
  ball.getRotateWorld(x, y, z);
  EXPECT_FLOAT_EQ(x, 90.0f);
}

// The template's caption is "Rotate  setting"; a dialog opened without a title shows its own
// default title, and the arc ball's opener replaces that with the caller's.
TEST(DlgRotateSetup, WithoutATitleTheDialogShowsItsOwnDefaultTitle) {
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(D::IDD);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CString(t->caption), "Rotate  setting");
  CDlgRotateSetup dlg;
  testsupport::DialogScript script;
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.captions().front(), "Rotate Settings");
}

TEST(DlgRotateSetup, ASpinStepRedrawsTheBallsWindow) {
  CRedrawCounter view;
  CTRSmArchBallqv ball;
  ball.setWindowX(&view, 0.9f);
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_TRUE(view.repaintsAfter([&] { testsupport::pressSpin(d, D::IDC_SPIN_X, true); }));
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(ball.setupRotate(&view, nullptr, "Setup 3D world rotation"), 0);
}
