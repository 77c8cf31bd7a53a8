// The MEG forward model's root and point layers: the settings that choose how the field of a
// source is computed, the tangent frames of sources, the coil-integration tables, and the
// magnetic field of a current or magnetic dipole at one point.
//
// Units and signs. Every formula carries one factor K = mu0/4pi x mu4PiRatio, mu0/4pi being
// 1e-7 T m/A, so with lengths in metres (the forward data's toMetre with 0.001) and moments in
// A m the fields are in tesla and the lead fields in T/(A m). The head frames of the system
// (the 3D views' frame and the Matlab frame, a rotation of it) are left-handed (x left, y up,
// z back), so a cross product taken on their coordinates is the mirror image of the physical
// one: the formulas of a current dipole carry the factor -1 that restores the physical field.
// Every spherical-conductor formula (0 to 4, 6, 7) computes the same field, Sarvas' field of
// the dipole in a conducting sphere centred at the origin; formula 5 is the dipole's own
// (Biot-Savart) field alone.
#pragma once

#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/Vector.h"
#include "outside/matrix_work/SFFMatrix08Invers02MMsqrmtx.h"

class CBscMagSnsqv;
class CMDataForwardqv;
class CMEGSensorqv;
class CSphereqv;
class CWnd;
struct R3Q3x3;

class CMForward {
 public:
  static constexpr double kMu0Over4Pi = 1e-7;
  static constexpr double kFrameSign = -1.0;  // the system's frames are left-handed

  CMForward() = default;
  CMForward(const CMForward&) = default;
  CMForward& operator=(const CMForward&) = default;
  ~CMForward() = default;

  int isFwdOptimized() const { return forwardExpress; }
  // -1 takes integrationOrder and writes it back; 1 to 7 except 6 is stored. Any other order:
  // "The order for sensor coil integration in forward computer is out of range!" and 0.
  int setOrder4SnsCoilIntegration(int& order);
  // The sensor's integration weights for the order (1 to 5 and 7); 0 for null or another order.
  int setSnsWt12Pts(CMEGSensorqv* sensor, int order) const;
  // The coil's integration points for the order, the normal made unit length in place; 0 for
  // null, an order without a rule, or (orders 2 and above) a zero normal.
  int setCoilB12Pts(CBscMagSnsqv* coil, int order) const;
  // Frame position = pos - sphere centre and two tangential unit directions by tangentMethod;
  // count 2. 0 for a null argument or when the method cannot build them there.
  int set2DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const;
  // Frame position and the three axes; count 3.
  int set3DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const;
  // Zeroes the vertical component of the convention (v[1] for OpenGL, v[2] for Matlab or
  // without forward data); 0 for another convention.
  int setTangentAxialsPro(double* v) const;
  // The coordinate convention of the forward data (0 without one).
  int convention() const;

  // K of the current-dipole formulas, with the frame sign, and of the magnetic dipole.
  double currentFactor() const { return kFrameSign * kMu0Over4Pi * mu4PiRatio; }
  double magneticFactor() const { return kMu0Over4Pi * mu4PiRatio; }

  CVectorqv vecTools;
  CMMathBasicqv mathBasic;
  CSFFMatrix08Invers02MMsqrmtx matrixWork;
  CMDataForwardqv* data = nullptr;  // not owned: the forward data last handed over
  int magneticSources = 0;
  int forwardExpress = 0;
  int useReferenceSensors = 1;
  double mu4PiRatio = 1.0;
  int coilModel = 3;        // the formula, 0 to 7
  int sensorModel = 1;      // 1 coil integration (CTF); any other value the coil-centre model
  int integrationOrder = 2;
  int tangentMethod = 0;    // 0 standard, 1 radial-azimuthal, 2 largest component, 3 up vector
  CWnd* parentWnd = nullptr;
  // Threads of the grid passes; 0 uses every core. Each source is computed by one thread
  // alone, so the results do not depend on the count.
  int threadCount = 0;

 private:
  int findTangVect00Std(R3Q3x3* frame) const;
  int findTangVect01Ctf(R3Q3x3* frame) const;
  int findTangVect02Sam(R3Q3x3* frame) const;
  int findTangVect04Nut(R3Q3x3* frame) const;
  // Runs build on the frame position in the Matlab axis order and converts q0, q1 back when
  // the convention is the OpenGL one.
  template <class Build>
  int inMatlabOrder(R3Q3x3* frame, Build build) const;
};

class CMForward01Point02Spheric : public CMForward {
 public:
  // Field at r of a dipole tangential to the sphere, in the source's spherical frame: srcSph
  // = (length, azimuth, polar angle) of the source, qLocal its moment along theta and phi,
  // radius = |r|. 0 (zero result) for a source at the centre. Without the factor K.
  int point01Q5SphLf3D_grynszpan(const double* r, const double* srcSph, const double* qLocal, double radius,
                                 double* out) const;
};

// All take the field point r, the source position r0 and the moment (relative to the sphere
// centre) and fill out (cleared first); 1 unless stated.
class CMForward01Point03Cartesian : public CMForward01Point02Spheric {
 public:
  // By coilModel, the magnetic column when magneticSources is set.
  int point14xMf3D_all(const double* r, const double* r0, const double* q, double* out) const;
  int point12Q6Mf3D_All(const double* r, const double* r0, const double* q, double* out) const;
  int point11MQ6Mf3D_all(const double* r, const double* r0, const double* q, double* out) const;
  // Sarvas' field; 0 (zero result) where it is not defined (r at the source or at the centre).
  int point12Q6Mf3D_00sam03Fwd(const double* r, const double* r0, const double* q, double* out) const;
  int point12Q6Mf3D_01sam03qv(const double* r, const double* r0, const double* q, double* out) const;
  int point12Q6Mf3D_02Sarvas01Ctf(const double* r, const double* r0, const double* q, double* out) const;
  int point12Q6Mf3D_03Sarvas02Nut(const double* r, const double* r0, const double* q, double* out) const;
  // Sarvas' field in the form of Cuffin and FieldTrip.
  int point12Q6Mf3D_04CuffinFieldTrip(const double* r, const double* r0, const double* q, double* out) const;
  // The dipole's own field, K (Q x d)/|d|^3; zero at the source.
  int point12Q6Mf3D_05BiotSavartCtf(const double* r, const double* r0, const double* q, double* out) const;
  // Sarvas' field through the tangential components in the source's spherical frame; 0 for a
  // source at the centre.
  int point12Q6Mf3D_06GrynszpanCtf(const double* r, const double* r0, const double* q, double* out) const;
  // Magnetic dipole m: K (3 (m.u) u - m)/|d|^3 in two forms; zero at the dipole.
  int point11MQ6Mf3D_01Magnetic(const double* r, const double* r0, const double* m, double* out) const;
  int point11MQ6Mf3D_02Magnetic(const double* r, const double* r0, const double* m, double* out) const;
  // A current element m at r0: K (m x d)/|d|^3.
  int point11MQ6Mf3D_03PrimaryCurrent(const double* r, const double* r0, const double* m, double* out) const;
};
