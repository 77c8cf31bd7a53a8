// Tests of the 3D view transform: composition order, look-at with its fallbacks, turns and moves.
#include "core/colour/M3DViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Checks the view and model transforms by sending points through the resulting matrices and by
// comparing rotation rows, to within 1e-12. Each test builds its own transform, but the calls
// inside a test build on one another, so their order matters. The view and model each have a
// translation, a rotation and their product, and viewModel combines the two products; several
// tests check which of these a call brings up to date.
constexpr double kTol = 1e-12;

// Treats the point as a column vector: the left 3x3 block turns it and the fourth column is then
// added. The expected rows and composition orders in these tests rest on this convention.
CM3DVector apply(const CM3DAffine& a, const CM3DVector& p) {
  return {a.m[0][0] * p.x + a.m[0][1] * p.y + a.m[0][2] * p.z + a.m[0][3],
          a.m[1][0] * p.x + a.m[1][1] * p.y + a.m[1][2] * p.z + a.m[1][3],
          a.m[2][0] * p.x + a.m[2][1] * p.y + a.m[2][2] * p.z + a.m[2][3]};
}

void expectVector(const CM3DVector& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, kTol);
  EXPECT_NEAR(v.y, y, kTol);
  EXPECT_NEAR(v.z, z, kTol);
}

void expectRotationRows(const CM3DAffine& a, const double rows[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], rows[i][j], kTol) << "row " << i << " column " << j;
}

void expectSame(const CM3DAffine& a, const CM3DAffine& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], kTol) << "row " << i << " column " << j;
}

}  // namespace

TEST(M3DViewTransform, InitialisedToIdentity) {
  CM3DViewTransform t;
  // Every part is first moved away from identity, so that initialise has something to reset.
  t.setView(1, 2, 3, 0.1, 0.2, 0.3);
  t.setModel(4, 5, 6, 1, 1, 1);
  t.initialise();
  expectVector(t.up, 0, 1, 0);
  EXPECT_DOUBLE_EQ(t.pi, M_PI);
  const CM3DAffine identity;
  for (const CM3DAffine* a : {&t.viewTranslation, &t.viewRotation, &t.view, &t.modelTranslation, &t.modelRotation,
                              &t.model, &t.viewModel})
    expectSame(*a, identity);
}

