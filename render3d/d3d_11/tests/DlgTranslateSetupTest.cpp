// The position-and-direction dialog: which targets it reads and writes, the normalised
// direction, spin steps of the accuracy, "Posit To Dir (Nml)", the translation matrix, and the
// arc ball's modal opener.
#include "render3d/d3d_11/DlgTranslateSetup.h"

#include "render3d/d3d_11/TRSmArchBall.h"
#include "render3d/d3d_11/tests/EngineMatrixTest.h"
#include "render3d/d3d_11/tests/RedrawCounter.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace DirectX;
using enginetest::sameMatrix;

namespace {

using D = CDlgTranslateSetup;

// XMMATRIX is the SIMD form used for calculation; the plain 4x4 float copy is what sameMatrix
// compares.
XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, m);
  return out;
}

void expectVector(const XMFLOAT3& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

// Takes the id of the x edit and relies on the y and z edits having the next two ids. Renumbering
// those controls would send the text to the wrong fields.
void typeVector(CWnd& dlg, int firstId, const char* x, const char* y, const char* z) {
  testsupport::typeInto(dlg, firstId, x);
  testsupport::typeInto(dlg, firstId + 1, y);
  testsupport::typeInto(dlg, firstId + 2, z);
}

}  // namespace

// Each case types the same vectors and varies only which target pointers are set. The typed
// direction (0, 0, 2) ends as (0, 0, 1) in the two cases with a position B, and stays (0, 0, 2) in
// the one that has only position A.
TEST(DlgTranslateSetup, ApplyWritesThePreferredTargetsAndNormalisesForPositionB) {
  struct Case {
    const char* name;
    bool positionA, positionB, directionA, directionB;
    XMFLOAT3 direction;  // stored after typing (0, 0, 2)
  };
  const Case cases[] = {
      {"light position and direction", false, true, true, false, {0, 0, 1}},
      {"both of each kind", true, true, true, true, {0, 0, 1}},
      {"world translation only", true, false, false, true, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start values differ so that the shown text tells which target was loaded: position x is
    // 1 for A and 2 for B, direction y is 1 for A and 0 for B.
    XMFLOAT3 posA(1, 1, 1), posB(2, 2, 2), dirA(0, 1, 0), dirB(1, 0, 0);
    XMMATRIX matrix = XMMatrixIdentity();
    CDlgTranslateSetup dlg;
    dlg.m_pPositionA = c.positionA ? &posA : nullptr;
    dlg.m_pPositionB = c.positionB ? &posB : nullptr;
    dlg.m_pDirectionA = c.directionA ? &dirA : nullptr;
    dlg.m_pDirectionB = c.directionB ? &dirB : nullptr;
    dlg.m_pMatrix = &matrix;
    // The targets are set before Create because the edits are filled from them while the dialog is
    // being created.
    ASSERT_TRUE(dlg.Create(D::IDD));
    // Position B and direction A are shown when both of a kind are given.
    EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POSITION_X), c.positionB ? "2" : "1");
    EXPECT_EQ(testsupport::textOf(dlg, D::IDC_NORMAL_Y), c.directionA ? "1" : "0");
    typeVector(dlg, D::IDC_POSITION_X, "3", "-4", "5.5");
    typeVector(dlg, D::IDC_NORMAL_X, "0", "0", "2");
    testsupport::clickButton(dlg, D::IDC_APPLY);
    // The same preference decides where Apply writes: position B before A, but direction A before
    // B.
    const XMFLOAT3& position = c.positionB ? posB : posA;
    const XMFLOAT3& direction = c.directionA ? dirA : dirB;
    expectVector(position, 3, -4, 5.5f);
    expectVector(direction, c.direction.x, c.direction.y, c.direction.z);
    // The normalised value is also written back to the edit, so the typed "2" turns into "1" where
    // a position B is given.
    EXPECT_EQ(testsupport::textOf(dlg, D::IDC_NORMAL_Z), c.direction.z == 1 ? "1" : "2");
    // The other target of each kind is left alone.
    if (c.positionA && c.positionB) expectVector(posA, 1, 1, 1);
    if (c.directionA && c.directionB) expectVector(dirB, 1, 0, 0);
    // The matrix holds the typed position alone; the direction has no part in it.
    EXPECT_TRUE(sameMatrix(stored(matrix), stored(XMMatrixTranslation(3, -4, 5.5f))));
    dlg.DestroyWindow();
  }
}

TEST(DlgTranslateSetup, SpinStepsMoveByTheAccuracyAndApplyAtOnce) {
  XMFLOAT3 position(1, 2, 3);
  XMMATRIX matrix = XMMatrixIdentity();
  CDlgTranslateSetup dlg;
  CRedrawCounter view;
  dlg.m_pPositionA = &position;
  dlg.m_pMatrix = &matrix;
  dlg.m_pWnd = &view;
  ASSERT_TRUE(dlg.Create(D::IDD));
  testsupport::typeInto(dlg, D::IDC_ACCURACY, "0.5");
  EXPECT_TRUE(view.repaintsAfter([&] { testsupport::pressSpin(dlg, D::IDC_SPIN_Y, false); }));
  // With steps of 0.5, y goes from 2 down to 1.5, back to 2, then down three times to 0.5. One
  // step up takes x from 1 to 1.5 and z from 3 to 3.5. These values are exact in binary, so no
  // rounding builds up.
  testsupport::pressSpin(dlg, D::IDC_SPIN_Y, true);  // back
  for (int i = 0; i < 3; ++i) testsupport::pressSpin(dlg, D::IDC_SPIN_Y, false);
  testsupport::pressSpin(dlg, D::IDC_SPIN_X, true);  // the "+ X" arrow
  testsupport::pressSpin(dlg, D::IDC_SPIN_Z, true);  // the "+ Z" arrow
  expectVector(position, 1.5f, 0.5f, 3.5f);
  EXPECT_TRUE(sameMatrix(stored(matrix), stored(XMMatrixTranslation(1.5f, 0.5f, 3.5f))));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POSITION_Y), "0.5");
  dlg.DestroyWindow();
}

