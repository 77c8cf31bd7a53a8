// Lead fields at coil points, for coil arrays, and the flux of sources given by angles.
#include "source/meg_forward_leadfield/MForward02Coil.h"

#include "outside/matrix/Vector02Mas.h"
#include "source/common_forward_leadfield/Leadfield.h"
#include "source/meg_forward_leadfield/SphereFieldTerms.h"

#include <algorithm>
#include <cmath>

namespace {

using vec3::cross;
using vec3::dot;
using vec3::norm;
using vec3::zero3;
// Row k is the unit moment e_k. The field is linear in the moment, so the three values n . B(e_k)
// are enough to give the flux of any moment by a dot product, which is what project relies on.
const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

}  // namespace

// Turns a point formula into a lead field by evaluating it once for each axis. The output is
// cleared before r, n and r0 are read, so out must not overlap them.
int CMForward02Coil02xz::axes(Point formula, const double* r, const double* n, const double* r0, double* out) const {
  zero3(out);
  double lf[3], b[3];
  for (int k = 0; k < 3; ++k) {
    // The components are gathered in lf and copied only after the third axis succeeds, so a
    // formula that is undefined at this point leaves three zeros and never a partly filled result.
    if (!(this->*formula)(r, r0, kAxes[k], b)) return 0;
    lf[k] = dot(n, b);
  }
  std::copy(lf, lf + 3, out);
  return 1;
}

int CMForward02Coil02xz::coil26xLf3D_all(const double* r, const double* n, const double* r0, double* out) const {
  return magneticSources ? coil23MQ3LfXYZaxial_all(r, n, r0, out) : coil23Q3LfXYZaxial_all(r, n, r0, out);
}

// Values without a case, 0 and 7 among them, take the closed Sarvas form. Models 1 and 3 forward
// to that same form, so 0, 1 and 3 give identical numbers here; 2 and 6 go through axes and cost
// three point evaluations.
int CMForward02Coil02xz::coil23Q3LfXYZaxial_all(const double* r, const double* n, const double* r0, double* out) const {
  switch (coilModel) {
    case 1: return coil23Q3LfXYZaxial_01Sam03qv(r, n, r0, out);
    case 2: return coil23Q3LfXYZaxial_02Sarvas01Ctf(r, n, r0, out);
    case 3: return coil23Q3LfXYZaxial_03Sarvas02Nut(r, n, r0, out);
    case 4: return coil23Q3LfXYZaxial_04CuffinFieldTrip(r, n, r0, out);
    case 5: return coil23Q3LfXYZaxial_05BiotSavartCtf(r, n, r0, out);
    case 6: return coil23Q3LfXYZaxial_06GrnszpanCtf(r, n, r0, out);
    default: return coil23Q3LfXYZaxial_00Sam02Tangential(r, n, r0, out);
  }
}

// The case number is one less than the number in the method name: coilModel 1 runs form 02 and
// coilModel 2 runs form 03. Everything else, including 0 and the default setting 3, runs form 01.
int CMForward02Coil02xz::coil23MQ3LfXYZaxial_all(const double* r, const double* n, const double* r0, double* out) const {
  switch (coilModel) {
    case 1: return coil23MQ3LfXYZaxial_02Magnetic(r, n, r0, out);
    case 2: return coil23MQ3LfXYZaxial_03PrimaryCurrent(r, n, r0, out);
    default: return coil23MQ3LfXYZaxial_01Magnetic(r, n, r0, out);
  }
}