TEST(M3DViewTransform, ComposeAppliesTheSecondFirst) {
  const double quarter = M_PI / 2;
  CM3DViewTransform t;
  t.setView(0, 0, 0, 0, 0, quarter);  // R = Rz(90°)
  const double rz[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  expectRotationRows(t.viewRotation, rz);
  // The translation acts first and takes the origin to (1, 0, 0), which the quarter turn takes to
  // (0, 1, 0). In the other order the result would be (1, 0, 0).
  const CM3DAffine c = CM3DAffine::compose(t.viewRotation, CM3DAffine::translation(1, 0, 0));
  expectVector(apply(c, {0, 0, 0}), 0, 1, 0);
}

TEST(M3DViewTransform, EulerOrderIsZThenYThenX) {
  // Rz(a3)·Ry(a2)·Rx(a1): x applied first. With a1 = 90° y goes to z, then a3 = 90° leaves z.
  CM3DViewTransform t;
  t.setView(0, 0, 0, M_PI / 2, 0, M_PI / 2);
  // With the z turn first, y would go to (-1, 0, 0) and the x turn would leave it there, so this
  // point tells the two orders apart.
  expectVector(apply(t.viewRotation, {0, 1, 0}), 0, 0, 1);
  expectVector(apply(t.viewRotation, {1, 0, 0}), 0, 1, 0);
}

TEST(M3DViewTransform, ViewMovesTheWorldAgainstTheEye) {
  CM3DViewTransform t;
  t.setView(1, 2, 3, 0, 0, 0);
  // The eye's own position lands on the origin, since the view translation is the negated eye
  // position.
  expectVector(apply(t.view, {1, 2, 3}), 0, 0, 0);
  CM3DVector eye, dir;
  t.getEyeAndDirection(eye, dir);
  expectVector(eye, 1, 2, 3);
  expectVector(dir, 0, 0, 1);
  // Only the position is replaced; the eye is read back from the matrices with its sign restored.
  t.setViewPosition(-4, 0, 0);
  t.getEyeAndDirection(eye, dir);
  expectVector(eye, -4, 0, 0);
}

TEST(M3DViewTransform, LookAtBuildsRowsSideUpDirection) {
  CM3DViewTransform t;
  ASSERT_EQ(t.lookAt({0, 0, -5}, {0, 0, 0}), 0);
  // The rows are side, up and direction, with side = up x direction: (0, 1, 0) x (0, 0, 1) = (1,
  // 0, 0). The target then lies at z = 5, its distance from the eye.
  const double rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  expectRotationRows(t.viewRotation, rows);
  expectVector(apply(t.view, {0, 0, 0}), 0, 0, 5);
  // View moves shift the eye along these rows: forward 2 takes z from -5 to -3, and side and up
  // add 1 and 0.5.
  t.moveViewForward(2);
  CM3DVector eye, dir;
  t.getEyeAndDirection(eye, dir);
  expectVector(eye, 0, 0, -3);
  t.moveViewSide(1);
  t.moveViewUp(0.5);
  t.getEyeAndDirection(eye, dir);
  expectVector(eye, 1, 0.5, -3);
}

TEST(M3DViewTransform, LookAtFallsBackWhenLookingAlongUp) {
  struct Case {
    const char* what;
    CM3DVector up, target;
    double rows[3][3];
  };
  // Side is up x direction here too: in the first case the substitute up (0, 0, 1) x (0, 1, 0)
  // gives (-1, 0, 0).
  const Case cases[] = {
      // up (0, 1, 0), looking along +y: both projections vanish, the z axis is used.
      {"along default up", {0, 1, 0}, {0, 3, 0}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
      // up (1, 0, 0), looking along +x: the y axis is used.
      {"along x up", {1, 0, 0}, {2, 0, 0}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
      // Not parallel: up projected onto the plane normal to the direction.
      {"oblique", {0, 1, 0}, {0, 1, 1}, {{1, 0, 0}, {0, M_SQRT1_2, -M_SQRT1_2}, {0, M_SQRT1_2, M_SQRT1_2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CM3DViewTransform t;
    // lookAt reads the up vector, so it has to be set before the call.
    t.up = c.up;
    ASSERT_EQ(t.lookAt({0, 0, 0}, c.target), 0);
    expectRotationRows(t.viewRotation, c.rows);
  }
}

TEST(M3DViewTransform, LookAtEyeOnTargetFailsAndChangesNothing) {
  CM3DViewTransform t;
  t.setView(1, 2, 3, 0.3, 0.2, 0.1);
  t.setModel(1, 1, 1, 1, 0, 0);
  const CM3DViewTransform before = t;
  // A distance of 1e-8 gives no usable direction and counts as eye on target.
  EXPECT_EQ(t.lookAt({5, 5, 5}, {5, 5, 5 + 1e-8}), -1);
  // Comparing the whole object's bytes catches a change to any member, where the tolerance of the
  // other checks could hide a small one.
  EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);
}

TEST(M3DViewTransform, CombinedFollowsTheViewOnlyAtTheNextModelOperation) {
  CM3DViewTransform t;
  t.setModel(1, 2, 3, 0, 0, 0);
  expectVector(apply(t.viewModel, {0, 0, 0}), 1, 2, 3);
  // Kept to show that the next view change leaves viewModel as it was; a caller that needs the new
  // product must follow with a model operation.
  const CM3DAffine oldW = t.viewModel;
  t.setViewPosition(1, 0, 0);
  expectSame(t.viewModel, oldW);
  t.setModelPosition(1, 2, 3);
  expectSame(t.viewModel, CM3DAffine::compose(t.view, t.model));
  // The model origin (1, 2, 3) seen from an eye at (1, 0, 0) is (0, 2, 3).
  expectVector(apply(t.viewModel, {0, 0, 0}), 0, 2, 3);
}

TEST(M3DViewTransform, TurnsAboutAxes) {
  const double th = 0.4, c = std::cos(th), s = std::sin(th);
  {
    CM3DViewTransform t;
    t.turnView({0, 0, 2}, th);  // axis normalised: Rodrigues about z is Rz(θ)
    const double rz[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    expectRotationRows(t.viewRotation, rz);
    expectSame(t.view, CM3DAffine::compose(t.viewRotation, t.viewTranslation));
  }
  {
    CM3DViewTransform t;
    t.setView(0, 0, 0, 0.1, 0.2, 0.3);
    const CM3DAffine before = t.viewRotation;
    t.turnView({0, 1e-7, 0}, th);  // too short an axis: nothing changes
    expectSame(t.viewRotation, before);
  }
  {
    CM3DViewTransform t;
    // The sign depends on the axis: a z turn of the view uses -θ, while the x turn below uses +θ.
    t.turnViewZ(th);  // Rz(-θ)
    const double rzm[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    expectRotationRows(t.viewRotation, rzm);
    // Turns about z accumulate, so the opposite angle returns to identity and the x turn starts
    // from there.
    t.turnViewZ(-th);
    const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    expectRotationRows(t.viewRotation, id);
    t.turnViewX(th);  // Rx(θ)
    const double rx[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    expectRotationRows(t.viewRotation, rx);
  }
  {
    CM3DViewTransform t;
    t.turnModelY(th);  // Ry(-θ)
    const double rym[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    expectRotationRows(t.modelRotation, rym);
    expectSame(t.viewModel, CM3DAffine::compose(t.view, t.model));
    // The expected rotation is Rx(θ) alone: turnModel replaces the rotation left by turnModelY and
    // does not add to it.
    t.turnModel({1, 0, 0}, th);
    const double rx[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    expectRotationRows(t.modelRotation, rx);
  }
}

TEST(M3DViewTransform, ModelMovesAlongItsRotationRows) {
  CM3DViewTransform t;
  t.setModel(0, 0, 0, 0, 0, 0);
  // Model moves subtract the rotation row, the opposite of view moves. With identity rotation,
  // forward 2, side 1 and up 3 give z = -2, x = -1 and y = -3.
  t.moveModelForward(2);
  t.moveModelSide(1);
  t.moveModelUp(3);
  expectVector(t.modelTranslation.translationPart(), -1, -3, -2);
  expectVector(apply(t.model, {0, 0, 0}), -1, -3, -2);
  // The view is still identity, so the combined matrix equals the model matrix.
  expectVector(apply(t.viewModel, {0, 0, 0}), -1, -3, -2);
}
