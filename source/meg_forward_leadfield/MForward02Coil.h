// The coil layers of the MEG forward model: lead fields at one coil point (three components
// for unit moments along the axes, two for the tangential orientations of a source frame), the
// same for an array of coils, and the flux through a coil of a source given by angles.
//
// A lead-field component k at point r with coil normal n is LF_k = n . B(q_k), the flux
// density along n of a unit source along q_k, with the point formulas' factor and sign.
#pragma once

#include "source/meg_forward_leadfield/MForward.h"

#include <cstdint>

class CMForward02Coil02xz : public CMForward01Point03Cartesian {
 public:
  // Three components: (r, n, r0, out). 0 where the formula is not defined (for Sarvas' forms r
  // at the source or at the centre); the Biot-Savart and magnetic forms give zeros there.
  int coil26xLf3D_all(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_all(const double* r, const double* n, const double* r0, double* out) const;
  int coil23MQ3LfXYZaxial_all(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_00Sam02Tangential(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_01Sam03qv(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_02Sarvas01Ctf(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_03Sarvas02Nut(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_04CuffinFieldTrip(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_05BiotSavartCtf(const double* r, const double* n, const double* r0, double* out) const;
  int coil23Q3LfXYZaxial_06GrnszpanCtf(const double* r, const double* n, const double* r0, double* out) const;
  int coil23MQ3LfXYZaxial_01Magnetic(const double* r, const double* n, const double* r0, double* out) const;
  int coil23MQ3LfXYZaxial_02Magnetic(const double* r, const double* n, const double* r0, double* out) const;
  int coil23MQ3LfXYZaxial_03PrimaryCurrent(const double* r, const double* n, const double* r0, double* out) const;

  // Two components for q0 and q1 of the frame (which also holds r0): (r, n, frame, out).
  int coil24xLf2D_all(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_all(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil21MQ3LfXZaxial_all(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_00Sam02Tangential(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_01Sam03qv(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_02Sarvas01qv(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  // As the others, with q0 and q1 taken at unit length.
  int coil22Q3LfXZaxial_03Sarvas02Nut(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_04CuffinFieldTrip(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_05BiotSavartCtf(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil22Q3LfXZaxial_06GrnszpanCtf(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil21MQ3LfXZaxial_01Magnetic(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil21MQ3LfXZaxial_02Magnetic(const double* r, const double* n, const R3Q3x3* frame, double* out) const;
  int coil21MQ3LfXZaxial_03PrimaryCurrent(const double* r, const double* n, const R3Q3x3* frame, double* out) const;

 protected:
  using Lf3 = int (CMForward02Coil02xz::*)(const double*, const double*, const double*, double*) const;
  // out_k = q_k . LF3 of the formula (q_k at unit length when asked).
  int project(Lf3 formula, const double* r, const double* n, const R3Q3x3* frame, double* out, bool unitQ) const;
  // n . B(e_k) of a point formula.
  using Point = int (CMForward01Point03Cartesian::*)(const double*, const double*, const double*, double*) const;
  int axes(Point formula, const double* r, const double* n, const double* r0, double* out) const;
};

class CMForward02Coil03xyz : public CMForward02Coil02xz {};

class CMForward02Coil04Array : public CMForward02Coil03xyz {
 public:
  // Three components for each of count coils (position coilPos[i], normal coilNormal[i]) into
  // out[i]: the magnetic or the Cuffin form for coilModel 4, else the primary-current or the
  // Sarvas form. Returns 1.
  int64_t point2LfMutiCoils(int64_t count, double** coilPos, double** coilNormal, const double* r0, double** out) const;
  int64_t point2LfMultiCoils00MagSrc(int64_t count, double** coilPos, double** coilNormal, const double* r0,
                                     double** out) const;
  int64_t point2LfMultiCoils01PrmCrnt(int64_t count, double** coilPos, double** coilNormal, const double* r0,
                                      double** out) const;
  int64_t point2LfMultiCoils02Cuffin(int64_t count, double** coilPos, double** coilNormal, const double* r0,
                                     double** out) const;
  int64_t point2LfMultiCoils03Sarvas(int64_t count, double** coilPos, double** coilNormal, const double* r0,
                                     double** out) const;
  // n coils (x, y, z each in pos, normals in normal) into centred copies: pos2 = pos - centre,
  // normal2 = normal (when both are given). 0 for null positions or centre.
  int64_t FMC01SnglSphere(int64_t n, const double* pos, const double* normal, double* pos2, const double* centre,
                          double* normal2) const;
  // The same with one centre per coil (m centres, which must be count).
  int64_t FMC02MultiSphere(int64_t count, const double* pos, const double* normal, const double* centres, int64_t m,
                           double* pos2, double* normal2) const;
};

// A source given by angles, s = (x, y, z, first angle, second angle, size) with the angles in
// degrees (the "Local" forms: (x, y, z, angle, size)); the coil is (p, n). Each returns the
// flux density along n, in the units of the other formulas.
class CMForward02Coil08QornSph : public CMForward02Coil04Array {
 public:
  // The orientation is the unit vector of azimuth s[3] and polar angle s[4].
  double coil28Q5Bcmp_BiotSavartEqn(const double* p, const double* n, const double* s) const;
  // The same with the source position given as (length, azimuth, polar angle in degrees).
  double coil28Q5Bcmp_BiotSavartEqn_Qsph(const double* p, const double* n, const double* s) const;
  double coil28Q5Bcmp_GrynszpanEqn(const double* p, const double* n, const double* s) const;
  double coil28Q5Bcmp_GrynszpanEqn_Qsph(const double* p, const double* n, const double* s) const;
  // The orientation is the tangential direction at angle s[3] from theta toward phi, size s[4].
  double coil28Q5Bcmp_GrynszpanLocal(const double* p, const double* n, const double* s) const;
  double coil28Q5Bcmp_GrynszpanLocal_Qsph(const double* p, const double* n, const double* s) const;
  // A magnetic dipole of moment s[5] along the orientation.
  double coil26MQ5Bcmp(const double* p, const double* n, const double* s) const;
  // The orientation's tangential part in the source frame: its angle from theta (degrees) and
  // its size times s[5].
  int _28getLocalAlpha(const double* s, double* angleDeg, double* size) const;
  // The local orientation (s[3] from theta) in head-frame angles (azimuth, polar, degrees);
  // size multiplied by its length.
  int _28getRefAlpha(const double* s, double* angle1Deg, double* angle2Deg, double* size) const;

 private:
  // Unit orientation of azimuth and polar angle in degrees.
  static void orientation(double azimuthDeg, double polarDeg, double* u);
  // Rows theta, phi, r of the source's spherical frame.
  static void sourceFrame(const double* r0, double R[3][3]);
  double grynszpanFlux(const double* p, const double* n, const double* r0, const double* local) const;
};