TEST(DlgTranslateSetup, UpdateSetsTheArrowPositionsFromTheCoordinates) {
  XMFLOAT3 position(123.9f, -5.5f, 70000.0f);
  CDlgTranslateSetup dlg;
  dlg.m_pPositionA = &position;
  ASSERT_TRUE(dlg.Create(D::IDD));
  // The arrow position is a whole number cut towards zero: 123.9 gives 123 and -5.5 gives -5, not
  // -6.
  EXPECT_EQ(dlg.m_spin[0].GetPos(), 123);
  EXPECT_EQ(dlg.m_spin[1].GetPos(), -5);
  int lower = 0, upper = 0;
  // The z coordinate of 70000 lies outside the arrow's range, and loading it must not widen that
  // range.
  dlg.m_spin[2].GetRange32(lower, upper);
  EXPECT_EQ(lower, -10000);
  EXPECT_EQ(upper, 10000);
  // The target changes behind the open dialog, which takes the new value over when Update is
  // clicked.
  position = XMFLOAT3(-7, 0, 0);
  testsupport::clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POSITION_X), "-7");
  EXPECT_EQ(dlg.m_spin[0].GetPos(), -7);
  dlg.DestroyWindow();
}

TEST(DlgTranslateSetup, PositToDirNormalisesThePositionAndKeepsZero) {
  CDlgTranslateSetup dlg;
  ASSERT_TRUE(dlg.Create(D::IDD));
  typeVector(dlg, D::IDC_POSITION_X, "3", "0", "4");
  testsupport::clickButton(dlg, D::IDC_POSIT_TO_DIR);
  // No targets are set here, so the result is read from the dialog's own member. The length of (3,
  // 0, 4) is 5, which gives (0.6, 0, 0.8).
  expectVector(dlg.m_vDirection, 0.6f, 0, 0.8f);
  typeVector(dlg, D::IDC_POSITION_X, "0", "0", "0");
  testsupport::clickButton(dlg, D::IDC_POSIT_TO_DIR);
  // A zero vector has no length to divide by; it has to stay zero rather than become NaN.
  expectVector(dlg.m_vDirection, 0, 0, 0);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_NORMAL_X), "0");
  // Without any position target "Apply" sets the identity.
  XMMATRIX matrix = XMMatrixScaling(3, 3, 3);
  // The pointer is set after Create and still takes effect, since Apply looks at it when clicked.
  dlg.m_pMatrix = &matrix;
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_TRUE(sameMatrix(stored(matrix), stored(XMMatrixIdentity())));
  dlg.DestroyWindow();
}

TEST(DlgTranslateSetup, TheArcBallsOpenerEditsItsWorldTranslation) {
  CTRSmArchBallqv ball;
  ball.setTransltWorld(1, 2, 3);
  // DoModal does not return until the dialog closes, so the steps are queued beforehand. The first
  // step serves the first setupTranslate call below and the second step the next one.
  testsupport::DialogScript script;
  script
      .then([&](CDialog& d) {
        EXPECT_EQ(testsupport::textOf(d, D::IDC_POSITION_Z), "3");
        testsupport::pressSpin(d, D::IDC_SPIN_X, true);
        float x = 0, y = 0, z = 0;
        ball.getTransltWorld(x, y, z);
        // One step moves x from 1 to 2, so the arrows start with an accuracy of 1.
        EXPECT_FLOAT_EQ(x, 2.0f);  // live
        EXPECT_TRUE(sameMatrix(*ball.GetTranslationMatrix(), stored(XMMatrixTranslation(2, 2, 3))));
        testsupport::typeInto(d, D::IDC_POSITION_Y, "-8");
        testsupport::clickButton(d, IDOK);
      })
      .then([](CDialog& d) {
        testsupport::typeInto(d, D::IDC_POSITION_Y, "100");
        testsupport::clickButton(d, IDCANCEL);
      });
  // The opener returns 1 when the dialog closes with OK and 0 when it is cancelled.
  EXPECT_EQ(ball.setupTranslate(nullptr, nullptr, "Setup 3D world translation"), 1);
  EXPECT_EQ(script.captions().front(), "Setup 3D world translation");
  float x = 0, y = 0, z = 0;
  ball.getTransltWorld(x, y, z);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(y, -8.0f);
  EXPECT_EQ(ball.setupTranslate(nullptr, nullptr, "Move"), 0);
  ball.getTransltWorld(x, y, z);
  // The 100 typed before Cancel is dropped, and y keeps the -8 stored by the earlier OK.
  EXPECT_FLOAT_EQ(y, -8.0f);
}
