// A small 3D camera with a model transform, kept as 3x4 affine transforms.
#pragma once

// Three doubles with a setter.
struct CM3DVector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  void set(double px, double py, double pz) { x = px; y = py; z = pz; }
};

// Rows of three rotation coefficients and a translation: p' = m[r][0..2]·p + m[r][3].
struct CM3DAffine {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static CM3DAffine identity() { return CM3DAffine(); }
  static CM3DAffine translation(double x, double y, double z);
  // `b` applied first, then `a`.
  static CM3DAffine compose(const CM3DAffine& a, const CM3DAffine& b);
  void setTranslation(double x, double y, double z) { m[0][3] = x; m[1][3] = y; m[2][3] = z; }
  CM3DVector translationPart() const { return {m[0][3], m[1][3], m[2][3]}; }
  CM3DVector row(int r) const { return {m[r][0], m[r][1], m[r][2]}; }
};

// View V = R∘T, model M = Tm∘Rm, combined W = V∘M. View operations recompute V only; model
// operations recompute M and W, so W follows a view change at the next model operation.
class CM3DViewTransform {
 public:
  CM3DViewTransform() { initialise(); }

  void initialise();
  void setView(double x, double y, double z, double a1, double a2, double a3);
  void setModel(double x, double y, double z, int a1, int a2, int a3);
  // Turns the view from `eye` towards `target`; -1 (nothing changed) when they coincide or no
  // up axis can be found, else 0.
  int lookAt(const CM3DVector& eye, const CM3DVector& target);

  void setViewPosition(double x, double y, double z);
  void moveViewForward(double s);
  void moveViewSide(double s);
  void moveViewUp(double s);
  void setModelPosition(double x, double y, double z);
  void moveModelForward(double s);
  void moveModelSide(double s);
  void moveModelUp(double s);

  // Rotation about an axis through the origin; an axis shorter than 1e-6 changes nothing.
  void turnView(const CM3DVector& axis, double theta);
  void turnViewZ(double theta);
  void turnViewY(double theta);
  void turnViewX(double theta);
  void turnModel(const CM3DVector& axis, double theta);
  void turnModelZ(double theta);
  void turnModelY(double theta);
  void turnModelX(double theta);

  void getEyeAndDirection(CM3DVector& eye, CM3DVector& direction) const;

  CM3DVector up;
  CM3DAffine viewTranslation;   // T
  CM3DAffine viewRotation;      // R
  CM3DAffine view;              // V
  CM3DAffine modelTranslation;  // Tm
  CM3DAffine modelRotation;     // Rm
  CM3DAffine model;             // M
  CM3DAffine viewModel;         // W
  double pi = 0.0;

 private:
  void updateView();
  void updateModel();
};
