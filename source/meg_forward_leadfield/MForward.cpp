// The MEG forward model's settings, tangent frames, integration tables and point fields.
#include "source/meg_forward_leadfield/MForward.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "outside/matrix/Vector02Mas.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/SphereFieldTerms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using vec3::cross;
using vec3::dot;
using vec3::norm;
using vec3::set3;
using vec3::zero3;

// Index of the largest |v_k|: x wins ties against y and z, y ties against z.
int largestComponent(const double* v) {
  const double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
  if (az > ax && az > ay) return 2;
  if (ay > ax) return 1;
  return 0;
}

// Builds a vector perpendicular to v by swapping two components and negating one. k must come from
// largestComponent(), which keeps the result from vanishing unless v is zero: v = (0, 0, 2) gives
// k = 2 and t = (-2, 0, 0). The result is not of unit length.
void auxiliary(const double* v, int k, double* t) {
  if (k == 0) set3(t, v[1], -v[0], 0.0);
  else if (k == 1) set3(t, 0.0, v[2], -v[1]);
  else set3(t, -v[2], 0.0, v[0]);
}

// Written as a negated comparison so that a NaN length fails as a zero one does; v is then left
// unchanged.
bool normalise(double* v) {
  const double l = norm(v);
  if (!(l > 0.0)) return false;
  for (int k = 0; k < 3; ++k) v[k] /= l;
  return true;
}

const char* const kOrderMessage = "The order for sensor coil integration in forward computer is out of range!";

}  // namespace

// Without data the answer is 0, the OpenGL axes with y up; 1 stands for the Matlab axes with z up.
int CMForward::convention() const { return data ? data->coordConvention : 0; }

// An order of -1 is a query: the caller's variable receives the current order. Other values must
// be 1 to 5 or 7; a refused one raises the message box and leaves integrationOrder as it was.
int CMForward::setOrder4SnsCoilIntegration(int& order) {
  if (order == -1) {
    order = integrationOrder;
    return 1;
  }
  if (order < 1 || order > 7 || order == 6) {
    AfxMessageBox(kOrderMessage, MB_OK);
    return 0;
  }
  integrationOrder = order;
  return 1;
}

// Weight i belongs to the point that setCoilB12Pts() puts in slot i, so both tables must be
// changed together and called with the same order. Orders 1, 2, 3, 4, 5 and 7 use 1, 3, 4, 6, 7
// and 12 points, and the weights add up to 1 within rounding, such as 5 x 0.15 + 0.25 for order 4.
// An unsupported order leaves the sensor untouched.
int CMForward::setSnsWt12Pts(CMEGSensorqv* sensor, int order) const {
  if (sensor == nullptr) return 0;
  double w[12] = {};
  int n = 0;
  switch (order) {
    case 1: n = 1, w[0] = 1.0; break;
    case 2: n = 3, w[0] = w[1] = w[2] = 0.333333; break;
    case 3: n = 4, std::fill(w, w + 4, 0.25); break;
    case 4: n = 6, std::fill(w, w + 5, 0.15), w[5] = 0.25; break;
    case 5: n = 7, std::fill(w, w + 6, 0.125), w[6] = 0.25; break;
    case 7:
      n = 12;
      std::fill(w, w + 4, 0.12321);
      std::fill(w + 4, w + 8, 0.074074);
      std::fill(w + 8, w + 12, 0.052715);
      break;
    default:
      return 0;
  }
  sensor->integOrder = order;
  sensor->integPoints = n;
  // All 12 entries are written, so slots beyond n become zero and no weight of an earlier, higher
  // order survives.
  std::copy(w, w + 12, sensor->integWeights);
  sensor->w12Evaluate = 1;
  return 1;
}