// One evaluation gives all three components, because (q x r0) . n = q . (r0 x n) and (q x r0) . r
// = q . (r0 x r), which leaves the factor of each q_k standing alone. Both cross products contain
// r0, so the result is perpendicular to r0 and a radial moment contributes nothing. Example: r0 =
// (0, 0, 0.07), r = (0, 0, 0.1), n = (1, 0, 0) gives c1 = (0, 0.07, 0) and c2 = 0, so only a
// moment along y is seen, with 0.07 currentFactor() / F.
int CMForward02Coil02xz::coil23Q3LfXYZaxial_00Sam02Tangential(const double* r, const double* n, const double* r0,
                                                              double* out) const {
  // K/F^2 (F (r0 x n) - (n . grad F)(r0 x r)), which is n . B(e_k) of Sarvas' field.
  zero3(out);
  SarvasTerms t;
  // This check has to come before the division by F squared below; out is already zero when it
  // returns.
  if (!t.make(r, r0)) return 0;
  // This is n . grad F with grad F = gr r - g0 r0, so the gradient vector itself is never built.
  const double ng = t.gr * dot(n, r) - t.g0 * dot(n, r0);
  double c1[3], c2[3];
  cross(r0, n, c1);
  cross(r0, r, c2);
  const double K = currentFactor() / (t.F * t.F);
  for (int k = 0; k < 3; ++k) out[k] = K * (t.F * c1[k] - ng * c2[k]);
  return 1;
}

int CMForward02Coil02xz::coil23Q3LfXYZaxial_01Sam03qv(const double* r, const double* n, const double* r0,
                                                      double* out) const {
  return coil23Q3LfXYZaxial_00Sam02Tangential(r, n, r0, out);
}

int CMForward02Coil02xz::coil23Q3LfXYZaxial_02Sarvas01Ctf(const double* r, const double* n, const double* r0,
                                                          double* out) const {
  return axes(&CMForward01Point03Cartesian::point12Q6Mf3D_02Sarvas01Ctf, r, n, r0, out);
}

int CMForward02Coil02xz::coil23Q3LfXYZaxial_03Sarvas02Nut(const double* r, const double* n, const double* r0,
                                                          double* out) const {
  return coil23Q3LfXYZaxial_00Sam02Tangential(r, n, r0, out);
}

// Same idea as the closed Sarvas form: the part that depends on the coil is collected in one
// vector v, and a single cross product with r0 gives the three components. Here too the result is
// perpendicular to r0, and it vanishes for a source at the centre.
int CMForward02Coil02xz::coil23Q3LfXYZaxial_04CuffinFieldTrip(const double* r, const double* n, const double* r0,
                                                              double* out) const {
  zero3(out);
  CuffinTerms t;
  if (!t.make(r, r0)) return 0;
  // Without a gradient term C is zero, and neither G nor the divisor w is used; v is then just s
  // n.
  const double C = t.hasGradient ? dot(t.G, n) / t.w : 0.0;
  const double v[3] = {C * r[0] + t.s * n[0], C * r[1] + t.s * n[1], C * r[2] + t.s * n[2]};
  double V[3];
  cross(v, r0, V);
  const double K = currentFactor();
  for (int k = 0; k < 3; ++k) out[k] = K * V[k];
  return 1;
}

// The normal is handed over in the place of the moment, so one term yields all three components
// where axes would need three calls. The sphere centre plays no part: only the difference between
// r and r0 matters.
int CMForward02Coil02xz::coil23Q3LfXYZaxial_05BiotSavartCtf(const double* r, const double* n, const double* r0,
                                                            double* out) const {
  // K (e_k x d) . n / a^3 = K (d x n)_k / a^3.
  biotSavartTerm(r, r0, n, true, currentFactor(), out);
  return 1;
}

// The point formula returns 0 for a source at the centre, so this does as well, with zeros in out.
int CMForward02Coil02xz::coil23Q3LfXYZaxial_06GrnszpanCtf(const double* r, const double* n, const double* r0,
                                                          double* out) const {
  return axes(&CMForward01Point03Cartesian::point12Q6Mf3D_06GrynszpanCtf, r, n, r0, out);
}

int CMForward02Coil02xz::coil23MQ3LfXYZaxial_01Magnetic(const double* r, const double* n, const double* r0,
                                                        double* out) const {
  return axes(&CMForward01Point03Cartesian::point11MQ6Mf3D_01Magnetic, r, n, r0, out);
}

