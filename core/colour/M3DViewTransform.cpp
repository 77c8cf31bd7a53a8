// Camera and model transform operations of the 3D view.
#include "core/colour/M3DViewTransform.h"

#include <cmath>

namespace {

// Sets only the 3x3 part; the fourth column stays as the default constructor leaves it.
CM3DAffine rotationOnly(const double r[3][3]) {
  CM3DAffine a;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j];
  return a;
}

// Angles are in radians. The matrices act on column vectors, so a positive angle here turns y
// towards z.
CM3DAffine rotX(double t) {
  const double c = std::cos(t), s = std::sin(t);
  const double r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
  return rotationOnly(r);
}
CM3DAffine rotY(double t) {
  const double c = std::cos(t), s = std::sin(t);
  const double r[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
  return rotationOnly(r);
}
CM3DAffine rotZ(double t) {
  const double c = std::cos(t), s = std::sin(t);
  const double r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  return rotationOnly(r);
}

// Rz(a3)·Ry(a2)·Rx(a1).
CM3DAffine eulerRotation(double a1, double a2, double a3) {
  // The rightmost factor acts first: X, then Y, then Z. Changing the order gives another
  // orientation as soon as two angles are non-zero.
  return CM3DAffine::compose(rotZ(a3), CM3DAffine::compose(rotY(a2), rotX(a1)));
}

// Rotation about a unit axis: h·a·aᵀ + cosθ·I + sinθ·[a]×.
CM3DAffine axisRotation(const CM3DVector& a, double theta) {
  // The axis must have length 1, or the result also scales and shears; turnView and turnModel
  // normalise it first. At theta 0, h is 0 and this is the identity.
  const double c = std::cos(theta), s = std::sin(theta), h = 1.0 - c;
  const double r[3][3] = {
      {h * a.x * a.x + c, h * a.x * a.y - s * a.z, h * a.x * a.z + s * a.y},
      {h * a.x * a.y + s * a.z, h * a.y * a.y + c, h * a.y * a.z - s * a.x},
      {h * a.x * a.z - s * a.y, h * a.y * a.z + s * a.x, h * a.z * a.z + c},
  };
  return rotationOnly(r);
}

double dot(const CM3DVector& a, const CM3DVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
CM3DVector cross(const CM3DVector& a, const CM3DVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// On false, out is left untouched. A minLength of 0 lets a zero vector through to the division, so
// such a caller must rule it out beforehand.
bool normalised(const CM3DVector& v, double minLength, CM3DVector& out) {
  const double n = std::sqrt(dot(v, v));
  if (n < minLength) return false;
  out = {v.x / n, v.y / n, v.z / n};
  return true;
}

// The view translation holds the negated eye, so subtracting moves the eye along dir: eye z = 5,
// dir (0, 0, 1) and s = 2 take the stored -5 to -7, an eye at 7.
void moveAlong(CM3DAffine& translation, const CM3DVector& dir, double s) {
  translation.m[0][3] -= s * dir.x;
  translation.m[1][3] -= s * dir.y;
  translation.m[2][3] -= s * dir.z;
}

}  // namespace

CM3DAffine CM3DAffine::translation(double x, double y, double z) {
  CM3DAffine a;
  a.setTranslation(x, y, z);
  return a;
}

// The product applies b first, then a, with an implied last row of 0 0 0 1. The result is built in
// a local, so callers may assign it to one of the operands.
CM3DAffine CM3DAffine::compose(const CM3DAffine& a, const CM3DAffine& b) {
  CM3DAffine r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    r.m[i][3] = a.m[i][0] * b.m[0][3] + a.m[i][1] * b.m[1][3] + a.m[i][2] * b.m[2][3] + a.m[i][3];
  }
  return r;
}

// The view is set before the model because updateModel multiplies by the current view.
void CM3DViewTransform::initialise() {
  up.set(0.0, 1.0, 0.0);
  setView(0, 0, 0, 0, 0, 0);
  setModel(0, 0, 0, 0, 0, 0);
  pi = 4.0 * std::atan(1.0);
}

// Translation acts first, bringing the eye to the origin, so that the rotation turns the world
// about the eye.
void CM3DViewTransform::updateView() { view = CM3DAffine::compose(viewRotation, viewTranslation); }

void CM3DViewTransform::updateModel() {
  // The opposite order to the view: the model turns about its own origin and is then placed, so
  // turning it doesn't shift its position.
  model = CM3DAffine::compose(modelTranslation, modelRotation);
  viewModel = CM3DAffine::compose(view, model);
}

void CM3DViewTransform::setView(double x, double y, double z, double a1, double a2, double a3) {
  viewTranslation = CM3DAffine::translation(-x, -y, -z);
  viewRotation = eulerRotation(a1, a2, a3);
  updateView();
}

void CM3DViewTransform::setModel(double x, double y, double z, int a1, int a2, int a3) {
  modelTranslation = CM3DAffine::translation(x, y, z);
  modelRotation = eulerRotation(a1, a2, a3);
  updateModel();
}

// Returns -1 before any member is written, so a failed call keeps the old view. Eye and target
// must be at least 1e-6 apart.
int CM3DViewTransform::lookAt(const CM3DVector& eye, const CM3DVector& target) {
  CM3DVector d;
  if (!normalised({target.x - eye.x, target.y - eye.y, target.z - eye.z}, 1e-6, d)) return -1;
  // Removes the part of up that lies along d, leaving a vector at right angles to the view
  // direction.
  const double k = dot(up, d);
  CM3DVector u{up.x - k * d.x, up.y - k * d.y, up.z - k * d.z};
  // When up is nearly parallel to d, the Y axis is projected instead, and then the Z axis. Looking
  // along (0, 1, 0) with up equal to it, both up and Y vanish and Z gives u = (0, 0, 1).
  if (dot(u, u) < 1e-7) u = {-d.y * d.x, 1.0 - d.y * d.y, -d.y * d.z};
  if (dot(u, u) < 1e-7) u = {-d.x * d.z, -d.y * d.z, 1.0 - d.z * d.z};
  if (dot(u, u) < 1e-7) return -1;
  // The length was checked above, so the zero limit can't lead to a division by zero.
  normalised(u, 0.0, u);
  // u and d are perpendicular unit vectors, so side already has length 1.
  const CM3DVector side = cross(u, d);
  // As rows, these map d to +z in view space. Looking along +z with up on Y gives the identity.
  // The move methods rely on this order: 0 side, 1 up, 2 forward.
  const CM3DVector rows[3] = {side, u, d};
  CM3DAffine r;
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] = rows[i].x;
    r.m[i][1] = rows[i].y;
    r.m[i][2] = rows[i].z;
  }
  viewRotation = r;
  viewTranslation = CM3DAffine::translation(-eye.x, -eye.y, -eye.z);
  updateView();
  return 0;
}