// Spreads the integration points over the coil's disc, in the plane perpendicular to its
// orientation. The orientation is normalised in place, so the coil itself changes. A zero
// orientation is accepted for order 1, which needs only the centre, but fails for higher orders
// because no plane can be built.
int CMForward::setCoilB12Pts(CBscMagSnsqv* coil, int order) const {
  if (coil == nullptr || order < 1 || order > 7 || order == 6) return 0;
  double* n = coil->oriP4;
  const double length = norm(n);
  if (length > 0.0) {
    for (int k = 0; k < 3; ++k) n[k] /= length;
  }
  const double* c = coil->posP4;
  BscMagSnsPoint* pts = coil->coilB12Pts;
  if (order == 1) {
    std::copy(c, c + 3, pts[0].ptPos);
    coil->ptsReady = 1;
    return 1;
  }
  double p1[3], p2[3];
  const int k = largestComponent(n);
  // An orientation exactly along a positive axis takes the other two axes as its plane. Everything
  // else, a component of -1 included, goes through the general construction.
  if (n[k] == 1.0) {
    if (k == 0) set3(p1, 0, 1, 0), set3(p2, 0, 0, 1);
    else if (k == 1) set3(p1, 1, 0, 0), set3(p2, 0, 0, 1);
    else set3(p1, 1, 0, 0), set3(p2, 0, 1, 0);
  } else {
    // p1 is perpendicular to n by construction and p2 to both, so the two span the coil plane as
    // unit vectors.
    auxiliary(n, k, p1);
    if (!normalise(p1)) return 0;
    cross(n, p1, p2);
    if (!normalise(p2)) return 0;
  }
  const double R = coil->coilRadius, pi = std::numbers::pi;
  // Places one point at distance rho from the centre and angle alpha from p1. With order 2 and R =
  // 2, three points lie at about 1.414 from the centre, at 0, 120 and 240 degrees.
  auto ring = [&](int slot, double rho, double alpha) {
    for (int m = 0; m < 3; ++m) pts[slot].ptPos[m] = c[m] + rho * std::cos(alpha) * p1[m] + rho * std::sin(alpha) * p2[m];
  };
  switch (order) {
    case 2:
      for (int i = 0; i < 3; ++i) ring(i, 0.7071067811865476 * R, i * 2 * pi / 3);
      break;
    case 3:
      for (int i = 0; i < 4; ++i) ring(i, 0.7071067811865476 * R, i * pi / 2);
      break;
    case 4:
      for (int i = 0; i < 5; ++i) ring(i, 0.8165 * R, i * 2 * pi / 5);
      // The centre goes into the last slot, where the weight table has its different value of
      // 0.25; order 5 does the same with slot 6.
      std::copy(c, c + 3, pts[5].ptPos);
      break;
    case 5:
      for (int i = 0; i < 6; ++i) ring(i, 0.8165 * R, i * pi / 3);
      std::copy(c, c + 3, pts[6].ptPos);
      break;
    default:  // 7
      // Three rings of four points, in the slot order of the three weight groups. The inner and
      // outer rings start at -45 degrees and the middle one at 0, since slot 4 gives 360 degrees.
      for (int i = 0; i < 4; ++i) ring(i, 0.45667 * R, (i - 0.5) * pi / 2);
      for (int i = 4; i < 8; ++i) ring(i, 0.86603 * R, i * pi / 2);
      for (int i = 8; i < 12; ++i) ring(i, 0.911 * R, (i - 0.5) * pi / 2);
      break;
  }
  coil->ptsReady = 1;
  return 1;
}

// Lets a tangent method be written once, for z up. In the OpenGL convention it works on a
// converted copy of r, and only the two tangents are turned back; frame->r is never converted. If
// build fails, q may be partly written and is not turned back.
template <class Build>
int CMForward::inMatlabOrder(R3Q3x3* frame, Build build) const {
  if (convention() != 0) return build(frame->r);
  double r[3];
  CVector02Mas::xyzOpenGL2Matlab(frame->r, r);
  if (!build(r)) return 0;
  CVector02Mas::xyzIMatlab2OpenGL(frame->q[0]);
  CVector02Mas::xyzIMatlab2OpenGL(frame->q[1]);
  return 1;
}

// Takes the two horizontal axes whatever the source position, so the vectors are tangential to the
// sphere only for a source on the up axis. Conventions other than 0 and 1 fail.
int CMForward::findTangVect00Std(R3Q3x3* f) const {
  const int c = convention();
  if (c != 0 && c != 1) return 0;
  set3(f->q[0], 1, 0, 0);
  if (c == 0) set3(f->q[1], 0, 0, 1);
  else set3(f->q[1], 0, 1, 0);
  return 1;
}

int CMForward::findTangVect01Ctf(R3Q3x3* f) const {
  return inMatlabOrder(f, [f](const double* r) {
    const double x = r[0], y = r[1], z = r[2];
    // On the z axis d would be zero and the divisions below would fail, so fixed axes stand in.
    if (x == 0.0 && y == 0.0) {
      set3(f->q[0], 1, 0, 0);
      set3(f->q[1], 0, 1, 0);
      return 1;
    }
    const double d = std::hypot(x, y);
    // q0 is horizontal and q1 completes the tangent plane; q1 has the length of r before it is
    // normalised. For r = (3, 4, 0), d = 5, q0 = (0.8, -0.6, 0) and q1 = (0, 0, 5) becomes (0, 0,
    // 1).
    set3(f->q[0], y / d, -x / d, 0.0);
    set3(f->q[1], -x * z / d, -y * z / d, d);
    normalise(f->q[1]);
    return 1;
  });
}