// Closed form of the three axis evaluations; swapping moment and normal is allowed because the
// dipole expression is symmetric in them. Example: d = (0, 0, 2) and n = (0, 0, 1) give a2 = 4 and
// dn = 2, so the z component is (3 x 2 x 2 - 4) / 32 = 0.25 times magneticFactor(), which is the
// axial value 2 / a^3.
int CMForward02Coil02xz::coil23MQ3LfXYZaxial_02Magnetic(const double* r, const double* n, const double* r0,
                                                        double* out) const {
  // K (3 d_k (d . n) - a^2 n_k)/a^5; the caller's point stays as it is.
  zero3(out);
  double d[3];
  vec3::minus(r, r0, d);
  const double a2 = dot(d, d);
  // A coil point exactly on the dipole would divide by zero below. It counts as a zero field and
  // returns 1, so the caller cannot tell it from the return value.
  if (a2 == 0.0) return 1;
  const double a = std::sqrt(a2), dn = dot(d, n), K = magneticFactor() / (a2 * a2 * a);
  for (int k = 0; k < 3; ++k) out[k] = K * (3 * d[k] * dn - a2 * n[k]);
  return 1;
}

// The moment is treated as a current element, so the factor is currentFactor() with the frame
// sign, unlike the two magnetic forms, which use magneticFactor().
int CMForward02Coil02xz::coil23MQ3LfXYZaxial_03PrimaryCurrent(const double* r, const double* n, const double* r0,
                                                              double* out) const {
  return coil23Q3LfXYZaxial_05BiotSavartCtf(r, n, r0, out);
}

// Uses linearity: the flux of moment q is q . LF3, so one three-component lead field serves both
// orientations. The source position is taken from frame->r, so r has to be given relative to the
// same sphere centre. A null frame or an undefined formula leaves two zeros and returns 0.
int CMForward02Coil02xz::project(Lf3 formula, const double* r, const double* n, const R3Q3x3* frame, double* out,
                                 bool unitQ) const {
  out[0] = out[1] = 0.0;
  if (frame == nullptr) return 0;
  double lf[3];
  if (!(this->*formula)(r, n, frame->r, lf)) return 0;
  for (int k = 0; k < 2; ++k) {
    const double* q = frame->q[k];
    // Without unitQ the length of q scales the result. For q = (0, 0, 2) and lf = (1, 2, 3) the
    // value is 6 without it and 3 with it. A zero q with unitQ gives 0 and avoids the division.
    const double l = unitQ ? norm(q) : 1.0;
    out[k] = l > 0.0 ? dot(q, lf) / l : 0.0;
  }
  return 1;
}

int CMForward02Coil02xz::coil24xLf2D_all(const double* r, const double* n, const R3Q3x3* frame, double* out) const {
  return magneticSources ? coil21MQ3LfXZaxial_all(r, n, frame, out) : coil22Q3LfXZaxial_all(r, n, frame, out);
}

// Model 1 has no case of its own and falls to the default, which is also what
// coil22Q3LfXZaxial_01Sam03qv calls.
int CMForward02Coil02xz::coil22Q3LfXZaxial_all(const double* r, const double* n, const R3Q3x3* frame, double* out) const {
  switch (coilModel) {
    case 2: return coil22Q3LfXZaxial_02Sarvas01qv(r, n, frame, out);
    case 3: return coil22Q3LfXZaxial_03Sarvas02Nut(r, n, frame, out);
    case 4: return coil22Q3LfXZaxial_04CuffinFieldTrip(r, n, frame, out);
    case 5: return coil22Q3LfXZaxial_05BiotSavartCtf(r, n, frame, out);
    case 6: return coil22Q3LfXZaxial_06GrnszpanCtf(r, n, frame, out);
    default: return coil22Q3LfXZaxial_00Sam02Tangential(r, n, frame, out);
  }
}