void CM3DViewTransform::setViewPosition(double x, double y, double z) {
  viewTranslation.setTranslation(-x, -y, -z);
  updateView();
}
void CM3DViewTransform::moveViewForward(double s) { moveAlong(viewTranslation, viewRotation.row(2), s); updateView(); }
void CM3DViewTransform::moveViewSide(double s) { moveAlong(viewTranslation, viewRotation.row(0), s); updateView(); }
void CM3DViewTransform::moveViewUp(double s) { moveAlong(viewTranslation, viewRotation.row(1), s); updateView(); }

void CM3DViewTransform::setModelPosition(double x, double y, double z) {
  modelTranslation.setTranslation(x, y, z);
  updateModel();
}
void CM3DViewTransform::moveModelForward(double s) { moveAlong(modelTranslation, modelRotation.row(2), s); updateModel(); }
void CM3DViewTransform::moveModelSide(double s) { moveAlong(modelTranslation, modelRotation.row(0), s); updateModel(); }
void CM3DViewTransform::moveModelUp(double s) { moveAlong(modelTranslation, modelRotation.row(1), s); updateModel(); }

// Replaces the rotation, whereas turnViewX, turnViewY and turnViewZ add to it. An axis shorter
// than 1e-6 changes nothing.
void CM3DViewTransform::turnView(const CM3DVector& axis, double theta) {
  CM3DVector a;
  if (!normalised(axis, 1e-6, a)) return;
  viewRotation = axisRotation(a, theta);
  updateView();
}
// Multiplying on the left turns about the viewer's current axis, and the eye stays put because the
// translation isn't touched. Z and Y negate the angle, X doesn't.
void CM3DViewTransform::turnViewZ(double theta) { viewRotation = CM3DAffine::compose(rotZ(-theta), viewRotation); updateView(); }
void CM3DViewTransform::turnViewY(double theta) { viewRotation = CM3DAffine::compose(rotY(-theta), viewRotation); updateView(); }
void CM3DViewTransform::turnViewX(double theta) { viewRotation = CM3DAffine::compose(rotX(theta), viewRotation); updateView(); }

void CM3DViewTransform::turnModel(const CM3DVector& axis, double theta) {
  CM3DVector a;
  if (!normalised(axis, 1e-6, a)) return;
  modelRotation = axisRotation(a, theta);
  updateModel();
}
void CM3DViewTransform::turnModelZ(double theta) { modelRotation = CM3DAffine::compose(rotZ(-theta), modelRotation); updateModel(); }
void CM3DViewTransform::turnModelY(double theta) { modelRotation = CM3DAffine::compose(rotY(-theta), modelRotation); updateModel(); }
void CM3DViewTransform::turnModelX(double theta) { modelRotation = CM3DAffine::compose(rotX(theta), modelRotation); updateModel(); }

// Undoes the stored form: the eye is the negated translation, and row 2 is the forward direction.
// After a successful lookAt this gives back its eye and the unit vector towards its target.
void CM3DViewTransform::getEyeAndDirection(CM3DVector& eye, CM3DVector& direction) const {
  const CM3DVector t = viewTranslation.translationPart();
  eye = {-t.x, -t.y, -t.z};
  direction = viewRotation.row(2);
}