int CMForward::findTangVect02Sam(R3Q3x3* f) const {
  return inMatlabOrder(f, [f](const double* r) {
    double t[3];
    // Starting from the largest component leaves no special case on an axis; only a source at the
    // sphere centre, where r is zero, fails.
    auxiliary(r, largestComponent(r), t);
    if (!normalise(t)) return 0;
    std::copy(t, t + 3, f->q[0]);
    cross(r, t, f->q[1]);
    return normalise(f->q[1]) ? 1 : 0;
  });
}

int CMForward::findTangVect04Nut(R3Q3x3* f) const {
  // Unit vectors, as every formula expects: q0 = u x r and q1 = q0 x r normalised; a source on
  // the up axis has no such directions.
  double u[3];
  if (convention() == 0) set3(u, 0, 1, 0);
  else set3(u, 0, 0, 1);
  cross(u, f->r, f->q[0]);
  cross(f->q[0], f->r, f->q[1]);
  return normalise(f->q[0]) && normalise(f->q[1]) ? 1 : 0;
}

// The tangents depend on the source's offset from the sphere centre, not on its absolute position:
// pos (1, 2, 8) and centre (0, 0, 4) give r = (1, 2, 4). Tangent methods other than 1 to 3 fall
// back to the fixed axes. On failure count is not set, so the frame must not be used.
int CMForward::set2DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const {
  if (pos == nullptr || sphere == nullptr || frame == nullptr) return 0;
  set3(frame->r, pos[0] - sphere->centreX, pos[1] - sphere->centreY, pos[2] - sphere->centreZ);
  int ok = 0;
  switch (tangentMethod) {
    case 1: ok = findTangVect01Ctf(frame); break;
    case 2: ok = findTangVect02Sam(frame); break;
    case 3: ok = findTangVect04Nut(frame); break;
    default: ok = findTangVect00Std(frame); break;
  }
  if (!ok) return 0;
  zero3(frame->q[2]);
  frame->count = 2;
  return 1;
}

// The three Cartesian axes need no direction from r, so this also succeeds for a source at the
// sphere centre.
int CMForward::set3DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const {
  if (pos == nullptr || sphere == nullptr || frame == nullptr) return 0;
  set3(frame->r, pos[0] - sphere->centreX, pos[1] - sphere->centreY, pos[2] - sphere->centreZ);
  set3(frame->q[0], 1, 0, 0);
  set3(frame->q[1], 0, 1, 0);
  set3(frame->q[2], 0, 0, 1);
  frame->count = 3;
  return 1;
}

// Clears the component along the up axis: z for the Matlab axes, y for the OpenGL ones. Missing
// data is tested first because convention() would report it as 0; it is handled as z up.
int CMForward::setTangentAxialsPro(double* v) const {
  if (v == nullptr) return 0;
  const int c = convention();
  if (data == nullptr || c == 1) {
    v[2] = 0.0;
    return 1;
  }
  if (c == 0) {
    v[1] = 0.0;
    return 1;
  }
  return 0;
}

// Works in the source's own frame, where the source lies on the third axis at distance s0, and
// turns the result back with the transposed matrix. radius must be the length of r, or sa and ca
// are no sine and cosine. The field carries no physical factor; the caller applies it. A source at
// the centre returns 0 with a zero field, since E divides by s0.
int CMForward01Point02Spheric::point01Q5SphLf3D_grynszpan(const double* r, const double* srcSph, const double* qLocal,
                                                          double radius, double* out) const {
  zero3(out);
  const double s0 = srcSph[0];
  if (s0 == 0.0 || !(radius > 0.0)) return 0;
  double R[3][3];
  sphericalFrameRows(srcSph, R);
  double P[3];
  CVector02Mas::matrixXvector3(R, r, P);
  const double rho = radius, u = qLocal[0], w = qLocal[1];
  const double l = std::hypot(P[0], P[1]);
  // On the source's axis the azimuth is undefined, so psi = 0 is taken instead of dividing by
  // zero.
  const double cpsi = l > 1e-20 ? P[0] / l : 1.0, spsi = l > 1e-20 ? P[1] / l : 0.0;
  const double D2 = rho * rho - 2 * P[2] * s0 + s0 * s0, D = std::sqrt(D2);
  const double sa = l / rho, ca = P[2] / rho;
  const double A = u * spsi - w * cpsi;
  const double C = s0 * sa * A / (D * D2);
  double E;
  // On the axis sa is zero and the general expression becomes 0 / 0, so its limit s0 / (2 G^2) is
  // used, G being the distance from source to sensor. With rho = 0.1 and s0 = 0.05, G = 0.05 and E
  // = 10.
  if (l != 0.0) {
    E = ((s0 * ca - rho) / D + 1.0) / (s0 * sa * sa);
  } else {
    const double G = P[2] >= 0.0 ? rho - s0 : s0 + rho;
    E = s0 / (2 * G * G);
  }
  const double Fp = E * ca;
  const double Ap = -A * (Fp + (s0 - P[2]) * s0 / (D * D2)) / rho;
  const double Br = Ap * sa + C * ca;
  const double Cp = C * sa - Ap * ca;
  const double W = (w * spsi + u * cpsi) * E / rho;
  const double local[3] = {Cp * cpsi + W * spsi, Cp * spsi - W * cpsi, Br};
  CVector02Mas::matrixTXvector3(R, local, out);
  return 1;
}