// Must keep the same mapping as coil23MQ3LfXYZaxial_all, so that the two-component values stay
// projections of the three-component ones.
int CMForward02Coil02xz::coil21MQ3LfXZaxial_all(const double* r, const double* n, const R3Q3x3* frame, double* out) const {
  switch (coilModel) {
    case 1: return coil21MQ3LfXZaxial_02Magnetic(r, n, frame, out);
    case 2: return coil21MQ3LfXZaxial_03PrimaryCurrent(r, n, frame, out);
    default: return coil21MQ3LfXZaxial_01Magnetic(r, n, frame, out);
  }
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_00Sam02Tangential(const double* r, const double* n, const R3Q3x3* f,
                                                             double* out) const {
  return project(&CMForward02Coil02xz::coil23Q3LfXYZaxial_00Sam02Tangential, r, n, f, out, false);
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_01Sam03qv(const double* r, const double* n, const R3Q3x3* f, double* out) const {
  return coil22Q3LfXZaxial_00Sam02Tangential(r, n, f, out);
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_02Sarvas01qv(const double* r, const double* n, const R3Q3x3* f,
                                                        double* out) const {
  return project(&CMForward02Coil02xz::coil23Q3LfXYZaxial_02Sarvas01Ctf, r, n, f, out, false);
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_03Sarvas02Nut(const double* r, const double* n, const R3Q3x3* f,
                                                         double* out) const {
  // The last argument normalises q0 and q1. If the frame vectors are not of unit length, model 3
  // therefore differs from models 0 and 1 by those lengths, although all three share one
  // lead-field formula.
  return project(&CMForward02Coil02xz::coil23Q3LfXYZaxial_03Sarvas02Nut, r, n, f, out, true);
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_04CuffinFieldTrip(const double* r, const double* n, const R3Q3x3* f,
                                                             double* out) const {
  return project(&CMForward02Coil02xz::coil23Q3LfXYZaxial_04CuffinFieldTrip, r, n, f, out, false);
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_05BiotSavartCtf(const double* r, const double* n, const R3Q3x3* f,
                                                           double* out) const {
  return project(&CMForward02Coil02xz::coil23Q3LfXYZaxial_05BiotSavartCtf, r, n, f, out, false);
}

int CMForward02Coil02xz::coil22Q3LfXZaxial_06GrnszpanCtf(const double* r, const double* n, const R3Q3x3* f,
                                                         double* out) const {
  return project(&CMForward02Coil02xz::coil23Q3LfXYZaxial_06GrnszpanCtf, r, n, f, out, false);
}

int CMForward02Coil02xz::coil21MQ3LfXZaxial_01Magnetic(const double* r, const double* n, const R3Q3x3* f,
                                                       double* out) const {
  return project(&CMForward02Coil02xz::coil23MQ3LfXYZaxial_01Magnetic, r, n, f, out, false);
}

int CMForward02Coil02xz::coil21MQ3LfXZaxial_02Magnetic(const double* r, const double* n, const R3Q3x3* f,
                                                       double* out) const {
  return project(&CMForward02Coil02xz::coil23MQ3LfXYZaxial_02Magnetic, r, n, f, out, false);
}

int CMForward02Coil02xz::coil21MQ3LfXZaxial_03PrimaryCurrent(const double* r, const double* n, const R3Q3x3* f,
                                                             double* out) const {
  return project(&CMForward02Coil02xz::coil23MQ3LfXYZaxial_03PrimaryCurrent, r, n, f, out, false);
}

namespace {

// Applies one three-component formula to each coil. Only the outer arrays are checked for null;
// the entries pos[i], normal[i] and out[i] must be valid, with three values each. The formula's
// own return value is not passed on: 1 says that the loop ran, and a coil where a Sarvas form is
// undefined shows up as zeros in its row. A count of zero or less writes nothing and also returns
// 1.
template <class Owner, class Lf3>
int64_t coils(const Owner& o, Lf3 f, int64_t count, double** pos, double** normal, const double* r0, double** out) {
  if (pos == nullptr || normal == nullptr || r0 == nullptr || out == nullptr) return 0;
  for (int64_t i = 0; i < count; ++i) (o.*f)(pos[i], normal[i], r0, out[i]);
  return 1;
}

}  // namespace

// coilModel is read differently here than in coil26xLf3D_all: only the value 4 is told apart. With
// magnetic sources and coilModel 1, for example, this takes the primary-current form while the
// single-coil call takes magnetic form 02.
int64_t CMForward02Coil04Array::point2LfMutiCoils(int64_t count, double** pos, double** normal, const double* r0,
                                                  double** out) const {
  if (magneticSources) {
    return coilModel == 4 ? point2LfMultiCoils00MagSrc(count, pos, normal, r0, out)
                          : point2LfMultiCoils01PrmCrnt(count, pos, normal, r0, out);
  }
  return coilModel == 4 ? point2LfMultiCoils02Cuffin(count, pos, normal, r0, out)
                        : point2LfMultiCoils03Sarvas(count, pos, normal, r0, out);
}

int64_t CMForward02Coil04Array::point2LfMultiCoils00MagSrc(int64_t count, double** pos, double** normal,
                                                           const double* r0, double** out) const {
  return coils(*this, &CMForward02Coil02xz::coil23MQ3LfXYZaxial_01Magnetic, count, pos, normal, r0, out);
}

int64_t CMForward02Coil04Array::point2LfMultiCoils01PrmCrnt(int64_t count, double** pos, double** normal,
                                                            const double* r0, double** out) const {
  return coils(*this, &CMForward02Coil02xz::coil23MQ3LfXYZaxial_03PrimaryCurrent, count, pos, normal, r0, out);
}

int64_t CMForward02Coil04Array::point2LfMultiCoils02Cuffin(int64_t count, double** pos, double** normal,
                                                           const double* r0, double** out) const {
  return coils(*this, &CMForward02Coil02xz::coil23Q3LfXYZaxial_04CuffinFieldTrip, count, pos, normal, r0, out);
}

int64_t CMForward02Coil04Array::point2LfMultiCoils03Sarvas(int64_t count, double** pos, double** normal,
                                                           const double* r0, double** out) const {
  return coils(*this, &CMForward02Coil02xz::coil23Q3LfXYZaxial_00Sam02Tangential, count, pos, normal, r0, out);
}

// Moves coils into the sphere-centred coordinates that the point formulas expect. The arrays are
// flat, three values per coil, so y of coil 1 is at index 4, unlike the pointer arrays of the
// lead-field calls. Normals are directions and a shift does not change them, so they are copied as
// they are. Each value is read before it is written at the same index, so pos2 may be pos itself,
// but centre must not lie inside pos2.
int64_t CMForward02Coil04Array::FMC01SnglSphere(int64_t n, const double* pos, const double* normal, double* pos2,
                                                const double* centre, double* normal2) const {
  if (pos == nullptr || pos2 == nullptr || centre == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      pos2[3 * i + k] = pos[3 * i + k] - centre[k];
      if (normal != nullptr && normal2 != nullptr) normal2[3 * i + k] = normal[3 * i + k];
    }
  }
  return 1;
}

// A count of centres that differs from the count of coils is refused before anything is written.
// With different centres the coils no longer share one origin, so a source position must be
// shifted by the centre of the coil it is paired with.
int64_t CMForward02Coil04Array::FMC02MultiSphere(int64_t count, const double* pos, const double* normal,
                                                 const double* centres, int64_t m, double* pos2, double* normal2) const {
  if (pos == nullptr || pos2 == nullptr || centres == nullptr || m != count) return 0;
  for (int64_t i = 0; i < count; ++i) {
    for (int k = 0; k < 3; ++k) {
      pos2[3 * i + k] = pos[3 * i + k] - centres[3 * i + k];
      if (normal != nullptr && normal2 != nullptr) normal2[3 * i + k] = normal[3 * i + k];
    }
  }
  return 1;
}

// The length is fixed at 1, so callers apply the size themselves. Azimuth 0 with polar angle 90
// gives (1, 0, 0).
void CMForward02Coil08QornSph::orientation(double azimuthDeg, double polarDeg, double* u) {
  const double in[3] = {1.0, CVector02Mas::degToRad(azimuthDeg), CVector02Mas::degToRad(polarDeg)};
  CVector02Mas::sphericalToxyz(in, u);
}

// The rows are unit directions, so R times a head-frame vector gives its theta, phi and r
// components, and the transpose of R takes such components back to the head frame.
void CMForward02Coil08QornSph::sourceFrame(const double* r0, double R[3][3]) {
  double sph[3];
  CVector02Mas::xyzTospherical(r0, sph);
  sphericalFrameRows(sph, R);
}

// The array s is passed directly as the source position, because its first three entries are x, y
// and z. The size multiplies the orientation before the call, which is the same as scaling the
// flux.
double CMForward02Coil08QornSph::coil28Q5Bcmp_BiotSavartEqn(const double* p, const double* n, const double* s) const {
  double u[3], b[3];
  orientation(s[3], s[4], u);
  for (double& v : u) v *= s[5];
  point12Q6Mf3D_05BiotSavartCtf(p, s, u, b);
  return dot(n, b);
}

// Only the position changes form: sphericalToxyz fills the first three entries of src. The
// orientation angles are copied untouched, since they refer to the head axes and not to the
// source's own frame.
double CMForward02Coil08QornSph::coil28Q5Bcmp_BiotSavartEqn_Qsph(const double* p, const double* n,
                                                                 const double* s) const {
  const double sph[3] = {s[0], CVector02Mas::degToRad(s[1]), CVector02Mas::degToRad(s[2])};
  double src[6] = {0, 0, 0, s[3], s[4], s[5]};
  CVector02Mas::sphericalToxyz(sph, src);
  return coil28Q5Bcmp_BiotSavartEqn(p, n, src);
}

// Common end of the Grynszpan forms. Only the theta and phi components of local are used, and one
// caller passes an array of just two values, so a third must not be read here. A source at the
// centre has no tangential frame and gives 0.
double CMForward02Coil08QornSph::grynszpanFlux(const double* p, const double* n, const double* r0,
                                               const double* local) const {
  double sph[3], b[3];
  CVector02Mas::xyzTospherical(r0, sph);
  if (!point01Q5SphLf3D_grynszpan(p, sph, local, norm(p), b)) return 0.0;
  // The point formula leaves out the physical factor, so it is applied here, frame sign included.
  return currentFactor() * dot(n, b);
}

// Rotates the head-frame orientation into the source frame and scales only its theta and phi
// parts. The radial part is left unscaled because grynszpanFlux does not use it: a radial current
// dipole in a conducting sphere gives no outside magnetic field.
double CMForward02Coil08QornSph::coil28Q5Bcmp_GrynszpanEqn(const double* p, const double* n, const double* s) const {
  double u[3], R[3][3], local[3];
  orientation(s[3], s[4], u);
  sourceFrame(s, R);
  CVector02Mas::matrixXvector3(R, u, local);
  local[0] *= s[5];
  local[1] *= s[5];
  return grynszpanFlux(p, n, s, local);
}

double CMForward02Coil08QornSph::coil28Q5Bcmp_GrynszpanEqn_Qsph(const double* p, const double* n,
                                                                const double* s) const {
  const double sph[3] = {s[0], CVector02Mas::degToRad(s[1]), CVector02Mas::degToRad(s[2])};
  double src[6] = {0, 0, 0, s[3], s[4], s[5]};
  CVector02Mas::sphericalToxyz(sph, src);
  return coil28Q5Bcmp_GrynszpanEqn(p, n, src);
}

double CMForward02Coil08QornSph::coil28Q5Bcmp_GrynszpanLocal(const double* p, const double* n, const double* s) const {
  double u[3];
  // A polar angle of 90 keeps the vector in the plane of the first two components, so u is (cos,
  // sin) of the angle. An angle of 30 with size 2 gives local = (1.732, 1).
  orientation(s[3], 90.0, u);
  const double local[2] = {u[0] * s[4], u[1] * s[4]};
  return grynszpanFlux(p, n, s, local);
}

// The array has five entries, not six: the orientation is a single angle within the tangent plane,
// followed by the size. That angle is relative to the source's own theta, so it needs no
// conversion when the position is given in spherical form.
double CMForward02Coil08QornSph::coil28Q5Bcmp_GrynszpanLocal_Qsph(const double* p, const double* n,
                                                                  const double* s) const {
  const double sph[3] = {s[0], CVector02Mas::degToRad(s[1]), CVector02Mas::degToRad(s[2])};
  double src[5] = {0, 0, 0, s[3], s[4]};
  CVector02Mas::sphericalToxyz(sph, src);
  return coil28Q5Bcmp_GrynszpanLocal(p, n, src);
}

// The result depends on the coil and source only through their difference, so the sphere has no
// influence, and the factor carries no frame sign.
double CMForward02Coil08QornSph::coil26MQ5Bcmp(const double* p, const double* n, const double* s) const {
  double m[3], b[3];
  orientation(s[3], s[4], m);
  for (double& v : m) v *= s[5];
  point11MQ6Mf3D_01Magnetic(p, s, m, b);
  return dot(n, b);
}

// The angle and size it returns can be used as the fourth and fifth entries of a source for
// coil28Q5Bcmp_GrynszpanLocal, which then gives the same flux as coil28Q5Bcmp_GrynszpanEqn up to
// rounding. Example: an orientation 60 degrees away from the radial direction with s[5] = 2 has a
// tangential length of 0.866, so size is 1.732. For a purely radial orientation the size is zero
// and the angle carries no meaning.
int CMForward02Coil08QornSph::_28getLocalAlpha(const double* s, double* angleDeg, double* size) const {
  if (s == nullptr || angleDeg == nullptr || size == nullptr) return 0;
  double u[3], R[3][3], local[3], sph[3];
  orientation(s[3], s[4], u);
  sourceFrame(s, R);
  CVector02Mas::matrixXvector3(R, u, local);
  // Dropping the radial part before the conversion makes the length in sph[0] that of the
  // tangential part alone.
  local[2] = 0.0;
  CVector02Mas::xyzTospherical(local, sph);
  *angleDeg = CVector02Mas::radToDeg(sph[1]);
  *size = sph[0] * s[5];
  return 1;
}

// The way back from _28getLocalAlpha: a tangential direction is turned into head-frame angles.
// Only the first four entries of s are read. The size is both input and output, so the caller must
// set it before the call; the rotation keeps lengths, so its value changes by rounding at most.
int CMForward02Coil08QornSph::_28getRefAlpha(const double* s, double* angle1Deg, double* angle2Deg,
                                             double* size) const {
  if (s == nullptr || angle1Deg == nullptr || angle2Deg == nullptr || size == nullptr) return 0;
  double local[3], R[3][3], u[3], sph[3];
  orientation(s[3], 90.0, local);
  sourceFrame(s, R);
  // The transpose is the inverse of the rotation, because the rows of R are orthonormal.
  CVector02Mas::matrixTXvector3(R, local, u);
  CVector02Mas::xyzTospherical(u, sph);
  *angle1Deg = CVector02Mas::radToDeg(sph[1]);
  *angle2Deg = CVector02Mas::radToDeg(sph[2]);
  *size *= sph[0];
  return 1;
}