int CMForward01Point03Cartesian::point14xMf3D_all(const double* r, const double* r0, const double* q, double* out) const {
  return magneticSources ? point11MQ6Mf3D_all(r, r0, q, out) : point12Q6Mf3D_All(r, r0, q, out);
}

// Models 2 and 3 lead to the same Sarvas code as the default, as their bodies below show; 4, 5 and
// 6 compute the field in other ways.
int CMForward01Point03Cartesian::point12Q6Mf3D_All(const double* r, const double* r0, const double* q, double* out) const {
  switch (coilModel) {
    case 2: return point12Q6Mf3D_02Sarvas01Ctf(r, r0, q, out);
    case 3: return point12Q6Mf3D_03Sarvas02Nut(r, r0, q, out);
    case 4: return point12Q6Mf3D_04CuffinFieldTrip(r, r0, q, out);
    case 5: return point12Q6Mf3D_05BiotSavartCtf(r, r0, q, out);
    case 6: return point12Q6Mf3D_06GrynszpanCtf(r, r0, q, out);
    default: return point12Q6Mf3D_00sam03Fwd(r, r0, q, out);
  }
}

// The same coilModel setting is read differently for magnetic sources: 2 selects the primary
// current here but a Sarvas model in point12Q6Mf3D_All(). Values other than 1 and 2 take the
// default dipole.
int CMForward01Point03Cartesian::point11MQ6Mf3D_all(const double* r, const double* r0, const double* q, double* out) const {
  switch (coilModel) {
    case 1: return point11MQ6Mf3D_02Magnetic(r, r0, q, out);
    case 2: return point11MQ6Mf3D_03PrimaryCurrent(r, r0, q, out);
    default: return point11MQ6Mf3D_01Magnetic(r, r0, q, out);
  }
}

int CMForward01Point03Cartesian::point12Q6Mf3D_00sam03Fwd(const double* r, const double* r0, const double* q,
                                                          double* out) const {
  zero3(out);
  SarvasTerms t;
  if (!t.make(r, r0)) return 0;
  double c[3];
  cross(q, r0, c);
  // The moment enters only through q x r0, so a radial moment, or a source at the sphere centre,
  // gives no field. The bracket in the loop is the gradient of F.
  const double cr = dot(c, r), K = currentFactor() / (t.F * t.F);
  for (int k = 0; k < 3; ++k) out[k] = K * (t.F * c[k] - cr * (t.gr * r[k] - t.g0 * r0[k]));
  return 1;
}

int CMForward01Point03Cartesian::point12Q6Mf3D_01sam03qv(const double* r, const double* r0, const double* q,
                                                         double* out) const {
  return point12Q6Mf3D_00sam03Fwd(r, r0, q, out);
}

int CMForward01Point03Cartesian::point12Q6Mf3D_02Sarvas01Ctf(const double* r, const double* r0, const double* q,
                                                             double* out) const {
  return point12Q6Mf3D_00sam03Fwd(r, r0, q, out);
}

int CMForward01Point03Cartesian::point12Q6Mf3D_03Sarvas02Nut(const double* r, const double* r0, const double* q,
                                                             double* out) const {
  return point12Q6Mf3D_00sam03Fwd(r, r0, q, out);
}

int CMForward01Point03Cartesian::point12Q6Mf3D_04CuffinFieldTrip(const double* r, const double* r0, const double* q,
                                                                 double* out) const {
  zero3(out);
  CuffinTerms t;
  if (!t.make(r, r0)) return 0;
  double alpha[3] = {0, 0, 0};
  // Without a gradient alpha stays zero and t.w is not used as a divisor; only the t.s term
  // remains.
  if (t.hasGradient) {
    for (int k = 0; k < 3; ++k) alpha[k] = t.G[k] / t.w;
  }
  const double K = currentFactor();
  // Each pass forms the lead-field row of one output component, (alpha_k r + s e_k) x r0, and
  // projects the moment on it.
  for (int k = 0; k < 3; ++k) {
    double v[3] = {alpha[k] * r[0], alpha[k] * r[1], alpha[k] * r[2]};
    v[k] += t.s;
    double c[3];
    cross(v, r0, c);
    out[k] = K * dot(c, q);
  }
  return 1;
}

int CMForward01Point03Cartesian::point12Q6Mf3D_05BiotSavartCtf(const double* r, const double* r0, const double* q,
                                                               double* out) const {
  biotSavartTerm(r, r0, q, false, currentFactor(), out);
  return 1;
}

int CMForward01Point03Cartesian::point12Q6Mf3D_06GrynszpanCtf(const double* r, const double* r0, const double* q,
                                                              double* out) const {
  zero3(out);
  // The spherical angles are taken about z, so OpenGL vectors are converted first and the field is
  // converted back at the end.
  const bool openGL = data != nullptr && data->coordConvention == 0;
  double rm[3], r0m[3], qm[3];
  if (openGL) {
    CVector02Mas::xyzOpenGL2Matlab(r, rm);
    CVector02Mas::xyzOpenGL2Matlab(r0, r0m);
    CVector02Mas::xyzOpenGL2Matlab(q, qm);
  } else {
    std::copy(r, r + 3, rm);
    std::copy(r0, r0 + 3, r0m);
    std::copy(q, q + 3, qm);
  }
  double sph[3];
  CVector02Mas::xyzTospherical(r0m, sph);
  // The moment's components along theta and phi of the source; the radial part has no field.
  double R[3][3];
  sphericalFrameRows(sph, R);
  const double local[2] = {R[0][0] * qm[0] + R[0][1] * qm[1] + R[0][2] * qm[2], R[1][0] * qm[0] + R[1][1] * qm[1]};
  double b[3];
  // The sensor's distance from the centre is passed as the radius, as the spherical formula
  // requires. The result goes to b first, so out stays zero when a source at the centre is
  // refused.
  if (!point01Q5SphLf3D_grynszpan(rm, sph, local, norm(rm), b)) return 0;
  const double K = currentFactor();
  for (double& v : b) v *= K;
  if (openGL) CVector02Mas::xyzIMatlab2OpenGL(b);
  std::copy(b, b + 3, out);
  return 1;
}

int CMForward01Point03Cartesian::point11MQ6Mf3D_01Magnetic(const double* r, const double* r0, const double* m,
                                                           double* out) const {
  zero3(out);
  double d[3];
  vec3::minus(r, r0, d);
  const double a = norm(d);
  // At the source itself the field is reported as zero with success, unlike the sphere models,
  // which return 0 when their terms cannot be made.
  if (a == 0.0) return 1;
  const double u[3] = {d[0] / a, d[1] / a, d[2] / a};
  const double mu = dot(m, u), K = magneticFactor() / (a * a * a);
  for (int k = 0; k < 3; ++k) out[k] = K * (3 * mu * u[k] - m[k]);
  return 1;
}

int CMForward01Point03Cartesian::point11MQ6Mf3D_02Magnetic(const double* r, const double* r0, const double* m,
                                                           double* out) const {
  zero3(out);
  double d[3];
  vec3::minus(r, r0, d);
  const double a2 = dot(d, d);
  if (a2 == 0.0) return 1;
  const double a = std::sqrt(a2), dm = dot(d, m), K = magneticFactor() / (a2 * a2 * a);
  // The same dipole field as point11MQ6Mf3D_01Magnetic(), written without the unit vector. For d =
  // (0, 0, 2) and m = (0, 0, 1) both give a quarter of the magnetic factor along z: here (3 x 2 x
  // 2 - 4) / 32, there (3 - 1) / 8.
  for (int k = 0; k < 3; ++k) out[k] = K * (3 * dm * d[k] - a2 * m[k]);
  return 1;
}

int CMForward01Point03Cartesian::point11MQ6Mf3D_03PrimaryCurrent(const double* r, const double* r0, const double* m,
                                                                 double* out) const {
  // The moment is treated as a current, so the result is scaled by currentFactor() and not by
  // magneticFactor().
  return point12Q6Mf3D_05BiotSavartCtf(r, r0, m, out);
}
